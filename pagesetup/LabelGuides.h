#pragma once
// The shapes of a label product's cards on the canvas: rounded corners, round and elliptical labels,
// CD/DVD labels with their hole, and the template's safe margin as a dotted line. Guides only: the
// screen shows them, no output prints them. The product is the one the document's page setup is
// (recognised as the page setup recognises it), once the library has been read.

#include "core/ItemRecord.h"
#include "pagesetup/LabelTemplates.h"
#include "render/Colour.h"

#include <QPoint>

#include <functional>
#include <vector>

namespace kelmora {

class Canvas;

// One outline of a guide: a closed polygon in page units, solid (the label's edge) or dotted (its safe
// margin).
struct GuideOutline {
    std::vector<QPointF> points;
    bool dotted = false;
};

// The outlines of `product`'s labels on a page whose unit is `unit`: one label at the page's corner for
// the designs of one card, every label of the sheet for the designs of the whole sheet. A plain
// rectangle adds nothing but its safe margin.
std::vector<GuideOutline> labelGuides(const LabelProduct& product, std::int32_t unit, bool wholeSheet);

// The product the document's header is set up as, -1 for none.
int headerProduct(const ProductLibrary& library, const itemRec_t& header);

// The guides of the product the document's page setup was chosen from, in the setup's unit from the
// page's corner (`wholeSheet`: every label of the sheet). None when the setup was not chosen from a
// product, or while the library is still being read (the read starts then).
std::vector<GuideOutline> documentLabelGuides(const itemRec_t& header, bool wholeSheet);

constexpr Colour kLabelGuideColour = 0xD08030; // RGB 30 80 D0

// Installs the painter of the guides into the screen's paint pipeline.
void installLabelGuides();

} // namespace kelmora
