/*
 * Shows the frame's display picture, draws every clip's outline with square markers on the
 * selected clip, and turns mouse and keys into clip edits. In the select tool, a press on one of
 * the selected clip's markers switches tool_ to a drag tool until release. A press elsewhere
 * selects the topmost clip whose outline lies near it. With an outline tool, the press starts
 * holdTimer_: if the button is still down when it fires, the press point opens the clip; if it was
 * released first, the release point does. The next release closes the clip through frame_.addClip.
 * Dragging commits and erasing go to frame_.history() as single steps, and every visible change
 * emits clipsChanged.
 */
#include "pictures/ClipCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace kelmora {

namespace {

// The square is centred on the point with integer halving: size 7 gives 7/2 = 3, so centre (10,10)
// covers x and y from 7 to 13.
QRect markerRect(QPoint centre) {
    return {centre.x() - kClipMarkerSize / 2, centre.y() - kClipMarkerSize / 2, kClipMarkerSize, kClipMarkerSize};
}

} // namespace

ClipCanvas::ClipCanvas(PictureFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Single-shot, so one press gets at most one holdElapsed call.
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(kOutlineHoldMs);
    connect(&holdTimer_, &QTimer::timeout, this, &ClipCanvas::holdElapsed);
}

QSize ClipCanvas::sizeHint() const {
    return frame_.display().isNull() ? QSize(1, 1) : frame_.displaySize();
}

void ClipCanvas::pictureChanged() {
    // The selection is dropped when the clips now end before it, so later indexing into clips()
    // stays in range.
    if (selected_ >= int(frame_.clips().size()))
        selected_ = -1;
    setFixedSize(sizeHint());
    update();
    emit clipsChanged();
}

void ClipCanvas::setTool(std::int32_t tool) {
    tool_ = tool;
    // Any tool change abandons an open outline and a pending hold, so a late timeout cannot open a
    // clip for the new tool.
    open_.reset();
    holdPending_ = false;
    holdTimer_.stop();
    if (tool == toolOutline || tool == toolOutlineRound) {
        selected_ = -1;
        frame_.setInsertMode(tool == toolOutline ? insertRectangular : insertRound);
    }
    setCursor(tool == toolSelect ? Qt::ArrowCursor : Qt::CrossCursor);
    update();
    emit clipsChanged();
}

void ClipCanvas::selectClip(int index) {
    selected_ = index >= 0 && index < int(frame_.clips().size()) ? index : -1;
    update();
    emit clipsChanged();
}

void ClipCanvas::eraseSelected() {
    if (selected_ < 0 || selected_ >= int(frame_.clips().size()))
        return;
    std::vector<FrameClip> clips = frame_.clips();
    clips.erase(clips.begin() + selected_);
    frame_.history().change(std::move(clips));
    selected_ = -1;
    setTool(toolSelect);
}

// The order is centre, then corners, then edge midpoints, as markerAt and dragged number them. For
// a=(0,0), b=(10,20) the edge midpoints are (5,0), (10,10), (5,20) and (0,10).
std::vector<QPoint> ClipCanvas::markers(const FrameClip& clip) const {
    const QPoint a = frame_.toView(clip.p1);
    if (clip.round) {
        const int r = int(std::lround(clipRadius(clip) * frame_.zoom()));
        return {a, {a.x(), a.y() - r}, {a.x() + r, a.y()}, {a.x(), a.y() + r}, {a.x() - r, a.y()}};
    }
    const QPoint b = frame_.toView(clip.p2);
    const int cx = (a.x() + b.x()) / 2, cy = (a.y() + b.y()) / 2;
    return {{cx, cy},       a,          {b.x(), a.y()}, b,          {a.x(), b.y()},
            {cx, a.y()},    {b.x(), cy}, {cx, b.y()},    {a.x(), cy}};
}

int ClipCanvas::markerAt(QPoint view) const {
    if (selected_ < 0 || selected_ >= int(frame_.clips().size()))
        return -1;
    const std::vector<QPoint> points = markers(frame_.clips()[std::size_t(selected_)]);
    // Each marker is hit over one extra pixel on every side, a 9 x 9 area.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (markerRect(points[i]).adjusted(-1, -1, 1, 1).contains(view))
            return int(i);
    return -1;
}

int ClipCanvas::clipAt(QPoint view) const {
    // Integer halving gives 7/2 + 1 = 4 view pixels.
    const double tolerance = kClipMarkerSize / 2 + 1;
    const std::vector<FrameClip>& clips = frame_.clips();
    // The scan runs from the last clip, so where clips overlap the last-drawn one wins.
    for (int i = int(clips.size()) - 1; i >= 0; --i) {
        const FrameClip& clip = clips[std::size_t(i)];
        const QPoint a = frame_.toView(clip.p1);
        if (clip.round) {
            const double r = clipRadius(clip) * frame_.zoom();
            // A round clip is hit only within 4 pixels of its circle, not anywhere inside it.
            if (std::abs(std::hypot(view.x() - a.x(), view.y() - a.y()) - r) <= tolerance)
                return i;
            continue;
        }
        const QPoint b = frame_.toView(clip.p2);
        // A rectangle is hit near one of its four edges, assuming p1 is top-left. For a=(0,0),
        // b=(100,50), the point (2,30) is near the left edge within the height and hits; (50,25)
        // does not.
        const bool withinX = view.x() >= a.x() - tolerance && view.x() <= b.x() + tolerance;
        const bool withinY = view.y() >= a.y() - tolerance && view.y() <= b.y() + tolerance;
        const bool nearVertical = std::abs(view.x() - a.x()) <= tolerance || std::abs(view.x() - b.x()) <= tolerance;
        const bool nearHorizontal =
            std::abs(view.y() - a.y()) <= tolerance || std::abs(view.y() - b.y()) <= tolerance;
        if ((nearVertical && withinY) || (nearHorizontal && withinX))
            return i;
    }
    return -1;
}

// The offset from the press to the mouse is taken in picture coordinates and applied to
// dragStart_, so each move starts over from the clip as it was at the press rather than adding up
// steps.
FrameClip ClipCanvas::dragged(QPoint view) const {
    FrameClip clip = dragStart_;
    const Point at = frame_.toPicture(view);
    const Point from = frame_.toPicture(pressAt_);
    const Point by{at.x - from.x, at.y - from.y};
    if (dragMarker_ == 0) {
        clip.p1 = {clip.p1.x + by.x, clip.p1.y + by.y};
        clip.p2 = {clip.p2.x + by.x, clip.p2.y + by.y};
        return clip;
    }
    if (clip.round) {
        clip.p2 = at; // the centre stays, the circle goes through the mouse
        return clip;
    }
    Point& a = clip.p1;
    Point& b = clip.p2;
    switch (dragMarker_) {
    case 1: a = {a.x + by.x, a.y + by.y}; break;
    case 2: b.x += by.x; a.y += by.y; break;
    case 3: b = {b.x + by.x, b.y + by.y}; break;
    case 4: a.x += by.x; b.y += by.y; break;
    case 5: a.y += by.y; break;
    case 6: b.x += by.x; break;
    case 7: b.y += by.y; break;
    case 8: a.x += by.x; break;
    default: break;
    }
    // Dragging an edge past its opposite swaps them back, so p1 stays the top-left corner that
    // clipAt's edge test and markers expect.
    const Point lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    clip.p1 = lo;
    clip.p2 = hi;
    return clip;
}

void ClipCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || frame_.empty())
        return;
    const QPoint at = event->position().toPoint();
    buttonDown_ = true;
    mouseAt_ = at;
    if (tool_ == toolSelect) {
        if (const int marker = markerAt(at); marker >= 0) {
            dragMarker_ = marker;
            pressAt_ = at;
            // markerAt returns a marker only for a valid selected_, so this index is in range.
            dragStart_ = frame_.clips()[std::size_t(selected_)];
            tool_ = dragStart_.round ? toolDragRoundClip : toolDragClip;
            return;
        }
        selectClip(clipAt(at));
        return;
    }
    // While an outline is open, a press does nothing; its release closes the clip.
    if ((tool_ == toolOutline || tool_ == toolOutlineRound) && !open_) {
        pressAt_ = at;
        holdPending_ = true;
        holdTimer_.start();
    }
}

// A release before the timeout clears holdPending_, making a late timeout do nothing.
void ClipCanvas::holdElapsed() {
    if (!holdPending_)
        return;
    holdPending_ = false;
    // Still held: press-drag-release, the press point starts the clip.
    if (buttonDown_)
        open_ = pressAt_;
}

void ClipCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    mouseAt_ = at;
    if (tool_ == toolDragClip || tool_ == toolDragRoundClip) {
        dragNow_ = dragged(at);
        update();
        return;
    }
    if (tool_ == toolSelect) {
        const int marker = markerAt(at);
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Round markers 1 and 3 sit above and below the centre and get a vertical cursor; 2 and 4
        // get a horizontal one.
        if (marker == 0)
            shape = Qt::SizeAllCursor;
        else if (marker > 0 && frame_.clips()[std::size_t(selected_)].round)
            shape = marker % 2 == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor;
        else if (marker == 1 || marker == 3)
            shape = Qt::SizeFDiagCursor;
        else if (marker == 2 || marker == 4)
            shape = Qt::SizeBDiagCursor;
        else if (marker == 5 || marker == 7)
            shape = Qt::SizeVerCursor;
        else if (marker == 6 || marker == 8)
            shape = Qt::SizeHorCursor;
        setCursor(shape);
        return;
    }
    // Repainting is needed only when an outline is open, for the rubber band that follows
    // mouseAt_.
    if (open_)
        update();
}

void ClipCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    buttonDown_ = false;
    const QPoint at = event->position().toPoint();
    if (tool_ == toolDragClip || tool_ == toolDragRoundClip) {
        std::vector<FrameClip> clips = frame_.clips();
        if (selected_ >= 0 && selected_ < int(clips.size())) {
            clips[std::size_t(selected_)] = dragged(at);
            // A press and release on a marker without movement leaves the clips equal, so no
            // history step is added.
            if (clips != frame_.clips())
                frame_.history().change(std::move(clips));
        }
        dragNow_.reset();
        dragMarker_ = -1;
        tool_ = toolSelect;
        update();
        emit clipsChanged();
        return;
    }
    if (tool_ != toolOutline && tool_ != toolOutlineRound)
        return;
    if (holdPending_) {
        // Released within the wait: click-move-click, the release point starts the clip.
        holdPending_ = false;
        holdTimer_.stop();
        open_ = at;
        update();
        return;
    }
    // In press-drag-release this release closes the clip; in click-move-click it is the second
    // click's release.
    if (open_)
        finishOutline(at);
}

void ClipCanvas::finishOutline(QPoint view) {
    const QPoint start = *open_;
    open_.reset();
    const bool round = tool_ == toolOutlineRound;
    frame_.addClip(round, frame_.toPicture(start), frame_.toPicture(view));
    update();
    emit clipsChanged();
}

void ClipCanvas::keyPressEvent(QKeyEvent* event) {
    // setTool clears open_, holdPending_ and the timer, which cancels the outline.
    if (event->key() == Qt::Key_Escape && (open_ || holdPending_)) {
        setTool(toolSelect);
        return;
    }
    if (event->key() == Qt::Key_Delete && tool_ == toolSelect && selected_ >= 0) {
        eraseSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClipCanvas::paintEvent(QPaintEvent*) {
    // The picture follows the screen's device pixel ratio (the window may have moved to another screen).
    frame_.setPixelRatio(devicePixelRatioF());
    QPainter painter(this);
    const QImage& picture = frame_.display();
    if (picture.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, picture);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.setBrush(Qt::NoBrush);
    const auto outline = [&](const FrameClip& clip) {
        const QPoint a = frame_.toView(clip.p1);
        if (clip.round) {
            const int r = int(std::lround(clipRadius(clip) * frame_.zoom()));
            painter.drawEllipse(a, r, r);
        } else {
            painter.drawRect(QRect(a, frame_.toView(clip.p2)));
        }
    };
    const std::vector<FrameClip>& clips = frame_.clips();
    for (std::size_t i = 0; i < clips.size(); ++i)
        outline(dragNow_ && int(i) == selected_ ? *dragNow_ : clips[i]);
    if (open_) {
        const QPoint start = *open_;
        if (tool_ == toolOutlineRound) {
            // The round rubber band's radius is the distance from the first point to the mouse.
            const int r = int(std::lround(std::hypot(mouseAt_.x() - start.x(), mouseAt_.y() - start.y())));
            painter.drawEllipse(start, r, r);
        } else {
            painter.drawRect(QRect(start, mouseAt_).normalized());
        }
    }
    if (selected_ >= 0 && selected_ < int(clips.size())) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::black);
        for (const QPoint& p : markers(dragNow_ ? *dragNow_ : clips[std::size_t(selected_)]))
            painter.drawRect(markerRect(p));
    }
}

} // namespace kelmora
