#include "edit/BringIntoPage.h"

#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListEditing.h"

#include <algorithm>
#include <map>

namespace kelmora {

namespace {

// The shift along one axis that brings [low, high] inside [from, to]: none when it is inside, the
// near edge first when it does not fit.
std::int32_t shiftInto(std::int32_t low, std::int32_t high, std::int32_t from, std::int32_t to) {
    if (low < from || high - low > to - from)
        return from - low;
    if (high > to)
        return to - high;
    return 0;
}

Rect boxOf(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return {b.boxLeft, b.boxTop, b.boxRight, b.boxBottom};
}

// How far each selected item moves: its own shift, or its group's when it belongs to one.
std::map<const itemRec_t*, Point> shiftsOf(const ItemList& document, const Rect& page) {
    std::map<std::int32_t, Rect> groupBoxes;
    const std::vector<itemRec_t*> selected = document.selectedItems();
    for (const itemRec_t* item : selected) {
        if (item->body.groupId == 0 || item->body.kind == ikGroup)
            continue;
        auto [at, added] = groupBoxes.emplace(item->body.groupId, boxOf(*item));
        if (!added)
            at->second = unite(at->second, boxOf(*item));
    }
    std::map<const itemRec_t*, Point> shifts;
    for (const itemRec_t* item : selected) {
        const std::int32_t group = item->body.groupId;
        Rect box;
        if (group != 0) {
            const auto found = groupBoxes.find(group);
            if (found == groupBoxes.end())
                continue; // a group record without a selected member
            box = found->second;
        } else if (item->body.kind == ikGroup || !isDrawable(item->body.kind)) {
            continue;
        } else {
            box = boxOf(*item);
        }
        const Point by{shiftInto(box.left, box.right, page.left, page.right),
                       shiftInto(box.top, box.bottom, page.top, page.bottom)};
        if (by.x != 0 || by.y != 0)
            shifts[item] = by;
    }
    return shifts;
}

} // namespace

Rect pageRectOf(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header)
        return {};
    const HeaderBody& h = header->header;
    return {0, 0, roundHalfEven(h.pageWidth * h.unitScaleX), roundHalfEven(h.pageHeight * h.unitScaleY)};
}

bool reachesOffPage(const itemRec_t& item, const Rect& page) {
    const ItemBody& b = item.body;
    return b.boxLeft < page.left || b.boxTop < page.top || b.boxRight > page.right || b.boxBottom > page.bottom;
}

bool bringSelectionIntoPage(ItemList& document, const EditHooks& hooks) {
    const Rect page = pageRectOf(document);
    if (page.right <= page.left || page.bottom <= page.top || shiftsOf(document, page).empty())
        return false;
    // The copies of the step are what moves; they have the boxes of the items they replace.
    replaceSelected(document, false, hooks, false);
    const std::map<const itemRec_t*, Point> shifts = shiftsOf(document, page);
    for (itemRec_t* item : document.selectedItems()) {
        const auto found = shifts.find(item);
        if (found != shifts.end())
            shiftItem(*item, found->second, document.screen());
    }
    return true;
}

} // namespace kelmora
