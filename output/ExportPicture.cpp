#include "output/ExportPicture.h"

#include "core/DesignTypeCodes.h"
#include "render/Resample.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>

namespace kelmora {

namespace {

constexpr std::int32_t kUnitPixels = 1;
constexpr std::int32_t kDigitalImages = 9;

bool isPixelDigitalImage(const HeaderBody& h) {
    return std::llabs(h.designType) == kDigitalImages && h.units == kUnitPixels;
}

// Resamples into a new 24-bit bitmap of `size` with the Triangle filter. A render that already has the
// size is kept as it is: converting it would hold the largest pictures twice, and the writers read its
// rows as they stand. Resample leaves a side of 1 alone, so such bitmaps are scaled by Qt instead of
// coming out blank.
QImage resampled(const QImage& render, QSize size) {
    if (render.size() == size)
        return render;
    const QImage source = render.convertToFormat(QImage::Format_RGB888);
    if (source.width() < 2 || source.height() < 2 || size.width() < 2 || size.height() < 2)
        return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage target(size, QImage::Format_RGB888);
    if (target.isNull())
        return target;
    target.fill(Qt::white);
    Resample(source, target, ResampleFilter::Triangle);
    return target;
}

ExportBitmap finish(const OutputBitmap& render, QImage image) {
    ExportBitmap out;
    out.renderedSize = render.image.size();
    out.image = std::move(image);
    if (out.image.isNull())
        out.status = RenderStatus::TooLarge;
    return out;
}

// The page laid out at `ppi` on a sheet of its own paper without margins, or only its first card.
std::optional<OutputLayout> layoutAt(const ItemList& document, double ppi, ExportExtent extent) {
    const auto inches = paperInches(document);
    if (!inches)
        return std::nullopt;
    PrinterPage sheet;
    sheet.dpiX = sheet.dpiY = ppi;
    sheet.physicalWidth = std::max(1, int(std::lround(std::min(inches->width() * ppi, 1e9))));
    sheet.physicalHeight = std::max(1, int(std::lround(std::min(inches->height() * ppi, 1e9))));
    OutputLayout layout = outputLayout(document, OutputMode::Print, document.screen(), sheet);
    if (extent == ExportExtent::Card && layout.cards) {
        // The card alone: document point (0, 0) at its corner, nothing copied, no strips to whiten.
        layout.bitmap = QSize(std::max(1, layout.cardWidth), std::max(1, layout.cardHeight));
        layout.originX = layout.originY = 0;
        layout.cards = false;
    }
    return layout;
}

bool isScreenSheet(const ItemList& document, const ExportChoice& choice) {
    const ScreenResolution& screen = document.screen();
    return !exportsAtResolution(document) ||
           (choice.extent == ExportExtent::Sheet && choice.ppi == std::lround(screen.dpiX) &&
            choice.ppi == std::lround(screen.dpiY));
}

ExportExtent usedExtent(const ItemList& document, const ExportChoice& choice) {
    return exportsOneCard(document) ? choice.extent : ExportExtent::Sheet;
}

} // namespace

bool exportsOneCard(const ItemList& document) {
    const itemRec_t* header = document.header();
    return header && designsOneCard(header->header.designType);
}

bool exportsAtResolution(const ItemList& document) {
    const itemRec_t* header = document.header();
    return header && !isPixelDigitalImage(header->header) && paperInches(document).has_value();
}

QSize exportSizeFor(const ItemList& document, const ExportChoice& choice) {
    if (isScreenSheet(document, choice))
        return exportFinalSize(document);
    const auto layout = layoutAt(document, choice.ppi, usedExtent(document, choice));
    return layout ? layout->bitmap : QSize();
}

ExportBitmap exportBitmap(const ItemList& document, const ExportChoice& choice, bool smooth,
                          const OutputProgress* progress) {
    if (isScreenSheet(document, choice))
        return smooth ? exportSmoothBitmap(document, progress) : exportExactBitmap(document, progress);
    const ExportExtent extent = usedExtent(document, choice);
    const auto target = layoutAt(document, choice.ppi, extent);
    if (!target || target->bitmap.isEmpty())
        return {RenderStatus::Empty, {}, {}};
    const QSize size = target->bitmap;
    const double pixels = double(size.width()) * size.height();
    if (pixels > double(kMaxOutputPixels))
        return {RenderStatus::TooLarge, {}, {}};
    // Smoothing renders at up to twice the resolution, as far as the output limit lets it.
    const double factor = smooth ? std::min(2.0, std::sqrt(double(kMaxOutputPixels) / pixels)) : 1.0;
    const auto layout = factor > 1.01 ? layoutAt(document, choice.ppi * factor, extent) : target;
    const OutputBitmap render = renderLayout(document, *layout, {}, progress);
    if (!render.ok())
        return {render.status, {}, render.image.size()};
    return finish(render, resampled(render.image, size));
}

QSize exportFinalSize(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (header && isPixelDigitalImage(header->header)) {
        const SheetSize sheet = sheetSize(header->header);
        return {std::max(1, roundHalfEven(sheet.width)), std::max(1, roundHalfEven(sheet.height))};
    }
    const PreviewDimensions preview = PreviewSize(document);
    const ScreenResolution& screen = document.screen();
    return {std::max(1, roundHalfEven(preview.width / std::max(preview.ppiX, 1.0) * screen.dpiX)),
            std::max(1, roundHalfEven(preview.height / std::max(preview.ppiY, 1.0) * screen.dpiY))};
}

QImage reduceToExportSize(const QImage& previewRender, const ItemList& document) {
    return resampled(previewRender, exportFinalSize(document));
}

ExportBitmap exportExactBitmap(const ItemList& document, const OutputProgress* progress) {
    const OutputBitmap render = RenderToBitmap(document, OutputMode::Exact, {}, {}, progress);
    if (!render.ok())
        return {render.status, {}, {}};
    const QSize finalSize = exportFinalSize(document);
    if (PreviewSize(document).fallbackSheet) {
        // A page under 2 inches is exported on the preview's whole fallback sheet. Stretching the small
        // page over that sheet would distort it, so it keeps its size in the sheet's corner.
        QImage sheet(finalSize, QImage::Format_RGB888);
        if (sheet.isNull())
            return {RenderStatus::TooLarge, {}, render.image.size()};
        sheet.fill(Qt::white);
        const QImage page = render.image.convertToFormat(QImage::Format_RGB888);
        const int width = std::min(page.width(), sheet.width());
        for (int y = 0; y < std::min(page.height(), sheet.height()); ++y)
            std::copy_n(page.constScanLine(y), width * 3, sheet.scanLine(y));
        return finish(render, std::move(sheet));
    }
    return finish(render, resampled(render.image, finalSize));
}

ExportBitmap exportSmoothBitmap(const ItemList& document, const OutputProgress* progress) {
    const OutputBitmap render = RenderToBitmap(document, OutputMode::Preview, {}, {}, progress);
    if (!render.ok())
        return {render.status, {}, {}};
    return finish(render, reduceToExportSize(render.image, document));
}

} // namespace kelmora
