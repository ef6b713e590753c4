// The template reader of the label products on any bytes: whatever it gets, it records products or
// skips with a reason, never crashes, never expands entities and never runs away.

#include "pagesetup/LabelTemplates.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static const std::vector<PaperSize> papers = builtinPaperSizes();
    ProductLibrary library;
    readTemplateFile(bytes, QStringLiteral("fuzz.xml"), papers, library);
    finishLibrary(library);
    for (const LabelProduct& product : library.products)
        if (product.grid.nx < 1 || product.grid.ny < 1 || product.width <= 0.0 || product.height <= 0.0)
            __builtin_trap();
    (void)library.logLines();
    (void)readPaperSizes(bytes);
    return 0;
}
