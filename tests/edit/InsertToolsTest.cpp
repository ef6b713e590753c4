// The insert tools driven with the mouse and keyboard: every tool's click sequence makes an item with
// the points it should, holds and quick clicks, the line direction, the spline keys and Esc.

#include "EditHost.h"
#include "ToolCases.h"

#include "core/History.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace kelmora::edittest {
namespace {

void click(EditHost& host, Click c) {
    // A move first, as a real mouse makes, so the preview follows.
    QTest::mouseMove(&host, c.at);
    QTest::mouseClick(&host, Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier, c.at);
}

std::vector<Point> vertices(const itemRec_t& item) {
    std::vector<Point> out;
    for (const PointNode& n : item.points)
        out.push_back(n.vertex);
    return out;
}

class ToolSequence : public ::testing::TestWithParam<ToolCase> {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_P(ToolSequence, ClicksMakeTheItemAsOneUndoStep) {
    const ToolCase& c = GetParam();
    EditHost host;
    host.pick(c.tool);
    for (const Click& k : c.clicks)
        click(host, k);
    const auto items = host.items();
    ASSERT_EQ(items.size(), 1u);
    const itemRec_t& item = *items[0];
    EXPECT_EQ(item.body.kind, c.kind);
    if (c.kind == ikLine) {
        EXPECT_EQ((Point{item.body.x1, item.body.y1}), c.points[0]);
        EXPECT_EQ((Point{item.body.x2, item.body.y2}), c.points[1]);
    } else {
        EXPECT_EQ(item.body.shapeStyle, c.shapeStyle);
        EXPECT_EQ(vertices(item), c.points);
        // The box is where the item lies, the item ends deselected and the tool waits for the next one.
        EXPECT_LE(item.body.boxLeft, item.points[0].vertex.x);
        EXPECT_GE(item.body.boxRight, item.points[0].vertex.x);
    }
    EXPECT_EQ(item.body.selected, 0);
    EXPECT_EQ(host.tool().clickCount(), 0);
    EXPECT_EQ(host.tool().tool(), c.tool);
    // One undo step takes the whole item away.
    EXPECT_EQ(item.body.step, host.document().maxStep());
    undo(host.document());
    EXPECT_TRUE(host.items().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolSequence, ::testing::ValuesIn(toolCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class InsertTools : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_F(InsertTools, PolygonAndStarPointsFollowTheSidesAndSpikes) {
    EditHost host;
    host.pick(199);
    click(host, {{300, 300}});
    click(host, {{400, 300}});
    const itemRec_t& polygon = *host.items().back();
    ASSERT_EQ(polygon.points.size(), 7u); // centre, five corners and the first corner again
    EXPECT_EQ(polygon.points[1].vertex, (Point{400, 300}));
    EXPECT_EQ(polygon.points[6].vertex, (Point{400, 300}));
    EXPECT_EQ(polygon.points[2].vertex, polarOffset({300, 300}, 100, 2 * M_PI / 5));

    host.pick(105);
    click(host, {{300, 300}});
    click(host, {{330, 300}}); // valley radius 30
    click(host, {{300, 200}}); // tip straight up, radius 100
    const itemRec_t& star = *host.items().back();
    ASSERT_EQ(star.body.kind, ikStar);
    ASSERT_EQ(star.points.size(), 12u);
    EXPECT_EQ(star.points[0].vertex, (Point{300, 300}));
    EXPECT_EQ(star.points[1].vertex, (Point{300, 200}));
    EXPECT_EQ(star.points[11].vertex, (Point{300, 200}));
    for (std::size_t k = 2; k <= 10; ++k)
        EXPECT_NEAR(distance({300, 300}, star.points[k].vertex), k % 2 == 0 ? 30 : 100, 1.0) << k;
}

TEST_F(InsertTools, HeldPressIsTheFirstClickAndTheReleaseTheSecond) {
    EditHost host;
    host.pick(103);
    QTest::mousePress(&host, Qt::LeftButton, {}, {300, 300});
    QTest::qWait(260);
    QTest::mouseMove(&host, {340, 300});
    QTest::mouseMove(&host, {360, 300});
    QTest::mouseRelease(&host, Qt::LeftButton, {}, {360, 300});
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.items()[0]->points[0].vertex, (Point{300, 300}));
    EXPECT_EQ(host.items()[0]->points[1].vertex, (Point{360, 300}));

    // The same gesture with the triangle fixes the first edge and waits for the third corner.
    host.pick(100);
    QTest::mousePress(&host, Qt::LeftButton, {}, {100, 100});
    QTest::qWait(260);
    QTest::mouseMove(&host, {200, 100});
    QTest::mouseRelease(&host, Qt::LeftButton, {}, {200, 100});
    EXPECT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.tool().clickCount(), 2);
    click(host, {{150, 40}});
    ASSERT_EQ(host.items().size(), 2u);
    EXPECT_EQ(vertices(*host.items()[1]), (std::vector<Point>{{100, 100}, {200, 100}, {150, 40}}));
}

TEST_F(InsertTools, APressHeldStillBecomesTheFirstClickWithoutAMove) {
    EditHost host;
    host.pick(modes::LineTool);
    QTest::mousePress(&host, Qt::LeftButton, {}, {300, 300});
    EXPECT_EQ(host.tool().clickCount(), 0);
    QTest::qWait(260); // the hold timer, not a later mouse event, takes the press
    EXPECT_EQ(host.tool().clickCount(), 1);
    QTest::mouseRelease(&host, Qt::LeftButton, {}, {300, 300});
}

TEST_F(InsertTools, QuickClickStartsAtThePressPoint) {
    EditHost host;
    host.pick(100);
    QTest::mousePress(&host, Qt::LeftButton, {}, {100, 100});
    QTest::mouseRelease(&host, Qt::LeftButton, {}, {110, 105});
    ASSERT_EQ(host.tool().clickCount(), 1);
    EXPECT_EQ(host.tool().pendingPoints().front().vertex, (Point{100, 100}));
}

TEST_F(InsertTools, SecondClickOnTheFirstPoint) {
    EditHost host;
    host.pick(98);
    click(host, {{150, 150}});
    click(host, {{150, 150}});
    ASSERT_EQ(host.items().size(), 1u); // a zero-length line
    EXPECT_EQ(host.items()[0]->body.x1, host.items()[0]->body.x2);

    host.pick(103);
    click(host, {{300, 300}});
    click(host, {{300, 300}});
    EXPECT_EQ(host.items().size(), 1u); // the circle ignores it and waits
    EXPECT_EQ(host.tool().clickCount(), 1);
}

TEST_F(InsertTools, PresetLineDirection) {
    struct Case {
        double degrees;
        Point end;
    };
    // 90°: the end takes the start's x. 45° is steep: the end keeps the mouse's y, x by the cotangent.
    for (const Case& c : {Case{90, {100, 50}}, Case{45, {150, 50}}, Case{0, {180, 100}}}) {
        EditHost host;
        host.settings().state.lineDirection = c.degrees;
        host.pick(98);
        click(host, {{100, 100}});
        click(host, {{180, 50}});
        ASSERT_EQ(host.items().size(), 1u);
        EXPECT_EQ((Point{host.items()[0]->body.x2, host.items()[0]->body.y2}), c.end) << c.degrees;
        EXPECT_EQ(host.items()[0]->body.direction, c.degrees);
    }
}

TEST_F(InsertTools, CustomPatternIsEmbeddedAsAPatternDefinition) {
    EditHost host;
    host.settings().state.linePattern = 6;
    host.settings().state.linePatternTab = 2;
    host.settings().lists.patterns[1].count = 2;
    host.settings().lists.patterns[1].lengthsMm = {3.0, 1.5};
    host.pick(98);
    for (int n = 0; n < 2; ++n) {
        click(host, {{100, 100 + 50 * n}});
        click(host, {{200, 100 + 50 * n}});
    }
    std::vector<const itemRec_t*> definitions;
    for (const itemRec_t& r : host.document())
        if (r.body.subState == subPatternDef)
            definitions.push_back(&r);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0]->body.kind, -1);
    EXPECT_EQ(definitions[1]->body.kind, -2);
    EXPECT_EQ(definitions[1]->pattern.segmentCount, 2);
    EXPECT_DOUBLE_EQ(definitions[1]->pattern.segments[1], 1.5);
    EXPECT_EQ(host.items()[1]->body.linePattern, -2);
}

TEST_F(InsertTools, SplineKeys) {
    EditHost host;
    host.pick(109);
    // C needs three fixed points besides the floating one.
    click(host, {{100, 100}});
    click(host, {{200, 100}});
    QTest::mouseMove(&host, {250, 150});
    QTest::keyClick(&host, Qt::Key_C);
    EXPECT_TRUE(host.items().empty());
    click(host, {{200, 200}});
    QTest::mouseMove(&host, {150, 250});
    QTest::keyClick(&host, Qt::Key_C);
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(host.items()[0]->body.shapeStyle, 1);
    EXPECT_EQ(vertices(*host.items()[0]), (std::vector<Point>{{100, 100}, {200, 100}, {200, 200}}));

    // Enter ends the spline at the last turning point.
    click(host, {{400, 100}});
    click(host, {{500, 100}});
    QTest::mouseMove(&host, {550, 150});
    QTest::keyClick(&host, Qt::Key_Return);
    ASSERT_EQ(host.items().size(), 2u);
    EXPECT_EQ(vertices(*host.items()[1]), (std::vector<Point>{{400, 100}, {500, 100}}));

    // Backspace with one fixed point abandons the spline; the tool starts afresh.
    const std::int32_t steps = host.document().maxStep();
    click(host, {{100, 400}});
    QTest::mouseMove(&host, {150, 450});
    QTest::keyClick(&host, Qt::Key_Backspace);
    EXPECT_EQ(host.tool().clickCount(), 0);
    EXPECT_EQ(host.tool().tool(), 109);
    EXPECT_EQ(host.items().size(), 2u);
    EXPECT_EQ(host.document().maxStep(), steps);

    // A Shift-click with no spline started makes nothing.
    click(host, {{300, 400}, true});
    EXPECT_EQ(host.tool().clickCount(), 0);
    EXPECT_EQ(host.items().size(), 2u);
}

TEST_F(InsertTools, CurveGetsControlPointsFromTheTension) {
    EditHost host;
    host.pick(111);
    click(host, {{100, 100}});
    click(host, {{200, 100}});
    click(host, {{300, 100}, true});
    const itemRec_t& curve = *host.items()[0];
    // An open curve's first control point lies k·|P1 P2| from P1 towards P2.
    const double k = host.settings().state.curveTension;
    EXPECT_EQ(curve.points[0].handleOut, (Point{100 + roundHalfEven(100 * k), 100}));
}

TEST_F(InsertTools, EscThenMovingDrawsNothing) {
    EditHost host;
    host.pick(100);
    click(host, {{100, 100}});
    QTest::mouseMove(&host, {200, 150});
    EXPECT_FALSE(host.tool().previewRect().isEmpty());
    QTest::keyClick(&host, Qt::Key_Escape);
    const QImage before = host.canvas().image.copy();
    QTest::mouseMove(&host, {250, 200});
    QTest::mouseMove(&host, {300, 250});
    EXPECT_EQ(host.canvas().image, before);
    EXPECT_TRUE(host.tool().previewRect().isEmpty());
    EXPECT_EQ(host.tool().clickCount(), 0);
    EXPECT_TRUE(host.items().empty());
}

TEST_F(InsertTools, PreviewRestoresOnlyItsSaveUnderArea) {
    EditHost host;
    host.pick(103);
    const QImage clean = host.canvas().image.copy();
    click(host, {{300, 300}});
    const int repaints = host.fullRepaints;
    QTest::mouseMove(&host, {340, 300});
    const QRect first = host.tool().previewRect();
    QTest::mouseMove(&host, {320, 300});
    EXPECT_EQ(host.fullRepaints, repaints);
    EXPECT_LT(host.tool().previewRect().width(), first.width());
    // Outside the preview the canvas is as it was: the larger circle left no trace.
    QImage now = host.canvas().image.copy();
    QPainter(&now).drawImage(host.tool().previewRect().topLeft(), clean.copy(host.tool().previewRect()));
    EXPECT_EQ(now, clean);
}

} // namespace
} // namespace kelmora::edittest
