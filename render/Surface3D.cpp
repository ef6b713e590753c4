#include "render/Surface3D.h"

#include "render/Shadow.h"
#include "render/ShapeGeometry.h"
#include "render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelmora {

namespace {

// The 3-D masks: the outline region in blue, the fill region in red, outside black.
constexpr Colour kOutlineRegion = 0xFF0000;
constexpr Colour kFillRegion = 0x0000FF;

QRgb toRgb(Colour c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// What SurfaceProfile works out once for all the rows of a profile.
struct ProfileShape {
    int n = 1;
    int depth = 0;
    double f = 1.5;
    int red = 0, green = 0, blue = 0;
    double whitening = 0;
};

ProfileShape profileShape(int n, int depth, Colour colour) {
    ProfileShape shape;
    shape.n = n;
    shape.depth = std::clamp(depth, 0, 255);
    shape.f = std::clamp(36.0 / n, 1.5, 3.0);
    shape.red = colour & 0xFF;
    shape.green = (colour >> 8) & 0xFF;
    shape.blue = (colour >> 16) & 0xFF;
    const int spread = std::max({std::abs(shape.red - shape.blue), std::abs(shape.red - shape.green),
                                 std::abs(shape.green - shape.blue)});
    shape.whitening = roundHalfEven((1.0 - (shape.red + shape.green + shape.blue) / 765.0) *
                                    (1.0 - spread / 255.0) * 0.75 * (255 - shape.depth));
    return shape;
}

// Row r (0 … n − 1) of SurfaceProfile(n, depth, colour).
Colour profileRow(const ProfileShape& shape, int r) {
    const int b = shape.depth;
    const double s = std::max(0.0, std::sin(kPi * (r + 1) / shape.n));
    const double g = std::pow(s, shape.f);
    const double l = (g * (255 - b) + b) / 255.0;
    const auto channel = [&](int c) { return std::clamp(roundHalfEven((shape.whitening + c) * l), 0, 255); };
    return Colour(channel(shape.red) | (channel(shape.green) << 8) | (channel(shape.blue) << 16));
}

// The rows of one profile, each worked out when a pixel first asks for it. A surface's profile has as
// many rows as the surface is deep, which a far-off corner makes hundreds of millions, while the canvas
// only shows a stretch of them: no more rows are computed than pixels are shaded. Up to kSlots rows
// each have a slot of their own; a longer profile shares them (row r in slot r mod kSlots), and a
// stretch of rows shorter than that, as one canvas shows of a sphere or a cylinder, never collides.
class ProfileRows {
public:
    static constexpr int kSlots = 1 << 16;

    ProfileRows(int n, int depth, Colour colour)
        : shape_(profileShape(n, depth, colour)), slots_(std::min(n, kSlots)),
          rows_(std::size_t(std::max(slots_, 0)), -1), colours_(std::size_t(std::max(slots_, 0))) {}

    int n() const { return shape_.n; }
    // Row r, 0 <= r < n.
    QRgb operator[](int r) {
        const std::size_t slot = std::size_t(r % slots_);
        if (rows_[slot] != r) {
            rows_[slot] = r;
            colours_[slot] = toRgb(profileRow(shape_, r));
        }
        return colours_[slot];
    }

private:
    ProfileShape shape_;
    int slots_;
    std::vector<int> rows_;
    std::vector<QRgb> colours_;
};

// The two profiles of a surface: the outline region's and, when the item has a fill colour, the fill
// region's. Both have the same number of rows.
struct Profiles {
    int n = 0;
    ProfileRows outline;
    std::optional<ProfileRows> fill;
};

Profiles profiles(int n, int depth, Colour outline, std::optional<Colour> fill) {
    Profiles p{std::max(n, 0), ProfileRows(std::max(n, 1), depth, outline), std::nullopt};
    if (fill)
        p.fill.emplace(std::max(n, 1), depth, *fill & 0xFFFFFF);
    return p;
}

int wrapRow(std::int64_t row, int n) {
    row %= n;
    return int(row < 0 ? row + n : row);
}

// A mask over the part of `area` (canvas pixels) that lies on the canvas, black to start with.
struct SurfaceMask {
    QImage image;
    QPoint origin;
    bool empty() const { return image.isNull(); }
};

// Pixel bounds that a damaged document may stretch over the whole int range, kept in 64 bits; right and
// bottom are inside.
struct Bounds {
    std::int64_t left = 0, top = 0, right = -1, bottom = -1;
    std::int64_t width() const { return right - left + 1; }
    std::int64_t height() const { return bottom - top + 1; }
    Bounds grown(std::int64_t before, std::int64_t after) const {
        return {left - before, top - before, right + after, bottom + after};
    }
};

int clampToInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A canvas point on the mask, held inside the int range (damaged documents put corners at its ends).
QPoint onMask(QPoint p, const SurfaceMask& mask) {
    return {shiftSaturating(p.x(), -std::int64_t(mask.origin.x())),
            shiftSaturating(p.y(), -std::int64_t(mask.origin.y()))};
}

SurfaceMask makeMask(const Canvas& canvas, const Bounds& area) {
    const std::int64_t left = std::max<std::int64_t>(area.left, 0), top = std::max<std::int64_t>(area.top, 0);
    const std::int64_t right = std::min<std::int64_t>(area.right, canvas.width() - 1);
    const std::int64_t bottom = std::min<std::int64_t>(area.bottom, canvas.height() - 1);
    if (right < left || bottom < top)
        return {};
    const QRect onCanvas{QPoint(int(left), int(top)), QPoint(int(right), int(bottom))};
    SurfaceMask mask{QImage(onCanvas.size(), QImage::Format_RGB32), onCanvas.topLeft()};
    mask.image.fill(Qt::black);
    return mask;
}

// Replaces every masked canvas pixel by the profile row `rowOf(x, y)` (canvas pixel) picks: from the
// outline profile in the outline region, from the fill profile in the fill region.
template <class RowOf>
void shadeMasked(Canvas& canvas, const SurfaceMask& mask, Profiles&& p, RowOf rowOf) {
    if (mask.empty() || p.n < 1)
        return;
    QImage& target = canvas.image();
    for (int y = 0; y < mask.image.height(); ++y) {
        const QRgb* maskLine = reinterpret_cast<const QRgb*>(mask.image.constScanLine(y));
        const int cy = y + mask.origin.y();
        QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(cy));
        for (int x = 0; x < mask.image.width(); ++x) {
            const QRgb m = maskLine[x];
            ProfileRows* profile = nullptr;
            if (qBlue(m) != 0)
                profile = &p.outline;
            else if (qRed(m) != 0 && p.fill)
                profile = &*p.fill;
            else
                continue;
            const int cx = x + mask.origin.x();
            line[cx] = (*profile)[wrapRow(rowOf(cx, cy), p.n)];
        }
    }
}

// Sphere shading: the rows grow with the distance from a centre moved a sixth of the diameter
// towards the light, the middle (brightest) row at that centre.
struct Sphere {
    double cx = 0, cy = 0;
    int n = 1;
    // In 64 bits: the rounded distance saturates at the int range, and half the band may be added to it.
    std::int64_t operator()(int x, int y) const {
        return std::int64_t(roundHalfEven(std::hypot(x - cx, y - cy))) + n / 2;
    }
};

int towardsLightX(int lightDirection) {
    return lightDirection == lightTopRight || lightDirection == lightBottomRight ? 1 : -1;
}
int towardsLightY(int lightDirection) {
    return lightDirection == lightBottomLeft || lightDirection == lightBottomRight ? 1 : -1;
}

// The sphere of diameter d whose bounding square starts at (left, top).
Sphere sphereIn(std::int64_t left, std::int64_t top, std::int64_t d, int pen, int lightDirection) {
    Sphere s;
    s.cx = double(left + d / 2 + towardsLightX(lightDirection) * (d / 6));
    s.cy = double(top + d / 2 + towardsLightY(lightDirection) * (d / 6));
    s.n = std::max(1, clampToInt(std::int64_t(pen) + roundHalfEven(1.5 * double(d))));
    return s;
}

// The sphere of diameter d centred on `centre`.
Sphere sphereAround(QPoint centre, std::int64_t d, int pen, int lightDirection) {
    return sphereIn(centre.x() - d / 2, centre.y() - d / 2, d, pen, lightDirection);
}

// Cylinder shading across the edge a-b: the rows fall with the distance from that edge, shifted by a
// quarter of the profile towards the light.
struct Cylinder {
    double ax = 0, ay = 0, dx = 1, dy = 0; // a point on the edge and its unit direction
    int n = 1;
    int shift = 0;
    std::int64_t operator()(int x, int y) const {
        const double across = std::abs((x - ax) * dy - (y - ay) * dx);
        return std::int64_t(n) + shift - roundHalfEven(across);
    }
};

Cylinder cylinderAlong(QPointF a, QPointF b, int n, double phi) {
    Cylinder c;
    c.ax = a.x();
    c.ay = a.y();
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (length > 0) {
        c.dx = (b.x() - a.x()) / length;
        c.dy = (b.y() - a.y()) / length;
    }
    c.n = std::max(1, n);
    c.shift = roundHalfEven(std::sin(phi) * (c.n / 4));
    return c;
}

Bounds figureBounds(const ShapeFigure& figure) {
    if (figure.form == ShapeFigure::Form::Ellipse) {
        const QRect& box = figure.ellipseBox;
        return {box.left(), box.top(), box.right(), box.bottom()};
    }
    if (figure.points.empty())
        return {};
    int left = figure.points[0].x(), right = left, top = figure.points[0].y(), bottom = top;
    for (QPoint p : figure.points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return {left, top, right, bottom};
}

// Draws the figure into the mask: with fill −2 the whole shape is outline region (pen 1), with fill −1
// only the ring of the pen width, else the interior is fill region and the ring outline region.
void drawFigureMask(SurfaceMask& mask, ShapeFigure figure, bool solid) {
    for (QPoint& p : figure.points)
        p = onMask(p, mask);
    figure.ellipseBox = QRect(onMask(figure.ellipseBox.topLeft(), mask), onMask(figure.ellipseBox.bottomRight(), mask));
    figure.paint.penColour = kOutlineRegion;
    if (figure.paint.brush)
        figure.paint.brush = solid ? kOutlineRegion : kFillRegion;
    Canvas maskCanvas(mask.image);
    drawFigure(maskCanvas, figure);
}

QPoint vertexAt(const RenderView& view, const itemRec_t& item, std::size_t i) {
    return view.toCanvas(item.points[i].vertex);
}

// The ellipse's shading: concentric rings as on a sphere of the larger semi-axis, with each pixel's
// distance measured after stretching the ellipse into that sphere.
struct EllipseRings {
    double cx = 0, cy = 0;    // centre
    double e1x = 1, e1y = 0;  // first axis (screen), unit
    double e2x = 0, e2y = -1; // second axis, unit
    double stretch1 = 1, stretch2 = 1;
    double lightU = 0, lightV = 0; // the highlight in the stretched frame
    int n = 1;
    // In 64 bits, as the sphere's: an ellipse stretched over the int range saturates the rounded
    // distance and makes n as large as an int holds.
    std::int64_t operator()(int x, int y) const {
        const double wx = x - cx, wy = y - cy;
        const double u = (wx * e1x + wy * e1y) * stretch1 - lightU;
        const double v = (wx * e2x + wy * e2y) * stretch2 - lightV;
        return std::int64_t(roundHalfEven(std::hypot(u, v))) + n / 2;
    }
};

EllipseRings ellipseRings(QPoint centre, QPoint axisEnd, const ShapeFigure& figure, int pen,
                          int lightDirection) {
    EllipseRings r;
    r.cx = centre.x();
    r.cy = centre.y();
    const double theta = shapeAngle(centre, axisEnd);
    r.e1x = std::cos(theta);
    r.e1y = -std::sin(theta);
    r.e2x = std::cos(theta + kPi / 2);
    r.e2y = -std::sin(theta + kPi / 2);
    // The Bézier's first point ends the first axis and its fourth the second.
    const double a = std::max(1.0, shapeDistance(centre, figure.points[0]));
    const double b = std::max(1.0, shapeDistance(centre, figure.points[3]));
    const double radius = std::max(a, b);
    r.stretch1 = radius / a;
    r.stretch2 = radius / b;
    const int d = roundHalfEven(2 * radius);
    const double lx = towardsLightX(lightDirection) * (d / 6), ly = towardsLightY(lightDirection) * (d / 6);
    r.lightU = lx * r.e1x + ly * r.e1y;
    r.lightV = lx * r.e2x + ly * r.e2y;
    r.n = std::max(1, clampToInt(std::int64_t(pen) + roundHalfEven(1.5 * d)));
    return r;
}

} // namespace

std::vector<Colour> SurfaceProfile(int n, int depth, Colour colour) {
    std::vector<Colour> rows;
    if (n < 1)
        return rows;
    const ProfileShape shape = profileShape(n, depth, colour);
    rows.reserve(std::size_t(n));
    for (int r = 0; r < n; ++r)
        rows.push_back(profileRow(shape, r));
    return rows;
}

double shadingAngle(int lightDirection) {
    switch (normalisedLightDirection(lightDirection)) {
    case lightTopRight:
        return 7 * kPi / 4;
    case lightBottomLeft:
        return 3 * kPi / 4;
    case lightBottomRight:
        return kPi / 4;
    default:
        return 5 * kPi / 4;
    }
}

void Draw3DSurface(Canvas& canvas, const RenderView& view, const itemRec_t& item, const ShapeFigure& figure,
                   int depth) {
    if (figure.form == ShapeFigure::Form::Nothing)
        return;
    const ItemBody& body = item.body;
    const int light = lightDirectionOf(view);
    const int pen = figure.paint.penWidth;
    const std::optional<Colour> fill =
        figure.paint.brush && body.fillColor != kFillSolid ? figure.paint.brush : std::nullopt;
    ShapeFigure maskFigure = figure;
    const Bounds bounds = figureBounds(figure);
    const std::int32_t kind = body.kind;

    const auto shade = [&](int n, auto rowOf) {
        SurfaceMask mask = makeMask(canvas, bounds.grown(std::int64_t(pen) + 2, std::int64_t(pen) + 3));
        if (mask.empty())
            return;
        drawFigureMask(mask, maskFigure, body.fillColor == kFillSolid);
        shadeMasked(canvas, mask, profiles(n, depth, figure.paint.penColour, fill), rowOf);
    };

    if (kind == ikCircle && figure.form == ShapeFigure::Form::Ellipse) {
        const std::int64_t d = bounds.width();
        if (d < 2)
            return;
        // The surface covers the diameter's last pixel too.
        maskFigure.ellipseBox = QRect(figure.ellipseBox.topLeft(),
                                      QPoint(shiftSaturating(figure.ellipseBox.left(), d),
                                             shiftSaturating(figure.ellipseBox.top(), d)));
        const Sphere sphere = sphereIn(figure.ellipseBox.left(), figure.ellipseBox.top(), d, pen, light);
        shade(sphere.n, sphere);
    } else if (kind == ikEllipse && figure.form == ShapeFigure::Form::Bezier && figure.points.size() >= 4 &&
               item.points.size() >= 2) {
        const EllipseRings rings =
            ellipseRings(vertexAt(view, item, 0), vertexAt(view, item, 1), figure, pen, light);
        shade(rings.n, rings);
    } else if ((kind == ikSquare || kind == ikRectangle) && figure.form == ShapeFigure::Form::Polygon &&
               figure.points.size() >= 3) {
        const QPoint v0 = figure.points[0], v1 = figure.points[1], v2 = figure.points[2];
        const int n = roundHalfEven(shapeDistance(v1, v2));
        if (n < 1) {
            drawFigure(canvas, figure);
            return;
        }
        // The edge is taken in the direction that has the shape on its right.
        double alpha = shapeAngle(v0, v1);
        const double turn = std::fmod(shapeAngle(v1, v2) - alpha + 4 * kPi, 2 * kPi);
        if (turn <= kPi)
            alpha = shapeAngle(v1, v0);
        shade(n, cylinderAlong(v0, v1, n, alpha + shadingAngle(light)));
    } else if ((kind == ikPolygon || kind == ikPie || kind == ikArc) && item.points.size() >= 2) {
        const QPoint centre = vertexAt(view, item, 0);
        const std::int64_t d =
            std::int64_t(roundHalfEven(2 * (shapeDistance(centre, vertexAt(view, item, 1)) + pen))) + 1;
        const Sphere sphere = sphereAround(centre, d, pen, light);
        shade(sphere.n, sphere);
    } else if (kind == ikStar && item.points.size() >= 3) {
        const QPoint centre = vertexAt(view, item, 0);
        const std::int64_t r = std::max(roundHalfEven(shapeDistance(centre, vertexAt(view, item, 1))),
                                        roundHalfEven(shapeDistance(centre, vertexAt(view, item, 2))));
        const Sphere sphere = sphereAround(centre, 2 * (r + pen) + 3, pen, light);
        shade(sphere.n, sphere);
    } else {
        // Triangles, splines, curves (and whatever is left, such as a square of two points): a sphere
        // larger than the shape's box, cut to the shape.
        const std::int64_t side = std::max(bounds.width() - 1, bounds.height() - 1);
        const std::int64_t far = roundHalfEven(std::sqrt(2.0) * double(side));
        const std::int64_t near = side - far;
        const Sphere sphere = sphereIn(bounds.left + near, bounds.top + near, far - near, pen, light);
        shade(sphere.n, sphere);
    }
}

void Draw3DBand(Canvas& canvas, const RenderView& view, const itemRec_t&, const WideDash& dash, int depth) {
    Bounds bounds{dash.band[0].x(), dash.band[0].y(), dash.band[0].x(), dash.band[0].y()};
    for (QPoint p : dash.band)
        bounds = {std::min<std::int64_t>(bounds.left, p.x()), std::min<std::int64_t>(bounds.top, p.y()),
                  std::max<std::int64_t>(bounds.right, p.x()), std::max<std::int64_t>(bounds.bottom, p.y())};
    SurfaceMask mask = makeMask(canvas, bounds.grown(2, 2));
    if (mask.empty())
        return;
    {
        Canvas maskCanvas(mask.image);
        const auto shifted = [&](const Quad& quad) {
            Quad q = quad;
            for (QPoint& p : q)
                p = onMask(p, mask);
            return q;
        };
        maskCanvas.setSolidPen(1, kOutlineRegion);
        if (dash.interior)
            maskCanvas.setSolidBrush(kFillRegion);
        else
            maskCanvas.setClearBrush();
        maskCanvas.polygon(shifted(dash.band));
        if (dash.outline) {
            maskCanvas.setSolidBrush(kOutlineRegion);
            for (const Quad& quad : *dash.outline)
                maskCanvas.polygon(shifted(quad));
        }
    }
    const int n = std::max(1, dash.widthPx);
    // Rows run across the band from its first edge, as across a rectangle.
    const Cylinder rows =
        cylinderAlong(dash.band[0], dash.band[1], n, dash.angle + shadingAngle(lightDirectionOf(view)));
    shadeMasked(canvas, mask, profiles(n, depth, dash.lineColour, dash.interior), rows);
}

void Draw3DTextLine(Canvas& canvas, const RenderView& view, const itemRec_t& item, const QString& text,
                    QPoint start, QPoint end, int depth) {
    if (text.isEmpty())
        return;
    const QRect lineRect = textLineRect(canvas, item, text, start, end, view.zoom, view.screen);
    SurfaceMask mask =
        makeMask(canvas, {lineRect.left(), lineRect.top(), lineRect.right(), lineRect.bottom()});
    if (mask.empty())
        return;
    {
        Canvas maskCanvas(mask.image);
        DrawTextLine(maskCanvas, kOutlineRegion, item, text, onMask(start, mask), view.zoom, view.screen);
    }
    canvas.setFont(BuildFont(item, view.zoom, view.screen));
    const TextMetrics m = canvas.textMetrics();
    const int n = std::max(1, roundHalfEven(1.5 * (m.ascent + m.descent + m.externalLeading)));
    // Rows run across the baseline as across a rectangle from an edge above the glyphs. The edge is
    // put so that the profile's bright middle falls on the middle of the capitals when the light is
    // neither above nor below, and the glyphs, which cover two thirds of the profile, darken towards
    // their top and their bottom.
    const double theta = item.body.textAngle / 10.0 * kPi / 180.0;
    const double above = m.ascent / 2.0 + n / 2;
    const QPointF up(std::cos(theta + kPi / 2) * above, -std::sin(theta + kPi / 2) * above);
    const QPointF top = QPointF(start) + up;
    const QPointF along(std::cos(theta), -std::sin(theta));
    const Cylinder rows = cylinderAlong(top, top + along, n, theta + shadingAngle(lightDirectionOf(view)));
    shadeMasked(canvas, mask, profiles(n, depth, item.body.textColor, std::nullopt), rows);
}

} // namespace kelmora
