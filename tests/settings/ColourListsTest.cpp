// The colour pull-downs: extra colours, the colour dialog's custom colours, the list layout and finding
// the item that shows a colour.

#include "settings/ColourLists.h"

#include <gtest/gtest.h>

using namespace kelmora;

namespace {

// Colours keep red in the low byte and blue in the high byte, as the last test checks.
constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// Fills the leading slots from the list and leaves the rest as emptyCustomColors has them.
customColors_t colours(std::initializer_list<std::int32_t> first) {
    customColors_t result = emptyCustomColors();
    std::copy(first.begin(), first.end(), result.begin());
    return result;
}

} // namespace

// A new colour goes first and pushes the others back. A colour already present keeps its place, as
// red stays second. Values above 0x2FFFFFF and the Clear and Solid codes are not added. A full
// list of twelve drops its last entry.
TEST(ExtraColours, NewestFirstWithoutDuplicates) {
    const struct {
        const char* what;
        customColors_t before;
        std::int32_t added;
        customColors_t after;
    } cases[] = {
        {"into an empty list", colours({}), kRed, colours({kRed})},
        {"goes first", colours({kRed}), kBlue, colours({kBlue, kRed})},
        {"already there", colours({kBlue, kRed}), kRed, colours({kBlue, kRed})},
        {"a thirteenth drops the oldest", colours({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 13,
         colours({13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})},
        {"the highest accepted value", colours({}), 0x2FFFFFF, colours({0x2FFFFFF})},
        {"above the colours", colours({}), 0x3000000, colours({})},
        {"Clear is not a colour", colours({}), kFillClear, colours({})},
        {"Solid is not a colour", colours({}), kFillSolid, colours({})},
    };
    for (const auto& c : cases) {
        customColors_t list = c.before;
        addExtraColour(list, c.added);
        EXPECT_EQ(list, c.after) << c.what;
    }
}

// Loading reads integers from colorA onward, keeps the first of any duplicate and skips values
// that are not integers. Saving writes the list in order from colorA and removes keys past the
// last entry, up to colorL.
TEST(ExtraColours, TheStoredOrderComesBack) {
    RegistryStore store;
    const QString key = registryKey(kCustomColorsKey);
    store.writeInteger(key, QStringLiteral("colorA"), kRed);
    store.writeInteger(key, QStringLiteral("colorB"), kBlue);
    store.writeInteger(key, QStringLiteral("colorC"), kRed);                    // a duplicate counts once
    store.writeString(key, QStringLiteral("colorD"), QStringLiteral("00FF00")); // not an integer
    customColors_t loaded;
    loadExtraColours(loaded, store);
    EXPECT_EQ(loaded, colours({kRed, kBlue}));

    saveExtraColours(colours({0x00FF00, kRed}), store);
    EXPECT_EQ(store.readInteger(key, QStringLiteral("colorA")), 0x00FF00);
    EXPECT_EQ(store.readInteger(key, QStringLiteral("colorB")), kRed);
    for (const char* gone : {"colorC", "colorD", "colorL"})
        EXPECT_FALSE(store.exists(key, QLatin1String(gone))) << gone;
}

// Loading replaces every slot: the stale slot 4 is cleared, an empty string counts as no value,
// and colorP lands in slot 15. Saving writes no key for an empty slot.
TEST(DialogColours, OnlyValuesThatHoldTextAreKept) {
    RegistryStore store;
    const QString key = registryKey(kDialogColorsKey);
    store.writeString(key, QStringLiteral("colorA"), QStringLiteral("8040C0"));
    store.writeString(key, QStringLiteral("colorB"), QString());
    store.writeString(key, QStringLiteral("colorP"), kUnusedDialogColour);
    DialogColours loaded;
    loaded[4] = QStringLiteral("stale");
    loadDialogColours(loaded, store);
    DialogColours expected;
    expected[0] = QStringLiteral("8040C0");
    expected[15] = kUnusedDialogColour;
    EXPECT_EQ(loaded, expected);

    saveDialogColours(expected, store);
    EXPECT_FALSE(store.exists(key, QStringLiteral("colorB")));
    EXPECT_EQ(store.readString(key, QStringLiteral("colorP")), kUnusedDialogColour);
}

// The list holds 16 built-in colours, Customize at 16, the dialog colours that parse as hex (the
// unused marker and "not hex" are skipped), then the extra colours, skipping kNoExtraColour: 16 +
// 1 + 2 + 1 items.
TEST(ColourList, LayoutOfPlainAndFillLists) {
    DialogColours dialog;
    dialog[0] = QStringLiteral("123456");
    dialog[1] = kUnusedDialogColour; // no item
    dialog[2] = QStringLiteral("not hex");
    dialog[5] = QStringLiteral("654321");
    const customColors_t extra = colours({kNoExtraColour, 0x00ABCD});

    const auto plain = buildColourList(ColourListKind::Colours, dialog, extra);
    ASSERT_EQ(plain.size(), 16u + 1 + 2 + 1);
    EXPECT_EQ(plain[0].text, QStringLiteral("Black"));
    EXPECT_EQ(plain[9].text, QStringLiteral("Red"));
    EXPECT_EQ(plain[9].colour, kRed);
    EXPECT_EQ(plain[15].text, QStringLiteral("White"));
    EXPECT_EQ(plain[customizeIndex(ColourListKind::Colours)].kind, ColourListItem::Kind::Customize);
    EXPECT_EQ(plain[16].text, QStringLiteral("Customize..."));
    EXPECT_EQ(plain[17].colour, 0x123456);
    EXPECT_EQ(plain[18].colour, 0x654321);
    EXPECT_EQ(plain[19].kind, ColourListItem::Kind::Extra);
    EXPECT_EQ(plain[19].colour, 0x00ABCD);

    const auto fills = buildColourList(ColourListKind::Fills, dialog, extra);
    // The fill list puts Solid and Clear first, so every other item moves down by 2 and Customize
    // sits at 18.
    ASSERT_EQ(fills.size(), plain.size() + 2);
    EXPECT_EQ(fills[0].text, QStringLiteral("Solid"));
    EXPECT_EQ(fills[1].text, QStringLiteral("Clear"));
    EXPECT_EQ(fills[customizeIndex(ColourListKind::Fills)].text, QStringLiteral("Customize..."));
    EXPECT_EQ(customizeIndex(ColourListKind::Fills), 18);
}

TEST(ColourList, FindingTheItemOfAColour) {
    DialogColours dialog;
    dialog[0] = QStringLiteral("0000FF"); // red again: the built-in item wins
    dialog[1] = QStringLiteral("00ABCD"); // also an extra colour: the dialog item wins
    const customColors_t extra = colours({0x00ABCD, 0x111111});
    const auto plain = buildColourList(ColourListKind::Colours, dialog, extra);
    const auto fills = buildColourList(ColourListKind::Fills, dialog, extra);
    // The earliest matching item wins: red finds built-in 9 rather than dialog item 17, and
    // 0x00ABCD finds dialog item 18 rather than extra item 19. Solid and Clear exist only in the
    // fill list, and an absent colour gives -1.
    const struct {
        std::int32_t colour;
        int inPlain;
        int inFills;
    } cases[] = {
        {kFillSolid, -1, 0}, {kFillClear, -1, 1}, {0x000000, 0, 2},   {kRed, 9, 11},
        {0xFFFFFF, 15, 17},  {0x00ABCD, 18, 20},  {0x111111, 20, 22}, {0x222222, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findColourItem(plain, c.colour), c.inPlain) << std::hex << c.colour;
        EXPECT_EQ(findColourItem(fills, c.colour), c.inFills) << std::hex << c.colour;
    }
}

TEST(ColourList, ColourValuesAreBlueInTheHighByte) {
    EXPECT_EQ(toQColor(kBlue), QColor(0, 0, 255));
    // fromQColor packs red into the low byte: 0x12, 0x34, 0x56 become 0x563412.
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(dialogColourText(0x0000FF), QStringLiteral("0000FF"));
    // The dialog text uses the same byte order, and parsing accepts lower-case hex digits.
    EXPECT_EQ(dialogColourValue(QStringLiteral("0000ff")), 0x0000FF);
    // The unused marker parses to no value, which is why the list skips it.
    EXPECT_FALSE(dialogColourValue(kUnusedDialogColour));
}
