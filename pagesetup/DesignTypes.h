#pragma once
// What each design type is: its name and description, and the captions of its dimension boxes by its
// layout family (core/DesignTypeCodes.h), which decides the canvas and which dimensions the user edits.

#include "pagesetup/PageSetupTypes.h"
#include "resources/StringTable.h"

#include <array>
#include <vector>

namespace kelmora {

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
