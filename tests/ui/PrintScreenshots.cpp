// The documentation's pictures of printing: the print area page of a 2 x 3 label sheet with two labels
// crossed out, and the print preview it leads to, both reached through File > Print Preview of the
// main window; the preview of an A4 sheet of postcards fitted to its window, and the Export dialog
// with one card at 300 pixels per inch. Run under an X server (xvfb-run): print_screenshots docs/print

#include "app/DocumentWindows.h"
#include "app/MainMenu.h"
#include "ScreenshotSupport.h"
#include "app/MainWindow.h"
#include "core/DocumentFile.h"
#include "output/OutputDocuments.h"
#include "output/PrintAreaPage.h"
#include "output/PrintPreviewPage.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "shell/FileChooser.h"
#include "shell/HostWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: print_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    ItemList sheet = outputtest::labelSheet();
    const QString path = dir.filePath(QStringLiteral("Labels.klmr"));
    if (!writeDocument(path.toStdString(), sheet).ok())
        return 1;
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = kelmora::screenshots::showMainWindow(store);
    TForm1& window = *shown;
    window.documents().openDocument(path);
    kelmora::screenshots::settle(300);

    window.menu().printPreview->trigger();
    auto* areas = qobject_cast<TPrsel*>(window.smallHost().page());
    if (!areas) {
        std::fprintf(stderr, "File > Print Preview showed no print area page\n");
        return 1;
    }
    window.smallHost().resize(760, 520);
    kelmora::screenshots::settle(900);
    for (std::size_t card : {std::size_t(0), std::size_t(4)})
        QTest::mouseClick(areas->map(), Qt::LeftButton, {}, areas->cardRect(card).center() + QPoint(10, 10));
    kelmora::screenshots::settle(300);
    if (!kelmora::screenshots::saveWindow(window.smallHost(), prefix + QStringLiteral("-areas.png")))
        return 1;

    QTest::mouseClick(window.smallHost().confirmButton(), Qt::LeftButton);
    kelmora::screenshots::settle(300);
    if (!qobject_cast<TPreview*>(window.largeHost().page())) {
        std::fprintf(stderr, "the preview did not open\n");
        return 1;
    }
    window.largeHost().resize(1100, 620);
    kelmora::screenshots::settle(800);
    if (!kelmora::screenshots::saveWindow(window.largeHost(), prefix + QStringLiteral("-preview.png")))
        return 1;
    window.largeHost().hide();

    // A sheet of A4 postcards: its preview fitted to the window, and the Export dialog with one card
    // at 300 pixels per inch chosen.
    const QString postcards = dir.filePath(QStringLiteral("Postcards.klmr"));
    ItemList cards = outputtest::postcardA4Millimetres();
    if (!writeDocument(postcards.toStdString(), cards).ok())
        return 1;
    window.documents().openDocument(postcards);
    kelmora::screenshots::settle(300);
    window.menu().printPreview->trigger();
    kelmora::screenshots::settle(300);
    QTest::mouseClick(window.smallHost().confirmButton(), Qt::LeftButton);
    kelmora::screenshots::settle(300);
    window.largeHost().resize(1000, 560);
    kelmora::screenshots::settle(800);
    if (!kelmora::screenshots::saveWindow(window.largeHost(), prefix + QStringLiteral("-preview-fitted.png")))
        return 1;
    window.largeHost().hide();

    QtFileChooser dialogs;
    window.documents().setFileChooser(&dialogs);
    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || poll.property("done").toBool())
            return;
        poll.setProperty("done", true);
        if (auto* oneCard = dialog->findChild<QRadioButton*>(QStringLiteral("exportOneCard")))
            oneCard->click();
        if (auto* resolution = dialog->findChild<QSpinBox*>(QStringLiteral("exportResolution")))
            resolution->setValue(300);
        // The name box keeps what selectFile gives it only while it has no focus: typed in instead.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("Postcard.png"));
        dialog->resize(820, 520);
        kelmora::screenshots::settle(600);
        saved = kelmora::screenshots::saveWindow(*dialog, prefix + QStringLiteral("-export-dialog.png"));
        dialog->reject();
    });
    poll.start(50);
    window.menu().exportExact->trigger();
    poll.stop();
    return saved ? 0 : 1;
}
