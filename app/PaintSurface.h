#pragma once
// The paint surface of a document window: shows the canvas tile and whatever the editing classes draw
// over it, and hands its mouse and key events on. Coordinates are canvas pixels (the tile's).
//
// On a screen with a device pixel ratio the tile holds ratio × as many pixels as the surface has
// logical ones, so that the canvas is drawn at the screen's own resolution. This is the one place
// where logical and canvas pixels meet: mouse positions are handed on in canvas pixels, the overlay
// painter works in canvas pixels, and canvas rectangles to show are turned into the surface's own.

#include <QWidget>

#include <functional>

namespace kelmora {

struct CanvasTile;

class PaintSurface : public QWidget {
    Q_OBJECT
public:
    PaintSurface(const CanvasTile& tile, QWidget* parent = nullptr);

    std::function<void(QPainter&, const QRect&)> paintOverlay;
    std::function<void(QMouseEvent*)> mouse;
    std::function<bool(QKeyEvent*)> key;
    // The text an input method commits (dead keys, compose sequences, other scripts).
    std::function<bool(const QString&)> commitText;
    // The screen's device pixel ratio is no longer the tile's (the window moved to another screen, or
    // the desktop's scale changed): the view draws the canvas anew.
    std::function<void()> pixelRatioChanged;

    // Canvas pixels per logical pixel: what the tile was drawn for.
    double pixelRatio() const { return ratio_; }
    void setPixelRatio(double ratio);
    // The screen's ratio now (the widget's, which follows its window's screen).
    double screenPixelRatio() const;
    // Logical surface position <-> canvas pixel.
    QPointF toCanvas(QPointF logical) const { return logical * ratio_; }
    QPoint toLogical(QPoint canvasPixel) const;
    // The logical rectangle that covers these canvas pixels.
    QRect logicalRect(const QRect& canvasRect) const;
    // The canvas pixels a logical rectangle covers.
    QRect canvasRect(const QRect& logicalRect) const;
    // A painter on this surface (or its viewport, at the surface's origin) set up to take canvas pixels.
    void toCanvasPixels(QPainter& painter) const;
    // A mouse event as the canvas takes it: its position `at` (logical, on this surface) in canvas pixels.
    void forwardAt(QMouseEvent* event, QPointF at);

    // Shows these canvas pixels again.
    void showCanvas(const QRect& canvasRect);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void forward(QMouseEvent* event);
    void checkPixelRatio();
    const CanvasTile& tile_;
    double ratio_ = 1.0;
    bool ratioCheckPending_ = false;
};

} // namespace kelmora
