#pragma once
// Renders a whole page into one bitmap at an output resolution, for the printer, the print preview and
// export: every item through the same paint pipeline as the screen, always with shadows, 3-D surfaces
// and pictures in full; then, for card designs, card (1, 1) with its bleed is copied to every other
// printed card of the sheet, cards that are not printed are white, and so are the strips left of and
// above the first card.

#include "core/ItemList.h"
#include "output/OutputLayout.h"
#include "output/OutputProgress.h"

#include <QImage>

#include <string>

namespace kelmora {

// The largest bitmap we render, in pixels (1 GB at 32 bits per pixel): an A4 sheet at 1200 pixels
// per inch fits, a page typed as kilometres does not.
constexpr std::int64_t kMaxOutputPixels = std::int64_t(1) << 28;

enum class RenderStatus {
    Ok,
    // The page asks for a bitmap larger than kMaxOutputPixels, or the memory for it is not there.
    TooLarge,
    // The printer reports no printable area.
    Empty,
    // The progress callback asked to stop; there is no bitmap.
    Cancelled,
};

struct OutputBitmap {
    RenderStatus status = RenderStatus::Ok;
    // Opaque 24-bit colour in QImage::Format_RGB32, the format the canvas paints on.
    QImage image;
    OutputLayout layout;
    bool ok() const { return status == RenderStatus::Ok; }
};

// Renders `document` for `mode`. `selection` has one character per card, row by row; "x" leaves a card
// white (export passes none). `printer` is read in print mode only. The screen resolution is the
// document's. `progress`, when given, hears after every item drawn and may cancel the render.
OutputBitmap RenderToBitmap(const ItemList& document, OutputMode mode, const std::string& selection = {},
                            const PrinterPage& printer = {}, const OutputProgress* progress = nullptr);

// Renders `document` on a layout worked out by the caller (an export at a chosen resolution, or of one
// card): the items, then the cards and strips of the layout.
OutputBitmap renderLayout(const ItemList& document, const OutputLayout& layout, const std::string& selection = {},
                          const OutputProgress* progress = nullptr);

// Card replication and the white strips on an already rendered page (Format_RGB32), as RenderToBitmap
// does after drawing the items.
void replicateCards(QImage& image, const OutputLayout& layout, const std::string& selection);

} // namespace kelmora
