// The documentation's pictures of the guidance panel: the page after a line is drawn with the line
// tool (the mouse over "Fine-tune this line"), and the page of a spline being drawn point by point,
// both made with the mouse on the canvas of the main window. Run under an X server (xvfb-run):
// guidance_screenshots docs/guidance

#include "ScreenshotSupport.h"
#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "app/Sandbox.h"
#include "core/Modes.h"
#include "guidance/GuidanceController.h"
#include "guidance/Linehelp.h"
#include "settings/Params.h"
#include "shell/ModeSwitcher.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

void clickCanvas(kelmora::TSandbox& window, QPoint at) {
    QWidget* surface = window.documentView().surface();
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    kelmora::screenshots::settle(250);
}

} // namespace

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: guidance_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = screenshots::showMainWindow(store);
    TForm1& window = *shown;
    window.params().state.hintFlags.fill(1);
    TSandbox* document = window.documents().newDocument();
    screenshots::settle(300);

    window.setMode(modes::LineTool, false);
    clickCanvas(*document, {120, 140});
    clickCanvas(*document, {420, 220});
    screenshots::settle(300);
    auto* page = qobject_cast<TLinehelp*>(window.modes().currentPanel());
    if (!page || page->pageCode() != 1024) {
        std::fprintf(stderr, "drawing a line showed no line page\n");
        return 1;
    }
    page->hoverBlock(int(GuidanceBlock::C));
    screenshots::settle(100);
    bool ok = screenshots::saveWindow(window, prefix + QStringLiteral("-line.png"));

    window.params().state.polyshape = 0;
    window.setMode(modes::SplineTool, false);
    clickCanvas(*document, {160, 380});
    clickCanvas(*document, {300, 300});
    QTest::mouseMove(document->documentView().surface(), {420, 400});
    screenshots::settle(300);
    page = qobject_cast<TLinehelp*>(window.modes().currentPanel());
    if (!page || page->pageCode() != 1061) {
        std::fprintf(stderr, "the spline's first point showed no spline page\n");
        return 1;
    }
    ok = screenshots::saveWindow(window, prefix + QStringLiteral("-spline.png")) && ok;
    document->document().header()->header.modified = 0;
    return ok ? 0 : 1;
}
