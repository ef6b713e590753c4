/*
 * Defines the built-in pull-down entries declared in the header as constant arrays. Each entry
 * pairs a string table name with the value an entry stands for. The header is included, so a size
 * that differs from its extern declaration fails to compile.
 */
#include "settings/BuiltInLists.h"

#include "render/LineStyles.h"

namespace kelmora {

// The values rise strictly, so Thin at 0.0 stays the thinnest, as the header requires.
const std::array<NamedValue, 6> kLineWeights = {{
    {Str::WeightThin, 0.0},
    {Str::WeightMedium, 0.5},
    {Str::WeightThick, 1.0},
    {Str::WeightHeavy, 2.0},
    {Str::WeightWide, 3.0},
    {Str::WeightBroad, 5.0},
}};

const std::array<NamedValue, 5> kPictureCorners = {{
    {Str::CornersSquare, 0.0},
    {Str::CornersSlightlyRounded, 1.5},
    {Str::CornersRounded, 3.0},
    {Str::CornersWellRounded, 6.0},
    {Str::CornersVeryRounded, 10.0},
}};

// The line weights' names in the same order, with None in front, so entry n+1 here names line
// weight n.
const std::array<Str, 7> kOutlineWeightNames = {
    Str::WeightNone,  Str::WeightThin, Str::WeightMedium, Str::WeightThick,
    Str::WeightHeavy, Str::WeightWide, Str::WeightBroad,
};

// None is all zeros, and each larger size raises elevation, fade and lightness together.
const std::array<NamedShadow, 4> kShadowSizes = {{
    {Str::ShadowNone, 0, 0, 0},
    {Str::ShadowSlight, 30, 10, 100},
    {Str::ShadowMedium, 50, 20, 110},
    {Str::ShadowBroad, 70, 30, 120},
}};

const std::array<NamedValue, 2> kSurfaces = {{
    {Str::SurfaceFlat, 0},
    {Str::SurfaceRound, 127},
}};

const std::array<NamedValue, 5> kLinePatterns = {{
    {Str::PatternSolid, patternSolid},
    {Str::PatternDot, patternDot},
    {Str::PatternDash, patternDash},
    {Str::PatternCenter, patternCenter},
    {Str::PatternPhantom, patternPhantom},
}};

// The entries are not in angle order: Vertical Left (270) comes before Upside Down (180), so an
// entry's index can't be worked out from its angle.
const std::array<NamedValue, 5> kLineDirections = {{
    {Str::DirectionAny, -1},
    {Str::DirectionHorizontal, 0},
    {Str::DirectionVerticalRight, 90},
    {Str::DirectionVerticalLeft, 270},
    {Str::DirectionUpsideDown, 180},
}};

const std::array<NamedValue, 2> kAngleUnits = {{
    {Str::AngleDegrees, 1},
    {Str::AngleRadians, 2},
}};

// The codes have gaps, so an entry's position is not its code.
const std::array<NamedValue, 17> kCharacterSets = {{
    {Str::CharsetWestern, 0},
    {Str::CharsetSymbol, 2},
    {Str::CharsetMacintosh, 77},
    {Str::CharsetShiftJis, 128},
    {Str::CharsetWansung, 129},
    {Str::CharsetJohab, 130},
    {Str::CharsetChineseSimplified, 134},
    {Str::CharsetChineseTraditional, 136},
    {Str::CharsetGreek, 161},
    {Str::CharsetTurkish, 162},
    {Str::CharsetVietnamese, 163},
    {Str::CharsetHebrew, 177},
    {Str::CharsetArabic, 178},
    {Str::CharsetBaltic, 186},
    {Str::CharsetCyrillic, 204},
    {Str::CharsetThai, 222},
    {Str::CharsetEastEurope, 238},
}};

// The weights step by 100, so index i holds (i + 1) * 100; for example, Normal at index 3 is 400.
const std::array<NamedValue, 9> kFontWeights = {{
    {Str::FontWeightThin, 100},
    {Str::FontWeightExtralight, 200},
    {Str::FontWeightLight, 300},
    {Str::FontWeightNormal, 400},
    {Str::FontWeightMedium, 500},
    {Str::FontWeightSemibold, 600},
    {Str::FontWeightBold, 700},
    {Str::FontWeightExtrabold, 800},
    {Str::FontWeightHeavy, 900},
}};

} // namespace kelmora
