#pragma once
// HEIF pictures, as phones take them (HEIC), and AVIF, decoded by libheif: the primary image, turned
// and mirrored as its file says (libheif applies the file's own rotation and mirror), converted to
// sRGB from an ICC profile or the colour primaries it declares. The document keeps it as a JPEG, which
// every reader of the format decodes (see storePicture).

#include "pictures/DecodeLimits.h"

#include <QImage>

namespace kelmora {

// Whether the bytes start like an ISO base media file of a HEIF or AVIF brand.
bool looksLikeHeif(ByteSpan bytes);

// Fills `decoded` (Format_RGB888); false, with `decoded` null, when the bytes are no HEIF file libheif
// decodes, or declare a picture beyond the limits of DecodeLimits.h.
bool decodeHeif(ByteSpan bytes, QImage& decoded);

} // namespace kelmora
