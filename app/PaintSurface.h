#pragma once
// The paint surface of a document window: shows the canvas tile and whatever the editing classes draw
// over it, and hands its mouse and key events on. Coordinates are canvas pixels (the tile's).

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

protected:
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
    const CanvasTile& tile_;
};

} // namespace kelmora
