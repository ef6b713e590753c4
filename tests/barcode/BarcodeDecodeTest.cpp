// What is drawn decodes to exactly the data: every common symbology exported at 96 and 300 pixels
// per inch and from the vector PDF rendered by pdftoppm, read back by ZXing and, where it reads the
// symbology, by zbarimg.

#include "BarcodeSheet.h"
#include "Decoders.h"
#include "PdfTools.h"

#include "output/ExportPicture.h"
#include "output/VectorPdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kelmora;
using namespace kelmora::barcodetest;

namespace {

void expectEverySampleDecodes(const QImage& page, double ppi, const std::string& where) {
    ASSERT_FALSE(page.isNull()) << where;
    for (std::size_t i = 0; i < samples().size(); ++i) {
        const Sample& sample = samples()[i];
        const QImage cell = cellPicture(page, i, ppi);
        EXPECT_EQ(decodeWithZxing(cell, sample.type), sample.decoded) << sample.type << " by ZXing, " << where;
        if (!zbarSymbology(sample.type).isEmpty()) {
            EXPECT_EQ(decodeWithZbar(cell, sample.type), sample.decoded) << sample.type << " by zbarimg, " << where;
        }
    }
}

} // namespace

TEST(BarcodeDecode, ExportedPicturesAt96And300PpiGiveBackTheData) {
    const ItemList doc = sampleSheet();
    for (const int ppi : {96, 300}) {
        const ExportBitmap out = exportBitmap(doc, {ExportExtent::Sheet, ppi}, false);
        ASSERT_TRUE(out.ok());
        expectEverySampleDecodes(out.image, ppi, "export at " + std::to_string(ppi) + " ppi");
    }
}

TEST(BarcodeDecode, VectorPdfRenderedByPdftoppmGivesBackTheData) {
    const ItemList doc = sampleSheet();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    ASSERT_TRUE(writeVectorPdf(doc, pdf).ok());
    for (const int ppi : {150, 300}) {
        const QImage page = pdftest::pdfPage(pdf, ppi, dir.filePath("page" + QString::number(ppi)));
        expectEverySampleDecodes(page, ppi, "vector PDF at " + std::to_string(ppi) + " ppi");
    }
    // The bars are vector rectangles and the human-readable digits real text.
    const QString text = pdftest::runTool("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("901234") && text.contains("123457")) << text.toStdString();
}

TEST(BarcodeDecode, EveryBarIsAWholeNumberOfPixelsPerModule) {
    // Across the middle of the EAN-13 and of the Code 128 at 96, 150 and 300 ppi: every run of bars
    // and of spaces is 1 to 4 modules of one whole number of pixels.
    const ItemList doc = sampleSheet();
    for (const int ppi : {96, 150, 300}) {
        const ExportBitmap out = exportBitmap(doc, {ExportExtent::Sheet, ppi}, false);
        ASSERT_TRUE(out.ok());
        for (const std::size_t index : {std::size_t(2), std::size_t(5)}) {
            const QImage cell = cellPicture(out.image, index, ppi);
            const QRectF box = boxInCellMm(samples()[index].type);
            const int y = int((box.top() + box.height() / 3) * ppi / 25.4);
            std::vector<int> runs;
            bool dark = false;
            int start = -1;
            for (int x = 0; x < cell.width(); ++x) {
                const bool here = qGray(cell.pixel(x, y)) < 128;
                if (start < 0 && !here)
                    continue;
                if (start < 0) {
                    start = x;
                    dark = true;
                    continue;
                }
                if (here != dark) {
                    runs.push_back(x - start);
                    start = x;
                    dark = here;
                }
            }
            ASSERT_GT(runs.size(), 20u) << samples()[index].type << " at " << ppi;
            const int module = *std::min_element(runs.begin(), runs.end());
            for (const int run : runs) {
                EXPECT_EQ(run % module, 0) << samples()[index].type << " at " << ppi << ": a run of " << run
                                           << " pixels, module " << module;
                EXPECT_LE(run / module, 4) << samples()[index].type << " at " << ppi;
            }
        }
    }
}
