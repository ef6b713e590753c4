#pragma once
// The raster canvas the renderers draw on: a small set of drawing calls in the manner of a classic 2-D
// device context (a current pen, brush and font; polylines, polygons, ellipses, Bézier figures, text),
// carried out by QPainter on a QImage with antialiasing off, since masks and 3-D shading depend on hard
// edges. Only what the renderers call is here.

#include "render/Colour.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

namespace kelmora {

// A font as the renderers describe it.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    // Character height in pixels (the em size); negative values count the same as positive ones.
    int height = 16;
    int weight = 400; // 100..900, 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;    // kept with the font; the font system picks glyphs by Unicode
    int escapement = 0; // text direction in tenths of a degree, counter-clockwise
    // Output quality as the classic font APIs number it: 4 (antialiased) and 5 (ClearType) smooth the
    // glyphs; every other value, proof quality 2 included, draws them with hard edges.
    int quality = 2;
};

struct TextMetrics {
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int overhang = 0; // extra width of synthesised italic or bold; 0 for outline fonts
    int averageCharWidth = 0;
};

class Canvas {
public:
    // Draws onto `target`, which must outlive the canvas. The image is converted to 32-bit RGB first
    // when it is in another format.
    explicit Canvas(QImage& target);
    // A vector canvas: every drawing call goes to `painter` (a PDF page, say) as lines, fills, curves
    // and text, in its coordinates, over an area of `extent`. Outlines keep their geometry rather than
    // the pixel rules of the raster canvas (wide pens are stroked by the painter, thin segments are
    // lines of one pixel's width). There are no pixels: image() is null, and the effects that read or
    // change pixels are left to the caller. The painter's state is restored when the canvas goes.
    Canvas(QPainter& painter, QSize extent);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    QImage& image() { return image_; }
    int width() const { return vector_ ? extent_.width() : image_.width(); }
    int height() const { return vector_ ? extent_.height() : image_.height(); }
    bool isVector() const { return vector_; }

    // Pens: a solid pen of any width (round ends and joins), the 1-pixel dotted pen whose gaps are
    // painted in `gapColour`, or no pen at all.
    void setSolidPen(int width, Colour colour);
    void setDottedPen(Colour colour, Colour gapColour);
    // The 1-pixel solid pen of patterned lines: each segment is drawn from its start point and leaves
    // out its end point, in every direction, so a dash of n pixels covers exactly n pixels and starts
    // where the walk along the line put it.
    void setThinPen(Colour colour);
    void setNullPen();
    // Brushes: solid, or clear (shapes are outlined only).
    void setSolidBrush(Colour colour);
    void setClearBrush();

    void polyline(std::span<const QPoint> points);
    // Outlined with the pen and filled with the brush using the alternate (even-odd) rule.
    void polygon(std::span<const QPoint> points);
    // The ellipse inside the box whose right and bottom edges are exclusive.
    void ellipse(const QRect& box);
    void ellipse(int left, int top, int right, int bottom) {
        ellipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    // Cubic Bézier segments: a start point, then three points per segment.
    void polyBezier(std::span<const QPoint> points);
    // The closed figure of Bézier segments (as polyBezier), stroked with the pen and filled with the brush.
    void strokeAndFillBezier(std::span<const QPoint> points);

    void fillRect(const QRect& rect, Colour colour);
    // Fills the union of `polygons` in one go, smoothed on the raster canvas: turned shapes whose edges
    // fall between pixels (a barcode at an angle), without seams where two of them meet.
    void fillSmoothPolygons(std::span<const QPolygonF> polygons, Colour colour);
    // Copies pixels from `source` (which may be this canvas's own image) to `to`.
    void copyRect(const QImage& source, const QRect& sourceRect, QPoint to);
    QImage copyOut(const QRect& rect) const;

    // Text. `at` is the top-left corner of the text's cell before rotation; the text is turned about
    // it by the font's escapement. With a transparent background only the glyphs are drawn.
    void setFont(const FontSpec& spec);
    const FontSpec& font() const { return fontSpec_; }
    void setTextColour(Colour colour);
    void setTextBackground(bool transparent, Colour colour = 0xFFFFFF);
    void textOut(QPoint at, const QString& text);
    TextMetrics textMetrics() const;
    int textWidth(const QString& text) const;

    // A vector canvas may lay its texts out as a raster canvas at `zoom` times its own scale does
    // (the font size it would take and its hinted advances), the text layer drawn 1 / zoom times
    // larger: the vector PDF's texts are then as wide as the smooth export's. 0 (the default): the
    // painter's own layout. The text renderer asks for the font at that scale and sets the
    // enlargement, under which textOut, textMetrics and textWidth draw and measure.
    void setRasterTextZoom(double zoom) { rasterTextZoom_ = vector_ && zoom > 0.0 ? zoom : 0.0; }
    double rasterTextZoom() const { return rasterTextZoom_; }
    void setTextEnlargement(double factor) { textEnlargement_ = vector_ && factor > 0.0 ? factor : 1.0; }

    // Limits drawing to `rect` until clearClip().
    void setClip(const QRect& rect);
    void clearClip();
    // Where drawing can still change anything, in the canvas's coordinates: the raster's clip, or the
    // bounds of a vector painter's clip (of its extent without one). Renderers leave out what lies
    // wholly outside, such as the lines of a long text that run far past a card.
    QRectF visibleArea() const;

private:
    void applyPen();
    // Wide solid pens the raster canvas strokes itself; a vector canvas leaves them to the painter.
    bool widePen() const { return !vector_ && penKind_ == PenKind::Solid && penWidth_ > 1; }
    // copyRect for a 24-bit picture onto the 32-bit canvas; false when the painter must do it.
    bool copyRgb888(const QImage& source, const QRect& sourceRect, QPoint to);
    // Paints the outline of a wide solid pen along `points`, back to the first point when `closed`.
    void strokeWide(const QPolygonF& points, bool closed);
    // One segment of the thin pen, from `a` up to `b` (left out).
    void thinSegment(QPoint a, QPoint b);
    QFont qFont() const;

    QImage noPixels_; // the image of a vector canvas: none
    QImage& image_;
    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    bool vector_ = false;
    QSize extent_;
    int vectorClips_ = 0; // painter states saved by setClip on a vector canvas
    double rasterTextZoom_ = 0.0;
    double textEnlargement_ = 1.0;
    QRect clip_; // the pixels drawing may change: the image, or the part of it set by setClip
    enum class PenKind { Solid, Thin, Dotted, None } penKind_ = PenKind::Solid;
    int penWidth_ = 1;
    Colour penColour_ = 0;
    Colour gapColour_ = 0xFFFFFF;
    FontSpec fontSpec_;
    Colour textColour_ = 0;
    bool transparentText_ = true;
    Colour textBackground_ = 0xFFFFFF;
};

} // namespace kelmora
