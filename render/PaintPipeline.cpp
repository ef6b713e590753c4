/*
 * Paints a document's items onto a canvas tile (a bitmap capped at 1600 logical pixels a side)
 * through a PaintPipeline that holds the tile, its own copy of the view, and the effect hooks. The
 * free functions size the canvas and the tile from the header, choose which records are painted,
 * and compute the boxes that partial repaints test. PaintItem sends each record to the text, line,
 * shape, picture or barcode painter. RepaintAll fills the background and page outlines first, then
 * the gridlines, then every item in drawing order, so later layers cover earlier ones.
 * ProgressiveRepaint runs that repaint in quick mode and returns a pass that repaints the items
 * one at a time.
 */
#include "render/PaintPipeline.h"

#include "core/ListQueries.h"
#include "core/DesignTypeCodes.h"

#include "render/DisplayHooks.h"
#include "render/ItemPainters.h"
#include "render/ShapeGeometry.h"
#include "render/TextRenderer.h"
#include "render/TileMemory.h"

#include <QString>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace kelmora {

namespace {

// The negated test also catches NaN, so NaN and anything below one pixel give 1; otherwise it
// rounds half to even, e.g. 2.5 gives 2 and 3.5 gives 4.
int atLeastOne(double pixels) {
    if (!(pixels >= 1.0))
        return 1;
    return roundHalfEven(pixels);
}

bool usableZoom(double zoom) {
    return std::isfinite(zoom) && zoom > 0.0;
}

bool isRoundClip(const itemRec_t& clip) {
    return clip.body.clipShape == clipRound;
}

// Returns the name from the first picture record whose id matches and that has a text. The name is
// the text after the last forward or back slash, e.g. "pics\\logo.png" gives "logo.png". Returns
// an empty string when there is no document or no match.
QString pictureFileName(const RenderView& view, std::int32_t pictureId) {
    if (!view.document)
        return {};
    for (const itemRec_t& record : *view.document) {
        if (record.body.kind == ikPicture && record.body.pictureId == pictureId && record.text) {
            const std::u16string& path = *record.text;
            const std::size_t slash = path.find_last_of(u"/\\");
            const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
            return QString::fromStdU16String(name);
        }
    }
    return {};
}

// The four corners of a rectangular picture turned about its centre by its rotation (counter-clockwise
// on the screen), in canvas pixels.
std::array<QPoint, 4> rotatedCorners(QPoint p1, QPoint p2, double rotation) {
    const double cx = (double(p1.x()) + p2.x()) / 2.0;
    const double cy = (double(p1.y()) + p2.y()) / 2.0;
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const QPoint corners[4] = {{p1.x(), p1.y()}, {p2.x(), p1.y()}, {p2.x(), p2.y()}, {p1.x(), p2.y()}};
    std::array<QPoint, 4> turned;
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i].x() - cx;
        const double dy = corners[i].y() - cy;
        // Screen y points down, so the sine terms are sign-swapped to turn counter-clockwise. At a
        // quarter turn (c = 0, s = 1) the corner dx = 1, dy = 0 lands on (cx, cy - 1), straight
        // above the centre.
        turned[i] = QPoint(roundHalfEven(cx + dx * c + dy * s), roundHalfEven(cy - dx * s + dy * c));
    }
    return turned;
}

// A rectangle outline on the pixels left..right-1, top..bottom-1, as the platform's rectangle call
// draws it.
std::array<QPoint, 5> rectangleOutline(int left, int top, int right, int bottom) {
    // The fifth point repeats the first to close the outline, and right and bottom are exclusive,
    // hence the minus one.
    return {QPoint(left, top), QPoint(right - 1, top), QPoint(right - 1, bottom - 1),
            QPoint(left, bottom - 1), QPoint(left, top)};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The tile

double documentZoom(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (header && usableZoom(header->header.zoom))
        return header->header.zoom;
    return 1.0;
}

// With a header the extent is the page size times the unit scale and zoom. Without one it is the
// farthest box edge of the painted items. The maxima start at 0, so boxes at negative positions
// add nothing, and +1 keeps the edge pixel: zoom 2 and boxRight 100 give width 201.
QSize documentCanvasExtent(const ItemList& document, double zoom) {
    if (const itemRec_t* header = document.header()) {
        const HeaderBody& h = header->header;
        return {atLeastOne(roundHalfEven(h.pageWidth * h.unitScaleX * zoom)),
                atLeastOne(roundHalfEven(h.pageHeight * h.unitScaleY * zoom))};
    }
    std::int32_t right = 0, bottom = 0;
    for (const itemRec_t& item : document) {
        if (passesSkipping(item)) {
            right = std::max(right, item.body.boxRight);
            bottom = std::max(bottom, item.body.boxBottom);
        }
    }
    return {atLeastOne(roundHalfEven(zoom * right) + 1.0), atLeastOne(roundHalfEven(zoom * bottom) + 1.0)};
}

int tileLimitFor(double pixelRatio) {
    // A ratio of 1 or less, NaN or infinity gives the plain limit. Larger ratios are capped at 8,
    // so the result never exceeds 12800.
    if (!(pixelRatio > 1.0) || !std::isfinite(pixelRatio))
        return kTileLimit;
    // Rounded once here, so that every tile of a fractional ratio has the same device size.
    return int(std::ceil(kTileLimit * std::min(pixelRatio, 8.0) - 1e-9));
}

QSize documentCanvasSize(const ItemList& document, double zoom, double pixelRatio) {
    const QSize extent = documentCanvasExtent(document, zoom);
    const int limit = tileLimitFor(pixelRatio);
    return {std::min(extent.width(), limit), std::min(extent.height(), limit)};
}

QPoint tileOriginFor(QPoint at) {
    // Floor division keeps negative positions in the tile below them: -1 gives -1600, 1599 gives 0
    // and 1600 gives 1600. Plain integer division would truncate -1 to 0.
    const auto down = [](int v) { return int(std::floor(double(v) / kTileLimit)) * kTileLimit; };
    return {down(at.x()), down(at.y())};
}

CanvasTile makeCanvasTile(const ItemList& document, double zoom, QPoint origin, Colour background,
                          double pixelRatio) {
    CanvasTile tile;
    // The tile is sized from the whole canvas (capped per side), not from what remains after the
    // origin.
    tile.image = allocateTileImage(documentCanvasSize(document, zoom, pixelRatio), QImage::Format_RGB32);
    tile.origin = origin;
    Canvas canvas(tile.image);
    canvas.fillRect(tile.image.rect(), background);
    return tile;
}

QPoint pageCanvasStart(const HeaderBody& h, double zoom) {
    // At the header's own zoom, the stored box position is used as it is. Any other zoom
    // recomputes both corners, and the minima handle a negative page size.
    if (zoom == h.zoom)
        return {h.boxLeft, h.boxTop};
    const std::int32_t x1 = roundHalfEven(h.pageLeft * h.unitScaleX * zoom);
    const std::int32_t y1 = roundHalfEven(h.pageTop * h.unitScaleY * zoom);
    const std::int32_t x2 = roundHalfEven(double(x1) + roundHalfEven(h.pageWidth * h.unitScaleX * zoom));
    const std::int32_t y2 = roundHalfEven(double(y1) + roundHalfEven(h.pageHeight * h.unitScaleY * zoom));
    return {std::min(x1, x2), std::min(y1, y2)};
}

// ---------------------------------------------------------------------------------------------
// Which items are painted, and the boxes a partial repaint tests

bool passesSkipping(const itemRec_t& item, RepaintMode mode) {
    const ItemBody& b = item.body;
    // Only records in the subItem state that are not hidden, not being edited and of a drawable
    // kind are painted. SkipLifted also drops selected records.
    if (b.subState != subItem || b.hidden != 0 || b.editing != 0 || !isDrawable(b.kind))
        return false;
    return mode != RepaintMode::SkipLifted || b.selected == 0;
}

namespace {

// Declared ahead because repaintBox uses it before its definition below.
Rect storedRepaintBox(const itemRec_t& item, const ScreenResolution& screen);

} // namespace

Rect repaintBox(const itemRec_t& item, const ScreenResolution& screen) {
    const Rect box = storedRepaintBox(item, screen);
    const DisplayHook& display = displayHook();
    // When the display hook reports a record it last showed in the item's place, both boxes are
    // joined, so a repaint also clears what the screen drew there.
    const itemRec_t* shown = display.lastShown ? display.lastShown(item) : nullptr;
    if (!shown)
        return box;
    const Rect more = storedRepaintBox(*shown, screen);
    return {std::min(box.left, more.left), std::min(box.top, more.top), std::max(box.right, more.right),
            std::max(box.bottom, more.bottom)};
}

namespace {

Rect storedRepaintBox(const itemRec_t& item, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    if (b.kind == ikText)
        return TextBox(item, screen);
    // The line width in millimetres becomes pixels for the growth. At 4 px per mm, 0.5 mm gives 2,
    // so the box grows 2 on each side; a result of 1 or less leaves the stored box unchanged.
    const std::int32_t grow = roundHalfEven(b.lineWidth * screen.pxPerMmX());
    if (grow <= 1)
        return {b.boxLeft, b.boxTop, b.boxRight, b.boxBottom};
    // Widths come from files as they are: a damaged one must not overflow the box.
    return {shiftSaturating(b.boxLeft, -grow), shiftSaturating(b.boxTop, -grow),
            shiftSaturating(b.boxRight, grow), shiftSaturating(b.boxBottom, grow)};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The pipeline

PaintPipeline::PaintPipeline(CanvasTile& tile, const RenderView& view, PaintHooks hooks)
    : tile_(tile), view_(view), hooks_(std::move(hooks)) {
    // The pipeline's own view copy follows the tile's origin, so canvas conversions are relative
    // to the tile.
    view_.origin = tile.origin;
}

void PaintPipeline::PaintItem(const itemRec_t& item, bool editing) {
    Canvas canvas(tile_.image);
    PaintItem(canvas, item, editing);
}

void PaintPipeline::PaintItem(Canvas& canvas, const itemRec_t& shownOrStored, bool editing) {
    // The screen may show another record in the item's place (a merge record's values); a copy being
    // edited and every output show the item as stored.
    const DisplayHook& display = displayHook();
    // A substitute record is asked for only on screen, outside editing, when a document and the
    // hook are present.
    const itemRec_t* shown = !editing && !view_.output && view_.document && display.shown
                                 ? display.shown(*view_.document, shownOrStored)
                                 : nullptr;
    const itemRec_t& item = shown ? *shown : shownOrStored;
    const bool effects3D = !editing && !view_.quickPaint && view_.show3DEffects;
    const bool skipShadow = editing || view_.quickPaint || !view_.showShadows;
    // The 3-D depth is the item's surface only when effects are on; otherwise it is 0, a flat
    // item.
    const int depth = effects3D ? item.body.surface : 0;
    // The shadow is drawn before the item so the item covers it. Texts pass their shadows per line
    // instead, and barcodes get none here.
    const auto shadowFirst = [&] {
        if (!skipShadow && hooks_.shadow)
            hooks_.shadow(canvas, view_, item);
    };

    const std::int32_t kind = item.body.kind;
    if (kind == ikText) {
        paintTextItem(canvas, item, depth, skipShadow);
    } else if (kind == ikLine) {
        shadowFirst();
        paintLine(canvas, view_, item, depth);
    } else if (isShape(kind)) {
        shadowFirst();
        paintShape(canvas, view_, item, depth);
    } else if (kind == ikClip) {
        paintClipItem(canvas, item, editing, skipShadow, effects3D);
    } else if (kind == ikBarcode) {
        if (hooks_.barcode)
            hooks_.barcode(canvas, view_, item);
    }
    // Headers, gridlines, groups and the other records have nothing to draw.
}

void PaintPipeline::paintTextItem(Canvas& canvas, const itemRec_t& item, int depth, bool skipShadow) {
    // A text with no string or no lines draws nothing, not even a shadow.
    if (!item.text || lineCount(item) == 0)
        return;
    // It stays empty when shadows are skipped. It captures the canvas by reference, so it is valid
    // only during the paintText call.
    std::function<void(int, const QString&, QPoint, QPoint)> beforeLine;
    if (!skipShadow && hooks_.textLineShadow) {
        beforeLine = [&](int line, const QString& text, QPoint start, QPoint end) {
            hooks_.textLineShadow(canvas, view_, item, line, text, start, end);
        };
    }
    kelmora::paintText(canvas, view_, item, depth, beforeLine);
}

void PaintPipeline::paintClipItem(Canvas& canvas, const itemRec_t& item, bool editing, bool skipShadow,
                                  bool effects3D) {
    // Quick paint comes first, so even an edited copy shows the quick outline. The shadow is drawn
    // only before a real picture.
    if (view_.quickPaint) {
        drawPictureOutline(canvas, view_, item, PictureOutline::Quick);
    } else if (editing) {
        drawPictureOutline(canvas, view_, item, PictureOutline::Editing);
    } else if (view_.showPictures) {
        if (!hooks_.picture) {
            // No picture painter yet: the outline that names the picture stands in for it.
            drawPictureOutline(canvas, view_, item, PictureOutline::Quick);
            return;
        }
        if (!skipShadow && hooks_.shadow)
            hooks_.shadow(canvas, view_, item);
        hooks_.picture(canvas, view_, item, effects3D);
    } else {
        drawPictureOutline(canvas, view_, item, PictureOutline::Hidden);
    }
}

void drawPictureOutline(Canvas& canvas, const RenderView& view, const itemRec_t& clip,
                        PictureOutline outline) {
    const ItemBody& b = clip.body;
    const QPoint p1 = view.toCanvas({b.x1, b.y1});
    const QPoint p2 = view.toCanvas({b.x2, b.y2});
    switch (outline) {
    case PictureOutline::Quick:
        canvas.setSolidPen(1, kQuickOutlineColour);
        break;
    case PictureOutline::Editing:
        canvas.setDottedPen(kEditingOutlineColour, kOutlineGapColour);
        break;
    case PictureOutline::Hidden:
        canvas.setDottedPen(kHiddenPictureColour, kOutlineGapColour);
        break;
    }
    canvas.setClearBrush();

    // A round clip has its centre at p1 and a radius equal to the rounded distance from p1 to p2.
    // The quick outline is a plain ellipse on the bounding square.
    if (isRoundClip(clip)) {
        const int radius = roundHalfEven(distance({p1.x(), p1.y()}, {p2.x(), p2.y()}));
        if (outline == PictureOutline::Quick) {
            canvas.ellipse(shiftSaturating(p1.x(), -radius), shiftSaturating(p1.y(), -radius),
                           shiftSaturating(p1.x(), radius), shiftSaturating(p1.y(), radius));
            return;
        }
        // A circle: the axis direction does not matter, so the ellipse is built along +x.
        const EllipseBezier bezier = ellipseBezier(p1, QPoint(shiftSaturating(p1.x(), radius), p1.y()),
                                                   QPoint(p1.x(), shiftSaturating(p1.y(), -radius)));
        canvas.polyBezier(bezier.points);
        // The radius line points along the rotation. Its y offset is negated because screen y
        // points down, and the finite check keeps NaN or infinity out of the trigonometry.
        if (b.rotation != 0.0 && std::isfinite(b.rotation)) {
            const QPoint end(
                shiftSaturating(p1.x(), roundHalfEven(radius * std::cos(b.rotation))),
                shiftSaturating(p1.y(), -std::int64_t(roundHalfEven(radius * std::sin(b.rotation)))));
            const QPoint radiusLine[2] = {p1, end};
            canvas.polyline(radiusLine);
        }
        return;
    }

    if (b.rotation != 0.0 && std::isfinite(b.rotation)) {
        const auto corners = rotatedCorners(p1, p2, b.rotation);
        const QPoint closed[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
        canvas.polyline(closed);
        return;
    }

    // The corners may come in any order, so each axis is sorted before the outline is drawn.
    const int left = std::min(p1.x(), p2.x()), right = std::max(p1.x(), p2.x());
    const int top = std::min(p1.y(), p2.y()), bottom = std::max(p1.y(), p2.y());
    if (outline != PictureOutline::Quick) {
        canvas.polyline(rectangleOutline(left, top, right, bottom));
        return;
    }
    // The quick outline sits one pixel inside the box, and the file name is written inside it.
    canvas.polyline(rectangleOutline(left + 1, top + 1, right - 1, bottom - 1));
    const QString name = pictureFileName(view, b.pictureId);
    if (name.isEmpty())
        return;
    FontSpec font;
    // A 10-point font in pixels: 10 × dpiY / 72, so at 96 dpi the height is 13.
    font.height = roundHalfEven(10.0 * view.screen.dpiY / 72.0);
    canvas.setFont(font);
    canvas.setTextColour(kQuickOutlineColour);
    canvas.setTextBackground(true);
    // The clip keeps the name inside the inner frame and is cleared right after, so later drawing
    // is not cut.
    canvas.setClip(QRect(QPoint(left + 1, top + 1), QPoint(right - 2, bottom - 2)));
    canvas.textOut(QPoint(left + 5, top + 5), name);
    canvas.clearClip();
}

// ---------------------------------------------------------------------------------------------
// The page background

namespace {

// A function-local static, empty until setPageGuidePainter replaces it, and shared by every
// pipeline.
PageGuidePainter& pageGuidePainter() {
    static PageGuidePainter painter;
    return painter;
}

} // namespace

void setPageGuidePainter(PageGuidePainter painter) {
    pageGuidePainter() = std::move(painter);
}

QPoint PaintPipeline::pagePoint(double x, double y) const {
    const itemRec_t* header = view_.document ? view_.document->header() : nullptr;
    const double scaleX = header ? header->header.unitScaleX : 1.0;
    const double scaleY = header ? header->header.unitScaleY : 1.0;
    // Page units are scaled by the header's unit scales (1 without a header), rounded, and only
    // then moved into tile coordinates by the view.
    return {view_.toCanvasX(roundHalfEven(x * scaleX)), view_.toCanvasY(roundHalfEven(y * scaleY))};
}

void PaintPipeline::PaintPageBackground(QRect rect) {
    Canvas canvas(tile_.image);
    PaintPageBackground(canvas, rect);
}

void PaintPipeline::PaintPageBackground(Canvas& canvas, QRect rect) {
    const QRect r = rect.normalized();
    const int left = std::max(r.left(), 0), top = std::max(r.top(), 0);
    const int limit = tileLimitFor(view_.pixelRatio);
    // QRect's right and bottom are inclusive, hence +1. The fill is also clamped to 0 and to the
    // tile limit of the view's pixel ratio.
    const int right = std::min(r.right() + 1, limit), bottom = std::min(r.bottom() + 1, limit);
    if (right > left && bottom > top)
        canvas.fillRect(QRect(left, top, right - left, bottom - top), view_.background);

    const itemRec_t* header = view_.document ? view_.document->header() : nullptr;
    if (!header || header->header.designType == 0)
        return;
    const HeaderBody& h = header->header;
    // The absolute value is taken in 64 bits so the most negative 32-bit type cannot overflow.
    const std::int64_t type = std::abs(std::int64_t(h.designType));
    const bool cardFamily = designsOneCard(h.designType);
    const bool sheetWithMargins = type == 1 || (type >= 6 && type <= 10);
    const double paperW = h.pageWidth, paperH = h.pageHeight;
    // The page values hold the card size at indices 2 and 3 and the left, top, right and bottom
    // margins at 4 to 7.
    const double cardW = h.pageValue[2], cardH = h.pageValue[3];
    const double leftMargin = h.pageValue[4], topMargin = h.pageValue[5];
    const double rightMargin = h.pageValue[6], bottomMargin = h.pageValue[7];

    const auto drawLine = [&](std::initializer_list<QPoint> points) {
        const std::vector<QPoint> list(points);
        canvas.polyline(list);
    };
    const auto dotted = [&] { canvas.setDottedPen(kPageOutlineColour, view_.background); };
    canvas.setClearBrush();

    if (sheetWithMargins) {
        dotted();
        const QPoint a = pagePoint(leftMargin, topMargin);
        const QPoint b = pagePoint(paperW - rightMargin, paperH - bottomMargin);
        // The right and bottom margin edges are always drawn. The left and top ones are drawn only
        // when they fall right of or below the first pixel column or row.
        drawLine({{b.x(), a.y()}, {b.x(), b.y()}, {a.x(), b.y()}});
        if (a.x() > 0)
            drawLine({{a.x(), b.y()}, {a.x(), a.y()}});
        if (a.y() >= 1)
            drawLine({{a.x(), a.y()}, {b.x(), a.y()}});
    }

    // Card designs outline the card, doubled in each folded direction; other designs outline the
    // paper. Only the right and bottom edges are drawn.
    double edgeX = paperW, edgeY = paperH;
    if (cardFamily) {
        edgeX = h.doubleWidth ? cardW * 2 : cardW;
        edgeY = h.doubleHeight ? cardH * 2 : cardH;
    }
    const QPoint origin = pagePoint(0, 0);
    const QPoint e = pagePoint(edgeX, edgeY);
    canvas.setSolidPen(1, kPageOutlineColour);
    drawLine({{e.x(), origin.y()}, {e.x(), e.y()}, {origin.x(), e.y()}});

    if (cardFamily) {
        dotted();
        if (h.doubleWidth) {
            const QPoint fold = pagePoint(cardW, 0);
            drawLine({{fold.x(), fold.y()}, {fold.x(), e.y()}});
        }
        if (h.doubleHeight) {
            const QPoint fold = pagePoint(0, cardH);
            drawLine({{fold.x(), fold.y()}, {e.x(), fold.y()}});
        }
    }

    // Guides go over the outlines, and only on the screen.
    if (pageGuidePainter() && !view_.output)
        pageGuidePainter()(canvas, view_, [this](double x, double y) { return pagePoint(x, y); });

    if (type == 10) {
        dotted();
        if (h.doubleWidth && h.pageCount2 > 1) {
            // One dividing line between each pair of neighbouring cards. The count is also capped
            // at kTileLimit, so a damaged page count cannot loop for long.
            for (std::int32_t l = 1; l < h.pageCount2 && l < kTileLimit; ++l) {
                const QPoint top = pagePoint(l * cardW + leftMargin, 0);
                const QPoint end = pagePoint(0, paperH);
                drawLine({{top.x(), top.y()}, {top.x(), end.y()}});
            }
        }
        if (h.doubleHeight && h.pageCount1 > 1) {
            for (std::int32_t l = 1; l < h.pageCount1 && l < kTileLimit; ++l) {
                const QPoint start = pagePoint(0, l * cardH + topMargin);
                // Only the x of this point is used, for the right end of the line.
                const QPoint end = pagePoint(paperW, 0);
                drawLine({{start.x(), start.y()}, {end.x(), start.y()}});
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Repaints

Rect PaintPipeline::RepaintRect(const Rect& rect, RepaintMode mode) {
    Canvas canvas(tile_.image);
    return RepaintRect(canvas, rect, mode);
}

Rect PaintPipeline::RepaintRect(Canvas& canvas, Rect rect, RepaintMode mode) {
    // Without a document nothing is painted and the rectangle comes back unchanged.
    if (!view_.document)
        return rect;
    const auto painted = inDrawingOrder(*view_.document, [mode](const itemRec_t& r) { return passesSkipping(r, mode); });
    for (const itemRec_t* drawn : painted) {
        const itemRec_t& item = *drawn;
        const Rect box = repaintBox(item, view_.screen);
        // The list is walked once, so only items later in drawing order benefit from the growth.
        // With rect (0,0,10,10), an item at (5,5,20,20) is painted and grows it to (0,0,20,20); a
        // later item at (15,15,30,30) then touches it and is painted too.
        if (!rectsTouch(box, rect))
            continue;
        PaintItem(canvas, item, false);
        rect = {std::min(rect.left, box.left), std::min(rect.top, box.top), std::max(rect.right, box.right),
                std::max(rect.bottom, box.bottom)};
    }
    return rect;
}

void PaintPipeline::paintGridlines(Canvas& canvas) {
    const itemRec_t* header = view_.document ? view_.document->header() : nullptr;
    if (!header)
        return;
    const HeaderBody& h = header->header;
    const itemRec_t* gridlines = visibleGridlines(*view_.document);
    if (!gridlines)
        return;
    canvas.setSolidPen(1, kGridlineColour);
    // Gridline positions are on the screen surface, where the page starts at the header's box.
    const QPoint pageStart = pageCanvasStart(h, view_.zoom);
    if (h.showGridlinesH) {
        for (const GridAnchor& g : gridlines->gridX) {
            if (g.deleted)
                continue;
            const int x = view_.toCanvasX(g.position) - pageStart.x();
            const QPoint line[2] = {{x, 0}, {x, tile_.height()}};
            canvas.polyline(line);
        }
    }
    if (h.showGridlinesV) {
        for (const GridAnchor& g : gridlines->gridY) {
            if (g.deleted)
                continue;
            const int y = view_.toCanvasY(g.position) - pageStart.y();
            const QPoint line[2] = {{0, y}, {tile_.width(), y}};
            canvas.polyline(line);
        }
    }
}

void PaintPipeline::PaintGridlines(QRect rect) {
    Canvas canvas(tile_.image);
    // The clip limits the redraw to the given rectangle and is removed again afterwards.
    canvas.setClip(rect.normalized());
    paintGridlines(canvas);
    canvas.clearClip();
}

void PaintPipeline::RepaintAll(bool withGridlines) {
    {
        Canvas canvas(tile_.image);
        // One pixel wider and taller than the tile, so after the inclusive-edge adjustment the
        // fill reaches the last column and row.
        PaintPageBackground(canvas, QRect(0, 0, tile_.width() + 1, tile_.height() + 1));
        if (withGridlines)
            paintGridlines(canvas);
        // The tile's pixel extent, taken from its origin, becomes document units so every item on
        // the tile touches it.
        const Rect tileInDocument{toDocument(view_.zoom, 0, view_.origin.x()),
                                  toDocument(view_.zoom, 0, view_.origin.y()),
                                  toDocument(view_.zoom, tile_.width(), view_.origin.x()),
                                  toDocument(view_.zoom, tile_.height(), view_.origin.y())};
        RepaintRect(canvas, tileInDocument, RepaintMode::All);
    }
    if (hooks_.releaseViewCaches && view_.document)
        hooks_.releaseViewCaches(*view_.document);
}

PaintPipeline::ProgressivePass PaintPipeline::ProgressiveRepaint(bool withGridlines) {
    // The quick pass ends with QuickPaint off again whatever happens inside it.
    struct QuickPaintScope {
        RenderView& view;
        // The destructor always sets quickPaint to false, not back to its earlier value.
        explicit QuickPaintScope(RenderView& v) : view(v) { view.quickPaint = true; }
        ~QuickPaintScope() { view.quickPaint = false; }
    };
    {
        QuickPaintScope quick(view_);
        RepaintAll(withGridlines);
    }
    // The pass lists its items only after the quick repaint, from the document as it is then.
    return ProgressivePass(*this);
}

PaintPipeline::ProgressivePass::ProgressivePass(PaintPipeline& pipeline) : pipeline_(pipeline) {
    if (pipeline.view().document)
        items_ = inDrawingOrder(*pipeline.view().document, [](const itemRec_t& r) { return passesSkipping(r); });
}

bool PaintPipeline::ProgressivePass::step() {
    if (done())
        return false;
    // The pointers come from the list as it stood at construction, which is why an edit
    // invalidates the pass.
    pipeline_.PaintItem(*items_[next_++], false);
    return true;
}

} // namespace kelmora
