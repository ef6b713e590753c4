// File > Mail Merge on the real main window: the data file chosen through the file dialog, its
// columns, the record bar paging and searching through the records with the card shown for each, a
// field typed at the text caret, the data file read again when it changes on disk, the PDF of every
// record written, and the document's own texts never touched.

#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "app/MainMenu.h"
#include "app/DocumentView.h"
#include "app/PaintSurface.h"
#include "edit/TextTool.h"
#include "merge/MergeWindow.h"
#include "core/DocumentFile.h"
#include "output/OutputLayout.h"
#include "output/PrintPreviewPage.h"
#include "pagesetup/ProductCatalogue.h"
#include "shell/HostWindow.h"
#include "settings/QtText.h"
#include "support/TestDocuments.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "KlmrRun.h"

namespace kelmora {
namespace {

using mergetest::klmrOk;
using mergetest::writeBytes;

// Returns the first push button whose caption equals the translated text, or null when none
// matches.
QPushButton* button(QWidget* in, Str caption) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == uiText(caption))
            return b;
    return nullptr;
}

// Collects the text of the text items that isLive accepts, in list order, to compare the
// document's fields before and after merging.
std::vector<std::u16string> documentTexts(ItemList& document) {
    std::vector<std::u16string> texts;
    for (const itemRec_t& item : document)
        if (item.body.kind == ikText && isLive(item))
            texts.push_back(getText(item));
    return texts;
}

// The window reads the label products of the badge's sheet in the background: from the test library,
// and over before the program ends (a reading left running outlives the statics it uses).
struct TestProducts {
    // The variable is set before the window exists. As the first member of MergeDesk, this is
    // built before the main window fixture and destroyed after it, so the background reading ends
    // last.
    TestProducts() { qputenv("KELMORA_LABEL_TEMPLATES", KELMORA_TEST_DATA "/templates"); }
    ~TestProducts() { finishReadingProducts(); }
};

struct MergeDesk {
    TestProducts products;
    QTemporaryDir dir;
    uitest::MainWindowFixture f;
    TSandbox* window = nullptr;
    MergeWindow* merge = nullptr;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // The badge holds one item, added by `klmr add badge.klmr ITEM...`: a text of two fields unless told.
    explicit MergeDesk(const QByteArray& people = "Name,City\nAnn,Paris\nBob,Rome\nCy,Oslo\n",
                       const QStringList& item = {"text", "--x", "10", "--y", "30", "--size", "14", "--text",
                                                  "${Name}\\n${City}"}) {
        // The badge sheet holds 10 cards, which later tests rely on for the start card and the
        // sheet count.
        klmrOk({"new", path("badge.klmr"), "--template", "Testco B-10"});
        klmrOk(QStringList{"add", path("badge.klmr")} + item);
        writeBytes(path("people.csv"), people);
        window = f.documents().openDocument(path("badge.klmr"));
        // The queued answer is taken by the file chooser when Choose Data is clicked below.
        f.chooser.answers = {path("people.csv")};
        f.window->menu().mailMerge->trigger();
        // The merge window is top-level, so it is found by scanning all top-level widgets. If
        // there are several, the last one wins.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MergeWindow*>(top))
                merge = found;
        // merge stays null when no window opened, and each test asserts on that before using it.
        if (merge)
            QTest::mouseClick(button(merge, Str::MergeChooseData), Qt::LeftButton);
    }

    // Opens the document's text for typing, as a user does: a click, then a double-click on it.
    void openText() {
        QWidget* surface = window->documentView().surface();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        surface->setFocus();
        f.window->setMode(modes::Pointer);
        const itemRec_t* text = nullptr;
        // The last live text item is the one opened.
        for (const itemRec_t& item : window->document())
            if (item.body.kind == ikText && isLive(item))
                text = &item;
        ASSERT_NE(text, nullptr);
        // The middle of the item's box, from document coordinates to the canvas widget's.
        const QPoint on = window->toCanvas({(text->body.boxLeft + text->body.boxRight) / 2,
                                            (text->body.boxTop + text->body.boxBottom) / 2});
        QTest::mouseClick(surface, Qt::LeftButton, {}, on);
        // The click selects, and the double-click then opens the text for typing.
        QTest::mouseDClick(surface, Qt::LeftButton, {}, on);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.window->mode() == modes::TextEditing; }, 2000));
        ASSERT_NE(window->textTool()->openText(), nullptr);
    }

    // What the document window's canvas shows, without the text caret.
    QImage canvas() {
        // The caret is hidden so its blink cannot make two grabs of the same state differ. The
        // copy is taken before it shows again.
        window->hideTextCaret();
        QImage shown = window->canvas().image.copy();
        window->showTextCaret();
        return shown;
    }
};

TEST(MergeWindowOnTheProgram, TheRecordBarPagesThroughTheRecords) {
    MergeDesk desk;
    ASSERT_NE(desk.window, nullptr);
    ASSERT_NE(desk.merge, nullptr);
    MergeWindow& m = *desk.merge;
    const auto textsBefore = documentTexts(desk.window->document());

    // The two columns come from the CSV header: Name, City.
    ASSERT_EQ(m.columnList()->count(), 2);
    EXPECT_EQ(m.columnList()->item(1)->text(), QStringLiteral("City"));
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 1 of 3"));
    EXPECT_FALSE(m.previousButton()->isEnabled());
    // Record 1's card picture, kept to check that paging back gives the identical image.
    const QImage ann = m.cardPreview();
    ASSERT_FALSE(ann.isNull());

    QTest::mouseClick(m.nextButton(), Qt::LeftButton);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 3"));
    EXPECT_NE(m.cardPreview(), ann) << "the card shows the next record's values";
    QTest::mouseClick(m.lastButton(), Qt::LeftButton);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 3 of 3"));
    EXPECT_FALSE(m.nextButton()->isEnabled());
    EXPECT_FALSE(m.lastButton()->isEnabled());
    QTest::mouseClick(m.firstButton(), Qt::LeftButton);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 1 of 3"));
    EXPECT_EQ(m.cardPreview(), ann);

    // Enter in the search searches; it used to press the window's first button as well, the data
    // file chooser's, which would take this answer.
    desk.f.chooser.answers = {desk.path("other.csv")};
    // "rome" finds "Rome" in record 2, so the search ignores case.
    QTest::keyClicks(m.searchBox(), QStringLiteral("rome"));
    QTest::keyClick(m.searchBox(), Qt::Key_Return);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 3"));
    m.searchBox()->clear();
    QTest::keyClicks(m.searchBox(), QStringLiteral("Lima"));
    QTest::keyClick(m.searchBox(), Qt::Key_Return);
    // A search without a match only sets the status, and record 2 stays current.
    EXPECT_EQ(m.statusText(), QStringLiteral("No record holds \"Lima\"."));
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 3"));
    EXPECT_EQ(desk.f.chooser.answers.size(), 1u) << "no file chooser opened";
    desk.f.chooser.answers.clear();

    // The document keeps its fields and remembers its data file beside it.
    EXPECT_EQ(documentTexts(desk.window->document()), textsBefore);
    ASSERT_TRUE(documentMerge(desk.window->document()));
    // The data file is stored relative to the document's folder, here the same folder.
    EXPECT_EQ(documentMerge(desk.window->document())->dataFile, QStringLiteral("people.csv"));

    // A changed data file is read again.
    writeBytes(desk.path("people.csv"), "Name,City\nAnn,Paris\nBob,Rome\nCy,Oslo\nDee,Bern\n");
    // The rewrite is noticed asynchronously: poll every 50 ms for up to 5 s. The current record
    // stays 2 while the count becomes 4.
    for (int waited = 0; waited < 5000 && m.recordText() != QStringLiteral("Record 2 of 4"); waited += 50)
        QTest::qWait(50);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 4"));

    // Every record on the PDF.
    desk.f.chooser.answers = {desk.path("badges.pdf")};
    QTest::mouseClick(button(&m, Str::MergePrintPdf), Qt::LeftButton);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {desk.path("badges.pdf"), QStringLiteral("-")});
    text.waitForFinished();
    const QString all = QString::fromUtf8(text.readAllStandardOutput());
    // Dee and Bern come only from the rewritten file, so the PDF uses the re-read data.
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Bern"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
    EXPECT_EQ(documentTexts(desk.window->document()), textsBefore);

    // The printer gets every sheet too: here the printer's PDF, from card 9 of the first sheet of 10.
    QSpinBox* startCard = nullptr;
    // The start card spin box is the one whose maximum is 10, the badge sheet's card count.
    for (QSpinBox* spin : m.findChildren<QSpinBox*>())
        if (spin->maximum() == 10)
            startCard = spin;
    ASSERT_NE(startCard, nullptr);
    // From card 9, Ann and Bob fill cards 9-10 of sheet 1, and Cy and Dee cards 1-2 of sheet 2.
    startCard->setValue(9);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(desk.path("printer.pdf"));
    m.printOn(printer);
    EXPECT_EQ(m.statusText(), QStringLiteral("2 sheets printed."));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {desk.path("printer.pdf")});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
    QProcess second;
    second.start(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", desk.path("printer.pdf"), QStringLiteral("-")});
    second.waitForFinished();
    const QString page2 = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_TRUE(page2.contains("Cy") && page2.contains("Dee") && !page2.contains("Ann")) << page2.toStdString();
    EXPECT_EQ(documentMerge(desk.window->document())->startCard, 9) << "the document remembers the start card";
}

TEST(MergeWindowOnTheProgram, AColumnIsTypedAtTheCaret) {
    MergeDesk desk;
    ASSERT_NE(desk.merge, nullptr);
    QWidget* surface = desk.window->documentView().surface();
    desk.f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk.f.window.get()));
    surface->setFocus();
    // In text tool mode a click on the page starts a new text at the caret.
    desk.f.window->setMode(modes::TextTool);
    const QPoint at = desk.window->toCanvas({150, 60});
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    QTest::keyClicks(surface, QStringLiteral("To "));
    // The field comes in at the caret, between the typed "To " and "!".
    desk.merge->insertField(QStringLiteral("City"));
    QTest::keyClicks(surface, QStringLiteral("!"));
    const itemRec_t* open = desk.window->textTool()->openText();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(QString::fromStdU16String(getText(*open)), QStringLiteral("To ${City}!"));
}

TEST(MergeWindowOnTheProgram, TheCanvasShowsTheRecordWhileTheDocumentKeepsItsFields) {
    MergeDesk desk;
    ASSERT_NE(desk.merge, nullptr);
    MergeWindow& m = *desk.merge;
    ItemList& document = desk.window->document();
    const auto textsBefore = documentTexts(document);
    // Record count and last undo step, to show that paging adds neither.
    const std::size_t recordsBefore = document.size();
    const std::int32_t stepsBefore = document.maxStep();

    const QImage ann = desk.canvas();
    QTest::mouseClick(m.nextButton(), Qt::LeftButton);
    const QImage bob = desk.canvas();
    EXPECT_NE(bob, ann) << "the canvas shows the next record";
    // After one click the button offers "Show Values": the canvas now shows the fields.
    QTest::mouseClick(m.valuesButton(), Qt::LeftButton);
    EXPECT_EQ(m.valuesButton()->text(), QStringLiteral("Show Values"));
    const QImage fields = desk.canvas();
    EXPECT_NE(fields, bob) << "Show Fields shows the fields again";
    QTest::mouseClick(m.valuesButton(), Qt::LeftButton);
    EXPECT_EQ(m.valuesButton()->text(), QStringLiteral("Show Fields"));
    EXPECT_EQ(desk.canvas(), bob);
    QTest::mouseClick(m.firstButton(), Qt::LeftButton);
    EXPECT_EQ(desk.canvas(), ann);

    // Paging wrote nothing into the document: no record, no undo step, the fields as they were; the
    // saved file holds the fields.
    EXPECT_EQ(documentTexts(document), textsBefore);
    EXPECT_EQ(document.size(), recordsBefore);
    EXPECT_EQ(document.maxStep(), stepsBefore);
    ASSERT_TRUE(desk.f.window->documents().save());
    // The file is read at the open document's screen resolution.
    ItemList saved(document.screen());
    ASSERT_TRUE(readDocument(desk.path("badge.klmr").toStdString(), saved).ok());
    EXPECT_EQ(documentTexts(saved), textsBefore);

    // The text opened for typing shows its fields, and what is typed goes in beside them.
    ASSERT_NO_FATAL_FAILURE(desk.openText());
    QWidget* surface = desk.window->documentView().surface();
    // Up to 2 s for the repaint: an open text shows ${Name} and ${City}, the same picture as with
    // fields shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.canvas() == fields; }, 2000)) << "the open text shows its fields";
    QTest::keyClicks(surface, QStringLiteral("!"));
    const QString typed = QString::fromStdU16String(getText(*desk.window->textTool()->openText()));
    EXPECT_TRUE(typed.contains(QStringLiteral("${Name}")) && typed.contains(QStringLiteral("${City}")) && typed.contains(u'!'))
        << typed.toStdString();
    QTest::keyClick(surface, Qt::Key_Escape);
    EXPECT_EQ(desk.window->textTool()->openText(), nullptr);
    const QImage annAgain = desk.canvas();
    EXPECT_NE(annAgain, fields) << "the closed text shows the record again";
    // The current record is Ann's after the first button, so her name inside a text would mean a
    // value leaked in.
    for (const std::u16string& t : documentTexts(document))
        EXPECT_FALSE(QString::fromStdU16String(t).contains(QStringLiteral("Ann"))) << "no value went into the document";

    // Closing the merge window shows the fields.
    QTest::mouseClick(m.valuesButton(), Qt::LeftButton);
    const QImage fieldsNow = desk.canvas();
    QTest::mouseClick(m.valuesButton(), Qt::LeftButton);
    EXPECT_EQ(desk.canvas(), annAgain);
    m.close();
    // Lets the close be handled before grabbing.
    QCoreApplication::processEvents();
    EXPECT_EQ(desk.canvas(), fieldsNow);
}

// A value far wider than its field: when the text opens for typing, nothing of the value stays beside it.
TEST(MergeWindowOnTheProgram, NothingOfALongerValueStaysBehind) {
    // One record whose value is far wider than its ${Name} field.
    MergeDesk desk("Name\nBartholomew Fitzgerald-Montgomery of Kilmarnock\n",
                   {"text", "--x", "10", "--y", "30", "--size", "14", "--text", "${Name}"});
    ASSERT_NE(desk.merge, nullptr);
    QTest::mouseClick(desk.merge->valuesButton(), Qt::LeftButton);
    const QImage fields = desk.canvas();
    QTest::mouseClick(desk.merge->valuesButton(), Qt::LeftButton);
    ASSERT_NE(desk.canvas(), fields);
    ASSERT_NO_FATAL_FAILURE(desk.openText());
    // Beside the field (where the caret is not), once the window repainted what the change touched.
    const itemRec_t* open = desk.window->textTool()->openText();
    // 3 pixels right of the open text's box in canvas pixels. From there to the canvas edge, the
    // picture must equal the fields picture, with no trace of the wider value.
    const int right = desk.window->toCanvas({open->body.boxRight, 0}).x() + 3;
    const QRect beside(right, 0, fields.width() - right, fields.height());
    EXPECT_TRUE(QTest::qWaitFor([&] { return desk.canvas().copy(beside) == fields.copy(beside); }, 2000));
}

TEST(MergeWindowOnTheProgram, ABarcodeOnThePageShowsTheRecordsCode) {
    MergeDesk desk("Name,City\nAnn,Paris\nBob,Rome\n",
                   {"barcode", "--type", "qr", "--data", "ITEM ${Name}", "--at", "5,5", "--size", "40,40"});
    ASSERT_NE(desk.merge, nullptr);
    const QImage ann = desk.canvas();
    QTest::mouseClick(desk.merge->nextButton(), Qt::LeftButton);
    const QImage bob = desk.canvas();
    EXPECT_NE(bob, ann);
    QTest::mouseClick(desk.merge->valuesButton(), Qt::LeftButton);
    const QImage fields = desk.canvas();
    EXPECT_NE(fields, bob);
    EXPECT_NE(fields, ann);
    // The document's barcode still holds its field, although the canvas showed each record's code.
    for (const itemRec_t& item : desk.window->document())
        if (item.body.kind == ikBarcode && isLive(item))
            EXPECT_EQ(getText(item), u"ITEM ${Name}");
}

TEST(MergeWindowOnTheProgram, PrintPreviewPagesThroughTheSheets) {
    QByteArray people = "Name,City\n";
    for (int k = 1; k <= 25; ++k)
        people += QStringLiteral("P%1,C%1\n").arg(k, 2, 10, QChar(u'0')).toUtf8();
    MergeDesk desk(people);
    ASSERT_NE(desk.merge, nullptr);

    desk.f.window->menu().printPreview->trigger();
    // The print area page may come first. Confirming it opens the preview.
    if (desk.f.window->smallHost().isVisible())
        QTest::mouseClick(desk.f.window->smallHost().confirmButton(), Qt::LeftButton); // the print area page
    auto* preview = qobject_cast<TPreview*>(desk.f.window->largeHost().page());
    ASSERT_NE(preview, nullptr);
    preview->renderNow();
    ASSERT_EQ(preview->state(), PreviewState::Shown);
    // 25 records at 10 per sheet need 3 sheets.
    EXPECT_EQ(preview->sheetCount(), 3) << "25 records on sheets of 10";
    EXPECT_EQ(preview->sheetLabel()->text(), QStringLiteral("Sheet 1 of 3"));
    EXPECT_FALSE(preview->previousSheetButton()->isEnabled());

    // Which cards of the sheet shown carry ink: each card of the layout print uses, at the picture's size.
    const ItemList& document = desk.window->document();
    const auto inkedCards = [&](const QImage& sheet) {
        const QSizeF inches = *paperInches(document);
        PrinterPage page;
        // Dots per inch set so the layout comes out in the preview picture's own pixels.
        page.dpiX = sheet.width() / inches.width();
        page.dpiY = sheet.height() / inches.height();
        page.physicalWidth = sheet.width();
        page.physicalHeight = sheet.height();
        const OutputLayout l = outputLayout(document, OutputMode::Print, document.screen(), page);
        QString inked;
        for (int card = 0; card < l.rows * l.columns; ++card) {
            const QRect area(l.originX + int(cardShiftX(l, card % l.columns)), l.originY + int(cardShiftY(l, card / l.columns)),
                             l.cardWidth, l.cardHeight);
            bool ink = false;
            // The card is scanned 2 pixels in from each edge, so ink on a border or a neighbour's
            // edge is not counted.
            for (int y = area.top() + 2; y < area.bottom() - 2 && !ink; ++y)
                for (int x = area.left() + 2; x < area.right() - 2 && !ink; ++x)
                    ink = qGray(sheet.pixel(x, y)) < 128;
            inked += ink ? u'#' : u'-';
        }
        return inked;
    };
    const QImage first = preview->picture();
    EXPECT_EQ(inkedCards(first), QStringLiteral("##########"));
    QTest::mouseClick(preview->nextSheetButton(), Qt::LeftButton);
    EXPECT_EQ(preview->sheetLabel()->text(), QStringLiteral("Sheet 2 of 3"));
    EXPECT_NE(preview->picture(), first) << "the second sheet has the next ten records";
    QTest::mouseClick(preview->nextSheetButton(), Qt::LeftButton);
    EXPECT_EQ(preview->sheetLabel()->text(), QStringLiteral("Sheet 3 of 3"));
    EXPECT_FALSE(preview->nextSheetButton()->isEnabled());
    // Sheet 3 holds records 21 to 25 on its first 5 cards.
    EXPECT_EQ(inkedCards(preview->picture()), QStringLiteral("#####-----")) << "records 21 to 25";
    QTest::mouseClick(preview->previousSheetButton(), Qt::LeftButton);
    QTest::mouseClick(preview->previousSheetButton(), Qt::LeftButton);
    // Back twice, the first sheet renders identically.
    EXPECT_EQ(preview->picture(), first);
}

TEST(MergeWindowOnTheProgram, TheDataFileOfANewDocumentBecomesRelativeWhenSaved) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("job/data"));
    const QString data = dir.filePath(QStringLiteral("job/data/people.csv"));
    writeBytes(data, "Name\nAnn\nBob\n");
    uitest::MainWindowFixture f;
    // A new document has no folder yet to store the data path against.
    TSandbox* window = f.window->documents().newDocument();
    ASSERT_NE(window, nullptr);
    f.chooser.answers = {data};
    f.window->menu().mailMerge->trigger();
    MergeWindow* merge = findMergeWindow(*window);
    ASSERT_NE(merge, nullptr);
    QTest::mouseClick(button(merge, Str::MergeChooseData), Qt::LeftButton);
    // The chooser's full path is kept as given.
    EXPECT_EQ(documentMerge(window->document())->dataFile, data) << "a new document keeps the path whole";

    f.chooser.answers = {dir.filePath(QStringLiteral("job/badge.klmr"))};
    // Saved into job/, the path becomes relative to it.
    ASSERT_TRUE(f.window->documents().saveAs());
    EXPECT_EQ(documentMerge(window->document())->dataFile, QStringLiteral("data/people.csv"));
    EXPECT_EQ(merge->recordText(), QStringLiteral("Record 1 of 2"));
    // Saved once more elsewhere, it still names the same file.
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    f.chooser.answers = {dir.filePath(QStringLiteral("other/badge.klmr"))};
    ASSERT_TRUE(f.window->documents().saveAs());
    // Relative to other/, it climbs out and back into job/.
    EXPECT_EQ(documentMerge(window->document())->dataFile, QStringLiteral("../job/data/people.csv"));

    // The job folder moved, document and data together: the document finds its data.
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("job"), QStringLiteral("moved")));
    TSandbox* moved = f.window->documents().openDocument(dir.filePath(QStringLiteral("moved/badge.klmr")));
    ASSERT_NE(moved, nullptr);
    // No chooser answer is queued, so the two records can only come from the document's stored
    // relative path.
    f.window->menu().mailMerge->trigger();
    MergeWindow* again = findMergeWindow(*moved);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->recordText(), QStringLiteral("Record 1 of 2"));
}

} // namespace
} // namespace kelmora
