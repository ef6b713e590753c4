/*
 * Builds and stores the colour pull-down lists. These are the 16 built-in colours, the colours
 * kept from the colour dialog, and a newest-first list of extra colours. The load and save pairs
 * move the two user lists to and from the RegistryStore under their own keys, and each save runs
 * in one Batch. buildColourList lays a list out in a fixed order: fills (fill lists only),
 * built-ins, Customize, dialog colours, then extra colours. customizeIndex and findColourItem both
 * depend on that order.
 */
#include "settings/ColourLists.h"

#include "settings/CustomLists.h"
#include "settings/QtText.h"

#include <algorithm>

namespace kelmora {

namespace {

// Index 0 gives "colorA" and index 2 gives "colorC".
QString colourValueName(int index) {
    return QStringLiteral("color") + QChar(u'A' + index);
}

} // namespace

// Listed in the order of the Str colour names, 1000 to 1015. The low byte holds red and the high
// byte blue, as Red 0x0000FF and Blue 0xFF0000 show.
const std::array<BuiltInColour, 16> kBuiltInColours = {{
    {Str::ColourBlack, 0x000000},
    {Str::ColourMaroon, 0x000080},
    {Str::ColourGreen, 0x008000},
    {Str::ColourOlive, 0x008080},
    {Str::ColourNavy, 0x800000},
    {Str::ColourPurple, 0x800080},
    {Str::ColourTeal, 0x808000},
    {Str::ColourGray, 0x808080},
    {Str::ColourSilver, 0xC0C0C0},
    {Str::ColourRed, 0x0000FF},
    {Str::ColourLime, 0x00FF00},
    {Str::ColourYellow, 0x00FFFF},
    {Str::ColourBlue, 0xFF0000},
    {Str::ColourFuchsia, 0xFF00FF},
    {Str::ColourAqua, 0xFFFF00},
    {Str::ColourWhite, 0xFFFFFF},
}};

customColors_t emptyCustomColors() {
    customColors_t colours;
    colours.fill(kNoExtraColour);
    return colours;
}

// Each slot moves one place back, the last is dropped, and the new colour goes first. For example,
// {5, 7, empty...} plus 9 gives {9, 5, 7, ...}. Adding 5 again changes nothing, so a repeated
// colour is not moved to the front.
void addExtraColour(customColors_t& colours, std::int32_t colour) {
    if (colour < 0 || colour > kHighestExtraColour)
        return;
    if (std::find(colours.begin(), colours.end(), colour) != colours.end())
        return;
    std::move_backward(colours.begin(), colours.end() - 1, colours.end());
    colours.front() = colour;
}

void loadExtraColours(customColors_t& colours, const RegistryStore& store) {
    const QString key = registryKey(kCustomColorsKey);
    colours = emptyCustomColors();
    // In letter order, so that "colorA" is entry 1 again; the rules of addExtraColour still hold, and a
    // colour stored twice keeps its first place.
    auto next = colours.begin();
    for (int entry = 1; entry <= kExtraColourCount; ++entry) {
        const auto colour = store.readInteger(key, QStringLiteral("color") + entryLetter(entry));
        // next only advances when a colour is accepted, so gaps close up. For example, colorA=10,
        // colorB missing, colorC=10 and colorD=20 load as {10, 20, empty...}.
        if (!colour || *colour < 0 || *colour > kHighestExtraColour ||
            std::find(colours.begin(), next, *colour) != next)
            continue;
        *next++ = *colour;
    }
}

void saveExtraColours(const customColors_t& colours, RegistryStore& store) {
    RegistryStore::Batch batch(store); // one file write, not one for each value
    const QString key = registryKey(kCustomColorsKey);
    // Every stored value is deleted first, so a slot that is now empty leaves no old value behind.
    for (int entry = 1; entry <= kExtraColourCount; ++entry)
        store.deleteValue(key, QStringLiteral("color") + entryLetter(entry));
    for (int entry = 1; entry <= kExtraColourCount; ++entry)
        if (colours[entry - 1] != kNoExtraColour)
            store.writeInteger(key, QStringLiteral("color") + entryLetter(entry), colours[entry - 1]);
}

void loadDialogColours(DialogColours& colours, const RegistryStore& store) {
    const QString key = registryKey(kDialogColorsKey);
    // The texts are kept unparsed; empty or missing values leave the slot empty.
    colours = {};
    for (int i = 0; i < kDialogColourCount; ++i)
        if (const auto text = store.readString(key, colourValueName(i)); text && !text->isEmpty())
            colours[i] = *text;
}

void saveDialogColours(const DialogColours& colours, RegistryStore& store) {
    RegistryStore::Batch batch(store); // one file write, not one for each value
    const QString key = registryKey(kDialogColorsKey);
    for (int i = 0; i < kDialogColourCount; ++i) {
        store.deleteValue(key, colourValueName(i));
        if (!colours[i].isEmpty())
            store.writeString(key, colourValueName(i), colours[i]);
    }
}

std::optional<std::int32_t> dialogColourValue(const QString& text) {
    const QString trimmed = text.trimmed();
    // Trims first. Empty text and the unused marker, in any case, mean no colour. Otherwise the
    // text is read as hexadecimal, so "  c0c0c0 " gives 0xC0C0C0.
    if (trimmed.isEmpty() || trimmed.compare(kUnusedDialogColour, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    bool ok = false;
    const uint value = trimmed.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

QString dialogColourText(std::int32_t colour) {
    // Always at least six upper-case hex digits, so 0x80 becomes "000080", which dialogColourValue
    // reads back.
    return QStringLiteral("%1").arg(static_cast<uint>(colour), 6, 16, QLatin1Char('0')).toUpper();
}

std::vector<ColourListItem> buildColourList(ColourListKind kind, const DialogColours& dialogColours,
                                            const customColors_t& extraColours) {
    using Kind = ColourListItem::Kind;
    std::vector<ColourListItem> items;
    // The two fill entries come first only in fill lists, and they shift every later index by two.
    if (kind == ColourListKind::Fills) {
        items.push_back({Kind::Fill, kFillSolid, uiText(Str::FillSolid)});
        items.push_back({Kind::Fill, kFillClear, uiText(Str::FillClear)});
    }
    for (const BuiltInColour& colour : kBuiltInColours)
        items.push_back({Kind::BuiltIn, colour.value, uiText(colour.name)});
    items.push_back({Kind::Customize, -1, uiText(Str::ListCustomize)});
    for (const QString& text : dialogColours)
        if (const auto colour = dialogColourValue(text))
            items.push_back({Kind::Dialog, *colour, {}});
    for (const std::int32_t colour : extraColours)
        if (colour != kNoExtraColour)
            items.push_back({Kind::Extra, colour, {}});
    return items;
}

int customizeIndex(ColourListKind kind) {
    // 16 built-in colours come before Customize, plus the two fill entries in fill lists. These
    // numbers must follow kBuiltInColours and buildColourList.
    return kind == ColourListKind::Fills ? 18 : 16;
}

// The first match wins, so a colour that is both built-in and extra gives the built-in index.
// Customize's -1 is skipped, and -1 is returned when nothing matches.
int findColourItem(const std::vector<ColourListItem>& items, std::int32_t colour) {
    // The list runs in search order already: fills, built-in, dialog, extra colours.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].kind != ColourListItem::Kind::Customize && items[i].colour == colour)
            return static_cast<int>(i);
    return -1;
}

} // namespace kelmora
