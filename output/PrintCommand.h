#pragma once
// File > Print (Ctrl+P) and the toolbar's print button: the print dialog, then the window's document at
// the printer's resolution with the window's caption as the job title. "Print to File (PDF)" in the
// dialog writes the vector PDF instead: small, sharp, and what a user sends on.

#include <QWidget>

#include <functional>

class QPrinter;

namespace kelmora {

class EditContext;
class RegistryStore;

// Shows the print dialog for `printer` over `parent`; false when it was cancelled. The number of
// copies chosen lands in the printer.
using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;

// The dialog the Print command shows: QPrintDialog, unless a test has put in its own (null restores it).
void setPrintDialogRunner(PrintDialogRunner runner);
// Shows that dialog; false when it was cancelled.
bool runPrintDialog(QPrinter& printer, QWidget* parent);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Prints the window's document, leaving out the cards its print area selection crosses out, with
// `title` (the window's caption) as the job's title and the print alignment `store` keeps for the
// printer. The dialog's Print to File offers `documentFile`'s folder and name (nothing for an untitled
// document, empty). The dialogs stand over `parent`; failures are shown in a message box.
PrintOutcome printWindow(EditContext& window, QWidget* parent, const QString& title, const RegistryStore& store,
                         const QString& documentFile);

} // namespace kelmora
