// The print engine on real PDF files, read back with pdftoppm: the card selection, the copies and the
// job title, the physical offsets of a printer with margins, and a cancelled print dialog.

#include "OutputDocuments.h"

#include "output/PrintEngine.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelmora;
using namespace kelmora::outputtest;

namespace {

// The pages of `pdf` as pictures at `dpi`.
std::vector<QImage> pdfPages(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    QProcess::execute("pdftoppm", {"-r", QString::number(dpi), "-png", pdf, dir.filePath("page")});
    std::vector<QImage> pages;
    for (const QString& name : QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name))
        pages.emplace_back(dir.filePath(name));
    return pages;
}

QString pdfInfo(const QString& pdf) {
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(PrintEngine, CrossedOutLabelsAreBlankOnThePdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    PrintRequest request;
    request.title = QStringLiteral("labels.klmr");
    request.selection = "x    x";
    const PrintResult result = printToPdf(labelSheet(), pdf, {192, 1}, request);
    ASSERT_TRUE(result.ok()) << result.error;

    // Read back at the screen's 96 per inch: one page pixel per document pixel.
    const std::vector<QImage> pages = pdfPages(pdf, 96);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    ASSERT_EQ(page.size(), QSize(600, 400));
    int printed = 0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = 30 + column * 180, top = 30 + row * 190;
            const bool crossedOut = (row == 0 && column == 0) || (row == 1 && column == 2);
            const bool hasLabel = !isWhite(page, left + 75, top + 75);
            printed += hasLabel;
            EXPECT_EQ(hasLabel, !crossedOut) << row << "," << column;
            if (crossedOut) {
                EXPECT_TRUE(allWhite(page, left, top, left + 150, top + 150)) << row << "," << column;
            }
        }
    }
    EXPECT_EQ(printed, 4);
    EXPECT_TRUE(pdfInfo(pdf).contains(QStringLiteral("labels.klmr")));
}

TEST(PrintEngine, EachCopyIsAPageOfThePdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("copies.pdf");
    ASSERT_TRUE(printToPdf(labelSheet(), pdf, {96, 3}, {}).ok());
    const std::vector<QImage> pages = pdfPages(pdf, 48);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2], pages[0]);
}

TEST(PrintEngine, PhysicalOffsetsPlaceThePaperCornerAtDocumentOrigin) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("margins.pdf");
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitInches, {{textPaperWidth, "4"}, {textPaperHeight, "3"}}});
    addBlock(doc, 0, 0, 96, 96); // one inch from the paper's corner

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(200);
    printer.setPageSize(QPageSize(QSizeF(4, 3), QPageSize::Inch, {}, QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0.25, 0.5, 0.25, 0.5), QPageLayout::Inch);
    const PrinterPage sheet = printerPage(printer);
    EXPECT_EQ(QSize(sheet.physicalWidth, sheet.physicalHeight), QSize(800, 600));
    EXPECT_EQ(QPoint(sheet.offsetX, sheet.offsetY), QPoint(50, 100));

    int dialogs = 0;
    PrintRequest request;
    request.printDialog = [&](QPrinter&) { return ++dialogs > 0; };
    ASSERT_TRUE(printDocument(doc, printer, request).ok());
    EXPECT_EQ(dialogs, 1);

    const std::vector<QImage> pages = pdfPages(pdf, 100);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    ASSERT_EQ(page.size(), QSize(400, 300));
    // The unprintable margins stay blank; the block ends one inch from the paper's corner.
    EXPECT_TRUE(allWhite(page, 0, 0, 400, 48));
    EXPECT_TRUE(allWhite(page, 0, 0, 23, 300));
    EXPECT_FALSE(isWhite(page, 30, 55));
    EXPECT_FALSE(isWhite(page, 95, 95));
    EXPECT_TRUE(isWhite(page, 103, 70));
    EXPECT_TRUE(isWhite(page, 70, 103));
}

TEST(PrintEngine, ACancelledDialogOrNoCopiesPrintsNothing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("never.pdf");
    PrintRequest cancel;
    cancel.printDialog = [](QPrinter&) { return false; };
    EXPECT_EQ(printToPdf(labelSheet(), pdf, {96, 1}, cancel).status, PrintStatus::Cancelled);
    PrintRequest noCopies;
    noCopies.printDialog = [](QPrinter& printer) {
        printer.setCopyCount(0);
        return true;
    };
    EXPECT_EQ(printToPdf(labelSheet(), pdf, {96, 1}, noCopies).status, PrintStatus::Cancelled);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no reserved file left";

    const PrintResult noFolder = printToPdf(labelSheet(), dir.filePath("missing/x.pdf"), {96, 1}, {});
    EXPECT_EQ(noFolder.status, PrintStatus::PrinterNotStarted);
}

// The progress reports of a print move forward to the end; a cancel while the page is rendered or
// while it is sent leaves neither the PDF nor its reserved file, and an earlier PDF stays as it was.
TEST(PrintEngine, ProgressRunsToTheEndAndACancelAtAnyStageLeavesNoFile) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    std::vector<std::int64_t> seen;
    std::int64_t whole = 0;
    OutputProgress watch{[&](std::int64_t done, std::int64_t total) {
        seen.push_back(done);
        whole = total;
        return true;
    }};
    PrintRequest request;
    request.progress = &watch;
    ASSERT_TRUE(printToPdf(labelSheet(), pdf, {96, 1}, request).ok());
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), whole);
    const QByteArray earlier = [&] {
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Cancelled at the first report (rendering), at the half (the first tile) and at the very end.
    for (const std::int64_t stopAt : {std::int64_t(0), whole / 2, whole}) {
        SCOPED_TRACE(stopAt);
        OutputProgress cancel{[stopAt](std::int64_t done, std::int64_t) { return done < stopAt; }};
        request.progress = &cancel;
        const QString fresh = dir.filePath("fresh.pdf");
        EXPECT_EQ(printToPdf(labelSheet(), fresh, {96, 1}, request).status, PrintStatus::Cancelled);
        EXPECT_EQ(printToPdf(labelSheet(), pdf, {96, 1}, request).status, PrintStatus::Cancelled);
        EXPECT_FALSE(QFile::exists(fresh));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"sheet.pdf"});
        QFile kept(pdf);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), earlier);
    }
}
