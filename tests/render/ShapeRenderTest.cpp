// Shape geometry (ellipses, polygons, stars, arcs, curves and their control points) and the pixels
// of the shape renderers: the fill rule, degenerate shapes and the 3-D hook.

#include "render/RenderFixture.h"
#include "render/ShapeFigure.h"
#include "render/ShapeGeometry.h"
#include "render/ShapePainter.h"
#include "render/SurfaceHooks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmora {
namespace {

using rendertest::Drawing;

// A coloured fill that is neither kFillSolid nor kFillClear, so the fill-rule test can check the
// centre pixel against this colour after conversion.
constexpr Colour kBlue = 0xFF0000;

double degrees(double d) {
    return d * kPi / 180;
}

// The side count must lie in 3 … kMaxPolygonSides for both polygons and stars; outside that range
// each function returns an empty vector rather than clamping.
TEST(ShapeGeometry, PolygonsAndStarsNeedThreeToAMillionSides) {
    const QPoint c(100, 70), p2(140, 70), p3(115, 70);
    EXPECT_TRUE(regularPolygonPoints(c, p2, 2).empty());
    EXPECT_TRUE(regularPolygonPoints(c, p2, kMaxPolygonSides + 1).empty());
    EXPECT_EQ(regularPolygonPoints(c, p2, kMaxPolygonSides).size(), std::size_t(kMaxPolygonSides));
    EXPECT_TRUE(starPoints(c, p2, p3, 2).empty());
    EXPECT_TRUE(starPoints(c, p2, p3, kMaxPolygonSides + 1).empty());

    const std::vector<QPoint> square = regularPolygonPoints(c, p2, 4);
    // The radius is |c p2| = 40 and the first vertex is P2 itself; each next vertex is a quarter
    // turn on with y falling first, so the points run counter-clockwise as seen on screen.
    EXPECT_EQ(square, (std::vector<QPoint>{{140, 70}, {100, 30}, {60, 70}, {100, 110}}));
    const std::vector<QPoint> star = starPoints(c, p2, p3, 4);
    // A star has twice its side count in points: outer points at |c p2| = 40 alternate with inner
    // points at |c p3| = 15, half a step apart.
    ASSERT_EQ(star.size(), 8u);
    EXPECT_EQ(star[1], QPoint(111, 59)); // 15 at 45°
    EXPECT_EQ(star[2], QPoint(100, 30));
}

TEST(ShapePixels, PolygonsOutOfRangeDrawNothing) {
    struct Case {
        std::int32_t kind;
        int sides;
        bool drawn;
    };
    const Case cases[] = {
        {ikPolygon, 2, false}, {ikPolygon, 3, true}, {ikPolygon, kMaxPolygonSides + 1, false},
        {ikStar, 2, false},    {ikStar, 5, true},    {ikStar, kMaxPolygonSides + 1, false},
        {ikPolygon, -7, false}};
    for (const Case& c : cases) {
        Drawing d;
        itemRec_t& shape = d.shape(c.kind, {{100, 70}, {140, 70}, {115, 70}});
        shape.body.sides = c.sides;
        d.paintShape(shape);
        EXPECT_EQ(!d.blank(), c.drawn) << kindName(c.kind) << " with " << c.sides << " sides";
    }
}

TEST(ShapeGeometry, ArcsSweepCounterClockwiseFromTheStart) {
    const QPoint c(100, 70);
    // From 350° to 10°: 20° through 0°, not 340° the other way.
    const std::vector<QPoint> arc =
        arcPoints(c, pointAtAngle(c, degrees(350), 50), pointAtAngle(c, degrees(10), 50));
    // A 20° sweep at one point per π/200 gives round(22.2) = 22 points at most; neighbours that
    // round to the same pixel at radius 50 are merged, so fewer may remain.
    EXPECT_GE(arc.size(), 15u);
    EXPECT_LE(arc.size(), 22u);
    for (QPoint p : arc) {
        // Every point lies within 10° of the positive x axis, where x ≥ 100 + 50 cos 10° ≈ 149.2.
        EXPECT_GE(p.x(), 149);
        EXPECT_NEAR(shapeDistance(c, p), 50, 0.75);
    }
    EXPECT_EQ(arc.front(), pointAtAngle(c, degrees(350), 50));
    EXPECT_EQ(arc.back(), pointAtAngle(c, degrees(10), 50));

    // P3 in the direction of P2: no sweep, just the start point twice.
    EXPECT_EQ(arcPoints(c, {130, 70}, {190, 70}), (std::vector<QPoint>{{130, 70}, {130, 70}}));
    // A half circle upwards: one point every 0.9°, none repeated at this radius.
    const std::vector<QPoint> half = arcPoints(c, {200, 70}, {20, 70});
    // round(π / (π / 200)) = 200 points; at radius 100 neighbours lie about 1.6 pixels apart, so
    // none are merged.
    EXPECT_EQ(half.size(), 200u);
    // The radius comes from the start point (100), and the end point (20, 70), 80 away, only gives
    // the direction, so the arc ends at (0, 70).
    EXPECT_EQ(half.back(), QPoint(0, 70));
    for (QPoint p : half)
        EXPECT_LE(p.y(), 70);
}

// The arc's points are found by rotation with exact recomputation near rounding boundaries; they
// must be the very points the polar formula gives for the accumulated angle, on any arc.
TEST(ShapeGeometry, ArcPointsByRotationEqualThePolarFormula) {
    // A fixed linear congruential sequence, so every run checks the same 3000 arcs.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (int trial = 0; trial < 3000; ++trial) {
        const QPoint centre(next(4000) - 2000, next(4000) - 2000);
        // The start sets a radius of up to about 14 000 while the end lies within about 1 400 of
        // the centre and only supplies the direction.
        const QPoint start(centre.x() + next(20001) - 10000, centre.y() + next(20001) - 10000);
        const QPoint end(centre.x() + next(2001) - 1000, centre.y() + next(2001) - 1000);
        // A point on the centre has no angle, so such draws are skipped.
        if (start == centre || end == centre)
            continue;
        // The same walk, every point from the polar formula.
        const double radius = shapeDistance(centre, start);
        const double alpha = shapeAngle(centre, start);
        double beta = shapeAngle(centre, end);
        // Adding a full turn makes the sweep run counter-clockwise from alpha to beta, as in the
        // 350° to 10° case giving 20°.
        if (alpha > beta)
            beta += 2 * kPi;
        double sweep = beta - alpha;
        if (sweep > 2 * kPi)
            sweep -= 2 * kPi;
        // At least two points, one per π/200 of sweep; a zero sweep gives m = 2: the start and the
        // end-angle point, which is how the earlier case yields (130, 70) twice.
        const int m = std::max(2, roundHalfEven(sweep / (kPi / 200)));
        std::vector<QPoint> expected{start};
        const double step = sweep / (m - 1);
        double angle = alpha;
        // Only the m − 2 inner points are accumulated by steps of sweep / (m − 1) and dropped when
        // they repeat the previous pixel.
        for (int j = 1; j <= m - 2; ++j) {
            angle += step;
            const QPoint p = pointAtAngle(centre, angle, radius);
            if (p != expected.back())
                expected.push_back(p);
        }
        // The last point comes from beta directly, not the accumulated angle, and is pushed even
        // when it equals the point before it.
        expected.push_back(pointAtAngle(centre, beta, radius));
        ASSERT_EQ(arcPoints(centre, start, end), expected) << "trial " << trial;
    }
}

TEST(ShapePixels, PieFrom350To10DegreesIsANarrowWedgeToTheRight) {
    Drawing d;
    const QPoint c(100, 70);
    const QPoint from = pointAtAngle(c, degrees(350), 50), to = pointAtAngle(c, degrees(10), 50);
    const itemRec_t& pie = d.shape(ikPie, {{100, 70}, {from.x(), from.y()}, {to.x(), to.y()}});
    d.paintShape(pie);
    EXPECT_TRUE(d.painted(140, 70));
    // (145, 66) is about 5° above the axis, inside the ±10° wedge.
    EXPECT_TRUE(d.painted(145, 66));
    EXPECT_FALSE(d.painted(140, 60)); // 14°
    EXPECT_FALSE(d.painted(60, 70));
    EXPECT_FALSE(d.painted(100, 40));
    EXPECT_FALSE(d.painted(100, 100));
}

TEST(ShapePixels, FillRuleOfClosedShapes) {
    // A 100 x 60 box with an 11-pixel outline (3 mm). "Solid" ignores the width: outlined 1 pixel wide.
    struct Case {
        std::int32_t kind;
        std::int32_t style;
        std::int32_t fill;
        bool outsideInked; // 3 pixels outside the top edge, inside the wide pen
        bool centreInked;
    };
    const Case cases[] = {
        {ikRectangle, 0, kFillSolid, false, true}, {ikSpline, 2, kFillSolid, false, true},
        {ikRectangle, 0, kFillClear, true, false}, {ikRectangle, 0, kBlue, true, true},
        {ikSpline, 0, kFillSolid, true, false}, // open splines ignore the fill
    };
    for (const Case& c : cases) {
        Drawing d;
        itemRec_t& shape = d.shape(c.kind, {{50, 40}, {150, 40}, {150, 100}, {50, 100}}, c.fill);
        shape.body.shapeStyle = c.style;
        shape.body.lineWidth = 3.0;
        d.paintShape(shape);
        const std::string name = std::string(kindName(c.kind)) + " style " + std::to_string(c.style) +
                                 " fill " + std::to_string(c.fill);
        EXPECT_TRUE(d.painted(100, 40)) << name;
        EXPECT_EQ(d.painted(100, 37), c.outsideInked) << name;
        EXPECT_EQ(d.painted(100, 70), c.centreInked) << name;
        if (c.fill == kBlue) {
            // The fill is painted in exactly the converted colour, with no blending against the
            // outline.
            EXPECT_EQ(d.image.pixel(100, 70), toQColor(kBlue).rgb()) << name;
        }
    }
}

TEST(ShapeFigure, DegeneratePointLists) {
    Drawing d;
    itemRec_t& one = d.shape(ikTriangle, {{10, 10}});
    // A single point gives no figure at all.
    EXPECT_EQ(shapeFigure(d.view, one).form, ShapeFigure::Form::Nothing);

    // Two points are a line, 1 pixel wide when the shape would be solid.
    itemRec_t& two = d.shape(ikCurve, {{10, 10}, {60, 30}});
    two.body.lineWidth = 3.0;
    ShapeFigure line = shapeFigure(d.view, two);
    EXPECT_EQ(line.form, ShapeFigure::Form::Polyline);
    // The default fill is solid, which overrides the 3 mm width with a 1-pixel pen; clearing the
    // fill restores the full 11 pixels.
    EXPECT_EQ(line.paint.penWidth, 1);
    two.body.fillColor = kFillClear;
    EXPECT_EQ(shapeFigure(d.view, two).paint.penWidth, 11);

    // A closed spline gets its closing point only when it has none.
    itemRec_t& open = d.shape(ikSpline, {{10, 10}, {60, 10}, {60, 50}});
    open.body.shapeStyle = 1;
    // Style 1 closes the spline: three points plus the appended first point make four.
    EXPECT_EQ(shapeFigure(d.view, open).points.size(), 4u);
    appendPoint(open.points).vertex = {10, 10};
    // Appending the first point by hand still leaves four, as no second closing point is added.
    EXPECT_EQ(shapeFigure(d.view, open).points.size(), 4u);
}

TEST(ShapeGeometry, EllipseBezierFromCentreAxisAndWidthPoint) {
    const QPoint c(100, 70);
    const EllipseBezier upright = ellipseBezier(c, {160, 70}, {100, 40});
    // The first point is the axis end reflected through the centre, 60 to the left.
    EXPECT_EQ(upright.points[0], QPoint(40, 70));
    EXPECT_EQ(upright.points[1], QPoint(40, 70 - 17)); // ky = round(60 × 0.276)
    EXPECT_EQ(upright.points[3], QPoint(100, 40));
    // Four cubic segments share ends, so 13 points in all, the last repeating the first.
    EXPECT_EQ(upright.points[12], upright.points[0]);
    EXPECT_EQ(upright.bounds, QRect(QPoint(40, 40), QPoint(160, 100)));

    struct Case {
        QPoint axisEnd, widthPoint;
        int a, b;
    };
    const Case cases[] = {
        {{101, 10}, {130, 80}, 60, 30}, // axis almost vertical: the width point's horizontal distance only
        {{130, 40}, {80, 50}, 42, 28},  // 45°: the exact foot of the perpendicular is the centre
        {{180, 71}, {120, 20}, 80, 50}, // axis almost horizontal: the vertical distance only
    };
    for (const Case& k : cases) {
        const EllipseBezier e = ellipseBezier(c, k.axisEnd, k.widthPoint);
        // Points 0 and 6 lie on the axis at distance a and point 3 on the other axis at distance
        // b.
        EXPECT_NEAR(shapeDistance(c, e.points[0]), k.a, 1.0);
        EXPECT_NEAR(shapeDistance(c, e.points[3]), k.b, 1.0);
        EXPECT_NEAR(shapeDistance(c, e.points[6]), k.a, 1.0);
    }
}

TEST(ShapePixels, CirclesAndEllipses) {
    Drawing d;
    const itemRec_t& circle = d.shape(ikCircle, {{60, 70}, {90, 70}});
    const itemRec_t& ring = d.shape(ikEllipse, {{170, 70}, {220, 70}, {170, 50}}, kFillClear);
    d.paintShape(circle);
    d.paintShape(ring);
    EXPECT_TRUE(d.painted(60, 70));
    EXPECT_TRUE(d.painted(89, 70));
    // The radius is |p1 p2| = 30, so x = 90 is the rim; x = 91 and y = 101 lie beyond it.
    EXPECT_FALSE(d.painted(91, 70));
    EXPECT_FALSE(d.painted(60, 101));
    EXPECT_FALSE(d.painted(170, 70)); // clear
    EXPECT_TRUE(d.painted(220, 70));
    EXPECT_TRUE(d.painted(170, 50));
    // The ellipse's minor semi-axis is 20, so y = 47 lies 3 pixels beyond its outline.
    EXPECT_FALSE(d.painted(170, 47));
}

// The cubic Bézier in Bernstein form over four consecutive points starting at p, used to sample
// each segment.
QPointF bezierAt(const QPoint* p, double t) {
    const double u = 1 - t;
    return u * u * u * QPointF(p[0]) + 3 * u * u * t * QPointF(p[1]) + 3 * u * t * t * QPointF(p[2]) +
           t * t * t * QPointF(p[3]);
}

TEST(CurveControls, ClosedCurveThroughTheCornersOfASquareBulgesTowardsItsCircle) {
    PointList nodes(4);
    const Point corners[4] = {{100, 20}, {150, 70}, {100, 120}, {50, 70}};
    for (int i = 0; i < 4; ++i)
        nodes[i].vertex = corners[i];
    computeCurveControls(nodes, 1, kDefaultCurveTension);
    // Controls lie on the tangents, t × the chord (19.5) from the anchor.
    EXPECT_EQ(nodes[0].handleOut, (Point{120, 20}));
    // A node's handleIn is the second control of the segment that leaves it, which is why it lies
    // next to the following anchor.
    EXPECT_EQ(nodes[3].handleIn, (Point{80, 20})); // the closing segment's second control
    EXPECT_EQ(nodes[1].handleOut, (Point{150, 90}));
    EXPECT_EQ(nodes[0].handleIn, (Point{150, 50}));

    std::vector<CurveNode> canvasNodes;
    for (const PointNode& n : nodes)
        canvasNodes.push_back(
            {{n.vertex.x, n.vertex.y}, {n.handleOut.x, n.handleOut.y}, {n.handleIn.x, n.handleIn.y}});
    const std::vector<QPoint> bezier = curveBezierPoints(canvasNodes, true);
    // Four segments of three new points each plus the starting anchor: 1 + 4 × 3 = 13.
    ASSERT_EQ(bezier.size(), 13u);
    EXPECT_EQ(bezier.back(), bezier.front());
    // Each segment starts every third point and shares its last point with the next.
    for (std::size_t s = 0; s + 3 < bezier.size(); s += 3)
        for (double t = 0; t <= 1; t += 0.125) {
            const QPointF p = bezierAt(&bezier[s], t);
            const double r = std::hypot(p.x() - 100, p.y() - 70);
            EXPECT_GE(r, 44.0); // well outside the square's sides (35.4 from the centre at their middle)
            // The corners lie on a circle of radius 50 around (100, 70), and the curve stays on or
            // just beyond it.
            EXPECT_LE(r, 50.5);
        }
}

TEST(CurveControls, OpenCurveEndsPointAtTheirNeighbours) {
    PointList nodes(3);
    nodes[0].vertex = {10, 10};
    nodes[1].vertex = {50, 10};
    nodes[2].vertex = {90, 50};
    computeCurveControls(nodes, 0, kDefaultCurveTension);
    // At an open end the control points straight at the neighbour, at the same ratio to the chord
    // as in the closed test: 11 of 40 here, and 11√2 of 40√2 back from the last anchor below.
    EXPECT_EQ(nodes[0].handleOut, (Point{21, 10}));
    EXPECT_EQ(nodes[1].handleIn, (Point{79, 39}));
}

TEST(CurveControls, RepeatedAnchorsDrawAsIfTheDuplicateWereAbsent) {
    const CurveNode a{{10, 10}, {20, 5}, {30, 5}}, b{{40, 10}, {50, 15}, {60, 15}},
        c{{70, 10}, {0, 0}, {0, 0}};
    // Its handles are arbitrary, as a repeated anchor is dropped together with its controls.
    const CurveNode duplicate{{10, 10}, {99, 99}, {98, 98}};
    const std::vector<CurveNode> plain{a, b, c}, repeated{a, duplicate, b, c};
    EXPECT_EQ(curveBezierPoints(repeated, false), curveBezierPoints(plain, false));
    // Three anchors make two segments: 1 + 2 × 3 = 7 points.
    EXPECT_EQ(curveBezierPoints(plain, false).size(), 7u);
}

TEST(ShapePixels, ArcGuidesAreDottedRedAndYellow) {
    Drawing d;
    const itemRec_t& arc = d.shape(ikArc, {{100, 70}, {140, 70}, {100, 30}});
    {
        Canvas canvas(d.image);
        paintShape(canvas, d.view, arc, 0);
        drawArcGuides(canvas, d.view, arc);
    }
    EXPECT_FALSE(d.painted(120, 50)); // an arc has no fill
    const QRgb red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0);
    // Along the radius to P2, skipping its end pixels, every pixel is one of the two dot colours.
    for (int x = 102; x < 138; ++x) {
        const QRgb pixel = d.image.pixel(x, 70);
        EXPECT_TRUE(pixel == red || pixel == yellow) << x;
    }
    // (100, 50) lies on the radius to P3.
    EXPECT_TRUE(d.image.pixel(100, 50) == red || d.image.pixel(100, 50) == yellow);
}

TEST(SurfaceHook, ItemsWithADepthGoToTheSurfaceRendererWhenOneIsInstalled) {
    int shapes = 0, bands = 0;
    surfaceRenderers().shape = [&](Canvas&, const RenderView&, const itemRec_t&, const ShapeFigure& figure,
                                   int depth) {
        EXPECT_EQ(figure.form, ShapeFigure::Form::Polygon);
        EXPECT_EQ(depth, 127);
        ++shapes;
    };
    surfaceRenderers().band = [&](Canvas&, const RenderView&, const itemRec_t&, const WideDash&, int) {
        ++bands;
    };
    struct Case {
        int depth;
        int lineWidthPx;
        int shapes, bands; // calls expected
    };
    // With depth 0 neither hook is called; with depth 127 the shape always is, but a 3-pixel line
    // is too narrow for the band hook and paints flat.
    for (const Case c : {Case{0, 6, 0, 0}, Case{127, 6, 1, 1}, Case{127, 3, 1, 0}}) {
        shapes = bands = 0;
        Drawing d;
        const itemRec_t& triangle = d.shape(ikTriangle, {{10, 10}, {60, 10}, {30, 50}});
        const itemRec_t& line = d.line({80, 20}, {200, 20}, rendertest::mmForPixels(c.lineWidthPx));
        d.paintShape(triangle, c.depth);
        d.paintLine(line, c.depth);
        EXPECT_EQ(shapes, c.shapes) << c.depth;
        EXPECT_EQ(bands, c.bands) << c.depth << " " << c.lineWidthPx;
        // The stub hooks draw nothing, so ink appears only where the flat path ran.
        EXPECT_EQ(d.painted(30, 20), c.shapes == 0);
        EXPECT_EQ(d.painted(100, 20), c.bands == 0);
    }
    // The installed hooks capture this test's counters by reference; clearing them keeps later
    // tests from reaching those counters and restores flat painting.
    surfaceRenderers() = {};
    Drawing d;
    d.paintShape(d.shape(ikTriangle, {{10, 10}, {60, 10}, {30, 50}}), 127);
    EXPECT_TRUE(d.painted(30, 20)); // no renderer installed: flat
}

TEST(DamagedItems, PaintWithoutCrashingOrStandingStill) {
    Drawing d(4.0);
    // Coordinates near the int limit, a NaN angle, widths of 2e9 and 1e300 and a pattern
    // definition with a negative segment count must each paint and return; only the far line is
    // expected to leave visible ink.
    itemRec_t& far = d.line({-2'000'000'000, 10}, {2'000'000'000, 30}, 0.0, patternDot);
    itemRec_t& noAngle = d.line({10, 10}, {50, 30}, 1.0, patternDash);
    noAngle.body.angle = std::nan("");
    itemRec_t& wide = d.line({10, 10}, {50, 30}, 1.0, patternCenter);
    wide.body.penWidth = 2'000'000'000;
    wide.body.outlineWidth = 1e300;
    itemRec_t& definition = *createItem(d.doc, -1);
    d.doc.setSubState(definition, subPatternDef);
    definition.pattern.segmentCount = -5;
    definition.pattern.segments[0] = -3.0;
    itemRec_t& customised = d.line({0, 20}, {60, 20}, 0.0, -1);
    itemRec_t& hugePen = d.shape(ikRectangle, {{5, 5}, {40, 5}, {40, 30}});
    hugePen.body.lineWidth = 1e300;
    itemRec_t& farCircle = d.shape(ikCircle, {{2'000'000'000, 0}, {-2'000'000'000, 0}});
    for (const itemRec_t* item : {&far, &noAngle, &wide, &customised})
        d.paintLine(*item);
    for (const itemRec_t* item : {&hugePen, &farCircle})
        d.paintShape(*item);
    EXPECT_TRUE(d.painted(100, 80)); // the far line crosses the canvas
}

} // namespace
} // namespace kelmora
