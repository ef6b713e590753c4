#pragma once
// The two rulers of a document window: their bitmaps (ticks and numbers for the document's unit at
// the zoom, drawn for a 1600-pixel section), the red marks that follow the mouse, and the rules for
// dragging the canvas ends along them.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace kelmora {

// Rulers are this many pixels thick; the corner square is as large.
constexpr int kRulerThickness = 12;
// The mouse is on a canvas end when it is closer than this to it.
constexpr int kRulerEndReach = 5;
// Dragging an end never makes the canvas narrower than this many pixels.
constexpr int kMinimumCanvasPixels = 5;
// Length of a ruler bitmap section.
constexpr int kRulerSection = 1600;

// How the ruler relates pixels to the document: content pixel p (the scroll position plus the
// position in the viewport) is document unit (p − canvasStart) / pixelsPerUnit / zoom.
struct RulerScale {
    std::int32_t units = 1;      // 1 pixels, 2 millimetres, 3 inches
    double pixelsPerUnit = 1.0; // document pixels per unit (the header's unit scale)
    double zoom = 1.0;
};

// The spacing of the ticks: minor ticks every `minor` units, a taller tick every `middle` units
// (0: none) and a numbered tick every `major` units.
struct RulerTicks {
    double minor = 1.0;
    double middle = 0.0;
    double major = 10.0;
};
// Spacing that keeps numbers apart and ticks at least a few pixels apart at this scale.
RulerTicks rulerTicks(const RulerScale& scale);

// Draws the ruler section that starts at content pixel `sectionStart` into `image` (its length along
// the ruler is the image's width, or height for a vertical ruler). The canvas spans the content pixels
// canvasStart .. canvasEnd; outside it the ruler is grey.
void drawRuler(QImage& image, Qt::Orientation orientation, const RulerScale& scale, int sectionStart,
               int canvasStart, int canvasEnd);

// The first content pixel of the section that shows `position` .. `position` + `viewportLength`.
int rulerSectionStart(int position, int viewportLength);

// Which end of the canvas a ruler position is on.
enum class RulerEnd { None, Start, End };
// `position` and the canvas ends in the same coordinates. The far end wins when both are in reach.
RulerEnd rulerEndAt(int position, int canvasStart, int canvasEnd);
// The canvas length while its far end is dragged by `delta` pixels.
int draggedCanvasLength(int length, int delta);
// The canvas offset while its near end is dragged by `delta` pixels.
int draggedCanvasOffset(int offset, int delta);

// One ruler on screen: shows its bitmap section and the red mark, and reports the mouse.
class RulerBar : public QWidget {
    Q_OBJECT
public:
    RulerBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    Qt::Orientation orientation() const { return orientation_; }
    // Redraws the bitmap for this scale and canvas, with the section that shows `position`.
    void redraw(const RulerScale& scale, int position, int canvasStart, int canvasEnd);
    // Shows another part after scrolling; redraws only when the section changes.
    void scrollTo(int position);
    int position() const { return position_; }
    // The red mark at this ruler pixel (widget coordinates); -1 erases it.
    void setMark(int pixel);
    int mark() const { return mark_; }
    const QImage& image() const { return image_; }
    int sectionStart() const { return sectionStart_; }

    // The mouse in widget coordinates (and the buttons held while it moves).
    std::function<void(QPoint)> pressed;
    std::function<void(QPoint, Qt::MouseButtons)> moved;
    std::function<void(QPoint)> released;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int length() const;
    void render();

    Qt::Orientation orientation_;
    QImage image_;
    RulerScale scale_;
    int position_ = 0;
    int sectionStart_ = 0;
    int canvasStart_ = 0;
    int canvasEnd_ = 0;
    int mark_ = -1;
};

} // namespace kelmora
