#pragma once
// The program's numbered string table: every text a user sees comes from here.
// Texts are UTF-8; the UI converts them to QString at the edge.

#include <string_view>

namespace kelmora {

enum class Str : int {
    AppTitle = 1,

    // Units and length texts.
    UnitPixels = 100,
    UnitMillimeters = 101,
    UnitInches = 102,
    LengthNone = 110,
    LengthPixels = 111,
    LengthMm = 112,
    LengthInches = 113,

    // Document files.
    NotValidFile = 200,
    NewerVersion1 = 201,
    NewerVersion2 = 202,
    CannotFindFile = 203,
    ReplaceExistingFile = 204,
    CannotReadFile = 205,
    CannotWriteFile = 206,

    // The command-line tool.
    NotValidFileUseForce = 300,

    // Settings: built-in colours, in list order, then the list entries around them.
    ColourBlack = 1000,
    ColourMaroon = 1001,
    ColourGreen = 1002,
    ColourOlive = 1003,
    ColourNavy = 1004,
    ColourPurple = 1005,
    ColourTeal = 1006,
    ColourGray = 1007,
    ColourSilver = 1008,
    ColourRed = 1009,
    ColourLime = 1010,
    ColourYellow = 1011,
    ColourBlue = 1012,
    ColourFuchsia = 1013,
    ColourAqua = 1014,
    ColourWhite = 1015,
    ListCustomize = 1016,
    FillSolid = 1017,
    FillClear = 1018,

    // Settings: line and outline weights, shadow sizes and 3-D surfaces.
    WeightNone = 1020,
    WeightThin = 1021,
    WeightMedium = 1022,
    WeightThick = 1023,
    WeightHeavy = 1024,
    WeightWide = 1025,
    WeightBroad = 1026,
    ShadowNone = 1030,
    ShadowSlight = 1031,
    ShadowMedium = 1032,
    ShadowBroad = 1033,
    SurfaceFlat = 1035,
    SurfaceRound = 1036,

    // Settings: line patterns, line directions and angle units.
    PatternSolid = 1040,
    PatternDot = 1041,
    PatternDash = 1042,
    PatternCenter = 1043,
    PatternPhantom = 1044,
    DirectionAny = 1050,
    DirectionHorizontal = 1051,
    DirectionVerticalRight = 1052,
    DirectionVerticalLeft = 1053,
    DirectionUpsideDown = 1054,
    AngleDegrees = 1058,
    AngleRadians = 1059,

    // Settings: character sets.
    CharsetWestern = 1060,
    CharsetSymbol = 1061,
    CharsetMacintosh = 1062,
    CharsetShiftJis = 1063,
    CharsetWansung = 1064,
    CharsetJohab = 1065,
    CharsetChineseSimplified = 1066,
    CharsetChineseTraditional = 1067,
    CharsetGreek = 1068,
    CharsetTurkish = 1069,
    CharsetVietnamese = 1070,
    CharsetHebrew = 1071,
    CharsetArabic = 1072,
    CharsetBaltic = 1073,
    CharsetCyrillic = 1074,
    CharsetThai = 1075,
    CharsetEastEurope = 1076,

    // Settings: font weights.
    FontWeightThin = 1080,
    FontWeightExtralight = 1081,
    FontWeightLight = 1082,
    FontWeightNormal = 1083,
    FontWeightMedium = 1084,
    FontWeightSemibold = 1085,
    FontWeightBold = 1086,
    FontWeightExtrabold = 1087,
    FontWeightHeavy = 1088,

    // Settings: the first word of the default names of custom list entries ("Weight A" ...).
    CustomWeightName = 1090,
    CustomPatternName = 1091,
    CustomAngleName = 1092,
    CustomSizeName = 1093,
    CustomShadowName = 1094,

    // First-time setup and the file type.
    SetupCaption = 1100,
    SetupStep = 1101,
    SetupUnitsInstruction = 1102,
    SetupUnitsBold = 1103,
    SetupProceed = 1104,
    SetupCancel = 1105,
    SetupPreferGroup = 1106,
    SetupMillimeters = 1107,
    SetupInches = 1108,
    SetupSelectUnit = 1109,
    FileTypeDescription = 1110,
};

// The text of a string table entry; an unknown number gives an empty text.
std::string_view str(Str id);

} // namespace kelmora
