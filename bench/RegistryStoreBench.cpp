// Writing one settings value into stores of growing size: the cost must not grow with the store (a
// hand-made or damaged settings file may hold millions of values), and saving all settings into a
// store of 2,000,000 values, as the program does at exit, and reading that file back at the next start.

#include "settings/RegistryStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kelmora;

namespace {

const QString kKey = QStringLiteral("Software/Kelmora Toolbox/CustomSettings");

void fill(RegistryStore& store, std::int64_t count) {
    RegistryStore::Batch batch(store);
    for (std::int64_t i = 0; i < count; ++i)
        store.writeInteger(kKey, QStringLiteral("k%1").arg(i), std::int32_t(i));
}

void BM_WriteOneValue(benchmark::State& state) {
    RegistryStore store;
    fill(store, state.range(0));
    std::int32_t value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.writeInteger(kKey, QStringLiteral("units"), ++value));
}
BENCHMARK(BM_WriteOneValue)->Arg(1000)->Arg(100000)->Arg(2000000)->Unit(benchmark::kMicrosecond);

// 300 values in one batch, then the file written once: what exit does.
void BM_SaveSettingsToFile(benchmark::State& state) {
    QTemporaryDir dir;
    RegistryStore store(dir.filePath(QStringLiteral("settings.json")));
    fill(store, state.range(0));
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        RegistryStore::Batch batch(store);
        for (int i = 0; i < 300; ++i)
            store.writeInteger(kKey, QStringLiteral("v%1").arg(i), round + i);
    }
}
BENCHMARK(BM_SaveSettingsToFile)->Arg(1000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The next start reading what the save wrote (a file it refused to read would lose every setting).
void BM_LoadWrittenStore(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.json"));
    {
        RegistryStore store(path);
        fill(store, state.range(0));
    }
    for (auto _ : state) {
        RegistryStore store(path);
        if (store.openStatus() != RegistryStore::OpenStatus::Loaded)
            state.SkipWithError("the written file was not read back");
    }
    state.counters["fileMB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LoadWrittenStore)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
