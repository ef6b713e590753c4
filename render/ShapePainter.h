#pragma once
// The guide lines the insert tools show while an arc or a curve is being drawn. Shapes themselves
// are painted by paintShape (ItemPainters.h).

#include "render/Canvas.h"
#include "render/RenderView.h"

namespace kelmora {

// Guide lines of an arc or pie being inserted: from the centre to the first and the last arc point.
void drawArcGuides(Canvas& canvas, const RenderView& view, const itemRec_t& item);
// Guide lines of a curve being drawn or extended: joining each pair of consecutive anchors.
void drawCurveGuides(Canvas& canvas, const RenderView& view, const itemRec_t& item);

} // namespace kelmora
