/*
 * A document window's scrolling view. It has rulers along the top and left, a viewport with scroll
 * bars and, inside the viewport, a paint surface that shows a tile of the canvas the paint
 * pipeline draws into. Because the tile has a size limit, scrolling a large canvas can move the
 * tile's origin, and then the tile must be repainted. relayout settles the bars, the rulers, the
 * tile origin and the surface geometry in that order. A zoom change, a screen scale change, a
 * replaced document and a ruler drag all rebuild the tile, lay out again and start a progressive
 * repaint, which paints items in short timed slices, then smooths the tile and schedules the
 * markers. Mouse and key input goes to the hooks, and the rulers mark the pointer and let the
 * canvas's ends be dragged.
 */
#include "app/DocumentView.h"

#include "app/ZoomSteps.h"

#include "app/PaintSurface.h"
#include "render/SmoothScreen.h"
#include "settings/QtText.h"
#include "core/ItemRecord.h"
#include "shell/ScreenPixmap.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

// How long one slice of the item-by-item pass may paint before pending input is handled.
constexpr int kProgressiveSliceMs = 15;
constexpr QRgb kViewportBackground = 0xFFA0A0A0;
constexpr QRgb kReadoutText = 0xFFFFFFFF;

bool horizontal(Qt::Orientation orientation) {
    return orientation == Qt::Horizontal;
}

// The viewport: the background around the canvas, where the gridline anchors have their strips.
class ViewportArea : public QWidget {
public:
    // Mouse tracking lets moves reach the strip hooks without a button held; the opaque attribute
    // holds because paintEvent fills every exposed rectangle itself.
    ViewportArea(DocumentView& view, QWidget* parent) : QWidget(parent), view_(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // Order matters: the background is filled first, then the strips, then the off-page drawing in
    // canvas pixels; save and restore keep that translation and scale from leaking into later
    // painting.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor::fromRgb(kViewportBackground));
        if (view_.hooks.paintStrips)
            view_.hooks.paintStrips(painter, event->rect());
        if (view_.hooks.paintOffPage) {
            painter.save();
            painter.translate(view_.surface()->pos());
            view_.surface()->toCanvasPixels(painter);
            view_.hooks.paintOffPage(painter);
            painter.restore();
        }
    }
    // The press is converted to canvas pixels and offered to claimsOffPagePress; when that hook is
    // unset or declines, the press goes to the strips instead.
    void mousePressEvent(QMouseEvent* event) override {
        const QPointF onSurface = event->position() - QPointF(view_.surface()->pos());
        const QPoint onCanvas = view_.surface()->toCanvas(onSurface).toPoint();
        toCanvas_ = view_.hooks.claimsOffPagePress && view_.hooks.claimsOffPagePress(onCanvas);
        if (toCanvas_)
            forward(event);
        else
            strip(event);
    }
    // The flag is cleared before the release is forwarded, so the next move without a press goes
    // to the strips again.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (toCanvas_) {
            toCanvas_ = false;
            forward(event);
            return;
        }
        strip(event);
    }
    // The pointer is over the viewport here, not the canvas surface, so the ruler marks are
    // cleared on every move.
    void mouseMoveEvent(QMouseEvent* event) override {
        view_.eraseRulerMarks();
        if (toCanvas_)
            forward(event);
        else
            strip(event);
    }
    void leaveEvent(QEvent*) override {
        if (view_.hooks.stripLeave)
            view_.hooks.stripLeave();
    }

private:
    void strip(QMouseEvent* event) {
        if (view_.hooks.stripMouse)
            view_.hooks.stripMouse(event);
    }
    // The event as the canvas would have had it, in canvas pixels.
    void forward(QMouseEvent* event) {
        view_.surface()->forwardAt(event, event->position() - QPointF(view_.surface()->pos()));
    }
    DocumentView& view_;
    bool toCanvas_ = false; // a press went to the canvas: so do its moves and its release
};

} // namespace

// The render zoom is the document zoom times the screen ratio, so the tile is drawn in device
// pixels; the tile starts at origin zero and the pipeline is built with it before any widget
// exists.
DocumentView::DocumentView(ItemList& document, PaintHooks paintHooks, QWidget* parent)
    : QWidget(parent), document_(document) {
    ratio_ = screenRatioOf(this);
    RenderView renderView;
    renderView.zoom = documentZoom(document_) * ratio_;
    renderView.pixelRatio = ratio_;
    renderView.screen = document_.screen();
    renderView.document = &document_;
    tile_ = makeCanvasTile(document_, renderView.zoom, {}, renderView.background, ratio_);
    pipeline_ = std::make_unique<PaintPipeline>(tile_, renderView, std::move(paintHooks));

    // The bars, their corner and the readout start hidden; relayout shows the bars it needs, and a
    // ruler drag shows the readout.
    corner_ = new QWidget(this);
    corner_->setAutoFillBackground(true);
    hRuler_ = new RulerBar(Qt::Horizontal, this);
    vRuler_ = new RulerBar(Qt::Vertical, this);
    viewport_ = new ViewportArea(*this, this);
    surface_ = new PaintSurface(tile_, viewport_);
    surface_->setPixelRatio(ratio_);
    surface_->pixelRatioChanged = [this] { pixelRatioChanged(); };
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    barCorner_ = new QWidget(this);
    barCorner_->setAutoFillBackground(true);
    readout_ = new QLabel(this);
    readout_->setFixedSize(kReadoutWidth, kReadoutHeight);
    readout_->hide();
    hBar_->hide();
    vBar_->hide();
    barCorner_->hide();
    setMouseTracking(true);

    surface_->paintOverlay = [this](QPainter& painter, const QRect& exposed) {
        if (hooks.paintOverlay)
            hooks.paintOverlay(painter, exposed);
    };
    // Press, move and release events update the ruler marks before the canvas hook sees them;
    // other event types go straight to the hook.
    surface_->mouse = [this](QMouseEvent* event) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease)
            showRulerMarks(event->position().toPoint());
        if (hooks.canvasMouse)
            hooks.canvasMouse(event);
    };
    // With no hook set, keys and committed text report unhandled.
    surface_->key = [this](QKeyEvent* event) { return hooks.canvasKey && hooks.canvasKey(event); };
    surface_->commitText = [this](const QString& text) { return hooks.canvasCommit && hooks.canvasCommit(text); };

    // Each ruler's callbacks capture its orientation, so one set of handlers serves both rulers.
    for (RulerBar* ruler : {hRuler_, vRuler_}) {
        const Qt::Orientation o = ruler->orientation();
        ruler->pressed = [this, o](QPoint at) { rulerPress(o, at); };
        ruler->moved = [this, o](QPoint at, Qt::MouseButtons) { rulerMove(o, at); };
        ruler->released = [this, o](QPoint at) { rulerRelease(o, at); };
    }
    connect(hBar_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Horizontal); });
    connect(vBar_, &QScrollBar::valueChanged, this, [this] { scrolled(Qt::Vertical); });

    // progressiveTimer_ delays the first slice of a repaint, stepTimer_ with interval zero runs
    // each later slice after pending events, and markerTimer_ asks for the markers a while after
    // painting ends.
    progressiveTimer_.setSingleShot(true);
    progressiveTimer_.setInterval(kProgressiveDelayMs);
    connect(&progressiveTimer_, &QTimer::timeout, this, &DocumentView::progressiveSteps);
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, &DocumentView::progressiveSteps);
    markerTimer_.setSingleShot(true);
    markerTimer_.setInterval(kMarkerDelayMs);
    connect(&markerTimer_, &QTimer::timeout, this, [this] {
        if (hooks.markersDue)
            hooks.markersDue();
    });
}

DocumentView::~DocumentView() = default;

double DocumentView::zoom() const {
    return documentZoom(document_);
}

// With a header, the box spans its two corners with each coordinate pair ordered, so x1 = 300 and
// x2 = 20 give left 20 and right 300. Without one, the box starts at zero and takes the canvas
// extent at the current zoom.
DocumentView::CanvasBox DocumentView::canvasBox() const {
    CanvasBox box;
    if (const itemRec_t* header = document_.header()) {
        const HeaderBody& h = header->header;
        box.left = std::min(h.x1, h.x2);
        box.top = std::min(h.y1, h.y2);
        box.right = std::max(h.x1, h.x2);
        box.bottom = std::max(h.y1, h.y2);
    } else {
        const QSize extent = documentCanvasExtent(document_, zoom());
        box.right = extent.width();
        box.bottom = extent.height();
    }
    return box;
}

RulerScale DocumentView::rulerScale(Qt::Orientation orientation) const {
    RulerScale scale;
    scale.zoom = zoom();
    if (const itemRec_t* header = document_.header()) {
        const HeaderBody& h = header->header;
        scale.units = h.units;
        scale.pixelsPerUnit = horizontal(orientation) ? h.unitScaleX : h.unitScaleY;
        // The negated test also catches NaN, so a zero, negative or NaN scale becomes 1.
        if (!(scale.pixelsPerUnit > 0))
            scale.pixelsPerUnit = 1.0;
    }
    return scale;
}

QPoint DocumentView::scrollPosition() const {
    // A hidden bar is always at 0.
    return {hBar_->value(), vBar_->value()};
}

// This is where the canvas box's corner lies in viewport coordinates; with left 0 and a horizontal
// scroll of 120 it is at x = −120.
QPoint DocumentView::viewportOrigin() const {
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    return {box.left - scroll.x(), box.top - scroll.y()};
}

// The viewport's corners are mapped into the surface, then into canvas pixels, then into document
// units, giving the document area that is visible.
Rect DocumentView::shownDocumentRect() const {
    const QPoint topLeft = surface_->mapFrom(viewport_, QPoint(0, 0));
    const QPoint bottomRight = surface_->mapFrom(viewport_, QPoint(viewport_->width(), viewport_->height()));
    const Point a = toDocument(canvasPixelAt(topLeft)), b = toDocument(canvasPixelAt(bottomRight));
    return {a.x, a.y, b.x, b.y};
}

// This uses the render view's zoom, which already includes the screen ratio, and the view's
// origin.
Point DocumentView::toDocument(QPoint canvasPixel) const {
    const RenderView& v = view();
    return {kelmora::toDocument(v.zoom, canvasPixel.x(), v.origin.x()),
            kelmora::toDocument(v.zoom, canvasPixel.y(), v.origin.y())};
}

bool DocumentView::chooseTileOrigin() {
    const QSize extent = documentCanvasExtent(document_, view().zoom);
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    // A tile origin that keeps the visible part of the canvas on the 1600-pixel surface: a multiple of
    // (1600 − viewport) at or before the first visible canvas pixel, never past the canvas's last tile.
    // The choice is made in logical pixels and turned into canvas pixels once; steps are a multiple of
    // `alignment` logical pixels, which are a whole number of canvas pixels at a fractional ratio
    // (2 at 1.5, 4 at 1.25), so the tile's pixels fall on the screen's without a seam.
    const int alignment = logicalAlignment(ratio_);
    const int limit = tileLimitFor(ratio_);
    // A canvas no longer than the limit keeps origin zero. Otherwise, with kTileLimit 1600, a
    // viewport of 701 and alignment 2, the step is 899 rounded down to 898; a visible start of
    // 2000 gives a logical origin of 1796, which is 2694 canvas pixels at ratio 1.5, clamped to at
    // most extent minus limit.
    auto pick = [&](int extentLength, int visibleStart, int viewportLength) {
        if (extentLength <= limit)
            return 0;
        int step = std::max(1, kTileLimit - viewportLength);
        step = std::max(alignment, step / alignment * alignment);
        const int logical = step * (std::max(0, visibleStart) / step);
        return std::clamp(roundHalfEven(logical * ratio_), 0, extentLength - limit);
    };
    const QPoint origin(pick(extent.width(), scroll.x() - box.left, viewport_->width()),
                       pick(extent.height(), scroll.y() - box.top, viewport_->height()));
    // The result tells callers whether the tile moved; only then are its pixels stale and in need
    // of a full repaint.
    if (origin == tile_.origin)
        return false;
    pipeline_->moveTile(origin);
    return true;
}

// A ratio that is zero, negative, infinite or NaN falls back to 1.
double DocumentView::screenRatioOf(const QWidget* widget) {
    const double ratio = widget->devicePixelRatioF();
    return ratio > 0.0 && std::isfinite(ratio) ? ratio : 1.0;
}

// This finds the smallest n up to 8 with n × ratio a whole number within 1e-6: 1 for ratio 1, 2
// for 1.5, 4 for 1.25; a ratio such as 1.1 finds none and gets 1.
int DocumentView::logicalAlignment(double ratio) {
    for (int n = 1; n <= 8; ++n)
        if (std::abs(n * ratio - std::round(n * ratio)) < 1e-6)
            return n;
    return 1;
}

// The tile origin in canvas pixels is turned back into logical pixels, rounding half to even: 2694
// at ratio 1.5 gives 1796.
QPoint DocumentView::tileLogicalOrigin() const {
    return {roundHalfEven(tile_.origin.x() / ratio_), roundHalfEven(tile_.origin.y() / ratio_)};
}

QPoint DocumentView::canvasPixelAt(QPoint surfacePoint) const {
    return surface_->toCanvas(QPointF(surfacePoint)).toPoint();
}

QPoint DocumentView::surfacePointOf(QPoint canvasPixel) const {
    return surface_->toLogical(canvasPixel);
}

// Nothing happens when the ratio is unchanged. Otherwise the running pass, the markers, the ruler
// marks and the view caches all belong to the old canvas pixels and are cleared before the tile is
// rebuilt.
void DocumentView::pixelRatioChanged() {
    const double ratio = screenRatioOf(surface_);
    if (ratio == ratio_)
        return;
    cancelProgressiveRepaint();
    if (hooks.eraseMarkers)
        hooks.eraseMarkers();
    eraseRulerMarks();
    // Pictures keep bitmaps scaled for the old canvas scale.
    if (pipeline_->hooks().releaseViewCaches)
        pipeline_->hooks().releaseViewCaches(document_);
    rebuildTile();
    relayout();
    // The markers are worked out again in the new canvas pixels when the repaint is done (Timer3).
    startProgressiveRepaint();
}

// The tile is remade at origin zero and the pipeline is moved there before a new origin is chosen
// for the current scroll. Nothing is painted here; callers start a repaint afterwards.
void DocumentView::rebuildTile() {
    ratio_ = screenRatioOf(surface_);
    surface_->setPixelRatio(ratio_);
    view().pixelRatio = ratio_;
    view().zoom = zoom() * ratio_;
    view().screen = document_.screen();
    tile_ = makeCanvasTile(document_, view().zoom, {}, view().background, ratio_);
    pipeline_->moveTile({});
    chooseTileOrigin();
}

// The surface sits at the canvas box's position minus the scroll, plus the tile's logical origin.
// Its size is the tile's size divided by the ratio, rounded up; subtracting 1e-9 keeps an exact
// quotient, such as 1600 / 1.25 = 1280, from rounding up to 1281 through floating-point error.
void DocumentView::placeSurface() {
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    const QPoint origin = tileLogicalOrigin();
    surface_->setGeometry(box.left - scroll.x() + origin.x(), box.top - scroll.y() + origin.y(),
                          int(std::ceil(tile_.width() / ratio_ - 1e-9)), int(std::ceil(tile_.height() / ratio_ - 1e-9)));
}

void DocumentView::redrawRulers() {
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    hRuler_->redraw(rulerScale(Qt::Horizontal), scroll.x(), box.left, box.right);
    vRuler_->redraw(rulerScale(Qt::Vertical), scroll.y(), box.top, box.bottom);
}

// The rulers take a fixed band on the top and left, and the viewport gets the rest minus any
// scroll bars.
void DocumentView::relayout() {
    const CanvasBox box = canvasBox();
    const int r = kRulerThickness;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int viewWidth = std::max(0, width() - r);
    int viewHeight = std::max(0, height() - r);
    bool needH = false;
    bool needV = false;
    // Each bar takes room from the other direction, so settle the pair in a few rounds.
    for (int round = 0; round < 3; ++round) {
        needH = viewWidth < box.right + r;
        needV = viewHeight < box.bottom + r;
        viewWidth = std::max(0, width() - r - (needV ? bar : 0));
        viewHeight = std::max(0, height() - r - (needH ? bar : 0));
    }
    needH = viewWidth < box.right + r;
    needV = viewHeight < box.bottom + r;

    corner_->setGeometry(0, 0, r, r);
    hRuler_->setGeometry(r, 0, viewWidth, r);
    vRuler_->setGeometry(0, r, r, viewHeight);
    viewport_->setGeometry(r, r, viewWidth, viewHeight);

    // Signals are blocked so that changing a bar's range or value does not call scrolled; the tile
    // origin and surface are placed explicitly below.
    const QSignalBlocker blockH(hBar_);
    const QSignalBlocker blockV(vBar_);
    const int both = needH && needV ? bar : 0;
    // A bar that is not needed goes back to the start, so the canvas is shown from its edge.
    const auto placeBar = [](QScrollBar* scrollBar, bool needed, QRect geometry, int maximum, int page) {
        if (!needed) {
            scrollBar->hide();
            scrollBar->setValue(0);
            return;
        }
        scrollBar->setGeometry(geometry);
        scrollBar->setRange(0, std::max(0, maximum));
        scrollBar->setPageStep(std::max(1, page));
        scrollBar->setSingleStep(16);
        scrollBar->show();
    };
    // The range maximum is how far the canvas box reaches past the viewport; `both` adds a bar's
    // width when both bars show, because the corner square takes that much room from each bar.
    placeBar(hBar_, needH, QRect(r, r + viewHeight, viewWidth, bar), box.right - viewWidth + r + both,
             viewWidth);
    placeBar(vBar_, needV, QRect(r + viewWidth, r, bar, viewHeight), box.bottom - viewHeight + r + both,
             viewHeight);
    barCorner_->setVisible(needH && needV);
    if (needH && needV)
        barCorner_->setGeometry(r + viewWidth, r + viewHeight, bar, bar);

    const bool tileMoved = chooseTileOrigin();
    redrawRulers();
    placeSurface();
    viewport_->update();
    // The first layout skips the full repaint; on later layouts a moved tile holds pixels for its
    // old origin and has to be repainted.
    if (tileMoved && laidOut_)
        repaintAll(true);
    laidOut_ = true;
}

void DocumentView::resizeEvent(QResizeEvent*) {
    relayout();
}

// When scrolling moves the tile, the tile is repainted before the surface is placed at its new
// position.
void DocumentView::scrolled(Qt::Orientation orientation) {
    eraseRulerMarks();
    const QPoint scroll = scrollPosition();
    if (horizontal(orientation))
        hRuler_->scrollTo(scroll.x());
    else
        vRuler_->scrollTo(scroll.y());
    if (chooseTileOrigin())
        repaintAll(true);
    placeSurface();
    // The anchors along the rulers scroll with the canvas.
    viewport_->update();
}

// Dividing the box by the current zoom gives the canvas size at zoom 1, which is fitted to the
// room left beside the rulers.
double DocumentView::fitPageZoom() const {
    const CanvasBox box = canvasBox();
    const double z = zoom();
    return kelmora::fitPageZoom(box.right / z, box.bottom / z, width() - kRulerThickness, height() - kRulerThickness);
}

double DocumentView::fitWidthZoom() const {
    const CanvasBox box = canvasBox();
    const double z = zoom();
    const int room = width() - kRulerThickness;
    const double fitting = kelmora::fitWidthZoom(box.right / z, room);
    // A canvas higher than the window at that zoom gets a vertical bar, which takes from the width.
    if (box.bottom / z * fitting + kRulerThickness <= height() - kRulerThickness)
        return fitting;
    return kelmora::fitWidthZoom(box.right / z, room - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// A zoom that is zero, negative, infinite or NaN is ignored. The zoom is stored in the header and
// its geometry updated before the tile is rebuilt, because canvasBox and zoom read the header.
void DocumentView::applyZoom(double zoom) {
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return;
    cancelProgressiveRepaint();
    if (hooks.eraseMarkers)
        hooks.eraseMarkers();
    eraseRulerMarks();
    if (itemRec_t* header = document_.header()) {
        header->header.zoom = zoom;
        updateHeaderGeometry(*header);
    }
    view().zoom = zoom * ratio_;
    // Pictures keep bitmaps scaled for the old zoom.
    if (pipeline_->hooks().releaseViewCaches)
        pipeline_->hooks().releaseViewCaches(document_);
    rebuildTile();
    relayout();
    startProgressiveRepaint();
}

// The render view is pointed at the document again, and both bars go back to zero with signals
// blocked, so no scroll repaint runs on the stale tile.
void DocumentView::documentReplaced() {
    cancelProgressiveRepaint();
    eraseRulerMarks();
    view().document = &document_;
    {
        const QSignalBlocker blockH(hBar_);
        const QSignalBlocker blockV(vBar_);
        hBar_->setValue(0);
        vBar_->setValue(0);
    }
    rebuildTile();
    relayout();
    startProgressiveRepaint();
}

void DocumentView::setSmoothScreen(bool smooth) {
    if (smooth == smooth_)
        return;
    smooth_ = smooth;
    // Before the first layout nothing has been painted yet, so only the flag changes.
    if (laidOut_)
        repaintAll(true);
}

// This does nothing unless smoothing is on. After smoothing, the view caches are released.
void DocumentView::smoothWholeTile() {
    if (!smooth_)
        return;
    smoothRepaint(*pipeline_, tile_.image.rect(), true);
    if (pipeline_->hooks().releaseViewCaches)
        pipeline_->hooks().releaseViewCaches(document_);
}

// Any pass still running is cancelled first, so it cannot paint over the full repaint; the markers
// are asked for after the marker delay only when the caller wants them.
void DocumentView::repaintAll(bool refreshMarkers) {
    cancelProgressiveRepaint();
    if (smooth_)
        smoothWholeTile();
    else
        pipeline_->RepaintAll(true);
    surface_->update();
    viewport_->update();
    if (refreshMarkers)
        markerTimer_.start();
}

// The rectangle is converted to canvas pixels and grown by one pixel for rounding. The plain path
// paints the background, then the gridlines, then the items; RepaintRect returns the area its
// items really covered, and that area is shown together with the rectangle, with a two-pixel
// margin.
void DocumentView::repaintDocumentRect(const Rect& rect) {
    const QPoint a = toCanvas({rect.left, rect.top});
    const QPoint b = toCanvas({rect.right, rect.bottom});
    QRect canvasRect = QRect(a, b).normalized().adjusted(-1, -1, 1, 1);
    if (smooth_) {
        // The rectangle drawn anew, items included: the items reaching past it keep their pixels.
        smoothRepaint(*pipeline_, canvasRect, true);
        surface_->showCanvas(canvasRect.adjusted(-2, -2, 2, 2));
        return;
    }
    pipeline_->PaintPageBackground(canvasRect);
    pipeline_->PaintGridlines(canvasRect);
    const Rect grown = pipeline_->RepaintRect(rect);
    const QPoint ga = toCanvas({grown.left, grown.top});
    const QPoint gb = toCanvas({grown.right, grown.bottom});
    surface_->showCanvas(canvasRect.united(QRect(ga, gb).normalized()).adjusted(-2, -2, 2, 2));
}

void DocumentView::showCanvas(const QRect& canvasRect) {
    surface_->showCanvas(canvasRect);
}

void DocumentView::updateOverlay() {
    surface_->update();
    viewport_->update();
}

// Any earlier pass is replaced, and the first slice waits for the progressive delay.
void DocumentView::startProgressiveRepaint() {
    cancelProgressiveRepaint();
    pass_.emplace(pipeline_->ProgressiveRepaint(true));
    surface_->update();
    progressiveTimer_.start();
}

void DocumentView::cancelProgressiveRepaint() {
    progressiveTimer_.stop();
    stepTimer_.stop();
    pass_.reset();
}

bool DocumentView::progressiveRunning() const {
    return pass_.has_value();
}

void DocumentView::progressiveSteps() {
    if (!pass_)
        return;
    // Paint items for a short slice, then let pending input in before the next slice, so a long
    // document never freezes the window; the order of the items is kept.
    QElapsedTimer slice;
    slice.start();
    while (!pass_->done() && slice.elapsed() < kProgressiveSliceMs)
        pass_->step();
    surface_->update();
    if (!pass_->done()) {
        stepTimer_.start();
        return;
    }
    // Once every item is painted, the whole tile is smoothed (when smoothing is on) and the
    // markers are scheduled, the same ending as finishProgressiveRepaint.
    pass_.reset();
    smoothWholeTile();
    surface_->update();
    markerTimer_.start();
}

// The remaining items are painted at once, without giving way to input, so the tile is complete
// when this returns.
void DocumentView::finishProgressiveRepaint() {
    if (!pass_)
        return;
    progressiveTimer_.stop();
    stepTimer_.stop();
    while (!pass_->done())
        pass_->step();
    pass_.reset();
    smoothWholeTile();
    surface_->update();
    markerTimer_.start();
}

// The ruler position is the point on the surface, plus the viewport origin, plus the tile's
// logical origin; a pixel outside the tile clears both marks instead.
void DocumentView::showRulerMarks(QPoint canvasPixel) {
    const QPoint origin = viewportOrigin() + tileLogicalOrigin();
    const QPoint onSurface = surface_->toLogical(canvasPixel);
    const int x = onSurface.x() + origin.x();
    const int y = onSurface.y() + origin.y();
    const bool onCanvas = canvasPixel.x() >= 0 && canvasPixel.y() >= 0 && canvasPixel.x() < tile_.width() &&
                          canvasPixel.y() < tile_.height();
    if (!onCanvas) {
        eraseRulerMarks();
        return;
    }
    hRuler_->setMark(x);
    vRuler_->setMark(y);
}

// Both marks are set to −1, the value these calls use to clear them.
void DocumentView::eraseRulerMarks() {
    hRuler_->setMark(-1);
    vRuler_->setMark(-1);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    eraseRulerMarks();
    QWidget::mouseMoveEvent(event);
}

// The canvas's ends are compared with the pointer in ruler coordinates, which are the box's edges
// minus the scroll.
RulerEnd DocumentView::canvasEndAt(Qt::Orientation orientation, int along) const {
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    return horizontal(orientation) ? rulerEndAt(along, box.left - scroll.x(), box.right - scroll.x())
                                   : rulerEndAt(along, box.top - scroll.y(), box.bottom - scroll.y());
}

void DocumentView::rulerHover(Qt::Orientation orientation, QPoint at) {
    eraseRulerMarks();
    const bool h = horizontal(orientation);
    const RulerEnd end = canvasEndAt(orientation, h ? at.x() : at.y());
    RulerBar* ruler = h ? hRuler_ : vRuler_;
    if (end == RulerEnd::None)
        ruler->setCursor(Qt::ArrowCursor);
    else
        ruler->setCursor(h ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

// Without a header there is nothing to resize. Pressing the far end starts a length drag and shows
// the readout; pressing the near end starts an offset drag with no readout; any other press starts
// no drag.
void DocumentView::rulerPress(Qt::Orientation orientation, QPoint at) {
    if (!document_.header())
        return;
    const CanvasBox box = canvasBox();
    const bool h = horizontal(orientation);
    const int along = h ? at.x() : at.y();
    const RulerEnd end = canvasEndAt(orientation, along);
    pressAt_ = along;
    if (end == RulerEnd::End) {
        drag_ = h ? RulerDrag::Right : RulerDrag::Bottom;
        dragStart_ = h ? box.width() : box.height();
        dragValue_ = dragStart_;
        RulerBar* ruler = h ? hRuler_ : vRuler_;
        showReadout(orientation, dragValue_, ruler->mapTo(this, at));
    } else if (end == RulerEnd::Start) {
        drag_ = h ? RulerDrag::Left : RulerDrag::Top;
        dragStart_ = h ? box.left : box.top;
        dragValue_ = dragStart_;
    }
}

void DocumentView::rulerMove(Qt::Orientation orientation, QPoint at) {
    const bool h = horizontal(orientation);
    // A move on a ruler with no drag of its own orientation counts as hovering, which only sets
    // the cursor.
    const bool mine = h ? (drag_ == RulerDrag::Right || drag_ == RulerDrag::Left)
                        : (drag_ == RulerDrag::Bottom || drag_ == RulerDrag::Top);
    if (!mine) {
        rulerHover(orientation, at);
        return;
    }
    const CanvasBox box = canvasBox();
    const QPoint scroll = scrollPosition();
    const int delta = (h ? at.x() : at.y()) - pressAt_;
    RulerBar* ruler = h ? hRuler_ : vRuler_;
    const int position = h ? scroll.x() : scroll.y();
    // A far-end drag changes the length and keeps the start; a near-end drag moves the start and
    // keeps the length. Only the ruler is redrawn until release.
    if (drag_ == RulerDrag::Right || drag_ == RulerDrag::Bottom) {
        dragValue_ = draggedCanvasLength(dragStart_, delta);
        const int start = h ? box.left : box.top;
        ruler->redraw(rulerScale(orientation), position, start, start + dragValue_);
        showReadout(orientation, dragValue_, ruler->mapTo(this, at));
    } else {
        dragValue_ = draggedCanvasOffset(dragStart_, delta);
        const int length = h ? box.width() : box.height();
        ruler->redraw(rulerScale(orientation), position, dragValue_, dragValue_ + length);
    }
}

void DocumentView::rulerRelease(Qt::Orientation orientation, QPoint at) {
    const bool h = horizontal(orientation);
    const RulerDrag drag = drag_;
    const bool mine = h ? (drag == RulerDrag::Right || drag == RulerDrag::Left)
                        : (drag == RulerDrag::Bottom || drag == RulerDrag::Top);
    if (!mine)
        return;
    // The final position is applied through rulerMove before the drag ends, so the value stored is
    // the one last shown.
    rulerMove(orientation, at);
    drag_ = RulerDrag::None;
    readout_->hide();
    itemRec_t* header = document_.header();
    if (!header)
        return;
    HeaderBody& hb = header->header;
    const double zoom = this->zoom();
    const double scale = h ? hb.unitScaleX : hb.unitScaleY;
    if (!(scale > 0) || !(zoom > 0))
        return;
    // Pixels become page units by dividing by the unit scale and the zoom: 600 pixels at scale 2
    // and zoom 1.5 give 200.
    if (drag == RulerDrag::Right || drag == RulerDrag::Bottom) {
        (h ? hb.pageWidth : hb.pageHeight) = dragValue_ / scale / zoom;
        hb.modified = 1;
        updateHeaderGeometry(*header);
        if (hooks.canvasGrown)
            hooks.canvasGrown(orientation);
    } else {
        // The gridlines move by what the canvas really moved, which is less than the mouse's way when
        // the near end stopped at 0.
        const int moved = dragValue_ - dragStart_;
        (h ? hb.pageLeft : hb.pageTop) = dragValue_ / scale / zoom;
        hb.modified = 1;
        updateHeaderGeometry(*header);
        if (moved != 0 && hooks.canvasShifted)
            hooks.canvasShifted(orientation, roundHalfEven(moved / zoom));
    }
    canvasResizedFromRuler();
}

// The hook runs first, then the running pass is dropped and the tile is rebuilt and laid out for
// the new canvas size before repainting starts.
void DocumentView::canvasResizedFromRuler() {
    if (hooks.canvasChanged)
        hooks.canvasChanged();
    cancelProgressiveRepaint();
    rebuildTile();
    relayout();
    startProgressiveRepaint();
}

void DocumentView::showReadout(Qt::Orientation orientation, int pixels, QPoint viewPoint) {
    const itemRec_t* header = document_.header();
    if (!header)
        return;
    const HeaderBody& hb = header->header;
    const bool h = horizontal(orientation);
    const double perUnit = (h ? hb.unitScaleX : hb.unitScaleY) * zoom();
    // The length shown is the pixels divided by unit scale times zoom: 300 pixels at scale 2 and
    // zoom 1.5 read as 100 units; a scale that is not positive reads as 0.
    const double value = perUnit > 0 ? pixels / perUnit : 0.0;
    const QString text = uiText(h ? Str::DocRulerWidth : Str::DocRulerHeight) +
                         QString::fromStdString(lengthText(hb.units, value));
    QPixmap picture = screenPixmap(QSize(kReadoutWidth, kReadoutHeight));
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, kReadoutHeight);
    background.setColorAt(0, QColor(0x4A, 0x6F, 0x9F));
    background.setColorAt(1, QColor(0x1F, 0x3A, 0x5F));
    painter.fillRect(picture.rect(), background);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(kReadoutText));
    painter.drawText(QRect(4, 4, kReadoutWidth - 4, kReadoutHeight - 4), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    readout_->setPixmap(picture);
    // The text also becomes the label's accessible name, since the picture alone carries no text.
    readout_->setAccessibleName(text);
    const QRect area = viewport_->geometry();
    // The readout is kept inside the viewport, just below the pointer. The std::max keeps the
    // upper bound from dropping below the lower one when the viewport is smaller than the readout,
    // which std::clamp does not allow.
    const int x = std::clamp(viewPoint.x(), area.left(), std::max(area.left(), area.right() - kReadoutWidth));
    const int y = std::clamp(viewPoint.y() + kReadoutGap, area.top(),
                             std::max(area.top(), area.bottom() - kReadoutHeight));
    readout_->move(x, y);
    readout_->show();
    readout_->raise();
}

} // namespace kelmora
