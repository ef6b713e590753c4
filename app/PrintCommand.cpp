/*
 * Prints a document window. printWindow fills a PrintRequest with the title, the print-area
 * selection, a dialog callback and a progress callback. It hands the request to printDocument and
 * maps the result to Printed, Cancelled or Failed. Failures are also reported in a message box. A
 * runner stored through setPrintDialogRunner is called in place of QPrintDialog whenever it is
 * set.
 */
#include "app/PrintCommand.h"

#include "app/Sandbox.h"
#include "output/PrintEngine.h"
#include "output/ProgressDialog.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QPrintDialog>
#include <QPrinter>

namespace kelmora {

namespace {

PrintDialogRunner& dialogRunner() {
    // A function-local static, so the runner exists from its first use.
    static PrintDialogRunner runner;
    return runner;
}

bool showPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void setPrintDialogRunner(PrintDialogRunner runner) {
    dialogRunner() = std::move(runner);
}

PrintOutcome printWindow(TSandbox& window) {
    QPrinter printer(QPrinter::HighResolution);
    PrintRequest request;
    request.title = window.title();
    request.selection = window.printAreaSelection();
    request.printDialog = [&window](QPrinter& target) {
        const PrintDialogRunner& runner = dialogRunner();
        return runner ? runner(target, &window) : showPrintDialog(target, &window);
    };
    // The dialog says "rendering" for the first half of the bar and "sending" for the second.
    OutputProgressDialog dialog(&window, Str::ProgressRendering);
    const OutputProgress progress{[&dialog](std::int64_t done, std::int64_t total) {
        // The label switches once at least half is done: with total 100, this happens at done 50.
        // It never switches when total is 0.
        if (2 * done >= total && total > 0)
            dialog.setLabel(Str::ProgressPrinting);
        return dialog.progress().step(done, total);
    }};
    request.progress = &progress;
    const PrintResult result = printDocument(window.document(), printer, request);
    // A cancel returns quietly, with no message.
    if (result.status == PrintStatus::Cancelled)
        return PrintOutcome::Cancelled;
    if (!result.ok()) {
        messageAsker().ask(uiText(Str::AppTitle),
                           window.title() + QStringLiteral(": ") +
                               QString::fromStdString(printFailureMessage(result)),
                           QMessageBox::Critical, QMessageBox::Ok);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

} // namespace kelmora
