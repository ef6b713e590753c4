/*
 * Moves document points, canvas pixels and picture centres onto the nearest gridline that is not
 * deleted, axis by axis. snapSource decides whether there is anything to snap to at all: a header,
 * a snap flag and a visible gridlines record. The gridOffset functions convert between document
 * coordinates and gridline positions. nearestGridline does the search for every entry point.
 * Pictures snap by the nearer edge of their box, and point lists keep a point unless the snap move
 * is small compared with the grid spacing.
 */
#include "edit/GridSnap.h"

#include "core/ListQueries.h"
// visibleGridlines is the page setup's: one definition for the whole program.
#include "pagesetup/CanvasGridlines.h"
#include "render/RenderView.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace kelmora {

namespace {

// Zero, negative, NaN and infinite zooms fall back to 1, so the divisions by zoom in the offsets
// and the conversions in snapCanvasPoint never divide by zero.
double safeZoom(double zoom) {
    return zoom > 0.0 && std::isfinite(zoom) ? zoom : 1.0;
}

// The nearest gridline that is not deleted to `position` (in gridline positions), the first of the
// list on ties; none when every gridline is deleted.
std::optional<std::int32_t> nearestGridline(const GridAnchorList& anchors, std::int64_t position) {
    // Distances are taken in 64 bits so a far position cannot overflow. The strict < keeps the
    // earlier gridline on ties: with gridlines 10 and 30, position 20 gives 10.
    std::optional<std::int32_t> best;
    std::int64_t bestDistance = 0;
    for (const GridAnchor& g : anchors) {
        if (g.deleted)
            continue;
        const std::int64_t d = std::llabs(position - std::int64_t(g.position));
        if (!best || d < bestDistance) {
            best = g.position;
            bestDistance = d;
        }
    }
    return best;
}

struct SnapSource {
    const HeaderBody* header = nullptr;
    const itemRec_t* gridlines = nullptr;
};

// The result is empty (a null header) when there is no header, when both snap flags are off, or
// when no gridlines record is visible. Callers then hand the point back unchanged.
SnapSource snapSource(const ItemList& document) {
    const itemRec_t* header = document.header();
    // With snap off there is nothing to look up: the mouse follows freely.
    if (!header || (!header->header.snapH && !header->header.snapV))
        return {};
    const itemRec_t* gridlines = visibleGridlines(document);
    if (!gridlines)
        return {};
    return {&header->header, gridlines};
}

} // namespace

// The page's canvas start at this zoom, divided back by the zoom: a start of 150 pixels at zoom
// 1.5 gives an offset of 100.
std::int32_t gridOffsetX(const HeaderBody& header, double zoom) {
    return roundHalfEven(pageCanvasStart(header, zoom).x() / safeZoom(zoom));
}

std::int32_t gridOffsetY(const HeaderBody& header, double zoom) {
    return roundHalfEven(pageCanvasStart(header, zoom).y() / safeZoom(zoom));
}

Point snapPoint(const ItemList& document, Point point, double zoom, SnapAxes axes) {
    const SnapSource source = snapSource(document);
    if (!source.header)
        return point;
    return snapPoint(document, source.gridlines, point, zoom, axes);
}

Point snapPoint(const ItemList& document, const itemRec_t* gridlines, Point point, double zoom,
                SnapAxes axes) {
    // Each axis is checked against its own snap flag here, because a caller may pass gridlines
    // without going through snapSource.
    const itemRec_t* header = document.header();
    if (!header || !gridlines)
        return point;
    const HeaderBody& h = header->header;
    const SnapSource source{&h, gridlines};
    // The point goes into gridline space with +offset and comes back with −offset. For example, x
    // 45, offset 100 and gridlines 140 and 160 search at 145, find 140 and give x 40.
    if (axes.x && h.snapH) {
        const std::int32_t offset = gridOffsetX(h, zoom);
        if (auto g = nearestGridline(source.gridlines->gridX, std::int64_t(point.x) + offset))
            point.x = roundHalfEven(double(*g) - offset);
    }
    if (axes.y && h.snapV) {
        const std::int32_t offset = gridOffsetY(h, zoom);
        if (auto g = nearestGridline(source.gridlines->gridY, std::int64_t(point.y) + offset))
            point.y = roundHalfEven(double(*g) - offset);
    }
    return point;
}

QPoint snapCanvasPoint(const ItemList& document, QPoint canvasPixel, double zoom, QPoint tileOrigin) {
    const SnapSource source = snapSource(document);
    if (!source.header)
        return canvasPixel;
    const HeaderBody& h = *source.header;
    zoom = safeZoom(zoom);
    if (h.snapH) {
        // This form ignores SnapAxes and snaps each axis whose flag is on. The gridline is scaled
        // to pixels and rounded first; then the tile origin and the page start are taken off.
        const std::int32_t documentX = toDocument(zoom, canvasPixel.x(), tileOrigin.x());
        if (auto g = nearestGridline(source.gridlines->gridX, std::int64_t(documentX) + gridOffsetX(h, zoom)))
            canvasPixel.setX(
                roundHalfEven(double(roundHalfEven(zoom * *g)) - tileOrigin.x() - pageCanvasStart(h, zoom).x()));
    }
    if (h.snapV) {
        const std::int32_t documentY = toDocument(zoom, canvasPixel.y(), tileOrigin.y());
        if (auto g = nearestGridline(source.gridlines->gridY, std::int64_t(documentY) + gridOffsetY(h, zoom)))
            canvasPixel.setY(
                roundHalfEven(double(roundHalfEven(zoom * *g)) - tileOrigin.y() - pageCanvasStart(h, zoom).y()));
    }
    return canvasPixel;
}

namespace {

// The move that puts the nearer of the two edges (centre ∓ half) on a gridline; the second edge wins
// ties.
std::int32_t edgeSnapMove(const ItemList& document, std::int32_t centre, std::int32_t half, double zoom,
                          bool xAxis) {
    // When the axis does not snap, both edges come back unchanged and the move is 0. Example with
    // offset 0: centre 50 and half 20 give edges 30 and 70. Gridlines at 25 and 72 give moves −5
    // and +2, so +2 is returned.
    const std::int32_t low = centre - half;
    const std::int32_t high = centre + half;
    const SnapAxes axes{xAxis, !xAxis};
    const Point lowSnapped = snapPoint(document, xAxis ? Point{low, 0} : Point{0, low}, zoom, axes);
    const Point highSnapped = snapPoint(document, xAxis ? Point{high, 0} : Point{0, high}, zoom, axes);
    const std::int64_t lowMove = std::int64_t(xAxis ? lowSnapped.x : lowSnapped.y) - low;
    const std::int64_t highMove = std::int64_t(xAxis ? highSnapped.x : highSnapped.y) - high;
    return std::int32_t(std::llabs(highMove) <= std::llabs(lowMove) ? highMove : lowMove);
}

} // namespace

Point snapPictureCentre(const ItemList& document, const itemRec_t& picture, Point centre, double zoom) {
    const ItemBody& b = picture.body;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
    // A round clip uses the distance between the two reference points as the half size on both
    // axes. A box uses half of each side: refX1 10 and refX2 51 give a halfWidth of 20.
    if (b.clipShape == clipRound) {
        halfWidth = halfHeight = truncate(distance({b.refX1, b.refY1}, {b.refX2, b.refY2}));
    } else {
        halfWidth = truncate(std::abs(double(b.refX2) - b.refX1) / 2);
        halfHeight = truncate(std::abs(double(b.refY2) - b.refY1) / 2);
    }
    // The two axes are snapped independently, each by its own nearer edge.
    centre.x += edgeSnapMove(document, centre.x, halfWidth, zoom, true);
    centre.y += edgeSnapMove(document, centre.y, halfHeight, zoom, false);
    return centre;
}

bool snapPointList(const ItemList& document, itemRec_t& item, double zoom) {
    const itemRec_t* header = document.header();
    if (!header)
        return false;
    const HeaderBody& h = header->header;
    const double spacingX = std::abs(h.gridSpacingX * h.unitScaleX);
    const double spacingY = std::abs(h.gridSpacingY * h.unitScaleY);
    // A point close to a gridline is pulled onto it; one farther away keeps where the user put it.
    auto accepted = [](double d, double spacing) { return d > 0 && spacing > 0 && d / spacing < 0.07; };
    bool moved = false;
    for (PointNode& node : item.points) {
        // With the default axes, snapPoint's own flag checks leave an axis with snap off
        // unchanged, so its d is 0 and the point keeps that coordinate.
        const Point snapped = snapPoint(document, node.vertex, zoom);
        if (accepted(std::abs(double(snapped.x) - node.vertex.x), spacingX)) {
            node.vertex.x = snapped.x;
            moved = true;
        }
        if (accepted(std::abs(double(snapped.y) - node.vertex.y), spacingY)) {
            node.vertex.y = snapped.y;
            moved = true;
        }
    }
    return moved;
}

} // namespace kelmora
