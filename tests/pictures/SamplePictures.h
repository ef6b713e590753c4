#pragma once
// Small picture files of every format we read, built in code: the decoder tests check their pixels,
// and make_picture_corpus writes them as the fuzzers' seeds. Each builder returns the file's bytes.

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstdint>
#include <vector>

namespace kelmora::samples {

using Bytes = std::vector<std::uint8_t>;

// A picture of four colour quarters (red, green, blue, white from the top left, clockwise), so that
// position and channel order both show.
QImage quarters(int width, int height);

enum class JpegColours { rgb, grey, cmykAdobe };
struct JpegOptions {
    JpegColours colours = JpegColours::rgb;
    bool progressive = false;
    int quality = 95;
};
Bytes jpeg(const QImage& picture, const JpegOptions& options = {});
// A progressive JPEG of a small picture whose frame header then claims `width` x `height`: the scans
// end long before such a picture would.
Bytes jpegClaimingSize(int width, int height);

// An APP1 segment of EXIF data, big-endian ("MM"), whose first directory holds one entry: the
// orientation tag with `value`, of `type` and `count` as given.
Bytes exifSegment(std::uint16_t value, std::uint16_t type = 3, std::uint32_t count = 1, std::uint16_t entries = 1);
// A JPEG file with `segment` right after its start marker.
Bytes withSegment(Bytes jpeg, const Bytes& segment);
// A JPEG file with an APP2 "ICC_PROFILE" segment holding `icc` in one piece, as part `sequence` of
// `count`, right after its start marker: how cameras and phones tag Adobe RGB and Display P3 photos.
Bytes withIccProfile(Bytes jpeg, const QByteArray& icc, std::uint8_t sequence = 1, std::uint8_t count = 1);

struct GifOptions {
    int transparentIndex = -1; // palette index drawn as transparent
    bool interlaced = false;
    int screenWidth = 0; // 0: the frame's size
    int screenHeight = 0;
    int left = 0;
    int top = 0;
};
// A GIF of `indexes` (one byte per pixel, `width` a row) with `palette` as its global colour map.
Bytes gif(const std::vector<std::uint8_t>& indexes, int width, const std::vector<QRgb>& palette,
          const GifOptions& options = {});
// The 29-byte GIF whose one frame declares 46340 x 46340 pixels.
Bytes gifHugeFrame();

Bytes bmp(const QImage& picture);
Bytes ico(const QImage& picture);
// Written by Qt's image writers (TIFF and WebP through the image format plugins; WebP lossless).
Bytes png(const QImage& picture);
// A small PNG whose header (with its CRC made right) claims `width` x `height`.
Bytes pngClaimingSize(std::uint32_t width, std::uint32_t height);
Bytes tiff(const QImage& picture);
Bytes webp(const QImage& picture);

// Windows metafiles with a blue rectangle on the left half and a red ellipse on the right half of a
// `width` x `height` picture (96 dpi): placeable or plain (sized by SetWindowExt).
Bytes wmf(int width, int height, bool placeable);
// An enhanced metafile of the same drawing.
Bytes emf(int width, int height);

} // namespace kelmora::samples

namespace kelmora::samples {

// A JPEG with an EXIF block (APP1) right after its start marker whose orientation tag is `orientation`.
Bytes withExifOrientation(Bytes jpeg, int orientation);

} // namespace kelmora::samples
