/*
 * Allocates tile bitmaps. On Linux with MADV_HUGEPAGE, a bitmap of at least one large page (2 MiB)
 * and at most 2 GiB gets memory aligned to a large page, rounded up to whole pages and advised as
 * huge. That memory is wrapped in a QImage that frees it through releaseTileMemory. Any other
 * bitmap, or any failed allocation, gets an ordinary QImage.
 */
#include "render/TileMemory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kelmora {

namespace {

// 2 << 20 bytes, the 2 MiB large page the alignment and rounding use.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

void releaseTileMemory(void* memory) {
    std::free(memory);
}

} // namespace

QImage allocateTileImage(QSize size, QImage::Format format) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.width() > 0 && size.height() > 0 && depth > 0) {
        // Rows aligned to 4 bytes, as QImage's own.
        const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
        const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
        if (bytes >= kLargePage && bytes <= (std::size_t(1) << 31)) {
            // aligned_alloc needs the size to be a multiple of the alignment. A 1600 x 1600 tile
            // of 10,240,000 bytes rounds up to 5 pages, 10,485,760 bytes.
            const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
            if (void* memory = std::aligned_alloc(kLargePage, rounded)) {
                madvise(memory, rounded, MADV_HUGEPAGE); // only advice: without it the pages are ordinary
                // The QImage does not own the buffer; when its last copy is released it calls
                // releaseTileMemory, which frees the aligned block.
                return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format,
                              releaseTileMemory, memory);
            }
        }
    }
#endif
    // The fallback for small or empty sizes, other systems and failed allocations.
    return QImage(size, format);
}

} // namespace kelmora
