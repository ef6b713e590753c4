#include "output/IconWriter.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdint>
#include <limits>

namespace kelmora {

namespace {

void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xFF));
}

bool isWhite(QRgb pixel) {
    return (pixel & 0x00FFFFFF) == 0x00FFFFFF;
}

constexpr int kLargestBitmapIcon = 256;

std::uint32_t crc32(const char* data, qsizetype size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBig32(QByteArray& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// The picture as PNG with pure white transparent. An RGB PNG names its one transparent colour in a
// tRNS chunk, so the page is written as it is: a copy of it with an alpha channel would double the
// memory of a large page.
QByteArray transparentPng(const QImage& rgb) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(rgb))
        return {};
    // The signature (8 bytes), then IHDR (length, type, 13 bytes of data, CRC): 8-bit truecolour is
    // what an image without alpha is written as; tRNS follows IHDR, before any image data.
    constexpr qsizetype kAfterHeader = 8 + 4 + 4 + 13 + 4;
    if (png.size() < kAfterHeader || png.mid(12, 4) != "IHDR" || png[24] != char(8) || png[25] != char(2))
        return {};
    QByteArray chunk;
    putBig32(chunk, 6);
    chunk.append("tRNS");
    for (int channel = 0; channel < 3; ++channel) {
        chunk.append(char(0));
        chunk.append(char(0xFF));
    }
    putBig32(chunk, crc32(chunk.constData() + 4, chunk.size() - 4));
    png.insert(kAfterHeader, chunk);
    return png;
}

void putDirectory(QByteArray& out, std::int64_t width, std::int64_t height, std::uint32_t imageBytes) {
    // ICONDIR: reserved, type 1 (icon), one image.
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    // ICONDIRENTRY; a size byte of 0 means 256.
    out.append(char(width >= 256 ? 0 : width));
    out.append(char(height >= 256 ? 0 : height));
    out.append(char(0)); // no palette
    out.append(char(0));
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, imageBytes);
    put32(out, 22); // where the image starts
}

} // namespace

QByteArray encodeIcon(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (rgb.width() > kLargestBitmapIcon || rgb.height() > kLargestBitmapIcon) {
        const QByteArray png = transparentPng(rgb);
        if (png.isEmpty() || png.size() > std::numeric_limits<std::int32_t>::max() - 22)
            return {};
        QByteArray out;
        putDirectory(out, rgb.width(), rgb.height(), std::uint32_t(png.size()));
        out.append(png);
        return out;
    }
    const std::int64_t width = rgb.width(), height = rgb.height();
    const std::int64_t colourBytes = width * height * 4;
    const std::int64_t maskStride = ((width + 31) / 32) * 4;
    const std::int64_t maskBytes = maskStride * height;
    const std::int64_t imageBytes = 40 + colourBytes + maskBytes;
    if (rgb.isNull() || 22 + imageBytes > std::numeric_limits<std::int32_t>::max() ||
        2 * height > std::numeric_limits<std::int32_t>::max())
        return {};

    QByteArray out;
    out.reserve(qsizetype(22 + imageBytes));
    putDirectory(out, width, height, std::uint32_t(imageBytes));
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(2 * height));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // uncompressed
    put32(out, std::uint32_t(colourBytes + maskBytes));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Colour rows, bottom-up, blue green red alpha.
    for (std::int64_t y = height - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            const QRgb p = line[x];
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
            out.append(char(isWhite(p) ? 0 : 0xFF));
        }
    }
    // The AND mask, bottom-up, one bit per pixel, set where the icon is transparent.
    QByteArray maskRow(qsizetype(maskStride), '\0');
    for (std::int64_t y = height - 1; y >= 0; --y) {
        maskRow.fill('\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(y)));
        for (std::int64_t x = 0; x < width; ++x) {
            if (isWhite(line[x]))
                maskRow[qsizetype(x / 8)] = char(maskRow[qsizetype(x / 8)] | (0x80 >> (x % 8)));
        }
        out.append(maskRow);
    }
    return out;
}

} // namespace kelmora
