// The whole page on one bitmap: items through the paint pipeline at the output's scale, card (1, 1)
// copied to every card of the sheet with its bleed, crossed-out cards and the left and top strips white.

#include "OutputDocuments.h"

#include "output/RenderToBitmap.h"

#include <QColor>

#include <functional>
#include <limits>

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::outputtest;

namespace {

// Card (row, column) of the postcard sheet: its left and top on the bitmap.
QPoint cardCorner(int row, int column) {
    return {20 + (column - 1) * 190, 30 + (row - 1) * 120};
}

} // namespace

TEST(RenderToBitmap, ExportRendersEveryCardOfTheSheet) {
    ItemList doc = postcardSheet();
    addBlock(doc, 40, 30, 110, 70);
    const OutputBitmap out = RenderToBitmap(doc, OutputMode::Exact);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.image.size(), QSize(400, 300));
    for (int row = 1; row <= 2; ++row) {
        for (int column = 1; column <= 2; ++column) {
            const QPoint c = cardCorner(row, column);
            EXPECT_EQ(out.image.pixel(c + QPoint(75, 50)), QColor(0x00, 0x20, 0x80).rgb())
                << row << "," << column;
            EXPECT_TRUE(isWhite(out.image, c.x() + 10, c.y() + 10)) << row << "," << column;
        }
    }
    // Nothing outside the cards.
    EXPECT_TRUE(allWhite(out.image, 0, 0, 400, 30));
    EXPECT_TRUE(allWhite(out.image, 0, 0, 20, 300));
    EXPECT_TRUE(allWhite(out.image, 360, 0, 400, 300));
}

TEST(RenderToBitmap, DrawsInStackingOrderNotListOrder) {
    ItemList doc = postcardSheet();
    // The blue block was moved last, so its copy ends the list, but it stays below the red one.
    itemRec_t& above = addBlock(doc, 60, 40, 120, 80, 0x0000FF);
    itemRec_t& below = addBlock(doc, 40, 30, 100, 70, 0xFF0000);
    doc.setStackOrder(above, 2);
    doc.setStackOrder(below, 1);
    const OutputBitmap out = RenderToBitmap(doc, OutputMode::Exact);
    ASSERT_TRUE(out.ok());
    const QPoint overlap = cardCorner(1, 1) + QPoint(80, 50);
    EXPECT_EQ(out.image.pixel(overlap), QColor(0xFF, 0x00, 0x00).rgb());
}

TEST(RenderToBitmap, CrossedOutCardsAreWhiteTheOthersAreCopies) {
    ItemList doc = postcardSheet();
    addBlock(doc, 0, 0, 150, 100);
    struct Case {
        const char* selection;
        bool printed[2][2]; // [row - 1][column - 1]
    };
    const Case cases[] = {
        {"", {{true, true}, {true, true}}},       {" x", {{true, false}, {true, true}}},
        {"x  x", {{false, true}, {true, false}}}, {"xxxx", {{false, false}, {false, false}}},
        {"X-?", {{true, true}, {true, true}}},
    };
    for (const Case& c : cases) {
        const OutputBitmap out = RenderToBitmap(doc, OutputMode::Preview, c.selection);
        ASSERT_TRUE(out.ok());
        // The preview of a pixel page is at twice the size.
        for (int row = 1; row <= 2; ++row) {
            for (int column = 1; column <= 2; ++column) {
                const QPoint centre = (cardCorner(row, column) + QPoint(75, 50)) * 2;
                EXPECT_EQ(!isWhite(out.image, centre.x(), centre.y()), c.printed[row - 1][column - 1])
                    << '"' << c.selection << "\" card " << row << "," << column;
            }
        }
    }
}

TEST(RenderToBitmap, ItemsBeyondTheCardReachHalfTheGapOnEveryCopy) {
    ItemList doc = postcardSheet();
    addBlock(doc, 100, 20, 200, 80); // 50 pixels past the card's right edge
    addBlock(doc, 20, 60, 60, 150);  // 50 pixels past its bottom edge
    addBlock(doc, -30, 85, 10, 95);  // 30 pixels before its left edge
    const OutputBitmap out = RenderToBitmap(doc, OutputMode::Exact);
    ASSERT_TRUE(out.ok());
    const QImage& image = out.image;
    // The column gap is 40: each card shows what lies up to 20 pixels beyond its right edge, and the
    // next card's own left bleed follows.
    const int y = 30 + 50;
    EXPECT_FALSE(isWhite(image, 189, y));
    EXPECT_TRUE(allWhite(image, 190, y, 210, y + 1));
    EXPECT_FALSE(isWhite(image, 379, y)) << "half the gap past the copy in the second column";
    EXPECT_TRUE(allWhite(image, 380, 0, 400, 300)) << "nothing beyond half the gap";
    // The row gap is 20: 10 pixels below each card.
    const int x = 20 + 40;
    EXPECT_FALSE(isWhite(image, x, 139));
    EXPECT_TRUE(allWhite(image, x, 140, x + 1, 150));
    EXPECT_FALSE(isWhite(image, x, 259)) << "half the gap below the copy in the second row";
    EXPECT_TRUE(allWhite(image, 0, 260, 400, 300));
    // Cut off at the left and top of the sheet, but carried on the copies' left bleed.
    const int y2 = 30 + 90;
    EXPECT_TRUE(allWhite(image, 0, 0, 20, 300));
    EXPECT_TRUE(allWhite(image, 0, 0, 400, 30));
    EXPECT_FALSE(isWhite(image, 25, y2));
    EXPECT_FALSE(isWhite(image, 190 + 15, y2));
}

TEST(RenderToBitmap, FoldedGreetingCardsPrintTwoRowsOfDoubleHeight) {
    // Four rows of 100 pixels with a horizontal fold: two cards of 200 pixels, 20 apart.
    ItemList doc = pixelPage(designGreetingCards,
                             {{textPaperWidth, "300"},
                              {textPaperHeight, "500"},
                              {textCardWidth, "200"},
                              {textCardHeight, "100"},
                              {textLeftMargin, "20"},
                              {textTopMargin, "20"},
                              {textRows, "4"},
                              {textColumns, "1"},
                              {textRowGap, "20"}},
                             /*rowFold=*/true);
    // One mark on the front (top half) and one on the inside (bottom half).
    addBlock(doc, 10, 10, 60, 60);
    addBlock(doc, 140, 140, 190, 190, 0x0000FF);
    const OutputBitmap out = RenderToBitmap(doc, OutputMode::Exact);
    ASSERT_TRUE(out.ok());
    const QImage& image = out.image;
    for (int top : {20, 240}) {
        EXPECT_FALSE(isWhite(image, 20 + 35, top + 35)) << top;
        EXPECT_EQ(image.pixel(20 + 165, top + 165), QColor(0xFF, 0, 0).rgb()) << top;
    }
    EXPECT_TRUE(allWhite(image, 0, 440, 300, 500)) << "no third card";
}

TEST(RenderToBitmap, DrawsItemsAcrossTheWholeLargeBitmap) {
    // An A4 preview is 1654 × 2339 pixels: items beyond the screen canvas's 1600-pixel tile still land.
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    addBlock(doc, 760, 1080, 790, 1110); // near the bottom right of 794 × 1123 screen pixels
    const OutputBitmap out = RenderToBitmap(doc, OutputMode::Preview);
    ASSERT_TRUE(out.ok());
    ASSERT_EQ(out.image.size(), QSize(1654, 2339));
    const double s = 200.0 / 96.0;
    EXPECT_FALSE(isWhite(out.image, int(775 * s), int(1095 * s)));
    EXPECT_TRUE(isWhite(out.image, int(740 * s), int(1095 * s)));
}

TEST(RenderToBitmap, RefusesPagesTooLargeAndPrintersWithoutArea) {
    testdocs::ensureGuiApplication();
    ItemList huge = rendertest::pageDocument(
        {designIllustrations, unitInches, {{textPaperWidth, "100"}, {textPaperHeight, "100"}}});
    const PrinterPage fine{1200, 1200, 0, 0, 120000, 120000};
    EXPECT_EQ(RenderToBitmap(huge, OutputMode::Print, {}, fine).status, RenderStatus::TooLarge);
    const PrinterPage none{300, 300, 100, 100, 200, 200};
    EXPECT_EQ(RenderToBitmap(huge, OutputMode::Print, {}, none).status, RenderStatus::Empty);
}

TEST(RenderToBitmap, DamagedPageSetupsNeverCrash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<const char*, std::function<void(HeaderBody&)>> damages[] = {
        {"two billion rows and columns", [](HeaderBody& h) { h.pageCount1 = h.pageCount2 = INT32_MAX; }},
        {"negative rows, no columns", [](HeaderBody& h) { h.pageCount1 = -5, h.pageCount2 = 0; }},
        {"huge cards and gaps", [](HeaderBody& h) { h.pageValue[2] = 1e300, h.pageValue[9] = -1e300; }},
        {"cards and gaps of nothing",
         [](HeaderBody& h) { h.pageValue[2] = h.pageValue[3] = h.pageValue[8] = h.pageValue[9] = 0; }},
        {"NaN everywhere",
         [nan](HeaderBody& h) {
             for (double& v : h.pageValue)
                 v = nan;
             h.pageWidth = h.pageHeight = nan;
         }},
        {"margins far outside", [](HeaderBody& h) { h.pageValue[4] = -1e12, h.pageValue[5] = 1e12; }},
        {"the lowest design type", [](HeaderBody& h) { h.designType = INT32_MIN; }},
        {"an unknown unit", [](HeaderBody& h) { h.units = 99; }},
        {"a paper of a kilometre", [](HeaderBody& h) { h.pageValue[0] = h.pageValue[1] = 4e6; }},
    };
    const PrinterPage printer{300, 300, 20, 20, 2550, 3300};
    for (const auto& [what, damage] : damages) {
        ItemList doc = pixelPage(designPostcards, {{textPaperWidth, "400"},
                                                   {textPaperHeight, "300"},
                                                   {textCardWidth, "150"},
                                                   {textCardHeight, "100"},
                                                   {textRows, "2"},
                                                   {textColumns, "2"}});
        addBlock(doc, 10, 10, 100, 60);
        damage(doc.header()->header);
        for (OutputMode mode : {OutputMode::Print, OutputMode::Preview, OutputMode::Exact}) {
            const OutputBitmap out = RenderToBitmap(doc, mode, "x x", printer);
            if (out.ok()) {
                EXPECT_EQ(out.image.size(), out.layout.bitmap) << what;
            }
        }
    }
}
