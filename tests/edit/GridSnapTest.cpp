// Snapping to gridlines and the gridlines' own edits: moved with the items on them, inserted with
// Shift, deleted, reset to equal distances and extended when the canvas grows.

#include "EditHost.h"

#include "core/History.h"
#include "edit/GridAnchors.h"
#include "edit/GridCommands.h"
#include "edit/GridSnap.h"
#include "edit/GridSnapPage.h"
#include "edit/InsertToolsGeometry.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kelmora::edittest {
namespace {

// Fixture with one EditHost per test, in pixels with gridlines every 100. The widget application
// is made once for the suite, before any host is built.
class Grid : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }

    HeaderBody& header() { return host.document().header()->header; }
    // Dereferences the result without a check, so the page must have a gridline record.
    itemRec_t& gridlines() { return *visibleGridlines(host.document()); }
    // The move comes first so the editor sees the position before the press.
    void clickAt(QPoint at, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseMove(&host, at);
        QTest::mouseClick(&host, Qt::LeftButton, modifiers, at);
    }
    // The anchor strips take viewport pixels; the host shows the page from its corner.
    void stripDrag(QPoint from, QPoint to) {
        // Drives the anchor editor directly with viewport points. The first move hovers the
        // anchor, and the midway move makes the drag pass an intermediate position before the
        // release.
        GridAnchorEditor& strip = host.editor().anchors();
        strip.mouseMove(from, {}, {});
        strip.mousePress(from, Qt::LeftButton, {});
        strip.mouseMove((from + to) / 2, Qt::LeftButton, {});
        strip.mouseMove(to, Qt::LeftButton, {});
        strip.mouseRelease(to, Qt::LeftButton, {});
    }

    EditHost host; // pixels, gridlines every 100 from the page's edge
};

// Only x is snapped here: 149 is 49 from 100 and 51 from 200, so it goes to 100. 151 goes to 200,
// and -20 goes to the first gridline at 0. The y values stay as they are.
TEST_F(Grid, SnapsToTheNearestGridlineInTheDirectionsSwitchedOn) {
    header().snapH = 1;
    header().showGridlinesH = header().showGridlinesV = 0; // snapping works with the gridlines hidden
    const Point base{0, 0};
    struct Case {
        Point in, out;
    };
    for (const Case& c : {Case{{149, 37}, {100, 37}}, Case{{151, 37}, {200, 37}}, Case{{-20, 5}, {0, 5}}})
        EXPECT_EQ(snapPoint(host.document(), plus(base, c.in), 1.0), c.out);
    // A deleted gridline stays in the record but is not snapped to.
    ASSERT_TRUE(deleteGridline(host.document(), GridAxis::X, 2)); // the one at 200
    EXPECT_EQ(gridlines().gridX.size(), 9u);
    // With 200 deleted, 190 lies 90 from 100 and 110 from 300, so it goes to 100.
    EXPECT_EQ(snapPoint(host.document(), {190, 0}, 1.0).x, 100);
    header().snapV = 1;
    // snapV now also rounds y: 260 is 40 from 300 and 60 from 200.
    EXPECT_EQ(snapPoint(host.document(), {190, 260}, 1.0), (Point{100, 300}));
}

// Tool 98 makes a line. With both snaps on, (149, 151) rounds to (100, 200) and (351, 249) rounds
// to (400, 200).
TEST_F(Grid, ToolClicksAreSnapped) {
    header().snapH = header().snapV = 1;
    host.pick(98);
    clickAt({149, 151});
    clickAt({351, 249});
    ASSERT_EQ(host.items().size(), 1u);
    const ItemBody& b = host.items()[0]->body;
    EXPECT_EQ((Point{b.x1, b.y1}), (Point{100, 200}));
    EXPECT_EQ((Point{b.x2, b.y2}), (Point{400, 200}));
}

TEST_F(Grid, ItemsOnAMovedGridlineMoveWithItAndSnapToItsNewPlace) {
    // Strip positions are page positions plus this offset, so each strip point below adds it.
    const std::int32_t offset = gridOffsetX(header(), 1.0);
    host.pick(98);
    clickAt({102, 100}); // 2 from the gridline at 100: attached
    clickAt({102, 300});
    clickAt({303, 400}); // 3 from the gridline at 300: not attached
    clickAt({350, 400});
    // Taken before the drag so the check after it can count exactly one new step.
    const std::int32_t steps = host.document().maxStep();
    // Drag the anchor of the gridline at 100 (the strip shows the page from its edge) to 140.
    stripDrag({100 + offset, 5}, {140 + offset, 5});
    EXPECT_EQ(gridlines().gridX[1].position, 140 + offset);
    const itemRec_t* attached = nullptr;
    const itemRec_t* apart = nullptr;
    for (itemRec_t* item : host.items())
        (item->body.y1 == 100 ? attached : apart) = item;
    ASSERT_TRUE(attached && apart);
    EXPECT_EQ(attached->body.x1, 142);
    EXPECT_EQ(attached->body.x2, 142);
    EXPECT_EQ(apart->body.x1, 303);
    // The gridline and the items on it move in one step.
    EXPECT_EQ(host.document().maxStep(), steps + 1);

    // New clicks now snap to the moved gridline: 131 is 9 from 140 and 69 from 200.
    header().snapH = 1;
    host.pick(98);
    clickAt({131, 500});
    clickAt({250, 500});
    EXPECT_EQ(host.items().back()->body.x1, 140);

    undo(host.document()); // the new line
    undo(host.document()); // the gridline and the line on it
    // One undo returns both the gridline to 100 and the attached line to 102.
    EXPECT_EQ(visibleGridlines(host.document())->gridX[1].position, 100 + offset);
    for (itemRec_t* item : host.items())
        EXPECT_EQ(item->body.x1, item->body.y1 == 100 ? 102 : 303);
}

TEST_F(Grid, ShiftClickOnTheStripInsertsAPlainClickDoesNot) {
    const std::int32_t offset = gridOffsetX(header(), 1.0);
    GridAnchorEditor& strip = host.editor().anchors();
    const std::size_t before = gridlines().gridX.size();
    strip.mousePress({150 + offset, 5}, Qt::LeftButton, {});
    strip.mouseRelease({150 + offset, 5}, Qt::LeftButton, {});
    // A plain click on empty strip space adds no gridline.
    EXPECT_EQ(gridlines().gridX.size(), before);
    strip.mousePress({150 + offset, 5}, Qt::LeftButton, Qt::ShiftModifier);
    strip.mouseRelease({150 + offset, 5}, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(gridlines().gridX.size(), before + 1);
    // The new gridline at 150 lies between those at 100 and 200, so it takes index 2.
    EXPECT_EQ(gridlines().gridX[2].position, 150 + offset);
    // The Delete key takes the gridline under the mouse.
    strip.mouseMove({150 + offset, 5}, {}, {});
    // Hovering picks the gridline, and the Delete key reaches the editor through the host's
    // keyPressEvent.
    ASSERT_TRUE(strip.picked());
    QTest::keyClick(&host, Qt::Key_Delete);
    // The entry is marked deleted and stays in the list.
    EXPECT_TRUE(gridlines().gridX[2].deleted);
}

TEST_F(Grid, ResetMakesEqualDistancesAndTruncatesTheCount) {
    // A second host in millimetres, with 30 between gridlines.
    EditHost mm(2, 30); // millimetres
    HeaderBody& h = mm.document().header()->header;
    h.pageWidth = 100;
    // A page 100 wide holds gridlines at 30, 60 and 90, so three. The first is 30 scaled by
    // unitScaleX and rounded half to even, after the offset.
    ASSERT_TRUE(resetGridlines(mm.document(), GridAxis::X, 1.0));
    const itemRec_t* g = visibleGridlines(mm.document());
    ASSERT_EQ(g->gridX.size(), 3u);
    EXPECT_EQ(g->gridX[0].position, gridOffsetX(h, 1.0) + roundHalfEven(30 * h.unitScaleX));
    h.gridSpacingX = 35;
    // With 35 only 35 and 70 fit, so the list is cut to two. Undo restores the three.
    resetGridlines(mm.document(), GridAxis::X, 1.0);
    EXPECT_EQ(visibleGridlines(mm.document())->gridX.size(), 2u);
    undo(mm.document());
    EXPECT_EQ(visibleGridlines(mm.document())->gridX.size(), 3u);
}

TEST_F(Grid, GrowingTheCanvasAddsGridlinesOutToTheNewEdge) {
    const std::size_t before = gridlines().gridX.size(); // 0 … 800
    // Widening to 1050 adds gridlines at 900 and 1000, but not 1100, which lies past the new edge.
    header().pageWidth = 1050;
    updateHeaderGeometry(*host.document().header());
    host.editor().canvasGrown(Qt::Horizontal);
    ASSERT_EQ(gridlines().gridX.size(), before + 2);
    EXPECT_EQ(gridlines().gridX.back().position, gridOffsetX(header(), 1.0) + 1000);
    EXPECT_EQ(gridlines().gridY.size(), 7u); // the other direction is left alone
}

TEST_F(Grid, GrowingTheCanvasContinuesBeyondADeletedLastGridline) {
    const std::size_t before = gridlines().gridX.size();
    const std::int32_t lastPosition = gridlines().gridX.back().position;
    // The last gridline, at 800, is deleted before the canvas grows.
    ASSERT_TRUE(deleteGridline(host.document(), GridAxis::X, before - 1));
    header().pageWidth = 1050;
    updateHeaderGeometry(*host.document().header());
    host.editor().canvasGrown(Qt::Horizontal);
    // Nothing comes back in the deleted gridline's place: the new ones follow it.
    const GridAnchorList& after = gridlines().gridX;
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_TRUE(after[before - 1].deleted);
    // The new gridlines step by 100 from the deleted one's position.
    EXPECT_EQ(after[before].position, lastPosition + 100);
    EXPECT_EQ(after[before + 1].position, lastPosition + 200);
}

TEST_F(Grid, PerimeterPointSnapsOnlyWhenCloseToAGridline) {
    // A host with gridlines every 50 and only horizontal snapping.
    EditHost host50(1, 50);
    host50.document().header()->header.snapH = 1;
    host50.document().header()->header.snapV = 0;
    itemRec_t item;
    item.body.kind = ikTriangle;
    item.points = {nodeAt({103, 0}), nodeAt({204, 10}), nodeAt({150, 60})};
    // Each point is snapped on its own, only in x, and only within the closeness checked below.
    snapPointList(host50.document(), item, 1.0);
    EXPECT_EQ(item.points[0].vertex.x, 100); // 3 / 50 < 0.07
    EXPECT_EQ(item.points[1].vertex.x, 204); // 4 / 50 = 0.08
    EXPECT_EQ(item.points[2].vertex.x, 150);
}

// Replaces the message box in the test: it records the text it was shown and returns the button it
// was made with.
class Answer : public MessageAsker {
public:
    explicit Answer(int button) : button_(button) {}
    int ask(const QString&, const QString& text, QMessageBox::Icon, QMessageBox::StandardButtons) override {
        asked = text;
        return button_;
    }
    QString asked;

private:
    int button_;
};

TEST_F(Grid, MenusSetTheFlagsAndResetAsksFirst) {
    // Choosing Horizontal in the snap menu sets snapH alone.
    chooseGrid(host, GridMenu::Snap, GridChoice::Horizontal);
    EXPECT_EQ(header().snapH, 1);
    EXPECT_EQ(header().snapV, 0);
    chooseGrid(host, GridMenu::Grid, GridChoice::None);
    EXPECT_EQ(gridChoiceOf(header(), GridMenu::Grid), GridChoice::None);
    // Pressing the grid button with true turns gridlines on in both directions.
    pressGridButton(host, GridMenu::Grid, true);
    EXPECT_EQ(gridChoiceOf(header(), GridMenu::Grid), GridChoice::Both);

    header().gridSpacingX = 50;
    const std::int32_t steps = host.document().maxStep();
    Answer no(QMessageBox::No);
    setMessageAsker(&no);
    // Answering No returns false and adds no step.
    EXPECT_FALSE(resetGridAxes(host, GridChoice::Horizontal));
    EXPECT_TRUE(no.asked.startsWith("Make the distances between the gridlines equal?"));
    EXPECT_EQ(host.document().maxStep(), steps);
    Answer yes(QMessageBox::Yes);
    setMessageAsker(&yes);
    EXPECT_TRUE(resetGridAxes(host, GridChoice::Both));
    // The asker is cleared because both answers are locals that end with this test.
    setMessageAsker(nullptr);
    EXPECT_EQ(gridlines().gridX.size(), 16u);        // 800 / 50
    EXPECT_EQ(gridlines().gridY.size(), 6u);         // 600 / 100
    EXPECT_EQ(host.document().maxStep(), steps + 2); // one step per axis
}

TEST_F(Grid, GridAndSnapPageForTheCurrentFileAndForNewFiles) {
    // Given the host, the page edits the current file's header. Given nullptr, it edits the
    // defaults for new files.
    TGridSnapPage page(host.settings(), &host);
    EXPECT_EQ(page.group(0).densityLabel->text(),
              uiText(Str::GridDensity) + " (" + uiText(Str::UnitPixels) + ")");
    EXPECT_EQ(page.group(0).density->text(), "100");
    // Spaces around the number are trimmed, so 40 is taken.
    page.group(0).density->setText(" 40 ");
    page.group(1).density->setText("forty"); // not a number: the old density stays
    page.group(1).snap->setChecked(true);
    ASSERT_TRUE(page.confirm());
    EXPECT_EQ(header().gridSpacingX, 40);
    EXPECT_EQ(header().gridSpacingY, 100);
    EXPECT_EQ(header().snapV, 1);
    // 800 / 40 gives 20 gridlines.
    EXPECT_EQ(gridlines().gridX.size(), 20u); // placed again at the new density
    EXPECT_EQ(gridlines().gridX[1].position - gridlines().gridX[0].position, 40);

    defaults_t& d = host.settings().state.defaults;
    // The units chosen here decide which unit's defaults the density is stored under.
    d.units = 2;
    TGridSnapPage newFiles(host.settings(), nullptr);
    // A comma as the decimal separator is read, giving 12.5.
    newFiles.group(0).density->setText("12,5");
    newFiles.group(0).showGridlines->setChecked(true);
    ASSERT_TRUE(newFiles.confirm());
    EXPECT_DOUBLE_EQ(defaultsOfUnit(d, 2).gridX, 12.5);
    EXPECT_EQ(d.showGridlinesH, 1);
}

} // namespace
} // namespace kelmora::edittest
