#include "output/PrintCommand.h"

#include "output/PrintAreaSelection.h"
#include "shell/EditContext.h"
#include "output/PrintEngine.h"
#include "output/ProgressDialog.h"
#include "output/VectorPdf.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace kelmora {

namespace {

PrintDialogRunner& dialogRunner() {
    static PrintDialogRunner runner;
    return runner;
}

bool showPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

// The print dialog's "Print to File (PDF)": the vector PDF of the page, with the cards the selection
// keeps, rather than the printer's tiles of pixels (tens of megabytes at 1200 pixels per inch).
PrintOutcome printVectorPdf(EditContext& window, QWidget* parent, const QString& title, const QString& fileName) {
    VectorPdfOptions options;
    options.selection = printAreaSelection(window);
    VectorPdfResult result;
    {
        OutputProgressDialog progress(parent, Str::ProgressRendering);
        result = writeVectorPdf(window.document(), fileName, options, &progress.progress());
    }
    if (result.status == VectorPdfStatus::Cancelled)
        return PrintOutcome::Cancelled;
    QString why;
    if (!result.ok()) {
        why = uiText(Str::PdfNotWritten);
        if (!result.error.empty())
            why += QStringLiteral(" (") + QString::fromStdString(result.error) + QStringLiteral(")");
    }
    for (const std::string& warning : result.warnings)
        why += (why.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(warning);
    if (!why.isEmpty())
        messageAsker().ask(uiText(Str::AppTitle), title + QStringLiteral(": ") + why,
                           result.ok() ? QMessageBox::Warning : QMessageBox::Critical, QMessageBox::Ok);
    return result.ok() ? PrintOutcome::Printed : PrintOutcome::Failed;
}

// Print to File starts beside the document, with its name, where the user looks for what a document
// gave. Naming the file turns the printer into the PDF writer: a printer it was stays chosen, the
// name kept for the dialog's file entry.
void offerFileBesideDocument(QPrinter& printer, const QString& documentFile) {
    if (documentFile.isEmpty())
        return;
    const QFileInfo document(documentFile);
    const bool toPrinter = printer.outputFormat() == QPrinter::NativeFormat;
    printer.setOutputFileName(document.absoluteDir().filePath(document.completeBaseName() + QStringLiteral(".pdf")));
    if (toPrinter)
        printer.setOutputFormat(QPrinter::NativeFormat);
}

} // namespace

void setPrintDialogRunner(PrintDialogRunner runner) {
    dialogRunner() = std::move(runner);
}

bool runPrintDialog(QPrinter& printer, QWidget* parent) {
    const PrintDialogRunner& runner = dialogRunner();
    return runner ? runner(printer, parent) : showPrintDialog(printer, parent);
}

PrintOutcome printWindow(EditContext& window, QWidget* parent, const QString& title, const RegistryStore& store,
                         const QString& documentFile) {
    QPrinter printer(QPrinter::HighResolution);
    offerFileBesideDocument(printer, documentFile);
    if (!runPrintDialog(printer, parent) || printer.copyCount() < 1)
        return PrintOutcome::Cancelled;
    if (printsToPdfFile(printer))
        return printVectorPdf(window, parent, title, printer.outputFileName());

    PrintRequest request;
    request.title = title;
    request.selection = printAreaSelection(window);
    request.offset = printOffset(store, printer.printerName());
    // The dialog says "rendering" for the first half of the bar and "sending" for the second.
    OutputProgressDialog dialog(parent, Str::ProgressRendering);
    const OutputProgress progress{[&dialog](std::int64_t done, std::int64_t total) {
        if (2 * done >= total && total > 0)
            dialog.setLabel(Str::ProgressPrinting);
        return dialog.progress().step(done, total);
    }};
    request.progress = &progress;
    const PrintResult result = printDocument(window.document(), printer, request);
    if (result.status == PrintStatus::Cancelled)
        return PrintOutcome::Cancelled;
    if (!result.ok()) {
        messageAsker().ask(uiText(Str::AppTitle),
                           title + QStringLiteral(": ") +
                               QString::fromStdString(printFailureMessage(result)),
                           QMessageBox::Critical, QMessageBox::Ok);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

} // namespace kelmora
