// The document view on real widgets: zoom steps, the window-to-document conversion, the ruler ends,
// the paint surface's size limit, and the Edit commands with their enabled states.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "app/PaintSurface.h"
#include "app/Rulers.h"
#include "app/Sandbox.h"
#include "app/ZoomSteps.h"
#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "pagesetup/CanvasGridlines.h"

#include "core/DocumentFile.h"
#include "support/TestDocuments.h"

#include <QAction>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;
using uitest::makePixelCanvas;

// Each row gives a zoom in percent and the percents that one step out and one step in must reach;
// the percent goes in as a factor (percent / 100.0) and comes back through zoomPercent, so any
// rounding in either direction shows up here.
TEST(ZoomSteps, FollowTheTableBetweenTheMenuLevels) {
    struct Case {
        int percent;
        int out;
        int in;
    };
    // Rows between two levels go to the nearest level on each side (60 gives 50 and 75). Rows on a
    // level go one level further (100 gives 75 and 125). 250 lies between 200 and 300, and 200
    // steps in straight to 300, so 250 is no level. At the ends, 10 and 25 step out only to 25,
    // 1600 steps in only to 1600, and 2000 stays 2000 when stepping in.
    const Case cases[] = {{10, 25, 50},    {25, 25, 50},    {50, 25, 75},    {60, 50, 75},    {75, 50, 100},
                          {80, 75, 100},   {100, 75, 125},  {110, 100, 125}, {125, 100, 150}, {130, 125, 150},
                          {150, 125, 175}, {160, 150, 175}, {175, 150, 200}, {180, 175, 200}, {200, 175, 300},
                          {250, 200, 300}, {300, 200, 400}, {400, 300, 600}, {500, 400, 600},
                          {1200, 800, 1600}, {1600, 1200, 1600}, {2000, 1600, 2000}};
    for (const Case& c : cases) {
        // The streamed text names the failing row, because the loop reports every row under the
        // same source line.
        EXPECT_EQ(zoomPercent(zoomOutFrom(c.percent / 100.0)), c.out) << "out from " << c.percent;
        EXPECT_EQ(zoomPercent(zoomInFrom(c.percent / 100.0)), c.in) << "in from " << c.percent;
    }
}

// Button 11 zooms in and button 10 zooms out. After each click the document, the checked Zoom menu
// item, the track bar and the percent label must all agree.
TEST(ZoomSteps, TheButtonsMenuAndTrackBarFollowTheActiveDocument) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    TProcs& procs = f.window->toolbar();
    QTest::mouseClick(procs.button(11), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->zoom(), 1.25);
    EXPECT_TRUE(f.window->menu().zoomItems[4]->isChecked());
    EXPECT_EQ(procs.trackBar()->value(), 125);
    EXPECT_EQ(procs.zoomLabel()->text(), QStringLiteral("125%"));

    // A track-bar zoom between the levels checks no menu item; Zoom out then goes to the level below.
    f.window->setZoom(1.10);
    for (QAction* item : f.window->menu().zoomItems)
        EXPECT_FALSE(item->isChecked());
    // The table row for 110 says that zoom out goes to 100, and 100 is the menu item at index 3.
    QTest::mouseClick(procs.button(10), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->zoom(), 1.0);
    EXPECT_TRUE(f.window->menu().zoomItems[3]->isChecked());
    // The zoom is also written into the document header, not only into the view.
    EXPECT_DOUBLE_EQ(window->document().header()->header.zoom, 1.0);
}

// Zoom > Fit Page (Ctrl+0) shows the whole canvas without scroll bars, as large as the window allows;
// Fit Width fills the width; Ctrl+1 is 100 %; the steps go on past 300 % to 1600 %, the track bar too.
TEST(ZoomSteps, FitPageFitWidthAndTheLevelsForDetailWork) {
    MainWindowFixture f;
    // The window size is fixed so that the Fit results depend on a known view size.
    f.window->resize(1200, 850);
    TSandbox* window = f.documents().newDocument();
    // The canvas is taller than it is wide and taller than the window, so Fit Page is limited by
    // the height and must go below 100 %.
    makePixelCanvas(window, 1000, 1400);
    DocumentView& view = window->documentView();
    const HeaderBody& h = window->document().header()->header;
    // Counts the view's scroll bars that are visible, so each fit mode can be checked for which
    // bars it leaves showing.
    const auto scrollBarsShown = [&view] {
        int shown = 0;
        for (QScrollBar* bar : view.findChildren<QScrollBar*>())
            shown += bar->isVisible() ? 1 : 0;
        return shown;
    };
    // Each axis allows 24 pixels less than the view's size. h.x2 and h.y2 below are the canvas's
    // scaled extent and must fit inside this room.
    const int roomX = view.width() - 24, roomY = view.height() - 24;

    EXPECT_EQ(f.window->menu().zoomFitPage->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    EXPECT_EQ(f.window->menu().zoomItems[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    f.window->menu().zoomFitPage->trigger();
    EXPECT_LT(window->zoom(), 1.0);
    EXPECT_EQ(scrollBarsShown(), 0);
    EXPECT_LE(h.x2, roomX);
    EXPECT_LE(h.y2, roomY);
    // Fitting inside the room is not enough. y2 must also come within 20 pixels of roomY, which
    // shows that the height is the binding side.
    EXPECT_GT(h.y2, roomY - 20) << "the canvas fills the window's height";
    // The track bar holds the zoom as a whole percent, so it is compared with the rounded zoom
    // times 100.
    EXPECT_DOUBLE_EQ(f.window->toolbar().trackBar()->value(), std::round(window->zoom() * 100));

    f.window->menu().zoomFitWidth->trigger();
    // At fit-width zoom the 1400-pixel height overflows, so a vertical bar appears and takes part
    // of the width the canvas may fill.
    EXPECT_GT(h.x2, roomX - 40) << "the canvas fills the width less the vertical bar";
    // At least 12 pixels of the viewport stay free to the right of the canvas.
    EXPECT_LE(h.x2 + 12, view.viewport()->width());
    EXPECT_EQ(scrollBarsShown(), 1) << "only the vertical bar";

    f.window->menu().zoomItems[3]->trigger();
    EXPECT_DOUBLE_EQ(window->zoom(), 1.0);

    // By the table, stepping in from 300 % goes to 400 %. The last menu item is 1600 %.
    f.window->setZoom(3.0);
    QTest::mouseClick(f.window->toolbar().button(11), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window->zoom(), 4.0);
    f.window->menu().zoomItems.back()->trigger();
    EXPECT_DOUBLE_EQ(window->zoom(), 16.0);
    EXPECT_TRUE(f.window->menu().zoomItems.back()->isChecked());
    EXPECT_EQ(f.window->toolbar().trackBar()->value(), 1600);
    EXPECT_EQ(f.window->toolbar().zoomLabel()->text(), QStringLiteral("1600%"));
    // x2 grows with the zoom: 1000 pixels times 16.0 gives 16000.
    EXPECT_EQ(h.x2, 16000);
}

TEST(DocumentView, AClickAt150By75AtZoom150IsDocumentPoint100By50) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 400, 300);
    f.window->setZoom(1.5);
    DocumentView& view = window->documentView();
    // Finishing the repaint first settles the tile. An origin of (0, 0) means surface pixels and
    // canvas pixels line up, so only the zoom separates window and document coordinates.
    view.finishProgressiveRepaint();
    ASSERT_EQ(view.tile().origin, QPoint(0, 0));
    // Document coordinates are window coordinates divided by the zoom: 150 / 1.5 = 100 and 75 /
    // 1.5 = 50. toCanvas must give the exact inverse.
    const Point p = view.toDocument(QPoint(150, 75));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    EXPECT_EQ(view.toCanvas({100, 50}), QPoint(150, 75));

    // The red marks follow the mouse on both rulers, and go when it leaves the canvas.
    QTest::mouseMove(view.surface(), QPoint(150, 75));
    // The marks are kept in surface pixels (150, 75), not in document units.
    EXPECT_EQ(view.horizontalRuler()->mark(), 150);
    EXPECT_EQ(view.verticalRuler()->mark(), 75);
    view.eraseRulerMarks();
    // -1 is the value for no mark.
    EXPECT_EQ(view.horizontalRuler()->mark(), -1);
}

TEST(DocumentView, DraggingTheRightRulerEnd40PixelsLeftOfA30PixelCanvasLeaves5Pixels) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 30, 30);
    DocumentView& view = window->documentView();
    RulerBar* ruler = view.horizontalRuler();
    // Pressing on the ruler at x = 30 grabs the right end of the 30-pixel canvas, and the readout
    // appears with the current width.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(30, 6));
    EXPECT_TRUE(view.readout()->isVisible());
    EXPECT_EQ(view.readoutText(), QStringLiteral("Width: 30 Pixels"));
    // Moving 40 pixels left would give a width of -10, but the width stops at 5. The readout
    // already shows the limited value during the drag.
    QTest::mouseMove(ruler, QPoint(-10, 6));
    EXPECT_EQ(view.readoutText(), QStringLiteral("Width: 5 Pixels"));
    // Only the release commits the width to the header, marks the document modified, hides the
    // readout and resizes the surface.
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(-10, 6));
    const HeaderBody& h = window->document().header()->header;
    EXPECT_DOUBLE_EQ(h.pageWidth, 5.0);
    EXPECT_EQ(h.boxWidth, 5);
    EXPECT_EQ(h.modified, 1);
    EXPECT_FALSE(view.readout()->isVisible());
    EXPECT_EQ(view.surface()->width(), 5);
}

TEST(DocumentView, DraggingTheLeftRulerEndMovesTheCanvasAndItsGridlinesButNeverBeforeZero) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 200, 100);
    HeaderBody& h = window->document().header()->header;
    h.pageLeft = 20;
    // Both steps are needed for the new page offset to take effect: the header geometry is
    // recomputed and the view is laid out again. The drag below then starts from a left end at x =
    // 20.
    updateHeaderGeometry(*window->document().header());
    window->documentView().relayout();
    itemRec_t* gridlines = visibleGridlines(window->document());
    ASSERT_NE(gridlines, nullptr);
    // The vertical gridlines are replaced with known positions, 30 and 80, so the shift can be
    // checked exactly.
    gridlines->gridX.clear();
    appendGridline(gridlines->gridX, gridVertical, 30);
    appendGridline(gridlines->gridX, gridVertical, 80);

    RulerBar* ruler = window->documentView().horizontalRuler();
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(20, 6));
    QTest::mouseMove(ruler, QPoint(45, 6));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(45, 6));
    // The drag from 20 to 45 moves the left end by 25, and each gridline moves with it: 30 + 25 =
    // 55 and 80 + 25 = 105.
    EXPECT_DOUBLE_EQ(h.pageLeft, 45.0);
    EXPECT_EQ(h.modified, 1);
    EXPECT_EQ(gridlines->gridX[0].position, 55);
    EXPECT_EQ(gridlines->gridX[1].position, 105);

    // Dragged far to the left, the canvas stops at 0 and the gridlines move by what it moved.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(45, 6));
    QTest::mouseMove(ruler, QPoint(-100, 6));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(-100, 6));
    // The drag asks for -145 but the canvas only moves from 45 to 0, so the gridline at 55 moves
    // by 45 to 10.
    EXPECT_DOUBLE_EQ(h.pageLeft, 0.0);
    EXPECT_EQ(gridlines->gridX[0].position, 10);
}

TEST(DocumentView, AWideCanvasIsShownThroughAPaintSurfaceOfAtMost1600Pixels) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 3000, 200);
    DocumentView& view = window->documentView();
    // The 3000-pixel canvas is shown through a surface capped at 1600 pixels, and scrolling moves
    // the tile origin instead.
    EXPECT_EQ(view.surface()->width(), 1600);
    ASSERT_TRUE(view.horizontalScrollBar()->isVisible());
    // The scroll range covers the full canvas width, not the surface width, plus the ruler
    // thickness taken from the viewport.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 3000 - view.viewport()->width() + kRulerThickness);
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    EXPECT_GT(view.tile().origin.x(), 0);
    EXPECT_EQ(view.tile().origin.x() % 1, 0);
    // The origin must lie between 1 and 3000 - 1600 = 1400. The check after it, origin + 1600 ≥
    // 3000, also forces it to at least 1400, so at the far right the origin is exactly 1400.
    EXPECT_LE(view.tile().origin.x(), 3000 - 1600);
    // The canvas's last pixel is still on the surface.
    EXPECT_GE(view.tile().origin.x() + 1600, 3000);
}

TEST(EditCommands, UndoAndRedoAreEnabledExactlyWhenPossible) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    MainMenu& menu = f.window->menu();
    TProcs& procs = f.window->toolbar();
    // Button 6 is undo and button 7 is redo. Each one's enabled state must match its menu
    // action's.
    EXPECT_FALSE(menu.undo->isEnabled());
    EXPECT_FALSE(procs.button(6)->isEnabled());

    itemRec_t* item = createNewItem(window->document(), ikRectangle, window->editHooks());
    setDefiningPoints(*item, {20, 20}, {80, 60}, window->document().screen());
    // The item is built directly on the document, and this call is what the window hears about.
    // After it, one undo step must be available.
    window->documentEdited();
    EXPECT_TRUE(menu.undo->isEnabled());
    EXPECT_TRUE(procs.button(6)->isEnabled());
    EXPECT_FALSE(menu.redo->isEnabled());

    QTest::mouseClick(procs.button(6), Qt::LeftButton);
    EXPECT_FALSE(menu.undo->isEnabled());
    EXPECT_TRUE(menu.redo->isEnabled());
    EXPECT_TRUE(procs.button(7)->isEnabled());
    // Undoing by the toolbar button must leave the window in mode 20.
    EXPECT_EQ(f.window->mode(), 20);

    menu.redo->trigger();
    EXPECT_TRUE(menu.undo->isEnabled());
    EXPECT_FALSE(menu.redo->isEnabled());

    // Clearing the history disables both commands even though a redo step was just used.
    menu.clearUndoRedo->trigger();
    EXPECT_FALSE(menu.undo->isEnabled());
    EXPECT_FALSE(menu.redo->isEnabled());
}

TEST(EditCommands, PastedItemsFollowTheMouseFromTheirCentreUntilTheNextClick) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    makePixelCanvas(window, 400, 300);
    ItemList& doc = window->document();
    itemRec_t* item = createNewItem(doc, ikRectangle, window->editHooks());
    setDefiningPoints(*item, {20, 20}, {80, 60}, doc.screen());
    doc.setSelected(*item, true);
    // The item was selected directly on the list, so the command states are refreshed by hand
    // before Copy's enabled state is read. Paste stays disabled because nothing has been copied
    // yet.
    f.window->commandsChanged();
    EXPECT_TRUE(f.window->menu().copy->isEnabled());
    EXPECT_FALSE(f.window->menu().paste->isEnabled());

    f.window->menu().copy->trigger();
    EXPECT_TRUE(f.window->menu().paste->isEnabled());
    // Paste does not drop the copy in place. It enters a placing state, mode 202, with the copy as
    // the only selected item.
    f.window->menu().paste->trigger();
    ASSERT_TRUE(window->placing());
    EXPECT_EQ(f.window->mode(), 202);
    auto pasted = doc.selectedItems();
    ASSERT_EQ(pasted.size(), 1u);
    itemRec_t* copy = pasted.front();
    // The copy starts 10 pixels right of and below the original: x1 goes from 20 to 30.
    EXPECT_EQ(copy->body.x1, 30) << "pasted 10 pixels right of and below the copied item";

    QTest::mouseMove(window->documentView().surface(), QPoint(200, 150));
    // While placing, the copy's box is centred on the mouse: the midpoints of left/right and
    // top/bottom equal (200, 150).
    EXPECT_EQ((copy->body.boxLeft + copy->body.boxRight) / 2, 200);
    EXPECT_EQ((copy->body.boxTop + copy->body.boxBottom) / 2, 150);
    QTest::mouseClick(window->documentView().surface(), Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FALSE(window->placing());
    QTest::mouseMove(window->documentView().surface(), QPoint(300, 250));
    EXPECT_EQ((copy->body.boxLeft + copy->body.boxRight) / 2, 200) << "placed: the mouse no longer moves it";

    // The paste is one undo step.
    f.window->menu().undo->trigger();
    // Undo hides the pasted copy rather than deleting it, and the original stays visible.
    EXPECT_NE(copy->body.hidden, 0);
    EXPECT_EQ(item->body.hidden, 0);
}

TEST(EditCommands, InsertingADesignFilePastesItsItemsOnTopAsOneStep) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // A sample with every item kind is written to a temporary design file, and the file chooser is
    // primed to return that path.
    ItemList sample = testdocs::documentWithEveryKind(false);
    const QString path = dir.filePath(QStringLiteral("parts.klmr"));
    ASSERT_TRUE(writeDocument(path.toStdString(), sample).ok());
    TSandbox* window = f.documents().newDocument();
    const std::size_t before = window->document().size();
    f.chooser.answers = {path};
    f.window->insertPictureOrDesign();
    EXPECT_GT(window->document().size(), before);
    EXPECT_FALSE(window->document().selectedItems().empty());
    EXPECT_TRUE(window->placing());
    // The insert remembers the chosen file's index and its folder in the window's saved state.
    EXPECT_EQ(f.window->params().state.picndx, 7);
    EXPECT_EQ(f.window->params().state.picidr, dir.path());
    // A single undo empties the history and removes the selection, which shows that the inserted
    // items formed one step.
    f.window->menu().undo->trigger();
    EXPECT_FALSE(f.window->menu().undo->isEnabled());
    EXPECT_TRUE(window->document().selectedItems().empty());
}

TEST(DocumentView, ALongRepaintPaintsItemByItemWhileTheWindowKeepsTakingEvents) {
    MainWindowFixture f;
    QTemporaryDir dir;
    // 20000 items make the repaint long enough to run as a progressive pass that is still going
    // after opening.
    ItemList large = testdocs::largeDocument(20000);
    const QString path = dir.filePath(QStringLiteral("large.klmr"));
    ASSERT_TRUE(writeDocument(path.toStdString(), large).ok());
    TSandbox* window = f.documents().openDocument(path);
    DocumentView& view = window->documentView();
    ASSERT_TRUE(view.progressiveRunning());
    // An event posted now is served before the pass has painted every item.
    bool served = false;
    bool passRunningWhenServed = false;
    // The timer fires 5 ms after the progressive delay. It records that it ran and whether the
    // pass was still running at that moment.
    QTimer::singleShot(kProgressiveDelayMs + 5, [&] {
        served = true;
        passRunningWhenServed = view.progressiveRunning();
    });
    // Waits up to 1000 × 5 ms, returning to the event loop each time, until the pass ends.
    for (int i = 0; i < 1000 && view.progressiveRunning(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(served);
    EXPECT_TRUE(passRunningWhenServed);
    EXPECT_FALSE(view.progressiveRunning());
}

TEST(EditCommands, DocumentCommandsDoNothingWithoutADocument) {
    MainWindowFixture f;
    // These buttons and Save must all return quietly with no document: no window is opened, no
    // question is asked and no save dialog is prepared.
    for (int button : {3, 4, 5, 6, 7, 8, 12, 13, 14, 15, 16, 35, 36})
        f.window->runButton(button);
    f.window->menu().save->trigger();
    EXPECT_TRUE(f.documents().windows().empty());
    EXPECT_TRUE(f.asker.asked.empty());
    EXPECT_TRUE(f.chooser.savePresets.isEmpty());
}

TEST(EditCommands, TheGridButtonAndMenusFollowTheActiveDocument) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    HeaderBody& h = window->document().header()->header;
    // Both gridline directions are switched off, and the window is told, so that the button and
    // menus start from the no-grid state (choice 0).
    h.showGridlinesH = h.showGridlinesV = 0;
    f.window->documentWindowsChanged();
    EXPECT_FALSE(f.window->toolbar().button(19)->isChecked());
    EXPECT_TRUE(f.window->menu().gridChoices[0]->isChecked());
    // Button 19 turns on both directions at once, which corresponds to grid choice 3.
    QTest::mouseClick(f.window->toolbar().button(19), Qt::LeftButton);
    EXPECT_TRUE(h.showGridlinesH && h.showGridlinesV);
    EXPECT_TRUE(f.window->toolbar().button(19)->isChecked());
    EXPECT_TRUE(f.window->menu().gridChoices[3]->isChecked());
    // Snap choice 1 turns on horizontal snapping only, and that is enough to check button 20.
    f.window->menu().snapChoices[1]->trigger();
    EXPECT_EQ(h.snapH, 1);
    EXPECT_EQ(h.snapV, 0);
    EXPECT_TRUE(f.window->toolbar().button(20)->isChecked());
}

TEST(Modes, ChoosingAToolWithNoDocumentOpensOneThatStartsWithTheTool) {
    MainWindowFixture f;
    QTest::mouseClick(f.window->toolbar().button(24), Qt::LeftButton); // circle
    // The tool is chosen at once (mode 103, its button checked, button 9 released). A timer, not
    // the click itself, opens the document.
    EXPECT_EQ(f.window->mode(), 103);
    EXPECT_TRUE(f.window->toolbar().button(24)->isChecked());
    EXPECT_FALSE(f.window->toolbar().button(9)->isChecked());
    EXPECT_TRUE(f.window->startTimer().isActive());
    // Waits up to 100 × 20 ms for the timer to open the document.
    for (int i = 0; i < 100 && f.documents().windows().empty(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(f.documents().windows().size(), 1u);
    EXPECT_EQ(f.documents().windows().front()->title(), QStringLiteral("Untitled 1"));
    // The new document starts with the tool that was chosen before it existed.
    EXPECT_EQ(f.window->mode(), 103);
}

} // namespace
} // namespace kelmora
