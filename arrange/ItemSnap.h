#pragma once
// Snapping to other items: while the selection is moved, or a new item drawn, an edge or centre that
// comes within a few pixels of another item's edge or centre (or of the page's centre) lands on it,
// and a guide line shows where. Pure functions here; the handle editor and the insert tools call them
// beside the grid snap, and Tools > Snap > Snap to Items turns it off.

#include "core/Geometry.h"
#include "core/ItemList.h"

#include <optional>
#include <utility>
#include <vector>

namespace kelmora {

// The edges and centres things may snap to, sorted: every visible drawn item that is not being edited
// (nor selected, when the selection is what moves), and the page's centre lines.
struct SnapTargets {
    std::vector<double> xs;
    std::vector<double> ys;
};
SnapTargets itemSnapTargets(const ItemList& document, bool selectionMoves = true);

// Where the guide lines stand (document pixels), on the axes that snapped.
struct SnapGuides {
    std::optional<double> x;
    std::optional<double> y;
    bool any() const { return x.has_value() || y.has_value(); }
    friend bool operator==(const SnapGuides&, const SnapGuides&) = default;
};

struct BoxSnap {
    Point shift; // how far the box moves to snap
    SnapGuides guides;
};
// The nearest target within `tolerance` document pixels of the box's left edge, centre or right edge
// (and of its top, middle or bottom), on each axis; no shift on an axis where none is that near, nor
// on one that is not to snap (`acrossX`, `acrossY`: where the grid snaps, the grid has the say).
BoxSnap snapBoxToTargets(const Rect& box, const SnapTargets& targets, double tolerance, bool acrossX = true,
                         bool acrossY = true);

// Which axes snap to items in `document`: those its grid does not snap (the grid's snap is on for
// an axis with gridlines to snap to).
struct ItemSnapAxes {
    bool x = true;
    bool y = true;
};
ItemSnapAxes itemSnapAxes(const ItemList& document);

// How near counts, in document pixels: a few screen pixels at the zoom.
double itemSnapTolerance(double zoom);

// A point of an item being drawn (a corner, an end) snapped to the edges and centres of every other
// item, on the axes the grid leaves to them; `guides` says where it snapped.
Point snapPointToItems(const ItemList& document, Point point, double zoom, SnapGuides& guides);
// The guide lines across the page, as pairs of document points.
std::vector<std::pair<Point, Point>> guideLines(const SnapGuides& guides, const Rect& page);

} // namespace kelmora
