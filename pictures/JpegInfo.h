#pragma once
// What a JPEG's header says, read by libjpeg without decoding the picture: whether the file can go
// into a PDF as it is (a DCTDecode image), and with which colour space.

#include "pictures/DecodeLimits.h"

#include <optional>

namespace kelmora {

struct JpegEmbedding {
    int width = 0;
    int height = 0;
    int components = 0; // 1 (grey) or 3 (YCbCr, shown as RGB)
};

// The size and components of a JPEG a PDF viewer shows as this program's decoder does: 8-bit samples,
// Huffman coded (baseline or progressive), grey or YCbCr; nothing for CMYK files (this program shows
// them through its own conversion), RGB-coded, 12-bit and arithmetic-coded ones, and for bytes whose
// header does not read.
std::optional<JpegEmbedding> jpegEmbedding(ByteSpan bytes);

} // namespace kelmora
