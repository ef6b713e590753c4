#pragma once
// Exported pictures as icons: one image of the picture's own size in which pure white is
// transparent.

#include <QByteArray>
#include <QImage>

namespace kelmora {

// The .ico file of `image`: one image, pure white (RGB FF FF FF) transparent, every other colour
// opaque. Up to 256 pixels a side it is a 32-bit bitmap with its alpha channel and AND mask, readable
// everywhere. Larger images are stored as PNG inside the icon: the directory cannot say a size above
// 256, and readers take the real size from the PNG's own header, where a bitmap's would be ignored.
// Empty for a null image or one too large for the format's 32-bit sizes.
QByteArray encodeIcon(const QImage& image);

} // namespace kelmora
