/*
 * Decides what a press should drag. It first tries the same hit test a click selection uses, then
 * scans for the topmost live item whose body contains the point. Picture frames are tested as
 * quadrilaterals with insideFrame, barcodes with barcodeHolds, and text and shapes with their
 * boxes.
 */
#include "edit/BodyHit.h"

#include "core/BarcodeTurn.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "edit/HitTest.h"
#include "edit/Markers.h"
#include "edit/Selection.h"

namespace kelmora {

bool insideFrame(const std::array<PointF, 4>& frame, Point at) {
    int sign = 0;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const PointF a = frame[i], b = frame[(i + 1) % frame.size()];
        // The sign of this cross product tells which side of the edge a→b the point lies on. The
        // point is inside when every nonzero sign agrees, and a zero (on the edge's line) is
        // ignored. For the square (0,0), (10,0), (10,10), (0,10), the point (5,5) gives +50 on the
        // first edge and on all others. The point (15,5) gives −50 on the edge (10,0)→(10,10) and
        // is rejected.
        const double cross = (b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

namespace {

bool bodyHolds(const itemRec_t& item, Point at) {
    const ItemBody& b = item.body;
    if (b.kind == ikClip)
        return insideFrame(pictureFrameCorners(item), at);
    if (b.kind == ikBarcode)
        return barcodeHolds(b, at);
    if (b.kind != ikText && b.kind != ikBarcode && !isShape(b.kind))
        return false;
    // Text and shape bodies are their boxes, edges included. Any other kind has no body here.
    return at.x >= b.boxLeft && at.x <= b.boxRight && at.y >= b.boxTop && at.y <= b.boxBottom;
}

} // namespace

itemRec_t* itemUnderPress(const ItemList& document, Point at, int markerWidth, const RenderView& view) {
    // The outline test accepts presses up to two canvas pixels beyond the marker width.
    if (itemRec_t* seen = visibleItemAt(document, at, markerWidth + 2, view))
        return seen;
    itemRec_t* top = nullptr;
    for (itemRec_t& item : document) {
        if (!isLive(item) || !bodyHolds(item, at))
            continue;
        // The highest stackOrder wins, and among equal orders the first item found is kept.
        if (!top || item.body.stackOrder > top->body.stackOrder)
            top = &item;
    }
    return top;
}

int bodyMoveCode(const ItemList& document) {
    const itemRec_t* single = singleSelected(document);
    // Only a single selected line or text gets the line move code. No selection, or several items,
    // get kMarkerMove.
    if (single && (single->body.kind == ikLine || single->body.kind == ikText))
        return kMarkerLineMove;
    return kMarkerMove;
}

} // namespace kelmora
