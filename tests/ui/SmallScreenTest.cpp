// The program on a small screen: a 1920 x 1080 screen at 200 %, which leaves 960 x 540 logical pixels
// (tests/ui/small-screen.json). Document windows open inside the document area and the Window menu
// tiles and cascades them; every dialog fits the screen with its buttons in reach, its body
// scrolling where it must.

#include "UiTestSupport.h"

#include "app/HelpWindow.h"
#include "app/MainMenu.h"
#include "app/RecoveryPage.h"
#include "merge/MergeWindow.h"
#include "resources/WindowStrings.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/HostWindow.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Formats a rectangle as "x,y wxh" for failure messages; for example QRect(10, 20, 300, 200) gives
// "10,20 300x200".
std::string describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Walks up from the widget's parent and stops at the window itself, so only scroll areas lying
// between the button and the window count. A scroll area that is the window, or that holds it,
// does not.
bool insideScrollArea(const QWidget* widget, const QWidget* window) {
    for (const QWidget* w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const QScrollArea*>(w))
            return true;
    return false;
}

// The window lies within the screen's free area, and every button outside a scrolling body lies
// wholly inside the window; the buttons `mustStay` are among them.
void expectFitsWithButtonsInReach(QWidget* window, const std::vector<QAbstractButton*>& mustStay = {}) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // Pending layout and resize events are handled first, so the geometry read below is the one
    // the user would see.
    QCoreApplication::processEvents();
    const QRect screen = window->screen()->availableGeometry();
    // This guards the test's precondition: on any other screen size every fit check below would
    // prove nothing, so the helper stops here.
    ASSERT_EQ(screen.size(), QSize(960, 540)) << "the test's small screen is missing";
    // frameGeometry includes the title bar and borders, so the window's decorations must also lie
    // on the free part of the screen.
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->metaObject()->className() << " at " << describe(window->frameGeometry());
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Hidden buttons are skipped, and so are buttons inside a scrolling body, since the user
        // reaches those by scrolling.
        if (!button->isVisibleTo(window) || insideScrollArea(button, window))
            continue;
        // Maps the button's rectangle into window coordinates, so it can be compared with
        // window->rect(), which starts at 0,0.
        const QRect at(button->mapTo(window, QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(at))
            << window->metaObject()->className() << ": " << button->text().toStdString() << " at " << describe(at);
    }
    // The loop above silently passes a button that scrolls. This second check makes the named
    // buttons fail if they are hidden or sit in a scrolling body.
    for (QAbstractButton* button : mustStay) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisibleTo(window)) << button->text().toStdString();
        EXPECT_FALSE(insideScrollArea(button, window)) << button->text().toStdString() << " scrolls away";
    }
}

// Matches on the displayed, translated caption and returns the first button that has it. If none
// matches, it records a non-fatal failure and returns nullptr, which the ASSERT_NE in
// expectFitsWithButtonsInReach then reports.
QAbstractButton* buttonNamed(QWidget* window, Str caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->text() == uiText(caption))
            return button;
    ADD_FAILURE() << "no button " << uiText(caption).toStdString();
    return nullptr;
}

// Copies the subwindow list into a std::vector so the tests can index it with std::size_t.
std::vector<QMdiSubWindow*> frames(MainWindowFixture& f) {
    const QList<QMdiSubWindow*> list = f.window->mdiArea()->subWindowList();
    return {list.begin(), list.end()};
}

void expectInsideTheDocumentArea(MainWindowFixture& f) {
    // Subwindow geometry is relative to the viewport, and the viewport's rect starts at 0,0.
    // Containment therefore means no frame sticks out past the visible document area.
    const QRect room = f.window->mdiArea()->viewport()->rect();
    for (QMdiSubWindow* frame : f.window->mdiArea()->subWindowList())
        EXPECT_TRUE(room.contains(frame->geometry())) << describe(frame->geometry()) << " outside " << describe(room);
}

TEST(SmallScreen, DocumentWindowsOpenInsideTheDocumentAreaEachClearOfTheLast) {
    MainWindowFixture f;
    EXPECT_TRUE(f.window->screen()->availableGeometry().contains(f.window->frameGeometry()));
    // Starts at -1,-1 so the first frame has something to differ from. Only consecutive positions
    // are compared, so a frame may land where an earlier, non-adjacent one did.
    QPoint last(-1, -1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        TSandbox* window = f.documents().newDocument();
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->pos(), last) << "opened right on top of the last one";
        last = frame->pos();
    }
    expectInsideTheDocumentArea(f);
}

TEST(SmallScreen, TheWindowMenuTilesAndCascadesTheDocumentWindows) {
    MainWindowFixture f;
    for (int i = 0; i < 3; ++i)
        f.documents().newDocument();
    MainMenu& menu = f.window->menu();
    ASSERT_TRUE(menu.window->menuAction()->isVisible());
    ASSERT_TRUE(menu.window->actions().contains(menu.tile));
    ASSERT_TRUE(menu.window->actions().contains(menu.cascade));
    EXPECT_EQ(menu.tile->text(), uiText(windowstr::MenuTile));
    EXPECT_EQ(menu.cascade->text(), uiText(windowstr::MenuCascade));

    menu.tile->trigger();
    expectInsideTheDocumentArea(f);
    const std::vector<QMdiSubWindow*> tiled = frames(f);
    ASSERT_EQ(tiled.size(), 3u);
    for (std::size_t a = 0; a < tiled.size(); ++a)
        for (std::size_t b = a + 1; b < tiled.size(); ++b)
            EXPECT_FALSE(tiled[a]->geometry().intersects(tiled[b]->geometry()));

    menu.cascade->trigger();
    expectInsideTheDocumentArea(f);
    std::vector<QPoint> corners;
    for (QMdiSubWindow* frame : frames(f))
        corners.push_back(frame->pos());
    // Sorting by y orders the corners top to bottom. A cascade must then step strictly right and
    // strictly down each time, for example 0,0 then 30,30 then 60,60.
    std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    for (std::size_t i = 1; i < corners.size(); ++i) {
        EXPECT_GT(corners[i].x(), corners[i - 1].x());
        EXPECT_GT(corners[i].y(), corners[i - 1].y());
    }

    // Still there after the list of windows changed.
    f.documents().newDocument();
    // Adding a document changes the window list. These checks make sure Tile is still in the menu
    // and appears exactly once, not duplicated.
    EXPECT_TRUE(menu.window->actions().contains(menu.tile));
    EXPECT_EQ(menu.window->actions().count(menu.tile), 1);
}

TEST(SmallScreen, EveryHostPageFitsWithItsConfirmAndCancelInReach) {
    MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    for (const HostPageInfo& row : hostPageTable()) {
        SCOPED_TRACE(row.code);
        f.window->openPage(row.code, window->docNumber(), window->title());
        // The table row decides whether the page opens in the small or the large host; both are
        // used through their common THostWindow base.
        THostWindow& host = row.host == HostKind::Small ? static_cast<THostWindow&>(f.window->smallHost())
                                                          : static_cast<THostWindow&>(f.window->largeHost());
        // Checks both visibility and the page code, so a host still showing an earlier page does
        // not count for this row.
        if (!host.isVisible() || host.pageCode() != row.code)
            continue; // a page that needs what this document lacks (a clip to edit)
        expectFitsWithButtonsInReach(&host, {host.confirmButton(), host.cancelButton()});
        // Hiding the host after each row lets the visibility check above tell whether the next
        // row's page actually opened.
        host.hide();
    }
}

TEST(SmallScreen, TheProgramsOwnDialogsFitWithTheirButtonsInReach) {
    MainWindowFixture f;
    f.documents().newDocument();
    MainMenu& menu = f.window->menu();

    menu.mailMerge->trigger();
    auto* merge = f.window->findChild<MergeWindow*>();
    ASSERT_NE(merge, nullptr);
    expectFitsWithButtonsInReach(merge, {buttonNamed(merge, Str::MergePrint), buttonNamed(merge, Str::MergePrintPdf),
                                         buttonNamed(merge, Str::MergeClose)});
    merge->close();

    // The modal ones are looked at while they wait for the user.
    for (QAction* opens : {menu.newCollage, menu.printAlignment}) {
        SCOPED_TRACE(opens->text().toStdString());
        bool looked = false;
        // A zero-delay timer runs inside the modal dialog's own event loop, which trigger()
        // starts. trigger() returns only after the dialog closes, so looked reports whether the
        // callback ran.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            expectFitsWithButtonsInReach(dialog);
            looked = true;
            // activeModalWidget() may be null; the helper's assertion reports that, and this check
            // keeps the close call from touching a null pointer.
            if (dialog)
                dialog->close();
        });
        opens->trigger();
        EXPECT_TRUE(looked);
    }

    // A recovery offer of many copies, some of them damaged.
    std::vector<RecoveryEntry> entries(40);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].index.title = QStringLiteral("Untitled %1").arg(i + 1);
        entries[i].copyPath = QStringLiteral("/tmp/copy-%1.klmr").arg(i);
        entries[i].damaged = i % 2 == 1;
    }
    RecoveryPage recovery(entries, QStringLiteral("/tmp/damaged"), f.window.get());
    recovery.show();
    expectFitsWithButtonsInReach(&recovery);

    // about:blank opens the guide window without any guide content to load.
    HelpWindow* help = showUserGuide(QUrl(QStringLiteral("about:blank")), f.window.get());
    expectFitsWithButtonsInReach(help);
    help->close();
}

} // namespace
} // namespace kelmora
