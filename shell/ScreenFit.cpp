#include "shell/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace kelmora {

namespace {

// A title bar and borders, while the window manager has not framed the window yet.
constexpr QSize kUnframedAllowance{16, 40};

// A scroll area that asks for its body's whole size: QScrollArea's own hint stops at 36 by 24 lines,
// which would shrink every dialog to that, on a large screen too.
class BodyScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
    }
};

} // namespace

QScrollArea* scrollingBody(QWidget* body, QWidget* parent) {
    auto* area = new BodyScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    return area;
}

void fitOnScreen(QWidget& window, QSize wanted) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (!window.isVisible() || frame.isEmpty())
        frame = frame.expandedTo(kUnframedAllowance);
    if (wanted.isEmpty())
        wanted = window.sizeHint();
    const QSize size = wanted.boundedTo(room.size() - frame).expandedTo(QSize(1, 1));
    window.resize(size);
    // A window not placed yet is left to its placement (a dialog centres itself on its parent and
    // stays on the screen).
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Moved))
        return;
    const QSize outer = size + frame;
    window.move(std::clamp(window.x(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
                std::clamp(window.y(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
}

} // namespace kelmora
