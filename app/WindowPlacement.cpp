#include "app/WindowPlacement.h"

#include "settings/RegistryStore.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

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
    if (maximized)
        frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
}

} // namespace kelmora
