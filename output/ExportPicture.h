#pragma once
// What the File menu's export commands compute: "Exact" renders the page at the screen's resolution,
// "Smooth" renders it at the preview's resolution (200 pixels per inch, twice the screen's for pixel
// pages) and reduces it, so its edges are smoothed by the supersampling. Both end at the same final
// size, resampled with the Triangle filter. The dialogs, the replace question and the remembered
// folder are the window's.

#include "core/ItemList.h"
#include "output/RenderToBitmap.h"

#include <QImage>
#include <QSize>

namespace kelmora {

// The size of an exported picture: a digital image in pixels keeps its own size; every other page is
// the preview's sheet at the screen's resolution.
QSize exportFinalSize(const ItemList& document);

struct ExportBitmap {
    RenderStatus status = RenderStatus::Ok;
    QImage image;       // 24-bit colour (Format_RGB888, or the render's Format_RGB32), of exportFinalSize
    QSize renderedSize; // the bitmap the page was rendered into before it was resampled
    bool ok() const { return status == RenderStatus::Ok; }
};

// File > Export > "Exact": rendered for exact export, then brought to the final size. `progress` hears
// the render and may cancel it (status Cancelled, no picture).
ExportBitmap exportExactBitmap(const ItemList& document, const OutputProgress* progress = nullptr);
// File > Export > "Smooth": rendered for the preview, then reduced to the final size.
ExportBitmap exportSmoothBitmap(const ItemList& document, const OutputProgress* progress = nullptr);

// What an export covers: the whole sheet with its cards, or the one card a card design draws.
enum class ExportExtent { Sheet, Card };

constexpr int kExportMinPpi = 72;
constexpr int kExportMaxPpi = 1200;
constexpr int kExportDefaultPpi = 96;

struct ExportChoice {
    ExportExtent extent = ExportExtent::Sheet;
    int ppi = kExportDefaultPpi; // pixels per inch of the picture, kExportMinPpi..kExportMaxPpi
};

// A card design (postcards, greeting and business cards, labels, tent cards) can export one card.
bool exportsOneCard(const ItemList& document);
// Every page but a digital image in pixels, which keeps its own size, can be exported at a resolution.
bool exportsAtResolution(const ItemList& document);

// The size of the picture `choice` asks for (empty when the document has no page to export).
QSize exportSizeFor(const ItemList& document, const ExportChoice& choice);

// File > Export with its choices, and `klmr export --card --dpi`: the sheet or one card at `choice.ppi`.
// "Exact" renders at that resolution; "Smooth" at twice it (as much as the output limit allows) and
// reduces with the Triangle filter. The whole sheet at the screen's resolution is the plain "Exact" and
// "Smooth" above; so is every choice for a page that has no resolution of its own.
ExportBitmap exportBitmap(const ItemList& document, const ExportChoice& choice, bool smooth,
                          const OutputProgress* progress = nullptr);

// The preview's step of "Smooth": its own rendering (`previewRender`, mode Preview) reduced to the
// export's final size.
QImage reduceToExportSize(const QImage& previewRender, const ItemList& document);

} // namespace kelmora
