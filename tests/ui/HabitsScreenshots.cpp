// The user guide's pictures of the desktop habits, taken from the running program: the Edit menu with
// its keys, and the status line's hint while the rectangle tool waits for the click that sets the
// height. Run under an X server (xvfb-run): habits_screenshots docs/guide POSTCARD.klmr
#include "ScreenshotSupport.h"

#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"
#include "core/Modes.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: habits_screenshots OUT_FOLDER DOCUMENT.klmr\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = screenshots::showMainWindow(store);
    TForm1& window = *shown;
    TSandbox* document = window.documents().openDocument(QString::fromLocal8Bit(argv[2]));
    if (!document)
        return 1;
    screenshots::settle(400);

    // The rectangle tool after its first two clicks: the status line says what the third one does.
    window.setMode(modes::RectangleTool);
    PaintSurface* surface = document->documentView().surface();
    for (const QPoint at : {QPoint(380, 240), QPoint(480, 240)})
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    QTest::mouseMove(surface, QPoint(480, 300));
    screenshots::settle(300);
    if (!screenshots::saveWindow(window, folder + QStringLiteral("/rectangle-hint.png")))
        return 1;
    QTest::keyClick(surface, Qt::Key_Escape);
    window.setMode(modes::Pointer);

    // The Edit menu with everything selected (Ctrl+A), opened from the menu bar as a user opens it.
    document->selectAll();
    window.commandsChanged();
    QMenu* edit = window.menu().edit;
    window.menuBar()->setActiveAction(edit->menuAction());
    screenshots::settle(400);
    const QRect area = window.frameGeometry().united(edit->geometry());
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), std::min(area.width(), 520),
                                                     std::min(area.height(), 460));
    const QString menuPath = folder + QStringLiteral("/edit-menu.png");
    const bool ok = !shot.isNull() && shot.save(menuPath);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(menuPath));
    edit->hide();
    return ok ? 0 : 1;
}
