#pragma once
// Where the 3-D surface renderer plugs into the flat renderers. The flat renderers work out what they
// would draw (a shape figure, the bands of a wide line) and, when the item is to show its surface and
// a surface renderer is installed, hand that to it instead of drawing flat.

#include "render/Canvas.h"
#include "render/LinePainter.h"
#include "render/RenderView.h"
#include "render/ShapeFigure.h"

#include <QPoint>
#include <QString>

#include <functional>

namespace kelmora {

struct SurfaceRenderers {
    // Draws a shape with its rounded surface in place of the flat figure.
    std::function<void(Canvas&, const RenderView&, const itemRec_t&, const ShapeFigure&, int depth)> shape;
    // Draws one dash of a wide line as a shaded band.
    std::function<void(Canvas&, const RenderView&, const itemRec_t&, const WideDash&, int depth)> band;
    // Draws one line of a text with rounded glyphs; its baseline runs from `start` towards `end`.
    std::function<void(Canvas&, const RenderView&, const itemRec_t&, const QString& text, QPoint start,
                       QPoint end, int depth)>
        textLine;
};

// The installed renderers; empty ones leave items flat.
SurfaceRenderers& surfaceRenderers();

} // namespace kelmora
