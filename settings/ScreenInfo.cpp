/*
 * Reads the primary screen's logical dots per inch. Each axis keeps the ScreenResolution default
 * when its reading is zero or less, and both axes keep it when there is no screen.
 */
#include "settings/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace kelmora {

ScreenResolution primaryScreenResolution() {
    ScreenResolution resolution;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0)
            resolution.dpiX = screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0)
            resolution.dpiY = screen->logicalDotsPerInchY();
    }
    return resolution;
}

} // namespace kelmora
