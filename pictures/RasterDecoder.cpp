#include "pictures/RasterDecoder.h"

#include "pictures/ColourProfile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <zlib.h>

#include <algorithm>
#include <iterator>

namespace kelmora {

namespace {

// Reads the first image of `bytes` with Qt's reader for `format`, refusing any declared size beyond
// the limits before the reader allocates the picture.
bool readGuarded(ByteSpan bytes, const char* format, QImage& image, std::uint64_t reservedBytes) {
    if (bytes.empty() || bytes.size() > kMaxPictureFileBytes)
        return false;
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(int(kMaxAllocationBytes >> 20));
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    // 4 bytes a pixel: the readers decode to 32-bit formats at most.
    if (!size.isValid() || !pictureSizeAllowed(size.width(), size.height(), 4))
        return false;
    // The file, the reader's picture and its 24-bit copy are held at once.
    const std::uint64_t pixels = std::uint64_t(size.width()) * std::uint64_t(size.height());
    if (reservedBytes + bytes.size() + 4 * pixels + rgbPictureBytes(size.width(), size.height()) >
        kMaxDecodeBudgetBytes)
        return false;
    if (!reader.read(&image) || image.isNull())
        return false;
    // A profile the file carries (PNG iCCP, TIFF, WebP): its pixels become sRGB, as every picture's are.
    convertToSrgb(image, image.colorSpace());
    return image.size() == size;
}

std::uint32_t le(ByteSpan bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return value;
}

// Whether a run-length encoded bitmap's codes reach their end-of-bitmap mark within the file.
bool runLengthComplete(ByteSpan data, bool fourBits) {
    std::size_t at = 0;
    while (at + 2 <= data.size()) {
        const std::uint8_t count = data[at], value = data[at + 1];
        at += 2;
        if (count != 0)
            continue; // a run of `count` pixels
        if (value == 1)
            return true; // end of bitmap
        if (value == 0)
            continue; // end of line
        if (value == 2) {
            at += 2; // a move
            continue;
        }
        const std::size_t bytes = fourBits ? (std::size_t(value) + 1) / 2 : value;
        at += (bytes + 1) & ~std::size_t{1}; // literal pixels, padded to a word
    }
    return false;
}

// Whether the file holds all the pixels its header declares. Qt reads what there is of a cut-off
// bitmap and returns it as if it were whole, so a truncated file is caught here.
bool bitmapDataComplete(ByteSpan bytes) {
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint64_t pixelOffset = le(bytes, 10, 4);
    const std::uint32_t headerSize = le(bytes, 14, 4);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12) {
        width = le(bytes, 18, 2);
        height = le(bytes, 20, 2);
        bitCount = le(bytes, 24, 2);
    } else {
        if (headerSize < 40 || bytes.size() < 34)
            return false;
        width = std::int32_t(le(bytes, 18, 4));
        height = std::int32_t(le(bytes, 22, 4));
        bitCount = le(bytes, 28, 2);
        compression = le(bytes, 30, 4);
    }
    if (width <= 0 || height == 0 || pixelOffset > bytes.size())
        return false;
    const ByteSpan data = bytes.subspan(std::size_t(pixelOffset));
    if (compression == 1 || compression == 2) // RLE8, RLE4
        return runLengthComplete(data, compression == 2);
    if (compression != 0 && compression != 3 && compression != 6) // other kinds: Qt refuses them itself
        return true;
    const std::uint64_t rowBytes = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t rows = std::uint64_t(height < 0 ? -height : height);
    return rowBytes <= data.size() / rows; // rowBytes * rows <= size, without overflow
}

// Draws `image` onto a white 24-bit picture of its size, so that transparent parts come out white.
QImage onWhite(const QImage& image) {
    QImage canvas(image.size(), QImage::Format_RGB888);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    return canvas;
}

} // namespace

bool decodeBitmap(ByteSpan bytes, QImage& decoded, std::uint64_t reservedBytes) {
    decoded = QImage();
    QImage image;
    if (!bitmapDataComplete(bytes) || !readGuarded(bytes, "bmp", image, reservedBytes))
        return false;
    decoded = image.hasAlphaChannel() ? onWhite(image) : image.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
}

bool decodeIcon(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    QImage image;
    if (!readGuarded(bytes, "ico", image, 0))
        return false;
    decoded = onWhite(image);
    return !decoded.isNull();
}

namespace {

// A picture of Qt's reader for `format`, laid on white when it has an alpha channel.
bool decodeReadable(ByteSpan bytes, const char* format, QImage& decoded) {
    decoded = QImage();
    QImage image;
    if (!readGuarded(bytes, format, image, 0))
        return false;
    decoded = image.hasAlphaChannel() ? onWhite(image) : image.convertToFormat(QImage::Format_RGB888);
    return !decoded.isNull();
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Whether the PNG's chunks run from its signature to an IEND chunk inside the file, each with the
// CRC its contents give. Qt's reader hands back what it has of a cut-off file as if it were whole, and
// ignores a wrong CRC in the chunks it does not need, so a damaged file is caught here.
bool pngChunksComplete(ByteSpan bytes) {
    if (bytes.size() < 8 || !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return false;
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {
        const std::uint32_t length = (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
                                     (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length > bytes.size() - at - 12)
            return false;
        const ByteSpan typeAndData = bytes.subspan(at + 4, 4 + std::size_t(length));
        const std::size_t crcAt = at + 8 + length;
        const std::uint32_t stored = (std::uint32_t(bytes[crcAt]) << 24) | (std::uint32_t(bytes[crcAt + 1]) << 16) |
                                     (std::uint32_t(bytes[crcAt + 2]) << 8) | bytes[crcAt + 3];
        if (crc32(0L, typeAndData.data(), uInt(typeAndData.size())) != stored)
            return false;
        if (std::equal(typeAndData.begin(), typeAndData.begin() + 4, "IEND"))
            return true;
        at = crcAt + 4;
    }
    return false;
}

} // namespace

bool decodePng(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    return pngChunksComplete(bytes) && decodeReadable(bytes, "png", decoded);
}

bool decodeTiff(ByteSpan bytes, QImage& decoded) {
    return decodeReadable(bytes, "tiff", decoded);
}

bool decodeWebp(ByteSpan bytes, QImage& decoded) {
    return decodeReadable(bytes, "webp", decoded);
}

} // namespace kelmora
