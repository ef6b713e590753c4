/*
 * Builds the Quick select preset lists for a measuring unit and a design type from constant
 * tables. presetList picks the source: picture sizes for Pixels whatever the type, ISO or US
 * sheets for Illustrations, and otherwise the card table registered in kCardLists for that type
 * and unit. Each builder turns its table rows into PresetEntry records: it writes the texts
 * through setText by DimensionText number and builds the label from localized words that are
 * joined by a label function per list.
 */
#include "pagesetup/PresetTables.h"

#include "settings/QtText.h"

#include <span>

namespace kelmora {

namespace {

// This value is neither orientationPortrait nor orientationLandscape; pictureSizes copies it into
// the entry unchanged.
constexpr std::int32_t keep = 0;
constexpr std::int32_t P = orientationPortrait;
constexpr std::int32_t L = orientationLandscape;
constexpr PresetFold none = PresetFold::None;
constexpr PresetFold row = PresetFold::Row;
constexpr PresetFold column = PresetFold::Column;

// ---- Pixels: picture sizes for every design type ----

struct PictureSize {
    // For a photo row, pictureSizes appends the Photo word to this word before adding the size.
    Str name;          // a photo size word (Small, Medium, Large) or the whole name
    bool photo;        // "<size> Photo", written the other way round in Landscape
    const char* width; // portrait order for photos
    const char* height;
    // Set to keep for the three photo sizes and for Button and Square, whose two sides are equal.
    std::int32_t orientation;
};

// clang-format off
constexpr PictureSize kPictureSizes[] = {
    {Str::PresetSmall, true, "250", "350", keep},
    {Str::PresetMedium, true, "350", "500", keep},
    {Str::PresetLarge, true, "500", "700", keep},
    {Str::PresetLeaderboard, false, "728", "90", L},
    {Str::PresetBanner, false, "468", "60", L},
    {Str::PresetHalfBanner, false, "234", "60", L},
    {Str::PresetSkyscraper, false, "120", "600", P},
    {Str::PresetWideSkyscraper, false, "160", "600", P},
    {Str::PresetVerticalBanner, false, "120", "240", P},
    {Str::PresetButton, false, "125", "125", keep},
    {Str::PresetMediumRectangle, false, "300", "250", L},
    {Str::PresetSquare, false, "250", "250", keep},
    {Str::PresetLargeRectangle, false, "336", "280", L},
    {Str::PresetSmallRectangle, false, "180", "150", L},
};
// clang-format on

// ---- Illustrations: sheets and envelopes ----

struct SheetSize {
    // The millimetre labels show only this word, except for Photo rows, which also carry their
    // size.
    Str name;
    const char* width; // narrow side first
    const char* height;
    // Only the two Photo rows in each list have this set to false.
    bool margins; // sets the four margins; otherwise clears them
};

// clang-format off
constexpr SheetSize kIsoSheets[] = {
    {Str::PresetA0, "841", "1189", true},
    {Str::PresetA1, "594", "841", true},
    {Str::PresetA2, "420", "594", true},
    {Str::PresetA3, "297", "420", true},
    {Str::PresetA4Sheet, "210", "297", true},
    {Str::PresetA5, "148", "210", true},
    {Str::PresetA6, "105", "148", true},
    {Str::PresetA7, "74", "105", true},
    {Str::PresetC4, "229", "324", true},
    {Str::PresetC5, "162", "229", true},
    {Str::PresetC6, "114", "162", true},
    {Str::PresetC6C5, "114", "229", true},
    {Str::PresetDL, "110", "220", true},
    {Str::PresetB4, "250", "353", true},
    {Str::PresetB5, "176", "250", true},
    {Str::PresetB6, "125", "176", true},
    {Str::PresetB7, "88", "125", true},
    {Str::PresetB8, "62", "88", true},
    {Str::PresetPhoto, "90", "130", false},
    {Str::PresetPhoto, "130", "180", false},
};
// clang-format on
constexpr const char* kIsoMargin = "7";

// Every inch entry's label shows its size after the name, because sheets() adds it for any unit
// other than millimetres.
constexpr SheetSize kUsSheets[] = {
    {Str::PresetLetter, "8 1/2", "11", true},
    {Str::PresetLegal, "8 1/2", "14", true},
    {Str::PresetExecutive, "7 1/4", "10 1/2", true},
    {Str::PresetLedgerTabloid, "11", "17", true},
    {Str::PresetEnvelope10, "4 1/8", "9 1/2", true},
    {Str::PresetEnvelopeMonarch, "3 7/8", "7 1/2", true},
    {Str::PresetPhoto, "4", "6", false},
    {Str::PresetPhoto, "5", "7", false},
};
// Written into all four margins of each US sheet that has margins set.
constexpr const char* kUsMargin = "1/4";

// ---- Card-like types: sheets of cards ----

// The parts of an entry's label that set it apart from its neighbours; each list joins them with its
// fixed pieces.
struct LabelParts {
    // The trailing space lets the label functions join this prefix directly to the next word.
    const char* prefix = ""; // a size such as "A5 " or "4 x 6 "
    const char* count = "";  // cards per sheet, as in "2 per"
    Str word = Str{};        // Vertical / Horizontal, Business Cards / Vertical cards, Half-fold / Tri-fold
    // Only the business card label functions read this flag.
    bool fold = false;       // "Fold" in business card labels
};

// One card sheet preset. The paper size is not stored here: cardSheets takes A4 or Letter
// according to the list's unit and turns it with this orientation.
struct CardSheet {
    LabelParts label;
    std::int32_t orientation;
    const char* cardWidth;
    const char* cardHeight;
    // cardSheets writes these, in this order, to textLeftMargin through textBottomMargin.
    const char* margins[4]; // left, top, right, bottom
    const char* rows;
    const char* columns;
    // An empty text is written into the entry as an empty string; most inch rows use this for
    // their gaps.
    const char* rowGap;
    const char* columnGap;
    // Copied unchanged into entry.fold.
    PresetFold fold;
};

// Short aliases for the label word used in the card tables.
constexpr Str V = Str::PresetVertical;
constexpr Str H = Str::PresetHorizontal;
constexpr Str BC = Str::DesignBusinessCards;
constexpr Str VC = Str::PresetVerticalCards;

// Labels read: the prefix, the lowercase Postcards word, then ", ", the count with the Per word,
// and the A4 and Page words.
constexpr CardSheet kPostcardsMm[] = {
    {{"A5 ", "2"}, P, "210", "148", {"0", "0", "0", "0"}, "2", "1", "0", "0", none},
    {{"A6 ", "4"}, P, "105", "148", {"0", "0", "0", "0"}, "2", "2", "0", "0", none},
    {{"210 x 99 ", "3"}, P, "210", "99", {"0", "0", "0", "0"}, "3", "1", "0", "0", none},
};

// The first and third rows share a label and differ only in a column or row fold; the same holds
// for the second and fourth.
constexpr CardSheet kGreetingCardsMm[] = {
    {{"A6 ", "2", V}, P, "105", "148", {"0", "0", "0", "0"}, "2", "2", "0", "0", column},
    {{"A6 ", "2", H}, L, "148", "105", {"0", "0", "0", "0"}, "2", "2", "0", "0", row},
    {{"A6 ", "2", V}, P, "105", "148", {"0", "0", "0", "0"}, "2", "2", "0", "0", row},
    {{"A6 ", "2", H}, L, "148", "105", {"0", "0", "0", "0"}, "2", "2", "0", "0", column},
};

// The size prefix of the 85 x 54 business cards is written with a multiplication sign.
constexpr const char* k85x54 = "85 \u00d7 54 ";
// Each vertical-card row mirrors a business card row: the card sides, the left and top margins,
// rows and columns and the fold are exchanged, and the orientation becomes Landscape.
constexpr CardSheet kBusinessCardsMm[] = {
    {{"A8 ", "8", BC}, P, "74", "52", {"26", "25", "0", "0"}, "4", "2", "10", "10", none},
    {{"A8 ", "10", BC}, P, "74", "52", {"31", "18", "0", "0"}, "5", "2", "0", "0", none},
    {{"A8 ", "5", BC, true}, P, "74", "52", {"31", "18", "0", "0"}, "5", "2", "0", "0", column},
    {{"A8 ", "8", VC}, L, "52", "74", {"25", "26", "0", "0"}, "2", "4", "10", "10", none},
    {{"A8 ", "10", VC}, L, "52", "74", {"18", "31", "0", "0"}, "2", "5", "0", "0", none},
    {{"A8 ", "5", VC, true}, L, "52", "74", {"18", "31", "0", "0"}, "2", "5", "0", "0", row},
    {{k85x54, "8", BC}, P, "85", "54", {"15", "25", "0", "0"}, "4", "2", "10", "10", none},
    {{k85x54, "10", BC}, P, "85", "54", {"20", "14", "0", "0"}, "5", "2", "0", "0", none},
    {{k85x54, "5", BC, true}, P, "85", "54", {"20", "14", "0", "0"}, "5", "2", "0", "0", column},
    {{k85x54, "8", VC}, L, "54", "85", {"25", "15", "0", "0"}, "2", "4", "10", "10", none},
    {{k85x54, "10", VC}, L, "54", "85", {"14", "20", "0", "0"}, "2", "5", "0", "0", none},
    {{k85x54, "5", VC, true}, L, "54", "85", {"14", "20", "0", "0"}, "2", "5", "0", "0", row},
};

// labelsMm builds these labels from the card size, so LabelParts stays empty. For example 5
// columns × 40 + 5 + 5 = 210, the A4 narrow side.
constexpr CardSheet kLabelsMm[] = {
    {{}, P, "20", "10", {"5", "9", "5", "9"}, "28", "10", "0", "0", none},
    {{}, P, "37", "18", {"13", "5", "13", "5"}, "16", "5", "0", "0", none},
    {{}, P, "40", "20", {"5", "9", "5", "9"}, "14", "5", "0", "0", none},
    {{}, P, "50", "30", {"5", "14", "5", "14"}, "9", "4", "0", "0", none},
    {{}, P, "60", "40", {"15", "9", "15", "9"}, "7", "3", "0", "0", none},
    {{}, P, "80", "50", {"25", "24", "25", "24"}, "5", "2", "0", "0", none},
    {{}, P, "100", "60", {"5", "29", "5", "29"}, "4", "2", "0", "0", none},
    {{}, P, "100", "70", {"5", "9", "5", "9"}, "4", "2", "0", "0", none},
    {{}, P, "100", "80", {"5", "29", "5", "29"}, "3", "2", "0", "0", none},
    {{}, P, "100", "90", {"5", "14", "5", "14"}, "3", "2", "0", "0", none},
};

// Both brochures write three rows in millimetres.
constexpr CardSheet kBrochuresMm[] = {
    {{"", "", Str::PresetHalfFold}, P, "210", "148", {"0", "0", "0", "0"}, "3", "1", "0", "0", row},
    {{"", "", Str::PresetTriFold}, P, "210", "99", {"0", "0", "0", "0"}, "3", "1", "0", "0", row},
};

// tentCardsMm ignores the prefix and uses only the count.
constexpr CardSheet kTentCardsMm[] = {
    {{"", "2"}, P, "190", "69", {"10", "10", "10", "10"}, "4", "1", "0", "0", row},
    {{"", "3"}, P, "190", "46", {"10", "10", "10", "10"}, "6", "1", "0", "0", row},
};

// The second row leaves every margin and gap empty.
constexpr CardSheet kPostcardsIn[] = {
    {{"4 x 6 ", "2"}, P, "6", "4", {"1 1/4", "1", "1 1/4", "1"}, "2", "1", "1", "", none},
    {{"5 1/2 x 4 1/4 ", "4"}, L, "5 1/2", "4 1/4", {"", "", "", ""}, "2", "2", "", "", none},
};

// The labels end with the lowercase Vertical or Horizontal word taken from `word`.
constexpr CardSheet kGreetingCardsIn[] = {
    {{"4 1/4 x 5 1/2 ", "2", V}, P, "4 1/4", "5 1/2", {"", "", "", ""}, "2", "2", "", "", column},
    {{"5 1/2 x 4 1/4 ", "2", H}, L, "5 1/2", "4 1/4", {"", "", "", ""}, "2", "2", "", "", row},
    {{"4 1/4 x 5 1/2 ", "2", V}, P, "4 1/4", "5 1/2", {"", "", "", ""}, "2", "2", "", "", row},
    {{"5 1/2 x 4 1/4 ", "2", H}, L, "5 1/2", "4 1/4", {"", "", "", ""}, "2", "2", "", "", column},
};

// Business card labels: "Business Cards", or "Vertical", "Fold" or "Fold vertical" before "business
// cards"; `word` is Vertical where the label says so.
constexpr CardSheet kBusinessCardsIn[] = {
    {{"", "8"}, P, "3 1/2", "2", {"1/2", "3/4", "1/2", "3/4"}, "4", "2", "1/2", "1/2", none},
    {{"", "10"}, P, "3 1/2", "2", {"3/4", "1/2", "3/4", "3/4"}, "5", "2", "", "", none},
    {{"", "12"}, L, "3 1/2", "2", {"1/4", "1/4", "1/4", "1/4"}, "4", "3", "", "", none},
    {{"", "8", V}, L, "2", "3 1/2", {"3/4", "1/2", "3/4", "1/2"}, "2", "4", "1/2", "1/2", none},
    {{"", "10", V}, L, "2", "3 1/2", {"1/2", "3/4", "3/4", "3/4"}, "2", "5", "", "", none},
    {{"", "12", V}, P, "2", "3 1/2", {"1/4", "1/4", "1/4", "1/4"}, "3", "4", "", "", none},
    {{"", "5", Str{}, true}, P, "3 1/2", "2", {"3/4", "1/2", "3/4", "3/4"}, "5", "2", "", "", column},
    {{"", "5", V, true}, L, "2", "3 1/2", {"1/2", "3/4", "3/4", "3/4"}, "2", "5", "", "", row},
};

// labelsIn names each entry by its card size, for example "1/2 x 1/4" followed by the lowercase
// Labels word and the Letter paper word.
constexpr CardSheet kLabelsIn[] = {
    {{}, P, "1/2", "1/4", {"1/4", "1/4", "1/4", "1/4"}, "42", "16", "", "", none},
    {{}, P, "3/4", "1/4", {"1/2", "1/4", "1/2", "1/4"}, "42", "10", "", "", none},
    {{}, P, "1", "1/2", {"1/4", "1/4", "1/4", "1/4"}, "21", "8", "", "", none},
    {{}, P, "1 1/4", "3/4", {"1/2", "1/4", "1/2", "1/4"}, "14", "6", "", "", none},
    {{}, P, "1 1/2", "3/4", {"1/2", "1/4", "1/2", "1/4"}, "14", "5", "", "", none},
    {{}, P, "1 3/4", "3/4", {"3/4", "1/4", "3/4", "1/4"}, "14", "4", "", "", none},
    {{}, P, "2", "1", {"1/4", "1/2", "1/4", "1/2"}, "10", "4", "", "", none},
    {{}, P, "2 1/2", "1 1/4", {"1/2", "1/2", "1/2", "1/2"}, "8", "3", "", "", none},
    {{}, P, "3", "1 1/2", {"1 1/4", "1/4", "1 1/4", "1/4"}, "7", "2", "", "", none},
};

// These labels use the Half-fold or Tri-fold word as it is, not lowercased.
constexpr CardSheet kBrochuresIn[] = {
    {{"", "", Str::PresetHalfFold}, P, "8 1/2", "5 1/2", {"", "", "", ""}, "2", "1", "", "", row},
    {{"", "", Str::PresetTriFold}, P, "8 1/2", "3 2/3", {"", "", "", ""}, "3", "1", "", "", row},
};

// tentCardsIn labels these rows by card size, so the count is never read.
constexpr CardSheet kTentCardsIn[] = {
    {{}, P, "8 1/2", "2 1/2", {"", "1/2", "", "1/2"}, "4", "1", "", "", row},
    {{}, L, "11", "3 1/2", {"", "3/4", "", "3/4"}, "2", "1", "", "", row},
};

// ---- Labels ----

QString word(Str id) {
    // The localized text of a word for the user interface.
    return uiText(id);
}

QString lower(Str id) {
    // Lowercased so that the word can stand inside a label after its first word.
    return uiText(id).toLower();
}

QString latin(const char* text) {
    // The table texts are decoded as UTF-8 so that the multiplication sign in k85x54 survives.
    return QString::fromUtf8(text);
}

QString perSheet(const LabelParts& parts) {
    // Yields the count and the Per word only; each caller appends the paper and Page words.
    return latin(parts.count) + u' ' + word(Str::PresetPer);
}

QString sizeText(const char* width, const char* height) {
    // Joins the sizes with a plain letter x, unlike the × in k85x54.
    return latin(width) + QStringLiteral(" x ") + latin(height);
}

using LabelOf = QString (*)(const CardSheet&);

QString postcardsMm(const CardSheet& e) {
    return latin(e.label.prefix) + lower(Str::DesignPostcards) + u',' + u' ' + perSheet(e.label) + u' ' +
           word(Str::PresetA4) + u' ' + word(Str::PresetPage);
}

QString greetingCardsMm(const CardSheet& e) {
    // Starts from the postcard millimetre label and appends ", " and the lowercase `word`.
    return postcardsMm(e) + u',' + u' ' + lower(e.label.word);
}

QString businessCardsMm(const CardSheet& e) {
    QString label = latin(e.label.prefix);
    // The lowercase Fold word goes between the size prefix and the card word.
    if (e.label.fold)
        label += lower(Str::PresetFold) + u' ';
    return label + lower(e.label.word) + u',' + u' ' + perSheet(e.label) + u' ' + word(Str::PresetPage);
}

QString labelsMm(const CardSheet& e) {
    // Gives the same "W x H" form as sizeText, written out character by character.
    return latin(e.cardWidth) + u' ' + u'x' + u' ' + latin(e.cardHeight) + u' ' + lower(Str::DesignLabels) +
           u',' + u' ' + word(Str::PresetA4Paper);
}

QString brochuresMm(const CardSheet& e) {
    return word(e.label.word) + u' ' + lower(Str::DesignBrochures) + u',' + u' ' + word(Str::PresetA4Paper);
}

QString tentCardsMm(const CardSheet& e) {
    return word(Str::DesignTentCards) + u',' + u' ' + perSheet(e.label) + u' ' + word(Str::PresetA4) + u' ' +
           word(Str::PresetPage);
}

QString postcardsIn(const CardSheet& e) {
    return latin(e.label.prefix) + lower(Str::DesignPostcards) + u',' + u' ' + perSheet(e.label) + u' ' +
           word(Str::PresetPage);
}

QString greetingCardsIn(const CardSheet& e) {
    return latin(e.label.prefix) + lower(Str::DesignGreetingCards) + u',' + u' ' + perSheet(e.label) + u' ' +
           word(Str::PresetPage) + u',' + u' ' + lower(e.label.word);
}

// Four cases: plain Business Cards word; Vertical, Fold, or Fold vertical before the lowercase
// card word. For example {"", "5", V, true} gives the Fold word, "vertical", "business cards",
// then ", 5" with the Per and Page words.
QString businessCardsIn(const CardSheet& e) {
    QString kind;
    if (!e.label.fold && e.label.word == Str{})
        kind = word(Str::DesignBusinessCards);
    else if (!e.label.fold)
        kind = word(Str::PresetVertical) + u' ' + lower(Str::DesignBusinessCards);
    else if (e.label.word == Str{})
        kind = word(Str::PresetFold) + u' ' + lower(Str::DesignBusinessCards);
    else
        kind = word(Str::PresetFold) + u' ' + lower(Str::PresetVertical) + u' ' +
               lower(Str::DesignBusinessCards);
    return kind + u',' + u' ' + perSheet(e.label) + u' ' + word(Str::PresetPage);
}

QString labelsIn(const CardSheet& e) {
    return sizeText(e.cardWidth, e.cardHeight) + u' ' + lower(Str::DesignLabels) + u',' + u' ' +
           word(Str::PresetLetterPaper);
}

QString brochuresIn(const CardSheet& e) {
    return word(e.label.word) + u' ' + lower(Str::DesignBrochures) + u',' + u' ' +
           word(Str::PresetLetterPaper);
}

QString tentCardsIn(const CardSheet& e) {
    // Labelled by card size, for example the Tent Cards word and then "8 1/2 x 2 1/2".
    return word(Str::DesignTentCards) + u' ' + sizeText(e.cardWidth, e.cardHeight);
}

// ---- The lists ----

struct CardList {
    DesignType type;
    std::int32_t unit;
    // A view of one of the constexpr tables above.
    std::span<const CardSheet> entries;
    LabelOf label;
    // This flag and the next are copied into the PresetList; compareGaps is false only for the
    // brochure lists.
    bool bothOrientations;
    bool compareGaps;
};

// One row for each card type and unit; presetList scans it in order and takes the first row whose
// type and unit match.
const CardList kCardLists[] = {
    {designPostcards, unitMillimeters, kPostcardsMm, postcardsMm, true, true},
    {designGreetingCards, unitMillimeters, kGreetingCardsMm, greetingCardsMm, false, true},
    {designBusinessCards, unitMillimeters, kBusinessCardsMm, businessCardsMm, false, true},
    {designLabels, unitMillimeters, kLabelsMm, labelsMm, true, true},
    {designBrochures, unitMillimeters, kBrochuresMm, brochuresMm, true, false},
    {designTentCards, unitMillimeters, kTentCardsMm, tentCardsMm, false, true},
    {designPostcards, unitInches, kPostcardsIn, postcardsIn, true, true},
    {designGreetingCards, unitInches, kGreetingCardsIn, greetingCardsIn, false, true},
    {designBusinessCards, unitInches, kBusinessCardsIn, businessCardsIn, false, true},
    {designLabels, unitInches, kLabelsIn, labelsIn, true, true},
    {designBrochures, unitInches, kBrochuresIn, brochuresIn, true, false},
    {designTentCards, unitInches, kTentCardsIn, tentCardsIn, false, true},
};

// The sheet every card list prints on: A4 or US letter, turned with the entry.
struct Paper {
    // The paper sides in table text. cardSheets puts the narrow side first for Portrait, so
    // Landscape A4 has width 297 and height 210.
    const char* narrow;
    const char* wide;
};
constexpr Paper kA4{"210", "297"};
constexpr Paper kLetter{"8 1/2", "11"};

// n is a 1-based DimensionText number; texts that no builder writes keep the value PresetEntry
// gives them.
void setText(PresetEntry& entry, int n, const char* text) {
    entry.texts[n - 1] = latin(text);
}

// The same list for every design type; only the paper width and height texts are written.
PresetList pictureSizes() {
    PresetList list;
    list.unit = unitPixels;
    list.matching = PresetMatching::PictureSizes;
    for (const PictureSize& size : kPictureSizes) {
        PresetEntry entry;
        // A photo row gives the size word followed by the Photo word; other rows use the name
        // alone.
        const QString name = size.photo ? word(size.name) + u' ' + word(Str::PresetPhoto) : word(size.name);
        entry.label = name + u' ' + sizeText(size.width, size.height);
        entry.orientation = size.orientation;
        setText(entry, textPaperWidth, size.width);
        setText(entry, textPaperHeight, size.height);
        // Only the photo entries follow the orientation.
        entry.followsOrientation = size.photo;
        list.entries.push_back(entry);
    }
    return list;
}

PresetList sheets(std::int32_t unit) {
    const bool mm = unit == unitMillimeters;
    // A unit other than millimetres falls through to the US list; presetList sends only Inches
    // here.
    const std::span<const SheetSize> sizes = mm ? std::span<const SheetSize>(kIsoSheets) : kUsSheets;
    const char* margin = mm ? kIsoMargin : kUsMargin;
    PresetList list;
    list.unit = unit;
    list.matching = PresetMatching::Sheets;
    for (const SheetSize& size : sizes) {
        PresetEntry entry;
        // Inch labels always show the size; millimetre labels show it only for Photo, as the Photo
        // word, " - ", then the size; all others show the name alone.
        if (!mm)
            entry.label = word(size.name) + u' ' + sizeText(size.width, size.height);
        else if (size.name == Str::PresetPhoto)
            entry.label = word(Str::PresetPhoto) + u' ' + u'-' + u' ' + sizeText(size.width, size.height);
        else
            entry.label = word(size.name);
        setText(entry, textPaperWidth, size.width);
        setText(entry, textPaperHeight, size.height);
        // All four margins are written in both cases, so an entry without margins carries empty
        // texts.
        for (const int n : {textLeftMargin, textTopMargin, textRightMargin, textBottomMargin})
            setText(entry, n, size.margins ? margin : "");
        list.entries.push_back(entry);
    }
    return list;
}

PresetList cardSheets(const CardList& cards) {
    // Millimetres use A4; any other unit, in practice Inches, uses Letter.
    const Paper paper = cards.unit == unitMillimeters ? kA4 : kLetter;
    PresetList list;
    list.unit = cards.unit;
    list.matching = PresetMatching::Cards;
    list.bothOrientations = cards.bothOrientations;
    list.compareGaps = cards.compareGaps;
    for (const CardSheet& sheet : cards.entries) {
        PresetEntry entry;
        entry.label = cards.label(sheet);
        entry.orientation = sheet.orientation;
        // Any orientation other than Portrait counts as Landscape here.
        const bool portrait = sheet.orientation == orientationPortrait;
        setText(entry, textPaperWidth, portrait ? paper.narrow : paper.wide);
        setText(entry, textPaperHeight, portrait ? paper.wide : paper.narrow);
        setText(entry, textCardWidth, sheet.cardWidth);
        setText(entry, textCardHeight, sheet.cardHeight);
        setText(entry, textLeftMargin, sheet.margins[0]);
        setText(entry, textTopMargin, sheet.margins[1]);
        setText(entry, textRightMargin, sheet.margins[2]);
        setText(entry, textBottomMargin, sheet.margins[3]);
        setText(entry, textRows, sheet.rows);
        setText(entry, textColumns, sheet.columns);
        setText(entry, textRowGap, sheet.rowGap);
        setText(entry, textColumnGap, sheet.columnGap);
        // The fold kind from the table row; the rows and columns texts above say which cards it
        // joins.
        entry.fold = sheet.fold;
        list.entries.push_back(entry);
    }
    return list;
}

} // namespace

// The order of checks matters: Pixels returns picture sizes before the type is looked at, so every
// design type gets them.
PresetList presetList(std::int32_t unit, DesignType type) {
    if (unit == unitPixels)
        return pictureSizes();
    // For an unknown unit this returns a default-built list; its unit and matching are not set
    // here.
    if (unit != unitMillimeters && unit != unitInches)
        return {};
    if (type == designIllustrations)
        return sheets(unit);
    for (const CardList& cards : kCardLists)
        if (cards.type == type && cards.unit == unit)
            return cardSheets(cards);
    // A design type without a card list for this unit gets no entries, but the list still names
    // its unit and Cards matching.
    PresetList empty;
    empty.unit = unit;
    empty.matching = PresetMatching::Cards;
    return empty;
}

} // namespace kelmora
