// The documentation's pictures of the mail merge: the Mail Merge window over an address label
// document on record 2, the document's page showing that record, the print preview on the second
// sheet, and the first page of the labels' PDF. The label sheet is the test library's
// Testco R-30 (30 address labels on US Letter), the document made by `klmr new` and `klmr add`.
// Run under an X server (xvfb-run): merge_screenshots docs/guide

#include "app/DocumentWindows.h"
#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "merge/MergeWindow.h"
#include "output/PrintPreviewPage.h"
#include "shell/HostWindow.h"
#include "settings/QtText.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace kelmora;

namespace {

bool run(const QString& program, const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELMORA_LABEL_TEMPLATES"), QStringLiteral(KELMORA_TEST_DATA "/templates"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(60000);
    return process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: merge_screenshots FOLDER\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString doc = dir.filePath("addresses.klmr"), csv = dir.filePath("addresses.csv");
    const QString klmr = QStringLiteral(KLMR_BINARY);
    if (!run(klmr, {"new", doc, "--template", "Testco R-30"}) ||
        !run(klmr, {"add", doc, "text", "--x", "0.15", "--y", "0.78", "--size", "8", "--font", "DejaVu Sans", "--text",
                    "${Name}\\n${Company}\\n${Street}\\n${Postcode} ${City}"}))
        return 1;
    const char* people[][5] = {
        {"Ada Lovelace", "Analytical Engines Ltd", "12 St James's Square", "SW1Y 4JH", "London"},
        {"Grace Hopper", "", "1 Navy Yard", "20374", "Washington"},
        {"Alan Turing", "Bletchley Park", "Sherwood Drive", "MK3 6EB", "Bletchley"},
        {"Katherine Johnson", "", "21 Langley Boulevard", "23681", "Hampton"},
        {"Tim Berners-Lee", "CERN", "Esplanade des Particules 1", "1211", "Geneva"},
        {"Margaret Hamilton", "Hamilton Technologies", "17 Main Street", "02139", "Cambridge"},
        {"Edsger Dijkstra", "", "Plantage Muidergracht 24", "1018 TV", "Amsterdam"},
    };
    QByteArray data = "Name,Company,Street,Postcode,City\n";
    for (int copy = 0; copy < 5; ++copy)
        for (const auto& p : people)
            data += QStringLiteral("\"%1\",\"%2\",\"%3\",%4,%5\n").arg(p[0], p[1], p[2], p[3], p[4]).toUtf8();
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(data);
    file.close();

    uitest::MainWindowFixture f;
    f.window->resize(1200, 800);
    TSandbox* window = f.documents().openDocument(doc);
    if (!window)
        return 1;
    f.chooser.answers = {csv};
    f.window->menu().mailMerge->trigger();
    MergeWindow* merge = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<MergeWindow*>(top))
            merge = found;
    if (!merge)
        return 1;
    for (QPushButton* b : merge->findChildren<QPushButton*>())
        if (b->text() == uiText(Str::MergeChooseData))
            QTest::mouseClick(b, Qt::LeftButton);
    merge->showRecord(1);
    merge->resize(760, 560);
    QTest::qWait(300);
    if (!merge->grab().save(out + "/merge-window.png"))
        return 1;
    // The document's own page shows the same record, its texts still holding their fields.
    if (!f.window->grab().save(out + "/merge-canvas.png"))
        return 1;

    // The print preview pages through the sheets of the merge.
    f.window->menu().printPreview->trigger();
    if (f.window->smallHost().isVisible())
        QTest::mouseClick(f.window->smallHost().confirmButton(), Qt::LeftButton);
    auto* preview = qobject_cast<TPreview*>(f.window->largeHost().page());
    if (!preview)
        return 1;
    preview->renderNow();
    QTest::mouseClick(preview->nextSheetButton(), Qt::LeftButton);
    QTest::qWait(300);
    if (!f.window->largeHost().grab().save(out + "/merge-preview.png"))
        return 1;
    f.window->largeHost().hide();

    f.chooser.answers = {dir.filePath("labels.pdf")};
    for (QPushButton* b : merge->findChildren<QPushButton*>())
        if (b->text() == uiText(Str::MergePrintPdf))
            QTest::mouseClick(b, Qt::LeftButton);
    if (!run("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", "1", "-l", "1", dir.filePath("labels.pdf"),
                          out + "/merge-labels"}))
        return 1;
    std::printf("%s/merge-window.png, %s/merge-canvas.png, %s/merge-preview.png, %s/merge-labels.png\n", argv[1],
                argv[1], argv[1], argv[1]);
    return 0;
}
