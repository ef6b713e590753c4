// The vector PDF on real files, read back with poppler's tools: fonts embedded and every text
// searchable, each photo stored once at its own size, the page looking like the exported picture,
// crossed-out cards left out, and the bad cases (a picture that does not decode, a file that cannot be
// written, a cancel) never leaving a broken or partial file.

#include "OutputDocuments.h"
#include "PdfTools.h"
#include "RenderDocuments.h"

#include "output/ExportPicture.h"
#include "output/RenderToBitmap.h"
#include "output/VectorPdf.h"
#include "pictures/PictureCodecs.h"
#include "render/DecodedPictures.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

const auto run = pdftest::runTool;

// The page at `dpi` as a picture.
QImage pdfPage(const QString& pdf, int dpi, const QTemporaryDir& dir) {
    return pdftest::pdfPage(pdf, dpi, dir.filePath("page"));
}

// The images of `pdfimages -list`: width, height and object number of each image drawn (masks left out).
struct PdfImage {
    int width, height, object;
};
std::vector<PdfImage> pdfImages(const QString& pdf) {
    std::vector<PdfImage> images;
    for (const QString& line : run("pdfimages", {"-list", pdf}).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() > 11 && f[2] == "image")
            images.push_back({f[3].toInt(), f[4].toInt(), f[10].toInt()});
    }
    return images;
}

// The share of pixels whose colour differs by more than `threshold` in some channel, over the area the
// two pictures share.
double differingShare(const QImage& a, const QImage& b, int threshold) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    const int w = std::min(x.width(), y.width()), h = std::min(x.height(), y.height());
    std::int64_t differing = 0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > threshold || std::abs(qGreen(p) - qGreen(q)) > threshold ||
                std::abs(qBlue(p) - qBlue(q)) > threshold)
                ++differing;
        }
    return w * h > 0 ? double(differing) / (double(w) * h) : 1.0;
}

TEST(VectorPdf, CardSheetHasEmbeddedSearchableTextAndEachPhotoOnceAtItsOwnSize) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cards.pdf");
    ASSERT_TRUE(writeVectorPdf(photoCardSheet(samplePhoto(1200, 800)), pdf).ok());

    const QString fonts = run("pdffonts", {pdf});
    const QStringList fontLines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty()) << fonts.toStdString();
    for (const QString& line : fontLines)
        EXPECT_TRUE(line.contains(QRegularExpression(" yes +(yes|no) +(yes|no) +\\d+ +\\d+$"))) << line.toStdString();

    const QString text = run("pdftotext", {pdf, "-"});
    EXPECT_EQ(text.count("Ms A. Sample"), 10) << text.toStdString();
    EXPECT_EQ(text.count("Harbour Photography"), 10);

    std::set<int> photoObjects;
    int photoDraws = 0;
    for (const PdfImage& image : pdfImages(pdf)) {
        EXPECT_EQ(QSize(image.width, image.height), QSize(1200, 800)) << "no image but the photo";
        photoObjects.insert(image.object);
        ++photoDraws;
    }
    EXPECT_EQ(photoDraws, 10);
    EXPECT_EQ(photoObjects.size(), 1u) << "the photo is stored once";

    // Crossed-out cards are left out: the first and the last of ten.
    const QString some = dir.filePath("some.pdf");
    VectorPdfOptions options;
    options.selection = "x        x";
    ASSERT_TRUE(writeVectorPdf(photoCardSheet(samplePhoto(1200, 800)), some, options).ok());
    EXPECT_EQ(run("pdftotext", {some, "-"}).count("Ms A. Sample"), 8);
    const QImage page = pdfPage(some, 96, dir);
    // Card (1, 1) starts at 15 x 10 mm; its photo's middle is white, card (1, 2)'s is not.
    EXPECT_TRUE(outputtest::isWhite(page, 57 + 72, 38 + 52));
    EXPECT_FALSE(outputtest::isWhite(page, 57 + 72 + 359, 38 + 52));
}

// Every item kind of the reference documents: the PDF at the export's resolution looks like the
// exported picture. Measured here: the share of pixels that differ by more than 96 in a channel (text
// edges, the one-pixel rules of thin outlines and the raster's unsmoothed edges make up the rest).
TEST(VectorPdf, EveryItemKindMatchesTheExportedPicture) {
    ensureGui();
    QTemporaryDir dir;
    for (const NamedDocument& named : referenceDocuments()) {
        SCOPED_TRACE(named.name);
        const QString pdf = dir.filePath(QString::fromStdString(named.name) + ".pdf");
        ASSERT_TRUE(writeVectorPdf(named.document, pdf).ok());
        const ExportBitmap exported = exportExactBitmap(named.document);
        ASSERT_TRUE(exported.ok());
        const QImage page = pdfPage(pdf, 96, dir);
        ASSERT_FALSE(page.isNull());
        const double share = differingShare(page, exported.image, 96);
        std::printf("%-18s %4dx%-4d pdf %4dx%-4d differing %.2f %%\n", named.name.c_str(), exported.image.width(),
                    exported.image.height(), page.width(), page.height(), 100 * share);
        EXPECT_LT(share, 0.04);
    }
}

TEST(VectorPdf, AnUndecodablePictureLeavesItsPlaceEmptyWithAWarning) {
    ensureGui();
    QTemporaryDir dir;
    ItemList doc = outputtest::pixelPage(designIllustrations, {{textPaperWidth, "400"}, {textPaperHeight, "300"}});
    addPictureSource(doc, 700, u"gone.jpg"); // no picture data at all
    addClip(doc, {20, 20}, {200, 150}, 0, 0.0, 700);
    addShape(doc, ikRectangle, {{250, 50}, {350, 50}, {350, 150}, {250, 150}}, 0, kFillSolid, 0.5);
    const QString pdf = dir.filePath("missing-picture.pdf");
    const VectorPdfResult result = writeVectorPdf(doc, pdf);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("could not be decoded"), std::string::npos);
    const QImage page = pdfPage(pdf, 96, dir);
    EXPECT_TRUE(outputtest::allWhite(page, 25, 25, 195, 145));
    EXPECT_FALSE(outputtest::isWhite(page, 300, 100));
}

// A collage cut from one large picture decoded it once per clip, in every output: 300 clips of one
// 4000 x 4000 picture took 50 seconds where one clip took 0.2. Each output now decodes it once.
TEST(VectorPdf, ClipsOfOnePictureDecodeItOnceInEveryOutput) {
    ensureGui();
    const ItemList doc = clipCollage(samplePhoto(400, 300), pfPng, 12, false);
    QTemporaryDir dir;
    const std::pair<const char*, std::function<void()>> outputs[] = {
        {"export", [&] { ASSERT_TRUE(exportExactBitmap(doc).ok()); }},
        {"print", [&] { ASSERT_TRUE(RenderToBitmap(doc, OutputMode::Print, {}, {300, 300, 0, 0, 2481, 3509}).ok()); }},
        {"vector PDF", [&] { ASSERT_TRUE(writeVectorPdf(doc, dir.filePath("collage.pdf")).ok()); }},
        {"screen",
         [&] {
             CanvasTile tile = makeCanvasTile(doc, 1.0, {});
             RenderView view;
             view.document = &doc;
             view.screen = doc.screen();
             PaintPipeline(tile, view, standardPaintHooks()).RepaintAll(false);
         }},
    };
    for (const auto& [name, output] : outputs) {
        SCOPED_TRACE(name);
        releaseDecodedPictures();
        const std::int64_t before = decodedPicturesState().decodes;
        output();
        EXPECT_EQ(decodedPicturesState().decodes - before, 1);
    }
}

// The PDF once kept every effect image and every clip's picture until the file was written: 50
// rectangles with a rounded surface over an A4 page took 1.8 GB. Effects are written a band at a time
// and the pictures kept are held to a budget, whatever the page holds.
TEST(VectorPdf, WhatTheWriterHoldsIsBoundedWhateverThePageHolds) {
    ensureGui();
    QTemporaryDir dir;
    const VectorPdfResult surfaces = writeVectorPdf(fullPageSurfaces(3), dir.filePath("surfaces.pdf"));
    ASSERT_TRUE(surfaces.ok());
    // A page of 2481 x 3509 pixels at 300 per inch: the top surface is 34 bands of at most 2^18 pixels
    // (it hides the two under it).
    EXPECT_GE(surfaces.costs.effectImages, 34);
    EXPECT_LE(surfaces.costs.largestEffectImage, std::int64_t(1) << 18);
    const QImage page = pdfPage(dir.filePath("surfaces.pdf"), 24, dir);
    ASSERT_EQ(page.size(), QSize(199, 281));
    for (const QPoint at : {QPoint(5, 5), QPoint(100, 140), QPoint(193, 275)})
        EXPECT_FALSE(outputtest::isWhite(page, at.x(), at.y())) << at.x() << "," << at.y();

    // Twenty clips showing nearly all of a 1500 x 1500 picture, 9 MB each as the writer holds them:
    // 180 MB if all were kept.
    const VectorPdfResult clips =
        writeVectorPdf(clipCollage(samplePhoto(1500, 1500), pfPng, 20, true), dir.filePath("clips.pdf"));
    ASSERT_TRUE(clips.ok());
    EXPECT_LE(clips.costs.peakPictureBytes, std::int64_t(64) << 20);
    EXPECT_EQ(pdfImages(dir.filePath("clips.pdf")).size(), 20u);
}

// Effects are images at the output resolution: 200 rounded rectangles stacked over a page once made
// a page-sized image each and took 107 seconds, where the exported picture took 2. What a filled
// rectangle drawn later hides is left out; what it does not hide (it has no fill, it stands turned, it
// covers part of the page) is drawn, and the page looks the same either way.
TEST(VectorPdf, EffectsHiddenUnderLaterFilledRectanglesAreLeftOut) {
    ensureGui();
    QTemporaryDir dir;
    const auto write = [&](const ItemList& doc, const QString& name) {
        const VectorPdfResult result = writeVectorPdf(doc, dir.filePath(name));
        EXPECT_TRUE(result.ok());
        return result.costs.effectImages;
    };
    const std::int64_t one = write(fullPageSurfaces(1), "one.pdf");
    EXPECT_EQ(write(fullPageSurfaces(4), "four.pdf"), one);
    EXPECT_EQ(pdfPage(dir.filePath("four.pdf"), 24, dir), pdfPage(dir.filePath("one.pdf"), 24, dir));

    const std::vector<Point> page{{0, 0}, {794, 0}, {794, 1123}, {0, 1123}};
    struct Case {
        const char* what;
        std::vector<Point> corners; // of a rectangle drawn over the surface
        std::int32_t fill;
        bool hides;
    };
    const Case cases[] = {
        {"a clear rectangle hides nothing", page, -1, false},
        {"a turned one is not taken as cover", {{397, -100}, {1000, 561}, {397, 1223}, {-200, 561}}, 0x30B0E0, false},
        {"over the top half, it hides part", {{0, 0}, {794, 0}, {794, 561}, {0, 561}}, 0x30B0E0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemList doc = fullPageSurfaces(1);
        addShape(doc, ikRectangle, c.corners, 0x204080, c.fill, 1);
        const std::int64_t images = write(doc, "covered.pdf");
        if (c.hides)
            EXPECT_LT(images, one);
        else
            EXPECT_EQ(images, one);
        const QImage drawn = pdfPage(dir.filePath("covered.pdf"), 24, dir);
        EXPECT_FALSE(outputtest::isWhite(drawn, 100, 250)); // the surface below the top half
    }
}

// One text of many lines on a sheet of 30 labels, all but its last lines far above the label: every
// card once wrote every line (40,000 lines took 9 seconds and 300 MB). A card writes the lines that
// reach it, and the page looks as it did.
TEST(VectorPdf, ACardWritesOnlyTheLinesOfATextThatReachIt) {
    ensureGui();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    ASSERT_TRUE(writeVectorPdf(longTextOnLabelSheet(2000), pdf).ok());
    const QString text = run("pdftotext", {pdf, "-"});
    // A card shows two of the lines; those a few lines beyond its edges may be written too. Every
    // line on the page, as each card wrote them, came to some fourteen a card.
    EXPECT_GE(text.count('x'), 30);
    EXPECT_LE(text.count('x'), 30 * 8);
    const QImage page = pdfPage(pdf, 96, dir);
    EXPECT_FALSE(outputtest::allWhite(page, 18, 48, 270, 144)); // the last lines on the first label
}

// An effect over more than 2^27 output pixels (a rounded rectangle over a banner 200 inches long) was
// left out of the PDF without a word; it is drawn at a coarser resolution.
TEST(VectorPdf, AnEffectLargerThanAnyImageIsDrawnCoarser) {
    ensureGui();
    ItemList banner = pageDocument({designIllustrations, unitInches, {{textPaperWidth, "200"}, {textPaperHeight, "8"}}});
    addShape(banner, ikRectangle, {{0, 0}, {19200, 0}, {19200, 768}, {0, 768}}, 0x204080, 0x30B0E0, 1).body.surface = 127;
    QTemporaryDir dir;
    const VectorPdfResult result = writeVectorPdf(banner, dir.filePath("banner.pdf"));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_GT(result.costs.effectImages, 0);
    const QImage page = pdfPage(dir.filePath("banner.pdf"), 4, dir);
    ASSERT_EQ(page.size(), QSize(800, 32));
    for (const int x : {10, 400, 790})
        EXPECT_FALSE(outputtest::isWhite(page, x, 16)) << x;
}

// An effect item whose corners lie at the ends of the int range: its image's area was once grown past
// them (the sanitizer run fails on such an overflow).
TEST(VectorPdf, EffectsAtTheEndsOfTheIntRangeAreWritten) {
    ensureGui();
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "400"}, {textPaperHeight, "300"}}});
    itemRec_t& rectangle = addShape(doc, ikRectangle, {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN},
                                                       {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}},
                                    0x204080, 0x30B0E0, 1);
    rectangle.body.surface = 127;
    rectangle.body.shadowElevation = 50;
    addText(doc, {20, 150}, {380, 150}, u"Turned", INT32_MIN).body.shadowElevation = 30;
    QTemporaryDir dir;
    EXPECT_TRUE(writeVectorPdf(doc, dir.filePath("extremes.pdf")).ok());
}

// A sheet of more cards than any print shop's (a damaged one: a million cards of a pixel each) is written
// with its first cards and a warning, never a file of millions of copies.
TEST(VectorPdf, ASheetOfMillionsOfCardsIsCutWithAWarning) {
    ItemList sheet = outputtest::labelSheet();
    HeaderBody& h = sheet.header()->header;
    h.pageCount1 = h.pageCount2 = 1000;
    h.pageValue[2] = h.pageValue[3] = 1;
    h.pageValue[8] = h.pageValue[9] = 0;
    QTemporaryDir dir;
    const VectorPdfResult result = writeVectorPdf(sheet, dir.filePath("tiny.pdf"));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("the first 10,000"), std::string::npos);
}

TEST(VectorPdf, AFileThatCannotBeWrittenOrACancelLeavesNoPartialFile) {
    QTemporaryDir dir;
    const VectorPdfResult noFolder = writeVectorPdf(photoCardSheet(samplePhoto(1200, 800)), dir.filePath("missing/cards.pdf"));
    EXPECT_EQ(noFolder.status, VectorPdfStatus::WriteFailed);
    EXPECT_FALSE(noFolder.error.empty());

    const QString pdf = dir.filePath("cards.pdf");
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    std::int64_t reports = 0;
    const OutputProgress cancelHalfway{[&reports](std::int64_t done, std::int64_t total) {
        ++reports;
        return done < total / 2;
    }};
    EXPECT_EQ(writeVectorPdf(photoCardSheet(samplePhoto(1200, 800)), pdf, {}, &cancelHalfway).status, VectorPdfStatus::Cancelled);
    EXPECT_GT(reports, 1);
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cards.pdf"});
}

} // namespace
