/*
 * Builds the sample picture files that the picture tests decode and store, and returns each one as
 * bytes in memory without writing anything to disk. Most samples start from quarters, the
 * four-colour test picture. JPEGs go through libjpeg's memory destination, GIFs through giflib
 * with a callback that appends to a byte vector, and BMP, ICO, PNG, TIFF and WebP through Qt's
 * image writers. WMF and EMF metafiles are assembled record by record with the little-endian put16
 * and put32. The remaining functions take a valid file and edit it, either rewriting header sizes
 * to claim other dimensions or splicing APP1 and APP2 segments in right after a JPEG's start
 * marker.
 */
#include "SamplePictures.h"

#include <QBuffer>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <gif_lib.h>
#include <jpeglib.h>

namespace kelmora::samples {

namespace {

// Writes little-endian, low byte first: 0x1234 gives 0x34 then 0x12, and bits above the low 16 are
// dropped.
void put16(Bytes& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}
void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Encodes through QImageWriter into a memory buffer. Quality -1 leaves the writer's default. A
// format the writer cannot produce throws instead of returning empty bytes.
Bytes written(const QImage& picture, const char* format, int quality = -1) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(picture))
        throw std::runtime_error("cannot write sample " + std::string(format));
    const QByteArray& data = buffer.data();
    return Bytes(data.begin(), data.end());
}

// This is giflib's output callback. UserData is the Bytes passed to EGifOpen, and returning the
// full length tells giflib that every byte was taken.
int writeGifBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

} // namespace

// The quarters are red top left, green top right, blue bottom left and white bottom right. The
// split is at width / 2 and height / 2, so for width 5, columns 2 to 4 form the right half.
QImage quarters(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const QRgb colour = !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                        : (right ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
            picture.setPixel(x, y, colour);
        }
    return picture;
}

// libjpeg allocates the output buffer through jpeg_mem_dest; the bytes are copied into Bytes and
// the buffer is then released with free.
Bytes jpeg(const QImage& source, const JpegOptions& options) {
    const QImage picture = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    switch (options.colours) {
    case JpegColours::rgb:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case JpegColours::grey:
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColours::cmykAdobe:
        info.input_components = 4;
        info.in_color_space = JCS_CMYK; // the writer adds the Adobe marker: inks stored inverted
        break;
    }
    // jpeg_set_defaults reads in_color_space, so it must come after the switch. Passing TRUE to
    // jpeg_set_quality keeps the quantisation values in the baseline range.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // The row buffer is sized for four samples a pixel, the widest layout, so one buffer serves
    // all three colour choices.
    std::vector<JSAMPLE> row(std::size_t(picture.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* px = picture.constScanLine(int(info.next_scanline));
        for (int x = 0; x < picture.width(); ++x) {
            const int r = px[3 * x], g = px[3 * x + 1], b = px[3 * x + 2];
            if (options.colours == JpegColours::rgb) {
                std::copy_n(px + 3 * x, 3, row.data() + 3 * x);
            } else if (options.colours == JpegColours::grey) {
                // Uses rounded luma weights: pure red gives (255 * 299 + 500) / 1000 = 76.
                row[std::size_t(x)] = JSAMPLE((r * 299 + g * 587 + b * 114 + 500) / 1000);
            } else {
                // Inverted inks: the black channel carries the brightness, the others the hue.
                const int k = std::max({r, g, b});
                // Pure green (0, 255, 0) gives k = 255 and samples 0, 255, 0, 255. Black gives all
                // zeros, and the k test keeps the divisions from dividing by zero.
                JSAMPLE* out = row.data() + 4 * x;
                out[0] = JSAMPLE(k ? r * 255 / k : 0);
                out[1] = JSAMPLE(k ? g * 255 / k : 0);
                out[2] = JSAMPLE(k ? b * 255 / k : 0);
                out[3] = JSAMPLE(k);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// Builds a 96 x 96 noise picture from a fixed seed, so the bytes are the same on every run, and
// encodes it progressive at quality 90. Its frame header is then rewritten to claim width x
// height, while the scan data still describes 96 x 96.
Bytes jpegClaimingSize(int width, int height) {
    QImage noise(96, 96, QImage::Format_RGB888);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width() * 3; ++x)
            noise.scanLine(y)[x] = std::uint8_t(random());
    Bytes bytes = jpeg(noise, {JpegColours::rgb, true, 90});
    // After the 0xFFC2 marker come a two-byte length and a precision byte, so height sits at i + 5
    // and i + 6 and width at i + 7 and i + 8, big-endian. The loop bound keeps i + 8 inside the
    // bytes.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC2) { // start of a progressive frame
            bytes[i + 5] = std::uint8_t(height >> 8);
            bytes[i + 6] = std::uint8_t(height);
            bytes[i + 7] = std::uint8_t(width >> 8);
            bytes[i + 8] = std::uint8_t(width);
            return bytes;
        }
    }
    throw std::runtime_error("no progressive frame header");
}

Bytes gif(const std::vector<std::uint8_t>& indexes, int width, const std::vector<QRgb>& palette,
          const GifOptions& options) {
    // Indexes beyond the last whole row are ignored: for example, 7 indexes at width 2 make 3
    // rows.
    const int height = int(indexes.size()) / width;
    // The colour map must hold a power of two entries, at least 2. A palette of 3 colours gets 4
    // entries, and the extra ones are black.
    int colours = 2;
    while (colours < int(palette.size()))
        colours *= 2;
    std::vector<GifColorType> entries(std::size_t(colours), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        entries[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                                  GifByteType(qBlue(palette[i]))};
    ColorMapObject* map = GifMakeMapObject(colours, entries.data());

    Bytes out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, writeGifBytes, &error);
    // Marks the file GIF89a, the version that carries the graphics control extension written
    // below.
    EGifSetGifVersion(file, true);
    EGifPutScreenDesc(file, options.screenWidth ? options.screenWidth : width,
                      options.screenHeight ? options.screenHeight : height, 8, 0, map);
    if (options.transparentIndex >= 0) {
        // Packed byte 0x01 sets the transparent-colour flag, the delay is 0, and the last byte
        // names the transparent index.
        const GifByteType control[4] = {0x01, 0, 0, GifByteType(options.transparentIndex)};
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(file, options.left, options.top, width, height, options.interlaced, nullptr);
    std::vector<int> order;
    // EGifPutLine writes rows in file order, so interlaced rows are passed in the four GIF passes.
    // For height 10 that order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    if (options.interlaced) {
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (int y : order) {
        std::copy_n(indexes.begin() + std::ptrdiff_t(y) * width, width, line.begin());
        EGifPutLine(file, line.data(), width);
    }
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

// Writes a valid header and two-colour global map, then an image descriptor claiming a 46340 x
// 46340 frame on the 1 x 1 screen. Nothing follows its flag byte: there is no image data and no
// trailer.
Bytes gifHugeFrame() {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, 1); // logical screen 1 x 1
    put16(out, 1);
    // Packed 0x80 sets the global map flag with size field 0, which means two entries; background
    // index and aspect ratio are 0.
    out.insert(out.end(), {0x80, 0, 0});               // a global map of two colours
    out.insert(out.end(), {0, 0, 0, 0xFF, 0xFF, 0xFF}); // black, white
    out.push_back(0x2C);                               // image descriptor
    put16(out, 0);
    put16(out, 0);
    put16(out, 46340);
    put16(out, 46340);
    out.push_back(0);
    return out;
}

Bytes bmp(const QImage& picture) {
    return written(picture, "bmp");
}

Bytes ico(const QImage& picture) {
    return written(picture, "ico");
}

Bytes png(const QImage& picture) {
    return written(picture, "png");
}

// Starts from a real 4 x 4 PNG and rewrites its IHDR to claim width x height. The CRC is
// recomputed so the chunk still checks out, while the pixel data still describes 4 x 4.
Bytes pngClaimingSize(std::uint32_t width, std::uint32_t height) {
    Bytes file = png(quarters(4, 4));
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width and height big-endian, CRC.
    for (int i = 0; i < 4; ++i) {
        file[16 + i] = std::uint8_t(width >> (24 - 8 * i));
        file[20 + i] = std::uint8_t(height >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and data, bytes 12 to 28 (4 for the type and 13 of header
    // data), so it goes at 29 to 32.
    const std::uint32_t crc = std::uint32_t(crc32(0L, file.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
    return file;
}

Bytes tiff(const QImage& picture) {
    return written(picture, "tiff");
}

Bytes webp(const QImage& picture) {
    return written(picture, "webp", 100); // 100: lossless, so the pixels can be checked exactly
}

// Draws a blue rectangle on the left half and a red ellipse on the right half, with a null pen.
// Width and height are cut to 16 bits.
Bytes wmf(int width, int height, bool placeable) {
    Bytes records;
    // Record sizes count 16-bit words: two for the size, one for the function and one per
    // parameter. Rectangle's four parameters make 7, the largest record, which is what the header
    // states.
    const auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> params) {
        put32(records, std::uint32_t(3 + params.size()));
        put16(records, function);
        for (std::uint16_t p : params)
            put16(records, p);
    };
    const auto w = std::uint16_t(width), h = std::uint16_t(height);
    record(0x020B, {0, 0});                      // SetWindowOrg
    record(0x020C, {h, w});                      // SetWindowExt
    record(0x02FA, {5, 0, 0, 0, 0});             // CreatePenIndirect: no outline -> object 0
    record(0x02FC, {0, 0x0000, 0x00FF, 0});      // CreateBrushIndirect: solid blue -> object 1
    record(0x02FC, {0, 0x00FF, 0x0000, 0});      // solid red -> object 2
    record(0x012D, {0});                         // SelectObject pen
    record(0x012D, {1});                         // blue brush
    record(0x041B, {h, std::uint16_t(w / 2), 0, 0}); // Rectangle: bottom, right, top, left
    record(0x012D, {2});                         // red brush
    record(0x0418, {h, w, 0, std::uint16_t(w / 2)}); // Ellipse
    record(0x01F0, {2});                         // DeleteObject
    record(0x0000, {});                          // end of file

    Bytes out;
    if (placeable) {
        Bytes header;
        put32(header, 0x9AC6CDD7);
        put16(header, 0);
        put16(header, 0);
        put16(header, 0);
        put16(header, w);
        put16(header, h);
        put16(header, 96); // units an inch
        put32(header, 0);
        // The checksum XORs the ten 16-bit words written before it, from the key through the
        // reserved field.
        std::uint16_t checksum = 0;
        for (std::size_t i = 0; i < header.size(); i += 2)
            checksum ^= std::uint16_t(header[i] | header[i + 1] << 8);
        put16(header, checksum);
        out = header;
    }
    put16(out, 1);      // in memory
    put16(out, 9);      // header words
    put16(out, 0x0300); // version
    // The file size is counted in words: the nine header words plus the records, whose byte count
    // is always even.
    put32(out, std::uint32_t(9 + records.size() / 2));
    put16(out, 3); // objects
    put32(out, 7); // largest record in words
    put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// Draws the same two shapes as wmf, using 32-bit enhanced metafile records. Each record is sized 8
// bytes plus 4 per parameter and counted for the header.
Bytes emf(int width, int height) {
    Bytes records;
    std::uint32_t count = 0;
    const auto record = [&](std::uint32_t type, std::initializer_list<std::uint32_t> params) {
        put32(records, type);
        put32(records, std::uint32_t(8 + 4 * params.size()));
        for (std::uint32_t p : params)
            put32(records, p);
        ++count;
    };
    const auto w = std::uint32_t(width), h = std::uint32_t(height);
    record(37, {0x80000008});        // SelectObject: the stock null pen
    record(39, {1, 0, 0xFF0000, 0}); // CreateBrushIndirect 1: solid blue (0x00BBGGRR)
    record(39, {2, 0, 0x0000FF, 0}); // 2: solid red
    record(37, {1});
    record(43, {0, 0, w / 2, h});    // Rectangle
    record(37, {2});
    record(42, {w / 2, 0, w, h});    // Ellipse
    record(14, {0, 16, 20});         // end of file

    // Frame units are hundredths of a millimetre at 96 pixels an inch: 16 pixels give lround(16 *
    // 2540 / 96) = lround(423.3) = 423.
    const auto hundredthsMm = [](std::uint32_t pixels) { return std::uint32_t(std::lround(pixels * 2540.0 / 96.0)); };
    Bytes out;
    // The header is 88 bytes. Its bounds are inclusive device pixels, so a 16-pixel-wide picture
    // ends at pixel 15.
    put32(out, 1);  // header record
    put32(out, 88);
    for (std::uint32_t v : {0u, 0u, w - 1, h - 1}) // bounds, device pixels
        put32(out, v);
    for (std::uint32_t v : {0u, 0u, hundredthsMm(w), hundredthsMm(h)}) // frame
        put32(out, v);
    // Writes the EMF signature, then version 0x10000, then the total size in bytes including the
    // 88-byte header, then the record count with the header itself counted.
    put32(out, 0x464D4520);
    put32(out, 0x10000);
    put32(out, std::uint32_t(88 + records.size()));
    put32(out, count + 1);
    put16(out, 3); // handles
    put16(out, 0);
    put32(out, 0); // no description
    put32(out, 0);
    put32(out, 0); // no palette
    put32(out, 1024); // device in pixels and millimetres: 96 dots an inch
    put32(out, 768);
    put32(out, 271);
    put32(out, 203);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

} // namespace kelmora::samples

namespace kelmora::samples {

// Builds an APP1 Exif segment with big-endian TIFF data and inserts it right after the two-byte
// start marker. Its single directory, at offset 8, holds the orientation tag as a SHORT with count
// 1, with the value left-aligned in its four-byte field.
Bytes withExifOrientation(Bytes jpeg, int orientation) {
    // Big-endian TIFF data: one directory with one SHORT entry, 0x0112.
    const Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
                        std::uint8_t(orientation >> 8), std::uint8_t(orientation), 0, 0, 0, 0, 0, 0};
    Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length counts everything after the marker: 10 header bytes plus 26 TIFF bytes make 36,
    // so 34 is stored.
    segment[2] = std::uint8_t((segment.size() - 2) >> 8);
    segment[3] = std::uint8_t(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Uses the same layout as withExifOrientation, but the caller chooses the entry's type, count and
// value and the directory's stated entry count. Exactly one entry is written either way, and only
// the segment is returned, for withSegment to insert.
Bytes exifSegment(std::uint16_t value, std::uint16_t type, std::uint32_t count, std::uint16_t entries) {
    Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8};
    const auto put16 = [&](std::uint16_t v) { tiff.insert(tiff.end(), {std::uint8_t(v >> 8), std::uint8_t(v)}); };
    const auto put32 = [&](std::uint32_t v) { put16(std::uint16_t(v >> 16)); put16(std::uint16_t(v)); };
    put16(entries);
    put16(0x0112);
    put16(type);
    put32(count);
    put16(value);
    put16(0);
    put32(0); // no next directory
    Bytes segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    for (const std::uint8_t byte : tiff)
        segment.push_back(byte);
    const std::size_t length = segment.size() - 2;
    segment[2] = std::uint8_t(length >> 8);
    segment[3] = std::uint8_t(length);
    return segment;
}

Bytes withSegment(Bytes jpeg, const Bytes& segment) {
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Builds an APP2 segment: the 12-byte identifier with its closing zero (kept by the explicit
// string_view length), then the chunk's sequence number, the total chunk count and the profile
// bytes. Its length field is 16 plus the profile's size.
Bytes withIccProfile(Bytes jpeg, const QByteArray& icc, std::uint8_t sequence, std::uint8_t count) {
    Bytes segment = {0xFF, 0xE2, 0, 0};
    for (const char c : std::string_view("ICC_PROFILE\0", 12))
        segment.push_back(std::uint8_t(c));
    segment.push_back(sequence);
    segment.push_back(count);
    segment.insert(segment.end(), icc.begin(), icc.end());
    const std::size_t length = segment.size() - 2;
    segment[2] = std::uint8_t(length >> 8);
    segment[3] = std::uint8_t(length);
    return withSegment(std::move(jpeg), segment);
}

} // namespace kelmora::samples
