#pragma once
// Align and Distribute on a document's selection. What moves is a unit: a selected item on its own,
// or the selected members of a group together with the group record, so that a group keeps its
// shape. A unit's box is the box the item is drawn in: a turned picture by its turned frame, a turned
// text by the box around its turned lines. Each command is one undo step, and none when nothing
// would move.

#include "arrange/ArrangeGeometry.h"
#include "core/EditHooks.h"
#include "core/ItemList.h"

#include <functional>
#include <vector>

namespace kelmora {

// The page in document pixels, (0, 0) to the header's page size: for a card design the card, which
// is what the canvas shows. Empty without a header.
Rect pageBoxOf(const ItemList& document);

// The box an item takes on the page: shapes by their outline (without the growth of their stored box
// for the pen and the markers), turned pictures by their turned frame, texts and lines by their box.
Rect arrangeBoxOf(const itemRec_t& item);

struct ArrangeUnit {
    Rect box;
    std::vector<itemRec_t*> items; // the records that move together, group records included
};
// The selection as units, in the list order of their first record: the first unit holds the first
// selected item.
std::vector<ArrangeUnit> selectedUnits(ItemList& document);

enum class ArrangeOutcome {
    Moved,
    NothingMoved,
    // An item lies so far out that its move would take a coordinate past the int32 range (only a
    // damaged document puts one there): nothing moved, so no position is ever wrapped round.
    OutOfRange,
};

// `page` is the page (or card) rectangle in document pixels, used by AlignReference::Page.
ArrangeOutcome alignSelection(ItemList& document, AlignEdge edge, AlignReference reference, const Rect& page,
                              const EditHooks& hooks = {});
ArrangeOutcome distributeSelection(ItemList& document, DistributeBy how, const EditHooks& hooks = {});

// Moves every unit by its shift as one step (none when every shift is zero, or when one of them would
// leave the coordinate range); the shifts are those `shiftsFor` gives for the units' boxes. The
// position fields of the panels move and scale through the same door.
ArrangeOutcome moveUnits(ItemList& document,
                         const std::function<std::vector<Point>(const std::vector<Rect>&)>& shiftsFor,
                         const EditHooks& hooks = {});

} // namespace kelmora
