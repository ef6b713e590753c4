#pragma once
// Undo and redo inside the record list. Every undoable change adds records that carry the number of
// its edit step and hides the records they replace; undo hides the newest step's records and shows
// the ones they replaced, redo does the reverse. Nothing is kept anywhere else.

#include "core/EditHooks.h"
#include "core/ItemRecord.h"

namespace kelmora {

bool canUndo(const ItemList& list);
bool canRedo(const ItemList& list);

// The newest undoable record, and the record the next redo starts with.
itemRec_t* lastUndoable(const ItemList& list);
itemRec_t* nextRedoable(const ItemList& list);

void undo(ItemList& list, const EditHooks& hooks = {});
void redo(ItemList& list, const EditHooks& hooks = {});

// Frees every undone record, and the picture sources only they used. Every new edit starts with it.
void discardRedo(ItemList& list, const EditHooks& hooks = {});
// Frees every hidden record and turns the rest into plain items numbered 1..n ("Clear Undo and Redo").
void clearHistory(ItemList& list, const EditHooks& hooks = {});

// Where the history stood when the document was last saved or read: its newest undoable record (or
// none). Undoing or redoing back to that record brings back exactly the saved document.
struct SavedPoint {
    bool known = false; // false once the history was rewritten (Clear Undo and Redo)
    std::uint64_t newestUndoable = 0; // that record's linkNumber; 0 for none
};
SavedPoint savedPointOf(const ItemList& list);
// Whether the list shows the document as it was at `point`.
bool atSavedPoint(const ItemList& list, const SavedPoint& point);

} // namespace kelmora
