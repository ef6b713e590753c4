#pragma once
// The numbers of the string table's texts for arranging the document windows and for what the canvas
// says about a page (block 7660-7679). They live beside the table's own list so that adding one
// rebuilds only the table, not every file that shows a text.

#include "resources/StringTable.h"

namespace kelmora::windowstr {

constexpr Str MenuTile{7660};
constexpr Str MenuCascade{7661};

} // namespace kelmora::windowstr
