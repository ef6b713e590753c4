#pragma once
// What each design type is: its name and description, its layout family (which decides the canvas and
// which dimensions the user edits) and the captions of its dimension boxes.

#include "pagesetup/PageSetupTypes.h"
#include "resources/StringTable.h"

#include <array>
#include <vector>

namespace kelmora {

enum class LayoutFamily {
    Sheet,         // 1: the whole sheet, with margins
    Cards,         // 2, 3, 4, 11: one card, printed once per card of the sheet
    Labels,        // 5: as cards, with label captions
    SheetWithGrid, // 6, 7, 8, 9: the whole sheet, with rows and columns
    Brochure,      // 10: the whole sheet, folded into panels
};

// The family of a design type; codes outside 1..11 count as a plain sheet.
LayoutFamily layoutFamily(DesignType type);

// Whether the canvas is one card (2, 3, 4, 5 and 11), printed on every card of the sheet, rather than
// the whole sheet. Takes a header's design type as stored, where the sign does not count.
bool designsOneCard(std::int64_t designType);

// The design types the design type menu offers, in menu order. 6, 7 and 8 are left out of the menu,
// but documents that carry them keep them.
constexpr std::array<DesignType, 8> kDesignTypeMenuOrder = {1, 10, 2, 3, 4, 11, 5, 9};

// String table entries of a design type's name and description (1..11).
Str designTypeName(DesignType type);
Str designTypeDescription(DesignType type);

// A dimension box: its caption and the field it edits.
constexpr int fieldRowFold = kDimensionTextCount + 1;
constexpr int fieldColumnFold = kDimensionTextCount + 2;
struct DimensionBox {
    Str caption;
    int field = 0; // a DimensionText 1..14, fieldRowFold or fieldColumnFold
    friend bool operator==(const DimensionBox&, const DimensionBox&) = default;
};
// A row of two boxes; in the rows of columns, gaps and folds the column box is the left one.
struct DimensionRow {
    DimensionBox left;
    DimensionBox right;
    friend bool operator==(const DimensionRow&, const DimensionRow&) = default;
};

// The rows of dimension boxes a design type shows in a unit, top to bottom. In pixels every type
// shows the image size only.
std::vector<DimensionRow> dimensionRows(DesignType type, std::int32_t unit);

// String table entries of a measuring unit and an orientation.
Str measuringUnitName(std::int32_t unit);
Str orientationName(std::int32_t orientation);

} // namespace kelmora
