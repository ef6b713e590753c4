#pragma once
// JPEG files through libjpeg-turbo, decoded at 1/1, 1/2, 1/4 or 1/8 of their size. Grey and CMYK
// (plain or Adobe-inverted) files come out as RGB. The decoder's memory is capped, its errors return
// here instead of ending the program, and a file that ends early is rejected.

#include "pictures/DecodeLimits.h"

#include <QImage>

namespace kelmora {

// Reductions: 0 = 1/1, 1 = 1/2, 2 = 1/4, 3 = 1/8.
constexpr int kJpegReductionFull = 0;
constexpr int kJpegReductionEighth = 3;

// Fills `decoded` (24-bit) at the given reduction; false, with `decoded` null, when the bytes are not
// a whole valid JPEG or declare a picture beyond the limits.
bool decodeJpeg(ByteSpan bytes, int reduction, QImage& decoded);

// The size of the JPEG a decoding came from (its own size when it carries none).
constexpr const char* kJpegFullSizeKey = "kelmora-full-size";
QSize jpegFullSize(const QImage& decoded);

} // namespace kelmora
