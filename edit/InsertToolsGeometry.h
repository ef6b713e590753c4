#pragma once
// The geometry the insert tools and the handle editor share, as pure functions of document points:
// the direction constraint of preset line directions, the point lists of each shape kind, the
// normalised ellipse, the boxes items get when they are made and when they are edited, and the
// attributes a new item takes from the current settings.

#include "core/ItemRecord.h"
#include "settings/Params.h"

#include <cstdint>

namespace kelmora {

// Moves `free` onto the line through `fixed` in direction `degrees` (negative: unchanged). Near
// horizontal and vertical directions copy a coordinate; steep directions keep the y of `free` and
// compute x by the cotangent, flat ones keep x and compute y by the tangent.
Point constrainDirection(Point fixed, Point free, double degrees);

// A point node whose every position is `p`.
PointNode nodeAt(Point p);
// The vector of length |from to| in direction dir(from→to) + 90°.
Point quarterTurnVector(Point from, Point to);
Point plus(Point a, Point b);
Point minus(Point a, Point b);

// Square on the edge a→m: a, m, m + n, a + n (n = quarterTurnVector(a, m)).
PointList squareNodes(Point a, Point m);
// Rectangle on the edge a→b with its third corner at `mouse` constrained perpendicular to a→b at b:
// a, b, c, c + (a − b).
PointList rectangleNodes(Point a, Point b, Point mouse);
// Centre, radius point r, r + n, centre + n (only the first two define the circle).
PointList circleNodes(Point centre, Point radiusPoint);
// Centre, v0, v1 … vs with vs = v0; only the centre and v0 when the side count is out of 3..1024000.
PointList polygonNodes(Point centre, Point first, std::int32_t sides);
// Centre, tip, p1 … p2n (tips at even k, valleys at odd k, p2n = tip); only the centre and the tip
// when the spike count is out of 3..1024000.
PointList starNodes(Point centre, Point tip, Point valley, std::int32_t spikes);
// Centre, start, and the end at the start's radius in the direction of `endDirection`.
PointList arcNodes(Point centre, Point start, Point endDirection);

// The two half axes of an ellipse: a = |centre axisEnd|, b = the distance of `widthPoint` from the axis
// line (to its foot).
struct EllipseAxes {
    double a = 0.0;
    double b = 0.0;
};
EllipseAxes ellipseAxes(Point centre, Point axisEnd, Point widthPoint);
// Swaps the axes of the ellipse centre, A, W when round(a) < round(b): point 2 goes to distance
// round(b) at dir(centre→A) + 90°, point 3 to round(a) at dir(centre→A) + 180°.
void normaliseEllipse(PointList& nodes);

// The counter-clockwise sweep from dir(centre→start) to dir(centre→end), in [0, 2π).
double arcSweep(Point centre, Point start, Point end);

// What the box rules need of the view: the item's pen width in pixels at the current zoom and half
// the marker size (the larger of half its width and half its height).
struct BoxGrowth {
    std::int32_t penPixels = 1;
    std::int32_t markerHalf = 4;
    std::int32_t grow() const { return penPixels > markerHalf ? penPixels : markerHalf; }
};

// The box a new shape gets (the extent of its points, curves with their control points; circles,
// polygons and arcs centre ± radius; stars centre ± the larger radius; pies their sampled sweep grown
// by 1 and the growth; ellipses centre ± the larger rounded half axis + 1).
Rect creationBox(const itemRec_t& item, const BoxGrowth& growth);
// The box after a handle edit (circles centre ± radius, ellipses centre ± the larger half axis, stars
// centre ± the larger of points 2 and 3, pies and arcs their sweep box, other shapes the extent of
// their points grown by the growth).
Rect editBox(const itemRec_t& item, const BoxGrowth& growth);
// A shape's corners x1..y2 become the box, with the box fields, keeping its angle.
void storeShapeBox(itemRec_t& item, const Rect& box, const ScreenResolution& screen);

// A line or outline weight in millimetres as the stored pen width in pixels: at least 1.
std::int32_t penFor(double weightMm, const ScreenResolution& screen);

// Appends a pattern definition record holding the custom pattern's lengths, numbered below every
// definition the document holds, and returns its kind (the value a line's pattern names it by).
std::int32_t embedPatternDefinition(ItemList& document, const custPatternRec_t& custom);

// The attributes of a new shape from the settings: outline colour and weight, fill, pattern 0, any
// direction, sides, the closing mode, tension, shadow and 3-D surface.
void applyShapeSettings(itemRec_t& item, const currentState_t& state, std::int32_t shapeStyle,
                        const ScreenResolution& screen);
// The attributes of a new line. A custom pattern is embedded as a pattern definition record appended
// after the line, whose kind the line's pattern then names.
void applyLineSettings(ItemList& document, itemRec_t& line, const TParams& params);

} // namespace kelmora
