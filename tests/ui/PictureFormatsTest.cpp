// PNG, TIFF and WebP photos on the real main window: Insert > Picture brings them into the frame and
// onto the page with their see-through parts white, a damaged PNG warns, a saved document keeps the
// PNG's own bytes, `klmr export` draws it, and the insert dialog offers "All pictures" first.

#include "UiTestSupport.h"

#include "SamplePictures.h"
#include "app/MainMenu.h"
#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "pictures/PictureCodecs.h"
#include "pictures/ClipCanvas.h"
#include "pictures/InsertPicturePage.h"
#include "shell/HostPageTable.h"
#include "shell/HostWindow.h"
#include "shell/SidePanels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace kelmora {
namespace {

using namespace uitest;
using samples::Bytes;

constexpr QRgb kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255);

// 60 x 40: red left half, blue right half, and a see-through square of 20 in the middle of the left.
QImage withHole() {
    QImage image(60, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            image.setPixel(x, y, x < 30 ? kRed : kBlue);
    for (int y = 10; y < 30; ++y)
        for (int x = 5; x < 25; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const Bytes& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

std::vector<const itemRec_t*> live(const ItemList& list, std::int32_t kind) {
    std::vector<const itemRec_t*> found;
    for (const itemRec_t& r : list)
        if (r.body.kind == kind && !r.body.hidden)
            found.push_back(&r);
    return found;
}

// Insert > Picture on `path`, waits for the frame to decode it, and returns the frame.
InsertPicturePage* insertPicture(MainWindowFixture& f, const QString& path) {
    f.chooser.answers = {path};
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        if (kInsertCommands[i].mode == 0)
            f.window->menu().insertItems[i]->trigger();
    THostWindow& host = f.window->largeHost();
    if (host.pageCode() != pages::InsertPicture || !host.isVisible())
        return nullptr;
    auto* page = qobject_cast<InsertPicturePage*>(host.page());
    for (int waited = 0; page && waited < 2000 && page->frame().empty() && f.asker.asked.empty();
         waited += 20)
        QTest::qWait(20);
    return page;
}

// The page as `klmr export` writes it, at the document's own pixels.
QImage exported(const QString& document, const QTemporaryDir& dir) {
    const QString out = dir.filePath(QStringLiteral("page.png"));
    QFile::remove(out);
    EXPECT_EQ(QProcess::execute(QStringLiteral(KLMR_PROGRAM), {QStringLiteral("export"), document, out}), 0);
    return QImage(out);
}

TEST(PictureFormats, PngTiffAndWebpLandOnThePageWithTheirHolesWhite) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"hole.png", samples::png(withHole())},
        {"hole.tiff", samples::tiff(withHole())},
        {"hole.webp", samples::webp(withHole())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSandbox* window = f.documents().newDocument();
        const QString path = writeFile(dir, QString::fromLatin1(c.name), c.file);
        InsertPicturePage* page = insertPicture(f, path);
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->frame().empty());
        EXPECT_EQ(page->canvas()->size(), QSize(60, 40));
        f.window->largeHost().confirmButton()->click();
        ASSERT_EQ(live(window->document(), ikClip).size(), 1u);
        const std::vector<const itemRec_t*> sources = live(window->document(), ikPicture);
        ASSERT_EQ(sources.size(), 1u);
        EXPECT_EQ(sources[0]->body.clipShape, pfPng);
        EXPECT_TRUE(f.asker.asked.empty());

        // Saved and drawn by the command-line tool: the hole is white, not black or see-through.
        const QString saved = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".klmr"));
        f.chooser.answers = {saved};
        ASSERT_TRUE(f.documents().saveAs());
        const QImage page2 = exported(saved, dir);
        ASSERT_FALSE(page2.isNull());
        const itemRec_t& clip = *live(window->document(), ikClip).front();
        const QPoint origin(clip.body.boxLeft, clip.body.boxTop);
        EXPECT_EQ(page2.pixel(origin + QPoint(15, 20)) | 0xFF000000u, qRgb(255, 255, 255));
        EXPECT_EQ(page2.pixel(origin + QPoint(2, 2)) | 0xFF000000u, kRed);
        EXPECT_EQ(page2.pixel(origin + QPoint(45, 20)) | 0xFF000000u, kBlue);
    }
}

TEST(PictureFormats, ASavedPngReopensWithTheSameBytes) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const Bytes png = samples::png(withHole());
    TSandbox* window = f.documents().newDocument();
    ASSERT_NE(insertPicture(f, writeFile(dir, QStringLiteral("keep.png"), png)), nullptr);
    f.window->largeHost().confirmButton()->click();
    const QString saved = dir.filePath(QStringLiteral("keep.klmr"));
    f.chooser.answers = {saved};
    ASSERT_TRUE(f.documents().saveAs());

    // Read back as opening the file reads it.
    ItemList reopened;
    ASSERT_TRUE(readDocument(saved.toStdString(), reopened).ok());
    (void)window;
    const std::vector<const itemRec_t*> sources = live(reopened, ikPicture);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->body.clipShape, pfPng);
    ASSERT_TRUE(sources[0]->stream);
    EXPECT_EQ(*sources[0]->stream, png);
}

TEST(PictureFormats, ADamagedPngWarnsAndLeavesTheFrameEmpty) {
    MainWindowFixture f;
    QTemporaryDir dir;
    Bytes damaged = samples::png(withHole());
    damaged[damaged.size() / 2] ^= 0x5A; // inside the picture data: its chunk's CRC no longer holds
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"damaged.png", damaged},
        {"cut.png", Bytes(damaged.begin(), damaged.begin() + std::ptrdiff_t(damaged.size() / 2))},
        {"notapng.png", samples::bmp(withHole())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.asker.asked.clear();
        TSandbox* window = f.documents().newDocument();
        InsertPicturePage* page = insertPicture(f, writeFile(dir, QString::fromLatin1(c.name), c.file));
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(f.asker.asked.size(), 1u);
        EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("This is not a valid file."));
        EXPECT_TRUE(page->frame().empty());
        f.window->largeHost().confirmButton()->click();
        EXPECT_TRUE(live(window->document(), ikClip).empty());
        EXPECT_TRUE(live(window->document(), ikPicture).empty());
    }
}

// The real dialog: "All pictures" first and chosen when no type is remembered; a remembered type
// still picks its own entry.
TEST(PictureFormats, TheInsertDialogOffersAllPicturesFirst) {
    ensureApplication();
    const struct {
        int remembered;
        const char* selected;
    } cases[] = {
        {0, "All pictures (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf *.png *.tif *.tiff *.webp *.svg *.heic *.heif *.avif)"},
        {1, "JPEG Image Files (*.jpg *.jpeg)"},
        {7, "Kelmora Files (*.klmr)"},
        {9, "TIFF Image Files (*.tif *.tiff)"},
        {11, "All pictures (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf *.png *.tif *.tiff *.webp *.svg *.heic *.heif *.avif)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        QStringList offered;
        QString selected;
        // Looks for the dialog until it shows, then reads it and closes it.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) {
                    offered = dialog->nameFilters();
                    selected = dialog->selectedNameFilter();
                    closer.stop();
                    dialog->reject();
                }
        });
        closer.start();
        QtFileChooser chooser;
        int index = c.remembered;
        QTemporaryDir dir;
        EXPECT_TRUE(chooser.pictureOrDesignFileName(nullptr, dir.path(), {}, index).isEmpty());
        ASSERT_EQ(offered.size(), 11);
        EXPECT_EQ(offered.first(), QString::fromLatin1(cases[0].selected));
        EXPECT_EQ(offered.last(), QStringLiteral("Kelmora Files (*.klmr)"));
        EXPECT_EQ(selected, QString::fromLatin1(c.selected));
    }
    EXPECT_EQ(pictureFilterIndexOf(QStringLiteral("/a/b.TIFF")), 9);
    EXPECT_EQ(pictureFilterIndexOf(QStringLiteral("b.webp")), 10);
    EXPECT_EQ(pictureFilterIndexOf(QStringLiteral("b.jpeg")), 1);
}

} // namespace
} // namespace kelmora
