#pragma once
// The output subsystem in the program: File > Print and the toolbar's print button (a sheet of several
// cards asks which cards first), File > Print Preview, File > Export and Tools > Speed. Pages hold the
// window's document number, never the window: hosts are not modal, and the window may close before
// the page.

#include <QString>

#include <cstdint>
#include <string>

namespace kelmora {

class EditContext;
class Workbench;

// A print waits this long after the print area page was confirmed, so that the page has gone first.
constexpr int kPrintDelayMs = 100;

// Registers the print area pages (66, 67), the print preview (57) and the speed options (64), and
// sets the main window's print, preview and export commands.
void installOutputCommands(Workbench& workbench);

// The document window a page was opened for, or null after telling the user, under the page's
// `caption`, that the document has been closed.
EditContext* pageDocument(Workbench& workbench, std::int32_t docNumber, const QString& caption);

// File > Print: a sheet of several cards shows the print area page first; any other design prints at
// once, without a selection (crosses left from an earlier sheet of cards would blank its page).
void PrintDocument(Workbench& workbench, EditContext& window);
// The print dialog and the job for the window, with its print area selection.
void printNow(Workbench& workbench, EditContext& window);
// Stores the selection in the window and prints it kPrintDelayMs later, if the window is still open.
void PrintWithSelection(Workbench& workbench, std::int32_t docNumber, std::string selection);
// File > Print Preview (through the print area page for a sheet of several cards).
void openPrintPreview(Workbench& workbench, EditContext& window);
// Tools > Speed for the active window (null: none).
void openSpeedOptions(Workbench& workbench, EditContext* window);

} // namespace kelmora
