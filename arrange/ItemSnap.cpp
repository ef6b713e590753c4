/*
 * Gathers the sorted edges and centres of the document's other drawn items, plus the page centre,
 * and then for a box or a single point finds on each axis the nearest of them within a
 * zoom-dependent tolerance, weighing it against the grid's own shift. itemSnapTargets builds the
 * target lists once per drag. snapBoxToTargets relies on those lists being sorted, since snapAxis
 * searches them with lower_bound. snapPointToItems treats a point as a box of no size, and
 * guideLines turns the axes that snapped to an item into lines across the page.
 */
#include "arrange/ItemSnap.h"

#include "arrange/SelectionArrange.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmora {

namespace {

// Tolerance in screen pixels; itemSnapTolerance divides it by the zoom, so at zoom 2 an edge snaps
// within 2.5 document pixels.
constexpr double kScreenPixels = 5.0;

// One axis's answer: the shift to apply, and the target it lands on when an item won; shift 0 and
// no guide when nothing is near.
struct AxisSnap {
    double shift = 0.0;
    std::optional<double> guide;
};

AxisSnap snapAxis(double low, double high, const std::vector<double>& targets, double tolerance) {
    AxisSnap best;
    double bestDistance = tolerance;
    for (const double candidate : std::array<double, 3>{low, (low + high) / 2, high}) {
        // Targets must be sorted: the search starts at the first target no lower than candidate
        // minus tolerance and stops past candidate plus tolerance.
        const auto at = std::lower_bound(targets.begin(), targets.end(), candidate - tolerance);
        for (auto it = at; it != targets.end() && *it <= candidate + tolerance; ++it) {
            const double distance = std::abs(*it - candidate);
            // The first target found is taken even at exactly the tolerance; after that only a
            // strictly nearer one replaces it, so ties go to the earlier candidate (low, then
            // centre, then high) and the smaller target. Example: low 10, high 30, targets {12,
            // 19}, tolerance 5: the low edge finds 12 (shift 2), then the centre 20 finds 19 at
            // distance 1, giving shift -1 and guide 19.
            if (distance <= bestDistance && (!best.guide || distance < bestDistance)) {
                bestDistance = distance;
                best = {*it - candidate, *it};
            }
        }
    }
    return best;
}

} // namespace

SnapTargets itemSnapTargets(const ItemList& document, bool selectionMoves) {
    SnapTargets targets;
    for (const itemRec_t& r : document) {
        const ItemBody& b = r.body;
        // Only records whose subState is subItem count; hidden ones, ones being edited, kinds that
        // are not drawable and, when the selection moves, selected ones are skipped, so a moving
        // selection does not snap to itself.
        if (b.subState != subItem || b.hidden || b.editing || (selectionMoves && b.selected) || !isDrawable(b.kind))
            continue;
        const Rect box = arrangeBoxOf(r);
        targets.xs.insert(targets.xs.end(), {double(box.left), (double(box.left) + box.right) / 2, double(box.right)});
        targets.ys.insert(targets.ys.end(), {double(box.top), (double(box.top) + box.bottom) / 2, double(box.bottom)});
    }
    const Rect page = pageBoxOf(document);
    // A page with no area adds no centre lines.
    if (page.right > page.left && page.bottom > page.top) {
        targets.xs.push_back((double(page.left) + page.right) / 2);
        targets.ys.push_back((double(page.top) + page.bottom) / 2);
    }
    // Sorted for snapAxis's lower_bound; duplicate values are kept and do no harm.
    std::sort(targets.xs.begin(), targets.xs.end());
    std::sort(targets.ys.begin(), targets.ys.end());
    return targets;
}

BoxSnap snapBoxToTargets(const Rect& box, const SnapTargets& targets, double tolerance, const GridShift& grid) {
    const auto axis = [tolerance](double low, double high, const std::vector<double>& targets,
                                  std::optional<double> gridShift) {
        AxisSnap item = snapAxis(low, high, targets, tolerance);
        // The grid wins when no item is near or when its shift is no larger in size: a grid shift
        // of 3 against an item shift of -3 gives 3 and no guide.
        if (gridShift && (!item.guide || std::abs(*gridShift) <= std::abs(item.shift)))
            return AxisSnap{*gridShift, std::nullopt};
        return item;
    };
    const AxisSnap x = axis(box.left, box.right, targets.xs, grid.x);
    const AxisSnap y = axis(box.top, box.bottom, targets.ys, grid.y);
    // A centre between two pixels snaps to the nearer whole shift.
    return {{roundHalfEven(x.shift), roundHalfEven(y.shift)}, {x.guide, y.guide}};
}

GridShift gridShiftOf(const ItemList& document, Point raw, Point gridSnapped) {
    const itemRec_t* header = document.header();
    const itemRec_t* gridlines = findKind(document, ikGridlines);
    // Without a header or a gridlines record the grid snaps neither axis.
    if (!header || !gridlines)
        return {};
    const auto anyLine = [](const GridAnchorList& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const GridAnchor& g) { return !g.deleted; });
    };
    // The gridlines of x positions snap x (snapH), those of y positions snap y (snapV).
    GridShift shift;
    // An axis snaps only when its header flag is on and at least one of its gridlines is not
    // deleted.
    if (header->header.snapH && anyLine(gridlines->gridX))
        shift.x = double(gridSnapped.x) - raw.x;
    if (header->header.snapV && anyLine(gridlines->gridY))
        shift.y = double(gridSnapped.y) - raw.y;
    return shift;
}

double itemSnapTolerance(double zoom) {
    // A zoom of zero, a negative zoom or a NaN zoom falls back to the unscaled tolerance.
    return zoom > 0 ? kScreenPixels / zoom : kScreenPixels;
}

Point snapPointToItems(const ItemList& document, const SnapTargets& targets, Point raw, Point gridSnapped,
                       double zoom, SnapGuides& guides) {
    // A point is a box of no size, so its low, centre and high candidates coincide.
    const BoxSnap snap = snapBoxToTargets({raw.x, raw.y, raw.x, raw.y}, targets, itemSnapTolerance(zoom),
                                          gridShiftOf(document, raw, gridSnapped));
    // The caller's guides are overwritten on every call, empty on axes that snapped to no item.
    guides = snap.guides;
    // An axis that snaps to neither keeps the grid's answer, which is the point itself there.
    return {snap.shift.x != 0 || snap.guides.x ? raw.x + snap.shift.x : gridSnapped.x,
            snap.shift.y != 0 || snap.guides.y ? raw.y + snap.shift.y : gridSnapped.y};
}

std::vector<std::pair<Point, Point>> guideLines(const SnapGuides& guides, const Rect& page) {
    std::vector<std::pair<Point, Point>> lines;
    if (guides.x) {
        // A guide can stand on a half pixel (a box's centre); it rounds half to even to a whole
        // pixel.
        const std::int32_t x = roundHalfEven(*guides.x);
        lines.push_back({{x, page.top}, {x, page.bottom}});
    }
    if (guides.y) {
        const std::int32_t y = roundHalfEven(*guides.y);
        lines.push_back({{page.left, y}, {page.right, y}});
    }
    return lines;
}

} // namespace kelmora
