// Texts in the vector PDF are as wide as in the smooth export: at every size from 6 to 72 points and
// at angles, the ink of a line in the PDF (drawn by poppler at the export's 200 pixels per inch)
// spans within 0.2 % of what the export's render at that resolution shows.

#include "OutputDocuments.h"

#include "output/RenderToBitmap.h"
#include "output/VectorPdf.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

QImage pdfPage(const QString& pdf, int dpi, const QString& stem) {
    QProcess process;
    process.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem});
    process.waitForFinished(60000);
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

// How far the dark pixels of `page` reach along the direction `angle` (radians, counter-clockwise).
double inkSpan(const QImage& page, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    double lowest = 1e18, highest = -1e18;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (qGray(line[x]) < 128) {
                const double along = x * c - y * s;
                lowest = std::min(lowest, along);
                highest = std::max(highest, along);
            }
    }
    return highest >= lowest ? highest - lowest + 1 : 0.0;
}

// Words of a line about seven inches long at `points`.
std::u16string lineOf(int points) {
    const std::u16string words[] = {u"Sphinx", u"of", u"black", u"quartz,", u"judge", u"my", u"vow;",
                                    u"the", u"quick", u"brown", u"fox", u"jumps", u"over", u"a", u"lazy", u"dog;", u"pack", u"my", u"box", u"with", u"five", u"dozen", u"liquor", u"jugs"};
    std::u16string line;
    for (const std::u16string& word : words) {
        if (!line.empty() && double(line.size() + 1 + word.size()) * points * 0.5 > 7.0 * 72)
            break;
        line += (line.empty() ? u"" : u" ") + word;
    }
    return line;
}

TEST(PdfTextWidth, TextsAreAsWideAsInTheSmoothExport) {
    QTemporaryDir dir;
    double worst = 0.0;
    for (const int points : {6, 8, 10, 12, 16, 24, 36, 48, 72}) {
        for (const int tenths : {0, 300, 900}) {
            SCOPED_TRACE(std::to_string(points) + " pt at " + std::to_string(tenths / 10) + " degrees");
            ensureGui();
            ItemList doc = rendertest::pageDocument({designIllustrations, unitMillimeters,
                                                     {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
            const double a = tenths / 1800.0 * std::numbers::pi;
            const Point from{tenths == 900 ? 400 : 40, tenths == 900 ? 1050 : 700};
            addText(doc, from, {from.x + int(100 * std::cos(a)), from.y - int(100 * std::sin(a))}, lineOf(points), tenths,
                    points);
            const OutputBitmap render = RenderToBitmap(doc, OutputMode::Preview);
            ASSERT_TRUE(render.ok());
            const QString pdf = dir.filePath("text.pdf");
            ASSERT_TRUE(writeVectorPdf(doc, pdf).ok());
            // The preview's own resolution: its width over the paper's.
            const double ppi = render.image.width() / (210 / 25.4);
            const QImage page = pdfPage(pdf, int(std::lround(ppi)), dir.filePath("text"));
            ASSERT_FALSE(page.isNull());
            const double exported = inkSpan(render.image, a), drawn = inkSpan(page, a);
            const double ratio = drawn / exported;
            std::printf("[ text width ] %2d pt %2d deg: export %.1f px, PDF %.1f px, %+.2f %%\n", points, tenths / 10,
                        exported, drawn, 100 * (ratio - 1));
            worst = std::max(worst, std::abs(ratio - 1));
            EXPECT_NEAR(ratio, 1.0, 0.002);
        }
    }
    std::printf("[ text width ] largest difference %.3f %%\n", 100 * worst);
}

} // namespace
