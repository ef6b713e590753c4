#pragma once
// What a shape item draws on the canvas: its figure (a polyline, a polygon, an ellipse or a Bézier
// path) with the pen and brush the fill rule gives it. The flat painter draws the figure; the 3-D
// surface and the shadow renderers take the same figure as the shape's outline.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

namespace kelmora {

// Pen and brush of a closed shape: fill −2 ("Solid") fills in the outline colour and outlines with
// a 1-pixel pen; −1 ("Clear") has no brush; any other value is the brush colour.
struct ShapePaint {
    int penWidth = 1;
    Colour penColour = 0;
    std::optional<Colour> brush;
    friend bool operator==(const ShapePaint&, const ShapePaint&) = default;
};
ShapePaint fillRule(std::int32_t fillValue, int penWidth, Colour outlineColour);

struct ShapeFigure {
    enum class Form { Nothing, Polyline, Polygon, Ellipse, Bezier };
    Form form = Form::Nothing;
    std::vector<QPoint> points; // polyline and polygon vertices; Bézier: start, then three per segment
    QRect ellipseBox;           // the ellipse's bounding square, right and bottom edges inside it
    ShapePaint paint;
};

// The figure of any shape kind as the view shows it; Form::Nothing when the item has too few points
// or a side count out of range.
ShapeFigure shapeFigure(const RenderView& view, const itemRec_t& item);

// Draws a figure flat.
void drawFigure(Canvas& canvas, const ShapeFigure& figure);

} // namespace kelmora
