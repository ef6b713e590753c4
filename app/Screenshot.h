#pragma once
// The documentation's pictures of the program: the main window showing a document at 100 % and at
// 200 %, grabbed from the real widgets.

#include <QString>

namespace kelmora {

// Opens `documentFile` in a main window with settings of its own (nothing of the user's is read or
// written) and saves `outPrefix`-100.png and `outPrefix`-200.png. Returns the process exit code.
int takeScreenshots(const QString& documentFile, const QString& outPrefix);

} // namespace kelmora
