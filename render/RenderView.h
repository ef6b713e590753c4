#pragma once
// How a document is being drawn: the scale and origin that turn document units into canvas pixels,
// the screen resolution, the speed options, and the document itself (for its header and its custom
// line patterns). The screen paint, export and print all draw items through the same renderers and
// differ only in this value.

#include "core/Geometry.h"
#include "core/ItemBody.h"
#include "core/ItemList.h"
#include "render/Canvas.h"

#include <QPoint>

#include <algorithm>

namespace kelmora {

struct RenderView {
    double zoom = 1.0; // canvas pixels per document unit
    // Canvas pixels per logical pixel of the screen the canvas is shown on (its device pixel ratio; 1 for
    // every output). The zoom already includes it, so the renderers never look at it; what the editing
    // classes size in screen pixels (markers, the caret, tolerances) is multiplied by it to keep its size.
    double pixelRatio = 1.0;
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

    // The zoom as the user chose it: logical screen pixels per document unit. What lies in logical
    // pixels (the rulers, the anchor strips, the header's box) goes by this one.
    double screenZoom() const { return pixelRatio > 0.0 ? zoom / pixelRatio : zoom; }

    // round(zoom × v) − origin, per axis (halves to even).
    int toCanvasX(std::int32_t v) const { return toScreen(zoom, v, origin.x()); }
    int toCanvasY(std::int32_t v) const { return toScreen(zoom, v, origin.y()); }
    QPoint toCanvas(Point p) const { return {toCanvasX(p.x), toCanvasY(p.y)}; }
    // An outline width in millimetres as canvas pixels.
    int penPixels(double widthMm) const { return penWidthPixels(zoom, widthMm, screen); }
    // A length in logical screen pixels as canvas pixels (at least 1 for a positive length).
    int screenPixels(int logical) const {
        if (logical <= 0 || pixelRatio == 1.0)
            return logical;
        return std::max(1, roundHalfEven(logical * pixelRatio));
    }
};

// Where the page starts on a canvas drawn at `zoom`, in canvas pixels before the tile origin: the
// header's own box at the header's zoom, else that box worked out at `zoom` (a screen with a pixel
// ratio draws at the header's zoom times the ratio).
QPoint pageCanvasStart(const HeaderBody& header, double zoom);

} // namespace kelmora
