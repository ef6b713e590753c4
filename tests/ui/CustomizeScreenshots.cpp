// The documentation's pictures of the Customize pages and of an opened colour list, each page reached
// through the main window's own Customize menu. Run under an X server (xvfb-run):
// customize_screenshots docs/customize

#include "app/MainMenu.h"
#include "ScreenshotSupport.h"
#include "app/MainWindow.h"
#include "customize/CustomListWidgets.h"
#include "customize/ListPages.h"
#include "customize/ShadowsPage.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "shell/HostWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include <cstdio>

namespace {

using namespace kelmora;

// Clicks the centre of the row's rectangle in the list's viewport, so the page sees a real mouse
// click, as from a user; the row has to be on screen for the click to land on it.
void clickRow(CustomListPage& page, int row) {
    QListWidget* rows = page.rows();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
}

// Replaces what the box holds by selecting it all, deleting it and then typing the new text key by
// key, so the box reacts to each keystroke as it would to a user's.
void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Every picture is saved as the given prefix followed by its own suffix, so without a prefix
    // nothing can be named and the program stops with exit code 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: customize_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    RegistryStore store; // in memory: the user's settings stay untouched
    // The returned pointer owns the main window; it lives until main returns, so the hosts and
    // their pages stay valid for every picture below.
    const std::unique_ptr<TForm1> shown = kelmora::screenshots::showMainWindow(store);
    TForm1& window = *shown;
    MainMenu& menu = window.menu();
    // Collects the result of each save; a failed save does not stop the later pictures, it only
    // turns the exit code into 1.
    bool ok = true;

    // Line weights (small host).
    menu.customizeItems[1]->trigger();
    // Lets the host open and paint before its page is looked up; if the page is not the expected
    // kind, this picture is skipped and ok is left as it was.
    kelmora::screenshots::settle(300);
    if (auto* page = qobject_cast<TThickness*>(window.smallHost().page())) {
        // Edits two rows in turn: select the row, retype its name and value, and choose the unit
        // list's second entry. Emitting activated by hand is needed because setCurrentIndex alone
        // does not emit it, and the page would not hear of the new unit.
        for (const auto& [row, name, value] : {std::tuple{0, "Hairline", "0.3"}, {1, "Poster", "1/8\""}}) {
            clickRow(*page, row);
            type(page->nameBox(), QString::fromLatin1(name));
            type(page->valueBox(), QString::fromLatin1(value));
            page->unitBox()->setCurrentIndex(1);
            emit page->unitBox()->activated(1);
        }
        // Confirming keeps the edits; the page is then opened again and looked up afresh, since
        // the new opening may hold a new page, so the picture shows the stored values of the
        // second row rather than the edit in progress.
        QTest::mouseClick(window.smallHost().confirmButton(), Qt::LeftButton);
        menu.customizeItems[1]->trigger();
        kelmora::screenshots::settle(300);
        clickRow(*qobject_cast<TThickness*>(window.smallHost().page()), 1);
        kelmora::screenshots::settle(300);
        ok &= kelmora::screenshots::saveWindow(window.smallHost(), prefix + QStringLiteral("-weights.png"));
        window.smallHost().hide();
    }
    // Line patterns.
    menu.customizeItems[2]->trigger();
    kelmora::screenshots::settle(300);
    if (auto* page = qobject_cast<TPatterns*>(window.largeHost().page())) {
        clickRow(*page, 0);
        type(page->nameBox(), QStringLiteral("Morse"));
        page->unitBox()->setCurrentIndex(1);
        emit page->unitBox()->activated(1);
        // Lengths for segment boxes 0 to 3, in that order.
        const char* lengths[] = {"3", "1", "1", "1"};
        for (int n = 0; n < 4; ++n)
            type(page->segmentBox(n), QString::fromLatin1(lengths[n]));
        // As with the weights: confirm, reopen, then select the edited row so the picture shows
        // what was kept.
        QTest::mouseClick(window.largeHost().confirmButton(), Qt::LeftButton);
        menu.customizeItems[2]->trigger();
        kelmora::screenshots::settle(300);
        clickRow(*qobject_cast<TPatterns*>(window.largeHost().page()), 0);
        kelmora::screenshots::settle(300);
        ok &= kelmora::screenshots::saveWindow(window.largeHost(), prefix + QStringLiteral("-patterns.png"));
        window.largeHost().hide();
    }
    // Line angles, text angles, font sizes.
    const std::tuple<int, const char*, const char*, const char*> directions[] = {
        {3, "Steep", "-30", "-line-angles.png"}, {5, "Tilted", "15", "-text-angles.png"}, {4, "Banner", "96", "-font-sizes.png"}};
    // Each entry gives the Customize menu index, the new name, the new value and the file suffix.
    // These pages are photographed with the edits still in the boxes, and only then confirmed.
    for (const auto& [item, name, value, file] : directions) {
        menu.customizeItems[std::size_t(item)]->trigger();
        kelmora::screenshots::settle(300);
        if (auto* page = qobject_cast<TDirections*>(window.largeHost().page())) {
            clickRow(*page, 0);
            type(page->nameBox(), QString::fromLatin1(name));
            type(page->valueBox(), QString::fromLatin1(value));
            kelmora::screenshots::settle(300);
            ok &= kelmora::screenshots::saveWindow(window.largeHost(), prefix + QString::fromLatin1(file));
            QTest::mouseClick(window.largeHost().confirmButton(), Qt::LeftButton);
        }
    }
    // Shadows (small host).
    menu.customizeItems[6]->trigger();
    kelmora::screenshots::settle(300);
    if (auto* page = qobject_cast<TShadow*>(window.smallHost().page())) {
        // The first shadows picture is taken before any edit, showing the page as it opens.
        ok &= kelmora::screenshots::saveWindow(window.smallHost(), prefix + QStringLiteral("-shadows-start.png"));
        // The third row gets a new name, three slider positions and the fourth light box, all
        // before the second picture.
        clickRow(*page, 2);
        type(page->nameBox(), QStringLiteral("Soft"));
        page->slider(0)->setValue(170);
        page->slider(1)->setValue(60);
        page->slider(2)->setValue(128);
        page->lightBox(3)->click();
        kelmora::screenshots::settle(300);
        ok &= kelmora::screenshots::saveWindow(window.smallHost(), prefix + QStringLiteral("-shadows.png"));
        QTest::mouseClick(window.smallHost().confirmButton(), Qt::LeftButton);
    }
    // A colour list with its rows open, with a dialog colour and an extra colour after "Customize...".
    window.params().lists.dialogColors[0] = QStringLiteral("C04080");
    addExtraColour(window.params().lists.customColors, 0x20A0F0);
    // A plain stand-alone widget carries the lists; the colour list is its child and so goes when
    // the holder does.
    QWidget holder;
    holder.resize(260, 60);
    auto* colours = new ColourList(window.params(), ColourListKind::Fills, &holder);
    colours->setGeometry(10, 10, 220, 24);
    colours->showColour(0x0000FF);
    holder.show();
    kelmora::screenshots::settle(200);
    colours->showPopup();
    kelmora::screenshots::settle(400);
    // The opened rows live in a window of their own, so that window, not the holder, is what gets
    // saved.
    QWidget* popup = colours->view()->window();
    ok &= kelmora::screenshots::saveWindow(*popup, prefix + QStringLiteral("-colour-list.png"));
    colours->hidePopup();
    // Built on the same parameters and placed where the colour list was; it is destroyed before
    // the holder, as it is declared after it.
    ShadowList shadows(window.params(), &holder);
    shadows.setGeometry(10, 10, 220, 24);
    shadows.show();
    shadows.showPopup();
    kelmora::screenshots::settle(400);
    ok &= kelmora::screenshots::saveWindow(*shadows.view()->window(), prefix + QStringLiteral("-shadow-list.png"));
    shadows.hidePopup();
    // Zero only when every attempted save succeeded.
    return ok ? 0 : 1;
}
