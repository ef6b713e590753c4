#pragma once
// Soft shadows. An item's outline is drawn into a white mask, shifted away from the document's light
// by the item's elevation, in a grey of the shadow's lightness; the mask is blurred by shrinking and
// enlarging it with the B-spline filter, and the canvas under it is darkened by the mask's value.
// Also the small pieces the 3-D surfaces share with the shadows: the light direction and the canvas
// rectangle a text line covers.

#include "core/ItemRecord.h"
#include "render/Canvas.h"
#include "render/RenderView.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace kelmora {

// Where the light comes from (the header's `lightDirection`; 4 and above count as 0).
enum LightDirection : int { lightTopLeft = 0, lightTopRight = 1, lightBottomLeft = 2, lightBottomRight = 3 };

// The document's light direction, 0 … 3 (0 without a document or header).
int lightDirectionOf(const RenderView& view);
int normalisedLightDirection(int stored);

// The shadow offset e in pixels for an elevation: on the screen round(zoom × round(round(elevation /
// 8.5) × dpiY / 96)); on output bitmaps round(round(elevation / 8.5) / 96 × dpiY × output vertical scale).
int shadowOffsetPixels(int elevation, const RenderView& view);
// The shift of the shadow away from the light: (±e, ±e).
QPoint shadowShift(int lightDirection, int e);
// Fade factor k = fade / 30 + 1, limited to 1 … 5.
double shadowFadeFactor(int fade);

// The blur of a shadow mask: shrinks it to round(W × 10 / (fade + 10) / s) × round(H × …) (each at
// least 6) and enlarges it back, both with the B-spline filter, where s is 1 on the screen and the
// output vertical scale on output bitmaps. Only when both shrunk sides are smaller than the mask.
// Returns the mask's blue values (the shadow's darkness) as Format_Grayscale8.
QImage blurShadowMask(const QImage& mask, int fade, double outputScale);

// Darkens the canvas under `mask` (placed at `maskOrigin` on the canvas; a drawn mask or the values
// blurShadowMask returns): every channel c of a pixel whose mask blue value b is below 255 becomes c × b / 255 (c + round((b − 255) × c / 255)).
void darkenUnderMask(QImage& canvas, const QImage& mask, QPoint maskOrigin);

// The whole shadow of a line, a shape or a picture (pictures only with a lightness above 0), drawn
// before the item. Items without elevation cast none; texts cast theirs per line (below).
void DrawShadow(Canvas& canvas, const RenderView& view, const itemRec_t& item);

// The shadow of line `line` (from 1), reading `text`, of a text whose baseline runs from `start` towards
// `end` (canvas pixels), drawn before that line. The painter hands each line's text over, so that a text
// of many lines is not searched from its start once for every line.
void DrawTextLineShadow(Canvas& canvas, const RenderView& view, const itemRec_t& item, int line,
                        const QString& text, QPoint start, QPoint end);

// The canvas rectangle that one line of a text can cover when drawn at `scale` with its baseline from
// `start` towards `end`: the rotated character cell over the longer of the line's width and the
// baseline, with room for overhangs.
QRect textLineRect(Canvas& canvas, const itemRec_t& item, const QString& text, QPoint start, QPoint end,
                   double scale, const ScreenResolution& screen);

} // namespace kelmora
