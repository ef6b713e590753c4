#pragma once
// Draws a barcode item inside its box: the background, then the symbol's bars and modules as
// rectangles whose edges fall on whole canvas pixels, so that at every resolution the screen, export,
// print and the vector PDF draw each bar as wide as the symbology asks (a whole number of pixels per
// module wherever the box allows one). The human-readable text is real text. Data the symbology
// cannot hold draws a crossed box with the library's reason, never another barcode.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

namespace kelmora {

void paintBarcode(Canvas& canvas, const RenderView& view, const itemRec_t& item);

} // namespace kelmora
