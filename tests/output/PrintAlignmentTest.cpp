// Print alignment on real PDF files read back with pdftoppm: an offset moves every card of the
// printer's PDF and leaves the vector PDF alone; the test sheet outlines each card, marks the centre and
// carries millimetre rulers, and moves with the offset; offsets are kept per printer name.

#include "OutputDocuments.h"
#include "PdfTools.h"

#include "output/PrintAlignment.h"
#include "output/PrintEngine.h"
#include "output/VectorPdf.h"
#include "settings/RegistryStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kelmora;
using namespace kelmora::outputtest;

namespace {

// The tests render at 127 pixels per inch, so a millimetre is exactly 127 / 25.4 = 5 pixels; this
// must stay in step with kPerMm, which every millimetre-to-pixel conversion below uses.
constexpr int kDpi = 127; // 5 pixels per millimetre
constexpr int kPerMm = 5;

// A point outside the picture counts as light, so probes near the paper's edge or past it read as
// blank rather than failing; a grey value below 160 counts as ink.
bool isDark(const QImage& page, int x, int y) {
    return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 160;
}

// Whether a dark pixel lies within one pixel of the point `mm` millimetres from the paper's corner.
bool darkAt(const QImage& page, double xMm, double yMm) {
    // Millimetres round to the nearest pixel, e.g. 10.4 mm gives pixel 52, so its 3 × 3
    // neighbourhood (51 to 53) misses a one-pixel tick at 10 mm (pixel 50).
    const int x = int(std::lround(xMm * kPerMm)), y = int(std::lround(yMm * kPerMm));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (isDark(page, x + dx, y + dy))
                return true;
    return false;
}

// The bottom-right corner of the block at the top left of each card of the postcard sheet (148 × 105
// mm, 2 × 2), looked for from 5 mm into the card, away from what a neighbour moved across its edge.
std::vector<QPoint> blockCorners(const QImage& page) {
    // Corners come out row by row, top left first, so card k sits in column k % 2 and row k / 2,
    // as the first test reads them.
    std::vector<QPoint> corners;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // A window with no ink leaves the corner at (-1, -1).
            QPoint corner(-1, -1);
            // For the top-right card, for instance, the window starts at (148 + 5) × 5 = 765 and 5
            // × 5 = 25 pixels and spans 45 × 35 mm.
            const int left = (column * 148 + 5) * kPerMm, top = (row * 105 + 5) * kPerMm;
            for (int y = top; y < top + 35 * kPerMm; ++y)
                for (int x = left; x < left + 45 * kPerMm; ++x)
                    if (isDark(page, x, y))
                        corner = QPoint(std::max(corner.x(), x), std::max(corner.y(), y));
            corners.push_back(corner);
        }
    }
    return corners;
}

// Labels of 80 × 40 mm, 2 × 2 on A4, from 20 mm left and 30 mm down, 10 mm apart.
ItemList labelsA4() {
    testdocs::ensureGuiApplication();
    return rendertest::pageDocument({designLabels,
                                     unitMillimeters,
                                     {{textPaperWidth, "210"},
                                      {textPaperHeight, "297"},
                                      {textCardWidth, "80"},
                                      {textCardHeight, "40"},
                                      {textLeftMargin, "20"},
                                      {textTopMargin, "30"},
                                      {textRows, "2"},
                                      {textColumns, "2"},
                                      {textRowGap, "10"},
                                      {textColumnGap, "10"}}});
}

} // namespace

TEST(PrintAlignment, AnOffsetMovesEveryCardOfThePrinterPdfButNotTheVectorPdf) {
    QTemporaryDir dir;
    const ItemList doc = postcardA4Millimetres();
    PrintRequest moved;
    moved.offset = {2.0, 2.0};
    // The same postcard sheet printed once with no offset and once moved 2 mm right and down.
    ASSERT_TRUE(printToPdf(doc, dir.filePath("plain.pdf"), {254, 1}, {}).ok());
    ASSERT_TRUE(printToPdf(doc, dir.filePath("moved.pdf"), {254, 1}, moved).ok());
    ASSERT_TRUE(writeVectorPdf(doc, dir.filePath("vector.pdf")).ok());

    const auto corners = [&](const char* name) {
        // Each PDF is rendered under its own stem, so one page's PNG never overwrites another's.
        return blockCorners(pdftest::pdfPage(dir.filePath(name), kDpi, dir.filePath(QString(name) + "-page")));
    };
    const std::vector<QPoint> plain = corners("plain.pdf");
    const std::vector<QPoint> shifted = corners("moved.pdf");
    const std::vector<QPoint> vector = corners("vector.pdf");
    ASSERT_EQ(plain.size(), 4u);
    for (std::size_t card = 0; card < plain.size(); ++card) {
        SCOPED_TRACE(card);
        // The block is 100 × 50 pixels at 96 per inch: 26.5 × 13.2 mm.
        EXPECT_NEAR(plain[card].x(), int(card % 2) * 148 * kPerMm + 132, 1);
        EXPECT_NEAR(plain[card].y(), int(card / 2) * 105 * kPerMm + 66, 1);
        // A 2 mm offset is 10 pixels at 5 per mm.
        EXPECT_NEAR(shifted[card].x() - plain[card].x(), 2 * kPerMm, 1);
        EXPECT_NEAR(shifted[card].y() - plain[card].y(), 2 * kPerMm, 1);
        // The vector PDF ignores the offset, so its corners match the unmoved print.
        EXPECT_NEAR(vector[card].x(), plain[card].x(), 1);
        EXPECT_NEAR(vector[card].y(), plain[card].y(), 1);
    }
}

TEST(PrintAlignment, TheTestSheetOutlinesEveryCardMarksTheCentreAndMovesWithTheOffset) {
    QTemporaryDir dir;
    const ItemList doc = labelsA4();
    PrintRequest request;
    const QString plainPdf = dir.filePath("sheet.pdf");
    ASSERT_TRUE(printAlignmentSheetToPdf(doc, plainPdf, {254, 1}, request, alignmentSheetCaption({})).ok());
    request.offset = {2.0, -1.0};
    const QString movedPdf = dir.filePath("moved.pdf");
    ASSERT_TRUE(
        printAlignmentSheetToPdf(doc, movedPdf, {254, 1}, request, alignmentSheetCaption(request.offset)).ok());
    const QImage plain = pdftest::pdfPage(plainPdf, kDpi, dir.filePath("sheet"));
    const QImage moved = pdftest::pdfPage(movedPdf, kDpi, dir.filePath("moved"));
    // A4 at 5 pixels per mm is 1050 × 1485 pixels.
    ASSERT_EQ(plain.width(), 1050);
    ASSERT_NEAR(plain.height(), 1485, 1);

    // With labels at x 20 to 100 and 110 to 190 mm and y 30 to 70 and 80 to 120 mm, the first
    // card's centre is (60, 50) and the column gap runs from 100 to 110 mm.
    const struct {
        double x, y;
        bool dark;
        const char* what;
    } marks[] = {
        {20, 50, true, "the first card's left edge"},
        {100, 50, true, "its right edge"},
        {105, 50, false, "the gap between the columns"},
        {110, 100, true, "the last card's left edge"},
        {190, 100, true, "its right edge"},
        {150, 120, true, "its bottom edge"},
        {60, 50, true, "the first card's centre cross"},
        {130, 90, false, "inside a card, off its cross"},
        {105, 148.5, true, "the sheet's centre cross"},
        {10, 1.5, true, "the top ruler's 10 mm tick"},
        {10.4, 1.5, false, "between two ticks"},
        {1.5, 20, true, "the left ruler's 20 mm tick"},
        {208.5, 30, true, "the right ruler's 30 mm tick"},
        {50, 295.5, true, "the bottom ruler's 50 mm tick"},
    };
    for (const auto& mark : marks) {
        SCOPED_TRACE(mark.what);
        EXPECT_EQ(darkAt(plain, mark.x, mark.y), mark.dark);
        // Everything on the paper moves with the offset, the rulers too.
        if (mark.x + 2.0 < 207 && mark.y - 1.0 > 1 && mark.y < 290)
            EXPECT_EQ(darkAt(moved, mark.x + 2.0, mark.y - 1.0), mark.dark);
    }
    // Moved 2 mm, the edge sits at 110 pixels, well outside the one-pixel neighbourhood around
    // 100.
    EXPECT_FALSE(darkAt(moved, 20, 50)) << "the card's edge has left its place";
}

TEST(PrintAlignment, OffsetsAreKeptPerPrinterAndDamagedValuesReadAsNone) {
    RegistryStore store;
    ASSERT_TRUE(setPrintOffset(store, QStringLiteral("Office"), {1.5, -0.8}));
    // A name with a slash is kept apart from other names too.
    ASSERT_TRUE(setPrintOffset(store, QStringLiteral("Lab/Colour"), {-2.0, 0.25}));
    EXPECT_EQ(printOffset(store, QStringLiteral("Office")), (PrintOffset{1.5, -0.8}));
    EXPECT_EQ(printOffset(store, QStringLiteral("Lab/Colour")), (PrintOffset{-2.0, 0.25}));
    // A printer with no stored offset reads as the zero offset.
    EXPECT_EQ(printOffset(store, QStringLiteral("Elsewhere")), PrintOffset{});

    // A refused value returns false and leaves the stored one alone: 51 mm is out of range, and
    // NaN is refused.
    EXPECT_FALSE(setPrintOffset(store, QStringLiteral("Office"), {51.0, 0.0}));
    EXPECT_FALSE(setPrintOffset(store, QStringLiteral("Office"), {0.0, std::nan("")}));
    EXPECT_EQ(printOffset(store, QStringLiteral("Office")), (PrintOffset{1.5, -0.8})) << "a refused value changes nothing";
    // Storing the zero offset removes the printer's value instead of writing zeros.
    ASSERT_TRUE(setPrintOffset(store, QStringLiteral("Office"), {}));
    EXPECT_FALSE(store.exists(printAlignmentKey(), QStringLiteral("Office"))) << "no offset keeps no value";

    // Stored offsets are text of two numbers separated by ';'; a wrong count, a non-number, a
    // value out of range, NaN or one too large for a double all read as no offset.
    for (const char* damaged : {"", "1.5", "1;2;3", "x;1", "99;0", "nan;0", "1e400;0"}) {
        SCOPED_TRACE(damaged);
        store.writeString(printAlignmentKey(), QStringLiteral("Damaged"), QString::fromLatin1(damaged));
        EXPECT_EQ(printOffset(store, QStringLiteral("Damaged")), PrintOffset{});
    }
    // A value of the wrong type also reads as no offset.
    store.writeInteger(printAlignmentKey(), QStringLiteral("Damaged"), 3);
    EXPECT_EQ(printOffset(store, QStringLiteral("Damaged")), PrintOffset{});
}

TEST(PrintAlignment, OffsetsReadInTheDocumentsUnit) {
    const ItemList millimetres = labelsA4();
    EXPECT_DOUBLE_EQ(offsetFromUnit(1.5, millimetres, true), 1.5);
    ItemList inches = rendertest::pageDocument({designLabels, unitInches, {{textPaperWidth, "8.5"}, {textPaperHeight, "11"}}});
    // 1/16 inch times 25.4 is 1.5875 mm.
    EXPECT_DOUBLE_EQ(offsetFromUnit(0.0625, inches, false), 1.5875);
    EXPECT_DOUBLE_EQ(offsetInUnit(25.4, inches, true), 1.0);
    ItemList pixels = rendertest::pageDocument({designLabels, unitPixels, {{textPaperWidth, "800"}, {textPaperHeight, "600"}}});
    // 96 pixels at 96 per inch is one inch, 25.4 mm.
    EXPECT_NEAR(offsetFromUnit(96.0, pixels, true), 25.4, 1e-9) << "a screen pixel at 96 per inch";
}
