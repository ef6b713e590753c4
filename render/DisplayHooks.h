#pragma once
// The window's canvas may show an item otherwise than the document stores it: the mail merge's record
// preview paints texts and barcodes with one record's values while the document keeps its `${...}`
// fields. Whoever offers such a view sets this one hook; the screen paint asks it for each item it
// paints, output (export, print, PDF) never does, and nothing here ever changes the document.

#include "core/ItemList.h"
#include "core/ItemRecord.h"

#include <functional>

namespace kelmora {

struct DisplayHook {
    // The record the screen paints in place of `item` of `document`; null paints the item itself.
    std::function<const itemRec_t*(const ItemList& document, const itemRec_t& item)> shown;
    // The record last painted in place of `item` (null: none), whatever became of `item` since. A
    // repaint's box takes it in, so nothing of a longer value stays behind when the item changes,
    // moves or goes.
    std::function<const itemRec_t*(const itemRec_t& item)> lastShown;
};

// The installed hook; empty functions show every item as it is.
DisplayHook& displayHook();

} // namespace kelmora
