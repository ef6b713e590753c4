/*
 * Reaches the fourteen dimension texts of a record by number through a table of member pointers,
 * and exchanges a record's width-like and height-like values when a setup changes orientation.
 */
#include "pagesetup/PageSetupTypes.h"

#include <utility>

namespace kelmora {

namespace {

// The table follows the DimensionText order: entry n - 1 is text n, so text(textRows) reads rows.
constexpr QString miry_t::*kTexts[kDimensionTextCount] = {
    &miry_t::paperWidth, &miry_t::paperHeight, &miry_t::cardWidth,   &miry_t::cardHeight,
    &miry_t::leftMargin, &miry_t::topMargin,   &miry_t::rightMargin, &miry_t::bottomMargin,
    &miry_t::rows,       &miry_t::columns,     &miry_t::rowGap,      &miry_t::columnGap,
    &miry_t::spareA,     &miry_t::spareB,
};

} // namespace

QString& miry_t::text(int n) {
    // The precondition is n in 1..14; no range check is made.
    return this->*kTexts[n - 1];
}

const QString& miry_t::text(int n) const {
    return this->*kTexts[n - 1];
}

void swapDimensionPairs(miry_t& r) {
    std::swap(r.paperWidth, r.paperHeight);
    std::swap(r.cardWidth, r.cardHeight);
    std::swap(r.leftMargin, r.topMargin);
    std::swap(r.rightMargin, r.bottomMargin);
    std::swap(r.rows, r.columns);
    std::swap(r.rowGap, r.columnGap);
    std::swap(r.spareA, r.spareB);
    std::swap(r.rowFold, r.columnFold);
}

void swapOrientation(pageset_t& setup, std::int32_t orientation) {
    // When the orientation is already set, nothing is exchanged, so a second call with the same
    // value doesn't undo the turn.
    if (orientation == setup.Orientation)
        return;
    setup.Orientation = orientation;
    // A unit outside 1..3 still stores the new orientation but swaps no texts, since unitRecord
    // would index outside perUnit.
    if (isMeasuringUnit(setup.MeasuringUnit))
        swapDimensionPairs(setup.unitRecord(setup.MeasuringUnit));
}

} // namespace kelmora
