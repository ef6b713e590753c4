// The Quick select lists: every entry of every list chosen and then recognised again, in its own
// orientation and turned to the other one; the labels; the fields an entry writes, keeps and clears;
// and recognition after the user types.

#include "PageSetupTestSupport.h"

#include "pagesetup/DefaultPagesets.h"
#include "pagesetup/PresetTables.h"
#include "pagesetup/QuickSelect.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelmora;
using namespace kelmora::pagesetuptest;

namespace {

// One Quick select list, named by its unit and design type, with every label it should show in
// order and what each entry is recognised as after turning.
struct ListCase {
    const char* name;
    std::int32_t unit;
    DesignType type;
    // The entry recognised after choosing entry i and turning the setup to the other orientation: the
    // entry itself where a list allows both orientations, the entry laid out the other way where the
    // list has one, -1 where nothing matches.
    std::vector<int> afterTurning;
    std::vector<const char*> labels;
};

// The indices 0 to count - 1, for lists where turning leaves every entry recognised as itself.
std::vector<int> same(int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(i);
    return v;
}

// The pixel list, the same for each design type that has one in pixels.
const std::vector<const char*> kPixelLabels = {
    "Small Photo 250 x 350",
    "Medium Photo 350 x 500",
    "Large Photo 500 x 700",
    "Leaderboard 728 x 90",
    "Banner 468 x 60",
    "Half Banner 234 x 60",
    "Skyscraper 120 x 600",
    "Wide Skyscraper 160 x 600",
    "Vertical Banner 120 x 240",
    "Button 125 x 125",
    "Medium Rectangle 300 x 250",
    "Square 250 x 250",
    "Large Rectangle 336 x 280",
    "Small Rectangle 180 x 150",
};
// Photo sizes follow the orientation, the square ones look the same turned; the others match only
// their own width and height.
const std::vector<int> kPixelsTurned = {0, 1, 2, -1, -1, -1, -1, -1, -1, 9, -1, 11, -1, -1};

// Every list to check. Greeting cards come in vertical and horizontal pairs, so turning maps 0 and
// 1, and 2 and 3, onto each other; business cards swap each horizontal entry with its vertical
// one, in threes in millimetres and in inches, plus the fold pair 6 and 7 in inches; tent cards
// match nothing once turned.
const ListCase kLists[] = {
    {"pixels, illustrations", unitPixels, designIllustrations, kPixelsTurned, kPixelLabels},
    {"pixels, digital images", unitPixels, designDigitalImages, kPixelsTurned, kPixelLabels},
    {"pixels, jewel case inserts", unitPixels, designJewelCaseInserts, kPixelsTurned, kPixelLabels},
    {"ISO sheets",
     unitMillimeters,
     designIllustrations,
     same(20),
     {"A0 - drawings, posters",
      "A1 - drawings, posters, flip charts",
      "A2 - flip charts, diagrams",
      "A3 - newspapers, large tables",
      "A4 - letters, magazines, forms, catalogs",
      "A5 - note pads, books",
      "A6 - books, postcards",
      "A7 - index cards",
      "C4 - envelopes for A4 letters unfolded",
      "C5 - envelopes for A5 letters unfolded",
      "C6 - envelopes for A6 postcards",
      "C6/C5 - envelopes for A4 letters folded twice",
      "DL - envelopes for A4 letters folded twice",
      "B4 - newspapers, envelopes for C4",
      "B5 - books, envelopes for C5",
      "B6 - books, envelopes for C6",
      "B7 - passports",
      "B8 - playing cards",
      "Photo - 90 x 130",
      "Photo - 130 x 180"}},
    {"postcards, mm",
     unitMillimeters,
     designPostcards,
     same(3),
     {"A5 postcards, 2 per A4 page", "A6 postcards, 4 per A4 page", "210 x 99 postcards, 3 per A4 page"}},
    {"greeting cards, mm",
     unitMillimeters,
     designGreetingCards,
     {1, 0, 3, 2},
     {"A6 postcards, 2 per A4 page, vertical", "A6 postcards, 2 per A4 page, horizontal",
      "A6 postcards, 2 per A4 page, vertical", "A6 postcards, 2 per A4 page, horizontal"}},
    {"business cards, mm",
     unitMillimeters,
     designBusinessCards,
     {3, 4, 5, 0, 1, 2, 9, 10, 11, 6, 7, 8},
     {"A8 business cards, 8 per page", "A8 business cards, 10 per page", "A8 fold business cards, 5 per page",
      "A8 vertical cards, 8 per page", "A8 vertical cards, 10 per page", "A8 fold vertical cards, 5 per page",
      "85 \u00d7 54 business cards, 8 per page", "85 \u00d7 54 business cards, 10 per page",
      "85 \u00d7 54 fold business cards, 5 per page", "85 \u00d7 54 vertical cards, 8 per page",
      "85 \u00d7 54 vertical cards, 10 per page", "85 \u00d7 54 fold vertical cards, 5 per page"}},
    {"labels, mm",
     unitMillimeters,
     designLabels,
     same(10),
     {"20 x 10 labels, A4 paper", "37 x 18 labels, A4 paper", "40 x 20 labels, A4 paper",
      "50 x 30 labels, A4 paper", "60 x 40 labels, A4 paper", "80 x 50 labels, A4 paper",
      "100 x 60 labels, A4 paper", "100 x 70 labels, A4 paper", "100 x 80 labels, A4 paper",
      "100 x 90 labels, A4 paper"}},
    {"brochures, mm",
     unitMillimeters,
     designBrochures,
     same(2),
     {"Half-fold brochures, A4 paper", "Tri-fold brochures, A4 paper"}},
    {"tent cards, mm",
     unitMillimeters,
     designTentCards,
     {-1, -1},
     {"Tent Cards, 2 per A4 page", "Tent Cards, 3 per A4 page"}},
    {"US sheets",
     unitInches,
     designIllustrations,
     same(8),
     {"Letter 8 1/2 x 11", "Legal 8 1/2 x 14", "Executive 7 1/4 x 10 1/2", "Ledger/Tabloid 11 x 17",
      "Envelope #10 4 1/8 x 9 1/2", "Envelope Monarch 3 7/8 x 7 1/2", "Photo 4 x 6", "Photo 5 x 7"}},
    {"postcards, inches",
     unitInches,
     designPostcards,
     same(2),
     {"4 x 6 postcards, 2 per page", "5 1/2 x 4 1/4 postcards, 4 per page"}},
    {"greeting cards, inches",
     unitInches,
     designGreetingCards,
     {1, 0, 3, 2},
     {"4 1/4 x 5 1/2 greeting cards, 2 per page, vertical",
      "5 1/2 x 4 1/4 greeting cards, 2 per page, horizontal",
      "4 1/4 x 5 1/2 greeting cards, 2 per page, vertical",
      "5 1/2 x 4 1/4 greeting cards, 2 per page, horizontal"}},
    {"business cards, inches",
     unitInches,
     designBusinessCards,
     {3, 4, 5, 0, 1, 2, 7, 6},
     {"Business Cards, 8 per page", "Business Cards, 10 per page", "Business Cards, 12 per page",
      "Vertical business cards, 8 per page", "Vertical business cards, 10 per page",
      "Vertical business cards, 12 per page", "Fold business cards, 5 per page",
      "Fold vertical business cards, 5 per page"}},
    {"labels, inches",
     unitInches,
     designLabels,
     same(9),
     {"1/2 x 1/4 labels, letter-size paper", "3/4 x 1/4 labels, letter-size paper",
      "1 x 1/2 labels, letter-size paper", "1 1/4 x 3/4 labels, letter-size paper",
      "1 1/2 x 3/4 labels, letter-size paper", "1 3/4 x 3/4 labels, letter-size paper",
      "2 x 1 labels, letter-size paper", "2 1/2 x 1 1/4 labels, letter-size paper",
      "3 x 1 1/2 labels, letter-size paper"}},
    {"brochures, inches",
     unitInches,
     designBrochures,
     same(2),
     {"Half-fold brochures, letter-size paper", "Tri-fold brochures, letter-size paper"}},
    {"tent cards, inches",
     unitInches,
     designTentCards,
     {-1, -1},
     {"Tent Cards 8 1/2 x 2 1/2", "Tent Cards 11 x 3 1/2"}},
};

// Anything other than Portrait turns to Portrait.
std::int32_t otherOrientation(std::int32_t orientation) {
    return orientation == orientationPortrait ? orientationLandscape : orientationPortrait;
}

// A setup in `unit` that starts from the design type's default, so that the fields an entry keeps
// hold realistic texts.
pageset_t startingSetup(DesignType type, std::int32_t unit, std::int32_t orientation) {
    // The design type's default, then the list's unit and the starting orientation set explicitly,
    // since the default can be in another unit: Digital Images starts in pixels.
    pageset_t setup = defaultPageset(type, unit);
    setup.MeasuringUnit = unit;
    setup.Orientation = orientation;
    return setup;
}

} // namespace

// For every entry, started from both orientations, choosing must store its index and recognition
// must find the same entry from the texts; the setup is then turned and recognised against
// afterTurning.
TEST(QuickSelect, EveryEntryIsRecognisedAfterChoosingItAndAfterTurningIt) {
    for (const ListCase& list : kLists) {
        // -1 asks for no selection; only the label count is used here, and it must match both the
        // expected labels and afterTurning.
        const std::size_t count = buildQuickSelectList(list.unit, list.type, -1).labels.size();
        ASSERT_EQ(count, list.labels.size()) << list.name;
        ASSERT_EQ(list.afterTurning.size(), count) << list.name;
        for (int i = 0; i < int(count); ++i)
            for (const std::int32_t start : {orientationPortrait, orientationLandscape}) {
                const std::string what = std::string(list.name) + ", entry " + std::to_string(i) +
                                         " chosen in " +
                                         (start == orientationPortrait ? "Portrait" : "Landscape");
                pageset_t setup = startingSetup(list.type, list.unit, start);
                ASSERT_TRUE(applyQuickSelect(setup, list.type, i)) << what;
                EXPECT_EQ(setup.unitRecord(list.unit).quickSelect, i) << what;
                // Clearing the stored index makes recognition work from the dimension texts
                // instead of echoing the choice; the next check shows that recognition stores what
                // it finds.
                setup.unitRecord(list.unit).quickSelect = -1;
                EXPECT_EQ(recognizePreset(setup, list.type), i) << what;
                EXPECT_EQ(setup.unitRecord(list.unit).quickSelect, i) << what;

                // Turns the setup to the other orientation; whether the entry survives depends on
                // the list, as afterTurning records.
                swapOrientation(setup, otherOrientation(setup.Orientation));
                EXPECT_EQ(recognizePreset(setup, list.type), list.afterTurning[std::size_t(i)])
                    << what << ", then turned";
            }
    }
}

// Labels are compared as UTF-8, which the millimetre business card labels need for their × sign.
TEST(QuickSelect, EntryLabels) {
    for (const ListCase& list : kLists) {
        const QStringList labels = buildQuickSelectList(list.unit, list.type, -1).labels;
        ASSERT_EQ(std::size_t(labels.size()), list.labels.size()) << list.name;
        for (std::size_t i = 0; i < list.labels.size(); ++i)
            EXPECT_EQ(labels[qsizetype(i)], QString::fromUtf8(list.labels[i]))
                << list.name << ", entry " << i;
    }
}

// In millimetres and inches these four types have no list: it is empty, choosing fails and leaves
// the setup equal, and nothing is recognised, not even A4.
TEST(QuickSelect, TypesWithoutAListInMillimetresAndInches) {
    for (const std::int32_t unit : {unitMillimeters, unitInches})
        for (const DesignType type :
             {designCdDvdLabels, designJewelCaseInserts, designDvdCaseInserts, designDigitalImages}) {
            EXPECT_TRUE(buildQuickSelectList(unit, type, 0).labels.isEmpty()) << type;
            pageset_t setup = typedSetup(unit, {{textPaperWidth, "210"}, {textPaperHeight, "297"}});
            const pageset_t before = setup;
            EXPECT_FALSE(applyQuickSelect(setup, type, 0)) << type;
            EXPECT_EQ(setup, before);
            EXPECT_EQ(recognizePreset(setup, type), -1) << type;
        }
}

TEST(QuickSelect, TheStoredSelectionOfEachUnitIsShownAgain) {
    // The labels default keeps a separate selection in each unit's record.
    pageset_t setup = defaultPageset(designLabels, unitMillimeters);
    ASSERT_EQ(setup.unitRecord(unitMillimeters).quickSelect, 1);
    ASSERT_EQ(setup.unitRecord(unitInches).quickSelect, 6);
    // Switching to inches shows the inch list with the inch record's own selection.
    const QuickSelectList inches =
        buildQuickSelectList(unitInches, designLabels, setup.unitRecord(unitInches).quickSelect);
    // selected echoes the stored index when it names an entry.
    EXPECT_EQ(inches.selected, 6);
    EXPECT_EQ(inches.labels[6], QStringLiteral("2 x 1 labels, letter-size paper"));
    EXPECT_EQ(buildQuickSelectList(unitMillimeters, designLabels, 1).selected, 1);
    // -1 stays -1, and 10 is past the last of the ten millimetre label entries, so it gives -1
    // too.
    EXPECT_EQ(buildQuickSelectList(unitMillimeters, designLabels, -1).selected, -1);
    EXPECT_EQ(buildQuickSelectList(unitMillimeters, designLabels, 10).selected, -1);
}

TEST(QuickSelect, ChoosingWritesKeepsAndClears) {
    // A photo size in Landscape is written the other way round and found again.
    pageset_t pixels = startingSetup(designDigitalImages, unitPixels, orientationLandscape);
    ASSERT_TRUE(applyQuickSelect(pixels, designDigitalImages, 0));
    EXPECT_EQ(pixels.unitRecord(unitPixels).paperWidth, QStringLiteral("350"));
    EXPECT_EQ(pixels.unitRecord(unitPixels).paperHeight, QStringLiteral("250"));
    EXPECT_EQ(recognizePreset(pixels, designDigitalImages), 0);

    // "Leaderboard" turns a Portrait setup to Landscape.
    pixels.Orientation = orientationPortrait;
    // Leaderboard, 728 x 90, is wider than tall, so it sets Landscape instead of following the
    // setup's orientation.
    ASSERT_TRUE(applyQuickSelect(pixels, designDigitalImages, 3));
    EXPECT_EQ(pixels.Orientation, orientationLandscape);
    EXPECT_EQ(pixels.unitRecord(unitPixels).paperWidth, QStringLiteral("728"));
    EXPECT_EQ(pixels.unitRecord(unitPixels).paperHeight, QStringLiteral("90"));
    // A fixed size matches whatever the orientation says.
    pixels.Orientation = orientationPortrait;
    // With Portrait restored and the texts unchanged, entry 3 is still found.
    EXPECT_EQ(recognizePreset(pixels, designDigitalImages), 3);

    // A4 chosen in Landscape is written narrow side first and the orientation stays.
    pageset_t sheet = startingSetup(designIllustrations, unitMillimeters, orientationLandscape);
    // mm refers into sheet, so the checks below see what choosing wrote; cardWidth and rowFold get
    // values an entry has to keep.
    miry_t& mm = sheet.unitRecord(unitMillimeters);
    mm.cardWidth = QStringLiteral("kept");
    mm.rowFold = 1;
    ASSERT_TRUE(applyQuickSelect(sheet, designIllustrations, 4));
    EXPECT_EQ(sheet.Orientation, orientationLandscape);
    EXPECT_EQ(mm.paperWidth, QStringLiteral("210"));
    EXPECT_EQ(mm.paperHeight, QStringLiteral("297"));
    EXPECT_EQ(mm.leftMargin, QStringLiteral("7"));
    EXPECT_EQ(mm.bottomMargin, QStringLiteral("7"));
    EXPECT_EQ(mm.cardWidth, QStringLiteral("kept"));
    EXPECT_EQ(mm.rowFold, 1); // sheets leave the folds alone
    // The photo sizes clear the margins.
    ASSERT_TRUE(applyQuickSelect(sheet, designIllustrations, 18));
    EXPECT_TRUE(mm.leftMargin.isEmpty());
    EXPECT_TRUE(mm.rightMargin.isEmpty());

    // Card sheets write every field they list, dashes as empty texts, and keep the spare texts.
    pageset_t cards = startingSetup(designPostcards, unitInches, orientationLandscape);
    miry_t& in = cards.unitRecord(unitInches);
    // Every dimension text starts as old, so that kept texts and written ones can be told apart.
    for (int n = 1; n <= kDimensionTextCount; ++n)
        in.text(n) = QStringLiteral("old");
    in.rowFold = 1;
    // Postcards entry 0, 4 x 6 postcards 2 per page, starts in Landscape and sets Portrait.
    ASSERT_TRUE(applyQuickSelect(cards, designPostcards, 0));
    EXPECT_EQ(cards.Orientation, orientationPortrait);
    // One expected text per dimension text number: the entry's paper and card sizes first, then
    // its other values, a dash written as an empty text, and the two spare texts still old.
    const char* written[] = {"8 1/2", "11", "6", "4", "1 1/4", "1",   "1 1/4",
                             "1",     "2",  "1", "1", "",      "old", "old"};
    for (int n = 1; n <= kDimensionTextCount; ++n)
        EXPECT_EQ(in.text(n), QString::fromUtf8(written[n - 1])) << "text " << n;
    // Card sheets clear a fold their entry does not list: rowFold was 1.
    EXPECT_EQ(in.rowFold, 0);
    EXPECT_EQ(in.columnFold, 0);
    // Choosing is not recognising: the index is stored as chosen.
    EXPECT_EQ(in.quickSelect, 0);

    // Entries with a fold set exactly that one.
    pageset_t folded = startingSetup(designGreetingCards, unitMillimeters, orientationPortrait);
    // Entry 1, the horizontal A6 pair, sets Landscape and a row fold only.
    ASSERT_TRUE(applyQuickSelect(folded, designGreetingCards, 1));
    EXPECT_EQ(folded.Orientation, orientationLandscape);
    EXPECT_EQ(folded.unitRecord(unitMillimeters).rowFold, 1);
    EXPECT_EQ(folded.unitRecord(unitMillimeters).columnFold, 0);
    // The other units' records are never touched.
    EXPECT_EQ(folded.unitRecord(unitInches), defaultPageset(designGreetingCards).unitRecord(unitInches));

    // No such entry: nothing changes.
    const pageset_t before = folded;
    // Greeting cards have four entries, so 4 and -1 name none; both fail and the setup stays
    // unchanged.
    EXPECT_FALSE(applyQuickSelect(folded, designGreetingCards, 4));
    EXPECT_FALSE(applyQuickSelect(folded, designGreetingCards, -1));
    EXPECT_EQ(folded, before);
}

TEST(QuickSelect, RecognitionAfterTyping) {
    // The lambda takes the setup by value, so the index recognizePreset stores does not carry into
    // the next check.
    const auto recognised = [](pageset_t setup, DesignType type) { return recognizePreset(setup, type); };

    // Sheets match by paper size either way round, whatever the margins and orientation.
    pageset_t sheet = typedSetup(unitMillimeters, {{textPaperWidth, "297"}, {textPaperHeight, "210"}});
    // 297 x 210 is A4 turned, entry 4; 74 x 105 is A7, entry 7; 105.5 matches nothing, so sizes
    // must match exactly.
    EXPECT_EQ(recognised(sheet, designIllustrations), 4);
    sheet.unitRecord(unitMillimeters).paperWidth = QStringLiteral("74");
    sheet.unitRecord(unitMillimeters).paperHeight = QStringLiteral("105");
    EXPECT_EQ(recognised(sheet, designIllustrations), 7);
    sheet.unitRecord(unitMillimeters).paperHeight = QStringLiteral("105.5");
    EXPECT_EQ(recognised(sheet, designIllustrations), -1);
    // An inch mark and a decimal comma are accepted: 11 x 8.5 is Letter turned.
    pageset_t letter = typedSetup(unitInches, {{textPaperWidth, "11\""}, {textPaperHeight, "8,5"}});
    EXPECT_EQ(recognised(letter, designIllustrations), 0);

    // Retyping a value in another form keeps the entry; inch dashes match 0.
    pageset_t postcard = startingSetup(designPostcards, unitInches, orientationLandscape);
    ASSERT_TRUE(applyQuickSelect(postcard, designPostcards, 0));
    EXPECT_EQ(postcard.Orientation, orientationPortrait);
    miry_t& in = postcard.unitRecord(unitInches);
    // The same 1 1/4 inch margin the entry wrote, typed again as a fraction.
    in.leftMargin = QStringLiteral("1 1/4");
    EXPECT_EQ(recognised(postcard, designPostcards), 0);
    // 1.25 with an inch mark still matches, and 0 matches a field the entry wrote empty, while x
    // below does not.
    in.leftMargin = QStringLiteral("1.25\"");
    in.columnGap = QStringLiteral("0");
    EXPECT_EQ(recognised(postcard, designPostcards), 0);
    in.columnGap = QStringLiteral("x");
    EXPECT_EQ(recognised(postcard, designPostcards), -1);

    // A business card's left margin: 27 mm is no entry, 26 mm is entry 0 again; 26.0 is not a whole
    // number of millimetres.
    pageset_t business = startingSetup(designBusinessCards, unitMillimeters, orientationPortrait);
    ASSERT_TRUE(applyQuickSelect(business, designBusinessCards, 0));
    miry_t& mm = business.unitRecord(unitMillimeters);
    mm.leftMargin = QStringLiteral("27");
    EXPECT_EQ(recognised(business, designBusinessCards), -1);
    mm.leftMargin = QStringLiteral("26");
    EXPECT_EQ(recognised(business, designBusinessCards), 0);
    mm.leftMargin = QStringLiteral("26.0");
    EXPECT_EQ(recognised(business, designBusinessCards), -1);
    mm.leftMargin = QStringLiteral("26");
    // Rows typed as 4.0 are not a whole number either, so the entry no longer matches.
    mm.rows = QStringLiteral("4.0");
    EXPECT_EQ(recognised(business, designBusinessCards), -1);

    // Right and bottom margins and the spare texts take no part; brochures ignore their gaps.
    pageset_t labels = startingSetup(designLabels, unitMillimeters, orientationPortrait);
    ASSERT_TRUE(applyQuickSelect(labels, designLabels, 3));
    // Changes to the right margin, bottom margin and spare text leave entry 3 recognised.
    labels.unitRecord(unitMillimeters).rightMargin = QStringLiteral("99");
    labels.unitRecord(unitMillimeters).bottomMargin = QStringLiteral("x");
    labels.unitRecord(unitMillimeters).spareA = QStringLiteral("1");
    EXPECT_EQ(recognised(labels, designLabels), 3);
    // A row gap counts for labels, unlike for brochures below.
    labels.unitRecord(unitMillimeters).rowGap = QStringLiteral("1");
    EXPECT_EQ(recognised(labels, designLabels), -1);
    pageset_t brochure = startingSetup(designBrochures, unitMillimeters, orientationPortrait);
    ASSERT_TRUE(applyQuickSelect(brochure, designBrochures, 1));
    brochure.unitRecord(unitMillimeters).rowGap = QStringLiteral("5");
    EXPECT_EQ(recognised(brochure, designBrochures), 1);
    // A fold is part of the entry.
    brochure.unitRecord(unitMillimeters).columnFold = 1;
    EXPECT_EQ(recognised(brochure, designBrochures), -1);

    // Pixel sizes that are not whole numbers count as 0.
    pageset_t pixels = typedSetup(unitPixels, {{textPaperWidth, "250.0"}, {textPaperHeight, "350"}});
    // 250.0 counts as 0 pixels, so the size is no longer Small Photo's 250 x 350.
    EXPECT_EQ(recognised(pixels, designIllustrations), -1);
}
