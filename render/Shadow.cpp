#include "render/Shadow.h"

#include "render/RoundedCorners.h"

#include "render/LinePainter.h"
#include "render/Resample.h"
#include "render/RoundedCorners.h"
#include "render/ShapeFigure.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelmora {

namespace {

// The least width and height of the rectangle a shadow is cast from, so that a thin line still gets a
// mask its blur can spread in.
constexpr int kLeastShadowSide = 10;

QImage maskValues(const QImage& mask);

// A canvas point moved onto the mask, held inside the int range (damaged documents put corners at its
// ends).
QPoint moved(QPoint p, QPoint by) {
    return {shiftSaturating(p.x(), by.x()), shiftSaturating(p.y(), by.y())};
}

QRect moved(const QRect& r, QPoint by) {
    return {moved(r.topLeft(), by), moved(r.bottomRight(), by)};
}

Colour shadowColour(int lightness) {
    return Colour(std::clamp(lightness, 0, 255) << 16); // blue = lightness, red = green = 0
}

QRect boundsOf(const std::vector<QPoint>& points) {
    if (points.empty())
        return {};
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (QPoint p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// What an item's shadow is cast from: the rectangle the item covers on the canvas, its pen width, and
// how to draw its outline into the mask (`shift` added to every canvas point, in `colour`).
struct ShadowCaster {
    QRect bounds;
    int penWidth = 0;
    std::function<void(Canvas& mask, QPoint shift, Colour colour)> draw;
};

// The blur's sizes: the mask grown around the item and the size it is shrunk to, or no blur at all.
struct BlurSizes {
    bool blurred = false;
    QSize full, small;
};

BlurSizes blurSizes(std::int64_t width, std::int64_t height, int fade, double outputScale) {
    BlurSizes sizes;
    // Sides beyond this only come from damaged documents; their shadows are drawn unblurred.
    constexpr std::int64_t kLargestBlurredSide = std::int64_t(1) << 30;
    if (width < 2 || height < 2 || width > kLargestBlurredSide || height > kLargestBlurredSide)
        return sizes;
    const double s = outputScale > 0.0 && std::isfinite(outputScale) ? outputScale : 1.0;
    const double shrink = 10.0 / (std::max(fade, 0) + 10.0) / s;
    const int smallWidth = roundHalfEven(double(width) * shrink);
    const int smallHeight = roundHalfEven(double(height) * shrink);
    if (!(smallWidth < width && smallHeight < height))
        return sizes;
    sizes.blurred = true;
    sizes.full = QSize(int(width), int(height));
    sizes.small = QSize(std::max(smallWidth, 6), std::max(smallHeight, 6));
    return sizes;
}

// The shadow's mask lies on the item's own rectangle (each side at least 10) grown by the blur's margin,
// wherever the canvas or a tile edge cuts the item, so that a shadow is the same picture whole and cut.
// Only the part of the mask whose blur reaches the canvas is drawn and blurred: the blurred pixels
// on the canvas, the shrunk pixels they are enlarged from and the mask pixels those are shrunk from are
// worked out backwards, and each step computes just those, exactly as the whole blur would.
void castShadow(Canvas& canvas, const RenderView& view, const itemRec_t& item, const ShadowCaster& caster) {
    const ItemBody& b = item.body;
    // QRect's own tests compute past the int range at its ends, where damaged documents put corners;
    // a caster without a drawing has nothing to cast.
    if (b.shadowLightness == 255 || !caster.draw)
        return; // a shadow of lightness 255 is white: it darkens nothing
    const int e = shadowOffsetPixels(b.shadowElevation, view);
    const double k = shadowFadeFactor(b.shadowFade);
    const std::int64_t margin =
        std::min<std::int64_t>(roundHalfEven(k * 2.0 * e) + 2 * std::int64_t(caster.penWidth), INT32_MAX / 4);

    // Damaged documents stretch the rectangle over the whole int range: its sides are measured in 64 bits.
    const QRect& r = caster.bounds;
    const std::int64_t width = std::max<std::int64_t>(std::int64_t(r.right()) - r.left() + 1, kLeastShadowSide);
    const std::int64_t height = std::max<std::int64_t>(std::int64_t(r.bottom()) - r.top() + 1, kLeastShadowSide);
    const std::int64_t maskLeft = std::int64_t(r.left()) - margin, maskTop = std::int64_t(r.top()) - margin;
    const std::int64_t maskWidth = width + 2 * margin, maskHeight = height + 2 * margin;
    // The part of the mask on the canvas, in mask pixels.
    const std::int64_t visibleLeft = std::max<std::int64_t>(0, -maskLeft);
    const std::int64_t visibleTop = std::max<std::int64_t>(0, -maskTop);
    const std::int64_t visibleRight = std::min<std::int64_t>(maskWidth, canvas.width() - maskLeft);
    const std::int64_t visibleBottom = std::min<std::int64_t>(maskHeight, canvas.height() - maskTop);
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop)
        return;
    const BlurSizes sizes = blurSizes(maskWidth, maskHeight, b.shadowFade, view.output ? view.outputScaleY : 1.0);
    // Unblurred, each mask pixel darkens the canvas pixel under it alone: the mask covers the canvas.
    // Blurred, the mask is at most 2^30 pixels a side, so its own coordinates fit an int.
    const QPoint visibleOrigin(int(maskLeft + visibleLeft), int(maskTop + visibleTop));
    const QSize visibleSize(int(visibleRight - visibleLeft), int(visibleBottom - visibleTop));
    const auto drawMask = [&](QPoint origin, QSize size) {
        QImage mask{size, QImage::Format_RGB32};
        mask.fill(Qt::white);
        Canvas maskCanvas(mask);
        caster.draw(maskCanvas, shadowShift(lightDirectionOf(view), e) - origin, shadowColour(b.shadowLightness));
        return mask;
    };
    if (!sizes.blurred) {
        darkenUnderMask(canvas.image(), drawMask(visibleOrigin, visibleSize), visibleOrigin);
        return;
    }
    const QRect visible(QPoint(int(visibleLeft), int(visibleTop)), visibleSize);
    const QRect shrunk = resampleSourceWindow(sizes.small, sizes.full, visible, ResampleFilter::BSpline);
    const QRect drawn = resampleSourceWindow(sizes.full, sizes.small, shrunk, ResampleFilter::BSpline);
    if (shrunk.isEmpty() || drawn.isEmpty())
        return;

    // The mask where it is drawn: its top-left corner on the canvas, which lies within the blur's
    // reach of the canvas.
    const QImage values =
        maskValues(drawMask(QPoint(int(maskLeft + drawn.left()), int(maskTop + drawn.top())), drawn.size()));
    QImage small(shrunk.size(), QImage::Format_Grayscale8);
    ResampleWindow(values, sizes.full, drawn.topLeft(), small, sizes.small, shrunk.topLeft(), ResampleFilter::BSpline);
    QImage blurred(visible.size(), QImage::Format_Grayscale8);
    ResampleWindow(small, sizes.small, shrunk.topLeft(), blurred, sizes.full, visible.topLeft(),
                   ResampleFilter::BSpline);
    darkenUnderMask(canvas.image(), blurred, visibleOrigin);
}

ShapeFigure shiftedFigure(ShapeFigure figure, QPoint shift, Colour colour) {
    for (QPoint& p : figure.points)
        p = moved(p, shift);
    figure.ellipseBox = moved(figure.ellipseBox, shift);
    figure.paint.penColour = colour;
    if (figure.paint.brush)
        figure.paint.brush = colour;
    return figure;
}

ShadowCaster shapeCaster(const RenderView& view, const itemRec_t& item) {
    ShapeFigure figure = shapeFigure(view, item);
    if (figure.form == ShapeFigure::Form::Nothing)
        return {};
    const QRect bounds =
        figure.form == ShapeFigure::Form::Ellipse ? figure.ellipseBox : boundsOf(figure.points);
    const int pen = figure.paint.penWidth;
    return {bounds, pen, [figure = std::move(figure)](Canvas& mask, QPoint shift, Colour colour) {
                drawFigure(mask, shiftedFigure(figure, shift, colour));
            }};
}

ShadowCaster lineCaster(const RenderView& view, const itemRec_t& item) {
    LineDrawing line = lineDrawing(view, item);
    // The rectangle from the start to the end point, turned the right way round as QRect::normalized
    // turns it (a side drawn backwards loses its two end pixels), without its arithmetic past the int
    // range at the range's ends.
    const auto span = [](std::int64_t from, std::int64_t to) {
        return to < from - 1 ? std::pair(to + 1, from - 1) : std::pair(from, to);
    };
    const auto [left, right] = span(line.start.x(), line.end.x());
    const auto [top, bottom] = span(line.start.y(), line.end.y());
    const QRect bounds{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
    const int pen = line.widthPx;
    return {bounds, pen, [&view, &item, line](Canvas& mask, QPoint shift, Colour colour) {
                LineDrawing shadow = line;
                shadow.start = moved(shadow.start, shift);
                shadow.end = moved(shadow.end, shift);
                shadow.lineColour = colour;
                // Hollow bands stay hollow; any interior is the shadow's colour.
                if (shadow.fillColour != kFillClear)
                    shadow.fillColour = kFillSolid;
                drawLine(mask, view, item, shadow, 0);
            }};
}

// The four corners of the rectangle p1-p2 turned about its centre by `rotation` (counter-clockwise on
// the screen), as the picture painter turns the picture.
std::vector<QPoint> turnedRectangle(QRect rect, double rotation) {
    const double right = double(rect.right()) + 1, bottom = double(rect.bottom()) + 1;
    const double cx = (rect.left() + right) / 2.0;
    const double cy = (rect.top() + bottom) / 2.0;
    const double c = std::cos(rotation), s = std::sin(rotation);
    const QPointF corners[4] = {QPointF(rect.left(), rect.top()), QPointF(right, rect.top()),
                                QPointF(right, bottom), QPointF(rect.left(), bottom)};
    std::vector<QPoint> turned;
    for (QPointF corner : corners) {
        const double dx = corner.x() - cx, dy = corner.y() - cy;
        turned.emplace_back(roundHalfEven(cx + dx * c + dy * s), roundHalfEven(cy - dx * s + dy * c));
    }
    return turned;
}

ShadowCaster pictureCaster(const RenderView& view, const itemRec_t& item) {
    const ItemBody& b = item.body;
    const QPoint p1 = view.toCanvas({b.x1, b.y1});
    const QPoint p2 = view.toCanvas({b.x2, b.y2});
    const int frame = b.framed ? std::min(view.penPixels(b.lineWidth), kMaxPenPixels) : 0;
    if (b.clipShape == clipRound) {
        const std::int64_t radius =
            std::int64_t(roundHalfEven(distance({p1.x(), p1.y()}, {p2.x(), p2.y()}))) + frame;
        if (radius <= 0)
            return {};
        const QRect box(QPoint(shiftSaturating(p1.x(), -radius), shiftSaturating(p1.y(), -radius)),
                        QPoint(shiftSaturating(p1.x(), radius - 1), shiftSaturating(p1.y(), radius - 1)));
        return {box, 0, [box](Canvas& mask, QPoint shift, Colour colour) {
                    mask.setSolidPen(1, colour);
                    mask.setSolidBrush(colour);
                    mask.ellipse(moved(box, shift));
                }};
    }
    // The picture's rectangle with its frame: right and bottom one past its last pixels, as the
    // picture painter places it; held inside the int range for damaged documents.
    const QRect rect(QPoint(shiftSaturating(std::min(p1.x(), p2.x()), -frame),
                            shiftSaturating(std::min(p1.y(), p2.y()), -frame)),
                     QPoint(shiftSaturating(std::max(p1.x(), p2.x()), std::int64_t(frame) - 1),
                            shiftSaturating(std::max(p1.y(), p2.y()), std::int64_t(frame) - 1)));
    const double rotation = std::isfinite(b.rotation) ? b.rotation : 0.0;
    std::vector<QPoint> outline = turnedRectangle(rect, rotation);
    if (const double radius = cornerRadiusPixels(view, b); radius > 0.0) {
        // The same turned corners, rounded by the picture's radius and the frame's width.
        const QSizeF size(double(rect.width()), double(rect.height()));
        outline.clear();
        for (const QPointF& p : roundedBoxOutline(roundedBox(QPointF(rect.topLeft()), size, radius + frame, rotation)))
            outline.emplace_back(roundHalfEven(p.x()), roundHalfEven(p.y()));
    }
    const QRect bounds = boundsOf(outline);
    return {bounds, 0, [outline = std::move(outline)](Canvas& mask, QPoint shift, Colour colour) {
                std::vector<QPoint> shifted = outline;
                for (QPoint& p : shifted)
                    p = moved(p, shift);
                // The corners lie on the far edges of the picture's last pixels; a pen would add one
                // pixel more than the picture covers on the right and bottom.
                mask.setNullPen();
                mask.setSolidBrush(colour);
                mask.polygon(shifted);
            }};
}

} // namespace

int normalisedLightDirection(int stored) {
    return stored >= 0 && stored <= 3 ? stored : 0;
}

int lightDirectionOf(const RenderView& view) {
    const itemRec_t* header = view.document ? view.document->header() : nullptr;
    return header ? normalisedLightDirection(header->header.lightDirection) : 0;
}

int shadowOffsetPixels(int elevation, const RenderView& view) {
    const double steps = roundHalfEven(elevation / 8.5);
    if (view.output)
        return roundHalfEven(steps / 96.0 * view.screen.dpiY * view.outputScaleY);
    const int e = roundHalfEven(steps * view.screen.dpiY / 96.0);
    return roundHalfEven(view.zoom * e);
}

QPoint shadowShift(int lightDirection, int e) {
    switch (normalisedLightDirection(lightDirection)) {
    case lightTopRight:
        return {-e, e};
    case lightBottomLeft:
        return {e, -e};
    case lightBottomRight:
        return {-e, -e};
    default:
        return {e, e};
    }
}

double shadowFadeFactor(int fade) {
    return std::clamp(fade / 30.0 + 1.0, 1.0, 5.0);
}

namespace {

// The shadow's darkness in a drawn mask is its blue value (the other channels play no part), so the
// blur and the darkening work on those values alone, one byte per pixel.
QImage maskValues(const QImage& mask) {
    if (mask.format() == QImage::Format_Grayscale8)
        return mask;
    const QImage colour = mask.format() == QImage::Format_RGB32 || mask.format() == QImage::Format_ARGB32
                              ? mask
                              : mask.convertToFormat(QImage::Format_RGB32);
    QImage values(colour.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < colour.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        uchar* to = values.scanLine(y);
        for (int x = 0; x < colour.width(); ++x)
            to[x] = uchar(qBlue(from[x]));
    }
    return values;
}

} // namespace

QImage blurShadowMask(const QImage& mask, int fade, double outputScale) {
    QImage source = maskValues(mask);
    const int width = source.width(), height = source.height();
    const double s = outputScale > 0.0 && std::isfinite(outputScale) ? outputScale : 1.0;
    const double shrink = 10.0 / (std::max(fade, 0) + 10.0) / s;
    int smallWidth = roundHalfEven(width * shrink);
    int smallHeight = roundHalfEven(height * shrink);
    if (!(smallWidth < width && smallHeight < height) || width < 2 || height < 2)
        return source;
    smallWidth = std::max(smallWidth, 6);
    smallHeight = std::max(smallHeight, 6);
    // Resample writes every pixel of both (all sides are above 1), so neither is filled first.
    QImage small(smallWidth, smallHeight, QImage::Format_Grayscale8);
    Resample(source, small, ResampleFilter::BSpline);
    QImage blurred(width, height, QImage::Format_Grayscale8);
    Resample(small, blurred, ResampleFilter::BSpline);
    return blurred;
}

namespace {

// c + round((b − 255) × c / 255) is round(b × c / 255): b × c / 255 never ends in a half, as 2bc is even
// and 255 odd. A mask value of 255 leaves the channel as it was.
inline unsigned darkened(unsigned b, unsigned c) {
    return (b * c + 127) / 255;
}

void darkenRow(QRgb* line, const uchar* mask, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, with the same rounding: for t = b × c + 128, (t + (t >> 8)) >> 8 equals
    // (b × c + 127) / 255 for every b and c up to 255. The alpha byte is kept as it was.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= count; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, mask + x, 4);
        __m128i b = _mm_cvtsi32_si128(int(four));
        b = _mm_unpacklo_epi8(b, b);
        b = _mm_unpacklo_epi16(b, b); // each mask byte four times, one pixel's worth
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const auto scale = [&](__m128i c, __m128i by) {
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, by), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i low = scale(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i high = scale(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi8(b, zero));
        const __m128i result = _mm_packus_epi16(low, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x),
                         _mm_or_si128(_mm_andnot_si128(alpha, result), _mm_and_si128(alpha, pixels)));
    }
#endif
    for (; x < count; ++x) {
        const unsigned b = mask[x];
        const QRgb c = line[x];
        line[x] = qRgba(int(darkened(b, unsigned(qRed(c)))), int(darkened(b, unsigned(qGreen(c)))),
                        int(darkened(b, unsigned(qBlue(c)))), qAlpha(c));
    }
}

} // namespace

void darkenUnderMask(QImage& canvas, const QImage& mask, QPoint maskOrigin) {
    const QImage values = maskValues(mask);
    if (canvas.format() != QImage::Format_RGB32 && canvas.format() != QImage::Format_ARGB32)
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const int firstRow = std::max(0, -maskOrigin.y());
    const int endRow = std::min(values.height(), canvas.height() - maskOrigin.y());
    const int firstColumn = std::max(0, -maskOrigin.x());
    const int endColumn = std::min(values.width(), canvas.width() - maskOrigin.x());
    if (endColumn <= firstColumn)
        return;
    for (int y = firstRow; y < endRow; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y + maskOrigin.y())) + maskOrigin.x();
        darkenRow(line + firstColumn, values.constScanLine(y) + firstColumn, endColumn - firstColumn);
    }
}

void DrawShadow(Canvas& canvas, const RenderView& view, const itemRec_t& item) {
    const ItemBody& b = item.body;
    if (b.shadowElevation == 0)
        return;
    if (b.kind == ikLine) {
        castShadow(canvas, view, item, lineCaster(view, item));
    } else if (isShape(b.kind)) {
        castShadow(canvas, view, item, shapeCaster(view, item));
    } else if (b.kind == ikClip) {
        // A picture's shadow of lightness 0 would be a black hole under it; pictures cast none then.
        if (b.shadowLightness > 0)
            castShadow(canvas, view, item, pictureCaster(view, item));
    }
}

QRect textLineRect(Canvas& canvas, const itemRec_t& item, const QString& text, QPoint start, QPoint end,
                   double scale, const ScreenResolution& screen) {
    canvas.setFont(BuildFont(item, scale, screen));
    const TextMetrics metrics = canvas.textMetrics();
    const double theta = item.body.textAngle / 10.0 * kPi / 180.0;
    const double along = std::max<double>(
        canvas.textWidth(text), std::hypot(double(end.x()) - start.x(), double(end.y()) - start.y()));
    // Room for italic and bold overhangs past the advance width, on both ends.
    const double pad = std::max(metrics.averageCharWidth, 2);
    const PointF forward{std::cos(theta), -std::sin(theta)};
    const PointF up{std::cos(theta + kPi / 2), -std::sin(theta + kPi / 2)};
    const double rise = metrics.ascent + pad, fall = metrics.descent + pad;
    double left = start.x(), right = start.x(), top = start.y(), bottom = start.y();
    for (double a : {-pad, along + pad}) {
        for (double h : {rise, -fall}) {
            const double x = start.x() + forward.x * a + up.x * h;
            const double y = start.y() + forward.y * a + up.y * h;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return QRect(QPoint(roundHalfEven(std::floor(left)), roundHalfEven(std::floor(top))),
                 QPoint(roundHalfEven(std::ceil(right)), roundHalfEven(std::ceil(bottom))));
}

void DrawTextLineShadow(Canvas& canvas, const RenderView& view, const itemRec_t& item, int line,
                        const QString& text, QPoint start, QPoint end) {
    if (item.body.shadowElevation == 0 || line < 1)
        return;
    if (text.isEmpty())
        return;
    ShadowCaster caster;
    caster.bounds = textLineRect(canvas, item, text, start, end, view.zoom, view.screen);
    caster.draw = [&](Canvas& mask, QPoint shift, Colour colour) {
        DrawTextLine(mask, colour, item, text, moved(start, shift), view.zoom, view.screen);
    };
    castShadow(canvas, view, item, caster);
}

} // namespace kelmora
