/*
 * Paints shape items and the dotted guides of the arc and curve insert tools. paintShape builds
 * the figure once, then either hands it with the depth to the registered 3-D shape renderer or
 * draws it flat.
 */
#include "render/ShapePainter.h"

#include "render/Colour.h"
#include "render/ItemPainters.h"
#include "render/ShapeFigure.h"
#include "render/ShapeGeometry.h"
#include "render/SurfaceHooks.h"

namespace kelmora {

void paintShape(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth) {
    const ShapeFigure figure = shapeFigure(view, item);
    if (figure.form == ShapeFigure::Form::Nothing)
        return;
    // A depth of 1 or more takes the 3-D path only when a shape surface renderer is registered;
    // otherwise the shape is drawn flat.
    if (depth >= 1 && surfaceRenderers().shape)
        surfaceRenderers().shape(canvas, view, item, figure, depth);
    else
        drawFigure(canvas, figure);
}

void drawArcGuides(Canvas& canvas, const RenderView& view, const itemRec_t& item) {
    if (item.points.size() < 3)
        return;
    const QPoint centre = view.toCanvas(item.points[0].vertex);
    const std::vector<QPoint> arc =
        arcPoints(centre, view.toCanvas(item.points[1].vertex), view.toCanvas(item.points[2].vertex));
    canvas.setDottedPen(kGuideColour, kGuideGapColour);
    // arcPoints always returns at least the start and the end point, so front and back exist.
    for (QPoint end : {arc.front(), arc.back()}) {
        const QPoint guide[2] = {centre, end};
        canvas.polyline(guide);
    }
}

void drawCurveGuides(Canvas& canvas, const RenderView& view, const itemRec_t& item) {
    std::vector<QPoint> anchors;
    for (const PointNode& node : item.points)
        anchors.push_back(view.toCanvas(node.vertex));
    // No point count is checked; the canvas gets whatever anchors there are.
    canvas.setDottedPen(kGuideColour, kGuideGapColour);
    canvas.polyline(anchors);
}

} // namespace kelmora
