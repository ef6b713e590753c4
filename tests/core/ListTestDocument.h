#pragma once
// A small document for the list, history and clipboard tests.

#include "core/History.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"

#include "support/TestDocuments.h"

#include <algorithm>
#include <vector>

namespace kelmora::testdocs {

inline ItemList newDocument() {
    ItemList doc;
    itemRec_t* h = addHeader(doc, 1, 800, 600, 100);
    h->body.historyState = 0;
    itemRec_t* g = addGridlines(doc, 100);
    g->body.historyState = 0;
    doc.invalidateCaches();
    h->header.modified = 0;
    return doc;
}

// An item drawn by an insert tool: its own step, on top.
inline itemRec_t* draw(ItemList& doc, std::int32_t kind, Point p1 = {10, 10}, Point p2 = {50, 40}) {
    itemRec_t* item = createNewItem(doc, kind);
    setDefiningPoints(*item, p1, p2, doc.screen());
    if (kind == ikText)
        setText(*item, u"text");
    return item;
}

inline void select(ItemList& doc, std::initializer_list<itemRec_t*> items) {
    deselectAll(doc);
    for (itemRec_t* item : items)
        doc.setSelected(*item, true);
}

// The record that currently stands for the item first drawn as `sequence`, following the chain of
// replacements that are in effect (undone ones do not count).
inline itemRec_t* current(ItemList& doc, std::int32_t sequence) {
    for (bool moved = true; moved;) {
        moved = false;
        for (itemRec_t& r : doc)
            if (r.body.subState == subItem && r.body.replaces == sequence && r.body.historyState == 1) {
                sequence = r.body.sequence;
                moved = true;
                break;
            }
    }
    return findSequence(doc, sequence);
}

// Stacking positions of the visible, stacked items, by sequence order.
inline std::vector<std::int32_t> visibleStack(const ItemList& doc) {
    std::vector<std::int32_t> positions;
    for (const itemRec_t& r : doc)
        if (r.body.subState == subItem && !r.body.hidden && r.body.stackOrder > 0)
            positions.push_back(r.body.stackOrder);
    return positions;
}

inline bool isPermutationOfOneToN(std::vector<std::int32_t> positions) {
    std::sort(positions.begin(), positions.end());
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (positions[i] != std::int32_t(i + 1))
            return false;
    return true;
}

} // namespace kelmora::testdocs
