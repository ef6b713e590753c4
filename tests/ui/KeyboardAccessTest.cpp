// The main window used with the keyboard alone, on the real widgets: the menu titles open with Alt and
// their letter, the desktop's standard keys for the file and help commands work from the canvas.

#include "UiTestSupport.h"

#include "app/HelpWindow.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>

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

} // namespace
} // namespace kelmora
