// Any bytes given to the document reader must end in a result, never a crash, a leak or a hang; and
// whatever the reader accepts, the writer must turn back into a file the reader accepts.

#include "core/DocumentFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    // The first byte answers the bad-signature question, so both answers get explored. Files from the
    // writer start with an even byte, which makes a damaged seed load anyway.
    const bool openAnyway = size > 0 && data[0] % 2 == 0;
    ReadCallbacks callbacks;
    callbacks.confirmBadSignature = [openAnyway] { return openAnyway; };

    ItemList list;
    if (!readDocumentBytes(std::span(data, size), list, callbacks).ok())
        return 0;

    std::vector<std::uint8_t> written;
    const WriteResult result = writeDocumentBytes(list, written);
    if (result.status == WriteStatus::NoHeader)
        return 0;
    ItemList reread; // no callback: a bad signature would be refused
    if (!result.ok() || !readDocumentBytes(written, reread).ok())
        __builtin_trap();
    return 0;
}
