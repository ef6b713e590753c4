#pragma once
// Which item a press lands on when it is to be dragged: near its outline (as a click selects it) or
// on its body, inside a shape's box, a text's box or a picture's frame. A press there on a selected
// item moves the selection, as its centre marker would.

#include "core/ItemRecord.h"

#include <array>

namespace kelmora {

struct RenderView;

// Whether `at` lies inside the four corners of a frame (in either winding, edges included).
bool insideFrame(const std::array<PointF, 4>& frame, Point at);

// The live item under `at` (document coordinates): the one the click selection would pick (the
// topmost picture or filled shape there, or an outline at or above it), else the topmost whose body
// holds the point (lines have no body). Null when none.
itemRec_t* itemUnderPress(const ItemList& document, Point at, int markerWidth, const RenderView& view);

// The move code a drag of the selection's body uses: the centre marker's of the one selected item
// (3 for a line or text, 7 for the others); the handle editor turns any code into a move of the
// whole selection when several items are selected.
int bodyMoveCode(const ItemList& document);

} // namespace kelmora
