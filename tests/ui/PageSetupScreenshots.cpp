// The documentation's pictures of the page setup window: the design type menu with Business Cards
// hovered, and the dimensions of an A8 business card sheet with its sample, both reached through the
// main window's own File > Page Setup > Current File. Run under an X server (xvfb-run):
// page_setup_screenshots docs/pagesetup

#include "app/DocumentWindows.h"
#include "settings/FirstTimeSetup.h"
#include "shell/HostWindow.h"
#include "app/MainMenu.h"
#include "ScreenshotSupport.h"
#include "app/MainWindow.h"
#include "settings/RegistryStore.h"
#include "pagesetup/DesignTypeMenu.h"
#include "pagesetup/DimensionsPanel.h"
#include "pagesetup/PageSetupPage.h"
#include "pagesetup/ProductSearchBox.h"

#include <QLineEdit>
#include <QListWidget>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_setup_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = kelmora::screenshots::showMainWindow(store);
    TForm1& window = *shown;
    window.documents().newDocument();
    kelmora::screenshots::settle(300);

    // From the program's own menu: File > Page Setup > Current File.
    window.menu().pageSetupCurrent->trigger();
    THostWindow& host = window.largeHost();
    auto* page = qobject_cast<TPage*>(host.page());
    if (!page) {
        std::fprintf(stderr, "File > Page Setup showed no page setup\n");
        return 1;
    }
    kelmora::screenshots::settle(500);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QPushButton* row = page->menu()->row(designBusinessCards);
    QCursor::setPos(row->mapToGlobal(row->rect().center()));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    kelmora::screenshots::settle(500);
    if (!kelmora::screenshots::saveWindow(host, prefix + QStringLiteral("-menu.png")))
        return 1;

    QTest::mouseClick(row, Qt::LeftButton);
    kelmora::screenshots::settle(600);
    TPagedim* panel = page->dimensions();
    if (!panel) {
        std::fprintf(stderr, "the dimensions did not show\n");
        return 1;
    }
    panel->units()->setCurrentIndex(unitMillimeters - 1);
    emit panel->units()->activated(unitMillimeters - 1);
    panel->quickSelect()->setCurrentIndex(0);
    emit panel->quickSelect()->activated(0);
    QCursor::setPos(host.frameGeometry().bottomRight() + QPoint(50, 50));
    kelmora::screenshots::settle(500);
    if (!kelmora::screenshots::saveWindow(host, prefix + QStringLiteral("-dimensions.png")))
        return 1;

    // The product search: words of a shape and a size, the matches under the box.
    ProductSearchBox* search = page->productSearch();
    QElapsedTimer reading;
    reading.start();
    while (!search->catalogue() && reading.elapsed() < 10000)
        kelmora::screenshots::settle(50);
    QTest::keyClicks(search->searchBox(), QStringLiteral("round 40 mm"));
    kelmora::screenshots::settle(500);
    if (!kelmora::screenshots::saveWindow(host, prefix + QStringLiteral("-products.png")))
        return 1;
    if (search->matches()->count() == 0 || !(search->matches()->item(0)->flags() & Qt::ItemIsEnabled)) {
        std::fprintf(stderr, "no round product matched (is glabels-data installed?)\n");
        return 1;
    }
    // Picking the first match fills the setup; Apply gives the document the round labels' sheet, whose
    // shape the canvas shows as a guide.
    emit search->matches()->itemActivated(search->matches()->item(0));
    kelmora::screenshots::settle(500);
    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    kelmora::screenshots::settle(800);
    return kelmora::screenshots::saveWindow(window, prefix + QStringLiteral("-round-canvas.png")) ? 0 : 1;
}
