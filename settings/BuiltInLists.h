#pragma once
// The built-in entries of the panels' pull-down lists, before "Customize..." and the user's own
// entries. Names come from the string table; the colours are in ColourLists.h.

#include "resources/StringTable.h"

#include <array>
#include <cstdint>

namespace kelmora {

struct NamedValue {
    Str name;
    double value;
};

// Line weights in millimetres; "Thin" is always the thinnest pen.
extern const std::array<NamedValue, 6> kLineWeights;
// Outline weights: "None", then the names of the line weights (their values are the panels' to give).
extern const std::array<Str, 7> kOutlineWeightNames;

struct NamedShadow {
    Str name;
    std::int32_t elevation;
    std::int32_t fade;
    std::int32_t lightness;
};
extern const std::array<NamedShadow, 4> kShadowSizes;

// Rounded corners of rectangular pictures: their radius in millimetres, 0 for square corners.
extern const std::array<NamedValue, 5> kPictureCorners;

// 3-D surface levels.
extern const std::array<NamedValue, 2> kSurfaces;
// Line patterns 0..4.
extern const std::array<NamedValue, 5> kLinePatterns;
// Line directions in degrees; -1 lets the mouse decide.
extern const std::array<NamedValue, 5> kLineDirections;
// Angle units of the angle lists: 1 degrees, 2 radians.
extern const std::array<NamedValue, 2> kAngleUnits;
// Character sets with the platform's character set codes.
extern const std::array<NamedValue, 17> kCharacterSets;
// Font weights 100..900.
extern const std::array<NamedValue, 9> kFontWeights;

} // namespace kelmora
