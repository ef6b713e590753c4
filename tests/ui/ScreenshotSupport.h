#pragma once
// What the programs that take the documentation's pictures share: a main window on settings of its own,
// a wait that lets its timers and pages run, and a picture of a window as the screen shows it.

#include "app/MainWindow.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace kelmora::screenshots {

// Lets the event loop run for `ms` milliseconds: timers fire, pages show, pictures decode.
inline void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Saves the window as the screen shows it, frame and all; without a screen to read, as its widgets paint
// it. Says which file it wrote.
inline bool saveWindow(QWidget& window, const QString& path) {
    const QRect frame = window.frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    const bool ok = (shot.isNull() ? window.grab() : shot).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}

// The main window on `store` (in memory, so the user's settings stay untouched), the first-time setup
// marked done and no start-up document, shown at 1380 × 860.
inline std::unique_ptr<TForm1> showMainWindow(RegistryStore& store) {
    store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
    store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
    MainWindowOptions options;
    options.store = &store;
    auto window = std::make_unique<TForm1>(std::move(options));
    window->startTimer().stop();
    window->resize(1380, 860);
    window->show();
    settle(300);
    return window;
}

} // namespace kelmora::screenshots
