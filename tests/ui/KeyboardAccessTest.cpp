// The main window used with the keyboard alone, on the real widgets: the menu titles open with Alt and
// their letter, the desktop's standard keys for the file and help commands work from the canvas, and
// Tab and F6 lead from the canvas to the side panel and the toolbar and back.

#include "UiTestSupport.h"

#include "app/HelpWindow.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "app/PaintSurface.h"
#include "core/Modes.h"
#include "shell/HostWindow.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// A main window with one document whose canvas has the keyboard, as after a click on it.
struct KeyboardDesk {
    MainWindowFixture f;
    TSandbox* window = nullptr;

    KeyboardDesk() {
        window = f.documents().newDocument();
        f.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        surface()->setFocus();
    }
    PaintSurface* surface() const { return window->documentView().surface(); }
    QWidget* focus() const { return QApplication::focusWidget(); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(focus(), Qt::Key(key), modifiers); }
};

TEST(MenuKeys, EveryMenuTitleHasALetterOfItsOwnAndAltWithItOpensTheMenu) {
    KeyboardDesk d;
    std::set<QString> letters;
    for (QAction* title : d.f.window->menuBar()->actions()) {
        if (!title->menu() || !title->isVisible())
            continue;
        SCOPED_TRACE(title->text().toStdString());
        const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
        ASSERT_FALSE(mnemonic.isEmpty()) << "no mnemonic";
        EXPECT_TRUE(letters.insert(mnemonic.toString()).second) << "letter shared with another title";

        d.surface()->setFocus();
        QTest::keyClick(d.surface(), Qt::Key(mnemonic[0].key()), Qt::AltModifier);
        EXPECT_TRUE(title->menu()->isVisible()) << "Alt+" << mnemonic.toString().toStdString() << " left it closed";
        title->menu()->close();
    }
    EXPECT_GE(letters.size(), 7u);
}

TEST(MenuKeys, TheDesktopsKeysSaveAsCloseQuitAndOpenTheGuide) {
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(KeyboardDesk&)> before;
        std::function<void(KeyboardDesk&)> check;
    };
    const auto edited = [](KeyboardDesk& d) { d.window->documentEdited(); };
    const std::vector<Case> cases{
        {"Ctrl+Shift+S asks where to save", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {},
         [](KeyboardDesk& d) { EXPECT_EQ(d.f.chooser.savePresets.size(), 1); }},
        {"Ctrl+W closes the document window", Qt::Key_W, Qt::ControlModifier, {},
         [](KeyboardDesk& d) {
             EXPECT_TRUE(d.f.documents().windows().empty());
             EXPECT_TRUE(d.f.window->isVisible());
         }},
        {"Ctrl+W on an edited document asks first", Qt::Key_W, Qt::ControlModifier, edited,
         [](KeyboardDesk& d) {
             EXPECT_EQ(d.f.asker.asked.size(), 1u);
             EXPECT_EQ(d.f.documents().windows().size(), 1u) << "cancelled";
         }},
        {"Ctrl+Q quits", Qt::Key_Q, Qt::ControlModifier, {},
         [](KeyboardDesk& d) { EXPECT_FALSE(d.f.window->isVisible()); }},
        {"Ctrl+Q with an edited document asks first", Qt::Key_Q, Qt::ControlModifier, edited,
         [](KeyboardDesk& d) {
             EXPECT_EQ(d.f.asker.asked.size(), 1u);
             EXPECT_TRUE(d.f.window->isVisible()) << "cancelled: the program goes on";
         }},
        {"F1 opens the user guide", Qt::Key_F1, {}, {},
         [](KeyboardDesk& d) {
             auto* help = d.f.window->findChild<HelpWindow*>(QStringLiteral("helpWindow"));
             ASSERT_NE(help, nullptr);
             EXPECT_TRUE(help->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardDesk d;
        if (c.before)
            c.before(d);
        QTest::keyClick(d.surface(), Qt::Key(c.key), c.modifiers);
        c.check(d);
    }
}

// Twelve presses of Tab used to leave the keyboard on the page: the insert panel was out of reach.
TEST(KeyboardRegions, TabGoesRoundTheInsertPanelAndTheCanvasAndSpacePressesAButton) {
    KeyboardDesk d;
    TToolbox* toolbox = d.f.window->modes().toolbox();
    ASSERT_NE(toolbox, nullptr);
    ASSERT_TRUE(toolbox->isVisible());

    std::vector<QWidget*> visited;
    for (int press = 0; press < 40 && (visited.empty() || d.focus() != d.surface()); ++press) {
        d.key(Qt::Key_Tab);
        visited.push_back(d.focus());
    }
    ASSERT_EQ(visited.back(), d.surface()) << "Tab never came back to the canvas";
    // The insert buttons in their order, then the Page Setup link under them.
    const int buttons = static_cast<int>(kInsertCommands.size());
    ASSERT_GT(visited.size(), kInsertCommands.size() + 1);
    for (int i = 0; i < buttons; ++i)
        EXPECT_EQ(visited[i], toolbox->button(i)) << "press " << i + 1;
    EXPECT_EQ(visited[buttons], toolbox->pageSetupLabel());
    // Enter on the link opens the page setup, as a click on it does.
    QSignalSpy pageSetup(toolbox, &TToolbox::pageSetupRequested);
    toolbox->button(buttons - 1)->setFocus(Qt::TabFocusReason);
    d.key(Qt::Key_Tab);
    d.key(Qt::Key_Tab);
    ASSERT_EQ(d.focus(), toolbox->pageSetupLabel());
    d.key(Qt::Key_Return);
    EXPECT_EQ(pageSetup.count(), 1);
    d.f.window->largeHost().hide();
    d.surface()->setFocus();

    // Shift+Tab goes the other way, from the canvas and back to it from the first button.
    d.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(d.focus(), visited[visited.size() - 2]);
    toolbox->button(0)->setFocus(Qt::TabFocusReason);
    d.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(d.focus(), d.surface());

    // Space on the rectangle's button picks the rectangle tool, as a click does.
    const auto rectangle = std::find_if(kInsertCommands.begin(), kInsertCommands.end(),
                                        [](const InsertCommand& c) { return c.mode == modes::RectangleTool; });
    QToolButton* button = toolbox->button(static_cast<int>(rectangle - kInsertCommands.begin()));
    button->setFocus(Qt::TabFocusReason);
    d.key(Qt::Key_Space);
    QTest::qWait(20);
    EXPECT_EQ(d.f.window->mode(), modes::RectangleTool);
}

TEST(KeyboardRegions, F6GoesToTheToolbarAndThePanelAndTheToolbarsKeysPressItsButtons) {
    KeyboardDesk d;
    // Wide enough for every button, as on a desktop screen; a narrow window's are behind the toolbar's
    // extension button, the last place the keys reach.
    d.f.window->resize(1600, 700);
    QTest::qWait(10);
    TProcs& toolbar = d.f.window->toolbar();
    ASSERT_TRUE(toolbar.button(SplitButton)->isVisible());
    QWidget* sideColumn = d.f.window->modes().toolbox()->parentWidget()->parentWidget();
    QToolButton* first = toolbar.button(NewButton);
    const QImage unfocused = first->grab().toImage();

    d.key(Qt::Key_F6);
    ASSERT_EQ(d.focus(), first);
    EXPECT_NE(first->grab().toImage(), unfocused) << "the button with the keyboard looks as any other";
    d.key(Qt::Key_F6);
    EXPECT_TRUE(sideColumn->isAncestorOf(d.focus())) << d.focus()->metaObject()->className();
    d.key(Qt::Key_F6);
    EXPECT_EQ(d.focus(), d.surface());
    d.key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(sideColumn->isAncestorOf(d.focus()));
    d.key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(d.focus(), first);

    // Right goes along the buttons that can be pressed now, Tab from the last zoom button to the
    // slider, whose own keys zoom.
    const auto usable = [&toolbar](int number, int step) {
        while (!toolbar.button(number)->isEnabled())
            number += step;
        return toolbar.button(number);
    };
    d.key(Qt::Key_Right);
    EXPECT_EQ(d.focus(), toolbar.button(OpenButton));
    d.key(Qt::Key_Left);
    d.key(Qt::Key_Left);
    EXPECT_EQ(d.focus(), usable(SplitButton, -1)) << "round from the first to the last";
    toolbar.button(ZoomInButton)->setFocus(Qt::ShortcutFocusReason);
    d.key(Qt::Key_Tab);
    ASSERT_EQ(d.focus(), toolbar.trackBar());
    const int zoom = toolbar.trackBar()->value();
    d.key(Qt::Key_PageUp);
    EXPECT_NE(toolbar.trackBar()->value(), zoom);
    EXPECT_EQ(d.focus(), toolbar.trackBar());
    d.key(Qt::Key_Tab);
    EXPECT_EQ(d.focus(), usable(ToBackButton, 1));

    // Enter on a tool's button picks the tool; Escape gives the keyboard back to the canvas.
    toolbar.button(RectangleButton)->setFocus(Qt::ShortcutFocusReason);
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.f.window->mode(), modes::RectangleTool);
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.focus(), d.surface());
    EXPECT_EQ(d.f.window->mode(), modes::RectangleTool) << "Escape only left the toolbar";
}

} // namespace
} // namespace kelmora
