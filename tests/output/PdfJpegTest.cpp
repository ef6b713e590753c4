// JPEG pictures in the vector PDF as the file's own bytes: each file once, byte for byte what the
// picture source holds (read back with `pdfimages -j`, which writes a JPEG image's stream as it stands), drawn where and how the pixels would be
// (every crop, turn, mirror, rotation and round clip), and the cases that need other pixels (colour
// adjustments, a bevelled frame) or that a viewer would read differently left to the pixel path.

#include "OutputDocuments.h"
#include "PdfTools.h"
#include "PhotoCollage.h"

#include "output/VectorPdf.h"
#include "pictures/PictureCodecs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

using pdftest::pdfPage;
const auto run = pdftest::runTool;

// The share of pixels that differ by more than `threshold` in some channel.
double differingShare(const QImage& a, const QImage& b, int threshold) {
    if (a.size() != b.size())
        return 1.0;
    std::int64_t differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > threshold || std::abs(qGreen(p) - qGreen(q)) > threshold ||
                std::abs(qBlue(p) - qBlue(q)) > threshold)
                ++differing;
        }
    return double(differing) / (double(a.width()) * a.height());
}

// Every image drawn on the PDF's page as `pdfimages -j` writes it: a JPEG image's stream as it stands.
std::map<int, QByteArray> rawImages(const QString& pdf, const QTemporaryDir& dir) {
    const QString folder = dir.filePath("raw-" + QFileInfo(pdf).baseName());
    QDir().mkpath(folder);
    run("pdfimages", {"-j", pdf, folder + "/img"});
    std::map<int, QByteArray> images;
    int k = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(folder + "/" + name);
        file.open(QIODevice::ReadOnly);
        images[k++] = file.readAll();
    }
    return images;
}

QByteArray bytesOf(const itemRec_t& source) {
    return QByteArray(reinterpret_cast<const char*>(source.stream->data()), qsizetype(source.stream->size()));
}

struct Page {
    ItemList doc;
    const itemRec_t* colour = nullptr;
    const itemRec_t* grey = nullptr;
};

// A colour and a grey JPEG, each in several clips on one page: whole, cut, round (reaching past the
// picture's corner), turned a quarter and mirrored, rotated, mirrored by the item; one clip with a
// colour adjustment and one with a bevelled frame, which need their own pixels.
Page clipsPage() {
    Page page{outputtest::pixelPage(designIllustrations, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}})};
    ItemList& doc = page.doc;
    const QImage photo = samplePhoto(800, 600);
    page.colour = &addJpegPicture(doc, 901, jpegBytes(photo, 90));
    page.grey = &addJpegPicture(doc, 902, jpegBytes(photo.convertToFormat(QImage::Format_Grayscale8), 90));
    struct Way {
        Point p1, p2;
        std::int32_t shape, id;
        Point s1, s2;
        std::int32_t turn, flipX, flipY;
        double rotation, scaleX;
    };
    const Way ways[] = {
        {{20, 20}, {320, 245}, clipWhole, 901, {0, 0}, {800, 600}, 0, 1, 1, 0.0, 1.0},
        {{360, 20}, {560, 170}, clipRectangular, 901, {101, 77}, {501, 377}, 0, 1, 1, 0.0, 1.0},
        {{680, 100}, {760, 100}, clipRound, 901, {700, 500}, {800, 500}, 0, 1, 1, 0.0, 1.0},
        {{20, 300}, {170, 500}, clipWhole, 901, {0, 0}, {600, 800}, 90, 1, 1, 0.0, 1.0},
        {{220, 300}, {370, 450}, clipRectangular, 901, {50, 133}, {550, 701}, 270, -1, 1, 0.0, 1.0},
        {{420, 300}, {720, 525}, clipWhole, 902, {0, 0}, {800, 600}, 180, 1, -1, 0.0, -1.0},
        {{60, 620}, {360, 845}, clipRectangular, 902, {55, 17}, {701, 577}, 0, -1, -1, 0.3, 1.0},
        {{560, 720}, {560, 800}, clipRound, 901, {300, 400}, {300, 477}, 90, -1, 1, 0.5, 1.0},
    };
    for (const Way& w : ways) {
        itemRec_t& clip = addClip(doc, w.p1, w.p2, w.shape, w.rotation, w.id);
        ItemBody& b = clip.body;
        b.srcX1 = w.s1.x, b.srcY1 = w.s1.y, b.srcX2 = w.s2.x, b.srcY2 = w.s2.y;
        b.quarterTurn = w.turn, b.flipX = w.flipX, b.flipY = w.flipY, b.scaleX = w.scaleX;
    }
    itemRec_t& adjusted = addClip(doc, {40, 900}, {240, 1050}, clipWhole, 0.0, 901);
    adjusted.body.srcX2 = 800, adjusted.body.srcY2 = 600, adjusted.body.lightness = 30;
    itemRec_t& bevelled = addClip(doc, {480, 900}, {680, 1050}, clipWhole, 0.0, 902);
    bevelled.body.srcX2 = 800, bevelled.body.srcY2 = 600;
    bevelled.body.framed = 1, bevelled.body.lineWidth = 3.0, bevelled.body.surface = 2;
    return page;
}

TEST(PdfJpeg, EachJpegIsTheFilesOwnBytesOnce) {
    const Page page = clipsPage();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("clips.pdf");
    const VectorPdfResult result = writeVectorPdf(page.doc, pdf);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.costs.embeddedJpegs, 2);

    // The images drawn: the colour JPEG six times and the grey one twice from one object each, the
    // adjusted clip from its own pixels; the bevelled frame is part of an effect image.
    std::map<int, int> drawsByObject;
    for (const QString& line : run("pdfimages", {"-list", pdf}).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() > 11 && f[2] == "image")
            ++drawsByObject[f[10].toInt()];
    }
    const std::map<int, QByteArray> raw = rawImages(pdf, dir);
    int colourFiles = 0, greyFiles = 0;
    for (const auto& [k, bytes] : raw) {
        colourFiles += bytes == bytesOf(*page.colour) ? 1 : 0;
        greyFiles += bytes == bytesOf(*page.grey) ? 1 : 0;
    }
    // pdfimages writes one file per draw: six and two of them byte for byte the picture's stream.
    EXPECT_EQ(colourFiles, 6);
    EXPECT_EQ(greyFiles, 2);
    std::multiset<int> draws;
    for (const auto& [object, count] : drawsByObject)
        draws.insert(count);
    EXPECT_EQ(draws.count(6), 1u) << "the colour JPEG is one object";
    EXPECT_EQ(draws.count(2), 1u) << "the grey JPEG is one object";
}

TEST(PdfJpeg, TheFilesBytesAreDrawnWhereTheirPixelsWouldBe) {
    const Page page = clipsPage();
    QTemporaryDir dir;
    const QString embedded = dir.filePath("embedded.pdf"), pixels = dir.filePath("pixels.pdf");
    ASSERT_TRUE(writeVectorPdf(page.doc, embedded).ok());
    VectorPdfOptions options;
    options.embedJpegs = false;
    const VectorPdfResult plain = writeVectorPdf(page.doc, pixels, options);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.costs.embeddedJpegs, 0);
    const QImage a = pdfPage(embedded, 96, dir.filePath("a")), b = pdfPage(pixels, 96, dir.filePath("b"));
    ASSERT_FALSE(a.isNull());
    // The same JPEG re-encoded by Qt's writer against the original: only edges of the scene's shapes
    // may differ by more than a little.
    const double share = differingShare(a, b, 40);
    std::printf("[ pdf jpeg ] pixels differing by more than 40: %.3f %%\n", 100 * share);
    EXPECT_LT(share, 0.003);
}

TEST(PdfJpeg, FilesAViewerWouldShowOtherwiseGoAsPixels) {
    auto page = outputtest::pixelPage(designIllustrations, {{textPaperWidth, "400"}, {textPaperHeight, "300"}});
    const QImage photo = samplePhoto(200, 150);
    QByteArray truncated = jpegBytes(photo, 90);
    truncated.chop(truncated.size() / 3);
    // A file cut short and one with no picture: neither is put in, each has its warning.
    const std::pair<std::int32_t, QByteArray> files[] = {{903, truncated}, {904, QByteArray("\xFF\xD8\xFF\xD9", 4)}};
    int x = 10;
    for (const auto& [id, bytes] : files) {
        addJpegPicture(page, id, bytes);
        itemRec_t& clip = addClip(page, {x, 10}, {x + 100, 85}, clipWhole, 0.0, id);
        clip.body.srcX2 = 200, clip.body.srcY2 = 150;
        x += 120;
    }
    QTemporaryDir dir;
    const VectorPdfResult result = writeVectorPdf(page, dir.filePath("bad.pdf"));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.costs.embeddedJpegs, 0);
    EXPECT_EQ(result.warnings.size(), 2u);
}

} // namespace
