/*
 * Turns a line item into drawing data in canvas pixels and draws it dash by dash. lineDrawing
 * converts the item's ends, widths, colours and pattern through the view. drawLine walks the
 * dashes, cut to the canvas plus a margin, and draws each one as a 1-pixel polyline when the line
 * is under 2 pixels wide. Wider dashes become bands, with outline quads when the style keeps an
 * outline. paintLine is the pipeline's entry and chains the two calls.
 */
#include "render/LinePainter.h"

#include "render/ItemPainters.h"
#include "render/SurfaceHooks.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

LineDrawing lineDrawing(const RenderView& view, const itemRec_t& line) {
    const ItemBody& body = line.body;
    LineDrawing drawing;
    drawing.start = view.toCanvas({body.x1, body.y1});
    drawing.end = view.toCanvas({body.x2, body.y2});
    // A stale or damaged angle would send the dashes off the line.
    drawing.angle = std::isfinite(body.angle) ? body.angle : angleOf({body.x1, body.y1}, {body.x2, body.y2});
    // The pen width scales with the zoom and is held between 1 and kMaxPenPixels; for example,
    // zoom 2 and pen width 3 give 6 pixels.
    drawing.widthPx = std::clamp(roundHalfEven(view.zoom * body.penWidth), 1, kMaxPenPixels);
    drawing.outlinePx = std::min(view.penPixels(body.outlineWidth), kMaxPenPixels);
    // The millimetre widths are kept so that bandStyle can decide from them whether the outline
    // stays.
    drawing.widthMm = body.lineWidth;
    drawing.outlineMm = body.outlineWidth;
    drawing.lineColour = body.lineColor;
    drawing.fillColour = body.fillColor;
    // The dash lengths are scaled by the zoom, so the pattern grows with the line.
    drawing.dashes = buildDashList(view.document, line, view.zoom, view.screen);
    return drawing;
}

namespace {

void drawWideDashFlat(Canvas& canvas, const WideDash& dash) {
    if (dash.interior)
        canvas.setSolidBrush(*dash.interior);
    else
        canvas.setClearBrush();
    canvas.setSolidPen(1, dash.lineColour);
    canvas.polygon(dash.band);
    if (!dash.outline)
        return;
    // The outline quads lie inside the band and are filled in the line colour.
    canvas.setSolidBrush(dash.lineColour);
    for (const Quad& quad : *dash.outline)
        canvas.polygon(quad);
}

} // namespace

void drawLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, const LineDrawing& line,
              int depth) {
    // Dashes beyond the canvas are not drawn; the margin keeps cut dash ends and band corners out of
    // sight.
    const int margin = line.widthPx + line.outlinePx + 4;
    const QRect visible =
        QRect(0, 0, canvas.width(), canvas.height()).adjusted(-margin, -margin, margin, margin);
    const std::vector<DashSegment> dashes =
        walkDashes(line.start, line.end, line.angle, line.dashes, visible);

    // Under 2 pixels, each dash is a plain segment between its two ends, with no band.
    if (line.widthPx < 2) {
        canvas.setThinPen(line.lineColour);
        for (const DashSegment& dash : dashes) {
            const QPoint points[2] = {dash.from, dash.to};
            canvas.polyline(points);
        }
        return;
    }

    const BandStyle style = bandStyle(line.lineColour, line.fillColour, line.widthPx, line.outlinePx,
                                      line.widthMm, line.outlineMm, view.screen);
    const auto& surface = surfaceRenderers().band;
    // Shading needs a 3-D depth, at least 4 pixels of width and an installed renderer; otherwise
    // the dash is filled flat.
    const bool shaded = depth > 0 && line.widthPx >= 4 && surface;
    for (const DashSegment& segment : dashes) {
        WideDash dash;
        dash.band = bandQuad(segment.from, segment.to, line.widthPx, line.angle);
        if (style.outlined)
            dash.outline = bandOutlineQuads(dash.band, line.angle, line.outlinePx);
        dash.angle = line.angle;
        dash.lineColour = line.lineColour;
        dash.interior = style.interior;
        dash.widthPx = line.widthPx;
        if (shaded)
            surface(canvas, view, item, dash, depth);
        else
            drawWideDashFlat(canvas, dash);
    }
}

void paintLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth) {
    drawLine(canvas, view, item, lineDrawing(view, item), depth);
}

} // namespace kelmora
