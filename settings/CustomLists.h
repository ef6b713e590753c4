#pragma once
// The user's own entries in the line weight, line pattern, line angle, text angle, font size and shadow
// lists: twelve of each, named by the letters A..L in the store. An entry shows in the panels' lists
// only while it is present, and it is present only when its typed texts make sense.

#include "settings/ColourLists.h"
#include "settings/RegistryStore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace kelmora {

constexpr int kCustomEntryCount = 12;
constexpr int kPatternLengthCount = 12;

// Store keys of the lists, below the registry root.
inline const QString kCustomWidthsKey = QStringLiteral("CustomWidths");
inline const QString kCustomPatternsKey = QStringLiteral("CustomPatterns");
inline const QString kCustomDirectionsKey = QStringLiteral("CustomDirections"); // line angles
inline const QString kCustomAnglesKey = QStringLiteral("CustomAngles");         // text angles
inline const QString kCustomSizesKey = QStringLiteral("CustomSizes");           // font sizes
inline const QString kCustomShadowsKey = QStringLiteral("CustomShadows");

// "A" for entry 1 up to "L" for entry 12.
QString entryLetter(int entry);

struct custThicknessRec_t {
    double widthMm = 0.0;
    std::int32_t widthPx = 0;
    std::int32_t unit = 3; // 1 pixels, 2 millimetres, 3 inches: the unit the value was typed in
    QString name;
    QString valueText;
    std::uint8_t present = 0;
    std::uint8_t current = 0; // selected in the weights dialog when it was last saved
    friend bool operator==(const custThicknessRec_t&, const custThicknessRec_t&) = default;
};
using custThickness_t = std::array<custThicknessRec_t, kCustomEntryCount>;

struct custPatternRec_t {
    std::int32_t unit = 3;
    std::int32_t count = 0; // leading lengths in use
    QString name;
    std::array<QString, kPatternLengthCount> texts; // dash, space, dash, space, ... as typed
    std::array<double, kPatternLengthCount> lengthsMm{};
    std::array<std::int32_t, kPatternLengthCount> lengthsPx{};
    std::uint8_t present = 0;
    std::uint8_t current = 0;
    friend bool operator==(const custPatternRec_t&, const custPatternRec_t&) = default;
};
using custPattern_t = std::array<custPatternRec_t, kCustomEntryCount>;

// A line angle, a text angle or a font size.
struct custDirectionRec_t {
    double value = 0.0;
    std::int32_t unit = 1; // angles: 1 degrees, 2 radians; font sizes do not show it
    QString name;
    QString valueText; // empty removes the entry from the lists
    std::uint8_t present = 0;
    std::uint8_t current = 0;
    friend bool operator==(const custDirectionRec_t&, const custDirectionRec_t&) = default;
};
using custDirection_t = std::array<custDirectionRec_t, kCustomEntryCount>;

struct custShadowRec_t {
    QString name;
    std::int32_t elevation = 85;
    std::int32_t fade = 85;
    std::int32_t lightness = 85;
    std::uint8_t touched = 0;  // shadows dialog only
    std::uint8_t selected = 0; // shadows dialog only
    std::uint8_t shown = 0;    // listed in the shadow menus
    friend bool operator==(const custShadowRec_t&, const custShadowRec_t&) = default;
};
using custShadow_t = std::array<custShadowRec_t, kCustomEntryCount>;

struct CustomLists {
    custThickness_t weights;
    custPattern_t patterns;
    custDirection_t lineAngles;
    custDirection_t textAngles;
    custDirection_t fontSizes;
    custShadow_t shadows;
    customColors_t customColors = emptyCustomColors();
    DialogColours dialogColors;
    friend bool operator==(const CustomLists&, const CustomLists&) = default;
};

// The defaults before loading: "Weight A", "Pattern A", "Angle A", "Size A", "Shadow A" and so on, not
// present; weights and patterns in the settings' unit, line angles in the settings' angle unit.
void setCustomListDefaults(CustomLists& lists, std::int32_t units, std::int32_t angleUnit);

// Limits of the user's entries. A weight is at most 100 mm (a pattern's lengths likewise) and is drawn
// at least one screen pixel wide, however thin it is in millimetres; a font size is a whole number of points up to what the text renderer
// can draw (16384 pixels at 96 pixels per inch); names are cut to a length the lists can show.
constexpr double kMaxCustomLengthMm = 100.0;
constexpr std::int32_t kMaxCustomFontSize = 12288;
constexpr int kMaxEntryNameLength = 64;

// A typed list value: trimmed, one trailing inch mark dropped, "," read as "."; a decimal number or a
// fraction "a/b" (0 when a is 0). Empty texts, other texts and a zero denominator give nothing.
std::optional<double> parseListValue(const QString& text);

// The name an entry is stored under: trimmed, cut to kMaxEntryNameLength, and `defaultName` when
// nothing is left.
QString entryName(const QString& typed, const QString& defaultName);

enum class DirectionKind { Angle, FontSize };

// Turn the typed texts into numbers; false when the entry cannot be used. These are the only rules:
// the Customize pages save through them and the settings load through them, so an entry a page accepts
// is the entry the next start shows. Texts are trimmed; an inch mark in a weight (or in a pattern's
// first length) makes the unit inches. Angles become degrees in [0, 360); font sizes are whole
// numbers, their sign dropped.
bool parseWeight(custThicknessRec_t& entry, double pxPerMmX);
bool parsePattern(custPatternRec_t& entry, double pxPerMmX);
bool parseAngleOrSize(custDirectionRec_t& entry, DirectionKind kind);

// Every list except the dialog colours (kept with the colour dialog, see ColourLists.h). Loading keeps
// the defaults of every entry that is missing or does not pass its checks.
void loadCustomLists(CustomLists& lists, const RegistryStore& store, double pxPerMmX);
void saveCustomLists(const CustomLists& lists, RegistryStore& store);

} // namespace kelmora
