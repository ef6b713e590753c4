#pragma once
// The kinds of edit step the Edit menu names ("Undo Move"); see core/StepNames.h.

namespace kelmora {

enum class StepKind { None, Insert, Delete, Move, Resize, Rotate, Colour, Order, Join, Split, Typing, Font, Format, Gridlines };

} // namespace kelmora
