// File > Export > "Exact" and "Smooth", File > Print and the toolbar's export and print buttons, on the
// real main window: the Export dialog's remembered folder and file type, the format by extension, the
// replace question, the print dialog's copies and the job title, and failures shown rather than
// reported as success.

#include "UiTestSupport.h"

#include "RenderDocuments.h"
#include "app/MainMenu.h"
#include "app/MainToolbar.h"
#include "output/PrintAreaSelection.h"
#include "output/PrintCommand.h"
#include "core/DocumentFile.h"
#include "output/OutputCommands.h"
#include "output/OutputDocuments.h"
#include "output/PrintPreviewPage.h"
#include "output/ProgressDialog.h"
#include "shell/HostWindow.h"
#include "settings/Params.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

QString pdfInfo(const QString& path);

// An 800 x 600 pixel digital image with a black circle, opened in a document window.
TSandbox* openDigitalImage(MainWindowFixture& f, const QTemporaryDir& dir) {
    rendertest::PageSpec spec;
    spec.designType = designDigitalImages;
    spec.unit = unitPixels;
    spec.texts = {{textPaperWidth, "800"}, {textPaperHeight, "600"}};
    ItemList doc = rendertest::pageDocument(spec);
    rendertest::addShape(doc, ikCircle, {{400, 300}, {600, 300}}, 0x000000, kFillSolid, 0);
    const QString path = dir.filePath(QStringLiteral("card.klmr"));
    EXPECT_TRUE(writeDocument(path.toStdString(), doc).ok());
    return f.documents().openDocument(path);
}

struct Written {
    QByteArray format;
    QSize size;
};

Written readBack(const QString& path) {
    QImageReader reader(path);
    const QByteArray format = reader.format();
    return {format, reader.read().size()};
}

TEST(ExportCommand, ExactAndSmoothSaveThePageInTheFormatOfTheExtensionAndRememberTheChoice) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openDigitalImage(f, dir), nullptr);
    currentState_t& state = f.window->params().state;
    state.expdir = QStringLiteral("/nowhere/earlier");
    state.expndx = 7; // a stored type other than 1 or 2 counts as JPEG

    struct Case {
        const char* name;
        QAction* MainMenu::*command;
        const char* typed;
        int filterChosen;
        QByteArray format;
        int rememberedType;
    } cases[] = {
        {"Exact, upper-case extension with a blank", &MainMenu::exportExact, "exact.JPEG ", 0, "jpeg", 1},
        {"Smooth, bitmaps chosen, mixed-case extension", &MainMenu::exportSmooth, "smooth.Bmp", 2, "bmp", 2},
        {"Exact, an icon typed", &MainMenu::exportExact, "icon.ico", 0, "ico", 2},
        {"Exact, PNG chosen, not remembered as the file type", &MainMenu::exportExact, "picture.png", 3, "png", 2},
    };
    // The dialog started in the folder exported to last, far from the document: it starts beside the
    // document, with its name, every time.
    const QString besideDocument = QDir(dir.path()).absoluteFilePath(QStringLiteral("card"));
    int expectedType = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.chooser.answers = {dir.filePath(QLatin1String(c.typed))};
        f.chooser.exportFilterChosen = c.filterChosen;
        (f.window->menu().*c.command)->trigger();
        // "Smooth" is the print preview's export: it saves once the preview is rendered.
        if (auto* preview = qobject_cast<TPreview*>(f.window->largeHost().page()))
            preview->renderNow();
        ASSERT_FALSE(f.chooser.exportFolders.isEmpty());
        EXPECT_EQ(f.chooser.exportFolders.last(), besideDocument);
        EXPECT_EQ(f.chooser.exportFiltersOffered.back(), expectedType);
        const Written written = readBack(dir.filePath(QLatin1String(c.typed).trimmed()));
        EXPECT_EQ(written.format, c.format);
        EXPECT_EQ(written.size, QSize(800, 600));
        EXPECT_EQ(state.expdir, QDir(dir.path()).absolutePath());
        EXPECT_EQ(state.expndx, c.rememberedType);
        expectedType = c.rememberedType;
    }
    EXPECT_TRUE(f.asker.asked.empty());

    // An untitled document has no folder of its own: it starts in the one exported to last.
    state.expdir = QStringLiteral("/nowhere/earlier");
    f.documents().newDocument();
    f.chooser.answers.clear();
    f.window->menu().exportExact->trigger();
    EXPECT_EQ(f.chooser.exportFolders.last(), QStringLiteral("/nowhere/earlier"));
}

// "PDF Documents" in the Export dialog writes the vector PDF of the page; the preview's export of the
// same name writes the picture it shows as a PDF page, never a JPEG under a PDF's name.
TEST(ExportCommand, APdfNameWritesAPdf) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openDigitalImage(f, dir), nullptr);
    for (QAction* MainMenu::*command : {&MainMenu::exportExact, &MainMenu::exportSmooth}) {
        const QString pdf = dir.filePath(command == &MainMenu::exportExact ? "exact.pdf" : "smooth.pdf");
        f.chooser.answers = {pdf};
        f.chooser.exportFilterChosen = 4;
        (f.window->menu().*command)->trigger();
        if (auto* preview = qobject_cast<TPreview*>(f.window->largeHost().page()))
            preview->renderNow();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        EXPECT_TRUE(file.read(5) == "%PDF-");
        EXPECT_TRUE(pdfInfo(pdf).contains(QRegularExpression("Page size:\\s+600 x 450 pts"))) << pdfInfo(pdf).toStdString();
        QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("page")});
        const QImage page(dir.filePath("page.png"));
        ASSERT_EQ(page.size(), QSize(800, 600));
        EXPECT_EQ(page.pixelColor(400, 300), QColor(Qt::black));
        EXPECT_EQ(page.pixelColor(20, 20), QColor(Qt::white));
    }
    EXPECT_TRUE(f.asker.asked.empty());
}

// A render long enough to show its progress: Cancel in the dialog ends the export with no file written
// and nothing to report, and an earlier file of that name is left as it was.
TEST(ExportCommand, CancelInTheProgressDialogWritesNoFile) {
    MainWindowFixture f;
    QTemporaryDir dir;
    rendertest::PageSpec spec;
    spec.designType = designDigitalImages;
    spec.unit = unitPixels;
    spec.texts = {{textPaperWidth, "800"}, {textPaperHeight, "600"}};
    ItemList doc = rendertest::pageDocument(spec);
    for (int i = 0; i < 400; ++i)
        rendertest::addShape(doc, ikCircle, {{400, 300}, {400 + i, 300}}, 0x000000, kFillClear, 0);
    const QString path = dir.filePath(QStringLiteral("many.klmr"));
    ASSERT_TRUE(writeDocument(path.toStdString(), doc).ok());
    ASSERT_NE(f.documents().openDocument(path), nullptr);

    setProgressDialogDelay(0);
    QStringList labels;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&labels] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(top);
            if (!progress || !progress->isVisible())
                continue;
            labels << progress->labelText();
            for (QPushButton* button : progress->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Cancel"))
                    button->click();
        }
    });
    clicker.start(1);
    for (const char* name : {"fresh.jpg", "kept.jpg"}) {
        SCOPED_TRACE(name);
        const QString target = dir.filePath(QLatin1String(name));
        if (QLatin1String(name) == QLatin1String("kept.jpg")) {
            QFile earlier(target);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        f.asker.answers = {QMessageBox::Yes};
        f.chooser.answers = {target};
        f.window->menu().exportExact->trigger();
        QFile file(target);
        if (QLatin1String(name) == QLatin1String("fresh.jpg")) {
            EXPECT_FALSE(file.exists());
        } else {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("earlier"));
        }
    }
    clicker.stop();
    setProgressDialogDelay(kProgressDelayMs);
    ASSERT_FALSE(labels.isEmpty()) << "the progress dialog never showed";
    EXPECT_EQ(labels.first(), QStringLiteral("Rendering the page..."));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.jpg", "many.klmr"}));
    // Only the replace question of the earlier file: a cancel is no failure to report.
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Replace the existing file?"));
}

TEST(ExportCommand, CancelRefusalAndFailureWriteNothingAndAFailureIsShown) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openDigitalImage(f, dir), nullptr);
    QToolButton* exportButton = f.window->toolbar().button(4);

    // Cancelling the dialog: nothing asked, nothing written.
    f.chooser.answers = {QString()};
    exportButton->click();
    EXPECT_TRUE(f.asker.asked.empty());
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.jpg")}).isEmpty());

    // An existing file is kept when the replace question is refused, and replaced on Yes.
    const QString existing = dir.filePath(QStringLiteral("keep.jpg"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the previous contents");
    file.close();
    f.chooser.answers = {existing};
    f.asker.answers = {QMessageBox::No};
    exportButton->click();
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("Replace the existing file?"));
    EXPECT_EQ(f.asker.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous contents"));
    kept.close();
    f.chooser.answers = {existing};
    f.asker.answers = {QMessageBox::Yes};
    exportButton->click();
    EXPECT_EQ(readBack(existing).format, QByteArray("jpeg"));

    // A folder that does not exist: the failure is shown with the file's name.
    f.asker.asked.clear();
    f.chooser.answers = {dir.filePath(QStringLiteral("missing/out.jpg"))};
    exportButton->click();
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(f.asker.asked[0].text.startsWith(QStringLiteral("out.jpg: Cannot write the file.")))
        << f.asker.asked[0].text.toStdString();
}

// What pdfinfo says of a PDF file, line by line ("Title:", "Pages:" ...).
QString pdfInfo(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    pdfinfo.waitForFinished(30000);
    return QString::fromUtf8(pdfinfo.readAllStandardOutput());
}

// The print dialog answered by the test: prints into a PDF file with the copies asked for, or cancels.
struct ScriptedPrintDialog {
    QString pdf;
    int copies = 1;
    bool accept = true;
    int shown = 0;
    ScriptedPrintDialog() {
        setPrintDialogRunner([this](QPrinter& printer, QWidget*) {
            ++shown;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setResolution(150); // a PDF printer's 1200 pixels per inch only take longer
            printer.setCopyCount(copies);
            return accept;
        });
    }
    ~ScriptedPrintDialog() { setPrintDialogRunner(nullptr); }
};

TEST(PrintCommand, PrintToFileWritesTheVectorPdfAndShowsAFailure) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openDigitalImage(f, dir), nullptr);
    ScriptedPrintDialog dialog;

    // Cancelled: nothing printed, nothing asked.
    dialog.pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    dialog.accept = false;
    f.window->menu().print->trigger();
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_FALSE(QFile::exists(dialog.pdf));

    // "Print to File" from the toolbar's button: the vector PDF, one page of the sheet's size whatever
    // the copies (they are for a printer).
    dialog.pdf = dir.filePath(QStringLiteral("printed.pdf"));
    dialog.accept = true;
    dialog.copies = 2;
    f.window->toolbar().button(5)->click();
    const QString info = pdfInfo(dialog.pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Kelmora Photo Collage\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+600 x 450 pts")))) << info.toStdString();
    EXPECT_TRUE(f.asker.asked.empty());

    // A PDF in a folder that does not exist: the job does not start, and the user is told.
    dialog.pdf = dir.filePath(QStringLiteral("missing/out.pdf"));
    dialog.copies = 1;
    f.window->menu().print->trigger();
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(f.asker.asked[0].text.startsWith(QStringLiteral("card: ")))
        << f.asker.asked[0].text.toStdString();
}

// Print to File offered a name in the program's own folder: it offers the document's folder and name,
// and an untitled document the dialog's own.
TEST(PrintCommand, PrintToFileOffersTheDocumentsFolderAndName) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ASSERT_NE(openDigitalImage(f, dir), nullptr);
    QStringList offered;
    setPrintDialogRunner([&offered](QPrinter& printer, QWidget*) {
        offered << printer.outputFileName();
        return false;
    });
    f.window->menu().print->trigger();
    f.documents().newDocument();
    f.window->menu().print->trigger();
    setPrintDialogRunner(nullptr);
    EXPECT_EQ(offered, QStringList({QDir(dir.path()).absoluteFilePath(QStringLiteral("card.pdf")), QString()}));
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The print dialog's "Print to File (PDF)" used to write the printer's pixels at 1200 per inch, tens of
// megabytes for one page: now it is the vector PDF, with its texts in embedded fonts and without the
// cards crossed out on the print area page.
TEST(PrintCommand, PrintToFileIsTheVectorPdfWithoutTheCrossedCards) {
    MainWindowFixture f;
    QTemporaryDir dir;
    ItemList doc = outputtest::postcardA4Millimetres();
    rendertest::addText(doc, {120, 150}, {400, 200}, u"Greetings", 0, 24);
    const QString path = dir.filePath(QStringLiteral("postcards.klmr"));
    ASSERT_TRUE(writeDocument(path.toStdString(), doc).ok());
    TSandbox* window = f.documents().openDocument(path);
    ASSERT_NE(window, nullptr);
    ScriptedPrintDialog dialog;
    dialog.pdf = dir.filePath(QStringLiteral("postcards.pdf"));
    setPrintAreaSelection(*window, "x  x");
    PrintWithSelection(*f.window, window->docNumber(), "x  x");
    QTest::qWait(kPrintDelayMs + 200);
    ASSERT_EQ(dialog.shown, 1);

    const QString fonts = runTool(QStringLiteral("pdffonts"), {dialog.pdf});
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
    for (const QString& row : rows)
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << "every font embedded: " << row.toStdString();
    // The text of the two cards that print, and nothing of the two crossed out.
    const QString text = runTool(QStringLiteral("pdftotext"), {dialog.pdf, QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("Greetings")), 2) << text.toStdString();
    EXPECT_LT(QFileInfo(dialog.pdf).size(), 500 * 1024);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {"-r", "96", "-png", "-singlefile", dialog.pdf, dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_EQ(page.size(), QSize(1123, 794));
    // Card (1, 1) is crossed out, card (1, 2) prints, card (2, 2) is crossed out.
    EXPECT_TRUE(outputtest::allWhite(page, 0, 0, 559, 397));
    EXPECT_FALSE(outputtest::isWhite(page, 559 + 50, 25));
    EXPECT_TRUE(outputtest::allWhite(page, 560, 398, 1123, 794));
}

// File > Export of a postcard: the Export dialog itself offers one card and a resolution; the choices
// are kept for the next export.
TEST(ExportCommand, OneCardAt300PixelsPerInchFromTheExportDialog) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("postcards.klmr"));
    ItemList cards = outputtest::postcardA4Millimetres();
    ASSERT_TRUE(writeDocument(path.toStdString(), cards).ok());
    ASSERT_NE(f.documents().openDocument(path), nullptr);
    QtFileChooser realDialogs;
    f.documents().setFileChooser(&realDialogs);
    const QString card = dir.filePath(QStringLiteral("card.png"));
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        auto* oneCard = dialog->findChild<QRadioButton*>(QStringLiteral("exportOneCard"));
        auto* resolution = dialog->findChild<QSpinBox*>(QStringLiteral("exportResolution"));
        if (!oneCard || !resolution) {
            dialog->reject();
            return;
        }
        EXPECT_EQ(resolution->value(), 96) << "96 pixels per inch at first";
        oneCard->click();
        resolution->setValue(300);
        dialog->selectNameFilter(dialog->nameFilters().at(2));
        // selectFile leaves the name box alone once it has the focus, which it may or may not have
        // by now: the name is typed into it, as the user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) {
            ADD_FAILURE() << "the dialog has no name box";
            dialog->reject();
            return;
        }
        name->setText(card);
        QMetaObject::invokeMethod(dialog, "accept");
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog did not take " << card.toStdString();
            dialog->reject();
        }
    });
    poll.start(20);
    f.window->menu().exportExact->trigger();
    poll.stop();
    ASSERT_TRUE(answered);
    const QImage written(card);
    ASSERT_EQ(written.size(), QSize(1748, 1240));
    EXPECT_FALSE(outputtest::isWhite(written, 150, 75));
    EXPECT_FALSE(outputtest::isWhite(written, 1700, 1200));
    EXPECT_TRUE(outputtest::isWhite(written, 900, 600));
    const currentState_t& state = f.window->params().state;
    EXPECT_EQ(state.expppi, 300);
    EXPECT_EQ(state.expcard, 1);

    // The next export offers what was chosen; "Smooth" takes the choices too, without the preview.
    f.documents().setFileChooser(&f.chooser);
    const QString smooth = dir.filePath(QStringLiteral("smooth.png"));
    f.chooser.answers = {smooth};
    f.window->menu().exportSmooth->trigger();
    ASSERT_EQ(f.chooser.exportChoicesOffered.size(), 1u);
    EXPECT_TRUE(f.chooser.exportChoicesOffered[0].offerCard);
    EXPECT_TRUE(f.chooser.exportChoicesOffered[0].oneCard);
    EXPECT_EQ(f.chooser.exportChoicesOffered[0].ppi, 300);
    EXPECT_EQ(f.window->largeHost().page(), nullptr) << "no preview opened";
    EXPECT_EQ(QImage(smooth).size(), QSize(1748, 1240));
}

} // namespace
} // namespace kelmora
