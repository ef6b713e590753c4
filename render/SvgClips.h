#pragma once
// Clips of SVG pictures drawn from the drawing itself at the size they are shown, instead of being
// scaled from a bitmap: sharp at any zoom and output resolution, and vectors in the vector PDF. The
// clip's corners are in pixels of the picture at its own size (svgPictureSize) after its base turn,
// mirror and flip, as for every other picture.

#include "core/ItemRecord.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace kelmora {

// Whether `source` (an ikPicture record) holds an SVG drawing.
bool isSvgSource(const itemRec_t& source);

// The part of the picture a clip shows, in its oriented picture pixels: a rectangular or whole
// picture's corners cut to the picture, a round clip's square around its circle. Empty when the clip
// shows 2 pixels or less of it.
QRectF svgClipArea(const itemRec_t& source, const ItemBody& clip);

// Draws `area` (oriented picture pixels) of the SVG picture, turned, mirrored and flipped as the
// clip's base orientation says, onto `target` of the painter, on white. False when it cannot be drawn.
bool drawSvgClip(QPainter& painter, const itemRec_t& source, const ItemBody& clip, const QRectF& area,
                 const QRectF& target);

// The clip's picture at `fullSize` (what the whole of `area` becomes), or the part of it that starts at
// `partOffset` and is `partSize` large: a 24-bit bitmap, null when it cannot be drawn.
QImage svgClipPicture(const itemRec_t& source, const ItemBody& clip, const QRectF& area, QSize fullSize,
                      QPoint partOffset = {}, QSize partSize = {});

} // namespace kelmora
