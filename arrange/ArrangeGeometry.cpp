/*
 * Computes the offsets that align or distribute a list of bounding boxes, without touching any
 * items; callers apply them. alignShifts moves each box on one axis toward an edge or centre of a
 * reference rectangle. distributeShifts spaces the boxes evenly along one axis, by equal gaps or
 * equal centre steps, keeping the outermost two fixed. Each result holds one shift per box, in
 * input order, rounded half to even.
 */
#include "arrange/ArrangeGeometry.h"

#include <algorithm>
#include <numeric>

namespace kelmora {

namespace {

bool across(DistributeBy how) {
    return how == DistributeBy::GapsAcross || how == DistributeBy::CentresAcross;
}

// The box's extent along the axis: low and high edge.
std::pair<double, double> extent(const Rect& box, bool horizontal) {
    return horizontal ? std::pair<double, double>{box.left, box.right} : std::pair<double, double>{box.top, box.bottom};
}

} // namespace

Rect boundsOfAll(const std::vector<Rect>& boxes) {
    if (boxes.empty())
        return {};
    Rect all = boxes.front();
    for (const Rect& box : boxes)
        all = unite(all, box);
    return all;
}

std::vector<Point> alignShifts(const std::vector<Rect>& boxes, AlignEdge edge, const Rect& reference) {
    std::vector<Point> shifts;
    shifts.reserve(boxes.size());
    // Centres are halved in double, so an odd span keeps its half unit until the final rounding:
    // left 0 and right 5 give 2.5.
    const auto centre = [](std::int32_t low, std::int32_t high) { return (double(low) + high) / 2; };
    for (const Rect& box : boxes) {
        Point by;
        switch (edge) {
        case AlignEdge::Left: by.x = roundHalfEven(double(reference.left) - box.left); break;
        case AlignEdge::Right: by.x = roundHalfEven(double(reference.right) - box.right); break;
        case AlignEdge::Centre:
            by.x = roundHalfEven(centre(reference.left, reference.right) - centre(box.left, box.right));
            break;
        case AlignEdge::Top: by.y = roundHalfEven(double(reference.top) - box.top); break;
        case AlignEdge::Bottom: by.y = roundHalfEven(double(reference.bottom) - box.bottom); break;
        case AlignEdge::Middle:
            by.y = roundHalfEven(centre(reference.top, reference.bottom) - centre(box.top, box.bottom));
            break;
        }
        shifts.push_back(by);
    }
    return shifts;
}

std::vector<Point> distributeShifts(const std::vector<Rect>& boxes, DistributeBy how) {
    std::vector<Point> shifts(boxes.size());
    const std::size_t n = boxes.size();
    // With fewer than three boxes the two ends are the whole set, so every shift stays zero.
    if (n < 3)
        return shifts;
    const bool horizontal = across(how);
    const bool byGaps = how == DistributeBy::GapsAcross || how == DistributeBy::GapsDown;
    // The order along the axis: by centre, ties in the order given.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto [la, ha] = extent(boxes[a], horizontal);
        const auto [lb, hb] = extent(boxes[b], horizontal);
        return la + ha < lb + hb;
    });
    const auto [firstLow, firstHigh] = extent(boxes[order.front()], horizontal);
    const auto [lastLow, lastHigh] = extent(boxes[order.back()], horizontal);
    std::vector<double> wanted(n); // the new low edge of each box, in axis order
    if (byGaps) {
        double sizes = 0;
        for (std::size_t i : order) {
            const auto [low, high] = extent(boxes[i], horizontal);
            sizes += high - low;
        }
        // Example: boxes 0–10, 15–25 and 40–50 have sizes totalling 30 over a span of 50, so each
        // of the two gaps is 10.
        const double gap = ((lastHigh - firstLow) - sizes) / double(n - 1);
        double before = 0; // the sizes of the boxes before this one
        for (std::size_t k = 0; k < n; ++k) {
            const auto [low, high] = extent(boxes[order[k]], horizontal);
            // In that example the middle box then starts at 0 + 10 + 10 = 20, a shift of 5.
            wanted[k] = firstLow + before + gap * double(k);
            before += high - low;
        }
    } else {
        const double firstCentre = (firstLow + firstHigh) / 2;
        // Centres are stepped evenly from the first centre to the last, and each box's low edge
        // sits half its own size below its centre.
        const double step = ((lastLow + lastHigh) / 2 - firstCentre) / double(n - 1);
        for (std::size_t k = 0; k < n; ++k) {
            const auto [low, high] = extent(boxes[order[k]], horizontal);
            wanted[k] = firstCentre + step * double(k) - (high - low) / 2;
        }
    }
    // The first and last boxes in axis order keep a zero shift; they fix the span the others
    // spread over.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const std::size_t i = order[k];
        // Each box is rounded on its own, so neighbouring spacings can differ by up to one unit.
        const std::int32_t by = roundHalfEven(wanted[k] - extent(boxes[i], horizontal).first);
        (horizontal ? shifts[i].x : shifts[i].y) = by;
    }
    return shifts;
}

} // namespace kelmora
