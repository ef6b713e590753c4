/*
 * Answers questions about an item list by walking it in list order, and changes the selection only
 * through the list's setters. A record is live when it is a subItem that is neither being edited
 * nor hidden, and selected when it is also flagged selected. The selection counts use
 * list.selectedItems() in the order it returns them. The next* functions give one above the list's
 * current maxima for new sequences, steps and group ids. saveSelection and restoreSelection share
 * the body's mark field, so a save must come before the restore that uses it.
 */
#include "core/ListQueries.h"

#include <algorithm>
#include <set>

namespace kelmora {

bool isSelectedItem(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return b.subState == subItem && b.editing == 0 && b.hidden == 0 && b.selected != 0;
}

itemRec_t* findKind(const ItemList& list, std::int32_t kind) {
    // The document header comes from the list without a scan; other kinds give the first match in
    // list order, hidden ones included.
    if (kind == ikDocument)
        return list.header();
    for (itemRec_t& r : list)
        if (r.body.kind == kind)
            return &r;
    return nullptr;
}

itemRec_t* findVisibleKind(const ItemList& list, std::int32_t kind) {
    for (itemRec_t& r : list)
        if (r.body.kind == kind && !r.body.hidden)
            return &r;
    return nullptr;
}

itemRec_t* visibleGridlines(const ItemList& list) {
    // found keeps being overwritten, so the last visible gridlines record in list order is
    // returned, which is the most recently appended one.
    itemRec_t* found = nullptr;
    for (itemRec_t& r : list)
        if (r.body.kind == ikGridlines && r.body.hidden == 0)
            found = &r;
    return found;
}

itemRec_t* findSequence(const ItemList& list, std::int32_t sequence) {
    return list.withSequence(sequence);
}

itemRec_t* itemAtStack(const ItemList& list, std::int32_t stackOrder) {
    for (itemRec_t& r : list)
        if (r.body.subState == subItem && !r.body.hidden && r.body.stackOrder == stackOrder)
            return &r;
    return nullptr;
}

std::vector<const itemRec_t*> inDrawingOrder(const ItemList& list,
                                              const std::function<bool(const itemRec_t&)>& keep) {
    std::vector<const itemRec_t*> items;
    for (const itemRec_t& r : list)
        if (keep(r))
            items.push_back(&r);
    // stable_sort keeps records with equal stackOrder in list order.
    std::stable_sort(items.begin(), items.end(), [](const itemRec_t* a, const itemRec_t* b) {
        return a->body.stackOrder < b->body.stackOrder;
    });
    return items;
}

std::int32_t maxStackOrder(const ItemList& list) {
    return list.maxStackOrder();
}
std::int32_t nextSequence(const ItemList& list) {
    return list.maxSequence() + 1;
}
std::int32_t nextStep(const ItemList& list) {
    return list.maxStep() + 1;
}
std::int32_t nextGroupId(const ItemList& list) {
    return list.maxGroupId() + 1;
}

bool isLive(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return b.subState == subItem && b.editing == 0 && b.hidden == 0;
}

itemRec_t* findPicture(const ItemList& list, std::int32_t pictureId) {
    for (itemRec_t& r : list)
        if (r.body.kind == ikPicture && r.body.pictureId == pictureId)
            return &r;
    return nullptr;
}

std::int32_t countPictureUsers(const ItemList& list, std::int32_t pictureId) {
    std::int32_t count = 0;
    for (const itemRec_t& r : list)
        if (r.body.subState == subItem && r.body.pictureId == pictureId)
            ++count;
    return count;
}

bool isPristine(const ItemList& list) {
    const itemRec_t* header = list.header();
    // A missing header gives false; otherwise the header must be unmodified and the list may hold
    // at most three records.
    return header && header->header.modified == 0 && list.size() <= 3;
}

void selectOnly(ItemList& list, itemRec_t* item) {
    list.deselectAll();
    if (item)
        list.setSelected(*item, true);
}

void deselectAll(ItemList& list) {
    list.deselectAll();
}

itemRec_t* firstSelected(const ItemList& list) {
    const std::vector<itemRec_t*> selected = list.selectedItems();
    return selected.empty() ? nullptr : selected.front();
}

itemRec_t* singleSelected(const ItemList& list) {
    const std::vector<itemRec_t*> selected = list.selectedItems();
    return selected.size() == 1 ? selected.front() : nullptr;
}

void selectLast(ItemList& list) {
    itemRec_t* r = list.last();
    // Only the last subItem record is tried; if it is being edited or hidden, nothing happens and
    // the selection stays.
    while (r && r->body.subState != subItem)
        r = r->prev;
    if (r && !r->body.editing && !r->body.hidden)
        selectOnly(list, r);
}

void saveSelection(ItemList& list) {
    for (itemRec_t& r : list)
        r.body.mark = r.body.selected ? 255 : 0;
}

void restoreSelection(ItemList& list) {
    for (itemRec_t& r : list)
        list.setSelected(r, r.body.mark != 0);
}

std::int32_t countSelected(const ItemList& list, bool groupsOnce) {
    std::int32_t count = 0;
    std::set<std::int32_t> groupsCounted;
    for (const itemRec_t* item : list.selectedItems()) {
        const itemRec_t& r = *item;
        // Example: A and B in group 3 plus an ungrouped C count 2 with groupsOnce and 3 without.
        if (groupsOnce && r.body.groupId != 0) {
            if (groupsCounted.insert(std::int32_t(r.body.groupId)).second)
                ++count;
        } else {
            ++count;
        }
    }
    return count;
}

bool allSelectedGrouped(const ItemList& list) {
    for (const itemRec_t* r : list.selectedItems())
        if (r->body.groupId == 0)
            return false;
    return true;
}

std::int32_t selectedGroupCount(const ItemList& list) {
    std::int32_t count = 0;
    for (const itemRec_t* r : list.selectedItems())
        if (r->body.kind == ikGroup)
            ++count;
    return count;
}

bool sameKindSelected(const ItemList& list) {
    const itemRec_t* first = nullptr;
    for (const itemRec_t* item : list.selectedItems()) {
        const itemRec_t& r = *item;
        // Group records are ignored, so a selection of only groups, or an empty one, gives false.
        if (r.body.kind == ikGroup)
            continue;
        if (!first) {
            first = &r;
            continue;
        }
        if (r.body.kind != first->body.kind)
            return false;
        const bool splineOrCurve = r.body.kind == ikSpline || r.body.kind == ikCurve;
        // Splines and curves must also agree on whether shapeStyle is zero.
        if (splineOrCurve && (r.body.shapeStyle == 0) != (first->body.shapeStyle == 0))
            return false;
    }
    return first != nullptr;
}

std::int32_t firstSelectedStep(const ItemList& list) {
    for (const itemRec_t* r : list.selectedItems())
        if (r->body.kind != ikGroup)
            return r->body.step;
    return -1;
}

} // namespace kelmora
