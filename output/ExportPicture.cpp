#include "output/ExportPicture.h"

#include "render/Resample.h"

#include <algorithm>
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

} // namespace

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
