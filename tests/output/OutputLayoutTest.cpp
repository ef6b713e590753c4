// Where a page lands on an output bitmap: the preview's size and fallback sheets, the resolution, size
// and origin of each output mode, the cards of a sheet after folds, and the order of the print tiles.

#include "OutputDocuments.h"

#include "output/OutputLayout.h"
#include "output/PrintEngine.h"
#include "pagesetup/DesignTypes.h"

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::outputtest;

namespace {

ItemList page(DesignType type, std::int32_t unit, const char* width, const char* height,
              std::int32_t orientation = orientationPortrait) {
    testdocs::ensureGuiApplication();
    PageSpec spec;
    spec.designType = type;
    spec.unit = unit;
    spec.texts = {{textPaperWidth, width}, {textPaperHeight, height}};
    ItemList doc = rendertest::pageDocument(spec);
    doc.header()->header.pageSet0 = orientation;
    return doc;
}

} // namespace

TEST(PreviewSize, ResolutionAndSizePerUnitWithFallbackSheetsAndLimits) {
    struct Case {
        const char* what;
        std::int32_t unit;
        const char* width;
        const char* height;
        std::int32_t orientation;
        PreviewDimensions expected;
    };
    const Case cases[] = {
        {"A4 in millimetres", unitMillimeters, "210", "297", 1, {200, 200, 1654, 2339, false}},
        {"pixels keep the screen's resolution", unitPixels, "800", "600", 1, {96, 96, 800, 600, false}},
        {"Letter in inches", unitInches, "8.5", "11", 1, {200, 200, 1700, 2200, false}},
        {"an inch page under 2 inches: Letter", unitInches, "1.5", "4", 1, {200, 200, 2550, 3300, true}},
        {"landscape fallback is turned", unitInches, "4", "1.9", 2, {200, 200, 3300, 2550, true}},
        {"small millimetre pages have no fallback",
         unitMillimeters,
         "20",
         "30",
         1,
         {200, 200, 157, 236, false}},
        {"at least 10 pixels", unitPixels, "3", "2", 1, {96, 96, 10, 10, false}},
        {"at most 32000 pixels", unitInches, "500", "2", 1, {200, 200, 32000, 400, false}},
    };
    for (const Case& c : cases) {
        const ItemList doc = page(designIllustrations, c.unit, c.width, c.height, c.orientation);
        EXPECT_EQ(PreviewSize(doc), c.expected) << c.what;
    }
    // A header with an unknown unit counts its lengths as inches and falls back on A4.
    ItemList odd = page(designIllustrations, unitInches, "1", "1");
    odd.header()->header.units = 0;
    EXPECT_EQ(PreviewSize(odd), (PreviewDimensions{200, 200, 2480, 3508, true}));
    // Without a header: the defaults.
    EXPECT_EQ(PreviewSize(ItemList{rendertest::kScreen}), (PreviewDimensions{200, 200, 1600, 1600, false}));
}

TEST(OutputLayout, ResolutionSizeAndScalePerMode) {
    const ItemList mm = page(designIllustrations, unitMillimeters, "210", "297");
    const OutputLayout exact = outputLayout(mm, OutputMode::Exact, rendertest::kScreen);
    EXPECT_EQ(exact.bitmap, QSize(794, 1123));
    EXPECT_DOUBLE_EQ(exact.scaleX, 1.0);

    const OutputLayout preview = outputLayout(mm, OutputMode::Preview, rendertest::kScreen);
    EXPECT_EQ(preview.bitmap, QSize(1654, 2339));
    EXPECT_DOUBLE_EQ(preview.scaleY, 200.0 / 96.0);

    // Pixel pages preview at twice their size and resolution.
    const ItemList px = page(designDigitalImages, unitPixels, "800", "600");
    const OutputLayout pixelPreview = outputLayout(px, OutputMode::Preview, rendertest::kScreen);
    EXPECT_EQ(pixelPreview.bitmap, QSize(1600, 1200));
    EXPECT_DOUBLE_EQ(pixelPreview.scaleX, 2.0);
    EXPECT_EQ(outputLayout(px, OutputMode::Exact, rendertest::kScreen).bitmap, QSize(800, 600));

    // The printer: its resolution, and the sheet less the unprintable margins on both sides.
    const PrinterPage printer{600, 600, 50, 40, 5100, 6600};
    const OutputLayout print = outputLayout(mm, OutputMode::Print, rendertest::kScreen, printer);
    EXPECT_EQ(print.bitmap, QSize(5000, 6520));
    EXPECT_DOUBLE_EQ(print.scaleX, 6.25);
    EXPECT_EQ(QPoint(print.originX, print.originY), QPoint(-50, -40)) << "(0, 0) lands on the paper's corner";
}

TEST(OutputLayout, OriginPerDesignType) {
    const PrinterPage printer{300, 300, 30, 20, 2550, 3300};
    const std::vector<std::pair<int, const char*>> texts = {
        {textPaperWidth, "8.5"}, {textPaperHeight, "11"}, {textCardWidth, "3"},   {textCardHeight, "2"},
        {textLeftMargin, "0.5"}, {textTopMargin, "0.25"}, {textRightMargin, "1"}, {textBottomMargin, "1"},
        {textRows, "1"},         {textColumns, "1"}};
    struct Case {
        DesignType type;
        QPoint origin;
    };
    // Cards start at their margins less the printer's offsets; digital images at the bitmap's corner;
    // every other sheet so that (0, 0) is the paper's corner.
    const Case cases[] = {{designPostcards, {120, 55}},      {designLabels, {120, 55}},
                          {designTentCards, {120, 55}},      {designDigitalImages, {0, 0}},
                          {designIllustrations, {-30, -20}}, {designBrochures, {-30, -20}}};
    for (const Case& c : cases) {
        testdocs::ensureGuiApplication();
        ItemList doc = rendertest::pageDocument({c.type, unitInches, texts});
        const OutputLayout l = outputLayout(doc, OutputMode::Print, rendertest::kScreen, printer);
        EXPECT_EQ(QPoint(l.originX, l.originY), c.origin) << c.type;
        EXPECT_EQ(l.cards, designsOneCard(c.type)) << c.type;
    }
}

TEST(OutputLayout, CardsAfterFoldsWithGapsAndBleed) {
    // Greeting cards 200 × 100 pixels, four rows folded in pairs, three columns.
    ItemList doc = pixelPage(designGreetingCards,
                             {{textPaperWidth, "800"},
                              {textPaperHeight, "600"},
                              {textCardWidth, "200"},
                              {textCardHeight, "100"},
                              {textLeftMargin, "7"},
                              {textTopMargin, "30"},
                              {textRows, "4"},
                              {textColumns, "3"},
                              {textRowGap, "21"},
                              {textColumnGap, "40"}},
                             /*rowFold=*/true);
    const OutputLayout l = outputLayout(doc, OutputMode::Exact, rendertest::kScreen);
    EXPECT_EQ(l.rows, 2);
    EXPECT_EQ(l.columns, 3);
    EXPECT_EQ(QSize(l.cardWidth, l.cardHeight), QSize(200, 200));
    EXPECT_EQ(QSize(l.gapX, l.gapY), QSize(40, 21));
    // Half the gap, but never more than the margin the bleed would reach into.
    EXPECT_EQ(l.bleedX, 7);
    EXPECT_EQ(l.bleedY, 10);
    EXPECT_TRUE(isMultiCard(doc));

    // Two folded rows make one card: not a multi-card sheet, so printing asks for no selection.
    doc.header()->header.pageCount1 = 2;
    doc.header()->header.pageCount2 = 1;
    EXPECT_FALSE(isMultiCard(doc));
    // A single-page design is never multi-card, whatever rows its setup has.
    doc.header()->header.pageCount1 = 4;
    doc.header()->header.designType = designIllustrations;
    EXPECT_FALSE(isMultiCard(doc));
    EXPECT_FALSE(isMultiCard(ItemList{rendertest::kScreen}));
}

TEST(PrintAreaSelection, XMarksACardThatIsNotPrinted) {
    // Two rows of three: the first and the sixth card are crossed out.
    const std::string selection = "x    x";
    EXPECT_FALSE(isCardPrinted(selection, 1, 1, 3));
    EXPECT_TRUE(isCardPrinted(selection, 1, 2, 3));
    EXPECT_TRUE(isCardPrinted(selection, 2, 2, 3));
    EXPECT_FALSE(isCardPrinted(selection, 2, 3, 3));
    // Missing positions and any other character print; only a lower-case x does not.
    EXPECT_TRUE(isCardPrinted("x", 2, 1, 3));
    EXPECT_TRUE(isCardPrinted("X?", 1, 1, 3));
    EXPECT_TRUE(isCardPrinted("", 1, 1, 3));
}

TEST(PrintTiles, ColumnsOfTilesLeftToRightEachTopToBottom) {
    const std::vector<QRect> tiles = printTiles(QSize(1100, 600));
    const std::vector<QRect> expected = {{0, 0, 512, 512},    {0, 512, 512, 88},  {512, 0, 512, 512},
                                         {512, 512, 512, 88}, {1024, 0, 76, 512}, {1024, 512, 76, 88}};
    EXPECT_EQ(tiles, expected);
    EXPECT_EQ(printTiles(QSize(512, 512)).size(), 1u);
    EXPECT_TRUE(printTiles(QSize(0, 300)).empty());
}
