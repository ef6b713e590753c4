/*
 * Turns a shape item into a ShapeFigure and draws it. shapeFigure maps the item's anchors to
 * canvas pixels through the view, caps the pen and picks the geometry helper for the item's kind.
 * The paint comes from fillRule, and helpers return a Form::Nothing figure whenever the points
 * cannot make one. drawFigure then sets the canvas pen and brush from the figure's paint and
 * issues the one drawing call its form needs.
 */
#include "render/ShapeFigure.h"

#include "render/LineStyles.h"
#include "render/ShapeGeometry.h"

#include <algorithm>

namespace kelmora {

// Solid gives a 1-pixel pen and a brush in the outline colour, so the fill covers the outline's
// area. Clear keeps the pen width with no brush, and any other value is used as the brush colour
// itself.
ShapePaint fillRule(std::int32_t fillValue, int penWidth, Colour outlineColour) {
    if (fillValue == kFillSolid)
        return {1, outlineColour, outlineColour};
    if (fillValue == kFillClear)
        return {penWidth, outlineColour, std::nullopt};
    return {penWidth, outlineColour, fillValue};
}

namespace {

// Shape styles of splines and curves.
constexpr std::int32_t styleOpen = 0;
constexpr std::int32_t styleClosed = 1;

std::vector<QPoint> anchors(const RenderView& view, const PointList& nodes) {
    std::vector<QPoint> points;
    points.reserve(nodes.size());
    for (const PointNode& node : nodes)
        points.push_back(view.toCanvas(node.vertex));
    return points;
}

ShapeFigure polyline(std::vector<QPoint> points, int penWidth, Colour colour) {
    return {ShapeFigure::Form::Polyline, std::move(points), {}, {penWidth, colour, std::nullopt}};
}

// Two points make a line whatever the shape: 1 pixel wide when the shape would be solid.
ShapeFigure twoPointLine(const RenderView& view, const itemRec_t& item, int pen) {
    const ItemBody& body = item.body;
    return polyline(anchors(view, item.points), body.fillColor == kFillSolid ? 1 : pen, body.lineColor);
}

// Used for splines and, with style 2, for triangles, squares and rectangles. Fewer than two points
// give Form::Nothing and exactly two give a plain line. Style 0 is an open polyline, style 1 a
// polyline closed by repeating the first point, and every other style a polygon painted by the
// fill rule.
ShapeFigure pointListFigure(const RenderView& view, const itemRec_t& item, int pen, std::int32_t style) {
    const ItemBody& body = item.body;
    if (item.points.size() < 2)
        return {};
    if (item.points.size() == 2)
        return twoPointLine(view, item, pen);
    std::vector<QPoint> points = anchors(view, item.points);
    if (style == styleOpen)
        return polyline(std::move(points), pen, body.lineColor);
    if (style == styleClosed) {
        if (points.back() != points.front())
            points.push_back(points.front());
        return polyline(std::move(points), pen, body.lineColor);
    }
    return {ShapeFigure::Form::Polygon, std::move(points), {}, fillRule(body.fillColor, pen, body.lineColor)};
}

ShapeFigure curveFigure(const RenderView& view, const itemRec_t& item, int pen) {
    const ItemBody& body = item.body;
    if (item.points.size() < 2)
        return {};
    if (item.points.size() == 2)
        return twoPointLine(view, item, pen);
    // Each node's handleOut becomes the first control of the segment leaving it, and its handleIn
    // the second control, the one before the next anchor.
    std::vector<CurveNode> nodes;
    nodes.reserve(item.points.size());
    for (const PointNode& node : item.points)
        nodes.push_back(
            {view.toCanvas(node.vertex), view.toCanvas(node.handleOut), view.toCanvas(node.handleIn)});
    const std::int32_t style = body.shapeStyle;
    std::vector<QPoint> points = curveBezierPoints(nodes, style != styleOpen);
    // Fewer than four points means not one whole segment, as when all anchors of an open curve
    // coincide and only one survives.
    if (points.size() < 4)
        return {};
    // Open and closed curve styles are only stroked; other styles are filled by the fill rule.
    const ShapePaint paint = style == styleOpen || style == styleClosed
                                 ? ShapePaint{pen, body.lineColor, std::nullopt}
                                 : fillRule(body.fillColor, pen, body.lineColor);
    return {ShapeFigure::Form::Bezier, std::move(points), {}, paint};
}

} // namespace

ShapeFigure shapeFigure(const RenderView& view, const itemRec_t& item) {
    const ItemBody& body = item.body;
    // Every kind uses this capped pen and the same fill rule, whatever the line width and zoom.
    const int pen = std::min(view.penPixels(body.lineWidth), kMaxPenPixels);
    const ShapePaint filled = fillRule(body.fillColor, pen, body.lineColor);
    const std::size_t count = item.points.size();
    auto at = [&](std::size_t i) { return view.toCanvas(item.points[i].vertex); };
    switch (body.kind) {
    case ikTriangle:
    case ikSquare:
    case ikRectangle:
        return pointListFigure(view, item, pen, 2);
    case ikSpline:
        return pointListFigure(view, item, pen, body.shapeStyle);
    case ikCurve:
        return curveFigure(view, item, pen);
    case ikCircle: {
        if (count < 2)
            return {};
        const QPoint c = at(0);
        // The radius is the rounded distance to the second point. The box runs from c − r to c + r
        // − 1: c = (50, 50) and r = 10 give 40 … 59, 20 pixels each way, with each coordinate held
        // inside the int range.
        const int r = roundHalfEven(shapeDistance(c, at(1)));
        if (r <= 0)
            return {};
        return {ShapeFigure::Form::Ellipse,
                {},
                QRect(QPoint(shiftSaturating(c.x(), -r), shiftSaturating(c.y(), -r)),
                      QPoint(shiftSaturating(c.x(), std::int64_t(r) - 1),
                             shiftSaturating(c.y(), std::int64_t(r) - 1))),
                filled};
    }
    case ikEllipse: {
        if (count < 3)
            return {};
        const EllipseBezier ellipse = ellipseBezier(at(0), at(1), at(2));
        return {ShapeFigure::Form::Bezier, {ellipse.points.begin(), ellipse.points.end()}, {}, filled};
    }
    case ikPolygon:
    case ikStar: {
        // A star needs a third point for its spike radius. An empty vertex list means a side count
        // outside 3 … kMaxPolygonSides.
        if (count < (body.kind == ikStar ? 3u : 2u))
            return {};
        std::vector<QPoint> points = body.kind == ikStar ? starPoints(at(0), at(1), at(2), body.sides)
                                                         : regularPolygonPoints(at(0), at(1), body.sides);
        if (points.empty())
            return {};
        return {ShapeFigure::Form::Polygon, std::move(points), {}, filled};
    }
    case ikPie:
    case ikArc: {
        if (count < 3)
            return {};
        std::vector<QPoint> points = arcPoints(at(0), at(1), at(2));
        if (body.kind == ikArc)
            return polyline(std::move(points), pen, body.lineColor);
        // The pie closes through the centre and back to the start point, which is also the arc's
        // first point.
        points.push_back(at(0));
        points.push_back(at(1));
        return {ShapeFigure::Form::Polygon, std::move(points), {}, filled};
    }
    default:
        return {};
    }
}

void drawFigure(Canvas& canvas, const ShapeFigure& figure) {
    if (figure.form == ShapeFigure::Form::Nothing)
        return;
    canvas.setSolidPen(figure.paint.penWidth, figure.paint.penColour);
    if (figure.paint.brush)
        canvas.setSolidBrush(*figure.paint.brush);
    else
        canvas.setClearBrush();
    switch (figure.form) {
    case ShapeFigure::Form::Polyline:
        canvas.polyline(figure.points);
        break;
    case ShapeFigure::Form::Polygon:
        canvas.polygon(figure.points);
        break;
    case ShapeFigure::Form::Ellipse:
        canvas.ellipse(figure.ellipseBox);
        break;
    case ShapeFigure::Form::Bezier:
        // Filled Bézier paths need the combined stroke-and-fill call; unfilled ones are only
        // stroked.
        if (figure.paint.brush)
            canvas.strokeAndFillBezier(figure.points);
        else
            canvas.polyBezier(figure.points);
        break;
    case ShapeFigure::Form::Nothing:
        break;
    }
}

} // namespace kelmora
