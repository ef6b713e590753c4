/*
 * Computes shape vertices and Bézier control points in whole pixels from a few anchor points.
 * Small wrappers convert QPoint to the core Point type so the core angle, distance and
 * polar-offset helpers can be used, and every derived point is rounded. Ellipses are built
 * axis-aligned and then turned point by point, and polygons and stars step an accumulating angle
 * around a centre. Arcs sample one point per 0.9°, and curve controls are derived from
 * neighbouring anchors.
 */
#include "render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

Point toPoint(QPoint p) {
    return {p.x(), p.y()};
}
QPoint toQPoint(Point p) {
    return {p.x, p.y};
}

} // namespace

double shapeAngle(QPoint a, QPoint b) {
    return angleOf(toPoint(a), toPoint(b));
}

double shapeDistance(QPoint a, QPoint b) {
    return distance(toPoint(a), toPoint(b));
}

QPoint pointAtAngle(QPoint centre, double angle, double radius) {
    return toQPoint(polarOffset(toPoint(centre), radius, angle));
}

// The second semi-axis b is the distance from widthPoint to its foot on the axis line, so
// widthPoint may lie anywhere beside the axis. Handles are 2 × semi-axis × kEllipseHandle: a = 100
// gives kx = round(55.228…) = 55.
EllipseBezier ellipseBezier(QPoint centre, QPoint axisEnd, QPoint widthPoint) {
    const double theta = shapeAngle(centre, axisEnd);
    const int a = roundHalfEven(shapeDistance(centre, axisEnd));
    const QPoint foot = toQPoint(projectOnLine(toPoint(centre), toPoint(axisEnd), toPoint(widthPoint)).foot);
    const int b = roundHalfEven(shapeDistance(widthPoint, foot));
    const int kx = roundHalfEven(2.0 * a * kEllipseHandle);
    const int ky = roundHalfEven(2.0 * b * kEllipseHandle);
    const int cx = centre.x();
    const int cy = centre.y();
    // Damaged sizes reach the int range: every corner is moved in 64 bits and held inside it.
    const auto at = [&](std::int64_t dx, std::int64_t dy) {
        return QPoint(shiftSaturating(cx, dx), shiftSaturating(cy, dy));
    };
    const std::int64_t A = a, B = b, KX = kx, KY = ky;
    // Built as if the axis were horizontal: left, top, right, bottom and back to left, with
    // negative y above the centre. The loop below then turns each point about the centre by theta.
    EllipseBezier result{{{
                             at(-A, 0),
                             at(-A, -KY),
                             at(-KX, -B),
                             at(0, -B),
                             at(KX, -B),
                             at(A, -KY),
                             at(A, 0),
                             at(A, KY),
                             at(KX, B),
                             at(0, B),
                             at(-KX, B),
                             at(-A, KY),
                             at(-A, 0),
                         }},
                         {}};
    // The bounds start at the centre and grow to take in each turned point; QRect's two-point form
    // makes right and bottom inclusive.
    int left = cx, right = cx, top = cy, bottom = cy;
    for (QPoint& p : result.points) {
        // Each point keeps its distance from the centre, gains theta in angle and is rounded again
        // to whole pixels.
        p = pointAtAngle(centre, shapeAngle(centre, p) + theta, shapeDistance(centre, p));
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    result.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return result;
}

namespace {

// Points around `centre` starting with `first`, each `step` radians further (accumulated), the radius
// of point k given by `radiusOf(k)`.
template <typename Radius>
std::vector<QPoint> pointsAround(QPoint centre, QPoint first, int count, double step, Radius radiusOf) {
    // The first point is kept exactly as given, and later angles are summed step by step rather
    // than computed as k × step.
    std::vector<QPoint> points;
    points.reserve(std::size_t(count));
    points.push_back(first);
    double angle = shapeAngle(centre, first);
    for (int k = 1; k < count; ++k) {
        angle += step;
        points.push_back(pointAtAngle(centre, angle, radiusOf(k)));
    }
    return points;
}

bool drawableCount(int count) {
    return count >= 3 && count <= kMaxPolygonSides;
}

} // namespace

std::vector<QPoint> regularPolygonPoints(QPoint centre, QPoint first, int sides) {
    if (!drawableCount(sides))
        return {};
    const double radius = shapeDistance(centre, first);
    // Each vertex is 2π / sides further round at the same radius: sides = 4 gives four points a
    // quarter turn apart.
    return pointsAround(centre, first, sides, 2 * kPi / sides, [radius](int) { return radius; });
}

std::vector<QPoint> starPoints(QPoint centre, QPoint outer, QPoint spike, int spikes) {
    if (!drawableCount(spikes))
        return {};
    const double outerRadius = shapeDistance(centre, outer);
    const double spikeRadius = shapeDistance(centre, spike);
    // Two points per spike, π / spikes apart, alternating the outer radius (even k) and the spike
    // radius (odd k): 5 spikes give 10 points 36° apart. Only the spike count is range-checked, so
    // the vertex count can reach twice kMaxPolygonSides.
    return pointsAround(centre, outer, 2 * spikes, kPi / spikes,
                        [&](int k) { return k % 2 == 1 ? spikeRadius : outerRadius; });
}

std::vector<QPoint> arcPoints(QPoint centre, QPoint start, QPoint endDirection) {
    const double radius = shapeDistance(centre, start);
    const double alpha = shapeAngle(centre, start);
    double beta = shapeAngle(centre, endDirection);
    // Adding 2π when the end angle is smaller keeps the sweep counter-clockwise and positive;
    // equal angles give a sweep of 0.
    if (alpha > beta)
        beta += 2 * kPi;
    double sweep = beta - alpha;
    if (sweep > 2 * kPi)
        sweep -= 2 * kPi;
    // One point per π/200 (0.9°) of sweep and at least two. A quarter turn gives 100 points; a
    // zero sweep gives only the start and the end point.
    const int m = std::max(2, roundHalfEven(sweep / (kPi / 200)));
    std::vector<QPoint> points{start};
    const double step = sweep / (m - 1);
    double angle = alpha;
    // The points turn by a constant step, so the cosine and sine follow by rotation instead of a
    // library call per point (hundreds per arc, on every repaint). Every few steps, and whenever a
    // coordinate comes near a rounding boundary, they are taken from the library again, so each point
    // is exactly the one pointAtAngle gives.
    const double stepCos = std::cos(step), stepSin = std::sin(step);
    double cosA = std::cos(angle), sinA = std::sin(angle);
    auto nearHalf = [](double v) { return std::abs(v - std::floor(v) - 0.5) < 1e-6 || !std::isfinite(v); };
    for (int j = 1; j <= m - 2; ++j) {
        angle += step;
        const double nextCos = cosA * stepCos - sinA * stepSin;
        const double nextSin = sinA * stepCos + cosA * stepSin;
        cosA = nextCos;
        sinA = nextSin;
        const double dx = cosA * radius, dy = radius * sinA;
        QPoint p;
        // nearHalf flags a fraction within 1e-6 of one half, or a non-finite value, where drift in
        // the recurrence could flip the rounding. Every 32nd step also resets cosA and sinA from
        // the library.
        if (j % 32 == 0 || nearHalf(dx) || nearHalf(dy)) {
            cosA = std::cos(angle);
            sinA = std::sin(angle);
            p = pointAtAngle(centre, angle, radius);
        } else {
            // y is subtracted because the angles run counter-clockwise with y pointing down.
            p = QPoint(roundHalfEven(double(centre.x()) + double(roundHalfEven(dx))),
                       roundHalfEven(double(centre.y()) - double(roundHalfEven(dy))));
        }
        // Consecutive equal points, as on small radii, are dropped.
        if (p != points.back())
            points.push_back(p);
    }
    // The end is computed at beta itself, not at the summed angle, so the arc ends exactly in the
    // end direction even if this repeats the point before.
    points.push_back(pointAtAngle(centre, beta, radius));
    return points;
}

std::vector<QPoint> curveBezierPoints(std::span<const CurveNode> nodes, bool closed) {
    std::vector<const CurveNode*> kept;
    // A node is dropped only when its anchor equals the last kept one, so a final node that
    // repeats the first anchor stays.
    for (const CurveNode& node : nodes)
        if (kept.empty() || node.anchor != kept.back()->anchor)
            kept.push_back(&node);
    std::vector<QPoint> points;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        points.push_back(kept[i]->anchor);
        if (i + 1 < kept.size()) {
            points.push_back(kept[i]->controlAfter);
            points.push_back(kept[i]->controlBeforeNext);
        }
    }
    // Closing adds the last kept node's controls and the first anchor. Three nodes give 7 points
    // open and 10 closed; a single closed node gives 4, a segment from the anchor back to itself.
    if (closed && !kept.empty()) {
        points.push_back(kept.back()->controlAfter);
        points.push_back(kept.back()->controlBeforeNext);
        points.push_back(kept.front()->anchor);
    }
    return points;
}

namespace {

// Moves p by length towards angle, subtracting the sine to match shapeAngle's counter-clockwise
// angles with y down, and rounds each coordinate.
Point offsetAlong(Point p, double length, double angle) {
    return {roundHalfEven(p.x + length * std::cos(angle)), roundHalfEven(p.y - length * std::sin(angle))};
}

} // namespace

void computeCurveControls(PointList& nodes, std::int32_t shapeStyle, double tension) {
    const std::size_t n = nodes.size();
    if (n < 2)
        return;
    // Every non-zero style counts as closed, so the first and last nodes become each other's
    // neighbours.
    const bool closed = shapeStyle != 0;
    for (std::size_t k = 0; k < n; ++k) {
        const bool hasPrevious = k > 0 || closed;
        const bool hasNext = k + 1 < n || closed;
        PointNode& previous = nodes[(k + n - 1) % n];
        const Point p = nodes[k].vertex;
        const Point next = nodes[(k + 1) % n].vertex;
        if (hasPrevious && hasNext) {
            // The controls lie on the line through p perpendicular to the bisector of its two neighbours.
            const double a = angleOf(p, previous.vertex);
            double delta = angleOf(p, next) - a;
            if (delta < 0)
                delta += 2 * kPi;
            // delta is the counter-clockwise turn from the direction of the previous neighbour to
            // that of the next, so the bisector lies halfway between them and ±π/2 from it gives
            // the tangent at p. The outgoing control is tension × the chord to the next anchor.
            // The incoming one, stored as the previous node's handleIn, is tension × the chord
            // from the previous anchor.
            const double bisector = a + delta / 2;
            nodes[k].handleOut = offsetAlong(p, tension * distance(p, next), bisector + kPi / 2);
            previous.handleIn = offsetAlong(p, tension * distance(previous.vertex, p), bisector - kPi / 2);
        } else if (hasNext) {
            // The first node of an open curve aims its control straight at the next anchor. The
            // last node instead aims the previous node's handleIn straight back at the previous
            // anchor, and its own handleOut is left unchanged.
            nodes[k].handleOut = offsetAlong(p, tension * distance(p, next), angleOf(p, next));
        } else {
            previous.handleIn =
                offsetAlong(p, tension * distance(p, previous.vertex), angleOf(p, previous.vertex));
        }
    }
}

} // namespace kelmora
