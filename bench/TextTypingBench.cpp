// A key typed into a long text: the character goes in, the text rule and layout run, the changed
// area is repainted and the caret is drawn again. Text of 200 lines of 50 characters; the counter
// "p95 ms" is the 95th percentile of one key, which must stay within a frame (16 ms).

#include "shell/EditContext.h"
#include "edit/TextTool.h"
#include "support/CanvasContext.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelmora {
namespace {

const ScreenResolution kScreen{96.0, 96.0};

class TypingContext : public testdocs::CanvasContext {
public:
    TypingContext() : CanvasContext(testdocs::largeDocument(0, kScreen), 300) {}
};

void BM_KeyIntoLongText(benchmark::State& state) {
    testdocs::ensureApplicationOf<QGuiApplication>("kelmora-text-bench");
    TypingContext context;
    TextTool tool(context);
    tool.enterTool(300);
    const QPoint start = context.toCanvas({20, 40});
    tool.mousePress(start, Qt::LeftButton, {});
    tool.mouseRelease(start, Qt::LeftButton, {});
    QString text;
    for (int line = 0; line < 200; ++line) {
        if (line > 0)
            text += QLatin1Char('\n');
        text += QString(50, QLatin1Char('a' + line % 26));
    }
    tool.typeText(text);
    if (!tool.open()) {
        state.SkipWithError("no text open");
        return;
    }
    // In the middle of the text, where a key moves the most behind it.
    tool.keyPress(Qt::Key_PageUp, {});
    for (int i = 0; i < 100; ++i)
        tool.keyPress(Qt::Key_Down, {});
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // A character typed, then taken back: the text keeps its size.
        if (i++ % 2 == 0)
            tool.typeText(QStringLiteral("x"));
        else
            tool.keyPress(Qt::Key_Backspace, {});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    std::sort(times.begin(), times.end());
    state.counters["p95 ms"] = times.empty() ? 0.0 : times[std::min(times.size() - 1, times.size() * 95 / 100)];
    state.counters["chars"] = double(text.size());
}

BENCHMARK(BM_KeyIntoLongText)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmora
