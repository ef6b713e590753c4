// The host windows of the dialog pages: remembered placements per slot, the maximised state, the
// confirm guard, the first-time setup page and the keyboard kept from the document.

#include "UiTestSupport.h"

#include "app/MainMenu.h"
#include "app/Sandbox.h"
#include "settings/Params.h"
#include "shell/HostPages.h"
#include "shell/HostWindow.h"
#include "support/FakeWorkbench.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

// A page that counts its confirm actions; pressing confirm again from inside the action is what a
// quick second click does while the first one still runs.
class CountingPage : public HostPage {
public:
    CountingPage(THostWindow& host, QWidget* parent) : HostPage(parent), host_(host) {}
    QSize preferredSize() const override { return {300, 200}; }
    // Counts the press, then presses confirm on the host again from inside the action, as a quick
    // second click would. The test expects a count of 1, so the host must ignore this inner press
    // while the first confirm is still running; without that guard this page would call itself
    // again and again.
    bool confirm() override {
        ++confirmed;
        host_.confirmPressed();
        return true;
    }
    // Shared by every CountingPage, so a test must reset it to 0 before it counts.
    static inline int confirmed = 0;

private:
    THostWindow& host_;
};

// Members are declared in this order so that placements and registry are built before the host
// that holds them, and destroyed after it. The placement table starts zeroed, so no slot has been
// placed. Both page codes make a CountingPage, and the factory uses the host only when a page is
// opened, after the host exists.
struct HostFixture {
    PlacementTable placements{};
    HostPageRegistry registry;
    std::unique_ptr<TFormY> host;
    HostFixture() {
        uitest::ensureApplication();
        host = std::make_unique<TFormY>(registry, placements, nullptr);
        for (int code : {pages::LineWeights, pages::Shadows})
            registry.add(code, [this](const HostPageArgs&, QWidget* parent) {
                return new CountingPage(*host, parent);
            });
    }
    // Turns the enum-class slot into an index of the placement table.
    const PagePlacement& slot(PlacementSlot s) const { return placements[static_cast<int>(s)]; }
};

TEST(HostWindows, EachSlotRemembersWhereTheUserLeftTheHost) {
    HostFixture f;
    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    EXPECT_EQ(f.host->windowTitle(), QStringLiteral("Customize Line Weights"));
    EXPECT_EQ(f.host->confirmButton()->text(), QStringLiteral("Save"));
    // Opening LineWeights uses slot W, and the first showing records a placement at once.
    EXPECT_EQ(f.slot(PlacementSlot::W).placed, 1) << "the first showing stores the centred default";
    const QRect moved(40, 50, 420, 330);
    f.host->setGeometry(moved);
    f.host->hide();
    EXPECT_EQ(f.host->pageCode(), 0);
    EXPECT_EQ(f.host->page(), nullptr);
    // The slot keeps the frame's position, window border included, not the client geometry set
    // above.
    EXPECT_EQ(f.slot(PlacementSlot::W).left, f.host->frameGeometry().left());

    // Another slot keeps its own placement.
    ASSERT_TRUE(f.host->openPage(pages::Shadows));
    // Shadows uses slot H, which is still at its default, so it does not take on W's moved bounds.
    EXPECT_NE(f.host->geometry(), moved);
    f.host->hide();

    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    EXPECT_EQ(f.host->geometry(), moved);
    f.host->hide();
}

TEST(HostWindows, AHostClosedMaximisedOpensMaximisedAndARestoreGoesBackToTheLastNormalBounds) {
    HostFixture f;
    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    const QRect normal(60, 70, 400, 300);
    f.host->setGeometry(normal);
    f.host->hide();
    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    f.host->setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    f.host->hide();
    EXPECT_EQ(f.slot(PlacementSlot::W).maximized, 1);

    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    QApplication::processEvents();
    EXPECT_TRUE(f.host->isMaximized());
    // Leaving the maximised state clears the slot's flag and puts back the bounds saved before
    // maximising, not the maximised size.
    f.host->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(f.slot(PlacementSlot::W).maximized, 0);
    EXPECT_EQ(f.host->geometry(), normal);
    f.host->hide();

    // A slot that was never placed restores to the centred default.
    f.placements[static_cast<int>(PlacementSlot::H)].maximized = 1;
    ASSERT_TRUE(f.host->openPage(pages::Shadows));
    QApplication::processEvents();
    f.host->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    const PagePlacement& h = f.slot(PlacementSlot::H);
    EXPECT_EQ(h.placed, 1);
    const QRect screen = f.host->screen()->availableGeometry();
    EXPECT_EQ(h.left, std::max(0, (screen.width() - h.width) / 2));
    f.host->hide();
}

TEST(HostWindows, PressingConfirmTwiceQuicklyRunsTheConfirmActionOnce) {
    HostFixture f;
    CountingPage::confirmed = 0;
    ASSERT_TRUE(f.host->openPage(pages::LineWeights));
    // A single real click is enough, because the page itself makes the second press.
    QTest::mouseClick(f.host->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(CountingPage::confirmed, 1);
    EXPECT_FALSE(f.host->isVisible());
    EXPECT_EQ(f.host->pageCode(), 0);
}

TEST(FirstTimeSetupPage, AsksForAUnitAndPairsTheTwoBoxes) {
    uitest::ensureApplication();
    QTemporaryDir dir;
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    uitest::ScriptedAsker asker;
    setMessageAsker(&asker);
    testdocs::FakeWorkbench workbench(params);
    registerShellPages(workbench,
                       RegistrationTarget{dir.path(), QStringLiteral("/opt/kelmora/kelmora"), QString()});
    PlacementTable placements{};
    TFormX host(workbench.pages(), placements, nullptr);
    bool completed = false;
    QObject::connect(&host, &THostWindow::setupEnded, [&](bool done) { completed = done; });

    ASSERT_TRUE(host.openPage(pages::FirstTimeSetup));
    EXPECT_EQ(host.windowTitle(), QStringLiteral("First-time Setup"));
    EXPECT_EQ(host.confirmButton()->text(), QStringLiteral("Proceed"));
    // While the setup page is shown on the large host, any request to show another page is
    // refused.
    EXPECT_FALSE(host.showPage(pages::About)) << "nothing replaces the setup on the large host";
    auto* page = qobject_cast<TInstall*>(host.page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stepHeader()->text(), QStringLiteral("Step 1"));

    // Confirming with no unit chosen asks once, with only an Ok button, keeps the host open and
    // writes no setup-done value.
    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    ASSERT_EQ(asker.asked.size(), 1u);
    EXPECT_EQ(asker.asked[0].text, QStringLiteral("Please select Millimeters or Inches"));
    EXPECT_EQ(asker.asked[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(store.exists(kSettingsKey, kSetupDoneValue));

    // The two boxes act as a pair: choosing inches clears millimeters, and with inches chosen the
    // unit is 3. Clicking inches again while it is checked switches back to millimeters, unit 2.
    page->millimeters()->click();
    page->inches()->click();
    EXPECT_FALSE(page->millimeters()->isChecked());
    EXPECT_EQ(page->choice().chosenUnit, 3);
    page->inches()->click();
    EXPECT_TRUE(page->millimeters()->isChecked());
    EXPECT_EQ(page->choice().chosenUnit, 2);

    // With a unit chosen, confirm closes the host, emits setupEnded(true) and writes the unit and
    // the setup-done value to the store.
    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(host.isVisible());
    EXPECT_TRUE(completed);
    EXPECT_EQ(store.readInteger(kSettingsKey, QStringLiteral("units")), 2);
    EXPECT_EQ(store.readInteger(kSettingsKey, kSetupDoneValue), 7);
    setMessageAsker(nullptr);
}

TEST(HostWindows, WhileADialogIsOpenTheDocumentTakesNoKeys) {
    uitest::MainWindowFixture f;
    TSandbox* window = f.documents().newDocument();
    EXPECT_TRUE(window->keyboardActive());
    // About opens on the large host, and while it is open the document stops taking keys.
    f.window->menu().about->trigger();
    EXPECT_EQ(f.window->largeHost().pageCode(), pages::About);
    EXPECT_FALSE(window->keyboardActive());
    f.window->largeHost().hide();
    // The document gets its keyboard back only when it is activated again after the host is
    // hidden.
    window->activated();
    EXPECT_TRUE(window->keyboardActive());
}

} // namespace
} // namespace kelmora
