#pragma once
// Text items: how their text splits into lines, the font built from their fields, how one line is
// justified and placed on its rotated baseline, and the box the item covers. The screen paint, the
// editor and the output renderer all go through these, so a text looks and measures the same
// everywhere.

#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "render/Canvas.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

namespace kelmora {

// Font quality asked for by default: proof quality, drawn without antialiasing.
constexpr int kProofQuality = 2;
// The gridline anchor pictures; half their size is the least margin kept around a text's box, so
// that the anchors never cover a text's edge.
constexpr QSize kDefaultGridmarkSize{7, 7};

// 0 for an empty text, else 1 + the number of line separators.
std::size_t LineCount(const itemRec_t& item);
// Line k (from 1) without separators; empty when k is out of range.
QString LineText(const itemRec_t& item, std::size_t k);
// Every line, first to last, in one pass over the text. Painting needs them all, and asking for each
// line by number would rescan the text once per line.
std::vector<QString> TextLines(const itemRec_t& item);

// The item's font at `scale`: round(scale × font size) points turned into pixels at the screen's
// vertical resolution, the item's angle as escapement, its weight and styles, and its character set
// when that is above 0 (0 keeps the font's own).
FontSpec BuildFont(const itemRec_t& item, double scale, const ScreenResolution& screen,
                   int quality = kProofQuality);

// Ascent + descent + external leading of the item's font at scale 1, in document units. The overload
// taking a canvas measures on it (and leaves that font selected), which spares a scratch canvas in
// the paint loop.
int LineHeight(const itemRec_t& item, const ScreenResolution& screen);
int LineHeight(Canvas& canvas, const itemRec_t& item, const ScreenResolution& screen);

// Draws one line of the item with its baseline starting at `start` (canvas pixels), justified
// between the item's start and end points at `scale`, in `colour` on a transparent background.
void DrawTextLine(Canvas& canvas, Colour colour, const itemRec_t& item, const QString& text, QPoint start,
                  double scale, const ScreenResolution& screen, int quality = kProofQuality);

// Where a text item lies, in document units at scale 1.
struct TextLayout {
    // The text box: P1 and P2 moved down by the descent, then the same two raised by the height of
    // all lines towards the top of the rotated text (P1', P2', P2' raised, P1' raised).
    std::array<Point, 4> corners;
    // The axis-aligned rectangle around the corners.
    Rect textBox;
    // The text box grown by the overhang or half the gridmark size, whichever is more.
    Rect boundingBox;
    // The extents: |x2 − x1|, |y2 − y1| and round(distance(P1, P2)).
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t diagonal = 0;
};
TextLayout MeasureText(const itemRec_t& item, const ScreenResolution& screen,
                       QSize gridmark = kDefaultGridmarkSize);
// The axis-aligned text box of a text item; a repaint tests it against the dirty rectangle.
Rect TextBox(const itemRec_t& item, const ScreenResolution& screen);
// Stores the bounding box (boxLeft … boxBottom) and the extents (boxWidth, boxHeight, diagonal) of
// the item. Called after every change of its text, font or points.
void LayoutText(itemRec_t& item, const ScreenResolution& screen, QSize gridmark = kDefaultGridmarkSize);

} // namespace kelmora
