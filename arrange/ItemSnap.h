#pragma once
// Snapping to other items: while the selection is moved or resized, or a new item drawn, an edge or
// centre that comes within a few pixels of another item's edge or centre (or of the page's centre)
// lands on it, and a guide line shows where. Where the grid snaps too, the nearer of the two wins.
// Pure functions here; the handle editor and the insert tools call them with the grid's snap, and
// Tools > Snap > Snap to Items turns it off.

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
// How far the grid's snap would move the box on each axis where the grid snaps (none elsewhere).
struct GridShift {
    std::optional<double> x;
    std::optional<double> y;
};
// The nearest target within `tolerance` document pixels of the box's left edge, centre or right edge
// (and of its top, middle or bottom), on each axis. Where the grid snaps the axis, the nearer of the
// grid and that target wins (the grid when they are as near), and the grid gives no guide; no shift
// on an axis that neither snaps.
BoxSnap snapBoxToTargets(const Rect& box, const SnapTargets& targets, double tolerance, const GridShift& grid = {});

// How far the grid's snap moves `raw` to `gridSnapped` on the axes the grid of `document` snaps (its
// snap is on for an axis with gridlines to snap to).
GridShift gridShiftOf(const ItemList& document, Point raw, Point gridSnapped);

// How near counts, in document pixels: a few screen pixels at the zoom.
double itemSnapTolerance(double zoom);

// A point (a new item's corner or end, a dragged handle) at `raw`, which the grid snaps to
// `gridSnapped`, snapped to the nearer of the grid and the edges and centres of `targets`;
// `guides` says where it snapped to an item.
Point snapPointToItems(const ItemList& document, const SnapTargets& targets, Point raw, Point gridSnapped,
                       double zoom, SnapGuides& guides);
// The guide lines across the page, as pairs of document points.
std::vector<std::pair<Point, Point>> guideLines(const SnapGuides& guides, const Rect& page);

} // namespace kelmora
