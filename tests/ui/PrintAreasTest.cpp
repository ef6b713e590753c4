// The print area page, the print preview and the speed options on the real main window: a label sheet
// printed to PDF without the cards crossed out, the warning when no card is left, the preview with the
// crossed cards white and its export, "Smooth" export of every card after a print selection, and the
// speed options that change the screen of one window only; the print alignment dialog and its test sheet.

#include "UiTestSupport.h"

#include "RenderDocuments.h"
#include "app/DocumentView.h"
#include "app/MainMenu.h"
#include "output/PrintAreaSelection.h"
#include "output/PrintCommand.h"
#include "core/DocumentFile.h"
#include "output/OutputCommands.h"
#include "output/OutputDocuments.h"
#include "output/PrintAlignmentDialog.h"
#include "output/PrintAreaPage.h"
#include "output/PrintPreviewPage.h"
#include "output/RenderToBitmap.h"
#include "pagesetup/ProductCatalogue.h"
#include "settings/RegistryStore.h"
#include "support/FakeWorkbench.h"
#include "output/SpeedPage.h"
#include "shell/HostWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// The label sheet of the output tests (150-pixel labels, 2 rows of 3, a block in each) in a window.
TSandbox* openLabelSheet(MainWindowFixture& f, const QTemporaryDir& dir) {
    ItemList doc = outputtest::labelSheet();
    const QString path = dir.filePath(QStringLiteral("labels.klmr"));
    EXPECT_TRUE(writeDocument(path.toStdString(), doc).ok());
    return f.documents().openDocument(path);
}

// The middle of the block on label (row, column), 0-based, in document pixels at 96 per inch.
QPoint blockCentre(int row, int column) {
    return {30 + 75 + column * 180, 30 + 75 + row * 190};
}

// Which labels show their block on a picture of the sheet at 96 pixels per inch, row by row.
std::string labelsShown(const QImage& sheet) {
    std::string shown;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const QPoint at = blockCentre(row, column);
            shown += outputtest::isWhite(sheet, at.x(), at.y()) ? '-' : '#';
        }
    return shown;
}

// The first page of a PDF at 96 pixels per inch.
QImage pdfPage(const QString& pdf, const QTemporaryDir& dir) {
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-f"),
                       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                       pdf, dir.filePath(QStringLiteral("printed"))});
    return QImage(dir.filePath(QStringLiteral("printed.png")));
}

// The print dialog answered by the test: prints on a full page into a PDF file.
struct PdfPrintDialog {
    QString pdf;
    int shown = 0;
    PdfPrintDialog() {
        setPrintDialogRunner([this](QPrinter& printer, QWidget*) {
            ++shown;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(96);
            printer.setFullPage(true);
            return true;
        });
    }
    ~PdfPrintDialog() { setPrintDialogRunner(nullptr); }
};

template <typename Page>
Page* shownPage(THostWindow& host) {
    return qobject_cast<Page*>(host.page());
}

// Clicks card `index` on the map of the print area page, as the user does.
void clickCard(TPrsel& page, std::size_t index) {
    const QRect card = page.cardRect(index);
    ASSERT_FALSE(card.isEmpty());
    QTest::mouseClick(page.map(), Qt::LeftButton, {}, card.center() + QPoint(10, 10));
}

TEST(PrintAreas, ALabelSheetPrintsWithoutTheCardsCrossedOutOnTheMap) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openLabelSheet(f, dir), nullptr);
    PdfPrintDialog dialog;
    dialog.pdf = dir.filePath(QStringLiteral("labels.pdf"));

    f.window->menu().print->trigger();
    auto* page = shownPage<TPrsel>(f.window->smallHost());
    ASSERT_NE(page, nullptr) << "a sheet of cards asks which cards to print first";
    EXPECT_EQ(dialog.shown, 0);
    EXPECT_EQ(f.window->smallHost().windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(f.window->smallHost().confirmButton()->text(), QStringLiteral("Print"));
    page->layoutNow();

    // A click crosses a card out and a second click brings it back; one on an outline counts.
    clickCard(*page, 1);
    EXPECT_EQ(page->workingSelection(), std::string(" x"));
    clickCard(*page, 1);
    EXPECT_EQ(page->workingSelection(), std::string("  "));
    QTest::mouseClick(page->map(), Qt::LeftButton, {}, page->cardRect(0).topLeft() + QPoint(10, 10));
    clickCard(*page, 5);
    EXPECT_EQ(page->workingSelection(), std::string("x    x"));
    const QImage map = page->map()->pixmap().toImage();
    EXPECT_EQ(map.pixel(page->cardRect(0).topLeft()) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(map.pixel(page->cardRect(1).topLeft()) & 0xFFFFFF, 0xFF0000u);

    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(f.window->smallHost().isVisible());
    EXPECT_EQ(dialog.shown, 0) << "the print waits until the page has gone";
    QTest::qWait(kPrintDelayMs + 200);
    ASSERT_EQ(dialog.shown, 1);
    const QImage printed = pdfPage(dialog.pdf, dir);
    ASSERT_FALSE(printed.isNull());
    EXPECT_EQ(labelsShown(printed), "-####-");
    EXPECT_TRUE(f.asker.asked.empty());
}

TEST(PrintAreas, NoAreasWarnsAndKeepsThePageAllAreasPrintsEveryCard) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = openLabelSheet(f, dir);
    ASSERT_NE(window, nullptr);
    setPrintAreaSelection(*window, "x");
    PdfPrintDialog dialog;
    dialog.pdf = dir.filePath(QStringLiteral("labels.pdf"));

    f.window->menu().print->trigger();
    auto* page = shownPage<TPrsel>(f.window->smallHost());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->workingSelection(), std::string("x")) << "the window's selection is the start";
    emit page->noAreasLink()->linkActivated(QStringLiteral("link"));
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(f.window->smallHost().isVisible());
    EXPECT_EQ(f.window->smallHost().page(), page);

    emit page->allAreasLink()->linkActivated(QStringLiteral("link"));
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    QTest::qWait(kPrintDelayMs + 200);
    ASSERT_EQ(dialog.shown, 1);
    EXPECT_EQ(labelsShown(pdfPage(dialog.pdf, dir)), "######");
    EXPECT_EQ(printAreaSelection(*window), std::string(6, ' '));
}

TEST(PrintAreas, AWindowClosedBeforeTheConfirmPrintsNothing) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = openLabelSheet(f, dir);
    ASSERT_NE(window, nullptr);
    PdfPrintDialog dialog;
    f.window->menu().print->trigger();
    ASSERT_NE(shownPage<TPrsel>(f.window->smallHost()), nullptr);
    // Another window becomes the active one, and the sheet's window closes.
    f.documents().newDocument();
    window->close();
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    QTest::qWait(kPrintDelayMs + 100);
    EXPECT_EQ(dialog.shown, 0);
}

TEST(PrintAreas, FoldsHalveTheCardsCountsBelowOneAreOneAndHugeSheetsAreNotOffered) {
    uitest::ensureApplication();
    struct Case {
        const char* name;
        const char* rows;
        const char* columns;
        bool rowFold;
        std::int64_t mapRows, mapColumns;
        std::int32_t cardHeight;
        bool tooMany;
    } cases[] = {
        {"a horizontal fold with 4 rows: 2 rows of double height", "4", "2", true, 2, 2, 200, false},
        {"rows below one count as one", "-5", "0", false, 1, 1, 100, false},
        {"more cards than can be chosen", "2147483647", "3", false, 2147483647, 3, 100, true},
    };
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    testdocs::FakeWorkbench workbench(params);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemList doc = outputtest::pixelPage(designGreetingCards,
                                             {{textPaperWidth, "600"}, {textPaperHeight, "800"},
                                              {textCardWidth, "150"}, {textCardHeight, "100"},
                                              {textRows, c.rows}, {textColumns, c.columns}},
                                             c.rowFold);
        const PrintAreaSheet sheet = printAreaSheet(doc, {49, 49});
        EXPECT_EQ(sheet.rows, c.mapRows);
        EXPECT_EQ(sheet.columns, c.mapColumns);
        EXPECT_EQ(sheet.cardHeight, c.cardHeight);
        TPrsel page(workbench, 66, 0, doc, {});
        EXPECT_EQ(page.tooManyCards(), c.tooMany);
        page.resize(600, 400);
        page.layoutNow();
        EXPECT_EQ(page.cardRect(0).isEmpty(), c.tooMany);
    }
}

TEST(PrintPreview, ShowsTheCrossedCardsWhiteExportsThatAndSmoothExportHasEveryCard) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = openLabelSheet(f, dir);
    ASSERT_NE(window, nullptr);

    f.window->menu().printPreview->trigger();
    auto* options = shownPage<TPrsel>(f.window->smallHost());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(f.window->smallHost().confirmButton()->text(), QStringLiteral("Preview"));
    options->layoutNow();
    clickCard(*options, 0);
    clickCard(*options, 4);
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    EXPECT_EQ(printAreaSelection(*window), std::string("x   x"));

    auto* preview = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->status()->text(), QStringLiteral("The print preview is being prepared..."));
    EXPECT_FALSE(preview->exportButton()->isEnabled());
    preview->renderNow();
    ASSERT_EQ(preview->state(), PreviewState::Shown);
    EXPECT_EQ(preview->picture().size(), QSize(600, 400)) << "the sheet at its size on the screen";
    EXPECT_EQ(labelsShown(preview->picture()), "-###-#");

    const QString shown = dir.filePath(QStringLiteral("preview.png"));
    f.chooser.answers = {shown};
    QTest::mouseClick(preview->exportButton(), Qt::LeftButton);
    const QImage written(shown);
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB888), preview->picture().convertToFormat(QImage::Format_RGB888));

    // "Smooth" after the print selection asks for the file at once, without the preview, and keeps
    // every card.
    const QString smooth = dir.filePath(QStringLiteral("smooth.png"));
    f.chooser.answers = {smooth};
    f.window->menu().exportSmooth->trigger();
    EXPECT_EQ(shownPage<TPreview>(f.window->largeHost()), preview) << "the preview shown stays as it was";
    const QImage smoothed(smooth);
    ASSERT_FALSE(smoothed.isNull());
    EXPECT_EQ(smoothed.size(), preview->picture().size());
    EXPECT_EQ(labelsShown(smoothed), "######");
    EXPECT_EQ(printAreaSelection(*window), std::string("x   x")) << "export leaves the print selection alone";

    // The preview's own Print button: the sheet of cards asks which cards first, as File > Print does.
    EXPECT_EQ(preview->printButton()->text(), QStringLiteral("Print"));
    QTest::mouseClick(preview->printButton(), Qt::LeftButton);
    EXPECT_NE(shownPage<TPrsel>(f.window->smallHost()), nullptr);
}

// The preview said "scaled to fit your screen" and showed an A4 sheet at 100 % behind scroll bars: it
// now fits the sheet into the panel, and offers 100 % and zoom steps; export saves the sheet at its
// size whatever the scale shown.
TEST(PrintPreview, FitsTheSheetToThePanelAndZoomsOnRequest) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    outputtest::addBlock(doc, 0, 0, 400, 400);
    const QString path = dir.filePath(QStringLiteral("a4.klmr"));
    ASSERT_TRUE(writeDocument(path.toStdString(), doc).ok());
    ASSERT_NE(f.documents().openDocument(path), nullptr);
    f.window->menu().printPreview->trigger();
    auto* preview = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(preview, nullptr);
    preview->renderNow();
    ASSERT_EQ(preview->state(), PreviewState::Shown);
    ASSERT_EQ(preview->picture().size(), QSize(794, 1123));
    const auto shownSize = [preview] { return preview->pageImage()->pixmap().size(); };
    const QScrollArea* scroll = preview->scrollArea();

    EXPECT_TRUE(preview->fitted());
    const QSize room = scroll->viewport()->size() - QSize(2 * kPreviewMargin, 2 * kPreviewMargin);
    const double fitting = std::min(double(room.width()) / 794, double(room.height()) / 1123);
    ASSERT_LT(fitting, 1.0) << "the host is lower than the sheet";
    EXPECT_NEAR(preview->scale(), fitting, 1e-9);
    EXPECT_EQ(shownSize(), QSize(int(std::lround(794 * fitting)), int(std::lround(1123 * fitting))));
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(preview->fitButton()->isChecked());
    EXPECT_EQ(preview->scaleLabel()->text(), QString::number(std::lround(fitting * 100)) + QStringLiteral("%"));

    QTest::mouseClick(preview->actualSizeButton(), Qt::LeftButton);
    EXPECT_EQ(shownSize(), QSize(794, 1123));
    QCoreApplication::processEvents();
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(preview->fitButton()->isChecked());
    QTest::mouseClick(preview->zoomInButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(preview->scale(), 1.5);
    QTest::mouseClick(preview->zoomOutButton(), Qt::LeftButton);
    QTest::mouseClick(preview->zoomOutButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(preview->scale(), 0.75);

    // The export is the sheet at its size on the screen, not the scale shown.
    const QString exported = dir.filePath(QStringLiteral("preview.png"));
    f.chooser.answers = {exported};
    QTest::mouseClick(preview->exportButton(), Qt::LeftButton);
    EXPECT_EQ(QImage(exported).size(), QSize(794, 1123));

    // Fit again follows the panel's size.
    QTest::mouseClick(preview->fitButton(), Qt::LeftButton);
    f.window->largeHost().resize(f.window->largeHost().size() + QSize(0, 100));
    QCoreApplication::processEvents();
    EXPECT_NEAR(preview->scale(), preview->fittingScale(), 1e-9);
    EXPECT_GT(preview->scale(), fitting);
}

// The preview's panels are coloured from the application's colours, as every page of the hosts.
TEST(PrintPreview, ItsPanelsTakeTheApplicationsColours) {
    MainWindowFixture f;
    const QColor panel(200, 230, 200);
    f.window->largeHost().setColours(panel, QColor(180, 180, 230));
    ASSERT_NE(f.documents().newDocument(), nullptr);
    f.window->menu().printPreview->trigger();
    auto* preview = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(preview, nullptr);
    preview->renderNow();
    QCoreApplication::processEvents();
    const QImage shown = preview->grab().toImage();
    // Below the buttons of the left panel, and beside the zoom buttons above the sheet.
    EXPECT_EQ(shown.pixelColor(8, shown.height() - 8), panel);
    EXPECT_EQ(shown.pixelColor(shown.width() - 8, 4), panel);
}

TEST(PrintPreview, APreviewWhoseWindowClosedGoesAwayAndATooLargeSheetCannotExport) {
    MainWindowFixture f;
    QTemporaryDir dir;
    rendertest::PageSpec spec;
    spec.designType = designDigitalImages;
    spec.unit = unitPixels;
    // 32000 pixels a side is allowed by the preview, but far beyond what a bitmap may hold.
    spec.texts = {{textPaperWidth, "32000"}, {textPaperHeight, "32000"}};
    const QString path = dir.filePath(QStringLiteral("huge.klmr"));
    ItemList doc = rendertest::pageDocument(spec);
    ASSERT_TRUE(writeDocument(path.toStdString(), doc).ok());
    TSandbox* huge = f.documents().openDocument(path);
    ASSERT_NE(huge, nullptr);

    f.window->menu().printPreview->trigger();
    auto* preview = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(preview, nullptr);
    preview->renderNow();
    EXPECT_EQ(preview->state(), PreviewState::TooLarge);
    EXPECT_EQ(preview->status()->text(), QStringLiteral("The page is too large to preview."));
    EXPECT_FALSE(preview->exportButton()->isEnabled());

    TSandbox* labels = openLabelSheet(f, dir);
    ASSERT_NE(labels, nullptr);
    setPrintAreaSelection(*labels, std::string());
    f.window->menu().printPreview->trigger();
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    auto* closing = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(closing, nullptr);
    labels->close();
    closing->renderNow();
    EXPECT_FALSE(f.window->largeHost().isVisible());
    EXPECT_TRUE(f.chooser.exportFolders.isEmpty()) << "nothing was offered for export";
}

// A design with one picture over the whole page.
TSandbox* openPictureDesign(MainWindowFixture& f, const QTemporaryDir& dir, QString& path) {
    ItemList doc = outputtest::pixelPage(designDigitalImages, {{textPaperWidth, "200"}, {textPaperHeight, "200"}});
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    rendertest::addPicture(doc, 1, u"red.bmp", red);
    rendertest::addClip(doc, {20, 20}, {180, 180}, 0, 0.0, 1);
    path = dir.filePath(QStringLiteral("picture.klmr"));
    EXPECT_TRUE(writeDocument(path.toStdString(), doc).ok());
    return f.documents().openDocument(path);
}

bool showsRed(const QImage& image, QPoint at) {
    return (image.pixel(at) & 0xFFFFFF) == 0xFF0000;
}

TEST(SpeedOptions, PicturesOffLeaveTheScreenOfOneWindowOnlyNeverTheOutput) {
    MainWindowFixture f;
    QTemporaryDir dir;
    QString path;
    TSandbox* other = openLabelSheet(f, dir);
    ASSERT_NE(other, nullptr);
    // An unchanged window would be taken over by the next file opened.
    other->document().header()->header.modified = 1;
    TSandbox* window = openPictureDesign(f, dir, path);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(other, window);
    window->documentView().finishProgressiveRepaint();
    ASSERT_TRUE(showsRed(window->canvas().image, window->toCanvas({100, 100})));

    f.window->menu().speed->trigger();
    auto* page = shownPage<Tspeed>(f.window->smallHost());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(f.window->smallHost().windowTitle(), QStringLiteral("Speed - picture"));
    EXPECT_EQ(page->hint()->text(),
              QStringLiteral("You can turn off some time-consuming functions if you want to re-arrange your design "
                             "without waiting for your PC to re-paint the items on your screen."));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(page->checkBox(i)->isChecked());
    page->checkBox(0)->click();
    page->checkBox(2)->click();
    EXPECT_TRUE(speedOptionsOf(*window).showPictures) << "only Apply changes the window";
    QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    EXPECT_EQ(speedOptionsOf(*window), (SpeedOptions{false, true, false}));
    EXPECT_EQ(speedOptionsOf(*other), SpeedOptions{});
    window->documentView().finishProgressiveRepaint();
    EXPECT_FALSE(showsRed(window->canvas().image, window->toCanvas({100, 100})));

    // Print, preview and export draw every picture whatever the screen shows.
    const OutputBitmap exact = RenderToBitmap(window->document(), OutputMode::Exact);
    ASSERT_TRUE(exact.ok());
    EXPECT_TRUE(showsRed(exact.image, {100, 100}));
    const QString exported = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(KLMR_PROGRAM), {QStringLiteral("export"), path, exported}), 0);
    EXPECT_TRUE(showsRed(QImage(exported), {100, 100}));
}

// A sheet chosen from a round-label product shows its labels' circles over the preview, as the canvas
// does; the picture the preview exports has none.
TEST(PrintPreview, ShowsTheLabelShapesOfTheProductOverTheSheetButNeverInItsPicture) {
    qputenv("KELMORA_LABEL_TEMPLATES", KELMORA_TEST_DATA "/templates");
    ASSERT_NE(products(), nullptr); // read before the preview asks, as the canvas has read it by then
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("round.klmr"));
    QProcess klmr;
    klmr.start(QStringLiteral(KLMR_PROGRAM), {QStringLiteral("new"), path, QStringLiteral("--template"),
                                              QStringLiteral("Testco C-40")});
    ASSERT_TRUE(klmr.waitForFinished(60000));
    ASSERT_EQ(klmr.exitCode(), 0) << klmr.readAllStandardError().toStdString();
    ASSERT_NE(f.documents().openDocument(path), nullptr);

    f.window->menu().printPreview->trigger();
    if (shownPage<TPrsel>(f.window->smallHost()))
        QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    auto* preview = shownPage<TPreview>(f.window->largeHost());
    ASSERT_NE(preview, nullptr);
    preview->renderNow();
    ASSERT_EQ(preview->state(), PreviewState::Shown);
    preview->showAtScale(1.0);
    const QImage shown = preview->pageImage()->pixmap().toImage();
    const QImage picture = preview->picture();
    ASSERT_EQ(shown.size(), picture.size());

    // The first label: a circle of 20 mm radius whose centre is 29 mm from the left, 34.5 mm down.
    const double perMm = picture.width() / 210.0;
    const auto guideNear = [&](const QImage& image, double xMm, double yMm) {
        // The guide's blue, however much of the thin line a pixel holds; the page is white or grey.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QColor c = image.pixelColor(int(std::lround(xMm * perMm)) + dx, int(std::lround(yMm * perMm)) + dy);
                if (c.blue() - c.red() > 40)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(guideNear(shown, 9.0, 34.5)) << "the first label's left edge";
    EXPECT_TRUE(guideNear(shown, 29.0 + 49.0 * 3, 14.5)) << "the last column's top";
    EXPECT_FALSE(guideNear(shown, 29.0, 34.5)) << "the label's centre";
    EXPECT_FALSE(guideNear(picture, 9.0, 34.5)) << "the exported picture has no guides";
}

// File > Print Alignment on a computer without printers: nothing to keep an offset for, but the test
// sheet prints (to a file) moved by the distance typed in the document's unit; a slip is named.
TEST(PrintAlignment, TheDialogReadsTheDistanceInTheDocumentsUnitAndPrintsTheTestSheet) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = openLabelSheet(f, dir);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(f.window->menu().printAlignment->isEnabled());

    ItemList inches = rendertest::pageDocument({designLabels,
                                                unitInches,
                                                {{textPaperWidth, "8.5"},
                                                 {textPaperHeight, "11"},
                                                 {textCardWidth, "4"},
                                                 {textCardHeight, "2"},
                                                 {textLeftMargin, "0.25"},
                                                 {textTopMargin, "0.5"},
                                                 {textRows, "5"},
                                                 {textColumns, "2"}}});
    PrintAlignmentDialog dialog(f.store, inches);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(dialog.printers()->currentText(), QStringLiteral("No printer is installed"));
        EXPECT_FALSE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    }
    EXPECT_EQ(dialog.rightField()->text(), QStringLiteral("0"));

    const struct {
        const char* right;
        const char* down;
        bool reads;
        PrintOffset offset;
    } cases[] = {
        {"1/16", "-0,1", true, {1.5875, -2.54}},
        {"", "0.02\"", true, {0.0, 0.508}},
        {"abc", "0", false, {}},
        {"2.5", "0", false, {}}, // 63.5 mm: beyond any printer's error
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        dialog.rightField()->setText(QString::fromLatin1(c.right));
        dialog.downField()->setText(QString::fromLatin1(c.down));
        const std::optional<PrintOffset> typed = dialog.typedOffset();
        ASSERT_EQ(typed.has_value(), c.reads);
        EXPECT_EQ(!dialog.problem()->isHidden(), !c.reads);
        if (typed) {
            EXPECT_NEAR(typed->rightMm, c.offset.rightMm, 1e-9);
            EXPECT_NEAR(typed->downMm, c.offset.downMm, 1e-9);
        }
    }

    PdfPrintDialog printed;
    printed.pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    dialog.rightField()->setText(QStringLiteral("0.1"));
    dialog.downField()->setText(QStringLiteral("0"));
    QTest::mouseClick(dialog.printSheetButton(), Qt::LeftButton);
    EXPECT_EQ(printed.shown, 1);
    const QImage sheet = pdfPage(printed.pdf, dir);
    ASSERT_EQ(sheet.size(), QSize(816, 1056));
    // The first card's left edge, 0.25 inch in and moved 0.1 inch: at 33.6 pixels of 96 per inch.
    const auto darkColumn = [&](int x) { return qGray(sheet.pixel(x, 150)) < 200; };
    EXPECT_TRUE(darkColumn(33) || darkColumn(34));
    EXPECT_FALSE(darkColumn(24));
    EXPECT_TRUE(f.asker.asked.empty());
}

} // namespace
} // namespace kelmora
