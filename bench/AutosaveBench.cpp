// The autosave of a 100,000-item document, in its two halves: the snapshot the user-interface thread
// takes (the records serialised into memory: the pause the user can feel, aimed under 50 ms) and the
// write of the recovery copy and its index through the atomic writer, which the worker thread does.

#include "core/DocumentFile.h"
#include "recovery/RecoveryStore.h"
#include "support/TestDocuments.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kelmora;

constexpr std::size_t kItems = 100000;

ItemList& largeDocument() {
    static ItemList document = testdocs::largeDocument(kItems);
    return document;
}

void BM_AutosaveSnapshot(benchmark::State& state) {
    ItemList& document = largeDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> snapshot;
        writeDocumentBytes(document, snapshot);
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_AutosaveSnapshot)->Unit(benchmark::kMillisecond);

// As the autosave takes it: into the buffer the previous copy of the window was written from, whose
// memory is already there.
void BM_AutosaveSnapshotIntoRecycledBuffer(benchmark::State& state) {
    ItemList& document = largeDocument();
    std::vector<std::uint8_t> snapshot;
    writeDocumentBytes(document, snapshot);
    for (auto _ : state) {
        snapshot.clear();
        writeDocumentBytes(document, snapshot);
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["MB"] = double(snapshot.size()) / 1e6;
}
BENCHMARK(BM_AutosaveSnapshotIntoRecycledBuffer)->Unit(benchmark::kMillisecond);

// The first copy of a window: the worker made a buffer ready (its pages touched, sized as the
// autosave sizes it) while the editing pause ran, so the user-interface thread only serialises.
void BM_AutosaveFirstSnapshotIntoPreparedBuffer(benchmark::State& state) {
    ItemList& document = largeDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> snapshot(document.size() * kTypicalRecordBytes);
        snapshot.clear();
        state.ResumeTiming();
        writeDocumentBytes(document, snapshot);
        bytes = snapshot.size();
        benchmark::DoNotOptimize(snapshot.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_AutosaveFirstSnapshotIntoPreparedBuffer)->Unit(benchmark::kMillisecond);

void BM_AutosaveSizeEstimate(benchmark::State& state) {
    ItemList& document = largeDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(estimateDocumentBytes(document));
}
BENCHMARK(BM_AutosaveSizeEstimate)->Unit(benchmark::kMillisecond);

void BM_AutosaveWrite(benchmark::State& state) {
    std::vector<std::uint8_t> snapshot;
    writeDocumentBytes(largeDocument(), snapshot);
    QTemporaryDir root;
    RecoveryStore store(root.path());
    if (!store.open()) {
        state.SkipWithError("no recovery folder");
        return;
    }
    const RecoveryIndex index{QStringLiteral("/home/user/large.klmr"), QStringLiteral("large"),
                              QDateTime::currentDateTimeUtc()};
    for (auto _ : state)
        if (!RecoveryStore::writeCopy(store.copyPath(1), store.indexPath(1), snapshot, index))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(snapshot.size()));
}
BENCHMARK(BM_AutosaveWrite)->Unit(benchmark::kMillisecond);

} // namespace
