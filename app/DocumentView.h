#pragma once
// The view of a document window: the corner square, the two rulers with their marks, the viewport
// with the paint surface (at most 1600 × 1600 pixels, showing one tile of a larger canvas), the
// scroll bars, the zoom, the size read-out of the ruler ends, and the progressive repaint that paints
// item by item while the window keeps taking input.
//
// Coordinates: "canvas pixels" are the tile bitmap's; "content pixels" are the scrollable area's
// (a scroll position plus a viewport position), in which the canvas starts at the header's x1, y1.

#include "app/Rulers.h"
#include "core/ItemList.h"
#include "render/PaintPipeline.h"
#include "render/RenderView.h"

#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollBar;

namespace kelmora {

class PaintSurface;

// The read-out of a ruler end drag, 120 × 20 pixels.
constexpr int kReadoutWidth = 120;
constexpr int kReadoutHeight = 20;
// The read-out sits this far below the mouse.
constexpr int kReadoutGap = 8;
// Timer7 (the item-by-item pass) and Timer3 (the markers after a repaint).
constexpr int kProgressiveDelayMs = 100;
constexpr int kMarkerDelayMs = 100;

// What the view tells its window, and asks of the editing classes. Any may be left empty.
struct DocumentViewHooks {
    // Mouse and key events of the paint surface (canvas pixels).
    std::function<void(QMouseEvent*)> canvasMouse;
    std::function<bool(QKeyEvent*)> canvasKey;
    std::function<bool(const QString&)> canvasCommit;
    // Markers, previews and anchors over the canvas, and the anchor strips on the viewport background.
    std::function<void(QPainter&, const QRect&)> paintOverlay;
    std::function<void(QPainter&, const QRect&)> paintStrips;
    // Mouse events on the viewport background (viewport pixels); leave has a null event.
    std::function<void(QMouseEvent*)> stripMouse;
    std::function<void()> stripLeave;
    // Before the zoom changes: the selection markers go.
    std::function<void()> eraseMarkers;
    // Timer3 fired after a repaint: draw the markers (and serve a pending area copy).
    std::function<void()> markersDue;
    // The canvas area was changed from a ruler end (the header is modified).
    std::function<void()> canvasChanged;
    // The canvas's far end was dragged (Horizontal: the right end): gridlines follow it out.
    std::function<void(Qt::Orientation)> canvasGrown;
    // The canvas's near end moved by this many document pixels: the gridlines move with it.
    std::function<void(Qt::Orientation, int)> canvasShifted;
    // Items that reach off the page stay in reach on the background around the canvas: their
    // outlines and markers are drawn there (the painter's origin is the canvas's), and a press there
    // that the canvas claims (canvas pixels) goes to it, with the moves and the release that follow.
    std::function<void(QPainter&)> paintOffPage;
    std::function<bool(QPoint canvasPixel)> claimsOffPagePress;
};

class DocumentView : public QWidget {
    Q_OBJECT
public:
    DocumentView(ItemList& document, PaintHooks paintHooks = {}, QWidget* parent = nullptr);
    ~DocumentView() override;

    DocumentViewHooks hooks;

    // The document's zoom (1.0 without a header); the canvas is drawn at zoom × pixelRatio().
    double zoom() const;
    // Canvas pixels per logical pixel: the device pixel ratio of the screen the window is on.
    double pixelRatio() const { return ratio_; }
    // A point of the paint surface (logical pixels) as a canvas pixel, and back.
    QPoint canvasPixelAt(QPoint surfacePoint) const;
    QPoint surfacePointOf(QPoint canvasPixel) const;
    // Apply zoom: stores it in the header, recomputes the page, lays out and repaints progressively.
    void applyZoom(double zoom);
    // Zoom > Fit Page: the zoom that shows the whole canvas without scroll bars; Fit Width: its whole
    // width, with the vertical scroll bar its height may need.
    double fitPageZoom() const;
    double fitWidthZoom() const;
    // The document was replaced (opened, reset): the view follows its header.
    void documentReplaced();

    // Layout on resize, zoom and canvas change.
    void relayout();
    // Background, gridlines and every item on the tile; then Timer3.
    void repaintAll(bool refreshMarkers = true);
    // Repaints the items over this document rectangle (after filling it with the background).
    void repaintDocumentRect(const Rect& rect);
    // Shows these canvas pixels again (the tile changed there).
    void showCanvas(const QRect& canvasRect);
    // Repaints the overlay only.
    void updateOverlay();
    // View > Smooth Screen: the canvas anti-aliased as the Smooth export draws (off: pixel-exact).
    // Switching repaints.
    void setSmoothScreen(bool smooth);
    bool smoothScreen() const { return smooth_; }

    // The quick first pass now, then item by item from Timer7 on.
    void startProgressiveRepaint();
    void cancelProgressiveRepaint();
    bool progressiveRunning() const;
    // Paints what the item-by-item pass has left, at once (closing, tests).
    void finishProgressiveRepaint();

    // Canvas pixel <-> document point by the zoom and the tile origin.
    QPoint toCanvas(Point documentPoint) const { return view().toCanvas(documentPoint); }
    Point toDocument(QPoint canvasPixel) const;

    const RenderView& view() const { return pipeline_->view(); }
    RenderView& view() { return pipeline_->view(); }
    PaintPipeline& pipeline() { return *pipeline_; }
    CanvasTile& tile() { return tile_; }
    PaintSurface* surface() const { return surface_; }
    QWidget* viewport() const { return viewport_; }
    QScrollBar* horizontalScrollBar() const { return hBar_; }
    QScrollBar* verticalScrollBar() const { return vBar_; }
    RulerBar* horizontalRuler() const { return hRuler_; }
    RulerBar* verticalRuler() const { return vRuler_; }
    QLabel* readout() const { return readout_; }
    // The text the read-out shows ("Width: 25 mm").
    QString readoutText() const { return readout_->accessibleName(); }
    QPoint scrollPosition() const;
    // The canvas's left and top in viewport pixels.
    QPoint viewportOrigin() const;
    // The document rectangle the viewport shows now (document pixels), page or not.
    Rect shownDocumentRect() const;

    // The red ruler marks at this canvas pixel; erased.
    void showRulerMarks(QPoint canvasPixel);
    void eraseRulerMarks();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    enum class RulerDrag { None, Right, Left, Bottom, Top };

    struct CanvasBox {
        int left = 0, top = 0, right = 0, bottom = 0;
        int width() const { return right - left; }
        int height() const { return bottom - top; }
    };
    CanvasBox canvasBox() const;
    RulerScale rulerScale(Qt::Orientation orientation) const;
    static double screenRatioOf(const QWidget* widget);
    // The fewest logical pixels that make a whole number of canvas pixels at `ratio` (1 if none up to 8).
    static int logicalAlignment(double ratio);
    // The tile origin in logical pixels (where the surface sits on the canvas).
    QPoint tileLogicalOrigin() const;
    void pixelRatioChanged();
    void rebuildTile();
    // Picks the tile origin for the scroll position; true when it changed.
    bool chooseTileOrigin();
    void placeSurface();
    void redrawRulers();
    void scrolled(Qt::Orientation orientation);
    void progressiveSteps();
    // The whole tile drawn anew when Smooth Screen is on (after the item-by-item pass).
    void smoothWholeTile();

    // The canvas end, if any, under the ruler pixel `along` (ruler coordinates, scroll taken off).
    RulerEnd canvasEndAt(Qt::Orientation orientation, int along) const;
    void rulerHover(Qt::Orientation orientation, QPoint at);
    void rulerPress(Qt::Orientation orientation, QPoint at);
    void rulerMove(Qt::Orientation orientation, QPoint at);
    void rulerRelease(Qt::Orientation orientation, QPoint at);
    void showReadout(Qt::Orientation orientation, int pixels, QPoint viewPoint);
    void canvasResizedFromRuler();

    ItemList& document_;
    CanvasTile tile_;
    std::unique_ptr<PaintPipeline> pipeline_;
    QWidget* corner_;
    RulerBar* hRuler_;
    RulerBar* vRuler_;
    QWidget* viewport_;
    PaintSurface* surface_;
    QScrollBar* hBar_;
    QScrollBar* vBar_;
    QWidget* barCorner_;
    QLabel* readout_;

    std::optional<PaintPipeline::ProgressivePass> pass_;
    QTimer progressiveTimer_; // Timer7
    QTimer stepTimer_;        // the next slice of Timer7's pass, after pending input
    QTimer markerTimer_;      // Timer3

    RulerDrag drag_ = RulerDrag::None;
    int pressAt_ = 0;      // ruler pixel of the press
    int dragStart_ = 0;    // the canvas length or offset when the drag began (content pixels)
    int dragValue_ = 0;    // the length or offset the drag has reached
    bool laidOut_ = false;
    double ratio_ = 1.0;
    bool smooth_ = false;
};

} // namespace kelmora
