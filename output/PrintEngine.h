#pragma once
// Printing: the page is rendered at the printer's resolution, placed by its physical offsets, and sent
// to the printer in tiles of 512 × 512 pixels, column of tiles by column of tiles, each drawn at its
// own size. Card designs with more than one card on the sheet are multi-card: the window asks which
// cards to print first. Printing to a PDF file takes the same path.

#include "core/ItemList.h"
#include "output/PrintAlignment.h"
#include "output/RenderToBitmap.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QPrinter;

namespace kelmora {

constexpr int kPrintTileSize = 512;

// A card design with more than one row or column once folds have halved them. Documents without a
// header never are.
bool isMultiCard(const ItemList& document);

// The tiles of a bitmap in the order they are sent: columns of tiles left to right, each top to
// bottom; tiles of zero width or height are left out.
std::vector<QRect> printTiles(QSize bitmap);

// The printer's resolution, physical offsets and sheet in device pixels. A printer set to print on the
// full page has no offsets.
PrinterPage printerPage(const QPrinter& printer);

// The print dialog's "Print to File (PDF)": a PDF printer with a file to write.
bool printsToPdfFile(const QPrinter& printer);

enum class PrintStatus {
    Printed,
    // The print dialog was cancelled, fewer than one copy was asked for, or the user cancelled the
    // progress. Nothing was printed: a job cancelled while its page was sent is aborted.
    Cancelled,
    // The page could not be rendered (RenderStatus TooLarge or Empty). Nothing was printed.
    NotRendered,
    // The printer or the PDF file could not be opened; nothing was sent.
    PrinterNotStarted,
    // The printer or the PDF file failed while the page was sent; the job was abandoned.
    PrinterFailed,
};

struct PrintResult {
    PrintStatus status = PrintStatus::Printed;
    RenderStatus render = RenderStatus::Ok;
    std::string error; // what the system said, when it said something
    bool ok() const { return status == PrintStatus::Printed; }
};

struct PrintRequest {
    QString title;         // the job title: the document window's caption
    std::string selection; // the print area selection, one character per card; "x" is not printed
    // Shows the print dialog on `printer` (the number of copies lands in it); false when cancelled.
    // Without a dialog the printer's settings are used as they are.
    std::function<bool(QPrinter&)> printDialog;
    // Hears how far the render and then the sending of the page have come, and may cancel either.
    const OutputProgress* progress = nullptr;
    // Where the printer's page is moved on the paper: the print alignment kept for the printer.
    PrintOffset offset;
};

// What went wrong, for the user: why the page was not rendered, or that the job did not start or did
// not finish, with what the system said. Empty for a printed or cancelled job.
std::string printFailureMessage(const PrintResult& result);

// Prints `document` on `printer`: dialog, copies and job title, then the page at the printer's
// resolution in tiles. When the printer cannot make copies itself, the page is sent once per copy.
PrintResult printDocument(const ItemList& document, QPrinter& printer, const PrintRequest& request);

struct PdfOptions {
    int dpi = 300;
    int copies = 1;
};

// Prints `document` into the PDF file `fileName` on a sheet of the document's paper size, without
// margins. The file is written beside the target and renamed over it once the job has ended, so a
// failure leaves any earlier file as it was.
PrintResult printToPdf(const ItemList& document, const QString& fileName, const PdfOptions& options,
                       const PrintRequest& request);

// Prints the print alignment test sheet of `document`'s page setup on `printer` (on the whole paper,
// moved by the request's offset), with the request's title and the offset in `caption`'s words.
PrintResult printAlignmentSheet(const ItemList& document, QPrinter& printer, const PrintRequest& request,
                                const QString& caption);
// The same into the PDF file `fileName`, as printToPdf writes it.
PrintResult printAlignmentSheetToPdf(const ItemList& document, const QString& fileName, const PdfOptions& options,
                                     const PrintRequest& request, const QString& caption);

} // namespace kelmora
