// One keystroke in a box of the page setup window's dimensions panel: the text is stored, the preset
// list recognises (or not) the sheet, and the sample is worked out again and painted. The sheet is a
// business card sheet of 10 x 10 cards in millimetres; the goal is well under a frame (16 ms). The same
// keystroke on a sheet of 100,000 x 100,000 cards shows that only the cards in sight are drawn.

#include "settings/Params.h"
#include "settings/RegistryStore.h"
#include "pagesetup/DesignTypeMenu.h"
#include "pagesetup/DimensionsPanel.h"
#include "pagesetup/PageSampleView.h"
#include "pagesetup/PageSetupPage.h"
#include "support/FakeWorkbench.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <benchmark/benchmark.h>

namespace kelmora {
namespace {

void settleUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void typeInto(QLineEdit* box, const char* text) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(text));
}

void BM_PageSetupKeystroke(benchmark::State& state) {
    testdocs::ensureWidgetApplication("kelmora-pagesetup-bench");
    RegistryStore store;
    ParamsOptions options;
    options.decimalSeparator = QLatin1Char('.');
    TParams params(store, ScreenResolution{96.0, 96.0}, options);
    testdocs::FakeWorkbench workbench(params);
    TPage page(workbench, nullptr);
    page.resize(page.preferredSize());
    page.show();
    QTest::mouseClick(page.backButton(), Qt::LeftButton);
    QTest::mouseClick(page.menu()->row(designBusinessCards), Qt::LeftButton);
    settleUntil([&] { return page.dimensions() != nullptr; });
    TPagedim* panel = page.dimensions();
    if (!panel) {
        state.SkipWithError("the dimensions did not show");
        return;
    }
    QComboBox* units = panel->units();
    units->setCurrentIndex(unitMillimeters - 1);
    emit units->activated(unitMillimeters - 1);
    typeInto(panel->box(textPaperWidth), "210");
    typeInto(panel->box(textPaperHeight), "297");
    typeInto(panel->box(textCardWidth), "19");
    typeInto(panel->box(textCardHeight), "28");
    const QByteArray count = QByteArray::number(qlonglong(state.range(0)));
    typeInto(panel->box(textRows), count.constData());
    typeInto(panel->box(textColumns), count.constData());
    typeInto(panel->box(textLeftMargin), "5");
    QWidget* tile = page.sampleView()->tileWidget();
    QLineEdit* box = panel->box(textLeftMargin);
    box->setFocus();
    box->end(false);
    bool grow = true;
    for (auto _ : state) {
        // Alternately a digit and Backspace, so the margin stays a sensible number.
        QTest::keyClick(box, grow ? Qt::Key_1 : Qt::Key_Backspace);
        grow = !grow;
        tile->repaint();
    }
    if (page.sampleView()->sample().rows.count != state.range(0))
        state.SkipWithError("the sample is not the sheet typed");
}
BENCHMARK(BM_PageSetupKeystroke)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmora

BENCHMARK_MAIN();
