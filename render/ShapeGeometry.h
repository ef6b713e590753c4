#pragma once
// The geometry of the shape kinds in canvas pixels (y pointing down): the Bézier points of an ellipse,
// the vertices of regular polygons, stars and arcs, the Bézier sequence of a curve and the control
// points of curve nodes. Pure functions, tested without a canvas.

#include "core/ItemRecord.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <span>
#include <vector>

namespace kelmora {

// Regular polygons and stars outside 3 .. this many sides or spikes draw nothing.
constexpr int kMaxPolygonSides = 1024000;
// The Bézier handle length of a quarter circle, as a fraction of the diameter.
constexpr double kEllipseHandle = 0.27614237;

// Direction from a to b, radians counter-clockwise in [0, 2 pi) with the canvas y axis pointing down.
double shapeAngle(QPoint a, QPoint b);
double shapeDistance(QPoint a, QPoint b);
// The point at `angle` and `radius` from `centre`, each offset rounded.
QPoint pointAtAngle(QPoint centre, double angle, double radius);

// Four cubic segments (13 points, the last equal to the first) approximating the ellipse with centre
// `centre`, first semi-axis towards `axisEnd` and second semi-axis set by `widthPoint`; with the
// bounding box of the points.
struct EllipseBezier {
    std::array<QPoint, 13> points;
    QRect bounds;
};
EllipseBezier ellipseBezier(QPoint centre, QPoint axisEnd, QPoint widthPoint);

// Vertices of a regular polygon whose first vertex is `first`; empty outside 3 .. kMaxPolygonSides.
std::vector<QPoint> regularPolygonPoints(QPoint centre, QPoint first, int sides);
// Vertices of a star: `outer` is the first outer point, `spike` sets the radius of the points between.
std::vector<QPoint> starPoints(QPoint centre, QPoint outer, QPoint spike, int spikes);
// The arc from `start` counter-clockwise to the direction of `endDirection`, one point every 0.9°.
std::vector<QPoint> arcPoints(QPoint centre, QPoint start, QPoint endDirection);

// A node of a curve in canvas pixels: the anchor, the first control of the segment that starts here
// and the second control of that segment (the one before the next anchor).
struct CurveNode {
    QPoint anchor;
    QPoint controlAfter;
    QPoint controlBeforeNext;
};
// The cubic Bézier sequence through the anchors (start point, then three points per segment). A node
// on the same anchor as the one before it is left out; `closed` adds the segment back to the start.
std::vector<QPoint> curveBezierPoints(std::span<const CurveNode> nodes, bool closed);

// Sets the control points of curve nodes (document units) from their anchors: `handleOut` is the
// first control of the segment starting at a node, `handleIn` the second. Shape style 0 is an open
// curve, 1 and 2 closed ones.
void computeCurveControls(PointList& nodes, std::int32_t shapeStyle, double tension);

} // namespace kelmora
