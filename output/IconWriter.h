#pragma once
// Exported pictures as icons: one image of the picture's own size in which pure white is
// transparent.

#include <QByteArray>
#include <QImage>

namespace kelmora {

// The .ico file of `image`: one 32-bit image with its alpha channel and AND mask, pure white (RGB FF
// FF FF) transparent, every other colour opaque. The directory's size bytes hold 0 for sides of 256
// and more (the format cannot say more); the image's own header keeps the real size. Empty for a null
// image or one too large for the format's 32-bit sizes.
QByteArray encodeIcon(const QImage& image);

} // namespace kelmora
