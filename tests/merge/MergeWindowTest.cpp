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

namespace kelmora {
namespace {

void klmr(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELMORA_LABEL_TEMPLATES"), QStringLiteral(KELMORA_TEST_DATA "/templates"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KLMR_BINARY), args);
    process.waitForFinished(60000);
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QPushButton* button(QWidget* in, Str caption) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == uiText(caption))
            return b;
    return nullptr;
}

std::vector<std::u16string> documentTexts(ItemList& document) {
    std::vector<std::u16string> texts;
    for (const itemRec_t& item : document)
        if (item.body.kind == ikText && isLive(item))
            texts.push_back(getText(item));
    return texts;
}

struct MergeDesk {
    QTemporaryDir dir;
    uitest::MainWindowFixture f;
    TSandbox* window = nullptr;
    MergeWindow* merge = nullptr;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    MergeDesk() {
        klmr({"new", path("badge.klmr"), "--template", "Testco B-10"});
        klmr({"add", path("badge.klmr"), "text", "--x", "10", "--y", "30", "--size", "14", "--text", "${Name}\\n${City}"});
        writeFile(path("people.csv"), "Name,City\nAnn,Paris\nBob,Rome\nCy,Oslo\n");
        window = f.documents().openDocument(path("badge.klmr"));
        f.chooser.answers = {path("people.csv")};
        f.window->menu().mailMerge->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<MergeWindow*>(top))
                merge = found;
        if (merge)
            QTest::mouseClick(button(merge, Str::MergeChooseData), Qt::LeftButton);
    }
};

TEST(MergeWindowOnTheProgram, TheRecordBarPagesThroughTheRecords) {
    MergeDesk desk;
    ASSERT_NE(desk.window, nullptr);
    ASSERT_NE(desk.merge, nullptr);
    MergeWindow& m = *desk.merge;
    const auto textsBefore = documentTexts(desk.window->document());

    ASSERT_EQ(m.columnList()->count(), 2);
    EXPECT_EQ(m.columnList()->item(1)->text(), QStringLiteral("City"));
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 1 of 3"));
    EXPECT_FALSE(m.previousButton()->isEnabled());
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

    QTest::keyClicks(m.searchBox(), QStringLiteral("rome"));
    QTest::keyClick(m.searchBox(), Qt::Key_Return);
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 3"));
    m.searchBox()->clear();
    QTest::keyClicks(m.searchBox(), QStringLiteral("Lima"));
    QTest::keyClick(m.searchBox(), Qt::Key_Return);
    EXPECT_EQ(m.statusText(), QStringLiteral("No record holds \"Lima\"."));
    EXPECT_EQ(m.recordText(), QStringLiteral("Record 2 of 3"));

    // The document keeps its fields and remembers its data file beside it.
    EXPECT_EQ(documentTexts(desk.window->document()), textsBefore);
    ASSERT_TRUE(documentMerge(desk.window->document()));
    EXPECT_EQ(documentMerge(desk.window->document())->dataFile, QStringLiteral("people.csv"));

    // A changed data file is read again.
    writeFile(desk.path("people.csv"), "Name,City\nAnn,Paris\nBob,Rome\nCy,Oslo\nDee,Bern\n");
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
    for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Bern"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
    EXPECT_EQ(documentTexts(desk.window->document()), textsBefore);

    // The printer gets every sheet too: here the printer's PDF, from card 9 of the first sheet of 10.
    QSpinBox* startCard = nullptr;
    for (QSpinBox* spin : m.findChildren<QSpinBox*>())
        if (spin->maximum() == 10)
            startCard = spin;
    ASSERT_NE(startCard, nullptr);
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
    desk.f.window->setMode(modes::TextTool);
    const QPoint at = desk.window->toCanvas({150, 60});
    QTest::mouseMove(surface, at);
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
    QTest::keyClicks(surface, QStringLiteral("To "));
    desk.merge->insertField(QStringLiteral("City"));
    QTest::keyClicks(surface, QStringLiteral("!"));
    const itemRec_t* open = desk.window->textTool()->openText();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(QString::fromStdU16String(getText(*open)), QStringLiteral("To ${City}!"));
}

} // namespace
} // namespace kelmora
