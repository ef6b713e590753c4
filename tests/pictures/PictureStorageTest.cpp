// Picture files by their names, the decoding rules of new pictures and zoom changes, and picture
// source records: stored as the file's own bytes, carried through documents unchanged, ids unique.

#include "SamplePictures.h"
#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "pictures/PictureCodecs.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace kelmora {
namespace {

using samples::Bytes;

// Each test gets a fresh fixture, so dir_ is a new empty temporary folder and names written into
// it, such as "photo.jpg", never collide across tests.
class PictureStorageTest : public ::testing::Test {
protected:
    // Called once before the suite's first test, so whatever testdocs::ensureGuiApplication sets
    // up is in place before any picture is decoded or encoded.
    static void SetUpTestSuite() { testdocs::ensureGuiApplication(); }

    // Writes the bytes under dir_ and returns the full path; the name's extension is what the
    // decoders go by. A failed open is recorded as a non-fatal failure and the path is still
    // returned, so the test continues and fails at the decode instead.
    QString write(const QString& name, const Bytes& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return path;
    }
    // Reads a whole file back into Bytes, the reverse of write. A file that cannot be opened is
    // recorded as a non-fatal failure.
    static Bytes read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        return Bytes(data.begin(), data.end());
    }

    // Documents keep only the picture sources that a clip on the page shows.
    static void addClip(ItemList& list, std::int32_t pictureId) {
        // Called after a picture source is set up and before the list is turned into bytes, so the
        // source with that id survives the write and read.
        createItem(list, ikClip)->body.pictureId = pictureId;
    }

    QTemporaryDir dir_;
};

// Each row checks that isPictureFile is true exactly when pictureFormatOfPath gives a non-zero
// code. The rows show that case is ignored, only the last path component counts ("/a.jpg/photo"
// gives 0), a bare "jpg" is not a picture, a trailing space after ".jpg" still reads as JPEG, and
// .emf and .wmf share one code.
TEST_F(PictureStorageTest, FileNamesDecideTheFormat) {
    const struct {
        const char* path;
        std::int32_t format;
    } cases[] = {
        {"photo.JPEG", pfJpeg}, {"/a/b/photo.jpg", pfJpeg}, {"x.Gif", pfGif},     {"x.bmp", pfBitmap},
        {"x.ICO", pfIcon},      {"x.emf", pfMetafile},      {"x.wmf", pfMetafile}, {"picture.jpg ", pfJpeg},
        {"x.klmr", 0},          {"x.PNG", pfPng},           {"jpg", 0},            {"/a.jpg/photo", 0},
        {"x.tiff", pfTiff},     {"x.Tif", pfTiff},          {"x.webp", pfWebp},    {"x.pngx", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pictureFormatOfPath(QString::fromUtf8(c.path)), c.format);
        EXPECT_EQ(isPictureFile(QString::fromUtf8(c.path)), c.format != 0);
    }
}

TEST_F(PictureStorageTest, DecodingAFileFollowsItsExtension) {
    // A 64 x 32 JPEG decoded at reduction 2 comes out at 16 x 8, because each reduction step
    // halves both sides.
    const QString jpeg = write("photo.JPEG", samples::jpeg(samples::quarters(64, 32)));
    int reduction = 2;
    QImage picture;
    std::int32_t format = 0;
    ASSERT_EQ(decodePictureFile(jpeg, reduction, picture, format), PictureStatus::decoded);
    EXPECT_EQ(format, pfJpeg);
    EXPECT_EQ(reduction, 2); // a JPEG keeps the requested reduction
    EXPECT_EQ(picture.size(), QSize(16, 8));

    // This is a 2 x 2 GIF. reduction still holds 2 from the JPEG, and the decoder sets it back to
    // 0.
    const QString gif = write("a.gif", samples::gif({0, 1, 1, 0}, 2, {qRgb(0, 0, 0), qRgb(255, 0, 0)}));
    ASSERT_EQ(decodePictureFile(gif, reduction, picture, format), PictureStatus::decoded);
    EXPECT_EQ(format, pfGif);
    EXPECT_EQ(reduction, 0); // every other format decodes at full size

    // A JPEG named .gif is read by the GIF decoder, which cannot: the warning, and nothing changes.
    const QString misnamed = write("misnamed.gif", samples::jpeg(samples::quarters(8, 8)));
    // Distinct input values show that the failed decode leaves reduction and format exactly as
    // passed, while picture, which was non-null after the GIF, comes back null.
    reduction = 3;
    format = pfGif;
    EXPECT_EQ(decodePictureFile(misnamed, reduction, picture, format), PictureStatus::notValid);
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(reduction, 3);
    EXPECT_EQ(format, pfGif);
    EXPECT_EQ(pictureWarning(PictureStatus::notValid), "This is not a valid file.");

    // A missing file with a picture extension counts as notValid, not notPicture, so it also gets
    // the warning.
    EXPECT_EQ(decodePictureFile(dir_.filePath("missing.bmp"), reduction, picture, format), PictureStatus::notValid);
    // A pipe named like a picture used to block the program for ever.
    const QString pipe = dir_.filePath("pipe.jpg");
    // mkfifo makes a named pipe with no writer. The test reaches its next check only if
    // decodePictureFile returns notValid without waiting on the pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(decodePictureFile(pipe, reduction, picture, format), PictureStatus::notValid);
    // A .txt file gives notPicture, which, unlike notValid, maps to an empty warning, so callers
    // have no message to show.
    EXPECT_EQ(decodePictureFile(write("notes.txt", {'h', 'i'}), reduction, picture, format),
              PictureStatus::notPicture);
    EXPECT_TRUE(pictureWarning(PictureStatus::notPicture).empty());
}

// The path the insert-picture frame takes: a cut-off file of any format is not valid, with the warning.
TEST_F(PictureStorageTest, TruncatedFilesOfEveryFormatGiveTheWarning) {
    const QImage picture = samples::quarters(16, 16);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a.jpg", samples::jpeg(picture)},
        {"a.gif", samples::gif(std::vector<std::uint8_t>(64, 1), 8, {qRgb(0, 0, 0), qRgb(9, 9, 9)})},
        {"a.bmp", samples::bmp(picture)},
        {"a.ico", samples::ico(picture)},
        {"a.emf", samples::emf(16, 16)},
        {"a.wmf", samples::wmf(16, 16, true)},
        {"a.png", samples::png(picture)},
        {"a.tif", samples::tiff(picture)},
        {"a.webp", samples::webp(picture)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int reduction = 0;
        QImage decoded;
        std::int32_t format = 0;
        const QString whole = write(QString::fromLatin1(c.name), c.bytes);
        // The whole file must decode first, so a failure of the cut copy can only come from the
        // cut itself.
        ASSERT_EQ(decodePictureFile(whole, reduction, decoded, format), PictureStatus::decoded);
        // The cut keeps size * 2 / 3 bytes, rounded down: a 301-byte file keeps 200.
        const QString cut = write(QStringLiteral("cut-") + QString::fromLatin1(c.name),
                                  Bytes(c.bytes.begin(), c.bytes.begin() + std::ptrdiff_t(c.bytes.size() * 2 / 3)));
        const PictureStatus status = decodePictureFile(cut, reduction, decoded, format);
        EXPECT_EQ(status, PictureStatus::notValid);
        EXPECT_EQ(pictureWarning(status), "This is not a valid file.");
        EXPECT_TRUE(decoded.isNull());
    }
}

// firstReduction takes the view size, the scroll bar sizes to subtract, and the picture's size at
// one eighth. Each row's m is the smaller of 900 / width and 700 / height in whole numbers (e.g.
// 900 / 113 = 7, 700 / 88 = 7). The reduction is 3 for m of 0 or 1, 2 for 2 or 3, 1 for 4 to 7,
// and 0 from 8.
TEST_F(PictureStorageTest, FirstReductionFitsTheView) {
    const struct {
        QSize eighth;
        int reduction;
    } cases[] = {
        {{750, 500}, 3}, // 6000 x 4000 in 900 x 700: m = 1
        {{50, 38}, 0},   // 400 x 300: m = 18
        {{300, 200}, 2}, // m = 3
        {{225, 175}, 1}, // m = 4
        {{113, 88}, 1},  // m = 7
        {{112, 87}, 0},  // m = 8
        {{1000, 10}, 3}, // m = 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eighth.width());
        EXPECT_EQ(firstReduction(900, 700, 0, 0, c.eighth), c.reduction);
    }
    // 917 - 17 and 717 - 17 leave the same 900 x 700 view, so the result matches the 50 x 38 row.
    EXPECT_EQ(firstReduction(917, 717, 17, 17, {50, 38}), 0); // scroll bars come off the view
    // An empty eighth size takes the coarsest reduction, 3, as m = 0 does.
    EXPECT_EQ(firstReduction(900, 700, 0, 0, {0, 0}), 3);
}

// decodeNewPicture reports a zoom of 1 / 2^reduction for the view's first reduction, but only a
// JPEG is actually decoded smaller. The 6000 x 4000 JPEG comes back 750 x 500 at zoom 0.125, while
// the GIF and PNG keep full size at zoom 0.25.
TEST_F(PictureStorageTest, NewPicturesStartAtTheirFirstReduction) {
    const QString large = write("large.jpg", samples::jpeg(samples::quarters(6000, 4000), {{}, false, 50}));
    const QString small = write("small.jpg", samples::jpeg(samples::quarters(400, 300)));
    const QString gif = write("big.gif", samples::gif(std::vector<std::uint8_t>(3000 * 20, 0), 3000, {qRgb(9, 9, 9)}));
    // A phone's portrait PNG opened at 100 % and was too large to see whole.
    const QString portrait = write("portrait.png", samples::png(samples::quarters(1200, 1600)));
    const struct {
        QString path;
        int reduction;
        double zoom;
        QSize size;
    } cases[] = {
        {large, 3, 0.125, {750, 500}},
        {small, 0, 1.0, {400, 300}},
        {gif, 0, 0.25, {3000, 20}}, // every format at the zoom of a JPEG of its size: 375 x 3 at 1/8, m = 2
        {portrait, 0, 0.25, {1200, 1600}}, // 150 x 200 at 1/8: m = 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // reduction starts at -1 and zoom at 0, values no case expects, so each check proves the
        // call wrote its output.
        int reduction = -1;
        QImage picture;
        std::int32_t format = 0;
        double zoom = 0;
        ASSERT_EQ(decodeNewPicture(c.path, {900, 700}, {0, 0}, reduction, picture, format, zoom),
                  PictureStatus::decoded);
        EXPECT_EQ(reduction, c.reduction);
        EXPECT_EQ(zoom, c.zoom);
        EXPECT_EQ(picture.size(), c.size);
    }
}

// reductionForZoom gives 3 below 25 %, 2 from 25 to 49, 1 from 50 to 99, and 0 from 100.
// redecodeForZoom is true only when that reduction is smaller than the current one, so an equal
// reduction (1 at 99 %) or a coarser one (3 at 12 % from 0) never decodes again.
TEST_F(PictureStorageTest, ZoomingInDecodesAJpegFinerNeverCoarser) {
    const struct {
        int current;
        int zoomPercent;
        int wanted;
        bool again;
    } cases[] = {
        {3, 12, 3, false}, {3, 24, 3, false}, {3, 25, 2, true}, {3, 49, 2, true},  {3, 50, 1, true},
        {3, 100, 0, true}, {2, 300, 0, true}, {1, 99, 1, false}, {0, 12, 3, false}, {1, 20, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoomPercent);
        EXPECT_EQ(reductionForZoom(c.zoomPercent), c.wanted);
        EXPECT_EQ(redecodeForZoom(c.current, c.zoomPercent), c.again);
    }

    // The picture starts at 10 x 5, the size of an 80 x 40 JPEG at reduction 3 (80 / 8 by 40 / 8).
    const QString path = write("zoom.jpg", samples::jpeg(samples::quarters(80, 40)));
    int reduction = 3;
    QImage picture(10, 5, QImage::Format_RGB888);
    // At 20 % the wanted reduction is 3, no finer than the current one, so nothing is decoded.
    EXPECT_FALSE(redecodeJpegForZoom(path, 20, reduction, picture));
    EXPECT_EQ(picture.size(), QSize(10, 5));
    // At 60 % the wanted reduction is 1, so the file is decoded again at half size, 40 x 20, and
    // reduction is updated.
    ASSERT_TRUE(redecodeJpegForZoom(path, 60, reduction, picture));
    EXPECT_EQ(reduction, 1);
    EXPECT_EQ(picture.size(), QSize(40, 20));
    // The file gone: the decoding in hand stays.
    QFile::remove(path);
    // Reduction 0 is wanted at 100 %, but the file cannot be read, so the call returns false.
    EXPECT_FALSE(redecodeJpegForZoom(path, 100, reduction, picture));
    EXPECT_EQ(reduction, 1);
    EXPECT_EQ(picture.size(), QSize(40, 20));
}

// A stored JPEG is the file itself: storing the stored stream again gives the same bytes, so a
// picture never loses quality however often it is stored; and the document keeps them.
TEST_F(PictureStorageTest, StoredPicturesKeepTheFilesBytesThroughDocuments) {
    const Bytes jpeg = samples::jpeg(samples::quarters(30, 20), {{}, true, 70});
    const QString path = write("photo.jpg", jpeg);
    ItemList list;
    testdocs::addHeader(list);
    itemRec_t* source = createItem(list, ikPicture);
    // The last argument carries the id, x2, box height and scale, in the order the checks read
    // them back. The format code lands in clipShape, the path becomes the record's text, and the
    // stream holds the file's bytes unchanged.
    ASSERT_TRUE(storePicture(list, *source, pfJpeg, path, {123456, 15, 10, 0.5}));
    ASSERT_TRUE(source->stream);
    EXPECT_EQ(*source->stream, jpeg);
    EXPECT_EQ(source->body.subState, subPicture);
    EXPECT_EQ(source->body.clipShape, pfJpeg);
    EXPECT_EQ(source->body.pictureId, 123456);
    EXPECT_EQ(source->body.x2, 15);
    EXPECT_EQ(source->body.boxHeight, 10);
    EXPECT_EQ(source->picture.scale, 0.5);
    EXPECT_EQ(getText(*source), path.toStdU16String());

    // A second file holding exactly the stored stream, stored under another id, gives the same
    // bytes again.
    const QString again = write("again.jpg", *source->stream);
    itemRec_t* second = createItem(list, ikPicture);
    ASSERT_TRUE(storePicture(list, *second, pfJpeg, again, {2, 30, 20, 1.0}));
    EXPECT_EQ(*second->stream, jpeg);

    // Only id 123456 gets a clip. The lookup below keeps the last matching record of the reread
    // list.
    addClip(list, 123456);
    ItemList reread;
    ASSERT_TRUE(readDocumentBytes(testdocs::bytesOf(list), reread).ok());
    const itemRec_t* stored = nullptr;
    for (const itemRec_t& record : reread)
        if (record.body.kind == ikPicture && record.body.pictureId == 123456)
            stored = &record;
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->stream);
    EXPECT_EQ(*stored->stream, jpeg);
    QImage picture;
    // Decoding from the record's stream, not from the file, must give the 30 x 20 picture in
    // RGB888.
    ASSERT_TRUE(decodePictureStream(*stored, picture));
    EXPECT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
}

// Codes 8 and 0 are refused for a valid BMP, and so is a six-byte JPEG that ends inside its first
// segment. After these refusals the record has no stream and no id 7, yet it still accepts the BMP
// with pfBitmap.
TEST_F(PictureStorageTest, StoringRefusesUnknownCodesAndFilesThatDoNotDecode) {
    ItemList list;
    testdocs::addHeader(list);
    itemRec_t* source = createItem(list, ikPicture);
    const QString bmp = write("a.bmp", samples::bmp(samples::quarters(4, 4)));
    EXPECT_FALSE(storePicture(list, *source, 8, bmp, {7, 4, 4, 1.0}));
    EXPECT_FALSE(storePicture(list, *source, 0, bmp, {7, 4, 4, 1.0}));
    const QString broken = write("broken.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16});
    EXPECT_FALSE(storePicture(list, *source, pfJpeg, broken, {7, 4, 4, 1.0}));
    EXPECT_FALSE(source->stream);
    EXPECT_NE(source->body.pictureId, 7);
    EXPECT_TRUE(storePicture(list, *source, pfBitmap, bmp, {7, 4, 4, 1.0}));
}

// A metafile no player here can draw, and a picture in a format this program does not know (a file
// code that never belongs in a record among them), travel through documents as they came.
TEST_F(PictureStorageTest, UndrawableAndUnknownStreamsPassThroughDocuments) {
    // Each record is built by hand rather than through storePicture. decodePictureStream refuses
    // all three codes, even with a well-formed TIFF, yet a written and reread document keeps the
    // same clipShape and stream bytes.
    for (const std::int32_t code : {std::int32_t(pfMetafile), std::int32_t(pfTiff), std::int32_t(42)}) {
        SCOPED_TRACE(code);
        ItemList list;
        testdocs::addHeader(list);
        itemRec_t* source = createItem(list, ikPicture);
        list.setSubState(*source, subPicture);
        source->body.clipShape = code;
        source->body.pictureId = 99;
        const Bytes opaque = code == pfTiff ? samples::tiff(samples::quarters(4, 4))
                                            : Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'l', 'a', 'y', 'a', 'b', 'l', 'e'};
        source->stream = std::make_shared<const std::vector<std::uint8_t>>(opaque);
        QImage picture;
        EXPECT_FALSE(decodePictureStream(*source, picture));
        addClip(list, 99);

        ItemList reread;
        ASSERT_TRUE(readDocumentBytes(testdocs::bytesOf(list), reread).ok());
        bool found = false;
        // Every record with id 99 is checked, and found requires that at least one came through.
        for (const itemRec_t& record : reread) {
            if (record.body.kind != ikPicture || record.body.pictureId != 99)
                continue;
            found = true;
            EXPECT_EQ(record.body.clipShape, code);
            ASSERT_TRUE(record.stream);
            EXPECT_EQ(*record.stream, opaque);
        }
        EXPECT_TRUE(found);
    }
}

// A PNG is kept as the file itself, through a document written and read again; TIFF and WebP files
// are kept as a PNG of their picture, so every reader of the document decodes them.
TEST_F(PictureStorageTest, PngKeepsItsBytesAndTiffAndWebpAreStoredAsPng) {
    // Pixel (0, 0) is made fully transparent. Decoded from the file and from the document alike,
    // it reads as opaque white.
    QImage translucent = samples::quarters(12, 8).convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const struct {
        const char* name;
        Bytes file;
        std::int32_t format;
    } cases[] = {
        {"a.png", samples::png(translucent), pfPng},
        {"a.tiff", samples::tiff(translucent), pfTiff},
        {"a.webp", samples::webp(translucent), pfWebp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.file);
        // reduction starts at 2 and must come back 0, as it does for every format except JPEG.
        int reduction = 2;
        std::int32_t format = 0;
        QImage fromFile;
        ASSERT_EQ(decodePictureFile(path, reduction, fromFile, format), PictureStatus::decoded);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(reduction, 0);

        ItemList list;
        testdocs::addHeader(list);
        itemRec_t* source = createItem(list, ikPicture);
        // All three get clipShape pfPng. The PNG's stream is the file itself, while the TIFF and
        // WebP streams begin with the PNG signature bytes.
        ASSERT_TRUE(storePicture(list, *source, format, path, {555, 12, 8, 1.0}));
        EXPECT_EQ(source->body.clipShape, pfPng);
        ASSERT_TRUE(source->stream);
        if (c.format == pfPng)
            EXPECT_EQ(*source->stream, c.file);
        else
            EXPECT_EQ(Bytes(source->stream->begin(), source->stream->begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
        const Bytes stored = *source->stream;
        addClip(list, 555);

        ItemList reread;
        ASSERT_TRUE(readDocumentBytes(testdocs::bytesOf(list), reread).ok());
        const itemRec_t* kept = nullptr;
        for (const itemRec_t& record : reread)
            if (record.body.kind == ikPicture && record.body.pictureId == 555)
                kept = &record;
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->body.clipShape, pfPng);
        ASSERT_TRUE(kept->stream);
        EXPECT_EQ(*kept->stream, stored);
        QImage fromDocument;
        ASSERT_TRUE(decodePictureStream(*kept, fromDocument));
        EXPECT_EQ(fromDocument, fromFile);
        EXPECT_EQ(fromDocument.pixel(0, 0), qRgb(255, 255, 255));
    }
}

// probe replays seed 42 to know the draws in advance; the checks rely on newPictureId drawing from
// random over the same range. With both documents open, the first two draws are taken, so the
// third is returned. With only one open, the second draw is free.
TEST_F(PictureStorageTest, NewIdsAvoidEveryOpenDocumentsIds) {
    std::mt19937 probe(42);
    std::uniform_int_distribution<std::int32_t> draw(1, 2147483646);
    const std::int32_t first = draw(probe), second = draw(probe), third = draw(probe);

    ItemList one, two;
    testdocs::addHeader(one);
    testdocs::addHeader(two);
    createItem(one, ikPicture)->body.pictureId = first;
    createItem(two, ikPicture)->body.pictureId = second;
    std::mt19937 random(42);
    EXPECT_EQ(newPictureId({&one, &two}, random), third);
    std::mt19937 again(42);
    EXPECT_EQ(newPictureId({&one}, again), second);
}

} // namespace
} // namespace kelmora
