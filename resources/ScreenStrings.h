#pragma once
// The numbers of the string table's texts for how the canvas is shown on the screen: Smooth Screen
// (block 7640-7659). They live beside the table's own list so that adding one rebuilds only the
// table, not every file that shows a text.

#include "resources/StringTable.h"

namespace kelmora::screenstr {

constexpr Str MenuSmoothScreen{7640};
constexpr Str SmoothScreenHint{7641};
// klmr render.
constexpr Str OptionRatio{7642};
constexpr Str OptionSmoothScreen{7643};
constexpr Str RenderBadRatio{7644};

} // namespace kelmora::screenstr
