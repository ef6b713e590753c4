// Damaged documents must paint without crashing or hanging: every file of the reader's fuzz corpus
// (many of them broken in ways no writer produces) is opened anyway and painted at two zooms.

#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "render/PaintPipeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelmora {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(KELMORA_TEST_DATA).parent_path().parent_path() /
                                      "fuzz" / "corpus" / "document_reader";

TEST(DamagedDocuments, EveryFuzzCorpusFilePaints) {
    rendertest::ensureGui();
    int painted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        ItemList document;
        ReadCallbacks yes;
        yes.confirmBadSignature = [] { return true; };
        if (!readDocumentBytes(bytes, document, yes).ok())
            continue;
        for (const double zoom : {documentZoom(document), 3.0}) {
            RenderView view;
            view.zoom = zoom;
            view.screen = document.screen();
            view.document = &document;
            CanvasTile tile = makeCanvasTile(document, view.zoom, QPoint(0, 0), view.background);
            PaintPipeline pipeline(tile, view);
            pipeline.RepaintAll(false);
            ++painted;
        }
    }
    EXPECT_GT(painted, 100) << "the corpus in " << kCorpus << " seems to be missing";
}

} // namespace
} // namespace kelmora
