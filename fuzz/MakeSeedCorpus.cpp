// Writes the seed corpus of the document reader fuzzer: small documents made by the real writer,
// and damaged ones.
//   make_seed_corpus OUTPUT_FOLDER

#include "core/DocumentFile.h"
#include "support/TestDocuments.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

bool save(const std::filesystem::path& folder, const std::string& name,
          const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "make_seed_corpus: cannot write %s\n", (folder / name).c_str());
        return false;
    }
    return true;
}

std::vector<std::uint8_t> headerOnly() {
    ItemList doc;
    testdocs::addHeader(doc);
    return testdocs::bytesOf(doc);
}

// The writer never saves the history, so this file would equal the plain one; its header asks the
// reader to keep the records' history states and numbers instead of starting them afresh.
std::vector<std::uint8_t> withHistoryNumbers() {
    ItemList doc = testdocs::documentWithEveryKind(true);
    std::vector<std::uint8_t> bytes = testdocs::bytesOf(doc);
    bytes[offsetof(HeaderBody, keepNumbers)] = 1;
    return bytes;
}

// Gridlines at both ends of the coordinate range, where the anchor marks once overflowed.
std::vector<std::uint8_t> gridlinesAtExtremes() {
    ItemList doc;
    testdocs::addHeader(doc);
    itemRec_t* grid = testdocs::addGridlines(doc, 50);
    for (const std::int32_t position : {INT32_MIN, INT32_MAX}) {
        appendGridline(grid->gridX, gridVertical, position);
        appendGridline(grid->gridY, gridHorizontal, position);
    }
    return testdocs::bytesOf(doc);
}

std::vector<std::uint8_t> withBadSignature() {
    ItemList doc = testdocs::documentWithEveryKind(false);
    std::vector<std::uint8_t> bytes = testdocs::bytesOf(doc);
    const std::int32_t bad = kSignature - 1;
    std::memcpy(bytes.data() + offsetof(ItemBody, signature), &bad, sizeof bad);
    return bytes;
}

// The large document's last item is a star of 10 points: the file ends halfway through them.
std::vector<std::uint8_t> truncatedMidPayload() {
    ItemList doc = testdocs::largeDocument(20);
    std::vector<std::uint8_t> bytes = testdocs::bytesOf(doc);
    bytes.resize(bytes.size() - 5 * sizeof(PointNodeBytes));
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);

    ItemList everyKind = testdocs::documentWithEveryKind(false);
    ItemList large = testdocs::largeDocument(20);
    const bool ok = save(folder, "every_kind.klmr", testdocs::bytesOf(everyKind)) &&
                    save(folder, "every_kind_with_history.klmr", withHistoryNumbers()) &&
                    save(folder, "large_20_items.klmr", testdocs::bytesOf(large)) &&
                    save(folder, "header_only.klmr", headerOnly()) &&
                    save(folder, "gridlines_at_extremes.klmr", gridlinesAtExtremes()) &&
                    save(folder, "bad_signature.klmr", withBadSignature()) &&
                    save(folder, "truncated_mid_payload.klmr", truncatedMidPayload());
    return ok ? 0 : 1;
}
