#pragma once
// What an edit step did, read from its records, so that Undo and Redo can say which step they take
// back ("Undo Move"). The steps carry no name of their own: every copy names the record it replaced,
// and comparing the two tells a move from a colour change. Nothing is stored, so files and the
// history stay exactly as they are.

#include "core/ItemList.h"

namespace kelmora {

enum class StepKind { None, Insert, Delete, Move, Resize, Rotate, Colour, Order, Join, Split, Typing, Font, Format, Gridlines };

// The step the next Undo takes back, and the one the next Redo brings again (None: there is none).
StepKind undoStepKind(const ItemList& list);
StepKind redoStepKind(const ItemList& list);

} // namespace kelmora
