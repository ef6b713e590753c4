#include "output/PrintEngine.h"

#include "core/DesignTypeCodes.h"
#include "core/Geometry.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace kelmora {

namespace {

// The page moved by the print alignment, in the printer's device pixels.
QPointF offsetPixels(const QPrinter& printer, PrintOffset offset) {
    return {offset.rightMm / kMmPerInch * printer.logicalDpiX(), offset.downMm / kMmPerInch * printer.logicalDpiY()};
}

// Sends the bitmap in tiles, each converted to its own 24-bit bitmap and drawn at its own size. False
// when the progress callback cancelled.
bool sendTiles(QPainter& painter, const QImage& bitmap, const OutputProgress& progress) {
    const std::vector<QRect> tiles = printTiles(bitmap.size());
    const std::int64_t total = std::int64_t(tiles.size());
    for (std::int64_t i = 0; i < total; ++i) {
        if (!progress.step(i, total))
            return false;
        const QRect& tile = tiles[std::size_t(i)];
        painter.drawImage(tile.topLeft(), bitmap.copy(tile).convertToFormat(QImage::Format_RGB888));
    }
    return progress.step(total, total);
}

} // namespace

bool isMultiCard(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header || !designsOneCard(header->header.designType))
        return false;
    const HeaderBody& h = header->header;
    std::int32_t rows = h.pageCount1, columns = h.pageCount2;
    if (h.doubleHeight && rows > 1)
        rows /= 2;
    if (h.doubleWidth && columns > 1)
        columns /= 2;
    return rows > 1 || columns > 1;
}

std::vector<QRect> printTiles(QSize bitmap) {
    std::vector<QRect> tiles;
    for (int x = 0; x < bitmap.width(); x += kPrintTileSize) {
        for (int y = 0; y < bitmap.height(); y += kPrintTileSize) {
            const int width = std::min(kPrintTileSize, bitmap.width() - x);
            const int height = std::min(kPrintTileSize, bitmap.height() - y);
            if (width > 0 && height > 0)
                tiles.emplace_back(x, y, width, height);
        }
    }
    return tiles;
}

PrinterPage printerPage(const QPrinter& printer) {
    PrinterPage page;
    page.dpiX = printer.logicalDpiX();
    page.dpiY = printer.logicalDpiY();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    page.physicalWidth = paper.width();
    page.physicalHeight = paper.height();
    if (!printer.fullPage()) {
        const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
        page.offsetX = std::max(0, printable.left() - paper.left());
        page.offsetY = std::max(0, printable.top() - paper.top());
    }
    return page;
}

bool printsToPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

PrintResult printDocument(const ItemList& document, QPrinter& printer, const PrintRequest& request) {
    PrintResult result;
    if (request.printDialog && !request.printDialog(printer)) {
        result.status = PrintStatus::Cancelled;
        return result;
    }
    const int copies = printer.copyCount();
    if (copies < 1) {
        result.status = PrintStatus::Cancelled;
        return result;
    }
    printer.setDocName(request.title);

    // Rendered before the job starts, so a page that cannot be rendered leaves no empty job behind.
    const OutputProgress rendering = progressStage(request.progress, 0, 2);
    const OutputProgress sending = progressStage(request.progress, 1, 2);
    const OutputBitmap page =
        RenderToBitmap(document, OutputMode::Print, request.selection, printerPage(printer), &rendering);
    if (page.status == RenderStatus::Cancelled) {
        result.status = PrintStatus::Cancelled;
        return result;
    }
    if (!page.ok()) {
        result.status = PrintStatus::NotRendered;
        result.render = page.status;
        return result;
    }

    QPainter painter;
    if (!painter.begin(&printer)) {
        result.status = PrintStatus::PrinterNotStarted;
        return result;
    }
    // Qt sends print jobs as PDF, whose images it would otherwise compress as JPEG: the tiles are
    // the finished page, so they go losslessly, without artefacts around text and thin lines.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.translate(offsetPixels(printer, request.offset));
    // A printer that makes its own copies gets the page once; for the others it is sent per copy.
    const int sends = printer.supportsMultipleCopies() ? 1 : copies;
    bool sent = true;
    bool cancelled = false;
    for (int copy = 0; copy < sends && sent && !cancelled; ++copy) {
        sent = copy == 0 || printer.newPage();
        if (sent)
            cancelled = !sendTiles(painter, page.image, sending);
    }
    if (cancelled) {
        // The job is dropped, not ended: ending it would hand the printer the part sent so far.
        printer.abort();
        painter.end();
        result.status = PrintStatus::Cancelled;
        return result;
    }
    const bool ended = painter.end();
    if (!sent || !ended || printer.printerState() == QPrinter::Error)
        result.status = PrintStatus::PrinterFailed;
    return result;
}

namespace {

// A PDF printer on a sheet of the document's paper size without margins, whose job writes a file beside
// `fileName` that is renamed over it once the job has ended, so a failure leaves any earlier file as it was.
PrintResult printPdfFile(const ItemList& document, const QString& fileName, const PdfOptions& options,
                         const std::function<PrintResult(QPrinter&)>& job) {
    PrintResult result;
    const QFileInfo target(fileName);
    QString tempName;
    {
        // A name of its own length: one built on the target's would pass the longest name allowed.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.kelmora-print-XXXXXX"));
        reserve.setAutoRemove(false);
        if (!reserve.open()) {
            result.status = PrintStatus::PrinterNotStarted;
            result.error = reserve.errorString().toStdString();
            return result;
        }
        tempName = reserve.fileName();
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tempName);
    printer.setResolution(options.dpi);
    printer.setFullPage(true);
    printer.setCopyCount(options.copies);
    if (const auto inches = paperInches(document))
        printer.setPageSize(QPageSize(*inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    else
        printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);

    result = job(printer);
    const QByteArray temp = QFile::encodeName(tempName);
    if (!result.ok()) {
        std::remove(temp.constData());
        return result;
    }
    // The reserved file was private to us; the PDF gets the permissions of any new file of the user.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp.constData(), 0666 & ~mask);
    if (std::rename(temp.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        result.status = PrintStatus::PrinterFailed;
        result.error = std::strerror(errno);
        std::remove(temp.constData());
    }
    return result;
}

} // namespace

PrintResult printToPdf(const ItemList& document, const QString& fileName, const PdfOptions& options,
                       const PrintRequest& request) {
    return printPdfFile(document, fileName, options,
                        [&](QPrinter& printer) { return printDocument(document, printer, request); });
}

PrintResult printAlignmentSheet(const ItemList& document, QPrinter& printer, const PrintRequest& request,
                                const QString& caption) {
    PrintResult result;
    if (request.printDialog && !request.printDialog(printer)) {
        result.status = PrintStatus::Cancelled;
        return result;
    }
    printer.setDocName(request.title);
    // The sheet is measured from the paper's edges, so it is drawn from the paper's corner.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.status = PrintStatus::PrinterNotStarted;
        return result;
    }
    painter.translate(offsetPixels(printer, request.offset));
    paintAlignmentSheet(painter, document, printer.logicalDpiX(), printer.logicalDpiY(), caption);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        result.status = PrintStatus::PrinterFailed;
    return result;
}

PrintResult printAlignmentSheetToPdf(const ItemList& document, const QString& fileName, const PdfOptions& options,
                                     const PrintRequest& request, const QString& caption) {
    return printPdfFile(document, fileName, options, [&](QPrinter& printer) {
        return printAlignmentSheet(document, printer, request, caption);
    });
}

std::string printFailureMessage(const PrintResult& result) {
    std::string message;
    switch (result.status) {
    case PrintStatus::Printed:
    case PrintStatus::Cancelled:
        return {};
    case PrintStatus::NotRendered:
        return std::string(
            str(result.render == RenderStatus::Empty ? Str::OutputNoPrintableArea : Str::OutputTooLarge));
    case PrintStatus::PrinterNotStarted:
        message = str(Str::PrintDidNotStart);
        break;
    case PrintStatus::PrinterFailed:
        message = str(Str::PrintDidNotFinish);
        break;
    }
    if (!result.error.empty())
        message += " (" + result.error + ")";
    return message;
}

} // namespace kelmora
