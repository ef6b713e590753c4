#pragma once
// Pixel operations of the picture painter on 24-bit bitmaps (QImage::Format_RGB888; RotateBitmap and
// MirrorFlip also take 32-bit ones): nearest-pixel rotation, mirror and flip, the colour adjustments
// and the round-clip mask. Each works on whole images and leaves anything it cannot handle unchanged.

#include <QImage>

namespace kelmora {

// Turns `source` by `angle` (radians) about its centre onto `target`, which keeps its own pixels where
// no source pixel lands. Nearest pixel, no interpolation; the centres of both bitmaps meet. Both
// images must have the same format.
void RotateBitmap(const QImage& source, QImage& target, double angle);

// A negative horizontal sign reverses every row, a negative vertical sign the order of the rows.
void MirrorFlip(QImage& bitmap, int horizontalSign, int verticalSign);

// Saturation, contrast and lightness, each left out when 0 (24-bit bitmaps only).
void AdjustColours(QImage& bitmap, int saturation, int contrast, int lightness);

// Copies the pixels of `source` inside its inscribed ellipse (the canvas's own ellipse over the
// source's size) onto `target`, whose other pixels stay. Both 24-bit; `target` at least as large.
void RoundMask(const QImage& source, QImage& target);

// The inscribed ellipse of a bitmap of `size` as RoundMask uses it: white inside, black outside.
QImage roundMaskImage(QSize size);

} // namespace kelmora
