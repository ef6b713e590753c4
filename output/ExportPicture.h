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

// The preview's step of "Smooth": its own rendering (`previewRender`, mode Preview) reduced to the
// export's final size.
QImage reduceToExportSize(const QImage& previewRender, const ItemList& document);

} // namespace kelmora
