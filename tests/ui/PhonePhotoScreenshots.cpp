// The documentation's picture of a photo taken with a phone held upright: stored on its side with the
// EXIF orientation 6, as phones store them, and shown upright by Insert > Picture's frame. Run under an
// X server (xvfb-run): phone_photo_screenshots docs/phone-photo-upright.png

#include "RenderDocuments.h"
#include "SamplePictures.h"
#include "ScreenshotSupport.h"
#include "app/DocumentWindows.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "pictures/InsertPicturePage.h"
#include "settings/RegistryStore.h"
#include "shell/HostWindow.h"
#include "shell/SidePanels.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTransform>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: phone_photo_screenshots OUT.png\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("IMG_2041.jpg"));
    {
        // The scene upright, 360 x 480; the phone stores it turned a quarter to the left.
        const QImage scene = rendertest::samplePhoto(360, 480);
        const QImage stored = scene.transformed(QTransform().rotate(270));
        const samples::Bytes bytes = samples::withExifOrientation(samples::jpeg(stored), 6);
        QFile file(photo);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = screenshots::showMainWindow(store);
    TForm1& window = *shown;
    window.documents().newDocument();
    screenshots::settle(300);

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
    screenshots::settle(600);
    auto* page = qobject_cast<InsertPicturePage*>(host.page());
    if (!page || page->frame().empty() || page->frame().rotation() != 270) {
        std::fprintf(stderr, "Insert > Picture did not show the photo upright\n");
        return 1;
    }
    const bool saved = screenshots::saveWindow(host, QString::fromLocal8Bit(argv[1]));
    window.documents().setFileChooser(nullptr);
    return saved ? 0 : 1;
}
