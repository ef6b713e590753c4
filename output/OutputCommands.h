#pragma once
// How printing, the print preview and the speed options reach a document window: File > Print and
// the toolbar's print button (a sheet of several cards asks which cards first), File > Print Preview
// and Tools > Speed. Pages hold the window's
// document number, never the window: hosts are not modal, and the window may close before the page.

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace kelmora {

class EditContext;

// A print waits this long after the print area page was confirmed, so that the page has gone first.
constexpr int kPrintDelayMs = 100;

// What the output pages need of the program's top.
struct OutputServices {
    // The document window of a document number, null once it is closed.
    std::function<EditContext*(std::int32_t docNumber)> findDocument;
    // The window's caption: the print job title and the captions of the pages.
    std::function<QString(EditContext& window)> title;
    // Shows host page `code` for a document.
    std::function<void(int code, std::int32_t docNumber, const QString& text)> openPage;
    // The print dialog and the job, with the window's print area selection.
    std::function<void(EditContext& window)> printNow;
    // The Export dialog, the replace question and the file, for a picture the preview shows.
    std::function<void(QWidget* parent, const QImage& picture)> exportPicture;
};

// The document window a page was opened for, or null after telling the user, under the page's
// `caption`, that the document has been closed.
EditContext* pageDocument(std::int32_t docNumber, const QString& caption);

// Registers the print area pages (66, 67), the print preview (57) and the speed options (64).
void installOutputCommands(OutputServices services);
const OutputServices& outputServices();

// File > Print: a sheet of several cards shows the print area page first; any other design prints at
// once, without a selection (crosses left from an earlier sheet of cards would blank its page).
void PrintDocument(EditContext& window);
// Stores the selection in the window and prints it kPrintDelayMs later, if the window is still open.
void PrintWithSelection(std::int32_t docNumber, std::string selection);
// File > Print Preview (through the print area page for a sheet of several cards).
void openPrintPreview(EditContext& window);
// Tools > Speed for the active window (null: none).
void openSpeedOptions(EditContext* window);

} // namespace kelmora
