#include "output/VectorPdf.h"

#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "core/SafeFileWriter.h"
#include "output/OutputLayout.h"
#include "output/WriterDevice.h"
#include "render/BitmapOps.h"
#include "render/Canvas.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/PicturePainter.h"
#include "render/Shadow.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace kelmora {

namespace {

// The effect layers of the items are rendered over the item's box grown by this much, in inches, for
// the shadow's offset and blur.
constexpr double kEffectMarginInches = 0.25;
// No effect layer grows beyond this many pixels (an item covering a huge page at a fine resolution):
// larger ones are cut to the page, which is already limited by the PDF's 200 inches.
constexpr std::int64_t kMaxLayerPixels = std::int64_t(1) << 27;

bool isOutputItem(const itemRec_t& item) {
    const ItemBody& b = item.body;
    return b.subState == subItem && b.hidden == 0 && isDrawable(b.kind);
}

int signOf(double scale) {
    return scale < 0.0 ? -1 : 1;
}

// What an own-resolution picture is made from: two clips that agree on all of it share one image,
// and so one image object in the PDF.
using PictureKey = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t>;

PictureKey pictureKey(const ItemBody& b) {
    return {b.pictureId, b.clipShape, b.srcX1, b.srcY1, b.srcX2, b.srcY2, b.flipX,
            b.flipY,     b.quarterTurn, b.saturation, b.contrast, b.lightness, 0};
}

// An item drawn as pixels: premultiplied ARGB at the output resolution, with its place on the page.
struct EffectLayer {
    QImage image;
    QPoint at;
};

// The layer of what was drawn, from the same drawing on white and on black: where both agree the
// drawing is opaque; where white shows through, the difference is how much. Premultiplied, the colour
// is what the black drawing shows.
EffectLayer layerFrom(const QImage& onWhite, const QImage& onBlack, QPoint at) {
    QImage layer(onWhite.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    int left = onWhite.width(), top = onWhite.height(), right = -1, bottom = -1;
    for (int y = 0; y < onWhite.height(); ++y) {
        const QRgb* w = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < onWhite.width(); ++x) {
            const int through = std::max({qRed(w[x]) - qRed(b[x]), qGreen(w[x]) - qGreen(b[x]),
                                          qBlue(w[x]) - qBlue(b[x]), 0});
            const int alpha = 255 - std::min(through, 255);
            if (alpha == 0)
                continue;
            out[x] = qRgba(std::min(qRed(b[x]), alpha), std::min(qGreen(b[x]), alpha), std::min(qBlue(b[x]), alpha),
                           alpha);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const QRect used(QPoint(left, top), QPoint(right, bottom));
    return {layer.copy(used), at + used.topLeft()};
}

class PageDrawer {
public:
    PageDrawer(const ItemList& document, const OutputLayout& layout, QPainter& painter)
        : document_(document), layout_(layout), painter_(painter) {
        view_.zoom = layout.scaleX;
        view_.screen = document.screen();
        view_.document = &document;
        view_.output = true;
        view_.outputScaleY = layout.scaleY;
        view_.origin = QPoint(-layout.originX, -layout.originY);
        installSurfaceRenderers();
    }

    // Draws every item once; false when `step` said to stop.
    bool drawItems(const std::function<bool()>& step) {
        for (const itemRec_t* item : inDrawingOrder(document_, isOutputItem)) {
            drawItem(*item);
            if (!step())
                return false;
        }
        return true;
    }

    std::vector<std::string> warnings;

private:
    bool hasShadow(const itemRec_t& item) const { return item.body.shadowElevation != 0; }

    // A picture whose frame is bevelled: the frame is made of the picture's own finished pixels.
    bool has3DFrame(const itemRec_t& clip) const {
        const ItemBody& b = clip.body;
        return b.framed && b.surface != 0 && view_.penPixels(b.lineWidth) > 3;
    }

    void drawItem(const itemRec_t& item) {
        const ItemBody& b = item.body;
        if (b.kind == ikClip) {
            if (has3DFrame(item)) {
                drawLayer(item, standardPaintHooks());
                return;
            }
            if (hasShadow(item)) {
                PaintHooks shadowOnly = standardPaintHooks();
                shadowOnly.picture = [](Canvas&, const RenderView&, const itemRec_t&, bool) {};
                drawLayer(item, shadowOnly);
            }
            drawVector(item, 1.0);
            return;
        }
        const bool surface = b.surface != 0;
        if (hasShadow(item) || surface)
            drawLayer(item, standardPaintHooks());
        // A 3-D surface is the item's own pixels: its vector copy would cover the shading. Texts are
        // still written, invisibly, so the PDF can be searched for them.
        if (!surface)
            drawVector(item, 1.0);
        else if (b.kind == ikText)
            drawVector(item, 0.0);
    }

    void drawVector(const itemRec_t& item, double opacity) {
        RenderView flat = view_;
        flat.showShadows = false;
        flat.show3DEffects = false;
        CanvasTile tile;
        tile.origin = view_.origin;
        PaintHooks hooks;
        hooks.picture = [this](Canvas&, const RenderView& view, const itemRec_t& clip, bool) {
            drawPicture(view, clip);
        };
        PaintPipeline pipeline(tile, flat, hooks);
        painter_.save();
        painter_.setOpacity(opacity);
        {
            Canvas canvas(painter_, layout_.bitmap);
            pipeline.PaintItem(canvas, item, false);
        }
        painter_.restore();
    }

    // The item with its pixel effects as an image at the output resolution, made once and placed on
    // every card.
    void drawLayer(const itemRec_t& item, const PaintHooks& hooks) {
        auto found = layers_.find(&item);
        if (found == layers_.end())
            found = layers_.emplace(&item, makeLayer(item, hooks)).first;
        if (!found->second.image.isNull())
            painter_.drawImage(found->second.at, found->second.image);
    }

    EffectLayer makeLayer(const itemRec_t& item, const PaintHooks& hooks) {
        const Rect box = repaintBox(item, document_.screen());
        const QPoint a = view_.toCanvas({box.left, box.top}), c = view_.toCanvas({box.right, box.bottom});
        const int margin = roundHalfEven(kEffectMarginInches * layout_.ppiY) +
                           2 * shadowOffsetPixels(item.body.shadowElevation, view_);
        const QRect area = QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                                 QPoint(std::max(a.x(), c.x()), std::max(a.y(), c.y())))
                               .adjusted(-margin, -margin, margin, margin)
                               .intersected(QRect(QPoint(0, 0), layout_.bitmap));
        if (area.isEmpty() || std::int64_t(area.width()) * area.height() > kMaxLayerPixels)
            return {};
        const auto render = [&](QRgb background) {
            CanvasTile tile;
            tile.image = QImage(area.size(), QImage::Format_RGB32);
            tile.image.fill(background);
            tile.origin = view_.origin + area.topLeft();
            PaintPipeline pipeline(tile, view_, hooks);
            {
                Canvas canvas(tile.image);
                pipeline.PaintItem(canvas, item, false);
            }
            return tile.image;
        };
        return layerFrom(render(0xFFFFFFFF), render(0xFF000000), area.topLeft());
    }

    // The picture of a clip at its own resolution: the part the clip shows, its colours adjusted. Null
    // when it cannot be drawn; a picture that does not decode is reported once.
    const QImage& ownPicture(const itemRec_t& clip) {
        const PictureKey key = pictureKey(clip.body);
        auto found = pictures_.find(key);
        if (found != pictures_.end())
            return found->second;
        QImage picture;
        const ItemBody& b = clip.body;
        const itemRec_t* source = pictureSourceOf(document_, b.pictureId);
        const QImage oriented = source ? orientedPicture(*source, b) : QImage();
        if (oriented.isNull()) {
            if (undecoded_.insert(b.pictureId).second)
                warnings.emplace_back(str(Str::PdfPictureNotDecoded));
        } else if (b.clipShape == clipRound) {
            const int r = roundHalfEven(distance({b.srcX1, b.srcY1}, {b.srcX2, b.srcY2}));
            if (r > 1 && r < 16384) {
                // The square around the circle; what lies outside the picture stays white.
                picture = QImage(2 * r, 2 * r, QImage::Format_RGB888);
                picture.fill(Qt::white);
                QPainter copy(&picture);
                copy.drawImage(QPoint(r - b.srcX1, r - b.srcY1), oriented);
            }
        } else {
            const QRect crop = QRect(QPoint(std::min(b.srcX1, b.srcX2), std::min(b.srcY1, b.srcY2)),
                                     QPoint(std::max(b.srcX1, b.srcX2) - 1, std::max(b.srcY1, b.srcY2) - 1))
                                   .intersected(oriented.rect());
            if (crop.width() > 2 && crop.height() > 2)
                picture = crop == oriented.rect() ? oriented : oriented.copy(crop);
        }
        if (!picture.isNull())
            AdjustColours(picture, b.saturation, b.contrast, b.lightness);
        return pictures_.emplace(key, std::move(picture)).first->second;
    }

    void drawPicture(const RenderView& view, const itemRec_t& clip) {
        const QImage& picture = ownPicture(clip);
        if (picture.isNull())
            return;
        const ItemBody& b = clip.body;
        const double rotation = std::isfinite(b.rotation) ? b.rotation : 0.0;
        const int frame = b.framed ? std::max(0, view.penPixels(b.lineWidth)) : 0;
        const QPoint p1 = view.toCanvas({b.x1, b.y1}), p2 = view.toCanvas({b.x2, b.y2});
        painter_.save();
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        if (b.clipShape == clipRound) {
            const int side = 2 * roundHalfEven(distance({p1.x(), p1.y()}, {p2.x(), p2.y()}));
            const QRectF square(view.toCanvas({b.boxLeft, b.boxTop}), QSizeF(side, side));
            if (frame > 0) {
                // The ring lies just outside the picture's circle.
                painter_.setPen(QPen(toQColor(b.lineColor), frame));
                painter_.setBrush(Qt::NoBrush);
                painter_.drawEllipse(square.adjusted(-frame / 2.0, -frame / 2.0, frame / 2.0, frame / 2.0));
            }
            QPainterPath circle;
            circle.addEllipse(square);
            painter_.setClipPath(circle, Qt::IntersectClip);
            painter_.translate(square.center());
            painter_.rotate(-rotation * 180.0 / std::numbers::pi);
            painter_.scale(signOf(b.scaleX), signOf(b.scaleY));
            painter_.drawImage(QRectF(-side / 2.0, -side / 2.0, side, side), picture);
        } else {
            const QRectF place = QRectF(QPointF(p1), QPointF(p2)).normalized();
            painter_.translate(place.center());
            painter_.rotate(-rotation * 180.0 / std::numbers::pi);
            const QRectF centred(-place.width() / 2, -place.height() / 2, place.width(), place.height());
            if (frame > 0)
                painter_.fillRect(centred.adjusted(-frame, -frame, frame, frame), toQColor(b.lineColor));
            painter_.scale(signOf(b.scaleX), signOf(b.scaleY));
            painter_.drawImage(centred, picture);
        }
        painter_.restore();
    }

    const ItemList& document_;
    const OutputLayout& layout_;
    QPainter& painter_;
    RenderView view_;
    std::map<PictureKey, QImage> pictures_;
    std::unordered_map<const itemRec_t*, EffectLayer> layers_;
    std::set<std::int32_t> undecoded_;
};

// A card to draw: its area on the page in output pixels, and how far the first card's drawing moves to
// land on it.
struct CardPlace {
    QRect clip;
    QPoint shift;
};

// The printed cards of the sheet; a page without cards is one place.
std::vector<CardPlace> cardPlaces(const OutputLayout& l, const std::string& selection) {
    const QRect page(QPoint(0, 0), l.bitmap);
    if (!l.cards)
        return {{page, {}}};
    const QRect first(l.originX - l.bleedX, l.originY - l.bleedY, l.cardWidth + 2 * l.bleedX,
                      l.cardHeight + 2 * l.bleedY);
    // The strips left of and above the first card stay white.
    const QRect sheet = QRect(QPoint(l.originX, l.originY), page.bottomRight()).intersected(page);
    std::vector<CardPlace> places;
    if (l.rows <= 1 && l.columns <= 1) {
        if (isCardPrinted(selection, 1, 1, l.columns))
            places.push_back({sheet, {}});
        return places;
    }
    const std::int64_t stepX = std::int64_t(l.cardWidth) + l.gapX, stepY = std::int64_t(l.cardHeight) + l.gapY;
    for (int j = 1; j <= l.rows; ++j) {
        for (int i = 1; i <= l.columns; ++i) {
            const std::int64_t dx = (i - 1) * stepX, dy = (j - 1) * stepY;
            if (dx > page.width() || dy > page.height())
                break;
            if (!isCardPrinted(selection, j, i, l.columns))
                continue;
            const QRect card = first.translated(int(dx), int(dy)).intersected(page);
            if (!card.isEmpty())
                places.push_back({card, QPoint(int(dx), int(dy))});
        }
    }
    return places;
}

} // namespace

VectorPdfResult writeVectorPdf(const ItemList& document, const QString& fileName, const VectorPdfOptions& options,
                               const OutputProgress* progress) {
    VectorPdfResult result;
    const int dpi = std::clamp(options.dpi, 36, 2400);
    const QSizeF inches = paperInches(document).value_or(QSizeF(8.27, 11.69));
    PrinterPage page;
    page.dpiX = page.dpiY = dpi;
    page.physicalWidth = std::max(1, roundHalfEven(inches.width() * dpi));
    page.physicalHeight = std::max(1, roundHalfEven(inches.height() * dpi));
    const OutputLayout layout = outputLayout(document, OutputMode::Print, document.screen(), page);

    SafeFileWriter writer(QFile::encodeName(fileName).toStdString());
    if (!writer.open()) {
        result.status = VectorPdfStatus::WriteFailed;
        result.error = writer.error();
        return result;
    }
    WriterDevice device(writer);
    bool going = true;
    {
        QPdfWriter pdf(&device);
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        pdf.setCreator(QStringLiteral("Kelmora Photo Collage"));
        QPainter painter(&pdf);
        PageDrawer drawer(document, layout, painter);
        const std::vector<CardPlace> places = cardPlaces(layout, options.selection);
        std::int64_t items = 0;
        for (const itemRec_t& item : document)
            items += isOutputItem(item) ? 1 : 0;
        const std::int64_t total = items * std::int64_t(places.size());
        std::int64_t done = 0;
        going = !progress || progress->step(0, total);
        for (std::size_t k = 0; k < places.size() && going; ++k) {
            // Each card is the first card's drawing moved to its place and cut to its own area.
            painter.save();
            painter.setClipRect(places[k].clip);
            painter.translate(places[k].shift);
            going = drawer.drawItems([&] { return !progress || progress->step(++done, total); });
            painter.restore();
        }
        painter.end();
        result.warnings = std::move(drawer.warnings);
    }
    device.close();
    if (!going) {
        // The writer's temporary file goes with it; nothing was renamed.
        result.status = VectorPdfStatus::Cancelled;
        return result;
    }
    if (!writer.error().empty() || !writer.commit()) {
        result.status = VectorPdfStatus::WriteFailed;
        result.error = writer.error();
    }
    return result;
}

} // namespace kelmora
