#pragma once
// A pixmap for a small picture the program draws itself (list samples, button pictures), with as many
// pixels as the screen has: painted in logical pixels, it stays sharp at any device pixel ratio.

#include <QGuiApplication>
#include <QPixmap>

#include <algorithm>

namespace kelmora {

inline QPixmap screenPixmap(QSize logical) {
    const double ratio = qGuiApp ? std::max(1.0, qGuiApp->devicePixelRatio()) : 1.0;
    QPixmap pixmap((QSizeF(logical) * ratio).toSize());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace kelmora
