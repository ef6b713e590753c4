#pragma once
// Fonts, images and painting need a QGuiApplication. Tests create one on first use, on the offscreen
// platform unless told otherwise, and it lives for the rest of the test run.

#include <QGuiApplication>

namespace kelmora::testdocs {

// Widget tests ask for a QApplication instead (see WidgetApplication.h).
template <class Application>
void ensureApplicationOf(const char* name) {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char argv0[64] = {};
    qstrncpy(argv0, name, sizeof argv0);
    static char* argv[] = {argv0, nullptr};
    new Application(argc, argv);
}

inline void ensureGuiApplication() {
    ensureApplicationOf<QGuiApplication>("kelmora-tests");
}

} // namespace kelmora::testdocs
