// Arranging on the real main window: the stacking keys, Format > Align and Distribute, the position
// and size fields of the fine-tune panels, and the names of the steps in the Edit menu.

#include "UiTestSupport.h"

#include "RenderDocuments.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"
#include "arrange/ArrangeCommands.h"
#include "arrange/PositionSize.h"
#include "arrange/PositionSizeBox.h"
#include "arrange/SelectionArrange.h"
#include "edit/CanvasEditor.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "finetune/FormatMenu.h"
#include "finetune/TUnibox.h"
#include "resources/ArrangeStrings.h"
#include "settings/QtText.h"
#include "shell/ModeSwitcher.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using namespace uitest;

// A window with a 400 x 300 pixel page, active, with the pointer tool.
struct ArrangeFixture {
    MainWindowFixture f;
    TSandbox* window = nullptr;
    std::vector<std::int32_t> items; // sequence numbers as drawn

    ArrangeFixture() {
        window = f.documents().newDocument();
        makePixelCanvas(window, 400, 300);
        f.window->setMode(modes::Pointer);
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    }
    ItemList& doc() { return window->document(); }
    std::int32_t add(std::int32_t kind, Point p1, Point p2) {
        itemRec_t* item = createNewItem(doc(), kind, window->editHooks());
        setDefiningPoints(*item, p1, p2, doc().screen());
        items.push_back(item->body.sequence);
        return item->body.sequence;
    }
    // The record that stands for the item drawn as `sequence` now.
    itemRec_t* now(std::int32_t sequence) {
        for (bool moved = true; moved;) {
            moved = false;
            for (itemRec_t& r : doc())
                if (r.body.subState == subItem && r.body.replaces == sequence && r.body.historyState == 1) {
                    sequence = r.body.sequence;
                    moved = true;
                    break;
                }
        }
        return findSequence(doc(), sequence);
    }
    void select(std::initializer_list<std::int32_t> sequences, int mode) {
        deselectAll(doc());
        for (std::int32_t s : sequences)
            doc().setSelected(*now(s), true);
        f.window->setMode(mode);
    }
    std::vector<std::int32_t> stack() {
        std::vector<std::int32_t> places;
        for (std::int32_t s : items)
            places.push_back(now(s)->body.stackOrder);
        return places;
    }
    void key(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window->documentView().surface(), Qt::Key(key), modifiers);
    }
    QAction* formatAction(Str submenu, Str caption) {
        QMenu* menu = &f.window->formatMenu();
        if (submenu != Str{0})
            for (QAction* a : menu->actions())
                if (a->menu() && a->text() == uiText(submenu))
                    menu = a->menu();
        for (QAction* a : menu->actions())
            if (a->text() == uiText(caption))
                return a;
        for (QAction* a : menu->actions()) // one level further: Align > Relative To
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == uiText(caption))
                        return b;
        ADD_FAILURE() << "no action " << uiText(caption).toStdString();
        return nullptr;
    }
};

TEST(ArrangeWindow, StackingKeysMoveOneStepOrToTheEndsAndUndoNamesTheStep) {
    ArrangeFixture a;
    for (int i = 0; i < 4; ++i)
        a.add(ikRectangle, {20 + 30 * i, 20}, {60 + 30 * i, 60});
    a.select({a.items[1]}, modes::MixedSelection);
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::int32_t> expected;
    };
    const Press presses[] = {
        {Qt::Key_Up, Qt::ControlModifier, {1, 3, 2, 4}},
        {Qt::Key_Up, Qt::ControlModifier, {1, 4, 2, 3}},
        {Qt::Key_Up, Qt::ControlModifier, {1, 4, 2, 3}}, // at the top: nothing, and no step
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, {2, 1, 3, 4}},
        {Qt::Key_Down, Qt::ControlModifier, {2, 1, 3, 4}},
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, {1, 4, 2, 3}},
    };
    for (const Press& p : presses) {
        a.key(p.key, p.modifiers);
        EXPECT_EQ(a.stack(), p.expected);
    }
    // The item stays where it was on the page: stacking never moves it.
    EXPECT_EQ(a.now(a.items[1])->body.x1, 50);

    MainMenu& menu = a.f.window->menu();
    EXPECT_EQ(menu.undo->text(), uiText(arrangestr::UndoNamed).arg(uiText(arrangestr::StepOrder)));
    for (std::vector<std::int32_t> back : {std::vector<std::int32_t>{2, 1, 3, 4}, {1, 4, 2, 3}, {1, 3, 2, 4},
                                         {1, 2, 3, 4}}) {
        menu.undo->trigger();
        EXPECT_EQ(a.stack(), back);
    }
    menu.redo->trigger();
    EXPECT_EQ(a.stack(), (std::vector<std::int32_t>{1, 3, 2, 4}));
}

// A rectangle or an ellipse just drawn with the mouse, dragged by its body, read "Undo Resize": the
// name came from comparing the stored shapes, which a first drag also tidies. A drag of the body is a
// move, whatever it tidies on the way.
TEST(ArrangeWindow, DraggingAJustDrawnShapeByItsBodyIsAMove) {
    // 0: a rectangle as a script adds it, its box alone; the others drawn with the mouse.
    for (const int tool : {modes::RectangleTool, modes::EllipseTool, 0}) {
        SCOPED_TRACE(tool);
        ArrangeFixture a;
        HeaderBody& h = a.doc().header()->header;
        h.snapH = h.snapV = 0;
        QWidget* surface = a.window->documentView().surface();
        const auto click = [&](QPoint at) {
            QTest::mouseMove(surface, at);
            QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        };
        if (tool != 0) {
            a.f.window->setMode(tool);
            // Drawn from the bottom right to the top left, as a hand may.
            click(a.window->toCanvas({260, 200}));
            click(a.window->toCanvas({100, 200}));
            click(a.window->toCanvas({100, 100}));
        } else {
            a.add(ikRectangle, {100, 100}, {260, 200});
        }
        a.f.window->setMode(modes::Pointer);
        const itemRec_t* drawn = lastUndoable(a.doc());
        ASSERT_NE(drawn, nullptr);
        const Point middle{(drawn->body.boxLeft + drawn->body.boxRight) / 2, (drawn->body.boxTop + drawn->body.boxBottom) / 2};
        const QPoint press = a.window->toCanvas(middle);
        QTest::mouseMove(surface, press);
        QTest::mousePress(surface, Qt::LeftButton, {}, press);
        QTest::mouseMove(surface, press + QPoint(15, 5));
        QTest::mouseMove(surface, press + QPoint(30, 10));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, press + QPoint(30, 10));
        ASSERT_NE(lastUndoable(a.doc()), drawn) << "dragged";
        EXPECT_EQ(a.f.window->menu().undo->text().toStdString(),
                  uiText(arrangestr::UndoNamed).arg(uiText(arrangestr::StepMove)).toStdString());
        a.f.window->menu().undo->trigger();
        EXPECT_EQ(a.f.window->menu().redo->text().toStdString(),
                  uiText(arrangestr::RedoNamed).arg(uiText(arrangestr::StepMove)).toStdString());
    }
}

TEST(ArrangeWindow, FormatMenuAlignsToThePageAndDistributes) {
    ArrangeFixture a;
    const std::int32_t line = a.add(ikLine, {20, 95}, {80, 105});
    const std::int32_t rect = a.add(ikRectangle, {100, 100}, {150, 130});
    const std::int32_t clip = a.add(ikClip, {300, 10}, {340, 70});
    a.select({line, rect, clip}, modes::MixedSelection);

    a.formatAction(arrangestr::MenuAlign, arrangestr::RelativeToPage)->trigger();
    a.formatAction(arrangestr::MenuAlign, arrangestr::AlignRight)->trigger();
    for (std::int32_t s : {line, rect, clip})
        EXPECT_EQ(arrangeBoxOf(*a.now(s)).right, 400);
    EXPECT_NE(a.doc().header()->header.modified, 0);

    a.formatAction(arrangestr::MenuDistribute, arrangestr::DistributeGapsDown)->trigger();
    // The picture (10..70) and the rectangle (100..130) stay; the line between them (95..105) moves to
    // 80..90, ten pixels from each.
    const Rect l = arrangeBoxOf(*a.now(line)), r = arrangeBoxOf(*a.now(rect)), c = arrangeBoxOf(*a.now(clip));
    EXPECT_EQ(c.top, 10);
    EXPECT_EQ(r.bottom, 130);
    EXPECT_EQ(l.top, 80);
    EXPECT_EQ(l.bottom, 90);
    // The other document keeps its own choice of reference.
    EXPECT_EQ(a.window->state<ArrangeChoices>().reference, AlignReference::Page);
}

TEST(ArrangeWindow, PositionAndSizeFieldsTakeTypedLengthsWithUnits) {
    ArrangeFixture a;
    HeaderBody& h = a.doc().header()->header;
    h.units = 2; // millimetres
    const double pxPerMm = a.doc().screen().pxPerMmX();
    const std::int32_t rect = a.add(ikRectangle, {40, 40}, {140, 90});
    const std::int32_t circle = a.add(ikCircle, {200, 100}, {230, 100});
    a.select({rect, circle}, modes::MixedSelection);
    auto* panel = qobject_cast<TUnibox*>(a.f.window->modes().currentPanel());
    ASSERT_NE(panel, nullptr);
    auto* box = panel->findChild<PositionSizeBox*>();
    ASSERT_NE(box, nullptr);
    const Rect before = selectionGeometry(a.doc()).box;
    EXPECT_EQ(box->field(PositionSizeBox::X)->text(), lengthFieldText(before.left, 2, a.doc().screen(), true));
    EXPECT_FALSE(box->field(PositionSizeBox::Angle)->isVisibleTo(box)); // no pictures, no angle

    const auto type = [&](PositionSizeBox::Field which, const QString& text) {
        QLineEdit* edit = box->field(which);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    type(PositionSizeBox::X, QStringLiteral("30 mm"));
    Rect now = selectionGeometry(a.doc()).box;
    EXPECT_EQ(now.left, roundHalfEven(30 * pxPerMm));
    EXPECT_EQ(now.top, before.top);
    EXPECT_EQ(now.right - now.left, before.right - before.left); // moved together, not scaled

    // With the lock, half an inch wide keeps the proportions.
    box->proportionsLock()->setChecked(true);
    const double ratio = double(now.bottom - now.top) / (now.right - now.left);
    type(PositionSizeBox::Width, QStringLiteral("1/2\""));
    now = selectionGeometry(a.doc()).box;
    EXPECT_NEAR(now.right - now.left, a.doc().screen().dpiX / 2, 1);
    EXPECT_NEAR(now.bottom - now.top, ratio * (now.right - now.left), 2);
    EXPECT_EQ(now.left, roundHalfEven(30 * pxPerMm)); // scaled about the top-left corner

    // Words are no length: a message, and the selection and the history stay as they are.
    const std::int32_t steps = nextStep(a.doc());
    type(PositionSizeBox::Height, QStringLiteral("tall"));
    EXPECT_TRUE(box->errorLabel()->isVisibleTo(box));
    EXPECT_EQ(box->errorLabel()->text(), uiText(arrangestr::NotALength));
    EXPECT_EQ(nextStep(a.doc()), steps);
    EXPECT_EQ(selectionGeometry(a.doc()).box, now);
    type(PositionSizeBox::Height, QStringLiteral("0"));
    EXPECT_EQ(box->errorLabel()->text(), uiText(arrangestr::SizeTooSmall));
    EXPECT_EQ(nextStep(a.doc()), steps);

    // Each change was one step: two undos bring the first box back.
    MainMenu& menu = a.f.window->menu();
    EXPECT_EQ(menu.undo->text(), uiText(arrangestr::UndoNamed).arg(uiText(arrangestr::StepResize)));
    menu.undo->trigger();
    EXPECT_EQ(menu.undo->text(), uiText(arrangestr::UndoNamed).arg(uiText(arrangestr::StepMove)));
    EXPECT_EQ(menu.redo->text(), uiText(arrangestr::RedoNamed).arg(uiText(arrangestr::StepResize)));
    menu.undo->trigger();
    a.select({rect, circle}, modes::MixedSelection);
    EXPECT_EQ(selectionGeometry(a.doc()).box, before);
}

// Snap to Items did nothing while the grid snapped. Both work together: the nearer of a gridline and
// an item's edge wins, for a moved item and for a dragged corner.
TEST(ArrangeWindow, WithTheGridSnappingTheNearerOfAGridlineAndAnItemEdgeWins) {
    ArrangeFixture a;
    HeaderBody& h = a.doc().header()->header;
    h.snapH = h.snapV = 1;
    itemRec_t* gridlines = visibleGridlines(a.doc());
    ASSERT_NE(gridlines, nullptr);
    gridlines->gridX.clear();
    gridlines->gridY.clear();
    for (int at = 0; at <= 400; at += 50) {
        appendGridline(gridlines->gridX, gridVertical, at);
        appendGridline(gridlines->gridY, gridHorizontal, at);
    }
    const auto rectangle = [&](Point from, Point to) {
        const std::int32_t sequence = a.add(ikRectangle, from, to);
        itemRec_t* item = a.now(sequence);
        for (const Point& p : {from, Point{to.x, from.y}, to, Point{from.x, to.y}}) {
            PointNode node{};
            node.vertex = node.vertexStart = node.handleIn = node.handleOut = node.handleInStart = node.handleOutStart = p;
            item->points.push_back(node);
        }
        return sequence;
    };
    rectangle({50, 50}, {150, 100});
    rectangle({303, 120}, {380, 263});
    const std::int32_t moving = rectangle({200, 200}, {260, 240});
    a.window->documentView().documentReplaced();
    PaintSurface* surface = a.window->documentView().surface();
    const auto drag = [&](Point from, Point to) {
        const QPoint press = a.window->toCanvas(from), release = a.window->toCanvas(to);
        QTest::mouseMove(surface, press);
        QTest::mousePress(surface, Qt::LeftButton, {}, press);
        QTest::mouseMove(surface, (press + release) / 2);
        QTest::mouseMove(surface, release);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, release);
    };
    // The mouse lets go at (183, 72): the gridlines at 200 and 50 are 17 and 22 away, the other
    // rectangle's right and top edges 3 and 2.
    a.select({moving}, modes::RectanglesSelected);
    drag({230, 220}, {183, 72});
    EXPECT_EQ(arrangeBoxOf(*a.now(moving)), (Rect{150, 50, 210, 90}));

    // Its bottom-right corner dragged to (305, 261): the gridlines at 300 and 250 are 5 and 11 away,
    // the third rectangle's left and bottom edges 2 and 2.
    a.f.window->menu().undo->trigger();
    a.select({moving}, modes::RectanglesSelected);
    a.window->editor()->refreshMarkers();
    drag({260, 240}, {305, 261});
    const Rect resized = arrangeBoxOf(*a.now(moving));
    EXPECT_EQ(resized.right, 303);
    EXPECT_EQ(resized.bottom, 263);
}

TEST(ArrangeWindow, ADraggedPictureSnapsToTheEdgesOfAnotherUnlessSnappingToItemsIsOff) {
    ArrangeFixture a;
    rendertest::ensureGui();
    HeaderBody& h = a.doc().header()->header;
    h.snapH = h.snapV = 0; // no grid snap: only the items pull
    rendertest::addPicture(a.doc(), 7, u"harbour.bmp", rendertest::samplePhoto(160, 120));
    const std::int32_t still = rendertest::addClip(a.doc(), {50, 50}, {150, 100}, clipWhole, 0.0, 7).body.sequence;
    const std::int32_t moving = rendertest::addClip(a.doc(), {200, 200}, {260, 240}, clipWhole, 0.0, 7).body.sequence;
    a.window->documentView().documentReplaced();
    a.window->documentView().finishProgressiveRepaint();
    PaintSurface* surface = a.window->documentView().surface();
    const auto canvas = [&](Point p) { return a.window->documentView().toCanvas(p); };
    // A press on the picture selects it and arms a move; the drag ends 3 pixels right of the other
    // picture's right edge and 2 below its top.
    const auto drag = [&](Point from, QPoint by) {
        const QPoint press = canvas(from);
        QTest::mouseMove(surface, press);
        QTest::mousePress(surface, Qt::LeftButton, {}, press);
        QTest::mouseMove(surface, press + by / 2);
        QTest::mouseMove(surface, press + by);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, press + by);
    };
    drag({230, 220}, {-47, -148});
    EXPECT_EQ(arrangeBoxOf(*a.now(moving)), (Rect{150, 50, 210, 90}));
    EXPECT_EQ(arrangeBoxOf(*a.now(still)), (Rect{50, 50, 150, 100}));

    // Tools > Snap > Snap to Items off: the same drag lands where the mouse let go, and the setting stays.
    QAction* snapToItems = nullptr;
    for (QAction* action : a.f.window->menu().snap->actions())
        if (action->text() == uiText(arrangestr::SnapToItems))
            snapToItems = action;
    ASSERT_NE(snapToItems, nullptr);
    EXPECT_TRUE(snapToItems->isChecked());
    snapToItems->trigger();
    EXPECT_EQ(a.f.window->params().state.snapItems, 0);
    a.f.window->menu().undo->trigger();
    drag({230, 220}, {-47, -148});
    EXPECT_EQ(arrangeBoxOf(*a.now(moving)), (Rect{153, 52, 213, 92}));
}

} // namespace
} // namespace kelmora
