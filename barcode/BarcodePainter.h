#pragma once
// Draws a barcode item inside its box: the background, then the symbol's bars and modules as
// rectangles whose edges fall on whole canvas pixels, so that at every resolution the screen, export,
// print and the vector PDF draw each bar as wide as the symbology asks (a whole number of pixels per
// module wherever the box allows one). The human-readable text is real text. Data the symbology
// cannot hold draws a crossed box with the library's reason, never another barcode. A turned barcode
// is laid out in its own box and turned about the box's centre: by a quarter turn its bars stay on
// whole pixels (at 90 and 270 degrees across the other axis); by any other angle they are turned
// rectangles, filled smoothly, and the human-readable text is turned with them.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

namespace kelmora {

void paintBarcode(Canvas& canvas, const RenderView& view, const itemRec_t& item);

} // namespace kelmora
