#pragma once
// The gridlines that go with a document's canvas: laid out across a new canvas, and added where a
// canvas has grown. Positions are document pixels from the page's left (top) edge at zoom 1.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "core/ListQueries.h" // visibleGridlines

#include <cstdint>

namespace kelmora {


// Appends the gridlines record of a new document: a vertical gridline at the canvas's left edge and
// then one every grid density across the canvas, and the horizontal ones likewise from the top edge.
// Needs the header; without one nothing is made and the result is null.
itemRec_t* createGridlines(ItemList& document);

// Adds gridlines at the grid density beyond the last one of each direction, up to the canvas's right
// (bottom) edge, so that a canvas that became larger is covered. Existing gridlines stay where they are.
void extendGridlines(ItemList& document);

// A damaged file or setting can ask for a density of a pixel or less on a huge canvas; more gridlines
// than this are never laid out or added at once, as they would only freeze the window.
constexpr std::int64_t kMaxGridlines = 100000;

// Appends gridlines at origin + k · step (k ≥ 1) that lie beyond `last` and before `end`, in order and
// at most kMaxGridlines of them; nothing when the step is not positive. Which gridline counts as the
// last one, and where origin and end come from, is the caller's rule.
void appendGridlinesBeyond(GridAnchorList& list, std::int32_t orientation, std::int64_t origin,
                           std::int64_t step, std::int64_t last, std::int64_t end,
                           const AnchorSize& size = {});

} // namespace kelmora
