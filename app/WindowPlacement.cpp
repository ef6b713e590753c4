#include "app/WindowPlacement.h"

#include "settings/RegistryStore.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace kelmora {

namespace {

const QString kPlaceKey = QStringLiteral("Window");
const QString kPlaceName = QStringLiteral("MainWindowPlace");

QRect availableArea(const QMainWindow& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, kPreferredMainWindowSize.width(),
                                                       kPreferredMainWindowSize.height());
}

} // namespace

QRect fittingPlace(const QRect& available, QSize preferred) {
    const int width = std::max(1, std::min(preferred.width(), available.width() * 9 / 10));
    const int height = std::max(1, std::min(preferred.height(), available.height() * 9 / 10));
    return {available.x() + (available.width() - width) / 2, available.y() + (available.height() - height) / 2,
            width, height};
}

bool restoreMainWindowPlace(QMainWindow& window, const RegistryStore& store) {
    const std::optional<QString> saved = store.readString(registryKey(kPlaceKey), kPlaceName);
    // restoreGeometry brings a place that lies off every screen now back onto one.
    if (saved && window.restoreGeometry(QByteArray::fromBase64(saved->toLatin1())))
        return true;
    window.setGeometry(fittingPlace(availableArea(window)));
    return false;
}

void rememberMainWindowPlace(const QMainWindow& window, RegistryStore& store) {
    store.writeString(registryKey(kPlaceKey), kPlaceName, QString::fromLatin1(window.saveGeometry().toBase64()));
}

void placeNewDocumentFrame(QMdiArea& area, QMdiSubWindow& frame) {
    const QMdiSubWindow* active = area.activeSubWindow();
    const bool maximized = (active && active != &frame && active->isMaximized()) ||
                           (area.window() && area.window()->isMaximized());
    if (maximized) {
        frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
        return;
    }
    // The area places a frame as it is added, before the frame has its size: a frame grown after
    // that reached past the area's edges. An area not laid out yet has no size to go by. A frame
    // leaves a fifth of a small area free, so that the next one can open a step further on.
    const QRect room = area.isVisible() ? area.viewport()->rect() : QRect();
    frame.resize(room.isEmpty() ? kPreferredDocumentFrameSize
                                : kPreferredDocumentFrameSize.boundedTo(room.size() * 4 / 5));
    QPoint at = room.topLeft();
    const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (*it != &frame && (*it)->isVisible() && !(*it)->isMinimized()) {
            const int step = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
            at = (*it)->pos() + QPoint(step, step);
            break;
        }
    if (!room.isEmpty() && !room.contains(QRect(at, frame.size())))
        at = room.topLeft();
    frame.move(at);
}

} // namespace kelmora
