#pragma once
// How a document is being drawn: the scale and origin that turn document units into canvas pixels,
// the screen resolution, the speed options, and the document itself (for its header and its custom
// line patterns). The screen paint, export and print all draw items through the same renderers and
// differ only in this value.

#include "core/Geometry.h"
#include "core/ItemList.h"
#include "render/Canvas.h"

#include <QPoint>

namespace kelmora {

struct RenderView {
    double zoom = 1.0; // canvas pixels per document unit
    QPoint origin;     // the tile origin, subtracted after scaling
    ScreenResolution screen;
    const ItemList* document = nullptr;
    Colour background = 0xFFFFFF;

    // Speed options and the quick first pass.
    bool showPictures = true;
    bool showShadows = true;
    bool show3DEffects = true;
    bool quickPaint = false;

    // Output bitmaps (export, preview, print) rather than the screen: effects scale with the output's
    // vertical scale (output pixels per screen pixel) instead of the zoom.
    bool output = false;
    double outputScaleY = 1.0;

    // round(zoom × v) − origin, per axis (halves to even).
    int toCanvasX(std::int32_t v) const { return toScreen(zoom, v, origin.x()); }
    int toCanvasY(std::int32_t v) const { return toScreen(zoom, v, origin.y()); }
    QPoint toCanvas(Point p) const { return {toCanvasX(p.x), toCanvasY(p.y)}; }
    // An outline width in millimetres as canvas pixels.
    int penPixels(double widthMm) const { return penWidthPixels(zoom, widthMm, screen); }
};

} // namespace kelmora
