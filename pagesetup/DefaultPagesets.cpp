#include "pagesetup/DefaultPagesets.h"

#include "pagesetup/QuickSelect.h"

#include <utility>

namespace kelmora {

namespace {

// The Quick select entry each design type starts from, in millimetres and in inches; -1 leaves every
// text empty (types without a list).
struct DefaultEntries {
    int millimeters;
    int inches;
};

constexpr DefaultEntries kDefaultEntries[kDesignTypeCount] = {
    {4, 0},   // Illustrations: A4 and Letter, with margins
    {0, 0},   // Postcards
    {0, 0},   // Greeting Cards
    {1, 1},   // Business Cards
    {1, 6},   // Labels
    {-1, -1}, // CD/DVD Labels
    {-1, -1}, // Jewel Case Inserts
    {-1, -1}, // DVD Case Inserts
    {-1, -1}, // Digital Images
    {1, 1},   // Brochures: tri-fold
    {0, 0},   // Tent Cards
};

} // namespace

pageset_t defaultPageset(DesignType type, std::int32_t applicationUnit) {
    pageset_t setup;
    miry_t& pixels = setup.unitRecord(unitPixels);
    pixels.paperWidth = QStringLiteral("350");
    pixels.paperHeight = QStringLiteral("250");
    pixels.quickSelect = 0;

    if (isDesignType(type)) {
        const DefaultEntries entries = kDefaultEntries[type - 1];
        for (const auto& [unit, index] :
             {std::pair{unitMillimeters, entries.millimeters}, std::pair{unitInches, entries.inches}}) {
            setup.MeasuringUnit = unit;
            setup.Orientation = orientationPortrait;
            applyQuickSelect(setup, type, index); // -1 chooses nothing
        }
    }

    setup.Orientation = orientationPortrait;
    setup.MeasuringUnit = isMeasuringUnit(applicationUnit) ? applicationUnit : unitInches;
    if (type == designDigitalImages) {
        setup.MeasuringUnit = unitPixels;
        setup.Orientation = orientationLandscape;
    }
    return setup;
}

} // namespace kelmora
