#pragma once
// The page setup records: the dimensions of one setup in one measuring unit (`miry_t`), one design
// type's setup (`pageset_t`) and the setups of all eleven design types (`pagesetArr_t`). Dimensions
// are kept as the texts the user typed; they become numbers only when a setup is applied, compared or
// drawn.

#include "core/DesignTypeCodes.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kelmora {

// Measuring units of a setup, the same codes as the header's `units`.
constexpr std::int32_t unitPixels = 1;
constexpr std::int32_t unitMillimeters = 2;
constexpr std::int32_t unitInches = 3;
constexpr bool isMeasuringUnit(std::int32_t unit) {
    return unit >= unitPixels && unit <= unitInches;
}

// Orientation of a whole setup.
constexpr std::int32_t orientationPortrait = 1;
constexpr std::int32_t orientationLandscape = 2;

// The fourteen dimension texts, numbered as the header's text payload and the settings store them.
constexpr int kDimensionTextCount = 14;
enum DimensionText : int {
    textPaperWidth = 1, // with unit Pixels: the image width
    textPaperHeight,    // with unit Pixels: the image height
    textCardWidth,      // label width, brochure width
    textCardHeight,
    textLeftMargin,
    textTopMargin,
    textRightMargin,
    textBottomMargin,
    textRows, // rows of cards; brochure panels from top to bottom
    textColumns,
    textRowGap,
    textColumnGap,
    textSpareA, // carried along and stored, shown nowhere
    textSpareB,
};

// The dimensions of one setup in one measuring unit.
struct miry_t {
    std::int32_t quickSelect = -1; // index of the matching Quick select entry; -1 none
    QString paperWidth;
    QString paperHeight;
    QString cardWidth;
    QString cardHeight;
    QString leftMargin;
    QString topMargin;
    QString rightMargin;
    QString bottomMargin;
    QString rows;
    QString columns;
    QString rowGap;
    QString columnGap;
    QString spareA;
    QString spareB;
    std::uint8_t rowFold = 0;    // two adjacent rows form one card, folded between them
    std::uint8_t columnFold = 0; // two adjacent columns form one card

    // Dimension text n, 1..14 (DimensionText).
    QString& text(int n);
    const QString& text(int n) const;

    friend bool operator==(const miry_t&, const miry_t&) = default;
};

// One design type's setup. Each unit keeps its own texts: switching the unit converts nothing.
struct pageset_t {
    std::int32_t Orientation = orientationPortrait;
    std::int32_t MeasuringUnit = unitInches; // the unit in use
    std::array<miry_t, 3> perUnit;           // [unit - 1]

    // The record of `unit` (1..3).
    miry_t& unitRecord(std::int32_t unit) { return perUnit[unit - 1]; }
    const miry_t& unitRecord(std::int32_t unit) const { return perUnit[unit - 1]; }

    friend bool operator==(const pageset_t&, const pageset_t&) = default;
};

using pagesetArr_t = std::array<pageset_t, kDesignTypeCount>; // [designType - 1]

// Exchanges the width-like and height-like values of a record: paper, card, left/top and right/bottom
// margins, rows/columns, the gaps, the spare texts and the fold flags.
void swapDimensionPairs(miry_t& record);

// Turns the setup to `orientation`. Only the record of the unit in use has its pairs exchanged; the
// other units keep their texts as they were typed.
void swapOrientation(pageset_t& setup, std::int32_t orientation);

} // namespace kelmora
