/*
 * Builds a main window on an in-memory settings store, opens one document maximized, and saves a
 * grab of the whole window at 100 % and 200 % zoom, then the toolbar enlarged three times. Between
 * steps it runs the event loop for a fixed time, so layout and painting have reached the widgets
 * before each grab. Any failure to open or write prints a message and returns 1.
 */
#include "app/Screenshot.h"

#include "app/DocumentView.h"
#include "app/MainToolbar.h"
#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include <cstdio>

namespace kelmora {

namespace {

// Handles events for at least `ms` milliseconds, in slices of up to 20 ms, so queued layout and
// paint events are done before the caller grabs.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int takeScreenshots(const QString& documentFile, const QString& outPrefix) {
    RegistryStore store; // in memory: the user's settings stay untouched
    store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
    store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
    MainWindowOptions options;
    options.store = &store;
    TForm1 window(std::move(options));
    window.resize(1380, 860);
    window.show();
    settle(300);
    TSandbox* document = window.documents().openDocument(documentFile);
    // A document that opens without a file name counts as a failure, just as a null window does.
    if (!document || document->fileName().isEmpty()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(documentFile));
        return 1;
    }
    if (auto* frame = qobject_cast<QMdiSubWindow*>(document->parentWidget()))
        frame->showMaximized();
    for (const int percent : {100, 200}) {
        window.setZoom(percent / 100.0);
        // Ends the progressive repaint at once, so that the grab shows the whole page drawn rather
        // than only part of it.
        document->documentView().finishProgressiveRepaint();
        settle(600);
        const QString out = outPrefix + QStringLiteral("-%1.png").arg(percent);
        if (!window.grab().save(out)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
        std::printf("%s\n", qPrintable(out));
    }
    // The toolbar three times as large, to check its icons by eye.
    QWidget* toolbar = &window.toolbar();
    const QPixmap bar = toolbar->grab();
    bar.scaled(bar.size() * 3, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(outPrefix + QStringLiteral("-toolbar.png"));
    return 0;
}

} // namespace kelmora
