#pragma once
// Items pushed off the page are still the user's: Edit > Bring Into Page moves each selected item, or
// each selected group as a whole, the least distance that puts its box on the page again.

#include "core/EditHooks.h"
#include "core/Geometry.h"
#include "core/ItemList.h"

namespace kelmora {

// The page (the canvas) in document pixels: from (0, 0) to the header's page size; empty without a
// header.
Rect pageRectOf(const ItemList& document);

// Whether some part of the item's box lies off the page.
bool reachesOffPage(const itemRec_t& item, const Rect& page);

// Moves the selection onto the page as one undo step: an item (or group) wider or taller than the
// page goes to its left or top edge. False, and no step, when everything selected is on the page.
bool bringSelectionIntoPage(ItemList& document, const EditHooks& hooks = {});

} // namespace kelmora
