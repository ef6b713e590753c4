#include "pagesetup/CanvasGridlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmora {

namespace {

// The distance between gridlines in pixels, or 0 when the density gives none.
std::int32_t stepPixels(double density, double unitScale) {
    if (!std::isfinite(density) || density <= 0.0)
        return 0;
    const std::int32_t step = roundHalfEven(density * unitScale);
    return step >= 1 ? step : 0;
}

// The page's edge at zoom 1, in pixels.
std::int32_t edgeAtZoomOne(std::int32_t edge, double zoom) {
    return zoom > 0.0 ? roundHalfEven(edge / zoom) : edge;
}

void layOut(GridAnchorList& list, std::int32_t orientation, std::int32_t origin, double length,
            double density, double unitScale) {
    const std::int32_t step = stepPixels(density, unitScale);
    if (step == 0 || !std::isfinite(length) || length < 0.0)
        return;
    const double lines = std::min(std::floor(length / density) + 1.0, double(kMaxGridlines));
    for (std::int64_t k = 0; k < std::int64_t(lines); ++k)
        appendGridline(list, orientation, roundHalfEven(double(origin) + double(k) * step));
}

void extend(GridAnchorList& list, std::int32_t orientation, std::int32_t origin, std::int32_t end,
            double density, double unitScale) {
    // The page-setup rule: deleted gridlines do not count, and the new ones never start before the
    // page's edge. (Growing the canvas from a ruler end has its own rule, see edit/GridAnchors.cpp.)
    std::int64_t last = std::int64_t(origin);
    for (const GridAnchor& anchor : list)
        if (!anchor.deleted && anchor.position > last)
            last = anchor.position;
    appendGridlinesBeyond(list, orientation, origin, stepPixels(density, unitScale), last, end);
}

} // namespace

itemRec_t* createGridlines(ItemList& document) {
    itemRec_t* header = document.header();
    if (!header)
        return nullptr;
    const std::uint8_t modified = header->header.modified;
    itemRec_t* gridlines = createItem(document, ikGridlines);
    header->header.modified = modified; // the grid is part of the new document, not a change to it
    document.setHistoryState(*gridlines, 0);
    const HeaderBody& h = header->header;
    layOut(gridlines->gridX, gridVertical, edgeAtZoomOne(h.boxLeft, h.zoom), h.pageWidth, h.gridSpacingX,
           h.unitScaleX);
    layOut(gridlines->gridY, gridHorizontal, edgeAtZoomOne(h.boxTop, h.zoom), h.pageHeight, h.gridSpacingY,
           h.unitScaleY);
    return gridlines;
}

void extendGridlines(ItemList& document) {
    const itemRec_t* header = document.header();
    itemRec_t* gridlines = visibleGridlines(document);
    if (!header || !gridlines)
        return;
    const HeaderBody& h = header->header;
    extend(gridlines->gridX, gridVertical, edgeAtZoomOne(h.boxLeft, h.zoom),
           edgeAtZoomOne(h.boxRight, h.zoom), h.gridSpacingX, h.unitScaleX);
    extend(gridlines->gridY, gridHorizontal, edgeAtZoomOne(h.boxTop, h.zoom),
           edgeAtZoomOne(h.boxBottom, h.zoom), h.gridSpacingY, h.unitScaleY);
}

void appendGridlinesBeyond(GridAnchorList& list, std::int32_t orientation, std::int64_t origin,
                           std::int64_t step, std::int64_t last, std::int64_t end, const AnchorSize& size) {
    if (step <= 0)
        return;
    // Start at the first multiple of the step past `last` rather than walking up to it from the origin.
    std::int64_t k = last >= origin ? (last - origin) / step + 1 : 1;
    for (std::int64_t added = 0; added < kMaxGridlines; ++added, ++k) {
        const std::int64_t position = origin + k * step;
        if (position >= end)
            break;
        appendGridline(list, orientation, std::int32_t(position), size);
    }
}

} // namespace kelmora
