/*
 * Decodes a GIF held in memory with giflib, keeping only the first image. A memory reader feeds
 * giflib from a byte span, and a unique_ptr with a custom closer releases the giflib handle on
 * every return. decodeGif skips extension records before the first image and keeps the transparent
 * index from a graphics control extension. It checks the sizes of the frame and the logical
 * screen, then copies each decoded line into a white RGB888 canvas the size of the screen.
 * frameRow reorders interlaced lines into their rows.
 */
#include "pictures/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kelmora {

namespace {

struct MemoryInput {
    ByteSpan bytes;
    std::size_t position = 0;
};

// Copies at most the bytes left after position and advances position by that count. At the end of
// the span it copies nothing and returns 0.
int readMemory(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    if (length <= 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(std::size_t(length), input->bytes.size() - input->position);
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// The row of the frame that the n-th decoded line belongs to.
int frameRow(int line, int height, bool interlaced) {
    if (!interlaced)
        return line;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        // Counts the rows a pass holds. For example, pass 1 at height 10 has (10-4+7)/8 = 1 row.
        const int rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (line < rows)
            return kStart[pass] + line * kStep[pass];
        line -= rows;
    }
    return -1;
}

// The transparent colour index of a graphic control extension, or -1.
int transparentIndex(const GifByteType* block) {
    // block[0] is the block's length; then flags, delay (2 bytes), transparent index.
    if (block == nullptr || block[0] < 4)
        return -1;
    // Bit 0 of the flags is the GIF89a transparent-colour flag; without it the block's index is
    // ignored.
    return (block[1] & 0x01) ? block[4] : -1;
}

} // namespace

bool decodeGif(ByteSpan bytes, QImage& decoded) {
    decoded = QImage();
    // Thirteen bytes is the GIF header plus the logical screen descriptor, the least that giflib
    // can open.
    if (bytes.size() < 13 || bytes.size() > kMaxPictureFileBytes)
        return false;
    MemoryInput input{bytes};
    // giflib reports some failures with error code 0, whose message is null: every failure counts,
    // whatever its code, and no message is ever formatted.
    int error = 0;
    // input is declared before the handle, so it is destroyed after DGifCloseFile has run.
    GifHandle gif(DGifOpen(&input, readMemory, &error));
    if (!gif)
        return false;

    int transparent = -1;
    // Reads records until the first image descriptor. A later graphics control extension
    // overwrites the transparent index of an earlier one, and a terminator or an unknown record
    // before any image fails.
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return false;
        if (record == TERMINATE_RECORD_TYPE)
            return false; // no image at all
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return false;
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = transparentIndex(block);
            // Drains the extension's sub-blocks until giflib returns null, so the reader stands at
            // the next record.
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return false;
            }
            continue;
        }
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        return false;
    }
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
        return false;

    const GifImageDesc& frame = gif->Image;
    // A local colour map takes precedence over the global one; if neither exists the decode fails.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || colours->Colors == nullptr || colours->ColorCount <= 0)
        return false;
    if (!pictureSizeAllowed(frame.Width, frame.Height, 1) || frame.Left < 0 || frame.Top < 0)
        return false;
    // Frames are clipped to the logical screen; a file that declares no screen gets its frame's.
    std::int64_t screenWidth = gif->SWidth;
    std::int64_t screenHeight = gif->SHeight;
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = std::int64_t(frame.Left) + frame.Width;
        screenHeight = std::int64_t(frame.Top) + frame.Height;
    }
    if (!pictureSizeAllowed(screenWidth, screenHeight, 3))
        return false;

    // RGB888 stores three bytes a pixel, which matches the 3 * x offsets used below.
    QImage canvas(int(screenWidth), int(screenHeight), QImage::Format_RGB888);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    std::vector<GifPixelType> line(std::size_t(frame.Width));
    // Only the part of each line inside the screen is drawn. For example, screen width 100, Left
    // 90 and Width 20 give 10 visible pixels, and Left at or past the screen's width gives 0.
    const int visibleWidth = int(std::clamp<std::int64_t>(screenWidth - frame.Left, 0, frame.Width));
    for (int n = 0; n < frame.Height; ++n) {
        if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
            return false;
        for (int x = 0; x < frame.Width; ++x) {
            // Every index of the line is checked, including pixels outside the screen, so any
            // index beyond the map rejects the whole file.
            if (line[std::size_t(x)] >= colours->ColorCount)
                return false;
        }
        const std::int64_t y = std::int64_t(frame.Top) + frameRow(n, frame.Height, frame.Interlace);
        if (y >= screenHeight || visibleWidth == 0)
            continue;
        std::uint8_t* target = canvas.scanLine(int(y)) + std::size_t(frame.Left) * 3;
        for (int x = 0; x < visibleWidth; ++x) {
            const int index = line[std::size_t(x)];
            if (index == transparent)
                continue; // stays white
            const GifColorType& colour = colours->Colors[index];
            target[3 * x] = colour.Red;
            target[3 * x + 1] = colour.Green;
            target[3 * x + 2] = colour.Blue;
        }
    }
    decoded = std::move(canvas);
    return true;
}

} // namespace kelmora
