#include "output/RenderToBitmap.h"

#include "core/ListQueries.h"
#include "render/Canvas.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kelmora {

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

struct Span {
    std::int64_t left, top, right, bottom; // right and bottom exclusive
};

Span clipped(const Span& s, const QImage& image) {
    return {std::max<std::int64_t>(s.left, 0), std::max<std::int64_t>(s.top, 0),
            std::min<std::int64_t>(s.right, image.width()), std::min<std::int64_t>(s.bottom, image.height())};
}

bool isEmpty(const Span& s) {
    return s.right <= s.left || s.bottom <= s.top;
}

void fillWhite(QImage& image, const Span& area) {
    const Span s = clipped(area, image);
    if (isEmpty(s))
        return;
    for (std::int64_t y = s.top; y < s.bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        std::fill(line + s.left, line + s.right, kWhite);
    }
}

// Copies `source` with its top-left corner at (x, y), leaving out what falls outside the image.
void blit(QImage& image, const QImage& source, std::int64_t x, std::int64_t y) {
    const Span s = clipped({x, y, x + source.width(), y + source.height()}, image);
    if (isEmpty(s))
        return;
    const std::size_t bytes = std::size_t(s.right - s.left) * sizeof(QRgb);
    for (std::int64_t row = s.top; row < s.bottom; ++row) {
        const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(int(row - y))) + (s.left - x);
        QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(int(row))) + s.left;
        std::memcpy(to, from, bytes);
    }
}

// How many cards along one axis can still reach the bitmap: a damaged header may ask for two billion
// rows, and copies that all land outside the bitmap change nothing. With a step of zero every copy
// lands on the same place.
std::int64_t reachableCount(std::int64_t count, std::int64_t step, std::int64_t reach) {
    if (count <= 1)
        return count;
    if (step == 0)
        return std::min<std::int64_t>(count, 2);
    return std::min<std::int64_t>(count, reach / std::llabs(step) + 2);
}

// What the output pipeline draws: every item of the list that is not a history record or hidden for
// an edit. Unlike the screen, an open spline being extended prints too.
bool isOutputItem(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return b.subState == subItem && b.hidden == 0 && isDrawable(b.kind);
}

// Draws the items; false when the progress callback cancelled.
bool drawItems(QImage& image, const ItemList& document, const OutputLayout& layout,
               const OutputProgress* progress) {
    installSurfaceRenderers();
    CanvasTile tile;
    tile.image.swap(image);
    tile.origin = QPoint(-layout.originX, -layout.originY);

    RenderView view;
    view.zoom = layout.scaleX;
    view.screen = document.screen();
    view.document = &document;
    view.output = true;
    view.outputScaleY = layout.scaleY;
    // Output never leaves anything out: no speed options, no quick pass.
    view.showPictures = view.showShadows = view.show3DEffects = true;
    view.quickPaint = false;

    std::int64_t total = 0;
    if (progress) {
        for (const itemRec_t& item : document)
            total += isOutputItem(item) ? 1 : 0;
    }
    bool going = !progress || progress->step(0, total);
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    {
        Canvas canvas(tile.image);
        std::int64_t done = 0;
        for (const itemRec_t* item : inDrawingOrder(document, isOutputItem)) {
            if (!going)
                break;
            pipeline.PaintItem(canvas, *item, false);
            if (progress)
                going = progress->step(++done, total);
        }
    }
    image.swap(tile.image);
    return going;
}

} // namespace

void replicateCards(QImage& image, const OutputLayout& l, const std::string& selection) {
    if (!l.cards)
        return;
    const std::int64_t ox = l.originX, oy = l.originY;
    const Span source{ox - l.bleedX, oy - l.bleedY, ox + l.cardWidth + l.bleedX,
                      oy + l.cardHeight + l.bleedY};

    if (l.rows > 1 || l.columns > 1) {
        // Only the part of the first card that is on the bitmap can be copied.
        const Span onBitmap = clipped(source, image);
        QImage card;
        if (!isEmpty(onBitmap)) {
            card = image.copy(int(onBitmap.left), int(onBitmap.top), int(onBitmap.right - onBitmap.left),
                              int(onBitmap.bottom - onBitmap.top));
        }
        const std::int64_t stepX = std::int64_t(l.cardWidth) + l.gapX;
        const std::int64_t stepY = std::int64_t(l.cardHeight) + l.gapY;
        const std::int64_t reachX =
            std::int64_t(image.width()) + std::llabs(source.left) + (source.right - source.left);
        const std::int64_t reachY =
            std::int64_t(image.height()) + std::llabs(source.top) + (source.bottom - source.top);
        const std::int64_t columns = reachableCount(l.columns, stepX, reachX);
        const std::int64_t rows = reachableCount(l.rows, stepY, reachY);
        for (std::int64_t i = 1; i <= columns; ++i) {
            for (std::int64_t j = 1; j <= rows; ++j) {
                if (i == 1 && j == 1)
                    continue;
                const std::int64_t dx = cardShiftX(l, i - 1), dy = cardShiftY(l, j - 1);
                if (isCardPrinted(selection, int(j), int(i), l.columns)) {
                    if (!card.isNull())
                        blit(image, card, onBitmap.left + dx, onBitmap.top + dy);
                } else {
                    fillWhite(image,
                              {source.left + dx, source.top + dy, source.right + dx, source.bottom + dy});
                }
            }
        }
    }

    if (!isCardPrinted(selection, 1, 1, l.columns))
        fillWhite(image, {0, 0, source.right, source.bottom});
    fillWhite(image, {0, 0, ox, image.height()});
    fillWhite(image, {0, 0, image.width(), oy});
}

OutputProgress progressStage(const OutputProgress* whole, int index, int stages) {
    if (!whole || !whole->report)
        return {};
    return {[whole, index, stages](std::int64_t done, std::int64_t total) {
        // In thousandths of the whole, so that stages of different sizes share one scale.
        const std::int64_t share = total > 0 ? done * 1000 / total : 1000;
        return whole->step(std::int64_t(index) * 1000 + share, std::int64_t(stages) * 1000);
    }};
}

OutputBitmap RenderToBitmap(const ItemList& document, OutputMode mode, const std::string& selection,
                            const PrinterPage& printer, const OutputProgress* progress) {
    return renderLayout(document, outputLayout(document, mode, document.screen(), printer), selection, progress);
}

OutputBitmap renderLayout(const ItemList& document, const OutputLayout& layout, const std::string& selection,
                          const OutputProgress* progress) {
    OutputBitmap out;
    out.layout = layout;
    const QSize size = out.layout.bitmap;
    if (size.isEmpty()) {
        out.status = RenderStatus::Empty;
        return out;
    }
    if (std::int64_t(size.width()) * size.height() > kMaxOutputPixels) {
        out.status = RenderStatus::TooLarge;
        return out;
    }
    out.image = QImage(size, QImage::Format_RGB32);
    if (out.image.isNull()) {
        out.status = RenderStatus::TooLarge;
        return out;
    }
    out.image.fill(kWhite);
    if (!drawItems(out.image, document, out.layout, progress)) {
        out.status = RenderStatus::Cancelled;
        out.image = QImage();
        return out;
    }
    replicateCards(out.image, out.layout, selection);
    return out;
}

} // namespace kelmora
