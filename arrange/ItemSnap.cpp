#include "arrange/ItemSnap.h"

#include "arrange/SelectionArrange.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmora {

namespace {

constexpr double kScreenPixels = 5.0;

struct AxisSnap {
    double shift = 0.0;
    std::optional<double> guide;
};

AxisSnap snapAxis(double low, double high, const std::vector<double>& targets, double tolerance) {
    AxisSnap best;
    double bestDistance = tolerance;
    for (const double candidate : std::array<double, 3>{low, (low + high) / 2, high}) {
        const auto at = std::lower_bound(targets.begin(), targets.end(), candidate - tolerance);
        for (auto it = at; it != targets.end() && *it <= candidate + tolerance; ++it) {
            const double distance = std::abs(*it - candidate);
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
        if (b.subState != subItem || b.hidden || b.editing || (selectionMoves && b.selected) || !isDrawable(b.kind))
            continue;
        const Rect box = arrangeBoxOf(r);
        targets.xs.insert(targets.xs.end(), {double(box.left), (double(box.left) + box.right) / 2, double(box.right)});
        targets.ys.insert(targets.ys.end(), {double(box.top), (double(box.top) + box.bottom) / 2, double(box.bottom)});
    }
    const Rect page = pageBoxOf(document);
    if (page.right > page.left && page.bottom > page.top) {
        targets.xs.push_back((double(page.left) + page.right) / 2);
        targets.ys.push_back((double(page.top) + page.bottom) / 2);
    }
    std::sort(targets.xs.begin(), targets.xs.end());
    std::sort(targets.ys.begin(), targets.ys.end());
    return targets;
}

BoxSnap snapBoxToTargets(const Rect& box, const SnapTargets& targets, double tolerance, bool acrossX,
                         bool acrossY) {
    const AxisSnap x = acrossX ? snapAxis(box.left, box.right, targets.xs, tolerance) : AxisSnap{};
    const AxisSnap y = acrossY ? snapAxis(box.top, box.bottom, targets.ys, tolerance) : AxisSnap{};
    // A centre between two pixels snaps to the nearer whole shift.
    return {{roundHalfEven(x.shift), roundHalfEven(y.shift)}, {x.guide, y.guide}};
}

ItemSnapAxes itemSnapAxes(const ItemList& document) {
    const itemRec_t* header = document.header();
    const itemRec_t* gridlines = findKind(document, ikGridlines);
    if (!header || !gridlines)
        return {};
    const auto anyLine = [](const GridAnchorList& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const GridAnchor& g) { return !g.deleted; });
    };
    // The gridlines of x positions snap x (snapH), those of y positions snap y (snapV).
    return {!(header->header.snapH && anyLine(gridlines->gridX)), !(header->header.snapV && anyLine(gridlines->gridY))};
}

double itemSnapTolerance(double zoom) {
    return zoom > 0 ? kScreenPixels / zoom : kScreenPixels;
}

Point snapPointToItems(const ItemList& document, Point point, double zoom, SnapGuides& guides) {
    const ItemSnapAxes axes = itemSnapAxes(document);
    const BoxSnap snap = snapBoxToTargets({point.x, point.y, point.x, point.y}, itemSnapTargets(document, false),
                                          itemSnapTolerance(zoom), axes.x, axes.y);
    guides = snap.guides;
    return {point.x + snap.shift.x, point.y + snap.shift.y};
}

std::vector<std::pair<Point, Point>> guideLines(const SnapGuides& guides, const Rect& page) {
    std::vector<std::pair<Point, Point>> lines;
    if (guides.x) {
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
