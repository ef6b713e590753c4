#pragma once
// The picture of the insert-picture frame with its clips: shows the picture as the frame turned and
// zoomed it, draws the clip outlines and the selected clip's markers, and turns the mouse into clips:
// selecting and dragging them, and outlining new ones by click-move-click or press-drag-release.

#include "pictures/PictureFrame.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace kelmora {

// How long a press waits before it counts as the start of a press-drag-release outline.
constexpr int kOutlineHoldMs = 200;
// The side of a clip marker in view pixels.
constexpr int kClipMarkerSize = 7;

class ClipCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ClipCanvas(PictureFrame& frame, QWidget* parent = nullptr);

    std::int32_t tool() const { return tool_; }
    // Select, outline a clip or outline a round clip; the outline tools deselect every clip.
    void setTool(std::int32_t tool);
    // The selected clip (an index into the frame's clips), or -1.
    int selectedClip() const { return selected_; }
    void selectClip(int index);
    // Whether a clip is being outlined (its first point is set).
    bool outlining() const { return open_.has_value(); }
    // Erases the selected clip as one step and returns to the select tool.
    void eraseSelected();
    // The picture or the clips changed: new size and a repaint.
    void pictureChanged();

    QSize sizeHint() const override;

signals:
    // The clips, the selection or the tool changed: the page's buttons and summary follow.
    void clipsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The marker of the selected clip under a view position: 0 centre, then the corners and edges
    // (rectangular: 1..4 corners tl, tr, br, bl, 5..8 edges t, r, b, l; round: 1..4 top, right,
    // bottom, left), or -1.
    int markerAt(QPoint view) const;
    std::vector<QPoint> markers(const FrameClip& clip) const;
    int clipAt(QPoint view) const;
    FrameClip dragged(QPoint view) const;
    void finishOutline(QPoint view);
    void holdElapsed();

    PictureFrame& frame_;
    std::int32_t tool_ = toolSelect;
    int selected_ = -1;
    // Dragging a marker: which, where the press was, the clip as it was then.
    int dragMarker_ = -1;
    QPoint pressAt_;
    FrameClip dragStart_;
    std::optional<FrameClip> dragNow_;
    // Outlining: the press waiting for its 200 ms, and the open clip's first point.
    bool buttonDown_ = false;
    bool holdPending_ = false;
    std::optional<QPoint> open_;
    QPoint mouseAt_;
    QTimer holdTimer_;
};

} // namespace kelmora
