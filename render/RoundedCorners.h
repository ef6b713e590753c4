#pragma once
// Rectangular clips with rounded corners. The picture painter draws the clip as before and then puts
// back what lay under it beyond the corners (and, inside a frame, the frame's colour over the
// picture's corners), softened over one pixel; the shadow and the PDF take the same outline.

#include "core/ItemBody.h"
#include "core/ItemKinds.h"

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSizeF>

#include <array>

namespace kelmora {

struct RenderView;

// A rectangle with rounded corners, turned about its centre, in canvas pixels.
struct RoundedBox {
    QPointF centre;
    QSizeF size;           // before the turn
    double radius = 0.0;   // held to half the shorter side
    double rotation = 0.0; // radians, counter-clockwise on the screen, as the picture turns
};

// The radius of `clip`'s corners in millimetres: 0 for square corners, for round clips and for
// values out of range.
double cornerRadiusMm(const ItemBody& clip);

// The radius of `clip`'s picture corners in canvas pixels.
double cornerRadiusPixels(const RenderView& view, const ItemBody& clip);

// The box of `size` whose top-left corner is `topLeft`, with `radius` held to half its shorter side.
RoundedBox roundedBox(QPointF topLeft, QSizeF size, double radius, double rotation = 0.0);

// The pixels of `drawn` outside `box` are taken from `under` (the same size), partly at the soft edge;
// `origin` is where both images' top-left pixel lies on the canvas. Only the corners are looked at:
// along its sides the drawing is kept as it is. With `onlyCorner` (0 to 3, as roundedCornerAreas
// lists them), only the pixels that corner answers for, so that corners drawn one by one meet without
// a pixel blended twice.
void keepInsideRoundedBox(QImage& drawn, const QImage& under, const RoundedBox& box, QPoint origin,
                          int onlyCorner = -1);

// Paints `colour` over the pixels of `image` outside the corners of the unturned `box`.
void paintOutsideRoundedBox(QImage& image, QRgb colour, const RoundedBox& box, QPoint origin);

// The whole-pixel canvas areas in which the four corners of `box` differ from its square corners.
std::array<QRect, 4> roundedCornerAreas(const RoundedBox& box);

// The outline of `box`, each corner's quarter circle in short straight steps.
QPolygonF roundedBoxOutline(const RoundedBox& box);

} // namespace kelmora
