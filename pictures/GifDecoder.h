#pragma once
// GIF files through giflib: the first image, placed on the file's logical screen, with its transparent
// pixels (and any part of the screen it does not cover) white.

#include "pictures/DecodeLimits.h"

#include <QImage>

namespace kelmora {

// Fills `decoded` (24-bit, the size of the logical screen); false, with `decoded` null, when the bytes
// are not a whole valid GIF, declare a picture beyond the limits or use colours their map lacks.
bool decodeGif(ByteSpan bytes, QImage& decoded);

} // namespace kelmora
