#pragma once
// Lookups and selection helpers on a document's record list. "Items" are ordinary records
// (sub-state 0); a selected item is one that is also not being edited, not hidden and selected.

#include "core/ItemRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelmora {

bool isSelectedItem(const itemRec_t& item);
// Whether the item takes part in editing: an ordinary record, not being re-edited and not hidden.
bool isLive(const itemRec_t& item);

// Lookups.
itemRec_t* findKind(const ItemList& list, std::int32_t kind);
itemRec_t* findVisibleKind(const ItemList& list, std::int32_t kind);
itemRec_t* findSequence(const ItemList& list, std::int32_t sequence);
itemRec_t* itemAtStack(const ItemList& list, std::int32_t stackOrder);
std::int32_t maxStackOrder(const ItemList& list);
std::int32_t nextSequence(const ItemList& list);
std::int32_t nextStep(const ItemList& list);
std::int32_t nextGroupId(const ItemList& list);
// The gridlines record the document shows: every grid edit leaves the previous one hidden in the
// history, so it is the last record that is not hidden. Null when there is none.
itemRec_t* visibleGridlines(const ItemList& list);
itemRec_t* findPicture(const ItemList& list, std::int32_t pictureId);
std::int32_t countPictureUsers(const ItemList& list, std::int32_t pictureId);
// The records that pass `keep`, in drawing order: by `stackOrder`, bottom first. Edits replace an item
// by a copy appended to the list, so list order is not the order the user stacked the items in;
// records with the same position (files that never numbered them) keep their list order.
std::vector<const itemRec_t*> inDrawingOrder(const ItemList& list,
                                              const std::function<bool(const itemRec_t&)>& keep);
// A new, untouched document: a header that is not modified, and at most three records.
bool isPristine(const ItemList& list);

// Selection.
void selectOnly(ItemList& list, itemRec_t* item);
void deselectAll(ItemList& list);
itemRec_t* firstSelected(const ItemList& list);
itemRec_t* singleSelected(const ItemList& list);
void selectLast(ItemList& list);
void saveSelection(ItemList& list);
void restoreSelection(ItemList& list);
// With `groupsOnce` every group counts once, however many of its members are selected.
std::int32_t countSelected(const ItemList& list, bool groupsOnce);
bool allSelectedGrouped(const ItemList& list);
std::int32_t selectedGroupCount(const ItemList& list);
bool sameKindSelected(const ItemList& list);
std::int32_t firstSelectedStep(const ItemList& list);

} // namespace kelmora
