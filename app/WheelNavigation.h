#pragma once
// The mouse wheel over a document window: the wheel scrolls, Shift+wheel scrolls sideways, Ctrl+wheel
// steps through the Zoom menu's levels and keeps the document point under the mouse where it is. A
// touchpad's pixel deltas scroll by exactly those pixels, so two-finger scrolling is smooth.

#include <QObject>
#include <QPoint>
#include <Qt>

#include <functional>

namespace kelmora {

class DocumentView;

class WheelNavigator : public QObject {
public:
    // `zoomTo` applies a zoom to the window and brings the main window's zoom controls along.
    WheelNavigator(DocumentView& view, std::function<void(double)> zoomTo);

    // One wheel event at `at` (document view pixels); true when it was used.
    bool wheel(QPoint at, QPoint angleDelta, QPoint pixelDelta, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(QPoint pixels);
    void zoomAround(QPoint at, int steps);

    DocumentView& view_;
    std::function<void(double)> zoomTo_;
    // Fine wheels send parts of a notch; Ctrl+wheel zooms one level per whole notch gathered.
    int zoomAngle_ = 0;
};

} // namespace kelmora
