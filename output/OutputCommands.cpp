/*
 * Wires the output commands into the workbench. It registers page factories that build the print
 * area, preview and speed pages from a document number, and points the main window's print,
 * preview, alignment and export hooks at the functions below. Each factory looks the window up
 * again by number and yields no page once it has closed; the speed page falls back to number 0 and
 * default options instead. PrintWithSelection stores a selection on the window and defers printNow
 * by a timer, while single designs clear any stored selection and print at once.
 */
#include "output/OutputCommands.h"

#include "output/ExportCommand.h"
#include "output/PrintAreaPage.h"
#include "output/PrintAlignmentDialog.h"
#include "output/PrintAreaSelection.h"
#include "output/PrintCommand.h"
#include "output/PrintEngine.h"
#include "output/PrintPreviewPage.h"
#include "output/SpeedPage.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/CommandHooks.h"
#include "shell/EditContext.h"
#include "shell/HostPage.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"
#include "shell/Workbench.h"

#include <QTimer>

namespace kelmora {

namespace {

// Opens page `code` tagged with the window's document number and captioned with its title, so the
// page keeps the number and not the window.
void openPage(Workbench& workbench, int code, EditContext& window) {
    workbench.openPage(code, window.docNumber(), workbench.documentTitle(window));
}

} // namespace

void installOutputCommands(Workbench& workbench) {
    // One factory serves both the print and the preview options pages. It hands over the window's
    // document and its current print area selection, and yields no page when the number no longer
    // finds an open window.
    const auto printAreas = [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        EditContext* window = workbench.findDocument(args.number);
        if (!window)
            return nullptr;
        return new TPrsel(workbench, args.code, args.number, window->document(), printAreaSelection(*window),
                          parent);
    };
    HostPageRegistry& pages = workbench.pages();
    pages.add(pages::PrintOptions, printAreas);
    pages.add(pages::PreviewOptions, printAreas);
    pages.add(pages::PrintPreview, [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        if (!workbench.findDocument(args.number))
            return nullptr;
        return new TPreview(workbench, args.number, parent);
    });
    pages.add(pages::SpeedOptions, [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        EditContext* window = workbench.findDocument(args.number);
        // Speed options open even without a document: a missing window gives number 0 and default
        // SpeedOptions, as openSpeedOptions asks for with a null window.
        return new Tspeed(workbench, window ? args.number : 0, window ? speedOptionsOf(*window) : SpeedOptions{},
                          parent);
    });

    MainCommandHooks& commands = workbench.commands();
    // The hooks capture the workbench by reference, so it must outlive every hook call.
    commands.print = [&workbench](EditContext& window) { PrintDocument(workbench, window); };
    commands.printPreview = [&workbench](EditContext& window) { openPrintPreview(workbench, window); };
    commands.printAlignment = [&workbench](EditContext& window) { openPrintAlignment(workbench, window); };
    // "Exact" and "Smooth" ask for the file and the choices first, then show their progress; "Smooth"
    // does not open the print preview, which would come up unasked and only then ask for the file.
    commands.exportPicture = [&workbench](EditContext& window, bool smooth) {
        exportPicture(window, workbench.dialogParent(&window), smooth, workbench.params().state,
                      workbench.fileChooser(), workbench.documentFile(window));
    };
}

// The caller must check for null before touching the window; the message box has already been
// shown by then.
EditContext* pageDocument(Workbench& workbench, std::int32_t docNumber, const QString& caption) {
    if (EditContext* window = workbench.findDocument(docNumber))
        return window;
    messageAsker().ask(caption, uiText(Str::PrepareDocumentClosed), QMessageBox::Information, QMessageBox::Ok);
    return nullptr;
}

void PrintDocument(Workbench& workbench, EditContext& window) {
    // A sheet of several cards lets the user pick cards on the print options page first; nothing
    // is printed here in that case.
    if (isMultiCard(window.document())) {
        openPage(workbench, pages::PrintOptions, window);
        return;
    }
    // An empty selection prints every card, because isCardPrinted treats each position past the
    // end of the selection as printed.
    setPrintAreaSelection(window, {});
    printNow(workbench, window);
}

void printNow(Workbench& workbench, EditContext& window) {
    printWindow(window, workbench.dialogParent(&window), workbench.documentTitle(window), workbench.params().store(),
                workbench.documentFile(window));
}

// The selection is taken by value and moved into the window.
void PrintWithSelection(Workbench& workbench, std::int32_t docNumber, std::string selection) {
    EditContext* window = workbench.findDocument(docNumber);
    if (!window)
        return;
    setPrintAreaSelection(*window, std::move(selection));
    // The main window is the timer's context: the print goes with it, should the program end first.
    QTimer::singleShot(kPrintDelayMs, workbench.dialogParent(), [&workbench, docNumber] {
        // Only the number is captured, and the window is looked up again when the timer fires, so
        // a window closed during the delay is skipped silently.
        if (EditContext* target = workbench.findDocument(docNumber))
            printNow(workbench, *target);
    });
}

void openPrintPreview(Workbench& workbench, EditContext& window) {
    // A sheet of several cards goes through the preview options page instead of the preview
    // itself.
    openPage(workbench, isMultiCard(window.document()) ? pages::PreviewOptions : pages::PrintPreview, window);
}

void openSpeedOptions(Workbench& workbench, EditContext* window) {
    // The caption is the menu text alone, or that text, the separator and the document title when
    // a window is given.
    QString caption = uiText(Str::MenuSpeed);
    if (window)
        caption += uiText(Str::SpeedCaptionSeparator) + workbench.documentTitle(*window);
    // Number 0 stands for no document; the SpeedOptions factory maps it to default options.
    workbench.openPage(pages::SpeedOptions, window ? window->docNumber() : 0, caption);
}

} // namespace kelmora
