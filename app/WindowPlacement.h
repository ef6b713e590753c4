#pragma once
// Where the main window opens: where the user left it last time, or, the first time and whenever
// that place is no longer on any screen, at a size that fits the screen it opens on. Document
// windows open maximized inside the main window when it is maximized or its active document is, and
// otherwise wholly inside its document area, a step below and right of the active one.

#include <QRect>
#include <QSize>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace kelmora {

class RegistryStore;

// The size the main window likes, when the screen has room for it.
inline constexpr QSize kPreferredMainWindowSize{1280, 820};

// A rectangle of at most `preferred` size, no larger than nine tenths of `available`, centred in it.
QRect fittingPlace(const QRect& available, QSize preferred = kPreferredMainWindowSize);

// Puts the window where the store remembers it, or at a fitting place on its screen. True when a
// remembered place was used.
bool restoreMainWindowPlace(QMainWindow& window, const RegistryStore& store);
// Remembers the window's place (size, position, maximized) in the store.
void rememberMainWindowPlace(const QMainWindow& window, RegistryStore& store);

// The size a document window likes, when the document area has room for it.
inline constexpr QSize kPreferredDocumentFrameSize{720, 520};

// Maximizes a new document window's frame when the main window is maximized or the active document
// window is; otherwise sizes it to fit the document area and places it inside, cascading from the
// active window and back to the top-left corner where the next step would leave the area.
void placeNewDocumentFrame(QMdiArea& area, QMdiSubWindow& frame);

} // namespace kelmora
