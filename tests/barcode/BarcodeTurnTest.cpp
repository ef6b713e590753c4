// A turned barcode still reads: a QR code and a Code 128 turned by each quarter turn and by 30
// degrees, exported at 96 and 300 pixels per inch and from the vector PDF, give back their data to
// ZXing and zbarimg; at quarter turns every bar stays a whole number of pixels per module across the
// axis it now lies on.

#include "BarcodeSheet.h"
#include "Decoders.h"
#include "PdfTools.h"

#include "core/BarcodeTurn.h"
#include "output/ExportPicture.h"
#include "output/VectorPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kelmora;
using namespace kelmora::barcodetest;

namespace {

struct Turned {
    std::string type;
    std::u16string data;
    std::string decoded;
    int degrees;
    double widthMm, heightMm; // the box before the turn
};

// A Code 128 read across at 30 degrees needs bars tall enough for a reader's straight scan line to
// cross them all, and bars wider than one pixel at 96 ppi (a turned bar of one pixel blurs into its
// neighbours): its box is taller there and its data shorter.
const std::vector<Turned>& turnedSamples() {
    static const std::vector<Turned> list = {
        {"qr", u"https://example.com/kelmora?id=37", "https://example.com/kelmora?id=37", 90, 35, 35},
        {"qr", u"https://example.com/kelmora?id=37", "https://example.com/kelmora?id=37", 180, 35, 35},
        {"qr", u"https://example.com/kelmora?id=37", "https://example.com/kelmora?id=37", 270, 35, 35},
        {"qr", u"https://example.com/kelmora?id=37", "https://example.com/kelmora?id=37", 30, 35, 35},
        {"code128", u"Kelmora-128", "Kelmora-128", 90, 70, 30},
        {"code128", u"Kelmora-128", "Kelmora-128", 180, 70, 30},
        {"code128", u"Kelmora-128", "Kelmora-128", 270, 70, 30},
        {"code128", u"KLMR-37", "KLMR-37", 30, 70, 50},
    };
    return list;
}

constexpr double kCellMm = 100; // four cells across, two down

QRectF turnedCellMm(std::size_t index) {
    return QRectF(double(index % 4) * kCellMm, double(index / 4) * kCellMm, kCellMm, kCellMm);
}

ItemList turnedSheet() {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "400"}, {textPaperHeight, "200"}}});
    const double pxPerMm = doc.screen().pxPerMmX();
    for (std::size_t i = 0; i < turnedSamples().size(); ++i) {
        const Turned& sample = turnedSamples()[i];
        const QPointF centre = turnedCellMm(i).center();
        const QRectF box(centre.x() - sample.widthMm / 2, centre.y() - sample.heightMm / 2, sample.widthMm,
                         sample.heightMm);
        itemRec_t* item = insertBarcode(doc, *barcodeTypeByName(sample.type), sample.data,
                                        {roundHalfEven(box.left() * pxPerMm), roundHalfEven(box.top() * pxPerMm)},
                                        {roundHalfEven(box.right() * pxPerMm), roundHalfEven(box.bottom() * pxPerMm)});
        item->body.rotation = radiansOfTenths(sample.degrees * 10);
        updateBoxFromCorners(*item);
    }
    return doc;
}

QImage turnedCell(const QImage& page, std::size_t index, double ppi) {
    const QRectF mm = turnedCellMm(index);
    const double k = ppi / 25.4;
    return page.copy(QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k).toRect());
}

void expectEveryTurnedSampleDecodes(const QImage& page, double ppi, const std::string& where) {
    ASSERT_FALSE(page.isNull()) << where;
    for (std::size_t i = 0; i < turnedSamples().size(); ++i) {
        const Turned& sample = turnedSamples()[i];
        const QImage cell = turnedCell(page, i, ppi);
        const std::string what = sample.type + " at " + std::to_string(sample.degrees) + " degrees, " + where;
        EXPECT_EQ(decodeWithZxing(cell, sample.type), sample.decoded) << what << " by ZXing";
        EXPECT_EQ(decodeWithZbar(cell, sample.type), sample.decoded) << what << " by zbarimg";
    }
}

// The lengths of the dark and light runs along a line of the picture, from the first dark pixel.
std::vector<int> runsAlong(const QImage& picture, bool vertical, int at) {
    std::vector<int> runs;
    const int length = vertical ? picture.height() : picture.width();
    bool dark = false;
    int start = -1;
    for (int i = 0; i < length; ++i) {
        const bool here = qGray(vertical ? picture.pixel(at, i) : picture.pixel(i, at)) < 128;
        if (start < 0 && !here)
            continue;
        if (start < 0) {
            start = i;
            dark = true;
            continue;
        }
        if (here != dark) {
            runs.push_back(i - start);
            start = i;
            dark = here;
        }
    }
    return runs;
}

} // namespace

TEST(BarcodeTurn, TurnedBarcodesExportedAt96And300PpiGiveBackTheData) {
    const ItemList doc = turnedSheet();
    for (const int ppi : {96, 300}) {
        const ExportBitmap out = exportBitmap(doc, {ExportExtent::Sheet, ppi}, false);
        ASSERT_TRUE(out.ok());
        expectEveryTurnedSampleDecodes(out.image, ppi, "export at " + std::to_string(ppi) + " ppi");
    }
}

TEST(BarcodeTurn, TurnedBarcodesInTheVectorPdfGiveBackTheData) {
    const ItemList doc = turnedSheet();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("turned.pdf");
    ASSERT_TRUE(writeVectorPdf(doc, pdf).ok());
    const QImage page = pdftest::pdfPage(pdf, 300, dir.filePath("page"));
    expectEveryTurnedSampleDecodes(page, 300, "vector PDF at 300 ppi");
    // The human-readable text turns with the bars and stays real text (in the order it was written:
    // laid out on the page, text at 30 degrees falls apart into pieces).
    const QString text = pdftest::runTool("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(text.contains("Kelmora-128") && text.contains("KLMR-37")) << text.toStdString();
}

TEST(BarcodeTurn, AtQuarterTurnsEveryBarIsAWholeNumberOfPixelsPerModule) {
    // Through the middle of the Code 128 across its bars: along a column at 90 and 270 degrees, along
    // a row at 180.
    const ItemList doc = turnedSheet();
    for (const int ppi : {96, 300}) {
        const ExportBitmap out = exportBitmap(doc, {ExportExtent::Sheet, ppi}, false);
        ASSERT_TRUE(out.ok());
        for (const std::size_t index : {std::size_t(4), std::size_t(5), std::size_t(6)}) {
            const QImage cell = turnedCell(out.image, index, ppi);
            const bool vertical = turnedSamples()[index].degrees != 180;
            // A third of the way into the bars from the side that was the top, clear of the digits.
            const double offset = kCellMm / 2 + (turnedSamples()[index].degrees == 90 ? -5 : 5);
            const std::vector<int> runs = runsAlong(cell, vertical, int(offset * ppi / 25.4));
            const std::string what =
                std::to_string(turnedSamples()[index].degrees) + " degrees at " + std::to_string(ppi) + " ppi";
            ASSERT_GT(runs.size(), 20u) << what;
            const int module = *std::min_element(runs.begin(), runs.end());
            for (const int run : runs) {
                EXPECT_EQ(run % module, 0) << what << ": a run of " << run << " pixels, module " << module;
                EXPECT_LE(run / module, 4) << what;
            }
        }
    }
}
