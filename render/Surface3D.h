#pragma once
// The 3-D surfaces: shapes, wide-line bands and text glyphs drawn as rounded, lit surfaces, and the
// bevelled frames of pictures. Every surface is shaded from a brightness profile across its depth,
// lit from the document's light direction.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/LinePainter.h"
#include "render/RenderView.h"
#include "render/ShapeFigure.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

namespace kelmora {

// The colours across a rounded surface of `n` rows at depth `depth` (0 … 255): brightest in the middle,
// falling to depth / 255 of the colour at both ends. Dark, grey colours are lightened first, so that a
// black surface still shows its shape. Colours are 0x00BBGGRR; n below 1 gives none.
std::vector<Colour> SurfaceProfile(int n, int depth, Colour colour);

// The angle λ the cylinder-like surfaces (rectangles, bands, texts) are shaded at for a light
// direction: 5π/4, 7π/4, 3π/4, π/4 for directions 0 … 3.
double shadingAngle(int lightDirection);

// A shape drawn with its rounded surface in place of the flat figure (the figure the flat renderer
// would draw): spheres for circles and ellipses, a sphere cut to the shape for the other round and
// free-form kinds, a cylinder for squares and rectangles. Lit from the document's light direction.
void Draw3DSurface(Canvas& canvas, const RenderView& view, const itemRec_t& item, const ShapeFigure& figure,
                   int depth);
// One dash of a wide line (a band of at least 4 pixels) as a rounded band.
void Draw3DBand(Canvas& canvas, const RenderView& view, const itemRec_t& item, const WideDash& dash,
                int depth);
// One line of a text with rounded glyphs; the baseline runs from `start` towards `end` (canvas pixels).
void Draw3DTextLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, const QString& text,
                    QPoint start, QPoint end, int depth);

// Fills the four mitred frame strips of `framedPicture` (Format_RGB888, already grown by `frameWidth`
// on every side with the picture inside) with a bevel in the item's line colour, lit from
// `lightDirection` (the header's value).
void Draw3DFrame(QImage& framedPicture, int frameWidth, const itemRec_t& item, int lightDirection);

// The bevelled ring of a round picture clip: the ring `frameWidth` pixels wide around the circle
// inscribed in `targetSquare` (canvas pixels; the picture fills that circle), drawn onto `canvas`.
void Draw3DRoundFrame(Canvas& canvas, QRect targetSquare, int frameWidth, const itemRec_t& item,
                      int lightDirection);

} // namespace kelmora
