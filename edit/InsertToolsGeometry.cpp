/*
 * Builds the point lists and boxes of the shape kinds, and copies the current settings into a new
 * item. Each shape builder returns nodes made by nodeAt. creationBox and editBox pick a box rule
 * by item kind from the local helpers radiusBox, starBox, sweepExtent and pointExtent. All of
 * these collect coordinates in an Extent, which works in 64 bits and clamps to 32 bits only when
 * it turns into a Rect. Every function is pure except embedPatternDefinition and
 * applyLineSettings, which may append a record to the document.
 */
#include "edit/InsertToolsGeometry.h"

#include "core/ListQueries.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace kelmora {

namespace {

// Upper bound on side and spike counts; past it polygonNodes and starNodes return only two nodes,
// which also keeps their reserve calls bounded.
constexpr std::int32_t kMaxPoints = 1024000;

// Tolerance of 0.0001 degrees, so a preset of 90.00005 still counts as vertical.
bool nearDegrees(double a, double b) {
    return std::abs(a - b) <= 0.0001;
}

// The extent of a set of points, grown on every side.
struct Extent {
    // Starts inverted so empty() holds until the first add; the 64-bit fields let left - by or
    // right + by go past the int32 range before grown clamps them.
    std::int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    void add(Point p) {
        left = std::min<std::int64_t>(left, p.x);
        right = std::max<std::int64_t>(right, p.x);
        top = std::min<std::int64_t>(top, p.y);
        bottom = std::max<std::int64_t>(bottom, p.y);
    }
    bool empty() const { return left > right; }
    // An empty extent gives a default Rect. Example: left 10, right 20, by 4 gives 6 and 24.
    Rect grown(std::int64_t by) const {
        if (empty())
            return {};
        auto c = [](std::int64_t v) {
            return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
        };
        return {c(left - by), c(top - by), c(right + by), c(bottom + by)};
    }
};

// Square box of half side `radius`: centre (5,5) and radius 3 give (2,2,8,8).
Rect around(Point centre, std::int64_t radius) {
    Extent e;
    e.add(centre);
    return e.grown(radius);
}

std::int32_t roundedDistance(Point a, Point b) {
    return roundHalfEven(distance(a, b));
}

// Around the first point (the centre) through the second; the centre alone while there is none.
Rect radiusBox(const PointList& p) {
    const Point c = p[0].vertex;
    return p.size() < 2 ? around(c, 0) : around(c, roundedDistance(c, p[1].vertex));
}

// Around a star's centre out to the farther of its two radius points.
Rect starBox(const PointList& p) {
    const Point c = p[0].vertex;
    // The larger raw distance is taken before rounding, so the two radii are compared unrounded.
    double r = p.size() > 1 ? distance(c, p[1].vertex) : 0.0;
    if (p.size() > 2)
        r = std::max(r, distance(c, p[2].vertex));
    return around(c, roundHalfEven(r));
}

Extent pointExtent(const itemRec_t& item) {
    Extent e;
    // For curves the handles are added too, so the box covers control points that bend the drawn
    // curve outside its vertices.
    const bool curve = item.body.kind == ikCurve;
    for (const PointNode& node : item.points) {
        e.add(node.vertex);
        if (curve) {
            e.add(node.handleOut);
            e.add(node.handleIn);
        }
    }
    return e;
}

// The extent of the centre, the start and the sweep sampled just outside its radius, grown by 1.
Extent sweepExtent(const itemRec_t& item) {
    Extent e;
    // With fewer than three nodes there is no sweep yet, so the plain point extent is used.
    if (item.points.size() < 3)
        return pointExtent(item);
    const Point c = item.points[0].vertex;
    const Point s = item.points[1].vertex;
    const Point end = item.points[2].vertex;
    e.add(c);
    e.add(s);
    // One unit past the radius, so samples sit just outside the drawn rim.
    const double radius = distance(c, s) + 1.0;
    const double start = angleOf(c, s);
    const double sweep = arcSweep(c, s, end);
    // One step per π/200, which is 400 per full turn, and at least 2 steps; a quarter sweep of π/2
    // gives 100 steps, 101 samples.
    const int n = std::max(2, roundHalfEven(sweep / (kPi / 200)));
    for (int k = 0; k <= n; ++k)
        e.add(polarOffset(c, radius, start + sweep * k / n));
    return e;
}

} // namespace

Point plus(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

// Steep presets (rounded 45..135 or 225..315) use the cotangent and flat ones the tangent, so no
// division by a sine near zero happens. Example, fixed (0,0), free (10,3), 45°: x = 0 + 1·(0 − 3)
// = −3, giving (−3,3). For 30°: y = tan30°·(0 − 10) ≈ −5.77, giving (10,−6).
Point constrainDirection(Point fixed, Point free, double degrees) {
    if (degrees < 0)
        return free;
    if (nearDegrees(degrees, 0) || nearDegrees(degrees, 180))
        return {free.x, fixed.y};
    if (nearDegrees(degrees, 90) || nearDegrees(degrees, 270))
        return {fixed.x, free.y};
    const std::int32_t b = roundHalfEven(degrees);
    const double radians = degrees * kPi / 180.0;
    if ((b >= 45 && b <= 135) || (b >= 225 && b <= 315))
        return {roundHalfEven(fixed.x + std::cos(radians) / std::sin(radians) * (double(fixed.y) - free.y)),
                free.y};
    return {free.x, roundHalfEven(fixed.y + std::tan(radians) * (double(fixed.x) - free.x))};
}

// Every position, start copies and handles included, equals p, so the node has collapsed handles.
PointNode nodeAt(Point p) {
    PointNode node;
    node.vertex = node.vertexStart = node.handleOut = node.handleIn = node.handleOutStart =
        node.handleInStart = p;
    return node;
}

// The result's length is the from-to distance; it is applied as an offset with plus.
Point quarterTurnVector(Point from, Point to) {
    return polarOffset({0, 0}, distance(from, to), angleOf(from, to) + kPi / 2);
}

PointList squareNodes(Point a, Point m) {
    const Point n = quarterTurnVector(a, m);
    return {nodeAt(a), nodeAt(m), nodeAt(plus(m, n)), nodeAt(plus(a, n))};
}

// Converted to degrees and reduced with fmod; c is then the mouse held on the line through b in
// that direction. The fourth corner c + (a − b) closes the parallelogram: a (0,0), b (10,0), c
// (10,5) give (0,5).
PointList rectangleNodes(Point a, Point b, Point mouse) {
    double degrees = (angleOf(a, b) + kPi / 2) * 180.0 / kPi;
    degrees = std::fmod(degrees, 360.0);
    const Point c = constrainDirection(b, mouse, degrees);
    return {nodeAt(a), nodeAt(b), nodeAt(c), nodeAt(plus(c, minus(a, b)))};
}

PointList circleNodes(Point centre, Point radiusPoint) {
    const Point n = quarterTurnVector(centre, radiusPoint);
    return {nodeAt(centre), nodeAt(radiusPoint), nodeAt(plus(radiusPoint, n)), nodeAt(plus(centre, n))};
}

// Holds sides + 2 nodes: centre, v0, sides − 1 computed vertices, then v0 again to close. Four
// sides give six nodes.
PointList polygonNodes(Point centre, Point first, std::int32_t sides) {
    PointList nodes{nodeAt(centre), nodeAt(first)};
    if (sides < 3 || sides > kMaxPoints)
        return nodes;
    const double radius = distance(centre, first);
    const double start = angleOf(centre, first);
    nodes.reserve(std::size_t(sides) + 2);
    for (std::int32_t k = 1; k < sides; ++k)
        nodes.push_back(nodeAt(polarOffset(centre, radius, start + 2 * kPi * k / sides)));
    nodes.push_back(nodeAt(first));
    return nodes;
}

// Holds 2·spikes + 2 nodes at steps of π/spikes (36° for 5 spikes). Only the valley's distance
// counts; its direction is ignored.
PointList starNodes(Point centre, Point tip, Point valley, std::int32_t spikes) {
    PointList nodes{nodeAt(centre), nodeAt(tip)};
    if (spikes < 3 || spikes > kMaxPoints)
        return nodes;
    const double outer = distance(centre, tip);
    const double inner = distance(centre, valley);
    const double start = angleOf(centre, tip);
    nodes.reserve(std::size_t(spikes) * 2 + 2);
    for (std::int32_t k = 1; k < 2 * spikes; ++k)
        nodes.push_back(nodeAt(polarOffset(centre, k % 2 == 0 ? outer : inner, start + kPi * k / spikes)));
    nodes.push_back(nodeAt(tip));
    return nodes;
}

PointList arcNodes(Point centre, Point start, Point endDirection) {
    // Only the direction of endDirection counts; the end is put at the start's radius so both ends
    // lie on one circle.
    const Point end = polarOffset(centre, distance(centre, start), angleOf(centre, endDirection));
    return {nodeAt(centre), nodeAt(start), nodeAt(end)};
}

EllipseAxes ellipseAxes(Point centre, Point axisEnd, Point widthPoint) {
    // b is measured to the foot of the width point on the centre-to-axisEnd line, so the width
    // point may lie anywhere along that axis.
    const Point foot = projectOnLine(centre, axisEnd, widthPoint).foot;
    return {distance(centre, axisEnd), distance(widthPoint, foot)};
}

// Rounded axes are compared, and equal ones are left alone. Example: a = 3, b = 5 puts node 1 at 5
// along θ + 90° and node 2 at 3 along θ + 180°, so node 1 lies on the longer axis.
void normaliseEllipse(PointList& nodes) {
    if (nodes.size() < 3)
        return;
    const Point c = nodes[0].vertex;
    const Point a = nodes[1].vertex;
    const EllipseAxes axes = ellipseAxes(c, a, nodes[2].vertex);
    const std::int32_t ra = roundHalfEven(axes.a), rb = roundHalfEven(axes.b);
    if (ra >= rb)
        return;
    const double theta = angleOf(c, a);
    nodes[1] = nodeAt(polarOffset(c, rb, theta + kPi / 2));
    nodes[2] = nodeAt(polarOffset(c, ra, theta + kPi));
}

// Example: start at 3π/2 and end at π/2 give −π, wrapped to π.
double arcSweep(Point centre, Point start, Point end) {
    double sweep = angleOf(centre, end) - angleOf(centre, start);
    if (sweep < 0)
        sweep += 2 * kPi;
    return sweep;
}

Rect creationBox(const itemRec_t& item, const BoxGrowth& growth) {
    const PointList& p = item.points;
    // With no nodes the box collapses to the stored x1, y1 corner.
    if (p.empty())
        return {item.body.x1, item.body.y1, item.body.x1, item.body.y1};
    const Point c = p[0].vertex;
    switch (item.body.kind) {
    case ikCircle:
    case ikPolygon:
    case ikArc:
        return radiusBox(p);
    case ikStar:
        return starBox(p);
    case ikPie:
        return sweepExtent(item).grown(1 + growth.grow());
    case ikEllipse: {
        // An ellipse without its width point yet falls back to the point extent.
        if (p.size() < 3)
            return pointExtent(item).grown(0);
        const EllipseAxes axes = ellipseAxes(c, p[1].vertex, p[2].vertex);
        return around(c, std::max(roundHalfEven(axes.a) + 1, roundHalfEven(axes.b) + 1));
    }
    default:
        return pointExtent(item).grown(0);
    }
}

Rect editBox(const itemRec_t& item, const BoxGrowth& growth) {
    const PointList& p = item.points;
    // With no nodes the stored box fields are returned unchanged.
    if (p.empty())
        return {item.body.boxLeft, item.body.boxTop, item.body.boxRight, item.body.boxBottom};
    const Point c = p[0].vertex;
    switch (item.body.kind) {
    case ikCircle:
        return radiusBox(p);
    case ikEllipse: {
        if (p.size() < 3)
            break;
        const EllipseAxes axes = ellipseAxes(c, p[1].vertex, p[2].vertex);
        return around(c, roundHalfEven(std::max(axes.a, axes.b)));
    }
    case ikStar:
        return starBox(p);
    case ikPie:
    case ikArc:
        return sweepExtent(item).grown(1 + growth.grow());
    default:
        break;
    }
    return pointExtent(item).grown(growth.grow());
}

void storeShapeBox(itemRec_t& item, const Rect& box, const ScreenResolution& screen) {
    // The angle is saved before setDefiningPoints and written back after, so the item keeps it
    // whatever that call does.
    const double angle = item.body.angle;
    setDefiningPoints(item, {box.left, box.top}, {box.right, box.bottom}, screen);
    item.body.angle = angle;
}

// Example: 0.1 mm at 4 px/mm rounds 0.4 to 0, which is raised to 1.
std::int32_t penFor(double weightMm, const ScreenResolution& screen) {
    return std::max(1, roundHalfEven(weightMm * screen.pxPerMmX()));
}

namespace {

void applyShadow(ItemBody& b, const shadowBytes_t& shadow, std::int32_t surface) {
    b.shadowElevation = shadow.elevation;
    b.shadowFade = shadow.fade;
    b.shadowLightness = shadow.lightness;
    // Clamped before narrowing, so a surface of 300 is stored as 255, not wrapped.
    b.surface = std::uint8_t(std::clamp(surface, 0, 255));
}

// Only these kinds take the sides count from the settings; the others keep their own.
bool takesSides(std::int32_t kind) {
    return kind == ikCircle || kind == ikPolygon || kind == ikStar || kind == ikPie || kind == ikArc;
}

} // namespace

void applyShapeSettings(itemRec_t& item, const currentState_t& state, std::int32_t shapeStyle,
                        const ScreenResolution& screen) {
    ItemBody& b = item.body;
    b.lineColor = state.polycolor;
    b.lineWidth = state.polywidth;
    b.outlineWidth = state.polywidth;
    b.fillColor = state.polyfill;
    // −1 is the stored value for any direction, unlike lines, which take the preset direction.
    b.direction = -1.0;
    b.linePattern = 0;
    if (takesSides(b.kind))
        b.sides = state.polysides;
    b.shapeStyle = shapeStyle;
    b.curveTension = state.curveTension;
    applyShadow(b, state.shpoly, state.poplas);
    b.penWidth = penFor(state.polywidth, screen);
}

// Example: definitions −1 and −3 in the document give −4; with none, lowest stays 0 and the result
// is −1.
std::int32_t embedPatternDefinition(ItemList& document, const custPatternRec_t& custom) {
    // Pattern definitions are numbered downwards from -1, below every one the document holds.
    std::int32_t lowest = 0;
    for (const itemRec_t& record : document)
        if (record.body.subState == subPatternDef)
            lowest = std::min(lowest, record.body.kind);
    itemRec_t* definition = createItem(document, lowest - 1);
    document.setHistoryState(*definition, 0);
    document.setSubState(*definition, subPatternDef);
    PatternDefBody& pattern = definition->pattern;
    // The defaults of a new record share these bytes in the item layout; a definition holds only lengths.
    // Cleared as bytes: the packed lengths may sit at odd addresses, where no reference may bind.
    std::memset(reinterpret_cast<unsigned char*>(&pattern) + offsetof(PatternDefBody, segments), 0,
                sizeof(PatternDefBody::segments));
    std::fill(std::begin(pattern.reserved216), std::end(pattern.reserved216), std::uint8_t(0));
    // Negative counts become 0 and large ones kPatternLengthCount, so segments is never indexed
    // past its end.
    const std::int32_t count = std::clamp(custom.count, 0, kPatternLengthCount);
    for (std::int32_t i = 0; i < count; ++i)
        pattern.segments[i] = custom.lengthsMm[std::size_t(i)];
    pattern.segmentCount = count;
    return definition->body.kind;
}

void applyLineSettings(ItemList& document, itemRec_t& line, const TParams& params) {
    const currentState_t& state = params.state;
    ItemBody& b = line.body;
    b.lineColor = state.lineColor;
    b.lineWidth = state.lineWidth;
    b.direction = state.lineDirection;
    b.fillColor = state.lineFill;
    b.outlineWidth = state.lineOutline;
    applyShadow(b, state.shpoly, state.liplas);
    b.penWidth = penFor(state.lineWidth, document.screen());
    b.linePattern = 0;
    // Built-in patterns up to 5 are stored as they are; larger values mean a custom table entry.
    if (state.linePattern <= 5) {
        b.linePattern = state.linePattern;
        return;
    }
    const std::int32_t tab = state.linePatternTab;
    // The tab is 1-based; outside 1..kCustomEntryCount the line keeps pattern 0.
    if (tab < 1 || tab > kCustomEntryCount)
        return;
    b.linePattern = embedPatternDefinition(document, params.lists.patterns[std::size_t(tab - 1)]);
}

} // namespace kelmora
