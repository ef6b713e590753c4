#pragma once
// Tests of real widgets need a QApplication; it is made on first use like the GUI one and lives for the
// rest of the test run.

#include "support/GuiApplication.h"

#include <QApplication>

namespace kelmora::testdocs {

inline void ensureWidgetApplication(const char* name = "kelmora-widget-tests") {
    ensureApplicationOf<QApplication>(name);
}

} // namespace kelmora::testdocs
