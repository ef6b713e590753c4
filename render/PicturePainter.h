#pragma once
// Pictures on the canvas: a whole picture or a rectangular or round clip of it, decoded from its
// picture source, turned and mirrored as it was inserted, scaled to its place with the Mitchell
// filter, colour-adjusted, mirrored or flipped by the item's scales, framed (flat or bevelled) and
// turned by the item's rotation.
//
// The finished, unrotated bitmap is kept with the item (its private list and its render cache), so
// that repaints only turn or mask it onto the current background. A cache is used only while
// everything it was made from is unchanged: the zoom, whether 3-D frames are shown, the light
// direction and every field of the item that shapes the bitmap. Otherwise it is dropped and made
// again. Output bitmaps (export, preview, print) neither read nor write it.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

#include <QImage>
#include <QSize>

namespace kelmora {

// Draws the picture item `clip` (ikClip) with its frame; `show3D` allows a 3-D frame. Nothing is
// drawn when its picture source is missing or does not decode, or when the picture, its crop or its
// place on the canvas is 2 pixels or less across.
void PaintPicture(Canvas& canvas, const RenderView& view, const itemRec_t& clip, bool show3D);

// The stored picture `source` (an ikPicture record) decoded and given the base orientation of `clip`:
// its quarter turn and its base mirror and flip. Format_RGB888, or null when it cannot be drawn.
QImage orientedPicture(const itemRec_t& source, const ItemBody& clip);
// A decoded picture given a quarter turn (0, 90, 180, 270) and a base mirror and flip (signs), as
// clips see it: the insert-picture frame shows the same bitmap, so a clip's corners mean the same
// pixels there and on the page. Format_RGB888, or null when the picture is 1 pixel across or less.
QImage orientPicture(QImage decoded, std::int32_t flipX, std::int32_t flipY, std::int32_t quarterTurn);
// The size orientPicture gives a picture of `size`: a quarter turn drops an odd last row or column.
QSize orientedSize(QSize size, std::int32_t quarterTurn);


// The size of the box a bitmap of `size` needs when turned by `angle`: |round(h sin a)| + |round(w cos a)|
// by |round(w sin a)| + |round(h cos a)|, each raised to the next even number.
QSize rotatedBoxSize(QSize size, double angle);

// Deletes the cached bitmaps of one picture item, or of every picture of a document (the zoom changed,
// or 3-D effects were switched on or off).
void dropPictureCache(const itemRec_t& clip);
void releasePictureCaches(const ItemList& document);
// Deletes only the cached bitmaps made at another zoom than the document's own (its header's): after a
// full repaint and after a change of zoom, the pictures' bitmaps for the zoom shown stay.
void releaseStalePictureCaches(const ItemList& document);

// Whether a picture item holds a cached bitmap; its size (the finished unrotated bitmap) when it does.
bool hasPictureCache(const itemRec_t& clip);
QSize pictureCacheSize(const itemRec_t& clip);

} // namespace kelmora
