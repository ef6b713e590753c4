// What a Linux desktop user's hands expect, on the real windows: the standard keys beside the
// program's own, the arrow keys, the wheel, dragging an item by its body, the modified mark in the
// title, the icons, the exit question and where the dialogs and the main window open.

#include "UiTestSupport.h"

#include "app/HelpWindow.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"
#include "app/WindowPlacement.h"
#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"
#include "edit/Selection.h"
#include "settings/QtText.h"
#include "shell/FileChooser.h"
#include "shell/HostPages.h"

#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;
using uitest::makePixelCanvas;

// Builds a rectangle through the document's own item creation, then gives it one node per corner,
// going round from the first point: from {100, 100} to {200, 160} gives (100,100), (200,100),
// (200,160), (100,160). Every position a node holds, handles and start positions included, is set
// to its corner.
itemRec_t* addRectangle(TSandbox* window, Point from, Point to) {
    ItemList& doc = window->document();
    itemRec_t* item = createNewItem(doc, ikRectangle, window->editHooks());
    setDefiningPoints(*item, from, to, doc.screen());
    item->body.lineWidth = 0;
    const std::array<Point, 4> corners{from, Point{to.x, from.y}, to, Point{from.x, to.y}};
    for (const Point& p : corners) {
        PointNode node{};
        node.vertex = node.vertexStart = node.handleIn = node.handleOut = node.handleInStart = node.handleOutStart = p;
        item->points.push_back(node);
    }
    return item;
}

// The live rectangles of the document, in list order.
std::vector<itemRec_t*> liveRectangles(TSandbox* window) {
    // Hidden or otherwise dead items are left out; the tests that look at the back of this list
    // take it for the newest item.
    std::vector<itemRec_t*> found;
    for (itemRec_t& item : window->document())
        if (item.body.kind == ikRectangle && isLive(item))
            found.push_back(&item);
    return found;
}

// A main window with one document of two rectangles, the first selected, and the keyboard on its
// canvas, as after a click there.
struct DocumentFixture {
    // The main window fixture is declared first, so it exists before the constructor opens a
    // document in it.
    MainWindowFixture f;
    TSandbox* window = nullptr;
    itemRec_t* first = nullptr;
    itemRec_t* second = nullptr;

    // The steps run in order: document, canvas, snapping off, the two rectangles, the selection,
    // then mode, markers and command states set to match the selection as a click would leave
    // them, and last the window made active and the canvas focused so that key presses reach it.
    DocumentFixture() {
        window = f.documents().newDocument();
        makePixelCanvas(window, 600, 400);
        // Drags land where the mouse lets go, not on the nearest gridline.
        HeaderBody& h = window->document().header()->header;
        // With snapping off, tests can check exact coordinates such as a drag ending at (140,
        // 130).
        h.snapH = h.snapV = 0;
        first = addRectangle(window, {100, 100}, {200, 160});
        second = addRectangle(window, {300, 200}, {360, 260});
        window->document().setSelected(*first, true);
        f.window->setMode(modes::RectanglesSelected);
        window->editor()->refreshMarkers();
        f.window->commandsChanged();
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        surface()->setFocus();
    }
    PaintSurface* surface() const { return window->documentView().surface(); }
    // The first rectangle as it is now: an edit replaces it by a copy, undo brings it back.
    itemRec_t* firstNow() const {
        // Any live rectangle other than the second one counts as the first, so this relies on the
        // second never being replaced in the tests that call it; with none left it gives null.
        for (itemRec_t* item : liveRectangles(window))
            if (item != second)
                return item;
        return nullptr;
    }
    // Keys go to the canvas itself, so they take the path a user's key would take from there.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(surface(), Qt::Key(key), modifiers);
    }
};

// Each case gets a fresh fixture with the first rectangle selected, an optional preparation step,
// the key, and a check of the result.
TEST(StandardKeys, EachKeyDoesItsCommandAndTheProgramsOwnKeysStillDo) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(DocumentFixture&)> before;
        std::function<void(DocumentFixture&)> check;
    };
    // Copying fills the clipboard and leaves the item visible.
    const auto copied = [](DocumentFixture& d) {
        EXPECT_TRUE(TSandbox::canPaste());
        EXPECT_EQ(d.first->body.hidden, 0);
    };
    const auto erased = [](DocumentFixture& d) {
        EXPECT_NE(d.first->body.hidden, 0);
        EXPECT_EQ(liveRectangles(d.window).size(), 1u);
    };
    // Cutting hides the item and still fills the clipboard.
    const auto cutToClipboard = [](DocumentFixture& d) {
        EXPECT_NE(d.first->body.hidden, 0);
        EXPECT_TRUE(TSandbox::canPaste()) << "a cut item can be pasted again";
    };
    const auto copyFirst = [](DocumentFixture& d) { d.window->copy(); };
    // Pasting adds a third rectangle and leaves it in the placing state rather than dropping it at
    // once.
    const auto pasted = [](DocumentFixture& d) {
        EXPECT_EQ(liveRectangles(d.window).size(), 3u);
        EXPECT_TRUE(d.window->placing());
    };
    // Prepares an undo: one nudge to the right, after which the first rectangle is looked up again
    // because the edit replaced it by a copy.
    const auto nudgeThenUndo = [](DocumentFixture& d) {
        QTest::keyClick(d.surface(), Qt::Key_Right);
        d.first = d.firstNow();
        ASSERT_EQ(d.first->body.x1, 101);
    };
    const auto undone = [](DocumentFixture& d) { EXPECT_EQ(d.firstNow()->body.x1, 100); };
    // Prepares a redo: a nudge and its undo, so the redo has exactly one step to bring back.
    const auto redoReady = [nudgeThenUndo](DocumentFixture& d) {
        nudgeThenUndo(d);
        d.window->undo();
        ASSERT_EQ(d.firstNow()->body.x1, 100);
    };
    const auto redone = [](DocumentFixture& d) { EXPECT_EQ(d.firstNow()->body.x1, 101); };
    const auto allSelected = [](DocumentFixture& d) {
        EXPECT_TRUE(isSelectedItem(*d.first));
        EXPECT_TRUE(isSelectedItem(*d.second));
        EXPECT_EQ(d.f.window->mode(), modes::RectanglesSelected);
    };
    // A duplicate goes to the end of the list at the same place as the original, is not left to be
    // placed, does not touch the clipboard, and goes with one undo.
    const auto duplicated = [](DocumentFixture& d) {
        const std::vector<itemRec_t*> live = liveRectangles(d.window);
        ASSERT_EQ(live.size(), 3u);
        const itemRec_t* copy = live.back();
        EXPECT_EQ(copy->body.x1, 100) << "in place";
        EXPECT_EQ(copy->body.y1, 100);
        EXPECT_FALSE(d.window->placing());
        EXPECT_FALSE(TSandbox::canPaste()) << "the clipboard is left as it was";
        d.window->undo();
        EXPECT_EQ(liveRectangles(d.window).size(), 2u) << "one undo step";
    };
    // Escape in a tool mode drops back to the pointer.
    const auto pickRectangleTool = [](DocumentFixture& d) { d.f.window->setMode(modes::RectangleTool); };
    const auto pointer = [](DocumentFixture& d) { EXPECT_EQ(d.f.window->mode(), modes::Pointer); };

    // Besides the usual letters, the older Insert and Delete combinations for copy, cut and paste
    // are checked, and three key combinations for redo.
    const std::vector<Case> cases{
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {}, copied},
        {"Ctrl+Ins", Qt::Key_Insert, Qt::ControlModifier, {}, copied},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {}, cutToClipboard},
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier, {}, cutToClipboard},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, copyFirst, pasted},
        {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier, copyFirst, pasted},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, nudgeThenUndo, undone},
        {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, redoReady, redone},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, redoReady, redone},
        {"Ctrl+Alt+Z", Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, redoReady, redone},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, {}, allSelected},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, {}, duplicated},
        {"Delete", Qt::Key_Delete, {}, {}, erased},
        {"Backspace", Qt::Key_Backspace, {}, {}, erased},
        {"Escape", Qt::Key_Escape, {}, pickRectangleTool, pointer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard is shared by all documents, so it is cleared before each case; otherwise a
        // copy from one case would break the Ctrl+D check of another that the clipboard stays
        // empty.
        TSandbox::clipboard().clear();
        DocumentFixture d;
        if (c.before)
            c.before(d);
        d.key(c.key, c.modifiers);
        c.check(d);
    }
}

// Redo has several shortcuts, so only the presence of Ctrl+Alt+Z in its list is checked; the
// others each have one.
TEST(StandardKeys, TheEditMenuShowsTheDesktopsKeys) {
    MainWindowFixture f;
    const MainMenu& m = f.window->menu();
    EXPECT_EQ(m.copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(m.cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(m.paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(m.undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(m.redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)));
    EXPECT_EQ(m.selectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(m.duplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(m.erase->shortcut(), QKeySequence(Qt::Key_Delete));
}

// A spline of three nodes is made and selected alone; with splines selected, Ctrl+A has to switch
// to re-editing the spline, and the unselected second rectangle stays out of the selection.
TEST(StandardKeys, CtrlAOnAnOpenSplineStillAddsPointsInsteadOfSelectingAll) {
    DocumentFixture d;
    ItemList& doc = d.window->document();
    itemRec_t* spline = createNewItem(doc, ikSpline, d.window->editHooks());
    for (const Point& p : {Point{50, 300}, Point{120, 340}, Point{200, 300}}) {
        PointNode node{};
        node.vertex = node.vertexStart = node.handleIn = node.handleOut = node.handleInStart = node.handleOutStart = p;
        spline->points.push_back(node);
    }
    setDefiningPoints(*spline, {50, 300}, {200, 340}, doc.screen());
    selectOnly(doc, spline);
    d.f.window->setMode(modes::SplinesSelected);
    d.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.f.window->mode(), modes::ReeditSpline);
    EXPECT_FALSE(isSelectedItem(*d.second));
}

// Both clipboards are filled: items internally and text on the desktop. Typing "Hello", then
// Backspace and Ctrl+V, has to give "Hell" followed by "ABC", with the items left alone.
TEST(StandardKeys, WhileTypingBackspaceAndCtrlVEditTheTextNotTheItems) {
    DocumentFixture d;
    d.window->copy(); // items on the internal clipboard too: Ctrl+V must still paste text
    QGuiApplication::clipboard()->setText(QStringLiteral("ABC"));
    d.f.window->setMode(modes::TextTool);
    // The text tool is clicked below both rectangles, at a document point mapped to canvas pixels.
    const QPoint at = d.window->toCanvas({120, 300});
    QTest::mouseMove(d.surface(), at);
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, at);
    QTest::keyClicks(d.surface(), QStringLiteral("Hello"));
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_V, Qt::ControlModifier);
    const itemRec_t* typed = nullptr;
    for (itemRec_t& item : d.window->document())
        if (item.body.kind == ikText && isLive(item))
            typed = &item;
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(getText(*typed), u"HellABC");
    EXPECT_EQ(liveRectangles(d.window).size(), 2u) << "no item erased or pasted";
    EXPECT_FALSE(d.window->placing());
}

TEST(ArrowKeys, MoveOnePixelAtOneAndTwoHundredPercentAndASeriesIsOneUndoStep) {
    // The arrow keys move by one document pixel whatever the zoom; Shift+Down moves by ten, taking
    // y1 from 100 to 110.
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        DocumentFixture d;
        d.f.window->setZoom(zoom);
        d.key(Qt::Key_Right);
        itemRec_t* moved = d.firstNow();
        EXPECT_EQ(moved->body.x1, 101);
        // The bounding box moves with the defining point.
        EXPECT_EQ(moved->body.boxLeft, d.first->body.boxLeft + 1);
        d.key(Qt::Key_Down, Qt::ShiftModifier);
        moved = d.firstNow();
        EXPECT_EQ(moved->body.y1, 110);

        // Holding a key down: auto-repeated presses up to the release are one undo step.
        const std::int32_t stepsBefore = nextStep(d.window->document());
        // One first press and four auto-repeated ones move x1 from 101 to 96, yet the step counter
        // goes up by one only, and a single undo returns to (101, 110).
        for (int i = 0; i < 5; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), i > 0);
            QApplication::sendEvent(d.surface(), &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(d.surface(), &release);
        moved = d.firstNow();
        EXPECT_EQ(moved->body.x1, 96);
        EXPECT_EQ(nextStep(d.window->document()), stepsBefore + 1);
        d.window->undo();
        EXPECT_EQ(d.firstNow()->body.x1, 101);
        EXPECT_EQ(d.firstNow()->body.y1, 110);

        // An undo in the middle of a held key ends its series: the next press is a step of its own,
        // never a change of the records the undo brought back.
        selectOnly(d.window->document(), d.firstNow());
        // A plain press moves y1 to 109 and is undone back to 110; the following auto-repeated
        // press must start a step of its own, moving to 109 again, and its own undo returns to
        // 110. The selection is set again after each undo because undo replaces the records.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QApplication::sendEvent(d.surface(), &held);
        d.window->undo();
        selectOnly(d.window->document(), d.firstNow());
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(d.surface(), &repeated);
        EXPECT_EQ(d.firstNow()->body.y1, 109);
        d.window->undo();
        EXPECT_EQ(d.firstNow()->body.y1, 110);
    }
}

// A canvas of 2400 by 1800 is larger than the view, so both scroll bars show and can move.
TEST(Wheel, ScrollsScrollsSidewaysAndZoomsAroundTheMouse) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 2400, 1800);
    DocumentView& view = window->documentView();
    QScrollBar* h = view.horizontalScrollBar();
    QScrollBar* v = view.verticalScrollBar();
    ASSERT_TRUE(h->isVisible() && v->isVisible());
    h->setValue(300);
    v->setValue(200);
    // The arguments are passed on in QWheelEvent's order: position on the canvas, global position,
    // pixel delta, angle delta, no buttons, the modifiers, no scroll phase, not inverted.
    const auto wheel = [&view](QPoint at, QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers) {
        // As the desktop sends it: to the canvas under the mouse, in the canvas's own pixels.
        const QPoint onCanvas = view.surface()->mapFrom(&view, at);
        QWheelEvent event(QPointF(onCanvas), QPointF(view.mapToGlobal(at)), pixels, angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.surface(), &event);
    };
    const QPoint at(300, 200); // the mouse, over the canvas, in the view's pixels

    // An angle of -120 is one notch turned towards the user.
    wheel(at, {0, -120}, {}, Qt::NoModifier);
    EXPECT_GT(v->value(), 200) << "the wheel turned towards the user scrolls down";
    EXPECT_EQ(h->value(), 300);
    const int down = v->value();
    wheel(at, {0, -120}, {}, Qt::ShiftModifier);
    EXPECT_GT(h->value(), 300) << "Shift+wheel scrolls sideways";
    EXPECT_EQ(v->value(), down);
    const int across = h->value();
    // When a pixel delta is given it wins over the angle: the view moves by exactly the 7 pixels.
    wheel(at, {0, -10}, {0, -7}, Qt::NoModifier);
    EXPECT_EQ(v->value(), down + 7) << "a touchpad scrolls by its pixels";
    EXPECT_EQ(h->value(), across);

    // Ctrl+wheel: the document point under the mouse stays there, through the Zoom menu's levels.
    const auto documentPointAt = [&view](QPoint viewPixel) {
        const QPoint canvas = view.surface()->mapFrom(&view, viewPixel);
        const QPoint origin = view.view().origin;
        return QPointF((canvas.x() + origin.x()) / view.zoom(), (canvas.y() + origin.y()) / view.zoom());
    };
    const QPointF under = documentPointAt(at);
    // One notch away from the user goes from 100 to the next level, 125 percent; two notches back
    // go two levels down, through 100 to 75. The tolerance grows from 1 to 2 to allow for rounding
    // over two zooms.
    wheel(at, {0, 120}, {}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.25);
    EXPECT_DOUBLE_EQ(f.window->currentZoom(), 1.25) << "the zoom controls follow";
    EXPECT_NEAR(documentPointAt(at).x(), under.x(), 1.0);
    EXPECT_NEAR(documentPointAt(at).y(), under.y(), 1.0);
    wheel(at, {0, -240}, {}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.75) << "two notches, two levels";
    EXPECT_NEAR(documentPointAt(at).x(), under.x(), 2.0);
    EXPECT_NEAR(documentPointAt(at).y(), under.y(), 2.0);
}

TEST(BodyDrag, DraggingASelectedRectangleByItsOutlineMovesItAndUndoPutsItBack) {
    DocumentFixture d;
    DocumentView& view = d.window->documentView();
    // The top edge, well away from the markers of the corners and the middle of the edge.
    const QPoint press = view.toCanvas({125, 100});
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, press);
    QTest::mouseMove(d.surface(), press + QPoint(20, 5));
    QTest::mouseMove(d.surface(), press + QPoint(40, 30));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, press + QPoint(40, 30));
    itemRec_t* moved = d.firstNow();
    EXPECT_EQ(moved->points[0].vertex, (Point{140, 130}));
    EXPECT_EQ(moved->points[2].vertex, (Point{240, 190}));
    EXPECT_TRUE(isSelectedItem(*moved));
    EXPECT_EQ(d.second->body.x1, 300) << "only the selection moves";

    // Undo is taken through the menu action, as a user would.
    d.f.window->menu().undo->trigger();
    itemRec_t* back = d.firstNow();
    EXPECT_EQ(back->body.x1, 100);
    EXPECT_EQ(back->body.y1, 100);
}

// The press alone already selects the second rectangle and drops the first; dragging by (-50, 10)
// takes its first corner from (300, 200) to (250, 210).
TEST(BodyDrag, APressOnAnUnselectedItemsBodySelectsItAndTheSameDragMovesIt) {
    DocumentFixture d;
    DocumentView& view = d.window->documentView();
    const QPoint press = view.toCanvas({330, 230}); // inside the second rectangle
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, press);
    EXPECT_TRUE(isSelectedItem(*d.second));
    EXPECT_FALSE(isSelectedItem(*d.first));
    QTest::mouseMove(d.surface(), press + QPoint(-50, 10));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, press + QPoint(-50, 10));
    const std::vector<itemRec_t*> live = liveRectangles(d.window);
    EXPECT_EQ(live.back()->points[0].vertex, (Point{250, 210}));
    EXPECT_EQ(live.front()->points[0].vertex, (Point{100, 100}));

    // A press and release without a move is a click: it still only selects.
    const QPoint click = view.toCanvas({150, 100});
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, click);
    EXPECT_EQ(d.firstNow()->body.x1, 100);
    EXPECT_TRUE(isSelectedItem(*d.firstNow()));
}

// "[*]" is where Qt shows the modified mark; the mark appears only while the window is flagged
// modified. The document is first marked unmodified and the title refreshed, so the nudge is the
// only change.
TEST(Title, ShowsTheModifiedMarkAfterAnEditAndLosesItAfterSave) {
    DocumentFixture d;
    auto* frame = qobject_cast<QMdiSubWindow*>(d.window->parentWidget());
    ASSERT_NE(frame, nullptr);
    d.window->document().header()->header.modified = 0;
    d.window->updateTitle();
    EXPECT_TRUE(frame->windowTitle().endsWith(QStringLiteral("[*]")));
    EXPECT_FALSE(frame->isWindowModified());
    d.key(Qt::Key_Right);
    EXPECT_TRUE(frame->isWindowModified());

    QTemporaryDir dir;
    d.f.chooser.answers.push_back(dir.filePath(QStringLiteral("postcard.klmr")));
    d.f.window->menu().save->trigger();
    EXPECT_FALSE(frame->isWindowModified());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("postcard[*]"));
}

// After saving, the test walks the history: one nudge away and back clears the mark, redo sets it
// again, and two undos go past the saved state to before the second rectangle was added.
TEST(Title, UndoingBackToTheSavedDocumentClearsTheModifiedMarkAndOnlyThen) {
    DocumentFixture d;
    auto* frame = qobject_cast<QMdiSubWindow*>(d.window->parentWidget());
    ASSERT_NE(frame, nullptr);
    QTemporaryDir dir;
    d.f.chooser.answers.push_back(dir.filePath(QStringLiteral("postcard.klmr")));
    d.f.window->menu().save->trigger();
    ASSERT_FALSE(frame->isWindowModified());
    const auto undo = [&] { d.f.window->menu().undo->trigger(); };
    const auto redo = [&] { d.f.window->menu().redo->trigger(); };

    d.key(Qt::Key_Right);
    EXPECT_TRUE(frame->isWindowModified());
    undo();
    EXPECT_FALSE(frame->isWindowModified()) << "back where it was saved";
    EXPECT_FALSE(d.window->isModified());
    redo();
    EXPECT_TRUE(frame->isWindowModified());
    undo();
    undo(); // the second rectangle goes: before the saved state
    EXPECT_TRUE(frame->isWindowModified());
    // A new edit takes the saved state's step out of the history for good: undoing it reaches a
    // document that was never saved, though its records take the same numbers again.
    d.window->document().setSelected(*d.firstNow(), true);
    // The first rectangle is selected again because the undos replaced its record.
    d.key(Qt::Key_Down);
    undo();
    EXPECT_TRUE(frame->isWindowModified());
    redo();
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_TRUE(d.window->isModified());
}

// These clicks are given in canvas pixels directly. The rectangle tool's first two clicks set one
// side and the hint asks for the height; the third click finishes the rectangle and empties the
// status line. One spline click asks for the end, two star clicks ask for the inner point.
TEST(GestureHints, TheStatusLineSaysWhatTheNextClickDoesWhileTheToolWaitsForIt) {
    DocumentFixture d;
    QLabel* status = d.f.window->statusText();
    d.f.window->setMode(modes::RectangleTool);
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(20, 300));
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(120, 300));
    EXPECT_EQ(status->text(), uiText(Str::HintRectangleHeight));
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(120, 350));
    EXPECT_EQ(status->text(), QString()) << "the rectangle is made: the hint goes";

    d.f.window->setMode(modes::SplineTool);
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_EQ(status->text(), uiText(Str::HintSplineEnd));
    d.f.window->setMode(modes::StarTool);
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, QPoint(450, 100));
    EXPECT_EQ(status->text(), uiText(Str::HintStarInner));
}

// The guide's HTML has to name each of the three pictures, and each has to exist as a file beside
// the page, resolved from the page's own folder.
TEST(UserGuide, IsBuiltIntoAPageWhosePicturesLieBesideIt) {
    uitest::ensureApplication();
    const QUrl guide = userGuideUrl();
    ASSERT_TRUE(guide.isLocalFile());
    QFile page(guide.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    int pictures = 0;
    for (const QString& name : {QStringLiteral("guide/postcard-100.png"), QStringLiteral("guide/business-cards-100.png"),
                                QStringLiteral("guide/labels-areas.png")}) {
        EXPECT_TRUE(html.contains(name)) << name.toStdString();
        pictures += QFileInfo(QFileInfo(page).dir().filePath(name)).isFile() ? 1 : 0;
    }
    EXPECT_EQ(pictures, 3);
}

// Help > User Guide used to hand the page to a web browser and said "could not be found" where there
// was none; the program's own help window shows it, pictures and all.
TEST(UserGuide, OpensInTheProgramsOwnHelpWindowWithItsPictures) {
    uitest::MainWindowFixture f;
    f.window->menu().userGuide->trigger();
    EXPECT_TRUE(f.asker.asked.empty());
    auto* help = f.window->findChild<HelpWindow*>(QStringLiteral("helpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    QTextDocument* page = help->browser()->document();
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Kelmora"))) << page->toPlainText().left(200).toStdString();
    // Walks every text fragment of the shown page; for each image fragment the browser has to load
    // something by the image's name, whether an image, a pixmap or raw bytes.
    int pictures = 0;
    for (QTextBlock block = page->begin(); block != page->end(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QVariant picture =
                help->browser()->loadResource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull() &&
                         picture.toByteArray().isEmpty())
                << format.toImageFormat().name().toStdString();
            ++pictures;
        }
    EXPECT_GE(pictures, 3);
    // A second time raises the same window.
    f.window->menu().userGuide->trigger();
    EXPECT_EQ(f.window->findChildren<HelpWindow*>().size(), 1);
}

TEST(Icons, EveryIconOfTheResourcesLoads) {
    uitest::ensureApplication();
    int count = 0;
    // Every SVG file directly under the icon resources must parse and render at 24 by 24; more
    // than 30 must be found, so an empty or wrong resource path fails.
    QDirIterator icons(QStringLiteral(":/icons"), {QStringLiteral("*.svg")});
    while (icons.hasNext()) {
        const QString path = icons.next();
        SCOPED_TRACE(path.toStdString());
        ++count;
        EXPECT_TRUE(QSvgRenderer(path).isValid());
        EXPECT_FALSE(QIcon(path).pixmap(24, 24).isNull());
    }
    EXPECT_GT(count, 30);
    MainWindowFixture f;
    EXPECT_FALSE(f.window->windowIcon().isNull());
}

// Three documents, of which the first and third are edited and the second is marked unmodified;
// the queued Cancel answers the one question that closing asks.
TEST(ExitQuestion, NamesTheDocumentsWithUnsavedChanges) {
    MainWindowFixture f;
    TSandbox* changed = f.documents().newDocument();
    TSandbox* untouched = f.documents().newDocument();
    TSandbox* alsoChanged = f.documents().newDocument();
    changed->documentEdited();
    alsoChanged->documentEdited();
    untouched->document().header()->header.modified = 0;
    f.asker.answers.push_back(QMessageBox::Cancel);
    f.window->close();
    ASSERT_EQ(f.asker.asked.size(), 1u);
    const QString question = f.asker.asked.front().text;
    EXPECT_TRUE(question.contains(changed->title()));
    EXPECT_TRUE(question.contains(alsoChanged->title()));
    EXPECT_FALSE(question.contains(untouched->title()));
    EXPECT_TRUE(f.window->isVisible()) << "cancelled: the program goes on";
}

// An existing folder is used as it is; a missing one falls back to the nearest folder above it
// that exists, however deep; no path gives no folder.
TEST(FileDialogs, OpenInTheNearestFolderThatExistsNeverWithItsNameAsTheFile) {
    QTemporaryDir dir;
    EXPECT_EQ(dialogFolder(dir.path()), dir.path());
    // A fresh account without "Documents": the dialog opens in the home folder with an empty name.
    EXPECT_EQ(dialogFolder(dir.filePath(QStringLiteral("Documents"))), dir.path());
    EXPECT_EQ(dialogFolder(dir.filePath(QStringLiteral("Pictures/Holidays"))), dir.path());
    EXPECT_EQ(dialogFolder(QString()), QString());
}

TEST(MainWindowPlace, FitsTheScreenTheFirstTimeAndRemembersWhereTheUserLeftIt) {
    // On 1920 by 1080 the window is 1280 by 820, centred: (1920 - 1280) / 2 = 320 and (1080 - 820)
    // / 2 = 130. On 1024 by 700 it is nine tenths of each side rounded down, 921 by 630, and 51
    // and 35 centre it, rounding down.
    EXPECT_EQ(fittingPlace(QRect(0, 0, 1920, 1080)), QRect(320, 130, 1280, 820));
    EXPECT_EQ(fittingPlace(QRect(0, 0, 1024, 700)), QRect(51, 35, 921, 630));

    MainWindowFixture f;
    const QRect screen = f.window->screen()->availableGeometry();
    EXPECT_LE(f.window->width(), screen.width());
    EXPECT_LE(f.window->height(), screen.height());
    f.window->setGeometry(QRect(40, 50, 500, 400));
    f.window->close();

    // A second main window on the same store has to come back at the size the first was left at;
    // its start timer is stopped at once, and only the size is compared.
    MainWindowOptions options;
    options.store = &f.store;
    TForm1 again(std::move(options));
    again.startTimer().stop();
    EXPECT_EQ(again.geometry().size(), QSize(500, 400));
}

// A new document opens maximized when the active document's frame is maximized, and also when
// every frame is normal but the main window itself is maximized.
TEST(MainWindowPlace, NewDocumentsOpenMaximizedWhenTheActiveOneOrTheMainWindowIs) {
    MainWindowFixture f;
    TSandbox* first = f.documents().newDocument();
    auto* firstFrame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    EXPECT_FALSE(firstFrame->isMaximized());
    firstFrame->showMaximized();
    TSandbox* second = f.documents().newDocument();
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(second->parentWidget())->isMaximized());

    // With every document window back to normal, a maximized main window still opens them maximized.
    for (QMdiSubWindow* frame : f.window->mdiArea()->subWindowList())
        frame->showNormal();
    f.window->showMaximized();
    ASSERT_TRUE(f.window->isMaximized());
    TSandbox* third = f.documents().newDocument();
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(third->parentWidget())->isMaximized());
}

} // namespace
} // namespace kelmora
