// The canvas editor inside the program's own document window (TSandbox in the main window): the
// mouse and keys reach it through the window's paint surface, the toolbar modes through the main
// window, and Undo through the window's command.

#include "ToolCases.h"
#include "ui/UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "core/ListQueries.h"
#include "edit/CanvasEditor.h"
#include "edit/GridSnap.h"
#include "edit/InsertTools.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace kelmora::edittest {
namespace {

// Fixture giving each test a fresh document window from the main-window fixture, with an 800 by
// 600 pixel canvas; the window pointer is owned by the fixture's document list, not by the test.
class SandboxEditing : public ::testing::Test {
protected:
    // The application object is made once for the whole suite, before any fixture builds a window.
    static void SetUpTestSuite() { uitest::ensureApplication(); }

    void SetUp() override {
        // A null window makes ASSERT_NE fail inside SetUp, and gtest then does not run the test
        // body.
        window = f.documents().newDocument();
        ASSERT_NE(window, nullptr);
        uitest::makePixelCanvas(window, 800, 600);
        // The tools' points land exactly where the test clicks, not on the items drawn before.
        f.window->params().state.snapItems = 0;
    }

    QWidget* surface() { return window->documentView().surface(); }
    // Test points are in document coordinates; the window maps them to the surface's widget pixels
    // before any mouse event is sent.
    QPoint at(Point p) { return window->toCanvas(p); }
    void pick(int mode) { f.window->setMode(mode, false); }
    void click(Click c) {
        // The pointer is moved to the point first, so the surface gets a move event before the
        // press and release.
        QTest::mouseMove(surface(), at({c.at.x(), c.at.y()}));
        QTest::mouseClick(surface(), Qt::LeftButton, c.shift ? Qt::ShiftModifier : Qt::NoModifier,
                          at({c.at.x(), c.at.y()}));
    }
    // Press at from, one move at the integer midpoint, then a move to the end and the release;
    // from (50,50) to (520,380) passes (285,215). The modifiers are held on press and release
    // only.
    void drag(Point from, Point to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseMove(surface(), at(from));
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, at(from));
        QTest::mouseMove(surface(), at({(from.x + to.x) / 2, (from.y + to.y) / 2}));
        QTest::mouseMove(surface(), at(to));
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, at(to));
    }
    // Live drawable items in document order, skipping hidden ones, ones being edited and records
    // whose subState is not subItem; the tests count and inspect these.
    std::vector<itemRec_t*> items() {
        std::vector<itemRec_t*> out;
        for (itemRec_t& item : window->document())
            if (item.body.subState == subItem && !item.body.hidden && !item.body.editing &&
                isDrawable(item.body.kind))
                out.push_back(&item);
        return out;
    }

    uitest::MainWindowFixture f;
    TSandbox* window = nullptr;
};

TEST_F(SandboxEditing, EveryToolMakesItsItemThroughTheWindow) {
    for (const ToolCase& c : toolCases()) {
        SCOPED_TRACE(c.name);
        const std::size_t before = items().size();
        pick(c.tool);
        for (const Click& k : c.clicks)
            click(k);
        const auto now = items();
        // A case that adds no item or more than one stops the test here, since now.back() would
        // otherwise be the wrong item.
        ASSERT_EQ(now.size(), before + 1);
        const itemRec_t& item = *now.back();
        EXPECT_EQ(item.body.kind, c.kind);
        // Lines are checked by their two end fields, every other kind by its point list and shape
        // style.
        if (c.kind == ikLine) {
            EXPECT_EQ((Point{item.body.x1, item.body.y1}), c.points[0]);
            EXPECT_EQ((Point{item.body.x2, item.body.y2}), c.points[1]);
        } else {
            std::vector<Point> points;
            for (const PointNode& n : item.points)
                points.push_back(n.vertex);
            EXPECT_EQ(points, c.points);
            EXPECT_EQ(item.body.shapeStyle, c.shapeStyle);
        }
        EXPECT_TRUE(window->canUndo());
    }
}

TEST_F(SandboxEditing, SelectingAndMovingTwoItemsIsOneUndoStep) {
    pick(98);
    click({{100, 100}});
    click({{200, 100}});
    pick(103);
    click({{400, 300}});
    click({{450, 300}});
    pick(20);
    // Ctrl-drag an area around both, then drag the circle's size marker: both move.
    drag({50, 50}, {520, 380}, Qt::ControlModifier);
    ASSERT_EQ(window->document().selectedItems().size(), 2u);
    EXPECT_EQ(f.window->mode(), 59);
    // Dragging the circle's marker at (450,300) by (20,20) shifts both items: the line start goes
    // from (100,100) to (120,120), the circle's first point from (400,300) to (420,320).
    drag({450, 300}, {470, 320});
    auto now = items();
    ASSERT_EQ(now.size(), 2u);
    for (const itemRec_t* item : now) {
        if (item->body.kind == ikLine)
            EXPECT_EQ((Point{item->body.x1, item->body.y1}), (Point{120, 120}));
        else
            EXPECT_EQ(item->points[0].vertex, (Point{420, 320}));
    }
    // A single undo restores both items, so the move of two was recorded as one step.
    window->undo();
    for (const itemRec_t* item : items()) {
        if (item->body.kind == ikLine)
            EXPECT_EQ(item->body.x1, 100);
        else
            EXPECT_EQ(item->points[0].vertex, (Point{400, 300}));
    }
}

TEST_F(SandboxEditing, CopyToClipboardPutsTheDraggedAreaThereOnceAndClearsIt) {
    pick(103);
    click({{200, 150}});
    click({{260, 150}});
    pick(20);
    EXPECT_FALSE(window->hasAreaToCopy());
    drag({100, 80}, {340, 240}, Qt::ControlModifier);
    ASSERT_TRUE(window->hasAreaToCopy());
    // The area is in canvas pixels: the copied image must have its size, and its pixel at
    // (200,150) less the area's corner must match the tile.
    const QRect area = window->editor()->lastAreaRect();

    QGuiApplication::clipboard()->clear();
    window->copyToClipboard();
    // Pending events are processed before the clipboard is read back.
    QCoreApplication::processEvents();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), area.size());
    EXPECT_EQ(copied.pixel(200 - area.left(), 150 - area.top()),
              window->documentView().tile().image.pixel(200, 150));
    EXPECT_FALSE(window->hasAreaToCopy()) << "the area is used up";
}

TEST_F(SandboxEditing, ClickSelectsAndTheModeFollowsTheKind) {
    pick(110); // a solid
    click({{100, 100}});
    click({{200, 100}});
    click({{150, 200}, true});
    pick(20);
    // (150,100) lies on the solid's edge from (100,100) to (200,100), so it is selected and the
    // mode becomes 210; the empty point (600,500) then clears it and the mode returns to 20.
    click({{150, 100}});
    ASSERT_EQ(window->document().selectedItems().size(), 1u);
    EXPECT_EQ(f.window->mode(), 210);
    click({{600, 500}});
    EXPECT_TRUE(window->document().selectedItems().empty());
    EXPECT_EQ(f.window->mode(), 20);
}

} // namespace
} // namespace kelmora::edittest
