#pragma once
// Windows bitmaps and icons, read by Qt's image readers behind the size limits.

#include "pictures/DecodeLimits.h"

#include <QImage>

namespace kelmora {

// A bitmap file (BMP, or a DIB with its file header) as a 24-bit picture of its own size.
// `reservedBytes`: memory the caller already holds, counted against the budget of one decoding.
bool decodeBitmap(ByteSpan bytes, QImage& decoded, std::uint64_t reservedBytes = 0);
// The first image of an icon file drawn onto a white 24-bit picture of the icon's size.
bool decodeIcon(ByteSpan bytes, QImage& decoded);

// The pictures Qt's image readers bring beyond the formats above. Each decodes the first image of its
// file as a 24-bit picture of its own size, transparent pixels laid on white.
bool decodePng(ByteSpan bytes, QImage& decoded);
bool decodeTiff(ByteSpan bytes, QImage& decoded);
bool decodeWebp(ByteSpan bytes, QImage& decoded);

} // namespace kelmora
