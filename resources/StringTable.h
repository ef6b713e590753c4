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

    // Page setup: design type names, by code.
    DesignIllustrations = 2001,
    DesignPostcards = 2002,
    DesignGreetingCards = 2003,
    DesignBusinessCards = 2004,
    DesignLabels = 2005,
    DesignCdDvdLabels = 2006,
    DesignJewelCaseInserts = 2007,
    DesignDvdCaseInserts = 2008,
    DesignDigitalImages = 2009,
    DesignBrochures = 2010,
    DesignTentCards = 2011,

    // Page setup: design type descriptions, by code.
    DescribeIllustrations = 2021,
    DescribePostcards = 2022,
    DescribeGreetingCards = 2023,
    DescribeBusinessCards = 2024,
    DescribeLabels = 2025,
    DescribeCdDvdLabels = 2026,
    DescribeJewelCaseInserts = 2027,
    DescribeDvdCaseInserts = 2028,
    DescribeDigitalImages = 2029,
    DescribeBrochures = 2030,
    DescribeTentCards = 2031,

    // Page setup: orientations.
    OrientationPortrait = 2040,
    OrientationLandscape = 2041,

    // Page setup: captions of the dimension boxes.
    CaptionImageWidth = 2050,
    CaptionImageHeight = 2051,
    CaptionPaperWidth = 2052,
    CaptionPaperHeight = 2053,
    CaptionCardWidth = 2054,
    CaptionCardHeight = 2055,
    CaptionLabelWidth = 2056,
    CaptionLabelHeight = 2057,
    CaptionBrochureWidth = 2058,
    CaptionBrochureHeight = 2059,
    CaptionLeftMargin = 2060,
    CaptionTopMargin = 2061,
    CaptionRightMargin = 2062,
    CaptionBottomMargin = 2063,
    CaptionColumns = 2064,
    CaptionRows = 2065,
    CaptionColumnGap = 2066,
    CaptionRowGap = 2067,
    CaptionColumnFold = 2068,
    CaptionRowFold = 2069,

    // Quick select: the words the entry labels are built from.
    PresetPhoto = 2100,
    PresetSmall = 2101,
    PresetMedium = 2102,
    PresetLarge = 2103,
    PresetVertical = 2104,
    PresetHorizontal = 2105,
    PresetFold = 2106,
    PresetVerticalCards = 2107,
    PresetHalfFold = 2108,
    PresetTriFold = 2109,
    PresetPer = 2110,
    PresetPage = 2111,
    PresetA4 = 2112,
    PresetA4Paper = 2113,
    PresetLetterPaper = 2114,

    // Quick select: picture sizes in pixels.
    PresetLeaderboard = 2120,
    PresetBanner = 2121,
    PresetHalfBanner = 2122,
    PresetSkyscraper = 2123,
    PresetWideSkyscraper = 2124,
    PresetVerticalBanner = 2125,
    PresetButton = 2126,
    PresetMediumRectangle = 2127,
    PresetSquare = 2128,
    PresetLargeRectangle = 2129,
    PresetSmallRectangle = 2130,

    // Quick select: ISO sheets and envelopes.
    PresetA0 = 2140,
    PresetA1 = 2141,
    PresetA2 = 2142,
    PresetA3 = 2143,
    PresetA4Sheet = 2144,
    PresetA5 = 2145,
    PresetA6 = 2146,
    PresetA7 = 2147,
    PresetC4 = 2148,
    PresetC5 = 2149,
    PresetC6 = 2150,
    PresetC6C5 = 2151,
    PresetDL = 2152,
    PresetB4 = 2153,
    PresetB5 = 2154,
    PresetB6 = 2155,
    PresetB7 = 2156,
    PresetB8 = 2157,

    // Quick select: US sheets and envelopes.
    PresetLetter = 2160,
    PresetLegal = 2161,
    PresetExecutive = 2162,
    PresetLedgerTabloid = 2163,
    PresetEnvelope10 = 2164,
    PresetEnvelopeMonarch = 2165,

    // Rendering: the command-line picture of a canvas tile.
    RenderNotValidFile = 3000,
    RenderBadZoom = 3001,
    RenderBadTile = 3002,
    RenderNotPng = 3003,
};

// The text of a string table entry; an unknown number gives an empty text.
std::string_view str(Str id);

} // namespace kelmora
