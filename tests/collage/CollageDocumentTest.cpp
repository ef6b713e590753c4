// A collage in a document: the photos of a folder read (one turned by its EXIF orientation, one that is
// no picture named and left out), one clip of its own picture per photo, placed on its frame, the
// whole insertion one undo step, with rounded corners when asked; and `klmr collage` giving the same
// arrangement for the same seed.

#include "collage/CollageDocument.h"
#include "core/DocumentFile.h"
#include "core/History.h"
#include "core/ListQueries.h"

#include "PhotoCollage.h"
#include "RenderDocuments.h"
#include "SamplePictures.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <sys/stat.h>

using namespace kelmora;

namespace {

void write(const QString& path, const samples::Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

QImage photo(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Six photos of mixed shapes, the last stored lying down with an EXIF turn to stand it up, and a file
// that is no picture.
void writePhotos(const QTemporaryDir& dir) {
    write(dir.filePath("a-portrait.jpg"), samples::jpeg(photo(300, 400, 0xFF3050A0)));
    write(dir.filePath("b-landscape.jpg"), samples::jpeg(photo(450, 300, 0xFFA05030)));
    write(dir.filePath("c-panorama.png"), samples::png(photo(800, 200, 0xFF30A050)));
    write(dir.filePath("d-square.jpg"), samples::jpeg(photo(300, 300, 0xFF808080)));
    write(dir.filePath("e-wide.jpg"), samples::jpeg(photo(480, 270, 0xFFC0C030)));
    write(dir.filePath("f-turned.jpg"), samples::withExifOrientation(samples::jpeg(photo(400, 300, 0xFF603090)), 6));
    QFile broken(dir.filePath("g-broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("this is no photo");
}

std::vector<const itemRec_t*> visible(const ItemList& document, std::int32_t kind) {
    std::vector<const itemRec_t*> found;
    for (const itemRec_t& r : document)
        if (r.body.kind == kind && isLive(r))
            found.push_back(&r);
    return found;
}

} // namespace

TEST(CollageDocument, EachPhotoIsOneClipOfItsOwnPictureOnItsFrameInOneUndoStep) {
    testdocs::ensureGuiApplication();
    QTemporaryDir dir;
    writePhotos(dir);
    const CollagePhotos read = readCollagePhotos(collageFiles({dir.path()}));
    ASSERT_EQ(read.photos.size(), 6u);
    EXPECT_EQ(read.unreadable, QStringList{"g-broken.jpg"});
    EXPECT_EQ(read.photos[5].upright, QSize(300, 400)) << "stood up by its EXIF orientation";

    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    const CollageStyle style{3.0, 5.0, 0.5, 0x000000, 4.0};
    const CollageRequest request = collageRequest(document, read.photos, style, 3, 0);
    EXPECT_EQ(request.spacing, 11.0) << "3 mm in whole pixels";
    EXPECT_EQ(request.area.x, 19.0);
    const CollageLayout layout = arrangeCollage(request);
    ASSERT_EQ(layout.placements.size(), 6u);
    EXPECT_TRUE(insertCollage(document, read.photos, layout, style).isEmpty());

    const auto clips = visible(document, ikClip);
    ASSERT_EQ(clips.size(), 6u);
    int sources = 0;
    for (const itemRec_t& r : document)
        sources += r.body.kind == ikPicture;
    EXPECT_EQ(sources, 6) << "each picture stored once";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        const ItemBody& b = clips[i]->body;
        const CollageRect& f = layout.placements[i].frame;
        EXPECT_EQ(b.step, clips[0]->body.step);
        EXPECT_TRUE(b.framed);
        EXPECT_EQ(b.cornerRadius, 400) << "4 mm in hundredths";
        EXPECT_NEAR(b.boxLeft, f.x, 1);
        EXPECT_NEAR(b.boxTop, f.y, 1);
        EXPECT_NEAR(b.boxRight, f.right(), 1);
        EXPECT_NEAR(b.boxBottom, f.bottom(), 1);
    }
    undo(document);
    EXPECT_TRUE(visible(document, ikClip).empty()) << "one undo takes the whole collage back";
}

// Insert > Collage with items selected may fill the area they take (a placeholder drawn for the photos)
// instead of the page, the margin inside it.
TEST(CollageDocument, FillsTheAreaTheSelectedItemsTake) {
    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "800"}, {textPaperHeight, "600"}}});
    EXPECT_FALSE(selectionArea(document)) << "nothing selected";
    itemRec_t& left = rendertest::addShape(document, ikRectangle, {{100, 50}, {300, 50}, {300, 250}, {100, 250}},
                                           0, kFillSolid, 0);
    itemRec_t& right = rendertest::addShape(document, ikRectangle, {{350, 120}, {500, 120}, {500, 400}, {350, 400}},
                                            0, kFillSolid, 0);
    document.setSelected(left, true);
    document.setSelected(right, true);
    const std::optional<CollageRect> area = selectionArea(document);
    ASSERT_TRUE(area);
    EXPECT_EQ(*area, (CollageRect{100, 50, 400, 350}));

    std::vector<CollagePhoto> photos;
    for (const QSize size : {QSize(400, 300), QSize(300, 400), QSize(500, 500), QSize(800, 200)})
        photos.push_back({QString(), size});
    const CollageRequest request = collageRequest(document, photos, CollageStyle{4.0, 10.0}, 1, 0, area);
    EXPECT_EQ(request.area, (CollageRect{110, 60, 380, 330}));
    const CollageLayout layout = arrangeCollage(request);
    ASSERT_EQ(layout.placements.size(), photos.size());
    for (const CollagePlacement& p : layout.placements) {
        EXPECT_GE(p.frame.x, request.area.x - 1e-9);
        EXPECT_GE(p.frame.y, request.area.y - 1e-9);
        EXPECT_LE(p.frame.right(), request.area.right() + 1e-9);
        EXPECT_LE(p.frame.bottom(), request.area.bottom() + 1e-9);
    }
}

TEST(CollageDocument, KlmrCollageWritesTheSameArrangementForTheSameSeed) {
    QTemporaryDir dir;
    writePhotos(dir);
    const auto run = [&](const QString& out, const QStringList& more) {
        QProcess klmr;
        klmr.start(QStringLiteral(KLMR_PROGRAM),
                   QStringList{"collage", out, dir.path(), "--page", "A4", "--seed", "9"} + more);
        klmr.waitForFinished(60000);
        return std::pair{klmr.exitCode(), QString::fromUtf8(klmr.readAllStandardError())};
    };
    const auto [first, firstErr] = run(dir.filePath("one.klmr"), {});
    ASSERT_EQ(first, 0) << firstErr.toStdString();
    EXPECT_TRUE(firstErr.contains("g-broken.jpg: left out")) << firstErr.toStdString();
    ASSERT_EQ(run(dir.filePath("two.klmr"), {}).first, 0);

    // Rounded corners change no frame.
    ASSERT_EQ(run(dir.filePath("rounded.klmr"), {"--corners", "2.5"}).first, 0);

    // Each clip's box, with its corner radius last.
    const auto boxes = [](const QString& path) {
        ItemList document{ScreenResolution{}};
        EXPECT_TRUE(readDocument(path.toStdString(), document).ok());
        std::vector<std::array<std::int32_t, 5>> found;
        for (const itemRec_t* clip : visible(document, ikClip))
            found.push_back({clip->body.boxLeft, clip->body.boxTop, clip->body.boxRight, clip->body.boxBottom,
                             clip->body.cornerRadius});
        return found;
    };
    const auto one = boxes(dir.filePath("one.klmr"));
    EXPECT_EQ(one.size(), 6u);
    EXPECT_EQ(one, boxes(dir.filePath("two.klmr")));
    auto rounded = boxes(dir.filePath("rounded.klmr"));
    ASSERT_EQ(rounded.size(), one.size());
    for (auto& box : rounded) {
        EXPECT_EQ(box[4], 250);
        box[4] = 0;
    }
    EXPECT_EQ(rounded, one);

    for (const QStringList& wrong : {QStringList{"--page", "B9"}, QStringList{"--spacing", "-2"},
                                     QStringList{"--corners", "round"}, QStringList{"--units", "furlongs"}}) {
        const QString never = dir.filePath("never.klmr");
        EXPECT_EQ(run(never, wrong).first, 1) << wrong.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(never));
    }
}

// The window's thumbnails: the one the camera embedded when it is large enough for the preview and
// has the photo's shape, turned as the photo is; otherwise the photo itself, decoded small. The
// embedded thumbnail is blue and the photo red, so the colour tells which was taken.
TEST(CollageDocument, ThumbnailsComeFromTheCamerasEmbeddedOneWhenItIsLargeEnough) {
    testdocs::ensureGuiApplication();
    QTemporaryDir dir;
    const QImage red = photo(800, 600, 0xFFD02020);
    QImage halves(160, 120, QImage::Format_RGB32);
    halves.fill(0xFF2040D0);
    for (int y = 0; y < 120; ++y)
        for (int x = 80; x < 160; ++x)
            halves.setPixel(x, y, 0xFFE0E020); // right half yellow
    const QByteArray jpeg = rendertest::jpegBytes(red, 90);
    const QByteArray wide = rendertest::jpegBytes(photo(960, 540, 0xFFD02020), 90);
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize upright;
        int side;
        QSize wantedSize;
        QRgb top, bottomOrRight;
    } cases[] = {
        {"embedded.jpg", rendertest::withEmbeddedThumbnail(jpeg, halves), {800, 600}, 100, {160, 120}, 0xFF2040D0, 0xFFE0E020},
        {"too-small.jpg", rendertest::withEmbeddedThumbnail(jpeg, halves), {800, 600}, 400, {400, 300}, 0xFFD02020, 0xFFD02020},
        // A 16:9 photo letterboxed into a 4:3 thumbnail.
        {"letterboxed.jpg", rendertest::withEmbeddedThumbnail(wide, halves), {960, 540}, 100, {100, 56}, 0xFFD02020, 0xFFD02020},
        // Orientation 6 stands the photo up by turning it clockwise: its left half (blue) comes on top.
        {"turned.jpg", rendertest::withEmbeddedThumbnail(jpeg, halves, 6), {600, 800}, 100, {120, 160}, 0xFF2040D0, 0xFFE0E020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const CollagePhotos read = readCollagePhotos({file.fileName()});
        ASSERT_EQ(read.photos.size(), 1u);
        EXPECT_EQ(read.photos[0].upright, c.upright);
        const QImage thumbnail = collageThumbnail(file.fileName(), c.upright, c.side);
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_NEAR(thumbnail.width(), c.wantedSize.width(), 1);
        EXPECT_NEAR(thumbnail.height(), c.wantedSize.height(), 1);
        const bool tall = thumbnail.height() > thumbnail.width();
        const QRgb first = thumbnail.pixel(thumbnail.width() / 4, thumbnail.height() / 4);
        const QRgb second = tall ? thumbnail.pixel(thumbnail.width() / 4, 3 * thumbnail.height() / 4)
                                 : thumbnail.pixel(3 * thumbnail.width() / 4, thumbnail.height() / 4);
        for (const auto& [got, wanted] : {std::pair{first, c.top}, std::pair{second, c.bottomOrRight}}) {
            EXPECT_NEAR(qRed(got), qRed(wanted), 24);
            EXPECT_NEAR(qGreen(got), qGreen(wanted), 24);
            EXPECT_NEAR(qBlue(got), qBlue(wanted), 24);
        }
    }
}

// A photo whose header reads but whose data stops half way is arranged, then left out and named when
// the collage is inserted; the document keeps each other photo's own file bytes.
TEST(CollageDocument, APhotoThatStopsHalfWayIsNamedAtInsertAndTheOthersKeepTheirBytes) {
    testdocs::ensureGuiApplication();
    QTemporaryDir dir;
    const QByteArray whole = rendertest::jpegBytes(rendertest::grainyPhoto(QSize(640, 480)), 90);
    QFile good(dir.filePath("a-good.jpg")), cut(dir.filePath("b-cut.jpg"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly) && cut.open(QIODevice::WriteOnly));
    good.write(whole);
    cut.write(whole.left(whole.size() / 2));
    good.close();
    cut.close();
    const CollagePhotos read = readCollagePhotos(collageFiles({dir.path()}));
    ASSERT_EQ(read.photos.size(), 2u) << "both headers read";

    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    const CollageStyle style{3.0, 5.0, 0.0, 0};
    const CollageLayout layout = arrangeCollage(collageRequest(document, read.photos, style, 1, 0));
    std::vector<int> heard;
    EXPECT_EQ(insertCollage(document, read.photos, layout, style, {}, [&](int done, int) { heard.push_back(done); }),
              QStringList{"b-cut.jpg"});
    EXPECT_EQ(heard.back(), 2);
    ASSERT_EQ(visible(document, ikClip).size(), 1u);
    std::vector<const itemRec_t*> sources;
    for (const itemRec_t& r : document)
        if (r.body.kind == ikPicture)
            sources.push_back(&r);
    ASSERT_EQ(sources.size(), 1u);
    ASSERT_TRUE(sources[0]->stream);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sources[0]->stream->data()), qsizetype(sources[0]->stream->size())),
              whole)
        << "the picture source is the file's own bytes";
}

// Cameras tag their photos Adobe RGB and phones Display P3. Each photo's colour conversion is parallel
// work inside the parallel work that makes the photos ready; when both shared one pool, every thread
// waited for the others and `klmr collage` of two such photos never ended. Run with a time limit, so a
// return of that fault fails here instead of hanging the run.
TEST(CollageDocument, PhotosWithColourProfilesAreInsertedWithoutWaitingForEachOther) {
    testdocs::ensureGuiApplication();
    QTemporaryDir dir;
    const QColorSpace spaces[] = {QColorSpace(QColorSpace::AdobeRgb), QColorSpace(QColorSpace::DisplayP3)};
    for (int i = 0; i < 10; ++i)
        write(dir.filePath(QString("photo-%1.jpg").arg(i)),
              samples::withIccProfile(samples::jpeg(photo(400 + 10 * i, 300, 0xFF3050A0 + i)),
                                      spaces[i % 2].iccProfile()));

    QProcess klmr;
    klmr.start(QStringLiteral(KLMR_PROGRAM), {"collage", dir.filePath("out.klmr"), dir.path(), "--seed", "1"});
    const bool ended = klmr.waitForFinished(60000);
    if (!ended)
        klmr.kill();
    ASSERT_TRUE(ended) << "klmr collage still running after 60 s";
    EXPECT_EQ(klmr.exitCode(), 0) << klmr.readAllStandardError().toStdString();

    const CollagePhotos read = readCollagePhotos(collageFiles({dir.path()}));
    ItemList document = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    const CollageStyle style{3.0, 5.0, 0.0, 0};
    const CollageLayout layout = arrangeCollage(collageRequest(document, read.photos, style, 1, 0));
    EXPECT_TRUE(insertCollage(document, read.photos, layout, style).isEmpty());
    EXPECT_EQ(visible(document, ikClip).size(), 10u);
}

// A pipe named as a photo is left out at once (reading it would wait for a writer for ever), and the
// seed `klmr collage` prints, which may take all ten digits, gives the same arrangement back.
TEST(CollageDocument, APipeIsLeftOutAtOnceAndAPrintedSeedRepeatsTheArrangement) {
    QTemporaryDir dir;
    writePhotos(dir);
    const QString pipe = dir.filePath("h-pipe.jpg");
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const auto run = [&](const QString& out, const QStringList& more) {
        QProcess klmr;
        // The folder's listing passes over the pipe; named on its own it is read as a photo.
        klmr.start(QStringLiteral(KLMR_PROGRAM), QStringList{"collage", out, dir.path(), pipe} + more);
        const bool ended = klmr.waitForFinished(20000);
        if (!ended)
            klmr.kill();
        EXPECT_TRUE(ended) << "still waiting after 20 s";
        return std::pair{QString::fromUtf8(klmr.readAllStandardOutput()), QString::fromUtf8(klmr.readAllStandardError())};
    };
    const auto [printed, errors] = run(dir.filePath("first.klmr"), {});
    EXPECT_TRUE(errors.contains("h-pipe.jpg: left out")) << errors.toStdString();
    const qsizetype at = printed.lastIndexOf("seed ");
    ASSERT_GE(at, 0) << printed.toStdString();
    const QString seed = printed.mid(at + 5).trimmed();
    run(dir.filePath("again.klmr"), {"--seed", seed});
    run(dir.filePath("largest.klmr"), {"--seed", "2147483647"});
    const auto clips = [](const QString& path) {
        ItemList document{ScreenResolution{}};
        EXPECT_TRUE(readDocument(path.toStdString(), document).ok()) << path.toStdString();
        std::vector<std::array<std::int32_t, 4>> boxes;
        for (const itemRec_t* clip : visible(document, ikClip))
            boxes.push_back({clip->body.boxLeft, clip->body.boxTop, clip->body.boxRight, clip->body.boxBottom});
        return boxes;
    };
    EXPECT_EQ(clips(dir.filePath("first.klmr")).size(), 6u);
    EXPECT_EQ(clips(dir.filePath("again.klmr")), clips(dir.filePath("first.klmr"))) << "seed " << seed.toStdString();
    EXPECT_EQ(clips(dir.filePath("largest.klmr")).size(), 6u);
}
