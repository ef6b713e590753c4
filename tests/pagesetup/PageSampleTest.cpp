// The sample drawing of the dimensions panel: when it shows at all, how large its tile is, what it
// draws for a card sheet and an illustration, and that sheets of absurd sizes or counts are painted in
// bounded work.

#include "PageSetupTestSupport.h"

#include "pagesetup/PageSample.h"
#include "support/GuiApplication.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using pagesetuptest::typedSetup;

// Painting text and lines needs the application.
QImage render(const PageSample& sample) {
    testdocs::ensureGuiApplication();
    return renderPageSample(sample);
}

// Expected pixel colours: red for the first card and the margin lines, grey for the other cards,
// white for the paper.
const QRgb kRed = qRgb(0xFF, 0, 0);
const QRgb kGrey = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

// Which typed sizes give a sample, and how its tile fits a 400 x 500 area; in A4 the 297 mm side
// gets 0.9 × 400 = 360 pixels and the 210 mm side 210 × 360 / 297 = 254.5, rounded to 255.
TEST(PageSample, ShowsOnlyPagesItCanScaleAndFitsThemIntoTheArea) {
    const QSize area(400, 500);
    struct Case {
        const char* name;
        std::int32_t unit;
        const char* width;
        const char* height;
        bool visible;
        QSize tile;         // empty: not checked
        bool actualSize;
    } cases[] = {
        {"A4 in millimetres: 0.9 x 400 / 297 per mm", unitMillimeters, "210", "297", true, {255, 360}, false},
        {"letter in inches, as a mixed fraction", unitInches, "8 1/2", "11", true, {279, 361}, false},
        {"less than a millimetre once rounded (the scale divided by zero)", unitMillimeters, "0.4", "0.3", false,
         {}, false},
        {"a negative side (the scale turned negative)", unitMillimeters, "-210", "297", false, {}, false},
        {"both zero", unitMillimeters, "0", "0", false, {}, false},
        {"an empty side reads as zero", unitMillimeters, "", "297", false, {}, false},
        {"not a number", unitMillimeters, "abc", "297", false, {}, false},
        {"8 1/2 is no millimetre text", unitMillimeters, "8 1/2", "297", false, {}, false},
        {"one side enormous: the other still gets a pixel", unitMillimeters, "1e308", "1", true, {360, 1}, false},
        {"pixels at actual size", unitPixels, "350", "250", true, {350, 250}, true},
        {"pixels up to the limit are actual size", unitPixels, "32000", "10", true, {32000, 10}, true},
        {"pixels beyond the limit are scaled to fit", unitPixels, "99999999", "50000000", true, {360, 180}, false},
        {"zero pixels", unitPixels, "0", "250", false, {}, false},
        {"a fraction of a pixel", unitPixels, "3.5", "250", false, {}, false},
        {"more pixels than a whole number holds", unitPixels, "2147483648", "250", false, {}, false},
    };
    // Pixel sizes beyond the limit are scaled like millimetres: 99999999 x 50000000 keeps its 2 :
    // 1 shape as 360 x 180.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types only the paper size into an otherwise empty setup in its unit, and every
        // case is sampled as an illustration.
        const pageset_t setup = typedSetup(c.unit, {{textPaperWidth, c.width}, {textPaperHeight, c.height}});
        const PageSample sample = pageSample(setup, designIllustrations, area);
        EXPECT_EQ(sample.visible, c.visible);
        // Invisible cases give no tile, so only their visibility is checked.
        if (!c.tile.isEmpty()) {
            EXPECT_EQ(sample.tile, c.tile);
            EXPECT_EQ(sample.actualSize, c.actualSize);
        }
    }
}

// A 900 x 900 mm sheet in a 1000 x 1000 area is drawn at one pixel per millimetre.
pageset_t cardSheet(const char* rows, const char* columns, bool columnFold) {
    // Cards of 100 x 150 mm placed 50 mm from the left and 40 mm from the top, 20 mm between rows
    // and 30 mm between columns.
    pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "900"},
                                                   {textPaperHeight, "900"},
                                                   {textCardWidth, "100"},
                                                   {textCardHeight, "150"},
                                                   {textLeftMargin, "50"},
                                                   {textTopMargin, "40"},
                                                   {textRows, rows},
                                                   {textColumns, columns},
                                                   {textRowGap, "20"},
                                                   {textColumnGap, "30"}});
    // The fold is stored as 1 or 0 in the millimetre record, the only record the sheet uses.
    setup.unitRecord(unitMillimeters).columnFold = columnFold ? 1 : 0;
    return setup;
}

// The 900 mm sheet in a 1000 pixel area gives a 900 pixel tile, one pixel per millimetre, so the
// positions below are millimetres.
TEST(PageSample, AColumnFoldDrawsCardsOfTwoTouchingCellsTheFirstInRedWithADottedMiddle) {
    const PageSample sample = pageSample(cardSheet("2", "2", true), designPostcards, {1000, 1000});
    ASSERT_TRUE(sample.visible);
    ASSERT_EQ(sample.tile, QSize(900, 900));
    const QImage image = render(sample);
    // First card: cells 50..150 and 150..250 (no gap between the halves), rows 40..190.
    EXPECT_EQ(image.pixel(50, 100), kRed);
    EXPECT_EQ(image.pixel(250, 100), kRed);
    EXPECT_EQ(image.pixel(200, 40), kRed);
    EXPECT_EQ(image.pixel(200, 190), kRed);
    int red = 0;
    int white = 0;
    // Samples the fold inside the card, away from its top and bottom edges; finding both red and
    // white there shows a dotted line, not a solid or missing one.
    for (int y = 45; y < 185; ++y) {
        red += image.pixel(150, y) == kRed;
        white += image.pixel(150, y) == kWhite;
    }
    EXPECT_GT(red, 20) << "the fold is drawn";
    EXPECT_GT(white, 20) << "and dotted";
    // The second card, one row gap lower: 210..360, grey.
    EXPECT_EQ(image.pixel(50, 300), kGrey);
    EXPECT_EQ(image.pixel(250, 300), kGrey);
    EXPECT_EQ(image.pixel(150, 300), kGrey);
    EXPECT_EQ(image.pixel(100, 200), kWhite) << "the row gap";
    // With the fold the two columns make one card, so nothing is drawn at 280, where a third cell
    // would start after the 30 mm gap.
    EXPECT_EQ(image.pixel(280, 100), kWhite) << "two columns only";
    EXPECT_EQ(image.pixel(100, 400), kWhite) << "two rows only";

    // Without the fold the column gap separates the cells, and only the first cell is red.
    const QImage unfolded = render(pageSample(cardSheet("2", "2", false), designPostcards, {1000, 1000}));
    EXPECT_EQ(unfolded.pixel(150, 100), kRed);
    EXPECT_EQ(unfolded.pixel(165, 100), kWhite);
    // Unfolded, the first cell ends at 150, the 30 mm gap runs to 180, and the grey second cell
    // starts there.
    EXPECT_EQ(unfolded.pixel(180, 100), kGrey);
}

// Each margin is a line at its distance from its edge: left at x 100, top at y 50, right at 900 -
// 200 - 1 = 699.
TEST(PageSample, IllustrationMarginsAreRedLinesAtTheirDistancesFromTheEdges) {
    pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "900"},
                                                   {textPaperHeight, "900"},
                                                   {textLeftMargin, "100"},
                                                   {textTopMargin, "50"},
                                                   {textRightMargin, "200"},
                                                   {textBottomMargin, "x"}});
    const QImage image = render(pageSample(setup, designIllustrations, {1000, 1000}));
    ASSERT_EQ(image.size(), QSize(900, 900));
    EXPECT_EQ(image.pixel(100, 500), kRed);
    EXPECT_EQ(image.pixel(500, 50), kRed);
    EXPECT_EQ(image.pixel(699, 500), kRed);
    for (int y = 300; y < 900; ++y)
        ASSERT_NE(image.pixel(500, y), kRed) << "a bottom margin that does not read draws no line, y " << y;
}

// Going by the case names, each axis gives the first card's position, the card size, the gap,
// whether cards are folded pairs, and the card count; reaching returns the first and last card
// that touch the span, and a stride.
TEST(SampleAxis, OnlyTheCardsThatReachIntoThePaintedSpanAreDrawn) {
    struct Case {
        const char* name;
        SampleAxis axis;
        double from;
        double to;
        CardRange expected;
    } cases[] = {
        {"ten cards of 10 + 5, all inside", {0, 10, 5, false, 10}, 0, 1000, {0, 9, 1}},
        {"a span in the middle", {0, 10, 5, false, 10}, 31, 59, {2, 3, 1}},
        {"before the first card", {100, 10, 5, false, 10}, 0, 50, {0, -1, 1}},
        {"folded: two cells a card, the gap after the pair", {0, 10, 5, true, 10}, 26, 30, {1, 1, 1}},
        {"a billion cards, only those in 100 pixels", {0, 10, 0, false, 1000000000}, 500, 600, {49, 60, 1}},
        {"a negative gap walks back", {500, 10, -30, false, 100}, 0, 100, {20, 25, 1}},
        {"cards at one place are drawn once", {20, 10, -10, false, 2000000000}, 0, 100, {0, 0, 1}},
        {"cards thinner than a pixel are thinned out", {0, 0.5, 0, false, 2000000000}, 0, 100, {0, 200, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 10 + 5 the pitch is 15: card 2 covers 30..40 and card 3 45..55, and card 4 starts
        // at 60, past 59. Touching counts: a pitch of 10 puts card 49 at 490..500 and card 60 at
        // 600..610, both reached by 500..600; a gap of -30 walks cards back by 20, card 20 at
        // 100..110 and card 25 at 0..10.
        const CardRange range = c.axis.reaching(c.from, c.to, 100);
        EXPECT_EQ(range.first, c.expected.first);
        EXPECT_EQ(range.last, c.expected.last);
        // An empty result has last below first, as before the first card, and then the stride is
        // not checked.
        if (range.first <= range.last) {
            EXPECT_EQ(range.stride, c.expected.stride);
        }
    }
}

TEST(PageSample, AbsurdCountsAndSizesPaintInBoundedWork) {
    // Two billion rows and columns of microscopic cards, and a picture of 30,000 pixels a side: each
    // is painted (a hang or an allocation per card would never finish) with the first card in red.
    pageset_t cards = cardSheet("2147483647", "2147483647", false);
    // At one pixel per millimetre a 0.001 mm card is far thinner than a pixel; the first card must
    // still show red at the margin corner 50, 40.
    cards.unitRecord(unitMillimeters).cardWidth = QStringLiteral("0.001");
    cards.unitRecord(unitMillimeters).cardHeight = QStringLiteral("0.001");
    const QImage image = render(pageSample(cards, designBusinessCards, {1000, 1000}));
    EXPECT_EQ(image.pixel(50, 40), kRed);

    const pageset_t picture = typedSetup(unitPixels, {{textPaperWidth, "30000"}, {textPaperHeight, "30000"}});
    const PageSample big = pageSample(picture, designDigitalImages, {400, 400});
    ASSERT_EQ(big.tile, QSize(30000, 30000));
    testdocs::ensureGuiApplication();
    // Black, so white at the centre shows that the exposed part was painted.
    QImage shown(200, 200, QImage::Format_RGB32);
    shown.fill(Qt::black);
    QPainter painter(&shown);
    // Translating by -15000 maps the exposed rectangle at 15000, 15000 onto the 200 x 200 image,
    // so only a small part of the 30000 pixel tile is painted.
    painter.translate(-15000, -15000);
    paintPageSample(painter, big, QRect(15000, 15000, 200, 200));
    painter.end();
    EXPECT_EQ(shown.pixel(100, 100), kWhite) << "the exposed part is painted";
}

} // namespace
} // namespace kelmora
