#include "output/IconWriter.h"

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

} // namespace

QByteArray encodeIcon(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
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
    // ICONDIR: reserved, type 1 (icon), one image.
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    // ICONDIRENTRY.
    out.append(char(width >= 256 ? 0 : width));
    out.append(char(height >= 256 ? 0 : height));
    out.append(char(0)); // no palette
    out.append(char(0));
    put16(out, 1);  // planes
    put16(out, 32); // bits per pixel
    put32(out, std::uint32_t(imageBytes));
    put32(out, 22); // where the image starts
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
