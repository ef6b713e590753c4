#pragma once
// What every change of a text's font or lines ends with: the text box is kept at least as long as
// the widest line, growing on the side its justification leaves free. Shared by the text tool and
// the fine-tune setters, so that a typed text and a restyled one grow alike.

#include "core/Geometry.h"
#include "core/ItemRecord.h"

#include <cstdint>

namespace kelmora {

// The largest font size a text takes: larger sizes only cost time and memory, and a damaged value
// must never reach the renderer.
constexpr std::int32_t kMaxTextFontSize = 1638;

// The width of the text's widest line in document units at scale 1 (whatever the zoom).
int widestLineWidth(const itemRec_t& item, const ScreenResolution& screen);

// Lengthens the baseline to the widest line when it is shorter: left-justified texts move the end,
// right-justified ones the start, centred ones both ends. The text's angle stays.
void keepTextBoxAroundLines(itemRec_t& item, const ScreenResolution& screen);

// Whether the baseline is as long as the widest line (within the rounding of its end points): a box
// the text grew to, rather than one the user dragged out longer than the text.
bool textBoxHugsLines(const itemRec_t& item, const ScreenResolution& screen);

// Sets the baseline to exactly the widest line (one unit for an empty text), on the side the
// justification leaves free, as keepTextBoxAroundLines does; the text's angle stays.
void refitTextBox(itemRec_t& item, const ScreenResolution& screen);

// What a change of a text's characters or font ends with: a box that hugged its text before the
// change (`hugged`) is fitted to it again, so it shrinks with a smaller size or deleted characters;
// a longer box the user made keeps its length while the text fits in it.
void fitTextBoxAfterChange(itemRec_t& item, bool hugged, const ScreenResolution& screen);

// The point `length` along the text's baseline direction from `from` (y grows downwards).
Point alongText(const ItemBody& body, Point from, double length);

} // namespace kelmora
