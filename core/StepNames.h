#pragma once
// What an edit step did, so that Undo and Redo can say which step they take back ("Undo Move"). An
// edit whose records alone could mislead names its step as it makes it (a drag of a shape's body
// is a move, though it also works out the shape's box anew); the name is kept with the list for the
// session only (ItemList::nameStep). Other steps are read from their records: every copy names the
// record it replaced, and comparing the two tells a move from a colour change. Nothing is stored, so
// files and the history stay exactly as they are.

#include "core/ItemList.h"
#include "core/StepKind.h"

namespace kelmora {

// The step the next Undo takes back, and the one the next Redo brings again (None: there is none).
StepKind undoStepKind(const ItemList& list);
StepKind redoStepKind(const ItemList& list);

} // namespace kelmora
