#pragma once
// Windows metafiles, played onto a white 24-bit picture of the metafile's size at 96 dots an inch
// (smaller, in proportion, beyond kMaxMetafilePixels).
// Enhanced metafiles (EMF) go through libemf2svg and Qt's SVG renderer; old-style metafiles (WMF,
// with or without the placeable header) through our own player. The kind is told from the content.

#include "pictures/DecodeLimits.h"

#include <QImage>

namespace kelmora {

bool isEnhancedMetafile(ByteSpan bytes);
bool isWindowsMetafile(ByteSpan bytes);

// Fills `decoded`; false, with `decoded` null, when the bytes are neither kind of metafile, are
// damaged, declare a picture beyond the limits or cannot be drawn.
bool decodeMetafile(ByteSpan bytes, QImage& decoded);
bool decodeEnhancedMetafile(ByteSpan bytes, QImage& decoded);
bool decodeWindowsMetafile(ByteSpan bytes, QImage& decoded);

} // namespace kelmora
