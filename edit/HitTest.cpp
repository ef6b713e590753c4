/*
 * Measures how near a click in document coordinates lies to each kind of item's drawn outline, and
 * picks the item that a click selects. hitDistance dispatches on the item kind to a per-kind
 * helper and, for most kinds, takes away half the pen width so thick outlines are easier to hit;
 * an empty optional means the item cannot be hit there. itemAt scans the document for the smallest
 * such distance under a tolerance and breaks ties by stack order. visibleItemAt first finds the
 * topmost filled area under the point with coversPoint, then prefers an outline at or above it.
 * segmentsIntersect is a separate orientation test.
 */
#include "edit/HitTest.h"

#include "core/BarcodeTurn.h"
#include "core/ConvexQuad.h"
#include "core/ListQueries.h"
#include "edit/BodyHit.h"
#include "edit/Markers.h"
#include "edit/Selection.h"
#include "render/RenderView.h"
#include "render/ShapeFigure.h"
#include "render/TextRenderer.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmora {

namespace {

// The distance to the foot of the click on the segment, when the foot lies on it.
std::optional<double> segmentDistance(Point a, Point b, Point click) {
    // When the foot falls off the segment there is no distance, so a click beyond either end is
    // not measured against this segment at all.
    const Projection foot = projectOnLine(a, b, click);
    if (!foot.inside)
        return std::nullopt;
    return distance(foot.foot, click);
}

// An empty candidate never replaces best, and the first present candidate always does.
void keepSmaller(std::optional<double>& best, std::optional<double> d) {
    if (d && (!best || *d < *best))
        best = d;
}

// A drawn outline is as wide as its pen: the click may be that much farther from its centre line.
double minusHalfPen(double d, const itemRec_t& item, const ScreenResolution& screen) {
    // The pen width in millimetres is turned into whole pixels; only pens wider than one pixel
    // take anything off. p / 2 is integer division, so a 5 px pen takes off 2. The floor of 1
    // means a click right on a thick outline still scores 1, not 0.
    const std::int32_t p = roundHalfEven(item.body.lineWidth * screen.pxPerMmX());
    if (p > 1)
        d -= p / 2;
    return std::max(d, 1.0);
}

// Unlike minusHalfPen, the width comes from the view's penPixels and the floor is 0, so a click
// inside a thick circle, ellipse or arc stroke scores 0.
double minusScreenPen(double d, const itemRec_t& item, const RenderView& view) {
    d -= view.penPixels(item.body.lineWidth) / 2;
    return std::max(d, 0.0);
}

Point vertexAt(const itemRec_t& item, std::size_t i) {
    return item.points[i].vertex;
}

double normalised(double angle) {
    // fmod keeps the sign of its argument: −π/2 stays −π/2 here and becomes 3π/2 on the next line,
    // so the result is in [0, 2π).
    angle = std::fmod(angle, 2 * kPi);
    return angle < 0 ? angle + 2 * kPi : angle;
}

// The difference b − a brought into (−π, π].
double turnBetween(double a, double b) {
    // Example: a = 350°, b = 10° gives b − a = −340°, which fmod leaves as −340°; adding 360°
    // yields +20°, the short turn.
    double d = std::fmod(b - a, 2 * kPi);
    if (d <= -kPi)
        d += 2 * kPi;
    else if (d > kPi)
        d -= 2 * kPi;
    return d;
}

// A curve segment is measured against the chord between its two shoulder points and its ends.
double curveSegmentDistance(const PointNode& p, const PointNode& q, Point click) {
    // Each shoulder point lies at its handle's length from its end, in the direction halfway
    // between the chord to the other end and the handle, with the halfway angle taken the short
    // way round by turnBetween.
    const Point P = p.vertex, Q = q.vertex, C1 = p.handleOut, C2 = p.handleIn;
    const double toQ = angleOf(P, Q);
    const Point s1 = polarOffset(P, distance(P, C1), toQ + turnBetween(toQ, angleOf(P, C1)) / 2);
    const double toP = angleOf(Q, P);
    const Point s2 = polarOffset(Q, distance(Q, C2), toP + turnBetween(toP, angleOf(Q, C2)) / 2);
    // The ends always give a value, so a curve segment never returns empty; the chord between the
    // shoulders only lowers it when the click's foot lands on that chord.
    double d = std::min(distance(P, click), distance(Q, click));
    if (auto chord = segmentDistance(s1, s2, click))
        d = std::min(d, *chord);
    return d;
}

std::optional<double> pointListDistance(const itemRec_t& item, Point click, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    // Polygons and stars leave point 0 out of their outline; at least two outline points are
    // needed to form one segment.
    const std::size_t first = b.kind == ikPolygon || b.kind == ikStar ? 1 : 0;
    const std::size_t count = item.points.size();
    if (count < first + 2)
        return std::nullopt;
    // Shape styles 1 and 2 close the outline with an extra segment from the last point back to the
    // first outline point.
    const bool closed = b.shapeStyle == 1 || b.shapeStyle == 2;
    std::optional<double> best;
    auto pair = [&](std::size_t i, std::size_t j) {
        std::optional<double> d;
        if (b.kind == ikCurve)
            d = curveSegmentDistance(item.points[i], item.points[j], click);
        else
            d = segmentDistance(vertexAt(item, i), vertexAt(item, j), click);
        // Each segment's distance is reduced by half the pen before comparing, so best already
        // holds pen-adjusted values.
        if (d)
            keepSmaller(best, minusHalfPen(*d, item, screen));
    };
    for (std::size_t i = first; i + 1 < count; ++i)
        pair(i, i + 1);
    if (closed)
        pair(count - 1, first);
    return best;
}

std::optional<double> ellipseDistance(const itemRec_t& item, Point click) {
    if (item.points.size() < 3)
        return std::nullopt;
    // The semi-axis a runs from point 0 to point 1; the other, b, is point 2's perpendicular
    // distance from the line through those two.
    const Point c = vertexAt(item, 0), p2 = vertexAt(item, 1), p3 = vertexAt(item, 2);
    const double a = distance(c, p2);
    const Projection foot = projectOnLine(c, p2, p3);
    const double b = distance(foot.foot, p3);
    // When both semi-axes round to the same whole number the item is measured as a circle: the gap
    // between the rounded click radius and the rounded radius.
    if (roundHalfEven(a) == roundHalfEven(b))
        return std::abs(double(roundHalfEven(distance(c, click))) - roundHalfEven(a));
    const double major = std::max(a, b), minor = std::min(a, b);
    // The focal distance is √(major² − minor²); for major 5 and minor 3 it is 4. The result is how
    // far d1 + d2 strays from 2·major, which is zero on the outline and grows the farther the
    // click is from it.
    const double focal = std::sqrt(major * major - minor * minor);
    // When b is the longer semi-axis, the major axis lies a quarter turn on from the direction to
    // point 1.
    const double axis = a > b ? angleOf(c, p2) : angleOf(c, p2) + kPi / 2;
    // Foci in document coordinates (y down), along the major axis.
    const double fx = std::cos(axis) * focal, fy = -std::sin(axis) * focal;
    const double d1 = std::hypot(c.x + fx - click.x, c.y + fy - click.y);
    const double d2 = std::hypot(c.x - fx - click.x, c.y - fy - click.y);
    return double(roundHalfEven(std::abs(2 * major - (d1 + d2))));
}

std::optional<double> arcDistance(const itemRec_t& item, Point click) {
    if (item.points.size() < 3)
        return std::nullopt;
    const Point c = vertexAt(item, 0), start = vertexAt(item, 1), end = vertexAt(item, 2);
    const double from = angleOf(c, start);
    // The sweep runs from the start angle to the end angle in [0, 2π); samples are about π/200
    // apart, so a half circle gives n = 200.
    const double sweep = normalised(angleOf(c, end) - from);
    const double radius = distance(c, start);
    const int n = std::max(2, roundHalfEven(sweep / (kPi / 200)));
    std::optional<double> best;
    // The end samples are left out: the ends of the arc are the markers' business.
    for (int k = 1; k < n - 1; ++k) {
        const double angle = from + sweep * k / (n - 1);
        // Document y grows downward, so the sine is subtracted, as with the ellipse foci.
        const double x = c.x + std::cos(angle) * radius, y = c.y - std::sin(angle) * radius;
        keepSmaller(best, std::hypot(x - click.x, y - click.y));
    }
    // A pie also measures its two radius lines; an arc is only its curve.
    if (item.body.kind == ikPie) {
        keepSmaller(best, segmentDistance(c, start, click));
        keepSmaller(best, segmentDistance(c, end, click));
    }
    return best;
}

std::optional<double> pictureDistance(const itemRec_t& item, Point click) {
    const ItemBody& b = item.body;
    // A round clip is the circle centred on (x1, y1) through (x2, y2); the distance is how far the
    // click's radius differs from that circle's radius. No pen adjustment applies to pictures.
    if (b.clipShape == clipRound)
        return std::abs(distance({b.x1, b.y1}, {b.x2, b.y2}) - distance({b.x1, b.y1}, click));
    std::array<Point, 4> corners{Point{b.boxLeft, b.boxTop}, Point{b.boxRight, b.boxTop},
                                 Point{b.boxRight, b.boxBottom}, Point{b.boxLeft, b.boxBottom}};
    // With a rotation the stored box is replaced by the turned frame corners, rounded to whole
    // document units.
    if (b.rotation != 0.0) {
        const std::array<PointF, 4> turned = pictureFrameCorners(item);
        for (std::size_t i = 0; i < 4; ++i)
            corners[i] = {roundHalfEven(turned[i].x), roundHalfEven(turned[i].y)};
    }
    std::optional<double> best;
    // All four edges are measured, including the one from the last corner back to the first; a
    // click whose foot falls off every edge gets no distance.
    for (std::size_t i = 0; i < 4; ++i)
        keepSmaller(best, segmentDistance(corners[i], corners[(i + 1) % 4], click));
    return best;
}

// Whether p lies in the convex quadrilateral (edges included).
bool insideQuad(const std::array<Point, 4>& q, Point p) {
    std::array<PointF, 4> corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = {double(q[i].x), double(q[i].y)};
    return insideConvexQuad(corners, {double(p.x), double(p.y)});
}

std::optional<double> textDistance(const itemRec_t& item, Point click, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    // A click whose foot falls off the baseline from (x1, y1) to (x2, y2) is a miss, even if it is
    // over the glyphs.
    std::optional<double> d = segmentDistance({b.x1, b.y1}, {b.x2, b.y2}, click);
    if (!d)
        return std::nullopt;
    // A click inside the measured text box scores 1; anywhere else the baseline distance stands.
    if (insideQuad(MeasureText(item, screen).corners, click))
        return 1.0;
    return d;
}

} // namespace

std::optional<double> hitDistance(const itemRec_t& item, Point click, const RenderView& view) {
    const ItemBody& b = item.body;
    const ScreenResolution& screen = view.screen;
    switch (b.kind) {
    case ikText:
        return textDistance(item, click, screen);
    case ikLine: {
        // A line is measured from its body's end coordinates, not from its point list.
        const std::optional<double> d = segmentDistance({b.x1, b.y1}, {b.x2, b.y2}, click);
        if (!d)
            return std::nullopt;
        return minusHalfPen(*d, item, screen);
    }
    case ikCircle: {
        // A circle needs point 0 and a rim point; the distance is the gap between the click's
        // radius and the circle's radius.
        if (item.points.size() < 2)
            return std::nullopt;
        const Point c = vertexAt(item, 0);
        return minusScreenPen(std::abs(distance(c, click) - distance(c, vertexAt(item, 1))), item, view);
    }
    case ikEllipse: {
        const std::optional<double> d = ellipseDistance(item, click);
        if (!d)
            return std::nullopt;
        return minusScreenPen(*d, item, view);
    }
    case ikPie:
    case ikArc: {
        const std::optional<double> d = arcDistance(item, click);
        if (!d)
            return std::nullopt;
        return minusScreenPen(*d, item, view);
    }
    case ikClip:
        return pictureDistance(item, click);
    case ikBarcode:
        // A barcode is all or nothing: 0 wherever it holds the click, no hit otherwise.
        return barcodeHolds(b, click) ? std::optional<double>(0.0) : std::nullopt;
    case ikGroup:
        return std::nullopt;
    default:
        // Other kinds that isShape accepts are measured along their point lists; everything else
        // cannot be hit.
        if (isShape(b.kind))
            return pointListDistance(item, click, screen);
        return std::nullopt;
    }
}

itemRec_t* itemAt(const ItemList& document, Point click, double tolerance, const RenderView& view,
                  std::int32_t lowestStack) {
    itemRec_t* best = nullptr;
    // Starting at tolerance makes it an upper bound that only ties can reach: a distance equal to
    // the tolerance is taken only from an item whose stackOrder is above 0.
    double bestDistance = tolerance;
    std::int32_t bestStack = 0;
    for (itemRec_t& item : document) {
        if (!isLive(item) || item.body.kind == ikGroup || !isDrawable(item.body.kind))
            continue;
        // lowestStack lets visibleItemAt restrict the search to items at or above a covering item.
        if (item.body.stackOrder < lowestStack)
            continue;
        const std::optional<double> d = hitDistance(item, click, view);
        if (!d)
            continue;
        // A strictly nearer item wins; among equally near ones the higher stackOrder wins. An item
        // at distance 3 on stack 2 is replaced by a later one at 3 on stack 5.
        if (*d < bestDistance || (*d == bestDistance && item.body.stackOrder > bestStack)) {
            best = &item;
            bestDistance = *d;
            bestStack = item.body.stackOrder;
        }
    }
    return best;
}

bool coversPoint(const itemRec_t& item, Point at, const RenderView& view) {
    const ItemBody& b = item.body;
    if (b.kind == ikClip) {
        // The round clip covers its whole disc, edge included.
        if (b.clipShape == clipRound)
            return distance({b.x1, b.y1}, at) <= distance({b.x1, b.y1}, {b.x2, b.y2});
        return insideFrame(pictureFrameCorners(item), at);
    }
    if (b.kind == ikBarcode)
        return barcodeHolds(b, at);
    if (!isShape(b.kind))
        return false;
    const ShapeFigure figure = shapeFigure(view, item);
    // Without a brush the shape is unfilled and covers nothing, whatever its form.
    if (!figure.paint.brush)
        return false;
    // The area is built from the same ShapeFigure the renderer draws, in canvas coordinates, so
    // the point is converted with toCanvas before the test.
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill); // the polygon fill the canvas draws with
    switch (figure.form) {
    case ShapeFigure::Form::Polygon:
        area.addPolygon(QPolygonF(QPolygon(QList<QPoint>(figure.points.begin(), figure.points.end()))));
        break;
    case ShapeFigure::Form::Ellipse:
        area.addEllipse(QRectF(figure.ellipseBox));
        break;
    case ShapeFigure::Form::Bezier:
        if (figure.points.empty())
            return false;
        area.moveTo(figure.points[0]);
        // The points after the first come in threes, two controls and an end for each cubic; a
        // trailing group of fewer than three is dropped.
        for (std::size_t i = 1; i + 2 < figure.points.size(); i += 3)
            area.cubicTo(figure.points[i], figure.points[i + 1], figure.points[i + 2]);
        area.closeSubpath();
        break;
    case ShapeFigure::Form::Polyline:
    case ShapeFigure::Form::Nothing:
        return false;
    }
    return area.contains(QPointF(view.toCanvas(at)));
}

itemRec_t* visibleItemAt(const ItemList& document, Point click, double tolerance, const RenderView& view) {
    itemRec_t* cover = nullptr;
    for (itemRec_t& item : document) {
        if (!isLive(item) || !isDrawable(item.body.kind))
            continue;
        // Only an item strictly higher than the current cover can replace it, so the highest
        // covering stackOrder wins and, on equal stackOrder, the first in document order stays.
        if (cover && item.body.stackOrder <= cover->body.stackOrder)
            continue;
        if (coversPoint(item, click, view))
            cover = &item;
    }
    if (!cover)
        return itemAt(document, click, tolerance, view);
    // An outline at or above the cover and within tolerance is preferred; this can be the cover
    // itself when its own outline is near the click.
    if (itemRec_t* outline = itemAt(document, click, tolerance, view, cover->body.stackOrder))
        return outline;
    return cover;
}

bool segmentsIntersect(PointF a1, PointF a2, PointF b1, PointF b2) {
    auto cross = [](PointF o, PointF a, PointF b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    auto onSegment = [](PointF a, PointF b, PointF p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    // d1 and d2 tell which side of line b1–b2 the points a1 and a2 lie on, and d3 and d4 do the
    // same for b1 and b2 against a1–a2; strictly opposite signs on both pairs is a proper
    // crossing.
    const double d1 = cross(b1, b2, a1), d2 = cross(b1, b2, a2);
    const double d3 = cross(a1, a2, b1), d4 = cross(a1, a2, b2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero cross product puts an endpoint on the other line, and the box check decides whether
    // it lies on the segment itself; collinear segments that do not overlap return false.
    return (d1 == 0 && onSegment(b1, b2, a1)) || (d2 == 0 && onSegment(b1, b2, a2)) ||
           (d3 == 0 && onSegment(a1, a2, b1)) || (d4 == 0 && onSegment(a1, a2, b2));
}

} // namespace kelmora
