#pragma once
// The gridlines that go with a document's canvas: laid out across a new canvas, and added where a
// canvas has grown. Positions are document pixels from the page's left (top) edge at zoom 1.

#include "core/ItemList.h"
#include "core/ItemRecord.h"

namespace kelmora {

// The document's visible gridlines record, or null.
itemRec_t* visibleGridlines(const ItemList& document);

// Appends the gridlines record of a new document: a vertical gridline at the canvas's left edge and
// then one every grid density across the canvas, and the horizontal ones likewise from the top edge.
// Needs the header; without one nothing is made and the result is null.
itemRec_t* createGridlines(ItemList& document);

// Adds gridlines at the grid density beyond the last one of each direction, up to the canvas's right
// (bottom) edge, so that a canvas that became larger is covered. Existing gridlines stay where they are.
void extendGridlines(ItemList& document);

} // namespace kelmora
