// The fine-tune panels on the real main window. A panel is built again on every selection click, so
// rebuilding it for 10,000 selected items must stay well under what a click may cost (30 ms); and
// letting go of a picture bar with 20 selected 12-megapixel pictures must have them repainted within
// a second.

#include "app/DocumentView.h"
#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "core/ItemKinds.h"
#include "core/Modes.h"
#include "finetune/TColorbox.h"
#include "pictures/InsertPicturePage.h"
#include "SamplePictures.h"
#include "settings/FirstTimeSetup.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"
#include "support/TestDocuments.h"
#include "support/ProgramWindow.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

namespace kelmora {
namespace {

struct BenchWindow : testdocs::ProgramWindow {
    BenchWindow() : ProgramWindow("kelmora-finetune-bench") {}
};

// Mode 59 over the sample document's every kind, mode 99 over lines only.
void BM_RebuildPanelForSelection(benchmark::State& state) {
    BenchWindow w;
    ItemList& items = w.document->document();
    const bool linesOnly = state.range(1) != 0;
    items = testdocs::largeDocument(std::size_t(state.range(0)), items.screen());
    if (linesOnly)
        for (itemRec_t& item : items)
            if (item.body.subState == subItem && isDrawable(item.body.kind))
                items.setKind(item, ikLine);
    w.document->documentLoaded();
    std::size_t selected = 0;
    for (itemRec_t& item : items)
        if (item.body.subState == subItem && isDrawable(item.body.kind)) {
            items.setSelected(item, true);
            ++selected;
        }
    const int mode = linesOnly ? modes::LinesSelected : modes::MixedSelection;
    w.window->setMode(mode, false);
    SidePanel* panel = w.window->modes().currentPanel();
    for (auto _ : state)
        panel->rebuild(mode);
    state.counters["selected"] = double(selected);
}
BENCHMARK(BM_RebuildPanelForSelection)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"items", "lines"})
    ->Unit(benchmark::kMillisecond);

// Releasing the saturation bar over 20 selected pictures of 4000 x 3000 pixels, up to the canvas
// repainted: the setter's one step, every picture's cache dropped and drawn again.
void BM_ReleasePictureBar(benchmark::State& state) {
    BenchWindow w;
    QTemporaryDir dir;
    QImage photo = samples::quarters(4000, 3000);
    const int pictures = int(state.range(0));
    for (int i = 0; i < pictures; ++i) {
        // Twenty different photos: none of them shares another's decoded or resampled pixels.
        photo.setPixel(i, i, qRgb(i * 10, 0, 0));
        const samples::Bytes bytes = samples::jpeg(photo);
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        file.close();
        if (!placeWholePicture(*w.document, path, {}, w.window->params().state).isEmpty()) {
            state.SkipWithError("the picture was not placed");
            return;
        }
    }
    ItemList& items = w.document->document();
    for (itemRec_t& item : items)
        if (item.body.kind == ikClip && !item.body.hidden)
            items.setSelected(item, true);
    w.window->setMode(modes::PicturesSelected, false);
    auto* panel = qobject_cast<TColorbox*>(w.window->modes().currentPanel());
    if (!panel) {
        state.SkipWithError("no picture panel");
        return;
    }
    w.document->documentView().finishProgressiveRepaint();
    QSlider* bar = panel->bar(TColorbox::Saturation);
    int i = 0;
    for (auto _ : state) {
        bar->setValue(++i % 2 ? 128 : -64);
        panel->barReleased(TColorbox::Saturation);
        w.document->documentView().finishProgressiveRepaint();
    }
    state.counters["pictures"] = pictures;
    state.counters["megapixels"] = 12;
}
BENCHMARK(BM_ReleasePictureBar)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kelmora
