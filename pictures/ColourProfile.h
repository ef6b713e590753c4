#pragma once
// Colour profiles embedded in picture files. Phones store photos in Display P3 and cameras in Adobe RGB;
// shown as if they were sRGB they look dull or shifted. Every decoded picture is in sRGB: a picture
// with an embedded ICC profile is converted by Qt's colour management (QColorSpace) as it is decoded,
// so the screen, export, print and the PDF all show the converted pixels. A profile Qt cannot read, or
// a damaged one, is ignored and the pixels are taken as sRGB, as before.

#include "pictures/DecodeLimits.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImage>

#include <cstdint>

namespace kelmora {

// The ICC profile of a JPEG file (its APP2 "ICC_PROFILE" segments joined), or empty when there is
// none or the file cannot be read.
QByteArray jpegIccProfile(ByteSpan bytes);

// Converts `picture` (it comes back as Format_RGB888, or Format_ARGB32 when it has an alpha channel) from the colour space of `icc` to
// sRGB. Nothing is changed when the profile is empty, damaged, not an RGB profile Qt converts from, or
// sRGB already. True when the pixels were converted.
bool convertToSrgb(QImage& picture, const QByteArray& icc);
// The same for a colour space Qt's image readers found in a file.
bool convertToSrgb(QImage& picture, const QColorSpace& space);

} // namespace kelmora
