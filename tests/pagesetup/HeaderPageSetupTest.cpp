// A setup written into a document's header and read back: the numbers and texts, the canvas of each
// layout family, the texts that do not read, the unit change, quiet and visible applies, and
// orientation changes.

#include "PageSetupTestSupport.h"

#include "pagesetup/CanvasGridlines.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/HeaderPageSetup.h"

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::pagesetuptest;

namespace {

// Three pairs of grid densities, one per unit; an inch setup reads back as spacings of 0.25 and
// 0.5, and a millimetre canvas gets gridlines every 10 mm.
const GridDensities kGrid{{{25.0, 20.0}, {10.0, 5.0}, {0.25, 0.5}}};

// Compared with the defaulted operator== so EXPECT_EQ can check both sides of the canvas exactly.
struct Canvas {
    double width;
    double height;
    friend bool operator==(const Canvas&, const Canvas&) = default;
};

// The canvas an apply worked out, read from the header's page width and height in the document's
// own unit.
Canvas canvasOf(const ItemList& document) {
    const HeaderBody& h = document.header()->header;
    return {h.pageWidth, h.pageHeight};
}

// Each test starts on a fresh millimetre document; apply() defaults to a quiet apply, which leaves
// the document unmarked and calls no refresh.
class HeaderPageSetup : public ::testing::Test {
protected:
    ItemList document_ = newDocument(freshSettings(unitMillimeters));
    HeaderBody& header() { return document_.header()->header; }
    void apply(const pageset_t& setup, DesignType type, bool quiet = true) {
        applyPageSetup(document_, setup, type, quiet, kGrid);
    }
};

} // namespace

// A column fold doubles the canvas across: one card of 105 × 148 becomes 210 × 148, and the header
// records it as double width only.
TEST_F(HeaderPageSetup, GreetingCardWithColumnFoldIsTwoCardsWide) {
    pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "210"},
                                                   {textPaperHeight, "297"},
                                                   {textCardWidth, "105"},
                                                   {textCardHeight, "148"},
                                                   {textRows, "2"},
                                                   {textColumns, "2"}});
    // The fold is set on the millimetre record because that is the unit the setup is in; records
    // of other units are not read.
    setup.unitRecord(unitMillimeters).columnFold = 1;
    apply(setup, designGreetingCards);
    EXPECT_EQ(canvasOf(document_), (Canvas{210, 148}));
    EXPECT_EQ(header().pageCount1, 2);
    EXPECT_EQ(header().pageCount2, 2);
    EXPECT_EQ(header().doubleWidth, 1);
    EXPECT_EQ(header().doubleHeight, 0);
    EXPECT_EQ(header().designType, designGreetingCards);
}

// The card families take one card as the canvas and double it on each folded axis: 50 × 60 becomes
// 100 × 120 with both folds, 100 × 60 with a column fold, 50 × 120 with a row fold. All other
// types, including 0 and 42, take the paper and ignore folds.
TEST_F(HeaderPageSetup, CanvasIsOneCardForCardTypesAndThePaperForTheOthers) {
    pageset_t setup = typedSetup(
        unitMillimeters,
        {{textPaperWidth, "300"}, {textPaperHeight, "400"}, {textCardWidth, "50"}, {textCardHeight, "60"}});
    miry_t& record = setup.unitRecord(unitMillimeters);
    // The negated tent-card type still counts as a card type here, and is stored in the header as
    // given, as 0 and 42 are.
    const struct {
        DesignType type;
        std::uint8_t rowFold, columnFold;
        Canvas expected;
    } cases[] = {
        {designIllustrations, 1, 1, {300, 400}},
        {designPostcards, 0, 0, {50, 60}},
        {designGreetingCards, 1, 1, {100, 120}},
        {designBusinessCards, 0, 1, {100, 60}},
        {designLabels, 1, 0, {50, 120}},
        {designCdDvdLabels, 1, 1, {300, 400}},
        {designJewelCaseInserts, 0, 0, {300, 400}},
        {designDvdCaseInserts, 0, 1, {300, 400}},
        {designDigitalImages, 1, 0, {300, 400}},
        {designBrochures, 1, 1, {300, 400}},
        {designTentCards, 1, 0, {50, 120}},
        {-designTentCards, 1, 1, {100, 120}},
        {0, 1, 1, {300, 400}},
        {42, 0, 0, {300, 400}},
    };
    // The same setup is applied again and again to one document with only the folds changed, so
    // each case's canvas shows the apply does not depend on the case before it.
    for (const auto& c : cases) {
        record.rowFold = c.rowFold;
        record.columnFold = c.columnFold;
        apply(setup, c.type);
        EXPECT_EQ(canvasOf(document_), c.expected) << "design type " << c.type;
        EXPECT_EQ(header().designType, c.type);
    }
}

// Inch texts in several notations: a mixed fraction, a trailing inch mark, a comma as decimal
// point and plain fractions all read as numbers.
TEST_F(HeaderPageSetup, NumbersAndTextsOfTheHeader) {
    pageset_t setup = typedSetup(unitInches,
                                 {{textPaperWidth, "8 1/2"},
                                  {textPaperHeight, "11\""},
                                  {textCardWidth, "3,5"},
                                  {textCardHeight, "2"},
                                  {textLeftMargin, "3/4"},
                                  {textTopMargin, "1/2"},
                                  {textRightMargin, "0.75"},
                                  {textBottomMargin, "1"},
                                  {textRows, "5"},
                                  {textColumns, "2"},
                                  {textRowGap, "1/8"},
                                  {textColumnGap, "1/16"},
                                  {textSpareA, "3"},
                                  {textSpareB, "4"}},
                                 orientationLandscape);
    // The quick-select choice lands in pageSet1 and the orientation in pageSet0.
    setup.unitRecord(unitInches).quickSelect = 6;
    apply(setup, designBusinessCards);

    const HeaderBody& h = header();
    EXPECT_EQ(h.pageSet0, orientationLandscape);
    EXPECT_EQ(h.pageSet1, 6);
    // Twelve lengths in header order: paper, card, left and top margins, right and bottom margins,
    // row gap, column gap and the two spare values; rows and columns go to pageCount1 and
    // pageCount2 instead.
    const double values[12] = {8.5, 11, 3.5, 2, 0.75, 0.5, 0.75, 1, 0.125, 0.0625, 3, 4};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(h.pageValue[k], values[k]) << "value " << k + 1;
    EXPECT_EQ(h.pageCount1, 5);
    EXPECT_EQ(h.pageCount2, 2);
    EXPECT_EQ(h.units, unitInches);
    // Inches scale at 96 pixels each.
    EXPECT_EQ(h.unitScaleX, 96.0);
    EXPECT_EQ(h.gridSpacingX, 0.25);
    EXPECT_EQ(h.gridSpacingY, 0.5);
    // All fourteen texts are kept exactly as typed, each followed by the U+07EC separator, in the
    // order paper, card, margins, rows, columns, gaps and spares.
    EXPECT_EQ(getText(*document_.header()), u"8 1/2\u07EC"
                                            u"11\"\u07EC"
                                            u"3,5\u07EC"
                                            u"2\u07EC"
                                            u"3/4\u07EC"
                                            u"1/2\u07EC"
                                            u"0.75\u07EC"
                                            u"1\u07EC"
                                            u"5\u07EC"
                                            u"2\u07EC"
                                            u"1/8\u07EC"
                                            u"1/16\u07EC"
                                            u"3\u07EC"
                                            u"4\u07EC");
}

// A second apply whose texts do not read leaves the earlier numbers in place, except an empty
// length, which counts as 0.
TEST_F(HeaderPageSetup, TextsThatDoNotReadKeepTheirNumbers) {
    pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "210"},
                                                   {textPaperHeight, "297"},
                                                   {textLeftMargin, "7"},
                                                   {textRows, "4"},
                                                   {textColumns, "3"}});
    apply(setup, designIllustrations);

    miry_t& record = setup.unitRecord(unitMillimeters);
    // Fraction notation is only read for inches, so 210 stays the width.
    record.paperWidth = QStringLiteral("8 1/2"); // a fraction is no millimetre length
    record.leftMargin = QString();               // empty is 0
    // Rows must be whole, so 3.5 keeps the earlier 4; an empty column count likewise keeps 3.
    record.rows = QStringLiteral("3.5");
    record.columns = QString();
    apply(setup, designIllustrations);

    const HeaderBody& h = header();
    EXPECT_EQ(h.pageValue[0], 210.0);
    EXPECT_EQ(h.pageWidth, 210.0);
    EXPECT_EQ(h.pageValue[4], 0.0);
    EXPECT_EQ(h.pageCount1, 4);
    EXPECT_EQ(h.pageCount2, 3);
    // The texts are stored as typed all the same.
    pagesetArr_t working{};
    // readPageSetup returns the stored design type and hands back the record exactly as typed,
    // unreadable texts included.
    ASSERT_EQ(readPageSetup(*document_.header(), working), designIllustrations);
    EXPECT_EQ(working[0].unitRecord(unitMillimeters), record);
}

// Only two of fourteen texts are set, yet every text still ends in a separator: one after 297 and
// twelve more for the empty ones.
TEST_F(HeaderPageSetup, EmptyTextsAreStoredAsFourteenSeparatorsAndReadBack) {
    pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}});
    apply(setup, designIllustrations);
    // Thirteen separators follow 297, since the one after 210 is written out with it.
    EXPECT_EQ(getText(*document_.header()), u"210\u07EC297" + std::u16string(13, u'\u07EC'));
    const auto texts = headerDimensionTexts(*document_.header());
    EXPECT_EQ(texts[0], QStringLiteral("210"));
    EXPECT_EQ(texts[1], QStringLiteral("297"));
    for (int i = 2; i < kDimensionTextCount; ++i)
        EXPECT_TRUE(texts[i].isEmpty()) << i;
}

// A text cut short or missing gives empty strings where texts are absent rather than failing.
TEST_F(HeaderPageSetup, ShortOrDamagedHeaderTextsReadAsEmptyTexts) {
    itemRec_t& h = *document_.header();
    // No separator follows the 3, yet it still reads as the third text.
    setText(h, u"1\u07EC2\u07EC3");
    auto texts = headerDimensionTexts(h);
    EXPECT_EQ(texts[2], QStringLiteral("3"));
    EXPECT_TRUE(texts[3].isEmpty());
    // With no text at all, every one of the fourteen reads empty.
    h.text.reset();
    texts = headerDimensionTexts(h);
    for (const QString& text : texts)
        EXPECT_TRUE(text.isEmpty());
}

// The page's left and top are in the document's unit; after switching to inches they are rescaled,
// 10 mm to 10 / 25.4 inches, so the canvas keeps its pixel position.
TEST_F(HeaderPageSetup, ChangingTheUnitKeepsTheCanvasWhereItIs) {
    header().pageLeft = 10.0; // millimetres
    header().pageTop = 20.0;
    // Turns pageLeft and pageTop into the header's pixel corner, kept to compare against after the
    // unit changes.
    updateHeaderGeometry(*document_.header());
    const std::int32_t left = header().x1, top = header().y1;

    apply(typedSetup(unitInches, {{textPaperWidth, "8 1/2"}, {textPaperHeight, "11"}}), designIllustrations,
          false);
    EXPECT_EQ(header().units, unitInches);
    EXPECT_DOUBLE_EQ(header().pageLeft, 10.0 / 25.4);
    EXPECT_DOUBLE_EQ(header().pageTop, 20.0 / 25.4);
    EXPECT_EQ(header().x1, left);
    EXPECT_EQ(header().y1, top);
    // 8.5 inches × 96 = 816 pixels.
    EXPECT_EQ(header().boxWidth, 816); // 8.5 inches at 96 pixels per inch
}

// A quiet apply changes the setup without marking the document or calling the refresh; a visible
// one marks it and calls the refresh exactly once with this document.
TEST_F(HeaderPageSetup, AVisibleApplyMarksTheDocumentAndRefreshesItsWindow) {
    int refreshes = 0;
    const WindowRefresh refresh = [&](ItemList& document) {
        ++refreshes;
        EXPECT_EQ(&document, &document_);
    };
    const pageset_t wider = typedSetup(unitMillimeters, {{textPaperWidth, "400"}, {textPaperHeight, "297"}});

    applyPageSetup(document_, wider, designIllustrations, true, kGrid, refresh);
    EXPECT_EQ(header().modified, 0);
    EXPECT_EQ(refreshes, 0);

    // Counted after the quiet apply, so a larger count afterwards shows the visible apply extended
    // the grid over the wider canvas.
    const std::size_t columnsBefore = visibleGridlines(document_)->gridX.size();
    applyPageSetup(document_, wider, designIllustrations, false, kGrid, refresh);
    EXPECT_EQ(header().modified, 1);
    EXPECT_EQ(refreshes, 1);
    // 400 mm at 96 pixels per inch is 1511.8, rounded to 1512.
    EXPECT_EQ(header().boxWidth, 1512); // 400 mm
    // The grid covers the wider canvas at the unit's density of 10 mm.
    const GridAnchorList& columns = visibleGridlines(document_)->gridX;
    ASSERT_GT(columns.size(), columnsBefore);
    // 10 mm is 37.8 pixels, rounded to a step of 38 between gridlines; the last one lies within
    // one step before the canvas's right edge.
    EXPECT_EQ(columns.back().position - columns[columns.size() - 2].position, 38);
    EXPECT_LT(columns.back().position, header().boxRight);
    EXPECT_GE(columns.back().position + 38, header().boxRight);
}

// With no header the apply adds nothing; with a unit outside the three known ones the header's
// body bytes and texts are left exactly as they were.
TEST_F(HeaderPageSetup, NothingHappensWithoutAHeaderOrWithAnUnknownUnit) {
    ItemList empty(kScreen);
    const pageset_t setup = typedSetup(unitMillimeters, {{textPaperWidth, "100"}});
    applyPageSetup(empty, setup, designIllustrations, false, kGrid);
    EXPECT_TRUE(empty.empty());

    const std::vector<std::uint8_t> before(document_.header()->bytes(),
                                           document_.header()->bytes() + kBodySize);
    const auto textBefore = document_.header()->text;
    // 0, 4 and -1 all fall outside the known units.
    for (const std::int32_t unit : {0, 4, -1}) {
        pageset_t odd = setup;
        odd.MeasuringUnit = unit;
        applyPageSetup(document_, odd, designIllustrations, false, kGrid);
        EXPECT_EQ(
            std::vector<std::uint8_t>(document_.header()->bytes(), document_.header()->bytes() + kBodySize),
            before)
            << unit;
        EXPECT_EQ(document_.header()->text, textBefore);
    }
}

// Reading fills only the working setup of the stored design type, and within it only the stored
// unit's record, the unit and the orientation.
TEST_F(HeaderPageSetup, ReadingFillsOnlyTheDocumentsUnitOfItsDesignType) {
    pageset_t setup =
        typedSetup(unitMillimeters, {{textPaperWidth, "297"}, {textPaperHeight, "210"}, {textRowGap, "4"}},
                   orientationLandscape);
    miry_t& record = setup.unitRecord(unitMillimeters);
    record.quickSelect = 3;
    record.rowFold = 1;
    apply(setup, designLabels);

    pagesetArr_t working;
    // The other units' records are seeded with values that the read must leave alone.
    working[4].unitRecord(unitInches).paperWidth = QStringLiteral("New Files inch text");
    working[4].unitRecord(unitPixels).quickSelect = 9;
    const pagesetArr_t before = working;
    // Labels are kept at index 4 of the working array, one below their type number.
    ASSERT_EQ(readPageSetup(*document_.header(), working), designLabels);
    EXPECT_EQ(working[4].MeasuringUnit, unitMillimeters);
    EXPECT_EQ(working[4].Orientation, orientationLandscape);
    EXPECT_EQ(working[4].unitRecord(unitMillimeters), record);
    EXPECT_EQ(working[4].unitRecord(unitInches), before[4].unitRecord(unitInches));
    EXPECT_EQ(working[4].unitRecord(unitPixels), before[4].unitRecord(unitPixels));
    // Every other design type's working setup must come through untouched.
    for (int t = 1; t <= kDesignTypeCount; ++t) {
        if (t != designLabels) {
            EXPECT_EQ(working[t - 1], before[t - 1]) << t;
        }
    }
}

// A design type of 0 or past the known types reads nothing and returns 0; a known type with an
// unknown unit returns the type but still changes nothing.
TEST_F(HeaderPageSetup, HeadersWithoutADesignTypeOrUnitReadNothing) {
    pagesetArr_t working;
    const pagesetArr_t before = working;
    header().designType = 0; // made before page setups existed
    EXPECT_EQ(readPageSetup(*document_.header(), working), 0);
    header().designType = 12;
    EXPECT_EQ(readPageSetup(*document_.header(), working), 0);
    header().designType = designPostcards;
    header().units = 4;
    EXPECT_EQ(readPageSetup(*document_.header(), working), designPostcards);
    EXPECT_EQ(working, before);
}

// Turning the page swaps each width/height pair of texts and the two folds, only in the record of
// the unit in use; asking for the current orientation does nothing, and turning back restores the
// setup.
TEST(Orientation, TurningExchangesThePairsOfTheUnitInUseOnly) {
    pageset_t setup;
    setup.MeasuringUnit = unitMillimeters;
    for (const std::int32_t unit : {unitMillimeters, unitInches})
        for (int n = 1; n <= kDimensionTextCount; ++n)
            setup.unitRecord(unit).text(n) = QString::number(unit * 100 + n);
    setup.unitRecord(unitMillimeters).rowFold = 1;
    setup.unitRecord(unitInches).rowFold = 1;
    const pageset_t before = setup;

    swapOrientation(setup, orientationPortrait); // already Portrait
    EXPECT_EQ(setup, before);

    swapOrientation(setup, orientationLandscape);
    EXPECT_EQ(setup.Orientation, orientationLandscape);
    const miry_t& mm = setup.unitRecord(unitMillimeters);
    // The millimetre texts start as 200 + n, so after turning, text n holds its partner's number:
    // 1 and 2 swap, 3 and 4, and so on up to 13 and 14.
    const int exchanged[] = {2, 1, 4, 3, 6, 5, 8, 7, 10, 9, 12, 11, 14, 13};
    for (int n = 1; n <= kDimensionTextCount; ++n)
        EXPECT_EQ(mm.text(n), QString::number(200 + exchanged[n - 1])) << n;
    EXPECT_EQ(mm.rowFold, 0);
    EXPECT_EQ(mm.columnFold, 1);
    EXPECT_EQ(setup.unitRecord(unitInches), before.unitRecord(unitInches));

    swapOrientation(setup, orientationPortrait);
    EXPECT_EQ(setup, before);
}

// Type 12 has no name, as it lies past the known types; every type in the menu order has a name
// and a description.
TEST(DesignTypes, FamiliesNamesAndDimensionBoxes) {
    EXPECT_EQ(str(designTypeName(designGreetingCards)), "Greeting Cards");
    EXPECT_EQ(str(designTypeName(designCdDvdLabels)), "CD/DVD Labels");
    EXPECT_EQ(str(designTypeDescription(designTentCards)),
              "'Tent Cards' include any cards that fold in the middle to stand upright.");
    EXPECT_EQ(designTypeName(12), Str{});
    for (const DesignType type : kDesignTypeMenuOrder) {
        EXPECT_FALSE(str(designTypeName(type)).empty()) << type;
        EXPECT_FALSE(str(designTypeDescription(type)).empty()) << type;
    }

    // Joins each row's left and right captions so a whole layout of dimension boxes compares as
    // one list.
    const auto captions = [](DesignType type, std::int32_t unit) {
        std::vector<std::string> out;
        for (const DimensionRow& row : dimensionRows(type, unit))
            out.push_back(std::string(str(row.left.caption)) + " | " + std::string(str(row.right.caption)));
        return out;
    };
    using Rows = std::vector<std::string>;
    // A brochure measured in pixels asks only for the image size.
    EXPECT_EQ(captions(designBrochures, unitPixels), (Rows{"Image width | Image height"}));
    EXPECT_EQ(
        captions(designIllustrations, unitInches),
        (Rows{"Paper width | Paper height", "Left margin | Top margin", "Right margin | Bottom margin"}));
    EXPECT_EQ(captions(designLabels, unitMillimeters),
              (Rows{"Paper width | Paper height", "Label width | Label height", "Left margin | Top margin",
                    "Columns | Rows", "Column gap | Row gap", "Column fold | Row fold"}));
    EXPECT_EQ(
        captions(designBrochures, unitMillimeters),
        (Rows{"Paper width | Paper height", "Brochure width | Brochure height", "Left margin | Top margin",
              "Right margin | Bottom margin", "Columns | Rows", "Column fold | Row fold"}));
    EXPECT_EQ(captions(designJewelCaseInserts, unitInches),
              (Rows{"Paper width | Paper height", "Left margin | Top margin", "Right margin | Bottom margin",
                    "Columns | Rows", "Column gap | Row gap", "Column fold | Row fold"}));
    // The column box is on the left; each box edits the field its caption names.
    const std::vector<DimensionRow> cards = dimensionRows(designPostcards, unitInches);
    EXPECT_EQ(cards[3], (DimensionRow{{Str::CaptionColumns, textColumns}, {Str::CaptionRows, textRows}}));
    EXPECT_EQ(cards[5],
              (DimensionRow{{Str::CaptionColumnFold, fieldColumnFold}, {Str::CaptionRowFold, fieldRowFold}}));
}
