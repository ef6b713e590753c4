// Line patterns, the dash walk and the bands of wide lines, as geometry and as pixels.

#include "render/LineStyles.h"
#include "render/RenderFixture.h"
#include "settings/BuiltInLists.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <tuple>

namespace kelmora {
namespace {

using rendertest::Drawing;
using rendertest::mmForPixels;

std::vector<int> lengthsOf(const DashList& list) {
    return {list.lengths.begin(), list.lengths.begin() + list.count};
}

TEST(DashList, BuiltInPatternsScaleWithTheLineWidth) {
    struct Case {
        std::int32_t pattern;
        int widthPx; // at 96 pixels per inch
        double scale;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {patternDot, 1, 1.0, {1, 2}},
        {patternDot, 3, 1.0, {3, 6}},
        {patternDot, 1, 0.25, {1, 1}},  // w = 0 still moves
        {patternDash, 1, 0.25, {6, 2}}, // w = 0: the smallest dash and space
        {patternDash, 1, 1.0, {6, 2}},
        {patternDash, 2, 1.0, {12, 4}},
        {patternCenter, 1, 1.0, {6, 3, 2, 3}},
        {patternCenter, 1, 2.0, {12, 4, 4, 4}},
        {patternPhantom, 1, 1.0, {6, 3, 2, 3, 2, 3}},
        {patternSolid, 5, 1.0, {kSolidDashLength}},
        {7, 1, 1.0, {kSolidDashLength}}, // unknown codes draw solid
    };
    for (const Case& c : cases) {
        Drawing d;
        const itemRec_t& line = d.line({0, 0}, {10, 0}, mmForPixels(c.widthPx), c.pattern);
        EXPECT_EQ(lengthsOf(buildDashList(&d.doc, line, c.scale, d.view.screen)), c.expected)
            << "pattern " << c.pattern << ", " << c.widthPx << " px, scale " << c.scale;
    }
}

TEST(DashList, CustomPatternsComeFromTheDocumentsDefinitions) {
    Drawing d;
    itemRec_t& definition = *createItem(d.doc, -1);
    d.doc.setSubState(definition, subPatternDef);
    definition.pattern.segmentCount = 3;
    definition.pattern.segments[0] = 2.0; // 7.56 px
    definition.pattern.segments[1] = 1.0; // 3.78 px
    definition.pattern.segments[2] = 0.5; // 1.89 px
    // An ordinary item of the same kind code is not a definition.
    d.shape(-2, {});
    itemRec_t& line = d.line({0, 0}, {10, 0}, 0.0, -1);

    EXPECT_EQ(lengthsOf(buildDashList(&d.doc, line, 1.0, d.view.screen)), (std::vector<int>{8, 4, 2}));
    EXPECT_EQ(lengthsOf(buildDashList(&d.doc, line, 2.0, d.view.screen)), (std::vector<int>{16, 8, 4}));

    line.body.linePattern = -2;
    EXPECT_EQ(lengthsOf(buildDashList(&d.doc, line, 1.0, d.view.screen)), std::vector<int>{kSolidDashLength});

    // Lengths that all round to nothing would never move along the line.
    line.body.linePattern = -1;
    definition.pattern.segments[0] = definition.pattern.segments[1] = definition.pattern.segments[2] = 0.01;
    EXPECT_EQ(lengthsOf(buildDashList(&d.doc, line, 1.0, d.view.screen)), (std::vector<int>{1, 1, 1}));
}

TEST(DashWalk, DashEndsStayOnTheIdealLineAndTheLastEndsOnTheEndPoint) {
    const DashList dash = builtInDashList(patternDash, 1);
    const DashList custom{3, {7, 3, 5}};
    struct Case {
        QPoint p1, p2;
        DashList dashes;
    };
    const Case cases[] = {
        {{10, 10}, {910, 530}, dash}, {{500, 500}, {13, 7}, dash},
        {{0, 0}, {0, 1000}, custom},  {{40, 900}, {40, 3}, custom},
        {{3, 3}, {1003, 3}, custom},  {{0, 0}, {997, -411}, builtInDashList(patternPhantom, 3)},
    };
    for (const Case& c : cases) {
        const double angle = angleOf({c.p1.x(), c.p1.y()}, {c.p2.x(), c.p2.y()});
        const std::vector<DashSegment> dashes = walkDashes(c.p1, c.p2, angle, c.dashes);
        ASSERT_GT(dashes.size(), 20u);
        EXPECT_EQ(dashes.front().from, c.p1);
        // Every dash ends within rounding of the ideal point at its running length.
        double s = 0;
        for (std::size_t k = 0; k + 1 < dashes.size(); ++k) {
            const std::size_t dashesPerRepetition = std::size_t(c.dashes.count + 1) / 2;
            const int i = int(2 * (k % dashesPerRepetition));
            s += c.dashes.lengths[i];
            EXPECT_LE(std::abs(dashes[k].to.x() - (c.p1.x() + std::cos(angle) * s)), 0.5);
            EXPECT_LE(std::abs(dashes[k].to.y() - (c.p1.y() - std::sin(angle) * s)), 0.5);
            s += i + 1 < c.dashes.count ? c.dashes.lengths[i + 1] : 0;
        }
    }
    // The end falls inside a dash: that dash is cut at the end point.
    const std::vector<DashSegment> cut =
        walkDashes({0, 0}, {0, -45}, kPi / 2, builtInDashList(patternDash, 4));
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut.back(), (DashSegment{{0, -32}, {0, -45}}));
}

TEST(DashWalk, OnlyTheVisiblePartOfAVeryLongLineIsWalked) {
    const DashList dots = builtInDashList(patternDot, 1);
    const QRect canvas(0, 0, 200, 100);
    const QPoint p1(-1'000'000'000, 50), p2(1'000'000'000, 57);
    const double angle = angleOf({p1.x(), p1.y()}, {p2.x(), p2.y()});
    const std::vector<DashSegment> visible = walkDashes(p1, p2, angle, dots, canvas);
    ASSERT_FALSE(visible.empty());
    EXPECT_LT(visible.size(), 100u);

    // A shorter line: cutting to the canvas leaves every dash inside it where the full walk puts it.
    const QPoint q1(-5000, 20), q2(5000, 80);
    const double qAngle = angleOf({q1.x(), q1.y()}, {q2.x(), q2.y()});
    const std::vector<DashSegment> full = walkDashes(q1, q2, qAngle, dots);
    const std::vector<DashSegment> cut = walkDashes(q1, q2, qAngle, dots, canvas.adjusted(-10, -10, 10, 10));
    std::vector<DashSegment> inside;
    for (const DashSegment& dash : full)
        if (canvas.contains(dash.from) && canvas.contains(dash.to))
            inside.push_back(dash);
    std::vector<DashSegment> cutInside;
    for (const DashSegment& dash : cut)
        if (canvas.contains(dash.from) && canvas.contains(dash.to))
            cutInside.push_back(dash);
    EXPECT_EQ(cutInside, inside);
    EXPECT_GT(inside.size(), 50u);
}

TEST(LinePixels, ThinIsOnePixelAtZoomOneAndFourAtZoomFour) {
    // A band of width c at zoom 4 covers its centre row and c/2 rows on either side.
    struct Case {
        double zoom;
        int above, below;
    };
    for (const Case c : {Case{1.0, 0, 0}, Case{4.0, 2, 2}}) {
        Drawing d(c.zoom);
        const double thin = kLineWeights[0].value;
        const itemRec_t& line = d.line({5, 20}, {50, 20}, thin);
        d.paintLine(line);
        const int y = int(20 * c.zoom);
        EXPECT_EQ(d.paintedRows(int(30 * c.zoom)), std::pair(y - c.above, y + c.below)) << "zoom " << c.zoom;
    }
    // Shape outlines in "Thin" are exactly round(zoom) pixels wide.
    for (const double zoom : {1.0, 4.0}) {
        Drawing d(zoom);
        itemRec_t& square = d.shape(ikRectangle, {{5, 5}, {50, 5}, {50, 30}, {5, 30}}, kFillClear);
        square.body.lineWidth = kLineWeights[0].value;
        d.paintShape(square);
        const int top = d.paintedRows(int(25 * zoom)).first;
        EXPECT_EQ(top, int(5 * zoom) - int(zoom) / 2) << "zoom " << zoom;
        int thickness = 0;
        for (int y = top; d.painted(int(25 * zoom), y); ++y)
            ++thickness;
        EXPECT_EQ(thickness, int(zoom)) << "zoom " << zoom;
    }
}

TEST(LinePixels, PatternsAlternateDashesAndGapsFromTheStartPoint) {
    struct Case {
        std::int32_t pattern;
        int widthPx;
        std::vector<int> runs; // painted, gap, painted, ... from the start point
    };
    const Case cases[] = {
        {patternDot, 1, {1, 2, 1, 2, 1, 2}},
        {patternDash, 1, {6, 2, 6, 2, 6, 2}},
        {patternCenter, 1, {6, 3, 2, 3, 6, 3, 2, 3}},
        {patternPhantom, 1, {6, 3, 2, 3, 2, 3, 6, 3, 2, 3, 2, 3}},
        // A 3-pixel band: dashes of 3 and gaps of 6, each dash's band covering its start and end column.
        {patternDot, 3, {4, 5, 4, 5, 4, 5}},
    };
    for (const Case& c : cases) {
        Drawing d;
        const itemRec_t& line = d.line({10, 60}, {230, 60}, mmForPixels(c.widthPx), c.pattern);
        d.paintLine(line);
        EXPECT_EQ(d.runs(60, 10, int(c.runs.size())), c.runs)
            << "pattern " << c.pattern << ", " << c.widthPx << " px";
    }
}

// Thin lines drawn leftwards or upwards once left out their own start point and drew their end point,
// so every dot and dash sat one pixel towards the end. Each line now covers its start and leaves out its
// end in every direction: drawn backwards, a segment covers the pixels it covers forwards, except that
// its start pixel takes the place of its end pixel.
TEST(LinePixels, ThinLinesStartOnTheirStartPointInEveryDirection) {
    Drawing leftwards;
    leftwards.paintLine(leftwards.line({140, 60}, {100, 60}, 0.0));
    int first = -1, last = -1;
    for (int x = 0; x < leftwards.image.width(); ++x)
        if (leftwards.painted(x, 60)) {
            first = first < 0 ? x : first;
            last = x;
        }
    EXPECT_EQ(first, 101);
    EXPECT_EQ(last, 140);

    const std::pair<QPoint, QPoint> segments[] = {
        {{20, 30}, {200, 30}}, {{30, 10}, {30, 130}}, {{20, 20}, {220, 95}}, {{40, 10}, {90, 130}},
        {{20, 120}, {220, 15}}, {{200, 10}, {150, 130}}};
    for (const auto& [a, b] : segments) {
        QImage forwards(240, 140, QImage::Format_RGB32), backwards(240, 140, QImage::Format_RGB32);
        for (auto [image, from, to] : {std::tuple(&forwards, a, b), std::tuple(&backwards, b, a)}) {
            image->fill(Qt::white);
            Canvas canvas(*image);
            canvas.setThinPen(0);
            const QPoint points[2] = {from, to};
            canvas.polyline(points);
        }
        QImage expected = forwards;
        expected.setPixel(a, 0xFFFFFFFF);
        expected.setPixel(b, 0xFF000000);
        EXPECT_EQ(backwards, expected) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
    }
}

// Thin lines drawn rightwards or downwards keep the pixels of the platform's own aliased 1-pixel lines.
TEST(LinePixels, ThinLinesDrawnForwardsMatchThePlatformsLines) {
    std::uint32_t seed = 12345;
    const auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < 300; ++i) {
        QPoint a(next(200) + 20, next(100) + 20), b(next(200) + 20, next(100) + 20);
        const bool alongX = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
        if ((alongX && b.x() < a.x()) || (!alongX && b.y() < a.y()))
            std::swap(a, b);
        QImage ours(240, 140, QImage::Format_RGB32), platform(240, 140, QImage::Format_RGB32);
        ours.fill(Qt::white);
        platform.fill(Qt::white);
        {
            Canvas canvas(ours);
            canvas.setThinPen(0);
            const QPoint points[2] = {a, b};
            canvas.polyline(points);
        }
        {
            QPainter painter(&platform);
            QPen pen(Qt::black);
            pen.setWidth(1);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawPolyline(QPolygon({a, b}));
        }
        ASSERT_EQ(ours, platform) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
    }
}

TEST(LinePixels, BandsOfEvenAndOddWidthAboveAndBelowTheLine) {
    struct Case {
        int widthPx;
        bool rightToLeft;
        int above, below;
    };
    const Case cases[] = {
        {2, false, 1, 1},
        {4, false, 2, 2},
        {10, false, 5, 5},
        {3, false, 2, 1},
        {5, false, 2, 3},
        // Drawn the other way the far side is above.
        {5, true, 3, 2},
    };
    for (const Case& c : cases) {
        Drawing d;
        itemRec_t& line = c.rightToLeft ? d.line({200, 70}, {20, 70}, 0.0) : d.line({20, 70}, {200, 70}, 0.0);
        line.body.penWidth = c.widthPx;
        d.paintLine(line);
        EXPECT_EQ(d.paintedRows(100), std::pair(70 - c.above, 70 + c.below))
            << c.widthPx << " px" << (c.rightToLeft ? ", right to left" : "");
    }
}

TEST(LinePixels, TheLastDashEndsOnTheEndPoint) {
    // Dash on a 4-pixel line: dashes of 24, spaces of 8; each end falls inside the second dash.
    for (const int length : {40, 45, 50}) {
        Drawing d;
        const itemRec_t& horizontal = d.line({10, 40}, {10 + length, 40}, mmForPixels(4), patternDash);
        const itemRec_t& vertical = d.line({150, 10}, {150, 10 + length}, mmForPixels(4), patternDash);
        d.paintLine(horizontal);
        d.paintLine(vertical);
        EXPECT_TRUE(d.painted(10 + length, 40)) << length;
        EXPECT_FALSE(d.painted(11 + length, 40)) << length;
        EXPECT_TRUE(d.painted(150, 10 + length)) << length;
        EXPECT_FALSE(d.painted(150, 11 + length)) << length;
    }
}

TEST(LinePixels, OutlinedDashesAreHollowUntilTheOutlineFillsTheBand) {
    struct Case {
        int outlinePx;
        bool centreFilled;
        bool secondRowFilled;
    };
    // A 10-pixel band without fill: a 1-pixel outline is the band's own edge, a 2-pixel one adds an
    // inner outline, and from 5 pixels on the outline would meet in the middle, so the band is solid.
    for (const Case c : {Case{1, false, false}, Case{2, false, true}, Case{5, true, true}}) {
        Drawing d;
        itemRec_t& line = d.line({10, 60}, {230, 60}, mmForPixels(10), patternDash);
        line.body.fillColor = kFillClear;
        line.body.outlineWidth = c.outlinePx == 1 ? 0.0 : mmForPixels(c.outlinePx);
        d.paintLine(line);
        // The first dash runs from x = 10 to 70 and y = 55 to 65.
        for (int x = 10; x <= 70; x += 60) // both ends are edges
            EXPECT_EQ(d.paintedRows(x), std::pair(55, 65)) << c.outlinePx;
        EXPECT_TRUE(d.painted(40, 55)) << c.outlinePx;
        EXPECT_EQ(d.painted(40, 56), c.secondRowFilled) << c.outlinePx;
        EXPECT_EQ(d.painted(40, 60), c.centreFilled) << c.outlinePx;
        EXPECT_FALSE(d.painted(74, 60)) << "space after the first dash, outline " << c.outlinePx;
    }
}

} // namespace
} // namespace kelmora
