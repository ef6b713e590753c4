#pragma once
// The item renderers the paint pipeline dispatches to. Each draws one item onto the canvas through
// the view; `depth` is the item's 3-D surface level when the surface is to be drawn, else 0 (flat).
// Shadows are drawn by the pipeline before the item (text: before each line).

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

#include <functional>

namespace kelmora {

// ikLine.
void paintLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth);
// Every shape kind: triangle, square, rectangle, circle, ellipse, polygon, star, pie, arc, spline,
// curve.
void paintShape(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth);
// ikText: all its lines, from the last to the first. `beforeLine`, when set, is called for each line
// before it is drawn (the pipeline draws the line's shadow there) with the line's canvas start and end.
void paintText(Canvas& canvas, const RenderView& view, const itemRec_t& item, int depth,
               const std::function<void(int line, const QString& text, QPoint start, QPoint end)>& beforeLine = {});

} // namespace kelmora
