// The user's custom weights, patterns, angles, font sizes and shadows: defaults, the rules that decide
// whether a stored entry is taken, and their keys and value names in the store.

#include "settings/CustomLists.h"
#include "settings/Params.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelmora;

namespace {

// Screen of 96 dots per inch on both axes, so one millimetre is 96 / 25.4, about 3.78 pixels.
// kPxPerMm is the same ratio handed to the parse functions, and every pixel figure below comes
// from it.
const ScreenResolution kScreen{96.0, 96.0};
const double kPxPerMm = 96.0 / 25.4;

// Fixes the decimal separator to a dot so that loading does not depend on the locale of the
// machine running the tests.
ParamsOptions dotSeparator() {
    ParamsOptions options;
    options.decimalSeparator = QLatin1Char('.');
    return options;
}

// Builds a TParams over the store, which loads the lists from it, and returns a copy of them. The
// TParams is destroyed on return, so anything it writes back on destruction lands in the same
// store.
CustomLists loadedLists(RegistryStore& store) {
    TParams params(store, kScreen, dotSeparator());
    return params.lists;
}

// The lists as loaded from an empty store. They are the reference for entries that a stored value
// must leave untouched.
CustomLists defaultLists() {
    RegistryStore store;
    return loadedLists(store);
}

// Both helpers pass the sub key through registryKey, the path the loader reads, so each test
// writes exactly where an entry is looked up.
void putString(RegistryStore& store, const QString& subKey, const QString& name, const QString& value) {
    store.writeString(registryKey(subKey), name, value);
}

void putInteger(RegistryStore& store, const QString& subKey, const QString& name, std::int32_t value) {
    store.writeInteger(registryKey(subKey), name, value);
}

} // namespace

// The stored "units" and "angles" are set to 2 first, so each default entry shows that it takes
// its unit from those settings. Names carry a letter that starts at A for entry 1.
TEST(CustomLists, DefaultsAreNamedByLetterAndNotPresent) {
    RegistryStore store;
    store.writeInteger(kSettingsKey, QStringLiteral("units"), 2);
    store.writeInteger(kSettingsKey, QStringLiteral("angles"), 2);
    const CustomLists lists = loadedLists(store);
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        // Entry 1 gives A, entry 2 gives B, and so on, the same letters that end value names such
        // as nameA in the store.
        const QString letter(QChar(u'A' + entry - 1));
        const custThicknessRec_t& weight = lists.weights[entry - 1];
        EXPECT_EQ(weight.name, QStringLiteral("Weight ") + letter);
        EXPECT_EQ(weight.valueText, QStringLiteral("0"));
        EXPECT_EQ(weight.unit, 2);
        EXPECT_FALSE(weight.present);
        const custPatternRec_t& pattern = lists.patterns[entry - 1];
        EXPECT_EQ(pattern.name, QStringLiteral("Pattern ") + letter);
        // A fresh pattern holds "0" in its first length text and empty strings in the rest, with a
        // count of zero.
        EXPECT_EQ(pattern.texts[0], QStringLiteral("0"));
        EXPECT_TRUE(pattern.texts[1].isEmpty());
        EXPECT_EQ(pattern.unit, 2);
        EXPECT_EQ(pattern.count, 0);
        EXPECT_FALSE(pattern.present);
        EXPECT_EQ(lists.lineAngles[entry - 1].name, QStringLiteral("Angle ") + letter);
        EXPECT_EQ(lists.lineAngles[entry - 1].unit, 2);
        EXPECT_EQ(lists.textAngles[entry - 1].name, QStringLiteral("Angle ") + letter);
        EXPECT_EQ(lists.fontSizes[entry - 1].name, QStringLiteral("Size ") + letter);
        EXPECT_FALSE(lists.fontSizes[entry - 1].present);
        const custShadowRec_t& shadow = lists.shadows[entry - 1];
        EXPECT_EQ(shadow.name, QStringLiteral("Shadow ") + letter);
        // Every default shadow has elevation, fade and lightness of 85 and is not shown.
        EXPECT_EQ((std::array{shadow.elevation, shadow.fade, shadow.lightness}), (std::array{85, 85, 85}));
        EXPECT_FALSE(shadow.shown);
    }
}

// parseWeight returns whether the text is accepted and then fills widthMm and widthPx. Unit 1 is
// pixels, 2 millimetres and 3 inches, and 4 is rejected. It takes the absolute value, accepts
// fractions with an optional inch mark and a leading comma, and rejects widths over 100 mm.
TEST(CustomLists, ParseWeightConvertsEachUnit) {
    const struct {
        const char* text;
        std::int32_t unit;
        bool ok;
        double mm;
        std::int32_t px;
    } cases[] = {
        {"0.5", 3, true, 12.7, 48}, // round(12.7 x 96 / 25.4)
        {"1/2\"", 3, true, 12.7, 48},
        {"-0.5", 2, true, 0.5, 2},          // the absolute value
        {"10", 1, true, 10 / kPxPerMm, 10}, // pixels stay whole
        {"2.4", 1, true, 2 / kPxPerMm, 2},
        {"0", 2, false, 0, 0},
        {"3/0", 2, false, 0, 0}, // a zero denominator is an error
        {"0.1", 2, true, 0.1, 1}, // thinner than a pixel: kept, drawn one pixel wide
        {"0.2", 1, true, 1 / kPxPerMm, 1},
        {"100", 2, true, 100, 378},
        {"101", 2, false, 0, 0}, // over the cap
        {"1e300", 2, false, 0, 0},
        {",5", 2, true, 0.5, 2},
        {"", 2, false, 0, 0},
        {"thick", 2, false, 0, 0},
        {"1", 4, false, 0, 0},
    };
    // For "0.5" in unit 3: 0.5 x 25.4 = 12.7 mm, and 12.7 x 96 / 25.4 = 48 px. For "2.4" in unit 1
    // the pixels round to 2, and widthMm is taken back from those 2 pixels. A width under one
    // pixel, such as 0.1 mm at about 0.38 px, still gives 1.
    for (const auto& c : cases) {
        custThicknessRec_t weight;
        weight.valueText = QString::fromUtf8(c.text);
        weight.unit = c.unit;
        EXPECT_EQ(parseWeight(weight, kPxPerMm), c.ok) << c.text;
        // The width fields are not checked after a rejection, so the test makes no claim about
        // what a failed parse leaves in them.
        if (!c.ok)
            continue;
        // The 1e-12 tolerance absorbs floating error from the conversion. For example, 100 mm is
        // 377.95 px, which rounds to 378.
        EXPECT_NEAR(weight.widthMm, c.mm, 1e-12) << c.text;
        EXPECT_EQ(weight.widthPx, c.px) << c.text;
    }
}

// parsePattern counts the length texts from the first one and stops at the first empty or zero
// text. The pattern is accepted only when a non-zero first dash and a non-zero first space lead
// it. {"4","2","","1"} therefore counts 2, while {"5","0","5"} is rejected.
TEST(CustomLists, ParsePatternCountsLeadingLengths) {
    const struct {
        std::vector<const char*> texts;
        std::int32_t unit;
        bool ok;
        std::int32_t count;
    } cases[] = {
        {{"4", "2", "", "1"}, 2, true, 2},
        {{"4", "2", "0", "3"}, 2, true, 2},
        {{"4", "2", "4", "2", "1", "1"}, 1, true, 6},
        {{"0", "2"}, 2, false, 0},      // a first dash of zero removes the pattern
        {{"5", "0", "5"}, 2, false, 1}, // no first space
        {{"4"}, 2, false, 1},
        {{"x", "2"}, 2, false, 0},
    };
    for (const auto& c : cases) {
        custPatternRec_t pattern;
        pattern.unit = c.unit;
        // Slots past the given texts keep their fresh defaults.
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            pattern.texts[i] = QString::fromUtf8(c.texts[i]);
        EXPECT_EQ(parsePattern(pattern, kPxPerMm), c.ok) << c.texts.front() << "...";
        if (c.ok) {
            EXPECT_EQ(pattern.count, c.count) << c.texts.front() << "...";
        }
    }
    // In unit 3, "1/4" is 6.35 mm, and 6.35 x 96 / 25.4 = 24 px. "1/8" gives 12 px, and the first
    // slot after the counted lengths stays at 0 px.
    custPatternRec_t inches;
    inches.unit = 3;
    inches.texts = {QStringLiteral("1/4"), QStringLiteral("1/8")};
    ASSERT_TRUE(parsePattern(inches, kPxPerMm));
    EXPECT_DOUBLE_EQ(inches.lengthsMm[0], 6.35);
    EXPECT_EQ(inches.lengthsPx[0], 24);
    EXPECT_EQ(inches.lengthsPx[1], 12);
    EXPECT_EQ(inches.lengthsPx[2], 0);
}

// For angles, unit 1 is degrees and unit 2 radians, and the result is reduced into [0, 360) with
// no negative zero. For font sizes only a whole number of points is taken, as its absolute value;
// zero, exponent forms and values as large as 99999999999 are rejected.
TEST(CustomLists, AnglesBecomeDegreesBelow360AndSizesWholePoints) {
    using K = DirectionKind;
    const struct {
        const char* text;
        std::int32_t unit;
        K kind;
        bool ok;
        double value;
    } cases[] = {
        {"-90", 1, K::Angle, true, 270},
        {"720", 1, K::Angle, true, 0},
        {"-720", 1, K::Angle, true, 0},
        {"0", 1, K::Angle, true, 0},
        {"3.14159265358979", 2, K::Angle, true, 180},
        {"-1e-20", 1, K::Angle, true, 0},
        {"1e300", 1, K::Angle, true, std::fmod(1e300, 360.0)}, // a remainder: no loop of 1e298 steps
        {"1/0", 1, K::Angle, false, 0},
        {"  ", 1, K::Angle, false, 0},
        {"12", 1, K::FontSize, true, 12},
        {"-14", 1, K::FontSize, true, 14},
        {"12.5", 1, K::FontSize, false, 0},
        {"0", 1, K::FontSize, false, 0},
        {"99999999999", 1, K::FontSize, false, 0},
        {"1e2", 1, K::FontSize, false, 0},
    };
    // -90 becomes 270 and -720 becomes 0. Pi radians, given as 3.14159265358979, gives 180 within
    // 1e-9. -1e-20 must come out as +0, which the signbit check would catch if it were -0.
    for (const auto& c : cases) {
        custDirectionRec_t entry;
        entry.valueText = QString::fromUtf8(c.text);
        entry.unit = c.unit;
        EXPECT_EQ(parseAngleOrSize(entry, c.kind), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(entry.value, c.value, 1e-9) << c.text;
            EXPECT_FALSE(std::signbit(entry.value)) << c.text;
        }
    }
}

// The loader applies the same rules as the edit pages. Radians become degrees and a negative
// degree wraps. A value the rules reject leaves the entry not present instead of keeping the
// stored text.
TEST(CustomLists, StoredEntriesLoadByTheRulesThePagesSaveBy) {
    // Values no page would have accepted, as an older version or a hand-edited file left them.
    RegistryStore store;
    // Each call writes the name, value and unit of entry A under one sub key. The font size
    // 1000000000 is rejected as too large, and the weight 1/0 is rejected for its zero
    // denominator.
    const auto put = [&](const QString& key, const char* value, std::int32_t unit) {
        putString(store, key, QStringLiteral("nameA"), QStringLiteral("Stored"));
        putString(store, key, QStringLiteral("valueA"), QString::fromUtf8(value));
        putInteger(store, key, QStringLiteral("unitsA"), unit);
    };
    put(kCustomDirectionsKey, "3.14159265358979", 2);
    put(kCustomAnglesKey, "-30", 1);
    put(kCustomSizesKey, "1000000000", 1);
    put(kCustomWidthsKey, "1/0", 2);
    const CustomLists lists = loadedLists(store);
    EXPECT_NEAR(lists.lineAngles[0].value, 180, 1e-9);
    // -30 degrees wraps to 330, which is a whole number, so an exact comparison holds.
    EXPECT_EQ(lists.textAngles[0].value, 330);
    EXPECT_FALSE(lists.fontSizes[0].present);
    EXPECT_FALSE(lists.weights[0].present);
}

// Each case starts from an empty store, writes one entry A, loads the lists, and checks only
// whether that one entry came out present.
TEST(CustomLists, StoredEntriesAreTakenOnlyWhenTheyMakeSense) {
    const auto weight = [](RegistryStore& s, const char* name, const char* value, std::int32_t unit) {
        putString(s, kCustomWidthsKey, QStringLiteral("nameA"), QString::fromUtf8(name));
        putString(s, kCustomWidthsKey, QStringLiteral("valueA"), QString::fromUtf8(value));
        putInteger(s, kCustomWidthsKey, QStringLiteral("unitsA"), unit);
    };
    // All twelve length texts of entry A are written, the third to twelfth as empty strings. The
    // valueA7 case shows that a single missing text makes the load reject the entry.
    const auto pattern = [](RegistryStore& s, const char* first, std::int32_t unit) {
        putString(s, kCustomPatternsKey, QStringLiteral("nameA"), QStringLiteral("Dashes"));
        putInteger(s, kCustomPatternsKey, QStringLiteral("unitsA"), unit);
        putString(s, kCustomPatternsKey, QStringLiteral("valueA1"), QString::fromUtf8(first));
        putString(s, kCustomPatternsKey, QStringLiteral("valueA2"), QStringLiteral("2"));
        for (int n = 3; n <= 12; ++n)
            putString(s, kCustomPatternsKey, QStringLiteral("valueA%1").arg(n), QString());
    };
    const auto angle = [](RegistryStore& s, const QString& key, const char* value, std::int32_t unit) {
        putString(s, key, QStringLiteral("nameA"), QStringLiteral("Steep"));
        putString(s, key, QStringLiteral("valueA"), QString::fromUtf8(value));
        putInteger(s, key, QStringLiteral("unitsA"), unit);
    };
    using Fill = std::function<void(RegistryStore&)>;
    using Present = std::function<bool(const CustomLists&)>;
    // present is compared with 1, so these predicates also require the loader to set exactly 1.
    const Present weightA = [](const CustomLists& l) { return l.weights[0].present == 1; };
    const Present patternA = [](const CustomLists& l) { return l.patterns[0].present == 1; };
    const Present lineAngleA = [](const CustomLists& l) { return l.lineAngles[0].present == 1; };
    const Present sizeA = [](const CustomLists& l) { return l.fontSizes[0].present == 1; };
    const struct {
        const char* what;
        Fill fill;
        Present present;
        bool expected;
    } cases[] = {
        {"weight", [&](RegistryStore& s) { weight(s, "Fine", "0.2", 2); }, weightA, true},
        {"weight without a name", [&](RegistryStore& s) { weight(s, "  ", "0.2", 2); }, weightA, false},
        {"weight of zero", [&](RegistryStore& s) { weight(s, "Fine", "0", 2); }, weightA, false},
        {"weight in an unknown unit", [&](RegistryStore& s) { weight(s, "Fine", "0.2", 4); }, weightA, false},
        {"weight without its unit",
         [&](RegistryStore& s) {
             // Removing unitsA after writing it leaves a name and value with no unit, which the
             // loader rejects.
             weight(s, "Fine", "0.2", 2);
             s.deleteValue(registryKey(kCustomWidthsKey), QStringLiteral("unitsA"));
         },
         weightA, false},
        {"weight with its unit as text",
         [&](RegistryStore& s) {
             weight(s, "Fine", "0.2", 2);
             // Overwriting unitsA with the text "2" shows that the unit is only taken when it is
             // stored as an integer.
             putString(s, kCustomWidthsKey, QStringLiteral("unitsA"), QStringLiteral("2"));
         },
         weightA, false},
        {"pattern", [&](RegistryStore& s) { pattern(s, "4", 2); }, patternA, true},
        {"pattern whose first dash is zero", [&](RegistryStore& s) { pattern(s, "0", 2); }, patternA, false},
        {"pattern with a length text missing",
         [&](RegistryStore& s) {
             pattern(s, "4", 2);
             // Deleting one middle text, even one stored as empty, is enough to reject the whole
             // pattern.
             s.deleteValue(registryKey(kCustomPatternsKey), QStringLiteral("valueA7"));
         },
         patternA, false},
        {"pattern in an unknown unit", [&](RegistryStore& s) { pattern(s, "4", 0); }, patternA, false},
        {"line angle", [&](RegistryStore& s) { angle(s, kCustomDirectionsKey, "30", 1); }, lineAngleA, true},
        {"line angle in radians", [&](RegistryStore& s) { angle(s, kCustomDirectionsKey, "1.5", 2); },
         lineAngleA, true},
        {"line angle in inches", [&](RegistryStore& s) { angle(s, kCustomDirectionsKey, "30", 3); },
         lineAngleA, false},
        {"line angle left empty", [&](RegistryStore& s) { angle(s, kCustomDirectionsKey, "", 1); },
         lineAngleA, false},
        {"font size", [&](RegistryStore& s) { angle(s, kCustomSizesKey, "13", 1); }, sizeA, true},
        {"font size under the angles' key", [&](RegistryStore& s) { angle(s, kCustomAnglesKey, "13", 1); },
         sizeA, false},
    };
    // A fresh store for each case keeps an entry written by one case from leaking into the next.
    for (const auto& c : cases) {
        RegistryStore store;
        c.fill(store);
        EXPECT_EQ(c.present(loadedLists(store)), c.expected) << c.what;
    }
}

// A shadow value is one integer. From 0x01556677, the low byte 0x77 is the elevation, the next
// byte 0x66 the fade, the next 0x55 the lightness, and the top byte 0x01 gives shown. 0x00102030
// gives elevation 0x30 and shown 0. An entry with a name but no value, as D, keeps its defaults.
TEST(CustomLists, ShadowValuesUnpack) {
    RegistryStore store;
    putString(store, kCustomShadowsKey, QStringLiteral("nameB"), QStringLiteral("Soft"));
    putInteger(store, kCustomShadowsKey, QStringLiteral("valueB"), 0x01556677);
    putString(store, kCustomShadowsKey, QStringLiteral("nameC"), QStringLiteral("Hidden"));
    putInteger(store, kCustomShadowsKey, QStringLiteral("valueC"), 0x00102030);
    putString(store, kCustomShadowsKey, QStringLiteral("nameD"), QStringLiteral("No value"));
    const CustomLists lists = loadedLists(store);
    const custShadowRec_t& soft = lists.shadows[1];
    EXPECT_EQ(soft.name, QStringLiteral("Soft"));
    EXPECT_EQ((std::array{soft.elevation, soft.fade, soft.lightness}), (std::array{0x77, 0x66, 0x55}));
    EXPECT_EQ(soft.shown, 1);
    EXPECT_EQ(lists.shadows[2].shown, 0);
    EXPECT_EQ(lists.shadows[2].elevation, 0x30);
    // Comparing with a freshly loaded default covers the whole record, so the stored name "No
    // value" is not taken either.
    EXPECT_EQ(lists.shadows[3], defaultLists().shadows[3]);
}

// The TParams in the block is destroyed at the closing brace, which saves the edited lists to the
// store. saved is copied just before that. Loading from the same store must then give an equal
// CustomLists, colours included.
TEST(CustomLists, SaveThenLoadGivesBackEveryList) {
    RegistryStore store;
    CustomLists saved;
    {
        TParams params(store, kScreen, dotSeparator());
        CustomLists& l = params.lists;
        // An entry is marked present only after its parse succeeded, as an edit page would do.
        const auto present = [](auto& entry, bool ok) {
            ASSERT_TRUE(ok);
            entry.present = 1;
        };
        // "1/64\"" in inches is accepted with its trailing inch mark, and weight 12 in unit 1 is
        // 12 pixels. Indexes 0 and 11 are both used.
        l.weights[0].name = QStringLiteral("Hairline"), l.weights[0].valueText = QStringLiteral("1/64\"");
        l.weights[0].unit = 3;
        present(l.weights[0], parseWeight(l.weights[0], kPxPerMm));
        l.weights[11].name = QStringLiteral("Fat"), l.weights[11].valueText = QStringLiteral("12"),
        l.weights[11].unit = 1;
        present(l.weights[11], parseWeight(l.weights[11], kPxPerMm));
        l.patterns[4].name = QStringLiteral("Morse"), l.patterns[4].unit = 2;
        // The empty fifth text ends the count after four lengths, yet the trailing "9" must still
        // come back unchanged from the store.
        l.patterns[4].texts = {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("1"), QString(),           QStringLiteral("9")};
        present(l.patterns[4], parsePattern(l.patterns[4], kPxPerMm));
        l.lineAngles[2] = {0, 2, QStringLiteral("Quarter"), QStringLiteral("1.5708"), 0, 0};
        present(l.lineAngles[2], parseAngleOrSize(l.lineAngles[2], DirectionKind::Angle));
        l.textAngles[0] = {0, 1, QStringLiteral("Tilt"), QStringLiteral("-15"), 0, 0};
        present(l.textAngles[0], parseAngleOrSize(l.textAngles[0], DirectionKind::Angle));
        l.fontSizes[7] = {0, 1, QStringLiteral("Huge"), QStringLiteral("96"), 0, 0};
        present(l.fontSizes[7], parseAngleOrSize(l.fontSizes[7], DirectionKind::FontSize));
        // Shadow 5 is set in full, while shadow 6 is only partly edited and keeps its default
        // shown flag. Both must survive the round trip.
        l.shadows[5] = {QStringLiteral("Long"), 200, 3, 255, 0, 0, 1};
        l.shadows[6].name = QStringLiteral("Edited, off the menus");
        l.shadows[6].fade = 0;
        // Two extra colours and two dialog colour slots, one of them set to kUnusedDialogColour,
        // take part in the comparison as well.
        addExtraColour(l.customColors, 0x0000FF);
        addExtraColour(l.customColors, 0xFF0000);
        l.dialogColors[0] = QStringLiteral("8040C0");
        l.dialogColors[3] = kUnusedDialogColour;
        saved = l;
    }
    EXPECT_EQ(loadedLists(store), saved);
}

// Clearing present on an entry that was loaded from the store, then letting TParams save on
// destruction, must delete all three of that entry's values.
TEST(CustomLists, SavingRemovesEntriesThatAreNoLongerPresent) {
    RegistryStore store;
    putString(store, kCustomSizesKey, QStringLiteral("nameC"), QStringLiteral("Big"));
    putString(store, kCustomSizesKey, QStringLiteral("valueC"), QStringLiteral("40"));
    putInteger(store, kCustomSizesKey, QStringLiteral("unitsC"), 1);
    {
        TParams params(store, kScreen, dotSeparator());
        // The stored size 40 passes the font size rules, so entry C starts out present.
        ASSERT_TRUE(params.lists.fontSizes[2].present);
        params.lists.fontSizes[2].present = 0;
    }
    for (const char* name : {"nameC", "valueC", "unitsC"})
        EXPECT_FALSE(store.exists(registryKey(kCustomSizesKey), QLatin1String(name))) << name;
}
