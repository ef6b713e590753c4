#pragma once
// Drawing a straight line item with its pattern: thin dashes as 1-pixel polylines, wide dashes as
// filled bands with an optional inner outline. The screen and the output bitmaps both draw lines
// through drawLine, with the view's scale.

#include "render/Canvas.h"
#include "render/LineStyles.h"
#include "render/RenderView.h"

namespace kelmora {

// A line ready to draw: everything in canvas pixels except the two millimetre widths, which decide
// whether the outline of a wide line is kept (bandStyle).
struct LineDrawing {
    QPoint start;
    QPoint end;
    double angle = 0.0; // radians, y up
    int widthPx = 1;
    int outlinePx = 1;
    double widthMm = 0.0;
    double outlineMm = 0.0;
    Colour lineColour = 0;
    std::int32_t fillColour = kFillSolid;
    DashList dashes;
};

// The line item as the view shows it.
LineDrawing lineDrawing(const RenderView& view, const itemRec_t& line);

// One dash of a wide line: its band and, when the line is outlined, the inner outline quads.
struct WideDash {
    Quad band;
    std::optional<std::array<Quad, 4>> outline;
    double angle = 0.0;
    Colour lineColour = 0;
    std::optional<Colour> interior;
    int widthPx = 0;
};

// Draws the line; with a 3-D `depth` and a band of at least 4 pixels each dash goes to the surface
// renderer when one is installed (SurfaceHooks.h).
void drawLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, const LineDrawing& line,
              int depth);

} // namespace kelmora
