// The documentation's pictures of the insert-picture frame: a photo brought in with Insert > Picture
// with two rectangular clips and a round one outlined by the mouse, and the collage the frame's
// "Insert" made of them in the document window. Run under an X server (xvfb-run):
// picture_frame_screenshots docs/pictureframe

#include "RenderDocuments.h"
#include "SamplePictures.h"
#include "app/DocumentWindows.h"
#include "app/MainMenu.h"
#include "ScreenshotSupport.h"
#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "core/ItemKinds.h"
#include "pictures/ClipCanvas.h"
#include "pictures/InsertPicturePage.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "shell/HostWindow.h"
#include "shell/SidePanels.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace {

void outline(kelmora::ClipCanvas* canvas, QPoint from, QPoint to) {
    QTest::mouseClick(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, to);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, to);
    kelmora::screenshots::settle(50);
}

} // namespace

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: picture_frame_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("seaside.jpg"));
    {
        const samples::Bytes bytes = samples::jpeg(rendertest::samplePhoto(640, 480));
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = kelmora::screenshots::showMainWindow(store);
    TForm1& window = *shown;
    TSandbox* document = window.documents().newDocument();
    kelmora::screenshots::settle(300);

    // From the program's own menu: Insert > Picture, the photo chosen in the Open dialog.
    struct OneAnswer : FileChooser {
        QString path;
        QString openFileName(QWidget*, const QString&, const QString&) override { return {}; }
        QString saveFileName(QWidget*, const QString&, const QString&) override { return {}; }
        QString pictureOrDesignFileName(QWidget*, const QString&, const QString&, int&) override { return path; }
    } chooser;
    chooser.path = photo;
    window.documents().setFileChooser(&chooser);
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        if (kInsertCommands[i].mode == 0)
            window.menu().insertItems[i]->trigger();
    THostWindow& host = window.largeHost();
    kelmora::screenshots::settle(600);
    auto* page = qobject_cast<InsertPicturePage*>(host.page());
    if (!page || page->frame().empty()) {
        std::fprintf(stderr, "Insert > Picture showed no picture\n");
        return 1;
    }
    ClipCanvas* canvas = page->canvas();
    QTest::mouseClick(page->button(InsertPicturePage::btOutline), Qt::LeftButton);
    outline(canvas, {30, 40}, {300, 250});
    outline(canvas, {340, 60}, {610, 260});
    QTest::mouseClick(page->button(InsertPicturePage::btOutlineRound), Qt::LeftButton);
    outline(canvas, {320, 360}, {420, 360});
    QTest::mouseClick(page->button(InsertPicturePage::btSelect), Qt::LeftButton);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {340, 150});
    kelmora::screenshots::settle(300);
    if (!kelmora::screenshots::saveWindow(host, prefix + QStringLiteral("-clips.png")))
        return 1;

    QTest::mouseClick(host.confirmButton(), Qt::LeftButton);
    kelmora::screenshots::settle(800);
    // The clips land cascaded from the page's corner; laid out side by side they make the collage.
    const Point moves[] = {{0, 0}, {300, 0}, {140, 240}};
    std::size_t n = 0;
    for (itemRec_t& item : document->document())
        if (item.body.kind == ikClip && !item.body.hidden && n < std::size(moves))
            shiftItem(item, moves[n++], document->document().screen());
    document->repaintAll();
    kelmora::screenshots::settle(800);
    window.documents().setFileChooser(nullptr);
    return kelmora::screenshots::saveWindow(window, prefix + QStringLiteral("-collage.png")) ? 0 : 1;
}
