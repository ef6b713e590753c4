#pragma once
// Undoable changes of existing items: the replacement pattern every edit starts with, stacking,
// groups, and the tags that remember a selection.

#include "core/EditHooks.h"
#include "core/ItemRecord.h"

#include <cstdint>
#include <functional>

namespace kelmora {

// A new item as the insert tools make it: the redo history is discarded, and the item is the only
// record of a new edit step, on top of every other item.
itemRec_t* createNewItem(ItemList& list, std::int32_t kind, const EditHooks& hooks = {});

// The one way an edit replaces a record: `old` is hidden and `copy` replaces it in edit step `step`, so
// that undoing the step brings `old` back; the copy is selected when `selectCopy`. The old record's
// stackChange says what this step does to the stack: nothing, unless the caller says otherwise (a
// value left over from an earlier stacking move that was undone must not be replayed when this step
// is undone), and its cached rendering is dropped.
void replaceWithCopy(ItemList& list, itemRec_t& old, itemRec_t& copy, std::int32_t step, bool selectCopy);

// Replaces every selected item by a copy inside a new edit step; the copies are then the selected
// items the edit works on, and undoing the step brings the old records back. `fromCanvas` is set for
// a handle drag that started on the canvas, which must not end the edit in progress.
void replaceSelected(ItemList& list, bool repaint, const EditHooks& hooks = {}, bool fromCanvas = false);

void sendToBack(ItemList& list, const EditHooks& hooks = {});
void bringToFront(ItemList& list, const EditHooks& hooks = {});
// Raise One Step and Lower One Step: every selected item changes places with the next unselected
// item above (or below) it among the drawn items, a run of selected items moving as one. Every item
// that changes place is replaced by a copy at its new place in one edit step, so undo shows the old
// records at their old places again and the order comes back exactly. False, and no step, when
// nothing would move (the selection is already at the top, or the bottom).
bool raiseOneStep(ItemList& list, const EditHooks& hooks = {});
bool lowerOneStep(ItemList& list, const EditHooks& hooks = {});

// Join makes one group of the selected items (merging selected groups into it); Split dissolves the
// groups of the selected items.
void joinGroup(ItemList& list, const EditHooks& hooks = {});
void splitGroup(ItemList& list, const EditHooks& hooks = {});
// Renumbers groups so that the ids in use are 1..n.
void compactGroupIds(ItemList& list);

// Random numbers for tags: a value from 0 to 2147483646.
using TagSource = std::function<std::int32_t()>;
TagSource defaultTagSource();
// Gives every selected item a new tag that no record carries yet, and returns it. While the selection
// is the one tagged last, its tag is returned again and nothing is added.
std::int32_t tagSelection(ItemList& list, const TagSource& random = defaultTagSource());
// Selects exactly the visible drawable items (and clip frames) that carry the tag; true when any.
bool selectByTag(ItemList& list, std::int32_t tag, const EditHooks& hooks = {});

// Shifts by `delta` the stacking position of every visible item (other than `except`) whose
// position lies in from..to inclusive.
void shiftStackRange(ItemList& list, std::int32_t from, std::int32_t to, std::int32_t delta,
                     const itemRec_t* except = nullptr);

} // namespace kelmora
