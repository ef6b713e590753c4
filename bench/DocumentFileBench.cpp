// Speed of the document file reader and writer, next to the speed of moving the same bytes through
// the file system without any parsing: the raw figures are the bound the reader and writer aim at.
// The files live in the temporary folder, so the reads come from a warm page cache.

#include "core/DocumentFile.h"
#include "core/SafeFileWriter.h"
#include "support/TestDocuments.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelmora;

// Building the largest document takes longer than a whole benchmark run, so each size is built once.
ItemList& documentOf(std::size_t count) {
    static std::map<std::size_t, ItemList> documents;
    auto it = documents.find(count);
    if (it == documents.end())
        it = documents.emplace(count, testdocs::largeDocument(count)).first;
    return it->second;
}

// The temporary files and their folder, removed when the program ends.
class BenchFiles {
public:
    ~BenchFiles() {
        std::error_code ignored;
        for (const std::string& path : paths_)
            std::filesystem::remove(path, ignored);
        if (!paths_.empty())
            std::filesystem::remove(std::filesystem::path(paths_.front()).parent_path(), ignored);
    }
    std::string path(const std::string& name) {
        paths_.push_back(testdocs::tempPath(name));
        return paths_.back();
    }

private:
    std::vector<std::string> paths_;
};

BenchFiles& benchFiles() {
    static BenchFiles files;
    return files;
}

std::string pathFor(const char* what, std::size_t count) {
    return benchFiles().path(std::string(what) + "-" + std::to_string(count) + ".klmr");
}

// The saved file of the document of `count` items, written once and read by the read benchmarks.
const std::string& savedFileOf(std::size_t count) {
    static std::map<std::size_t, std::string> files;
    auto it = files.find(count);
    if (it == files.end()) {
        it = files.emplace(count, pathFor("saved", count)).first;
        writeDocument(it->second, documentOf(count)); // a failure shows as a file that cannot be read
    }
    return it->second;
}

const std::vector<std::uint8_t>& savedBytesOf(std::size_t count) {
    static std::map<std::size_t, std::vector<std::uint8_t>> bytes;
    auto it = bytes.find(count);
    if (it == bytes.end())
        it = bytes.emplace(count, testdocs::bytesOf(documentOf(count))).first;
    return it->second;
}

void setCounters(benchmark::State& state, std::size_t count, std::size_t fileSize) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fileSize));
    state.counters["time_per_item"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteDocument(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    ItemList& doc = documentOf(count);
    const std::string path = pathFor("write", count);
    for (auto _ : state) {
        const WriteResult result = writeDocument(path, doc);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            return;
        }
    }
    setCounters(state, count, std::filesystem::file_size(path));
}

void BM_ReadDocument(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const std::string& path = savedFileOf(count);
    ItemList doc(documentOf(count).screen());
    for (auto _ : state) {
        // Freeing the document that was open before is not part of reading.
        state.PauseTiming();
        doc = ItemList(documentOf(count).screen());
        state.ResumeTiming();
        const ReadResult result = readDocument(path, doc);
        if (!result.ok()) {
            state.SkipWithError(("cannot read " + path + ": " + result.error).c_str());
            return;
        }
    }
    if (doc.size() != documentOf(count).size()) {
        state.SkipWithError("the document read back has a different number of records");
        return;
    }
    setCounters(state, count, std::filesystem::file_size(path));
}

// The read bound: the same file's bytes into memory, nothing parsed.
void BM_ReadFileBytes(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const std::string& path = savedFileOf(count);
    const std::size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        std::vector<std::uint8_t> bytes(size);
        if (!file || std::fread(bytes.data(), 1, size, file.get()) != size) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    setCounters(state, count, size);
}

// The write bound: the same bytes through the same flush-and-rename path the writer uses.
void BM_WriteFileBytes(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const std::vector<std::uint8_t>& bytes = savedBytesOf(count);
    const std::string path = pathFor("raw-write", count);
    for (auto _ : state) {
        SafeFileWriter file(path);
        if (!file.open() || !file.write(bytes.data(), bytes.size()) || !file.commit()) {
            state.SkipWithError(file.error().c_str());
            return;
        }
    }
    setCounters(state, count, bytes.size());
}

// The same bytes with a plain fwrite and no flush to disk: what the flush itself costs.
void BM_WriteFileBytesNoSync(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const std::vector<std::uint8_t>& bytes = savedBytesOf(count);
    const std::string path = pathFor("raw-write-nosync", count);
    for (auto _ : state) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
            std::fclose(file.release()) != 0) {
            state.SkipWithError(("cannot write " + path).c_str());
            return;
        }
    }
    setCounters(state, count, bytes.size());
}

// Item counts from a small document to a very large one, to see whether the time per item stays flat.
// Wall-clock time, since waiting for the disk is part of what a save costs.
void documentSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_WriteDocument)->Apply(documentSizes);
BENCHMARK(BM_ReadDocument)->Apply(documentSizes);
BENCHMARK(BM_ReadFileBytes)->Apply(documentSizes);
BENCHMARK(BM_WriteFileBytes)->Apply(documentSizes);
BENCHMARK(BM_WriteFileBytesNoSync)->Apply(documentSizes);

} // namespace
