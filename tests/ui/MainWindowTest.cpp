// The main window on real widgets: the Tools menu follows the grid shown, pages that do not exist yet,
// the side panel after Cut, the zoom track bar, the hidden Screenshot command and the about page
// with its licence.

#include "UiTestSupport.h"

#include "app/DocumentView.h"
#include "output/ExportCommand.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "app/PaintSurface.h"
#include "core/ListEditing.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"
#include "edit/InsertTools.h"
#include "edit/GridSnapPage.h"
#include "shell/HostPageTable.h"
#include "shell/HostPages.h"
#include "shell/HostWindow.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"
#include "settings/QtText.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Each row writes the two gridline flags straight into the new document's header and expects the
// menu to follow: the Reset submenu and Anchors are enabled when either axis is shown, reset item
// 0 follows the horizontal flag, item 1 the vertical flag, and item 2 only when both are on. For
// example, the row {true, false} enables Reset, Anchors and item 0 only.
TEST(MainWindow, ResetAndAnchorsFollowTheGridShown) {
    struct Case {
        bool gridH, gridV;
        bool reset, anchors, resetH, resetV, resetBoth;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, false},
        {true, false, true, true, true, false, false},
        {false, true, true, true, false, true, false},
        {true, true, true, true, true, true, true},
    };
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    HeaderBody& h = window->document().header()->header;
    MainMenu& menu = f.window->menu();
    for (const Case& c : cases) {
        h.showGridlinesH = c.gridH;
        h.showGridlinesV = c.gridV;
        // The flags are set directly on the header, so the test relies on this call to bring the
        // menu in line with them before it checks each row.
        f.window->documentWindowsChanged();
        // The two flags print as digits, so a failure of the horizontal-only row reads "grid 10".
        SCOPED_TRACE(testing::Message() << "grid " << c.gridH << c.gridV);
        EXPECT_EQ(menu.gridReset->menuAction()->isEnabled(), c.reset);
        EXPECT_EQ(menu.anchors->menuAction()->isEnabled(), c.anchors);
        EXPECT_EQ(menu.gridResetItems[0]->isEnabled(), c.resetH);
        EXPECT_EQ(menu.gridResetItems[1]->isEnabled(), c.resetV);
        EXPECT_EQ(menu.gridResetItems[2]->isEnabled(), c.resetBoth);
    }
    // A grid switched on from the menu enables them at once.
    menu.gridChoices[3]->trigger();
    EXPECT_TRUE(menu.gridReset->menuAction()->isEnabled());
}

// Starts with gridlines and snap off, ticks gridlines in group 0 and snap in group 1 of the grid
// and snap page, and confirms with the host's button. The save must reach the header, the menu's
// radio choices and the toolbar's toggle buttons together.
TEST(MainWindow, SavingTheGridAndSnapPageUpdatesTheMenusAndButtons) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    HeaderBody& h = window->document().header()->header;
    // With everything off at the start, each expectation below can only pass through the page's
    // save and not through the new document's own settings.
    h.showGridlinesH = h.showGridlinesV = 0;
    h.snapH = h.snapV = 0;
    f.window->documentWindowsChanged();
    f.window->menu().gridCurrent->trigger();
    // gridCurrent shows this page in the large host; the cast gives null for any other page, and
    // the assert stops the test before it is dereferenced.
    auto* page = dynamic_cast<TGridSnapPage*>(f.window->largeHost().page());
    ASSERT_NE(page, nullptr);
    page->group(0).showGridlines->setChecked(true);
    page->group(1).snap->setChecked(true);
    QTest::mouseClick(f.window->largeHost().confirmButton(), Qt::LeftButton);
    // These expectations tie group 0 to the horizontal flags and group 1 to the vertical ones.
    EXPECT_EQ(h.showGridlinesH, 1);
    EXPECT_EQ(h.snapV, 1);
    EXPECT_TRUE(f.window->menu().gridChoices[1]->isChecked());
    EXPECT_TRUE(f.window->menu().snapChoices[2]->isChecked());
    EXPECT_TRUE(f.window->toolbar().button(19)->isChecked());
    EXPECT_TRUE(f.window->toolbar().button(20)->isChecked());
}

// Every row of the page table is a page some subsystem brings: a row without a factory would open
// nothing but "not available".
TEST(MainWindow, EveryPageOfTheTableHasAFactory) {
    MainWindowFixture f;
    // A row that is not marked known, or whose code has no factory in the window's registry, fails
    // on its own with its code in the trace.
    for (const HostPageInfo& row : hostPageTable()) {
        SCOPED_TRACE(row.code);
        EXPECT_TRUE(row.known);
        EXPECT_NE(f.window->pages().find(row.code), nullptr);
    }
}

// The grid page is opened first so that there is a shown page to compare against. The line
// patterns factory is then removed and the page asked for: the host must keep the earlier page
// visible and the status bar must show the "not available" text.
TEST(MainWindow, APageThatDoesNotExistYetLeavesTheShownPageAndSaysSo) {
    MainWindowFixture f;
    f.documents().newDocument();
    f.window->menu().gridCurrent->trigger();
    THostWindow& host = f.window->largeHost();
    HostPage* shown = host.page();
    ASSERT_NE(shown, nullptr);
    // The line patterns page as if its subsystem had not landed yet.
    ASSERT_NE(f.window->pages().find(pages::LinePatterns), nullptr);
    f.window->pages().remove(pages::LinePatterns);
    f.window->menu().customizeItems[2]->trigger();
    EXPECT_EQ(host.page(), shown);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(f.window->statusText()->text(), uiText(Str::PageNotAvailable));
}

// With hint flag 5 on, Cut of a selected rectangle only starts the hint timer. The test then runs
// the timer's handler by hand: the window must switch to mode 1038 and replace the toolbox with
// another side panel.
TEST(MainWindow, CutWithItsHintOnShowsTheUndoPageAfterTheHintDelay) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    f.window->params().state.hintFlags[5] = 1;
    ItemList& doc = window->document();
    itemRec_t* item = createNewItem(doc, ikRectangle, window->editHooks());
    // The rectangle's corners (20, 20) and (80, 60) make it 60 wide and 40 high.
    setDefiningPoints(*item, {20, 20}, {80, 60}, doc.screen());
    doc.setSelected(*item, true);
    f.window->setMode(modes::RectanglesSelected, false);
    f.window->menu().cut->trigger();
    ASSERT_TRUE(f.window->hintTimer().isActive());
    // Stopping the timer first keeps it from firing again later. Invoking the timeout signal emits
    // it, and because the timer lives in this thread its handler runs before the next line, with
    // no wait for the hint delay.
    f.window->hintTimer().stop();
    QMetaObject::invokeMethod(&f.window->hintTimer(), "timeout");
    EXPECT_EQ(f.window->mode(), 1038);
    EXPECT_NE(f.window->modes().currentPanel(), f.window->modes().toolbox());
}

// Every change that ends a move sets the zoom to the bar's value divided by 100, so a value of 150
// gives a zoom of 1.5. While the handle is held, only the label follows.
TEST(MainWindow, TheZoomTrackBarZoomsOnAGrooveClickKeysAndTheWheel) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    QSlider* bar = f.window->toolbar().trackBar();
    // The bar needs the focus so that the key click below reaches it.
    bar->setFocus();
    // A page step (a click on the groove, Page Up, the wheel) zooms at once.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_DOUBLE_EQ(window->zoom(), bar->value() / 100.0);
    const int before = bar->value();
    QTest::keyClick(bar, Qt::Key_Left);
    // A Left arrow moves the bar by a single step of 1.
    EXPECT_EQ(bar->value(), before - 1);
    EXPECT_DOUBLE_EQ(window->zoom(), bar->value() / 100.0);
    // While the handle is dragged only the label follows; the release zooms.
    bar->setSliderDown(true);
    bar->setSliderPosition(150);
    EXPECT_EQ(f.window->toolbar().zoomLabel()->text(), QStringLiteral("150%"));
    EXPECT_NE(window->zoom(), 1.5);
    bar->setSliderDown(false);
    EXPECT_DOUBLE_EQ(window->zoom(), 1.5);
}

// The Screenshot action is hidden from the menu but can still be triggered. It takes its base name
// from the chooser's answer and writes promo_400w.jpg, 400 pixels wide, and promo_4wx3h.jpg, as
// wide as the capture with three quarters of that height. It also remembers the folder as the
// export folder.
TEST(MainWindow, TheHiddenScreenshotCommandWritesItsTwoPictures) {
    MainWindowFixture f;
    QTemporaryDir dir;
    f.chooser.answers = {dir.filePath(QStringLiteral("promo.jpg"))};
    // A fixed size makes the capture 648 by 488, a border of 4 on each side. The sheet is then 648
    // by qRound(0.75 × 648) = 486.
    f.window->resize(640, 480);
    EXPECT_FALSE(f.window->menu().screenshot->isVisible());
    f.window->menu().screenshot->trigger();
    const QSize thumbnail = QImageReader(dir.filePath(QStringLiteral("promo_400w.jpg"))).size();
    const QSize sheet = QImageReader(dir.filePath(QStringLiteral("promo_4wx3h.jpg"))).size();
    // The capture is taken again here only to learn the size the command worked from.
    const QSize capture = captureWithBorder(*f.window).size();
    EXPECT_EQ(capture, f.window->size() + QSize(8, 8));
    EXPECT_EQ(thumbnail.width(), 400);
    EXPECT_EQ(sheet, QSize(capture.width(), qRound(0.75 * capture.width())));
    EXPECT_EQ(f.window->params().state.expdir, dir.path());
}

// The first click of the line tool at (60, 60) starts a line. Activating the window schedules the
// tool to be reselected after kReselectToolDelayMs; the started line must survive that, and the
// second click at (160, 60) must finish it.
TEST(DocumentWindow, ActivatingTheWindowKeepsTheLineInProgress) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    f.window->setMode(modes::LineTool, false);
    QWidget* surface = window->documentView().surface();
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(60, 60));
    ASSERT_TRUE(window->editor()->insertTool().active());
    window->activated();
    // qWait runs the event loop, so the delayed reselect fires during this wait; the 60 extra
    // milliseconds leave it room to run.
    QTest::qWait(kReselectToolDelayMs + 60);
    EXPECT_TRUE(window->editor()->insertTool().active()) << "the first click of the line is kept";
    // The pointer moves to the end point first, as it would under a user's hand, before the
    // closing click.
    QTest::mouseMove(surface, QPoint(160, 60));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(160, 60));
    EXPECT_FALSE(window->editor()->insertTool().active());
    EXPECT_TRUE(f.window->menu().undo->isEnabled()) << "the line was made";
}

// Horizontal gridlines and anchors are switched on and the window repainted. The test then sweeps
// along y = 5 until the anchor strip reports a pick; the resize cursor must land on the viewport
// while the surface keeps its arrow.
TEST(DocumentWindow, TheAnchorCursorShowsOverTheAnchorStrip) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    HeaderBody& h = window->document().header()->header;
    h.showGridlinesH = h.showAnchorsH = 1;
    window->repaintAll();
    window->setCursor(Qt::ArrowCursor); // as a mouse move over the canvas leaves it
    GridAnchorEditor& strip = window->editor()->anchors();
    bool found = false;
    // Scanning up to x = 400 keeps the test independent of where the first anchor is drawn; the
    // loop stops at the first x that picks one.
    for (int x = 0; x < 400 && !found; ++x) {
        strip.mouseMove({x, 5}, {}, {});
        found = strip.picked();
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(window->documentView().viewport()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(window->documentView().surface()->cursor().shape(), Qt::ArrowCursor);
}

// The documentation must be a local README.md that exists on disk, not a web address.
TEST(MainWindow, TheAboutPagesWebButtonOpensTheDocumentationThatComesWithTheProgram) {
    const QUrl documentation = documentationUrl();
    ASSERT_TRUE(documentation.isLocalFile());
    EXPECT_TRUE(QFileInfo(documentation.toLocalFile()).isFile());
    EXPECT_TRUE(documentation.toLocalFile().endsWith(QStringLiteral("README.md")));
}

TEST(MainWindow, TheAboutPageStatesTheLicence) {
    // Widgets cannot be created before a QApplication exists, so one is made sure of before
    // building the page.
    uitest::ensureApplication();
    AboutPage page(nullptr);
    const QLabel* licence = nullptr;
    for (const QLabel* label : page.findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("GNU GPL version 3 or later")))
            licence = label;
    ASSERT_NE(licence, nullptr);
    // The address in angle brackets shows as written, not swallowed as a tag of rich text.
    EXPECT_TRUE(licence->text().contains(QStringLiteral("<https://gnu.org/licenses/gpl.html>")));
    // The label must either be plain text or have text that Qt's rich-text guess rejects;
    // otherwise the bracketed address would be taken for a tag and disappear.
    EXPECT_TRUE(licence->textFormat() == Qt::PlainText || !Qt::mightBeRichText(licence->text()));
    EXPECT_TRUE(licence->text().contains(QStringLiteral("NO WARRANTY")));
}

} // namespace
} // namespace kelmora
