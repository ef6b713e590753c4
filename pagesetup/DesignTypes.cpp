/*
 * Maps design types 1..11 to string table entries through two tables indexed by type - 1, and
 * builds the rows of dimension boxes each layout family shows. The paper, margin, count, gap and
 * fold rows are built once and shared. Card, label and brochure layouts add a size row of their
 * own, whose boxes edit the card width and height texts under different captions. Units and
 * orientations get their names through switches, and an unknown value gives a default Str.
 */
#include "pagesetup/DesignTypes.h"

namespace kelmora {

namespace {

// Entry 0 belongs to type 1, so the order here must follow the DesignType numbering; kDescriptions
// follows the same order.
constexpr Str kNames[kDesignTypeCount] = {
    Str::DesignIllustrations, Str::DesignPostcards,   Str::DesignGreetingCards,    Str::DesignBusinessCards,
    Str::DesignLabels,        Str::DesignCdDvdLabels, Str::DesignJewelCaseInserts, Str::DesignDvdCaseInserts,
    Str::DesignDigitalImages, Str::DesignBrochures,   Str::DesignTentCards,
};

constexpr Str kDescriptions[kDesignTypeCount] = {
    Str::DescribeIllustrations,    Str::DescribePostcards,      Str::DescribeGreetingCards,
    Str::DescribeBusinessCards,    Str::DescribeLabels,         Str::DescribeCdDvdLabels,
    Str::DescribeJewelCaseInserts, Str::DescribeDvdCaseInserts, Str::DescribeDigitalImages,
    Str::DescribeBrochures,        Str::DescribeTentCards,
};

// Builds a row from two caption and field pairs, with the left box first.
DimensionRow row(Str leftCaption, int leftField, Str rightCaption, int rightField) {
    return {{leftCaption, leftField}, {rightCaption, rightField}};
}

const DimensionRow kPaperRow =
    row(Str::CaptionPaperWidth, textPaperWidth, Str::CaptionPaperHeight, textPaperHeight);
const DimensionRow kLeftTopRow =
    row(Str::CaptionLeftMargin, textLeftMargin, Str::CaptionTopMargin, textTopMargin);
const DimensionRow kRightBottomRow =
    row(Str::CaptionRightMargin, textRightMargin, Str::CaptionBottomMargin, textBottomMargin);
const DimensionRow kCountRow = row(Str::CaptionColumns, textColumns, Str::CaptionRows, textRows);
const DimensionRow kGapRow = row(Str::CaptionColumnGap, textColumnGap, Str::CaptionRowGap, textRowGap);
// The fold fields lie beyond the dimension text numbers, so the panel shows them as check boxes
// rather than text boxes; the column fold is the left box, as in the count and gap rows.
const DimensionRow kFoldRow = row(Str::CaptionColumnFold, fieldColumnFold, Str::CaptionRowFold, fieldRowFold);

} // namespace

Str designTypeName(DesignType type) {
    // isDesignType guards the index: type 3 reads kNames[2], and a type outside the range gives
    // Str{}.
    return isDesignType(type) ? kNames[type - 1] : Str{};
}

Str designTypeDescription(DesignType type) {
    return isDesignType(type) ? kDescriptions[type - 1] : Str{};
}

std::vector<DimensionRow> dimensionRows(DesignType type, std::int32_t unit) {
    // Pixels take precedence over the layout family: every type then shows a single image size
    // row, which edits the paper width and height texts.
    if (unit == unitPixels)
        return {row(Str::CaptionImageWidth, textPaperWidth, Str::CaptionImageHeight, textPaperHeight)};
    switch (layoutFamily(type)) {
    case LayoutFamily::Sheet:
        // A sheet shows only the paper and its four margins.
        return {kPaperRow, kLeftTopRow, kRightBottomRow};
    case LayoutFamily::SheetWithGrid:
        return {kPaperRow, kLeftTopRow, kRightBottomRow, kCountRow, kGapRow, kFoldRow};
    case LayoutFamily::Cards:
        // Cards show no right and bottom margins; instead they show the card size.
        return {
            kPaperRow,   row(Str::CaptionCardWidth, textCardWidth, Str::CaptionCardHeight, textCardHeight),
            kLeftTopRow, kCountRow,
            kGapRow,     kFoldRow};
    case LayoutFamily::Labels:
        return {
            kPaperRow,   row(Str::CaptionLabelWidth, textCardWidth, Str::CaptionLabelHeight, textCardHeight),
            kLeftTopRow, kCountRow,
            kGapRow,     kFoldRow};
    case LayoutFamily::Brochure:
        // Brochures keep all four margins and the folds but have no gap row.
        return {kPaperRow,
                row(Str::CaptionBrochureWidth, textCardWidth, Str::CaptionBrochureHeight, textCardHeight),
                kLeftTopRow,
                kRightBottomRow,
                kCountRow,
                kFoldRow};
    }
    // Reached only for a family value the switch does not list; no rows are shown for it.
    return {};
}

Str measuringUnitName(std::int32_t unit) {
    switch (unit) {
    case unitPixels:
        return Str::UnitPixels;
    case unitMillimeters:
        return Str::UnitMillimeters;
    case unitInches:
        return Str::UnitInches;
    default:
        return Str{};
    }
}

Str orientationName(std::int32_t orientation) {
    switch (orientation) {
    case orientationPortrait:
        return Str::OrientationPortrait;
    case orientationLandscape:
        return Str::OrientationLandscape;
    default:
        return Str{};
    }
}

} // namespace kelmora
