// The guidance pages and the step history on the real main window: pages asked for by drawing, their
// links and "Don't show" box, and Back and forward through tools, selections and closed documents.

#include "UiTestSupport.h"
#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"
#include "edit/InsertTools.h"
#include "guidance/GuidanceController.h"
#include "guidance/Linehelp.h"
#include "settings/QtText.h"
#include "shell/ModeSwitcher.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Runs the main window's hint timer now, as it would run 100 ms later.
void fireHintTimer(TForm1& window) {
    // When no hint is pending, nothing runs, so a link that started no timer is not mistaken for
    // one that did.
    if (!window.hintTimer().isActive())
        return;
    window.hintTimer().stop();
    // The timer is stopped first so it cannot fire a second time, and timeout is then emitted at
    // once through the meta-object system.
    QMetaObject::invokeMethod(&window.hintTimer(), "timeout");
}

// The mouse is moved to the point before clicking, so the surface sees the pointer there as it
// would from a real user.
void clickCanvas(TSandbox& window, QPoint at) {
    QWidget* surface = window.documentView().surface();
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
}

// Draws a 100 px horizontal line at height y with two clicks, then runs the hint delay so the page
// it asks for is shown. Tests use different heights so that each line is a separate item.
void drawLine(TForm1& main, TSandbox& window, int y) {
    clickCanvas(window, {60, y});
    clickCanvas(window, {160, y});
    fireHintTimer(main);
}

// Only visible line records of the item sub-state are counted, so undone lines and pattern
// definition records are left out.
std::vector<itemRec_t*> lines(TSandbox& window) {
    std::vector<itemRec_t*> found;
    for (itemRec_t& r : window.document())
        if (r.body.subState == subItem && r.body.kind == ikLine && !r.body.hidden)
            found.push_back(&r);
    return found;
}

// Returns nullptr when the panel on show is a tool's own panel rather than a guidance page.
TLinehelp* shownPage(TForm1& main) {
    return qobject_cast<TLinehelp*>(main.modes().currentPanel());
}

void clickBlock(TLinehelp& panel, GuidanceBlock block) {
    QTest::mouseClick(panel.block(int(block)), Qt::LeftButton);
}

// Each test gets a new document with every hint switch on, so every page can appear.
struct Guidance : ::testing::Test {
    MainWindowFixture f;
    TSandbox* window = nullptr;
    void SetUp() override {
        window = f.documents().newDocument();
        f.window->params().state.hintFlags.fill(1);
    }
};

TEST_F(Guidance, ALineMadeShowsItsPageWhoseFirstLinkReturnsToTheLineTool) {
    f.window->setMode(modes::LineTool, false);
    drawLine(*f.window, *window, 80);
    ASSERT_EQ(f.window->mode(), 1024);
    TLinehelp* page = shownPage(*f.window);
    ASSERT_NE(page, nullptr);
    // The underline marks the block's text as a link.
    EXPECT_TRUE(page->block(int(GuidanceBlock::B))->text().contains(QStringLiteral("<u>")));
    EXPECT_FALSE(page->dontShow()->isChecked());

    // The canvas still draws lines while the page is shown.
    drawLine(*f.window, *window, 120);
    EXPECT_EQ(lines(*window).size(), 2u);
    EXPECT_EQ(f.window->mode(), 1024);

    clickBlock(*shownPage(*f.window), GuidanceBlock::B);
    // The click alone does not change the mode; only the timer does.
    EXPECT_NE(f.window->mode(), modes::LineTool) << "links go through the hint delay";
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::LineTool);
    // After the timer, a panel is shown, but it is the tool's own panel, not a guidance page.
    EXPECT_EQ(f.window->modes().currentPanel() != nullptr && !shownPage(*f.window), true);
}

TEST_F(Guidance, TickingDontShowTurnsTheSwitchOffAndLaterLinesKeepTheTool) {
    f.window->setMode(modes::LineTool, false);
    drawLine(*f.window, *window, 80);
    TLinehelp* page = shownPage(*f.window);
    ASSERT_NE(page, nullptr);
    // A click on the words ticks the box as well as one on the box.
    QTest::mouseClick(page->dontShowText(), Qt::LeftButton);
    EXPECT_TRUE(page->dontShow()->isChecked());
    // Ticking the box clears the line page's switch, so Show All is no longer checked.
    EXPECT_EQ(f.window->params().state.hintFlags[0], 0);
    EXPECT_FALSE(f.window->menu().showAll->isChecked());
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::LineTool);

    drawLine(*f.window, *window, 140);
    EXPECT_EQ(f.window->mode(), modes::LineTool);
    EXPECT_EQ(shownPage(*f.window), nullptr);
    EXPECT_EQ(lines(*window).size(), 2u);

    // Help > Hints > Show All brings the page back.
    f.window->menu().showAll->trigger();
    EXPECT_EQ(f.window->params().state.hintFlags[0], 1);
    drawLine(*f.window, *window, 200);
    EXPECT_EQ(f.window->mode(), 1024);
    f.window->menu().showNone->trigger();
    // Show None ticks the box on the page that is already open.
    EXPECT_TRUE(shownPage(*f.window)->dontShow()->isChecked());
}

TEST_F(Guidance, FineTuneSelectsTheLineItselfWhenACustomPatternFollowsIt) {
    // A custom pattern puts its definition record after the line, as the document's last record.
    TParams& params = f.window->params();
    params.state.linePattern = 6;
    params.state.linePatternTab = 2;
    params.lists.patterns[1].count = 2;
    params.lists.patterns[1].lengthsMm = {3.0, 1.5};
    f.window->setMode(modes::LineTool, false);
    drawLine(*f.window, *window, 80);
    ASSERT_EQ(f.window->mode(), 1024);
    // The pattern's definition is the document's last record, so the link has to find the line
    // itself instead of taking the last record.
    ASSERT_EQ(window->document().last()->body.subState, subPatternDef);

    clickBlock(*shownPage(*f.window), GuidanceBlock::C);
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::LinesSelected);
    const std::vector<itemRec_t*> selected = window->document().selectedItems();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], lines(*window)[0]);
}

TEST_F(Guidance, LinksOfAnItemThatIsGoneLeadToThePointer) {
    f.window->setMode(modes::LineTool, false);
    drawLine(*f.window, *window, 80);
    ASSERT_EQ(f.window->mode(), 1024);
    // Undo takes the line away while its page is still open.
    window->undo();
    clickBlock(*shownPage(*f.window), GuidanceBlock::E);
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    EXPECT_TRUE(window->document().selectedItems().empty());
}

TEST_F(Guidance, MoveLinkShowsTheMovePageOrGoesStraightToFineTuning) {
    // This runs once with the move page's switch on and once with it off, drawing a new line at a
    // different height each time.
    for (const bool movePage : {true, false}) {
        f.window->params().state.hintFlags[1] = movePage;
        f.window->setMode(modes::LineTool, false);
        drawLine(*f.window, *window, movePage ? 80 : 160);
        ASSERT_EQ(f.window->mode(), 1024);
        clickBlock(*shownPage(*f.window), GuidanceBlock::E);
        fireHintTimer(*f.window);
        EXPECT_EQ(f.window->mode(), movePage ? 1025 : modes::LinesSelected) << movePage;
        EXPECT_EQ(window->document().selectedItems().size(), 1u);
    }
    // Ticking the move page's box with the line still selected goes on to fine-tuning it.
    f.window->params().state.hintFlags[1] = 1;
    // The mode is entered directly; the line selected at the end of the loop is still selected.
    f.window->setMode(1025, false);
    shownPage(*f.window)->dontShow()->click();
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::LinesSelected);
}

TEST_F(Guidance, UndoLinkUndoesTheDeletionAndDoesNothingWithNothingToUndo) {
    ItemList& doc = window->document();
    itemRec_t* item = createNewItem(doc, ikRectangle, window->editHooks());
    setDefiningPoints(*item, {20, 20}, {80, 60}, doc.screen());
    doc.setSelected(*item, true);
    f.window->setMode(modes::RectanglesSelected, false);
    // The Delete key (Edit > Cut asks for the same page).
    QTest::keyClick(window->documentView().surface(), Qt::Key_Delete);
    // Delete hides the item rather than removing it from the document, so undo can show it again.
    ASSERT_TRUE(item->body.hidden);
    fireHintTimer(*f.window);
    ASSERT_EQ(f.window->mode(), 1038);
    clickBlock(*shownPage(*f.window), GuidanceBlock::A);
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    EXPECT_FALSE(item->body.hidden);

    // Nothing left to undo: the link changes nothing, and the item stays.
    window->clearUndoRedo();
    f.window->setMode(1038, false);
    clickBlock(*shownPage(*f.window), GuidanceBlock::A);
    // With nothing to undo, no timer is started and the page stays open.
    EXPECT_FALSE(f.window->hintTimer().isActive());
    EXPECT_EQ(f.window->mode(), 1038);
    EXPECT_FALSE(item->body.hidden);
}

TEST_F(Guidance, HoverTurnsOnlyTheLinkUnderTheMouseBlue) {
    f.window->setMode(1024, false);
    TLinehelp* page = shownPage(*f.window);
    ASSERT_NE(page, nullptr);
    const QString blue = QStringLiteral("#0000ff");
    QTest::mouseMove(page->block(int(GuidanceBlock::C)));
    // The move alone is not relied on; hoverBlock is then called directly, and -1 clears every
    // highlight.
    QApplication::processEvents();
    page->hoverBlock(int(GuidanceBlock::C));
    EXPECT_TRUE(page->block(int(GuidanceBlock::C))->text().contains(blue));
    EXPECT_FALSE(page->block(int(GuidanceBlock::B))->text().contains(blue));
    page->hoverBlock(int(GuidanceBlock::B));
    EXPECT_FALSE(page->block(int(GuidanceBlock::C))->text().contains(blue));
    EXPECT_TRUE(page->block(int(GuidanceBlock::B))->text().contains(blue));
    page->hoverBlock(-1);
    EXPECT_FALSE(page->block(int(GuidanceBlock::B))->text().contains(blue));
}

TEST_F(Guidance, ASplinesFirstPointShowsItsPageOverTheToolUntilTheSplineEnds) {
    f.window->params().state.polyshape = 0;
    f.window->setMode(modes::SplineTool, false);
    // The first point shows page 1061 while the mode stays on the spline tool.
    clickCanvas(*window, {60, 60});
    EXPECT_EQ(f.window->mode(), modes::SplineTool);
    TLinehelp* page = shownPage(*f.window);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageCode(), 1061);
    EXPECT_TRUE(page->block(int(GuidanceBlock::E))->text().contains(QStringLiteral("the spline and exit.")));
    // Ticking the box gives the tool its panel back and keeps the point placed.
    page->dontShow()->click();
    EXPECT_EQ(shownPage(*f.window), nullptr);
    EXPECT_EQ(f.window->params().state.hintFlags[26], 0);
    // The point placed before the box was ticked is kept through the timer, so the click count
    // stays 1.
    EXPECT_EQ(window->editor()->insertTool().clickCount(), 1);
    fireHintTimer(*f.window);
    EXPECT_EQ(window->editor()->insertTool().clickCount(), 1);
    clickCanvas(*window, {120, 90});
    QWidget* surface = window->documentView().surface();
    // A shift-click ends the spline after its second point, and the timer then brings mode 1059.
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, {180, 60});
    fireHintTimer(*f.window);
    EXPECT_EQ(f.window->mode(), 1059);
}

TEST_F(Guidance, ReeditingACurveShowsItsPageInItsOwnMode) {
    f.window->params().state.bpolystate = 0;
    f.window->params().state.hintFlags[33] = 0; // no page once the curve is made
    f.window->setMode(modes::CurveTool, false);
    clickCanvas(*window, {60, 300});
    // The shift-click ends the curve after two points.
    QTest::mouseClick(window->documentView().surface(), Qt::LeftButton, Qt::ShiftModifier, {200, 300});
    fireHintTimer(*f.window);
    ASSERT_EQ(f.window->mode(), modes::CurveTool);
    f.window->setMode(modes::Pointer, false);
    // The click lands halfway along the curve drawn from x 60 to x 200, which selects it.
    clickCanvas(*window, {130, 300});
    ASSERT_EQ(f.window->mode(), modes::CurvesSelected);
    QTest::mouseMove(window->documentView().surface(), {250, 350});
    // Ctrl+A switches to re-editing the selected curve, and its page opens in that mode.
    QTest::keyClick(window->documentView().surface(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(f.window->mode(), modes::ReeditCurve);
    ASSERT_NE(shownPage(*f.window), nullptr);
    EXPECT_EQ(shownPage(*f.window)->pageCode(), 1075);
}

TEST_F(Guidance, GridAnchorsAndTwoWaySnapShowTheirPages) {
    f.window->setMode(modes::LineTool, false);
    f.window->params().state.hintFlags[0] = 0;
    struct Case {
        QAction* action;
        int page;
    };
    MainMenu& m = f.window->menu();
    // Each menu choice brings its own page after the timer. Ticking the page's box returns to the
    // line tool that was active before.
    for (const Case& c : {Case{m.gridChoices[3], 1028}, Case{m.anchorChoices[1], 1042}, Case{m.snapChoices[3], 1029}}) {
        c.action->trigger();
        fireHintTimer(*f.window);
        EXPECT_EQ(f.window->mode(), c.page);
        // The box goes back to what was on before the page.
        shownPage(*f.window)->dontShow()->click();
        fireHintTimer(*f.window);
        EXPECT_EQ(f.window->mode(), modes::LineTool) << c.page;
    }
}

// Back and forward ---------------------------------------------------------------------------------

struct History : Guidance {
    // Every page switch is off, so only the tools and selections make steps.
    void SetUp() override {
        Guidance::SetUp();
        // The tools are the subject here, not their pages.
        f.window->params().state.hintFlags.fill(0);
    }
    // These press the history panel's buttons the way a user would.
    void back() { QTest::mouseClick(f.window->guidance().historyButtons()->backButton(), Qt::LeftButton); }
    void forward() { QTest::mouseClick(f.window->guidance().historyButtons()->forwardButton(), Qt::LeftButton); }
    itemRec_t* addCircle(TSandbox& in) {
        ItemList& doc = in.document();
        itemRec_t* item = createNewItem(doc, ikCircle, in.editHooks());
        setDefiningPoints(*item, {200, 200}, {260, 260}, doc.screen());
        // The circle is repainted at once so later clicks hit it as drawn.
        in.repaintAll();
        return item;
    }
};

TEST_F(History, BackRestoresTheSelectionAndTheLineSettingsAndForwardReturns) {
    itemRec_t* circle = addCircle(*window);
    TParams& params = f.window->params();
    // The line colour is set before the line tool is chosen and changed before the text tool, so
    // going back can only restore 0x0000FF if it comes from the moment the tool was chosen.
    params.state.lineColor = 0x0000FF;
    f.window->setMode(modes::LineTool, false);
    params.state.lineColor = 0x00FF00;
    f.window->setMode(modes::TextTool, false);
    f.window->setMode(modes::Pointer, false);
    selectOnly(window->document(), circle);
    f.window->setMode(modes::CirclesSelected, false);
    // A click on empty canvas drops the selection: the pointer.
    clickCanvas(*window, {500, 500});
    ASSERT_EQ(f.window->mode(), modes::Pointer);
    ASSERT_TRUE(window->document().selectedItems().empty());
    EXPECT_TRUE(f.window->guidance().historyButtons()->backLabel()->isEnabled());
    EXPECT_EQ(f.window->guidance().historyButtons()->backLabel()->text(), QStringLiteral("Back"));

    // The steps so far are line tool, text tool, pointer, circle selected and pointer, and each
    // Back steps one earlier.
    back();
    EXPECT_EQ(f.window->mode(), modes::CirclesSelected);
    ASSERT_EQ(window->document().selectedItems().size(), 1u);
    EXPECT_EQ(window->document().selectedItems()[0], circle);
    back();
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    back();
    EXPECT_EQ(f.window->mode(), modes::TextTool);
    back();
    EXPECT_EQ(f.window->mode(), modes::LineTool);
    EXPECT_EQ(params.state.lineColor, 0x0000FF);
    EXPECT_TRUE(f.window->guidance().historyButtons()->forwardButton()->isEnabled());

    // Forward walks the same steps again and is disabled on the last one.
    forward();
    EXPECT_EQ(f.window->mode(), modes::TextTool);
    forward();
    forward();
    EXPECT_EQ(f.window->mode(), modes::CirclesSelected);
    EXPECT_EQ(window->document().selectedItems().size(), 1u);
    forward();
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    EXPECT_FALSE(f.window->guidance().historyButtons()->forwardButton()->isEnabled());
}

TEST_F(History, BackIntoAShapeToolBringsBackTheShapesOwnSettings) {
    TParams& params = f.window->params();
    params.state.polycolor = 0x0000FF;
    params.state.polyfill = -2;
    f.window->setMode(modes::CircleTool, false);
    params.state.polycolor = 0x00FF00;
    params.state.polyfill = -1;
    params.state.lineColor = 0x123456;
    f.window->setMode(modes::LineTool, false);
    back();
    EXPECT_EQ(f.window->mode(), modes::CircleTool);
    EXPECT_EQ(params.state.polycolor, 0x0000FF);
    EXPECT_EQ(params.state.polyfill, -2);
    // Going back into a shape tool restores the shape's own colour and fill, but leaves the line
    // colour as it was.
    EXPECT_EQ(params.state.lineColor, 0x123456);
}

TEST_F(History, BackSkipsTheStepsOfAClosedDocument) {
    itemRec_t* circle = addCircle(*window);
    selectOnly(window->document(), circle);
    f.window->setMode(modes::CirclesSelected, false);
    TSandbox* other = f.documents().newDocument();
    itemRec_t* otherCircle = addCircle(*other);
    (void)otherCircle;
    f.window->setMode(modes::LineTool, false);
    f.window->setMode(modes::Pointer, false);
    const std::int32_t closedNumber = window->docNumber();
    // The document is marked unmodified so closing it does not stop on unsaved changes.
    window->document().header()->header.modified = 0;
    window->close();
    QApplication::processEvents();
    ASSERT_EQ(f.documents().windows().size(), 1u);

    // The second Back passes over the circle step, which belonged to the closed document, and
    // lands on the pointer of the remaining one.
    back();
    EXPECT_EQ(f.window->mode(), modes::LineTool);
    back();
    // The circle step belonged to the closed window: it is not brought back on the other one.
    EXPECT_EQ(f.window->mode(), modes::Pointer);
    EXPECT_EQ(f.window->activeDocument(), other);
    EXPECT_TRUE(other->document().selectedItems().empty());
    const StepHistory& history = f.window->guidance().history();
    ASSERT_GE(history.currentIndex(), 0);
    // The current step must not name the closed document's number.
    EXPECT_NE(history.steps()[std::size_t(history.currentIndex())].document, closedNumber);
}

TEST_F(History, LookingAtTheButtonsNeverChangesTheSelection) {
    itemRec_t* circle = addCircle(*window);
    selectOnly(window->document(), circle);
    f.window->setMode(modes::CirclesSelected, false);
    f.window->setMode(modes::Pointer, false);
    itemRec_t* second = addCircle(*window);
    selectOnly(window->document(), second);
    // Refreshing the buttons reads the history but must leave the current selection as it is.
    f.window->guidance().refreshHistoryButtons();
    ASSERT_EQ(window->document().selectedItems().size(), 1u);
    EXPECT_EQ(window->document().selectedItems()[0], second);
}

} // namespace
} // namespace kelmora
