#pragma once
// A label or card product as a page setup: the design type its category and shape say, and the paper,
// label size, margins, rows, columns and gaps in the template's own unit. And back: the product a
// setup is, recognised as the Quick select recognises its entries.

#include "pagesetup/LabelTemplates.h"
#include "pagesetup/PageSetupTypes.h"

namespace kelmora {

// Business cards, postcards (cards and photo products), CD/DVD labels, otherwise labels.
DesignType productDesignType(const LabelProduct& product);

// The unit record the product writes, in `unit` (2 millimetres, 3 inches; other units take the
// product's own). Its spare texts carry the product's name, so that two products of the same sheet
// are told apart when the document is opened again.
miry_t productRecord(const LabelProduct& product, std::int32_t unit);

// `base` (the setup being edited; its other units are kept) with the product's record in the
// product's own unit made the unit in use, and the orientation of the product's paper.
pageset_t productSetup(const LabelProduct& product, const pageset_t& base = {});

// The product whose sheet the setup's record in its unit in use is (every dimension within 0.001 of
// the unit), or -1. Where several products share the sheet, the one the record's spare text names
// wins, else the first.
int recognizeProduct(const ProductLibrary& library, const pageset_t& setup, DesignType type);

// A length in points as a dimension text of `unit`: at most four decimals, no trailing zeros.
QString lengthText(double points, std::int32_t unit);

} // namespace kelmora
