/*
 * Works out the new geometry of one item while one of its handles is dragged, turned, mirrored or
 * moved. Each public function reads the values captured at the press (the ref ends, rotationStart
 * and the start fields of the point nodes) and writes only the current fields, so calling it again
 * with a later mouse position or delta replaces the previous result rather than adding to it.
 * Marker drags on point-list shapes write nodes through place, which puts a node's control points
 * on its vertex. Lines, texts, pictures and barcodes are written through their body ends and
 * rotation. At release, finishShape rebuilds stars, ellipses, pies and arcs and then commits the
 * points, so the next drag starts from there.
 */
#include "edit/HandleEditorGeometry.h"

#include "core/BarcodeTurn.h"

#include "edit/InsertToolsGeometry.h"
#include "edit/Markers.h"
#include "render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

constexpr double kOneDegree = kPi / 180.0;

// Non-finite angles become 0. Others are wrapped into [0, 2π): for example −π/2 becomes 3π/2.
double normalised(double angle) {
    if (!std::isfinite(angle))
        return 0.0;
    angle = std::fmod(angle, 2 * kPi);
    if (angle < 0)
        angle += 2 * kPi;
    return angle;
}

Point startOf(const PointNode& n) {
    return n.vertexStart;
}

Point midpoint(Point a, Point b) {
    // The sum is taken in double so that two large int32 coordinates cannot overflow before the
    // halving.
    return {roundHalfEven((double(a.x) + b.x) / 2), roundHalfEven((double(a.y) + b.y) / 2)};
}

bool isStraightKind(std::int32_t kind) {
    return kind == ikLine || kind == ikText;
}

bool isPointListShape(std::int32_t kind) {
    return isShape(kind);
}

// Every point and control point of the list, from its start position, through `f`.
template <typename F> void mapPointsFromStart(itemRec_t& item, F f) {
    // Only the current fields are written and the start fields are left as they are, so every call
    // maps from the same press-time values.
    for (PointNode& n : item.points) {
        n.vertex = f(n.vertexStart);
        n.handleOut = f(n.handleOutStart);
        n.handleIn = f(n.handleInStart);
    }
}

double textAngleTenths(double radians) {
    // A negative angle is wrapped once by a full 3600 tenths. For example −π/2 is −900 tenths,
    // which is stored as 2700.
    std::int32_t tenths = roundHalfEven(radians / kOneDegree * 10.0);
    if (tenths < 0)
        tenths += 3600;
    return tenths;
}

// The start direction of a line or text, from its start ends.
double startDirection(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return angleOf({b.refX1, b.refY1}, {b.refX2, b.refY2});
}

void setEnds(itemRec_t& item, Point p1, Point p2) {
    item.body.x1 = p1.x;
    item.body.y1 = p1.y;
    item.body.x2 = p2.x;
    item.body.y2 = p2.y;
}

// A turned box dragged by a corner while the corner opposite it stays: rebuilt about their midpoint at
// the item's angle, the turn undone (counter-clockwise on the screen, y down) giving the half sizes.
void setTurnedBoxByCorners(itemRec_t& item, Point mouse, PointF opposite, double rotation) {
    // For example, rotation 0, mouse (10,4) and opposite (0,0) give mid (5,2), half sizes 5 and 2,
    // and ends (0,0) and (10,4). The rotation itself is kept separately.
    const PointF mid{(double(mouse.x) + opposite.x) / 2, (double(mouse.y) + opposite.y) / 2};
    const double dx = mouse.x - mid.x, dy = mouse.y - mid.y;
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    const double hx = std::abs(dx * cs - dy * sn), hy = std::abs(dx * sn + dy * cs);
    setEnds(item, {roundHalfEven(mid.x - hx), roundHalfEven(mid.y - hy)},
            {roundHalfEven(mid.x + hx), roundHalfEven(mid.y + hy)});
}

std::int32_t roundedDegrees(double radians) {
    // Rounding can reach 360, for example at 359.6°, so that value is folded back to 0 to compare
    // with a direction in [0, 360).
    std::int32_t d = roundHalfEven(normalised(radians) / kOneDegree);
    return d >= 360 ? d - 360 : d;
}

// Places a point (and its control points) during a drag, keeping its start position: every move is
// computed from where the drag began.
void place(PointNode& node, Point p) {
    // The start fields are not touched. Putting both control points on the vertex leaves the node
    // with no curve of its own.
    node.vertex = node.handleOut = node.handleIn = p;
}

// The index of the point a perimeter marker stands for (polygons and stars count after the centre).
std::size_t perimeterIndex(const itemRec_t& item, int code) {
    // Perimeter codes count −1, −2, … from the first list point. For example code −3 gives index
    // 2, or index 3 for a polygon or star, whose index 0 is the centre.
    const std::size_t k = std::size_t(-code) - 1;
    return item.body.kind == ikPolygon || item.body.kind == ikStar ? k + 1 : k;
}

} // namespace

Point turnAbout(Point c, Point p, double turn) {
    // A point on the centre has no direction to turn, so it is returned unchanged.
    if (p == c)
        return p;
    return polarOffset(c, distance(c, p), angleOf(c, p) + turn);
}

Point quarterTurnAbout(Point c, Point p, int direction) {
    // The offsets are taken in 64 bits before swapping. For example c (0,0), p (10,0) and
    // direction +1 give (0,−10), which is above c on a y-down screen.
    const std::int64_t dx = std::int64_t(p.x) - c.x, dy = std::int64_t(p.y) - c.y;
    // Counter-clockwise on the screen (y down): right turns into up.
    if (direction > 0)
        return {std::int32_t(c.x + dy), std::int32_t(c.y - dx)};
    return {std::int32_t(c.x - dy), std::int32_t(c.y + dx)};
}

double straightenedAngle(double angle) {
    angle = normalised(angle);
    // The angle snaps to level within 1° on either side: 0.5° and 359.5° both give 0, while 10°
    // stays 10°.
    if (angle < kOneDegree || angle > 2 * kPi - kOneDegree)
        return 0.0;
    return angle;
}

// Both body ends and every node move from their start values, so repeated calls with the same
// delta give the same item.
void moveFromStart(itemRec_t& item, Point delta) {
    ItemBody& b = item.body;
    b.x1 = b.refX1 + delta.x;
    b.y1 = b.refY1 + delta.y;
    b.x2 = b.refX2 + delta.x;
    b.y2 = b.refY2 + delta.y;
    mapPointsFromStart(item, [&](Point p) { return plus(p, delta); });
}

Point rotationCentre(const itemRec_t& item) {
    // With no points the first start end is used. Triangles and boxes with fewer than 3 points
    // fall through to the mean, as splines and curves do.
    const PointList& p = item.points;
    if (p.empty())
        return {item.body.refX1, item.body.refY1};
    switch (item.body.kind) {
    case ikTriangle: {
        if (p.size() < 3)
            break;
        // The point one third of the way from the midpoint of the first edge to the third corner
        // is the centroid. For example (0,0), (6,0) and (3,9) give m (3,0) and a centre of (3,3).
        const Point m = midpoint(startOf(p[0]), startOf(p[1]));
        const Point c = startOf(p[2]);
        return {roundHalfEven(m.x + (double(c.x) - m.x) / 3), roundHalfEven(m.y + (double(c.y) - m.y) / 3)};
    }
    case ikSquare:
    case ikRectangle:
        if (p.size() < 3)
            break;
        return midpoint(startOf(p[0]), startOf(p[2]));
    case ikSpline:
    case ikCurve:
        break;
    default:
        return startOf(p[0]);
    }
    // The mean is taken over start vertices only, not control points, and is rounded at the end.
    double sx = 0, sy = 0;
    for (const PointNode& n : p) {
        sx += n.vertexStart.x;
        sy += n.vertexStart.y;
    }
    return {roundHalfEven(sx / double(p.size())), roundHalfEven(sy / double(p.size()))};
}

void rotateShapeFromStart(itemRec_t& item, Point centre, double turn) {
    mapPointsFromStart(item, [&](Point p) { return turnAbout(centre, p, turn); });
    PointList& p = item.points;
    const std::int32_t kind = item.body.kind;
    if ((kind != ikSquare && kind != ikRectangle) || p.size() < 4)
        return;
    // The first edge is measured after the turn. It counts as level when it lies within 1° of 0
    // from either side.
    const double edge = angleOf(p[0].vertex, p[1].vertex);
    if (edge >= kOneDegree && edge <= 2 * kPi - kOneDegree)
        return;
    // Nearly level: made exactly level, so the edge markers appear and the sides stay upright.
    const Point p1 = p[0].vertex;
    const double side = distance(p[1].vertex, p[2].vertex);
    const bool below = p[2].vertex.y > p1.y;
    // The box is rebuilt from point 1: point 2 on the same row at the first edge's length, and
    // points 3 and 4 above or below by the side length, on the side where point 3 already lay.
    const Point p2{p1.x + roundHalfEven(distance(p1, p[1].vertex)), p1.y};
    const Point p3{p2.x, p2.y + (below ? 1 : -1) * roundHalfEven(side)};
    place(p[1], p2);
    place(p[2], p3);
    place(p[3], {p1.x, p3.y});
    // Point 1 keeps its vertex; placing it collapses its control points like the other three.
    place(p[0], p1);
}

void rotateLineFromStart(itemRec_t& item, double turn) {
    ItemBody& b = item.body;
    const Point s{b.refX1, b.refY1}, e{b.refX2, b.refY2};
    // The new direction snaps to level within 1°, so a line turned nearly flat becomes exactly
    // flat.
    const double phi = straightenedAngle(startDirection(item) + turn);
    const double half = distance(s, e) / 2;
    const PointF mid{(double(s.x) + e.x) / 2, (double(s.y) + e.y) / 2};
    // polarOffset takes integer points; place the ends from the exact midpoint.
    auto at = [&](double angle) {
        // The sine is subtracted because y grows downward. For example mid (50,0), half 50 and phi
        // π/2 give ends (50,50) and (50,−50), so the end lies above.
        return Point{roundHalfEven(mid.x + half * std::cos(angle)),
                     roundHalfEven(mid.y - half * std::sin(angle))};
    };
    // The first end goes opposite phi, so the direction from the first end to the second is phi.
    setEnds(item, at(phi - kPi), at(phi));
    if (b.kind == ikText)
        b.textAngle = std::int32_t(textAngleTenths(phi));
}

void rotatePictureFromStart(itemRec_t& item, double turn) {
    item.body.rotation = straightenedAngle(item.body.rotationStart + turn);
}

void rotateBarcodeFromStart(itemRec_t& item, double turn) {
    item.body.rotation = barcodeTurn(item.body.rotationStart + turn);
}

void rotateGroupMember(itemRec_t& item, Point centre, double turn) {
    ItemBody& b = item.body;
    // Lines and texts turn both start ends about the group centre, so they move and turn together.
    if (isStraightKind(b.kind)) {
        setEnds(item, turnAbout(centre, {b.refX1, b.refY1}, turn),
                turnAbout(centre, {b.refX2, b.refY2}, turn));
        if (b.kind == ikText)
            b.textAngle = std::int32_t(textAngleTenths(startDirection(item) + turn));
        return;
    }
    if (b.kind == ikClip || b.kind == ikBarcode) {
        // The box centre is found with integer halving. Only that centre travels around the group
        // centre; the box keeps its size and turns through its own rotation.
        const Point c0{b.refX1 + (b.refX2 - b.refX1) / 2, b.refY1 + (b.refY2 - b.refY1) / 2};
        const Point c1 = turnAbout(centre, c0, turn);
        const Point d = minus(c1, c0);
        setEnds(item, {b.refX1 + d.x, b.refY1 + d.y}, {b.refX2 + d.x, b.refY2 + d.y});
        // Barcodes go through barcodeTurn. A picture's turn is only wrapped, not snapped to level.
        b.rotation = b.kind == ikBarcode ? barcodeTurn(b.rotationStart + turn) : normalised(b.rotationStart + turn);
        return;
    }
    // Any other kind not taken by isPointListShape is left unchanged.
    if (isPointListShape(b.kind))
        mapPointsFromStart(item, [&](Point p) { return turnAbout(centre, p, turn); });
}

bool dragLineEnd(itemRec_t& item, int code, Point delta, const SnapFunction& snap, Point* constrained) {
    ItemBody& b = item.body;
    const bool dragStart = code == 1;
    const Point startEnd = dragStart ? Point{b.refX1, b.refY1} : Point{b.refX2, b.refY2};
    const Point fixed = dragStart ? Point{b.refX2, b.refY2} : Point{b.refX1, b.refY1};
    // The candidate comes from the start position of the dragged end plus the delta, and is
    // snapped before any direction rule applies.
    Point candidate = plus(startEnd, delta);
    if (snap)
        candidate = snap(candidate);
    // A text with textDirection −1 or a line with a negative direction has no preset, and its end
    // follows the mouse freely.
    const bool preset = b.kind == ikText ? b.textDirection != -1 : b.direction >= 0;
    Point end = candidate;
    if (preset) {
        // A text's preset angle is in degrees, as a line's direction is.
        const double degrees = b.kind == ikText ? double(b.textDirection) : b.direction;
        const double a = degrees * kOneDegree;
        const std::int32_t rounded = roundHalfEven(degrees);
        // For steep directions the mouse's y is kept and x is solved on the direction line.
        // Otherwise x is kept and y is solved. This avoids dividing by a tangent near 0 or
        // multiplying by one near 90°.
        const bool steep = (rounded >= 45 && rounded <= 135) || (rounded >= 225 && rounded <= 315);
        if (steep)
            end = {roundHalfEven(fixed.x + (double(fixed.y) - candidate.y) / std::tan(a)), candidate.y};
        else
            end = {candidate.x, roundHalfEven(fixed.y - std::tan(a) * (double(candidate.x) - fixed.x))};
        if (constrained)
            *constrained = end;
        // The line keeps its direction: an end that would reverse or tilt it stays where it was.
        const Point from = dragStart ? end : fixed;
        const Point to = dragStart ? fixed : end;
        // An end that lands on the fixed end, or beyond it (which would give the opposite
        // direction), fails the test. The item is then left as it was.
        if (from == to || roundedDegrees(angleOf(from, to)) != ((rounded % 360) + 360) % 360)
            return false;
    }
    // The end not being dragged is taken from the current ends, not the start ones.
    if (dragStart)
        setEnds(item, end, {b.x2, b.y2});
    else
        setEnds(item, {b.x1, b.y1}, end);
    if (b.kind == ikText && !preset)
        b.textAngle = std::int32_t(textAngleTenths(angleOf({b.x1, b.y1}, {b.x2, b.y2})));
    return true;
}

void dragCircle(itemRec_t& item, Point mouse) {
    if (item.points.empty())
        return;
    // The circle is rebuilt from the start centre and the mouse. The list takes whatever node
    // count circleNodes returns.
    const PointList circle = circleNodes(item.points[0].vertexStart, mouse);
    item.points.resize(circle.size());
    for (std::size_t i = 0; i < circle.size(); ++i)
        place(item.points[i], circle[i].vertex);
}

bool dragEllipseAxis(itemRec_t& item, int code, Point mouse) {
    PointList& p = item.points;
    if (p.size() < 3)
        return false;
    const Point c = p[0].vertexStart;
    if (code == 1) {
        const double d = distance(c, mouse);
        // A mouse closer than 2 to the centre would give no usable axis, so the drag is refused.
        if (d < 2)
            return false;
        const double b = ellipseAxes(c, p[1].vertexStart, p[2].vertexStart).b;
        // From 16 out, the axis follows the mouse's direction and stores it. Closer in, only the
        // length changes along the stored angle, since a direction taken so near the centre would
        // jump.
        if (d >= 16) {
            place(p[1], mouse);
            item.body.angle = angleOf(c, mouse);
        } else {
            place(p[1], polarOffset(c, d, item.body.angle));
        }
        // The second axis is rebuilt at right angles to the first, keeping the start length b that
        // ellipseAxes reads from the start points.
        place(p[2], polarOffset(c, b, item.body.angle + kPi / 2));
        return true;
    }
    // Any other code moves the second axis end freely to the mouse.
    place(p[2], mouse);
    return true;
}

bool dragPieArc(itemRec_t& item, int code, Point mouse) {
    PointList& p = item.points;
    if (p.size() < 3)
        return false;
    const Point c0 = p[0].vertexStart, s0 = p[1].vertexStart, e0 = p[2].vertexStart;
    if (code == 1) {
        // Moving the centre keeps the start end s0 and the chord length. The new radius is the
        // distance from the mouse to s0.
        const double chord = distance(s0, e0);
        const double radius = distance(mouse, s0);
        const double startDir = angleOf(mouse, s0);
        double endDir = startDir + kPi;
        if (radius > 0) {
            // A chord can be spanned only when it is at most twice the radius. For example chord
            // 10 and radius 5 give ratio 1 and a turn of π; a radius below 5 is refused.
            const double ratio = chord / (2 * radius);
            if (ratio < -1 || ratio > 1)
                return false;
            const double turn = 2 * std::asin(ratio);
            // The end goes on the side, counter-clockwise or clockwise, where the start end e0 lay
            // as seen from the new centre.
            const double sweep = normalised(angleOf(mouse, e0) - startDir);
            endDir = sweep < kPi ? startDir + turn : startDir - turn;
        }
        place(p[0], mouse);
        place(p[1], s0);
        // With a radius of 0 (mouse on s0) the end lands on the mouse as well.
        place(p[2], polarOffset(mouse, radius, endDir));
        return true;
    }
    if (code == 2) {
        if (mouse == c0)
            return false;
        // The start end goes to the mouse, and the end keeps its start direction from the centre
        // at the new radius.
        place(p[1], mouse);
        place(p[2], polarOffset(c0, distance(c0, mouse), angleOf(c0, e0)));
        return true;
    }
    if (code == 3) {
        if (mouse == c0)
            return false;
        // The end goes to the mouse, and the start keeps its direction at the end's radius.
        const double r = distance(c0, mouse);
        place(p[1], polarOffset(c0, r, angleOf(c0, s0)));
        place(p[2], mouse);
        return true;
    }
    return false;
}

namespace {

void dragSquareCorner(PointList& p, std::size_t k) {
    const Point dragged = p[k].vertex;
    const Point opposite = p[(k + 2) % 4].vertexStart;
    const double theta = angleOf(dragged, opposite);
    // The dragged corner and the fixed opposite one form a diagonal. The side length is the
    // diagonal over √2, and the neighbours lie 45° either side of it: a diagonal of 10√2 gives
    // sides of 10.
    const double s = distance(dragged, opposite) / std::sqrt(2.0);
    place(p[(k + 2) % 4], opposite);
    place(p[(k + 1) % 4], polarOffset(dragged, s, theta - kPi / 4));
    place(p[(k + 3) % 4], polarOffset(dragged, s, theta + kPi / 4));
}

void dragRectangleCorner(PointList& p, std::size_t k) {
    const Point dragged = p[k].vertex;
    const Point o = p[(k + 2) % 4].vertexStart;
    const Point n1 = p[(k + 1) % 4].vertexStart, n2 = p[(k + 3) % 4].vertexStart;
    double a1 = angleOf(o, n1), a2 = angleOf(o, n2);
    // The longer edge keeps its direction; the other is put at right angles to it, on its own side.
    if (distance(o, n1) >= distance(o, n2)) {
        const double plusTurn = normalised(a1 + kPi / 2), minusTurn = normalised(a1 - kPi / 2);
        a2 = std::abs(std::remainder(a2 - plusTurn, 2 * kPi)) <=
                     std::abs(std::remainder(a2 - minusTurn, 2 * kPi))
                 ? plusTurn
                 : minusTurn;
    } else {
        const double plusTurn = normalised(a2 + kPi / 2), minusTurn = normalised(a2 - kPi / 2);
        a1 = std::abs(std::remainder(a1 - plusTurn, 2 * kPi)) <=
                     std::abs(std::remainder(a1 - minusTurn, 2 * kPi))
                 ? plusTurn
                 : minusTurn;
    }
    // Each neighbour is the projection of the dragged corner onto its edge line through the fixed
    // corner. For example, diagonal 10 at 30° from a1 puts that neighbour at 10·cos 30° ≈ 8.66
    // along a1.
    const double diagonal = distance(o, dragged);
    const double diagonalDir = angleOf(o, dragged);
    place(p[(k + 2) % 4], o);
    place(p[(k + 1) % 4], polarOffset(o, diagonal * std::cos(diagonalDir - a1), a1));
    place(p[(k + 3) % 4], polarOffset(o, diagonal * std::cos(diagonalDir - a2), a2));
}

void dragPolygonCorner(itemRec_t& item, std::size_t k) {
    PointList& p = item.points;
    const Point c = p[0].vertexStart;
    const Point dragged = p[k].vertex;
    // For example, a hexagon's list holds the centre, six corners and the closing point: 8 nodes
    // and 6 sides.
    const std::size_t sides = p.size() - 2; // centre, v0 … vs with vs = v0
    if (sides < 3)
        return;
    const double r = distance(c, dragged);
    const double start = angleOf(c, dragged);
    place(p[0], c);
    for (std::size_t j = 1; j < p.size(); ++j) {
        if (j == k)
            continue;
        // Every corner is spread evenly from the dragged one at the dragged radius. For example,
        // with 6 sides, j one below k lies 60° back.
        const double steps = double(std::int64_t(j) - std::int64_t(k));
        place(p[j], polarOffset(c, r, start + 2 * kPi * steps / double(sides)));
    }
    // The closing point lies on the first corner.
    if (k == p.size() - 1)
        place(p[1], dragged);
    else
        place(p.back(), p[1].vertex);
}

void dragStarPoint(itemRec_t& item, std::size_t k) {
    PointList& p = item.points;
    if (p.size() < 3)
        return;
    const Point c = p[0].vertexStart;
    const Point dragged = p[k].vertex;
    // The turn is how far the dragged point has moved around the centre since the press.
    const double turn = angleOf(c, dragged) - angleOf(c, p[k].vertexStart);
    const double r = distance(c, dragged);
    // Tips sit at odd list indexes (1, 3, …), valleys at even ones.
    const bool tip = k % 2 == 1;
    const Point tip0 = p[1].vertexStart, valley0 = p[2].vertexStart;
    // A dragged tip sets the first tip's radius and turns it, while the first valley stays put. A
    // dragged valley sets the first valley's radius and turns it, while the first tip only turns.
    const Point newTip = tip ? polarOffset(c, r, angleOf(c, tip0) + turn) : turnAbout(c, tip0, turn);
    const Point newValley = tip ? valley0 : polarOffset(c, r, angleOf(c, valley0) + turn);
    // Only the first tip and first valley are reshaped here. finishShape rebuilds the whole star
    // from them and the centre at release.
    place(p[1], newTip);
    place(p[2], newValley);
    if (k > 2)
        place(p[k], dragged);
}

} // namespace

void dragPerimeterPoint(itemRec_t& item, int code, Point delta, const SnapFunction& snap) {
    // Codes of 0 and above are not perimeter markers and are ignored.
    if (code >= 0)
        return;
    PointList& p = item.points;
    const std::size_t k = perimeterIndex(item, code);
    if (k >= p.size())
        return;
    // Every move starts from the shape as it was at the press.
    for (PointNode& n : p) {
        n.vertex = n.vertexStart;
        n.handleOut = n.handleOutStart;
        n.handleIn = n.handleInStart;
    }
    // Only the dragged point takes the delta and snap. The kind's rule below then rebuilds the
    // points that depend on it.
    Point moved = plus(p[k].vertexStart, delta);
    if (snap)
        moved = snap(moved);
    p[k].vertex = moved;
    switch (item.body.kind) {
    case ikSquare:
        if (p.size() == 4)
            dragSquareCorner(p, k);
        break;
    case ikRectangle:
        if (p.size() == 4)
            dragRectangleCorner(p, k);
        break;
    case ikPolygon:
        dragPolygonCorner(item, k);
        break;
    case ikStar:
        dragStarPoint(item, k);
        break;
    case ikCurve:
        // A curve keeps the moved point and recomputes its control points from the points, its
        // style and its tension.
        computeCurveControls(p, item.body.shapeStyle, item.body.curveTension);
        break;
    // Other kinds, such as splines and triangles, move only the one point.
    default:
        break;
    }
}

void dragSquareEdge(itemRec_t& item, int code, Point delta) {
    PointList& p = item.points;
    if (p.size() < 4)
        return;
    // Only the vertices are reset here. Their control points are set equal to them at the end.
    for (PointNode& n : p)
        n.vertex = n.vertexStart;
    auto v = [&](std::size_t i) -> Point& { return p[i].vertex; };
    // The dragged edge: 205 points 3 and 4, 207 points 1 and 2, 206 points 2 and 3, 208 points 4 and 1.
    const bool horizontalEdge = code == handles::RectangleEdge34 || code == handles::RectangleEdge12;
    std::size_t a = 0, b = 1;
    switch (code) {
    case handles::RectangleEdge34:
        a = 2, b = 3;
        break;
    case handles::RectangleEdge23:
        a = 1, b = 2;
        break;
    case handles::RectangleEdge12:
        a = 0, b = 1;
        break;
    case handles::RectangleEdge41:
        a = 3, b = 0;
        break;
    default:
        return;
    }
    // A horizontal edge moves only in y and a vertical edge only in x, so the box stays upright.
    if (horizontalEdge) {
        v(a).y += delta.y;
        v(b).y += delta.y;
    } else {
        v(a).x += delta.x;
        v(b).x += delta.x;
    }
    if (item.body.kind == ikSquare) {
        // The side edges move apart by as much as the dragged edge moved away from its opposite one.
        const bool upward = p[2].vertexStart.y < p[1].vertexStart.y;
        std::int32_t growth = 0;
        switch (code) {
        case handles::RectangleEdge34:
            growth = upward ? -delta.y : delta.y;
            break;
        case handles::RectangleEdge12:
            growth = upward ? delta.y : -delta.y;
            break;
        case handles::RectangleEdge23:
            growth = delta.x;
            break;
        case handles::RectangleEdge41:
            growth = -delta.x;
            break;
        }
        // For example, edge 2–3 dragged 10 right gives a growth of 10 and a half of 5, so the
        // height grows 10 as well. A drag of 11 also gives 5, so the height grows only 10.
        const std::int32_t half = growth / 2; // truncated toward zero
        if (horizontalEdge) {
            v(1).x += half;
            v(2).x += half;
            v(0).x -= half;
            v(3).x -= half;
        } else {
            const std::int32_t outward = upward ? -half : half;
            v(2).y += outward;
            v(3).y += outward;
            v(0).y -= outward;
            v(1).y -= outward;
        }
    }
    for (PointNode& n : p)
        n.handleOut = n.handleIn = n.vertex;
}

void dragBoxCorner(itemRec_t& item, int code, Point delta) {
    const ItemBody& b = item.body;
    // The start box is sorted into left, top, right and bottom first, so corner codes mean the
    // same corner whichever way the ends were stored.
    const std::int32_t left = std::min(b.refX1, b.refX2), right = std::max(b.refX1, b.refX2);
    const std::int32_t top = std::min(b.refY1, b.refY2), bottom = std::max(b.refY1, b.refY2);
    Point from{left, top}, to{right, bottom};
    switch (code) {
    case handles::PictureCornerX1Y1:
        from = {left + delta.x, top + delta.y};
        break;
    case handles::PictureCornerX2Y1:
        from.y = top + delta.y;
        to.x = right + delta.x;
        break;
    case handles::PictureCornerX2Y2:
        to = {right + delta.x, bottom + delta.y};
        break;
    case handles::PictureCornerX1Y2:
        from.x = left + delta.x;
        to.y = bottom + delta.y;
        break;
    default:
        return;
    }
    // Re-sorting lets a corner cross its opposite. For example, with left 0 and right 100, X1Y1
    // moved by +150 gives x ends of 100 and 150.
    setEnds(item, {std::min(from.x, to.x), std::min(from.y, to.y)}, {std::max(from.x, to.x), std::max(from.y, to.y)});
}

void dragTurnedBoxCorner(itemRec_t& item, int code, Point mouse) {
    if (code < handles::PictureCornerX1Y1 || code > handles::PictureCornerX1Y2)
        return;
    // A copy with the start ends lets barcodeCorners give the corners as they were at the press.
    ItemBody start = item.body;
    start.x1 = start.refX1;
    start.y1 = start.refY1;
    start.x2 = start.refX2;
    start.y2 = start.refY2;
    // The corner codes are used as indexes 0 to 3. Adding 2 modulo 4 picks the diagonal opposite:
    // for example, index 1 gives 3.
    const PointF opposite = barcodeCorners(start)[std::size_t((code - handles::PictureCornerX1Y1 + 2) % 4)];
    setTurnedBoxByCorners(item, mouse, opposite, start.rotation);
}

void dragPictureMarker(itemRec_t& item, int code, Point delta, Point mouse) {
    ItemBody& b = item.body;
    std::int32_t x1 = b.refX1, y1 = b.refY1, x2 = b.refX2, y2 = b.refY2;
    // A round clip ignores corners. Its edge markers keep the start first end and put the second
    // end at the mouse.
    if (b.clipShape == clipRound) {
        if (code >= handles::PictureEdgeY1 && code <= handles::PictureEdgeX1)
            setEnds(item, {b.refX1, b.refY1}, mouse);
        return;
    }
    if (b.rotation != 0.0 && code >= handles::PictureCornerX1Y1 && code <= handles::PictureCornerX1Y2) {
        // The opposite corner stays; the box is rebuilt about the midpoint at the picture's angle.
        const Point c0{x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2};
        const Point corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        // The start corner is turned about the start centre by the picture's rotation to find
        // where the opposite corner sits on the screen.
        const Point opposite = turnAbout(c0, corners[(code - handles::PictureCornerX1Y1 + 2) % 4], b.rotation);
        setTurnedBoxByCorners(item, mouse, {double(opposite.x), double(opposite.y)}, b.rotation);
        return;
    }
    const double srcW = std::abs(double(b.srcX2) - b.srcX1), srcH = std::abs(double(b.srcY2) - b.srcY1);
    // The aspect comes from the source rectangle when it has size, otherwise from the start box,
    // otherwise 1.
    const double aspect = srcW > 0 && srcH > 0 ? srcW / srcH : (y2 != y1 ? double(x2 - x1) / (y2 - y1) : 1.0);
    switch (code) {
    // Corner markers resize freely, with no aspect kept.
    case handles::PictureCornerX1Y1:
        x1 += delta.x, y1 += delta.y;
        break;
    case handles::PictureCornerX2Y1:
        x2 += delta.x, y1 += delta.y;
        break;
    case handles::PictureCornerX2Y2:
        x2 += delta.x, y2 += delta.y;
        break;
    case handles::PictureCornerX1Y2:
        x1 += delta.x, y2 += delta.y;
        break;
    case handles::PictureEdgeY1:
        // An edge sets its own side from the mouse and the other size from the aspect, anchored at
        // x1 or y1. For example, aspect 2 with y1 0 and Y2 dragged to 50 gives a width of 100.
        y1 = mouse.y;
        x2 = x1 + roundHalfEven((y2 - y1) * aspect);
        break;
    case handles::PictureEdgeY2:
        y2 = mouse.y;
        x2 = x1 + roundHalfEven((y2 - y1) * aspect);
        break;
    case handles::PictureEdgeX2:
        x2 = mouse.x;
        y2 = y1 + roundHalfEven(aspect > 0 ? (x2 - x1) / aspect : 0);
        break;
    case handles::PictureEdgeX1:
        x1 = mouse.x;
        y2 = y1 + roundHalfEven(aspect > 0 ? (x2 - x1) / aspect : 0);
        break;
    default:
        return;
    }
    // The ends are stored sorted, so a marker dragged past its opposite flips the box rather than
    // giving negative sizes.
    setEnds(item, {std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::max(y1, y2)});
}

void commitPoints(itemRec_t& item) {
    for (PointNode& n : item.points) {
        // After this, later drags and transforms start from the current shape.
        n.vertexStart = n.vertex;
        n.handleOutStart = n.handleOut;
        n.handleInStart = n.handleIn;
    }
}

void finishShape(itemRec_t& item) {
    PointList& p = item.points;
    switch (item.body.kind) {
    case ikPie:
    case ikArc:
        if (p.size() >= 3)
            p[2] = nodeAt(polarOffset(p[0].vertex, distance(p[0].vertex, p[1].vertex),
                                      angleOf(p[0].vertex, p[2].vertex)));
        break;
    case ikStar:
        if (p.size() >= 3)
            p = starNodes(p[0].vertex, p[1].vertex, p[2].vertex, item.body.sides);
        break;
    case ikEllipse:
        if (p.size() >= 3) {
            normaliseEllipse(p);
            item.body.angle = angleOf(p[0].vertex, p[1].vertex);
            // The stored diagonal is twice the distance from the centre to the first axis end.
            item.body.diagonal = roundHalfEven(2.0 * distance(p[0].vertex, p[1].vertex));
        }
        break;
    default:
        break;
    }
    // The commit comes last so the start fields take the rebuilt points.
    commitPoints(item);
}

namespace {

Point reflect(Point p, Point c, bool horizontal) {
    // For example, centre x 10 mirrors x 3 to 17.
    return horizontal ? Point{2 * c.x - p.x, p.y} : Point{p.x, 2 * c.y - p.y};
}

} // namespace

void reflectShapeFromStart(itemRec_t& item, Point centre, bool horizontal) {
    mapPointsFromStart(item, [&](Point p) { return reflect(p, centre, horizontal); });
    PointList& p = item.points;
    // The swap exchanges whole nodes, so the start fields move with them.
    if ((item.body.kind == ikPie || item.body.kind == ikArc) && p.size() >= 3) {
        // A reflection reverses the sweep; exchanging the ends keeps it counter-clockwise.
        std::swap(p[1], p[2]);
    }
}

void quarterTurnShapeFromStart(itemRec_t& item, Point centre, int direction) {
    // Integer quarter turns keep the coordinates exact, with no trigonometry rounding.
    mapPointsFromStart(item, [&](Point p) { return quarterTurnAbout(centre, p, direction); });
}

Point transformCentre(const itemRec_t& item) {
    const PointList& p = item.points;
    if (p.empty())
        return {item.body.refX1, item.body.refY1};
    if ((item.body.kind == ikPie || item.body.kind == ikArc) && p.size() >= 3) {
        const Point c = p[0].vertexStart, s = p[1].vertexStart, e = p[2].vertexStart;
        // The point sits on the bisector of the sweep: two thirds of the radius out for a pie, on
        // the arc itself for an arc.
        const double mid = angleOf(c, s) + arcSweep(c, s, e) / 2;
        const double r = distance(c, s) * (item.body.kind == ikPie ? 2.0 / 3.0 : 1.0);
        return polarOffset(c, r, mid);
    }
    // Other shapes use the mean of their start vertices, rounded. An empty list falls back to the
    // first start end.
    double sx = 0, sy = 0;
    for (const PointNode& n : p) {
        sx += n.vertexStart.x;
        sy += n.vertexStart.y;
    }
    return {roundHalfEven(sx / double(p.size())), roundHalfEven(sy / double(p.size()))};
}

} // namespace kelmora
