// Writes the reference documents of the rendering tests as NAME.klmr into the folder given, with the
// real document writer. scripts/update-render-references.sh runs it before rendering the references.

#include "RenderDocuments.h"

#include "core/DocumentFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make_render_references FOLDER\n", stderr);
        return 1;
    }
    kelmora::rendertest::ensureGui(); // texts are laid out with their fonts
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (auto& [name, document] : kelmora::rendertest::referenceDocuments()) {
        const std::string file = (folder / (name + ".klmr")).string();
        const kelmora::WriteResult result = kelmora::writeDocument(file, document);
        if (!result.ok()) {
            std::fprintf(stderr, "make_render_references: %s: %s\n", file.c_str(), result.error.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}
