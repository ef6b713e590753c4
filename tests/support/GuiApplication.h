#pragma once
// Fonts, images and painting need a QGuiApplication. Tests create one on first use, on the offscreen
// platform unless told otherwise, and it lives for the rest of the test run.

#include <QGuiApplication>

namespace kelmora::testdocs {

inline void ensureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kelmora-tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace kelmora::testdocs
