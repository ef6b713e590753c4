#pragma once
// File > Export > "Exact" and "Smooth", and the toolbar's export button ("Exact"): asks for the file
// with the Export dialog, renders the window's document and saves the picture in the format of the
// file's extension. The folder and the file type chosen are remembered for the next export.

#include <QImage>
#include <QString>

class QWidget;

namespace kelmora {

class FileChooser;
class EditContext;
struct currentState_t;

enum class ExportOutcome { Saved, Cancelled, Failed };

// "Smooth" renders at the preview's resolution and reduces the result, so its edges come out smoothed;
// both end at the same size. Failures are shown in a message box naming the file.
// The dialogs stand over `parent`.
// The Export dialog starts in the folder of `documentFile` with its name, or, for an untitled document
// (empty), in the folder exported to last.
ExportOutcome exportPicture(EditContext& window, QWidget* parent, bool smooth, currentState_t& state,
                            FileChooser& chooser, const QString& documentFile);

// The print preview's export: the Export dialog, then `picture` as it is, in the format of the file's
// extension.
ExportOutcome exportShownPicture(QWidget* parent, const QImage& picture, currentState_t& state,
                                 FileChooser& chooser, const QString& documentFile);

// The hidden "Screenshot" command: asks for a name with the Export dialog (JPEG), captures the
// window's client area grown by 4 pixels on every side and writes NAME_400w.jpg and NAME_4wx3h.jpg,
// each after its own replace question. The folder chosen is remembered.
ExportOutcome exportScreenshot(QWidget& window, currentState_t& state, FileChooser& chooser);
// The window's client area grown by 4 pixels on every side.
QImage captureWithBorder(QWidget& window);

} // namespace kelmora
