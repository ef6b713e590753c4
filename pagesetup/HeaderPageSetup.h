#pragma once
// A document's page setup lives in its header record: the numbers that drawing, printing and the
// canvas use, and the fourteen dimension texts as typed, which the page setup shows again.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "pagesetup/PageSetupTypes.h"

#include <array>
#include <functional>

namespace kelmora {

// The default distance between gridlines of a unit, in that unit.
struct GridDensity {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const GridDensity&, const GridDensity&) = default;
};
using GridDensities = std::array<GridDensity, 3>; // [unit - 1]

// Brings the document's window up to date after a setup was applied: canvas rectangle, rulers, scroll
// range and picture. The window fills it in.
using WindowRefresh = std::function<void(ItemList& document)>;

// Writes `setup` (in its unit in use) as design type `designType` into the document's header: the
// header numbers (a text that does not read keeps the number it had), the dimension texts, the canvas
// size (one card, doubled by its folds, for the card types; the paper for the others), the unit with
// the canvas kept where it was on the screen, and the grid density of the unit. Unless `quiet`, the
// document is marked modified, its page rectangle and gridlines follow the new canvas and `refresh`
// runs. Without a header, or with a unit outside 1..3, nothing happens.
void applyPageSetup(ItemList& document, const pageset_t& setup, DesignType designType, bool quiet,
                    const GridDensities& gridDensities, const WindowRefresh& refresh = {});

// Reads the header's setup into the entry of its design type in `working` (the New Files setups, so
// that the units the document does not use show those). Returns the design type to open the page
// setup on, or 0 when the header has none (files made before page setups existed). A header unit
// outside 1..3 reads nothing, but the design type is still returned.
DesignType readPageSetup(const itemRec_t& header, pagesetArr_t& working);

// The fourteen dimension texts of a header's text payload; missing texts are empty.
std::array<QString, kDimensionTextCount> headerDimensionTexts(const itemRec_t& header);

} // namespace kelmora
