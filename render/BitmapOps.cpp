/*
 * Pixel operations on QImage buffers: nearest-pixel rotation into a target of its own size,
 * in-place mirroring, saturation, contrast and lightness changes on RGB888 pixels, and a copy
 * through an elliptical mask drawn with Canvas. A routine given a format it does not handle
 * returns without changing anything.
 */
#include "render/BitmapOps.h"

#include "core/Geometry.h"
#include "render/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace kelmora {
namespace {

// Gives the byte stride of one pixel for the formats these routines copy. Every other format gets
// 0, which callers treat as unsupported.
int bytesPerPixel(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

std::uint8_t clampByte(int v) { return std::uint8_t(std::clamp(v, 0, 255)); }

} // namespace

void RotateBitmap(const QImage& source, QImage& target, double angle) {
    const int bpp = bytesPerPixel(source);
    if (bpp == 0 || source.format() != target.format() || source.isNull() || target.isNull())
        return;
    const int w = source.width(), h = source.height();
    const int w2 = target.width(), h2 = target.height();
    // Each target pixel is mapped back into the source, so the rotated image has no holes.
    const double s = std::sin(angle), k = std::cos(angle);
    // Both centres meet; coordinates are doubled so that pixel centres are odd integers and the
    // halving after the rotation picks the nearest pixel.
    const int offsetX = (w2 - w) / 2 + w / 2;
    const int offsetY = (h2 - h) / 2 + h / 2;
    for (int row = 0; row < h2; ++row) {
        const double e = 2.0 * (row - offsetY) + 1;
        std::uint8_t* out = target.scanLine(row);
        for (int i = 0; i < w2; ++i) {
            const double hx = 2.0 * (i - offsetX) + 1;
            const int m = (roundHalfEven(k * hx - s * e) - 1) / 2;
            const int n = (roundHalfEven(s * hx + k * e) - 1) / 2;
            const int x = w / 2 + m, y = h / 2 + n;
            // Target pixels that land outside the source keep whatever the target already held.
            if (x < 0 || x >= w || y < 0 || y >= h)
                continue;
            std::memcpy(out + std::size_t(i) * bpp, source.constScanLine(y) + std::size_t(x) * bpp, std::size_t(bpp));
        }
    }
}

void MirrorFlip(QImage& bitmap, int horizontalSign, int verticalSign) {
    const int bpp = bytesPerPixel(bitmap);
    if (bpp == 0 || bitmap.isNull())
        return;
    const int w = bitmap.width(), h = bitmap.height();
    if (horizontalSign < 0) {
        for (int y = 0; y < h; ++y) {
            std::uint8_t* line = bitmap.scanLine(y);
            // a and b meet in the middle, so an odd width leaves its centre column in place.
            for (int a = 0, b = w - 1; a < b; ++a, --b)
                std::swap_ranges(line + std::size_t(a) * bpp, line + std::size_t(a + 1) * bpp,
                                 line + std::size_t(b) * bpp);
        }
    }
    if (verticalSign < 0) {
        // Only the pixel bytes of a row are swapped, never any padding past the row's end.
        const std::size_t bytes = std::size_t(w) * bpp;
        for (int a = 0, b = h - 1; a < b; ++a, --b)
            std::swap_ranges(bitmap.scanLine(a), bitmap.scanLine(a) + bytes, bitmap.scanLine(b));
    }
}

void AdjustColours(QImage& bitmap, int saturation, int contrast, int lightness) {
    if (bitmap.format() != QImage::Format_RGB888 || (saturation == 0 && contrast == 0 && lightness == 0))
        return;
    // Values from a damaged document could overflow the products below. Beyond these limits every
    // channel that changes at all is clamped to 0 or 255 anyway, so limiting them changes no result.
    saturation = std::clamp(saturation, -65536, 65536);
    contrast = std::clamp(contrast, -65536, 65536);
    lightness = std::clamp(lightness, -256, 256);
    // Contrast and lightness act on each channel alone, so they become one table.
    std::array<std::uint8_t, 256> tone;
    // With contrast 64 and lightness 10, x 192 becomes 192 + 64·64/256 = 208, then 218.
    for (int x = 0; x < 256; ++x) {
        int v = x;
        if (contrast != 0)
            v = clampByte(v + contrast * (v - 128) / 256);
        if (lightness != 0)
            v = clampByte(v + lightness);
        tone[std::size_t(x)] = std::uint8_t(v);
    }
    for (int y = 0; y < bitmap.height(); ++y) {
        std::uint8_t* px = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, px += 3) {
            if (saturation != 0) {
                // grey is the midpoint of the largest and smallest channel. With saturation 128,
                // each channel's distance from it doubles: (200,100,100) has grey 150 and becomes
                // (250,50,50). The tone table is applied afterwards.
                const int grey = (std::max({px[0], px[1], px[2]}) + std::min({px[0], px[1], px[2]})) >> 1;
                for (int c = 0; c < 3; ++c)
                    px[c] = clampByte(px[c] + saturation * (px[c] - grey) / 128);
            }
            px[0] = tone[px[0]];
            px[1] = tone[px[1]];
            px[2] = tone[px[2]];
        }
    }
}

QImage roundMaskImage(QSize size) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    Canvas canvas(mask);
    canvas.setSolidPen(1, 0xFFFFFF);
    canvas.setSolidBrush(0xFFFFFF);
    // The mask is a white filled ellipse on black, as large as the source.
    canvas.ellipse(0, 0, size.width() - 1, size.height() - 1);
    return mask;
}

void RoundMask(const QImage& source, QImage& target) {
    if (source.format() != QImage::Format_RGB888 || target.format() != QImage::Format_RGB888 || source.isNull())
        return;
    const QImage mask = roundMaskImage(source.size());
    const int w = std::min(source.width(), target.width());
    // Only the area both images share is visited.
    const int h = std::min(source.height(), target.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        const std::uint8_t* in = source.constScanLine(y);
        std::uint8_t* out = target.scanLine(y);
        // Copy whole runs of the mask's inside at once: the ellipse crosses each row in one run.
        int x = 0;
        while (x < w) {
            // The top byte of a Format_RGB32 pixel is not colour, so only the RGB bits decide
            // whether a pixel is inside.
            while (x < w && (m[x] & 0xFFFFFF) == 0)
                ++x;
            const int start = x;
            while (x < w && (m[x] & 0xFFFFFF) != 0)
                ++x;
            // Target pixels outside the ellipse are left unchanged.
            if (x > start)
                std::memcpy(out + 3 * start, in + 3 * start, std::size_t(x - start) * 3);
        }
    }
}

} // namespace kelmora
