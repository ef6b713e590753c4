#include "output/VectorPdf.h"

#include "core/Geometry.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "core/SafeFileWriter.h"
#include "pictures/ColourProfile.h"
#include "pictures/PictureCodecs.h"
#include "output/OpaqueCover.h"
#include "output/OutputLayout.h"
#include "output/PdfJpegEmbedding.h"
#include "output/WriterDevice.h"
#include "render/BitmapOps.h"
#include "render/Canvas.h"
#include "render/DecodedPictures.h"
#include "barcode/BarcodePainter.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/PicturePainter.h"
#include "render/RoundedCorners.h"
#include "render/SvgClips.h"
#include "render/Shadow.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegion>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

namespace kelmora {

namespace {

// The effect layers of the items are rendered over the item's box grown by this much, in inches, for
// the shadow's offset and blur.
constexpr double kEffectMarginInches = 0.25;
// No effect image is made larger than this many pixels: an item covering a huge page at a fine
// resolution has its effects drawn at a coarser one, which the viewer scales up.
constexpr std::int64_t kMaxLayerPixels = std::int64_t(1) << 27;
// Effect images are made and written in bands of about this many pixels, so that an effect over a whole
// page needs no more memory than a few bands while it is made.
constexpr std::int64_t kLayerBandPixels = std::int64_t(1) << 18;
// The most rectangles a band of an effect image is made of where later items hide some of it.
constexpr int kMostLayerPieces = 4;
// The clips' own-resolution pictures kept for clips that share them.
constexpr std::int64_t kCutPicturesBudget = std::int64_t(64) << 20;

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

bool adjusts(const ItemBody& b) {
    return b.saturation != 0 || b.contrast != 0 || b.lightness != 0;
}

// `area` of a 24-bit picture as the 32-bit pixels the PDF writer stores as they are: it converts any
// other format to ARGB with an alpha mask beside it, two more copies of a large photo.
QImage pdfPixels(const QImage& rgb888, const QRect& area) {
    QImage out(area.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < area.height(); ++y) {
        const uchar* from = rgb888.constScanLine(area.top() + y) + 3 * std::size_t(area.left());
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < area.width(); ++x, from += 3)
            to[x] = qRgb(from[0], from[1], from[2]);
    }
    return out;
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

// The pixels of a view `factor` times coarser that lie wholly inside `region` (output pixels).
QRegion coarser(const QRegion& region, int factor) {
    if (factor == 1)
        return region;
    QRegion out;
    const auto down = [factor](int v) { return v >= 0 ? v / factor : -((-v + factor - 1) / factor); };
    for (const QRect& r : region) {
        const QRect inside(QPoint(down(r.left() + factor - 1), down(r.top() + factor - 1)),
                           QPoint(down(r.right() + 1) - 1, down(r.bottom() + 1) - 1));
        if (inside.isValid())
            out += inside;
    }
    return out;
}

// A card to draw: its area on the page in output pixels, and how far the first card's drawing moves to
// land on it.
struct CardPlace {
    QRegion clip;
    QPoint shift;
};

// No sheet a print shop gets has this many cards; a damaged one that asks for more gets the first ones
// and a warning, so that the file stays of a size a viewer opens.
constexpr std::size_t kMaxCardPlaces = 10000;

struct CardPlaces {
    std::vector<CardPlace> places;
    bool leftOut = false; // the sheet has more printed cards than kMaxCardPlaces
};

// The own-resolution pictures of the clips, kept while they fit a byte budget so that clips that agree
// on all of it share one image in the PDF. The one used last always stays: every card draws the same
// image, which the PDF then holds once.
class CutPictures {
public:
    std::optional<QImage> find(const PictureKey& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->second;
            }
        return std::nullopt;
    }
    // Lets go of the pictures kept longest until `bytes` more fit the budget: a clip's new picture is
    // made after this, never beside all that was kept.
    void makeRoom(std::int64_t bytes) {
        while (!entries_.empty() && bytes_ + bytes > kCutPicturesBudget) {
            bytes_ -= entries_.back().second.sizeInBytes();
            entries_.pop_back();
        }
    }
    void add(const PictureKey& key, const QImage& picture) {
        entries_.emplace_front(key, picture);
        bytes_ += picture.sizeInBytes();
        while (bytes_ > kCutPicturesBudget && entries_.size() > 1) {
            bytes_ -= entries_.back().second.sizeInBytes();
            entries_.pop_back();
        }
    }
    std::int64_t bytesHeld() const { return bytes_; }

private:
    std::list<std::pair<PictureKey, QImage>> entries_;
    std::int64_t bytes_ = 0;
};

class PageDrawer {
public:
    PageDrawer(const ItemList& document, const OutputLayout& layout, QPainter& painter,
               const std::vector<CardPlace>& places, PdfJpegEmbedder* jpegs)
        : document_(document), layout_(layout), painter_(painter), places_(&places), jpegs_(jpegs) {
        view_.zoom = layout.scaleX;
        view_.screen = document.screen();
        view_.document = &document;
        view_.output = true;
        view_.outputScaleY = layout.scaleY;
        view_.origin = QPoint(-layout.originX, -layout.originY);
        // Texts are laid out as the smooth export lays them out at the preview's resolution, so that
        // they are as wide here as there (a font's size and hinted advances differ a little with the
        // resolution).
        const double previewZoom = outputLayout(document, OutputMode::Preview, document.screen(), {}).scaleX;
        textZoom_ = previewZoom > 0.0 && layout.scaleX > 0.0 ? previewZoom / layout.scaleX : 0.0;
        installSurfaceRenderers();
    }

    // Draws every item on every card, one item after the other, so that what an item is made of (its
    // effect images, its picture) is written once and let go before the next item; false when `step`,
    // told after each item, said to stop.
    bool drawItems(const std::function<bool()>& step) {
        const std::vector<const itemRec_t*> items = inDrawingOrder(document_, isOutputItem);
        const OpaqueCover cover(items, view_);
        for (std::size_t i = 0; i < items.size(); ++i) {
            drawItem(*items[i], cover.after(i));
            if (!step())
                return false;
        }
        return true;
    }

    // The cards the next items are drawn on (a mail merge draws one card at a time).
    void setPlaces(const std::vector<CardPlace>& places) { places_ = &places; }

    std::vector<std::string> warnings;
    VectorPdfCosts costs;

private:
    bool hasShadow(const itemRec_t& item) const { return item.body.shadowElevation != 0; }

    // A picture whose frame is bevelled: the frame is made of the picture's own finished pixels.
    bool has3DFrame(const itemRec_t& clip) const {
        const ItemBody& b = clip.body;
        return b.framed && b.surface != 0 && view_.penPixels(b.lineWidth) > 3;
    }

    // Runs `draw` once for every card, moved to the card and cut to it.
    void onEveryCard(const std::function<void()>& draw) {
        for (const CardPlace& place : *places_) {
            painter_.save();
            painter_.setClipRegion(place.clip);
            painter_.translate(place.shift);
            draw();
            painter_.restore();
        }
    }

    // `hidden`: what the items drawn after this one cover on the page.
    void drawItem(const itemRec_t& item, const QRegion& hidden) {
        const ItemBody& b = item.body;
        if (b.kind == ikClip) {
            if (has3DFrame(item)) {
                drawLayer(item, standardPaintHooks(), hidden);
                return;
            }
            if (hasShadow(item)) {
                PaintHooks shadowOnly = standardPaintHooks();
                shadowOnly.picture = [](Canvas&, const RenderView&, const itemRec_t&, bool) {};
                drawLayer(item, shadowOnly, hidden);
            }
            onEveryCard([&] { drawVector(item, 1.0); });
            return;
        }
        const bool surface = b.surface != 0;
        if (hasShadow(item) || surface)
            drawLayer(item, standardPaintHooks(), hidden);
        // A 3-D surface is the item's own pixels: its vector copy would cover the shading. Texts are
        // still written, invisibly, so the PDF can be searched for them.
        if (!surface)
            onEveryCard([&] { drawVector(item, 1.0); });
        else if (b.kind == ikText)
            onEveryCard([&] { drawVector(item, 0.0); });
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
        hooks.barcode = paintBarcode;
        PaintPipeline pipeline(tile, flat, hooks);
        painter_.save();
        painter_.setOpacity(opacity);
        {
            Canvas canvas(painter_, layout_.bitmap);
            canvas.setRasterTextZoom(textZoom_);
            pipeline.PaintItem(canvas, item, false);
        }
        painter_.restore();
    }

    // Where an item's effect image lies and at what resolution: `view` draws it `factor` times coarser
    // than the output when the output's own resolution would make it larger than kMaxLayerPixels (an
    // effect over a page of 200 inches); `area` is in that view's pixels.
    struct LayerPlace {
        RenderView view;
        int factor = 1;
        QRect area;
    };

    std::optional<LayerPlace> layerPlace(const itemRec_t& item) const {
        const Rect box = repaintBox(item, document_.screen());
        const std::int64_t margin = roundHalfEven(kEffectMarginInches * layout_.ppiY) +
                                    2 * std::int64_t(shadowOffsetPixels(item.body.shadowElevation, view_));
        // Grown and cut to the page in 64 bits: an item's corner may sit at the end of the int range.
        const auto areaIn = [&](const RenderView& view, QSize page, std::int64_t grow) -> QRect {
            const QPoint a = view.toCanvas({box.left, box.top}), c = view.toCanvas({box.right, box.bottom});
            const std::int64_t left = std::max<std::int64_t>(std::int64_t(std::min(a.x(), c.x())) - grow, 0);
            const std::int64_t top = std::max<std::int64_t>(std::int64_t(std::min(a.y(), c.y())) - grow, 0);
            const std::int64_t right = std::min<std::int64_t>(std::int64_t(std::max(a.x(), c.x())) + grow, page.width() - 1);
            const std::int64_t bottom =
                std::min<std::int64_t>(std::int64_t(std::max(a.y(), c.y())) + grow, page.height() - 1);
            if (right < left || bottom < top)
                return {};
            return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
        };
        LayerPlace place{view_, 1, areaIn(view_, layout_.bitmap, margin)};
        if (place.area.isEmpty())
            return std::nullopt;
        const double pixels = double(place.area.width()) * place.area.height();
        if (pixels <= double(kMaxLayerPixels))
            return place;
        place.factor = int(std::ceil(std::sqrt(pixels / double(kMaxLayerPixels))));
        const double f = place.factor;
        place.view.zoom = view_.zoom / f;
        place.view.outputScaleY = view_.outputScaleY / f;
        place.view.origin = QPoint(roundHalfEven(view_.origin.x() / f), roundHalfEven(view_.origin.y() / f));
        const QSize page(int(std::ceil(layout_.bitmap.width() / f)), int(std::ceil(layout_.bitmap.height() / f)));
        place.area = areaIn(place.view, page, std::int64_t(std::ceil(double(margin) / f)));
        if (place.area.isEmpty())
            return std::nullopt;
        return place;
    }

    // The item with its pixel effects as images over its area, a band of rows at a time: each band is
    // made, drawn on every card and let go before the next, so an effect over a whole large page never
    // needs its pixels at once. What later items hide (`hidden`, output pixels) is left out: a band
    // is made only over the part of it that may show.
    void drawLayer(const itemRec_t& item, const PaintHooks& hooks, const QRegion& hidden) {
        const std::optional<LayerPlace> place = layerPlace(item);
        if (!place)
            return;
        const QRect& area = place->area;
        const QRegion shows = QRegion(area).subtracted(coarser(hidden, place->factor));
        if (shows.isEmpty())
            return;
        const int rows = std::max(1, int(kLayerBandPixels / area.width()));
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            const QRect band(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top));
            // A band is made piece by piece where it shows in a few rectangles (the strips beside a
            // cover), and over the bounds of what shows where that is more ragged.
            const QRegion part = shows.intersected(band);
            if (part.rectCount() <= kMostLayerPieces) {
                for (const QRect& piece : part)
                    drawLayerPiece(item, hooks, *place, piece);
            } else {
                drawLayerPiece(item, hooks, *place, part.boundingRect());
            }
        }
    }

    void drawLayerPiece(const itemRec_t& item, const PaintHooks& hooks, const LayerPlace& place, const QRect& piece) {
        const EffectLayer layer = makeLayer(item, hooks, place.view, piece);
        if (layer.image.isNull())
            return;
        ++costs.effectImages;
        if (jpegs_)
            jpegs_->noteOtherImage(layer.image.size());
        costs.largestEffectImage = std::max(costs.largestEffectImage, std::int64_t(layer.image.width()) * layer.image.height());
        if (place.factor == 1) {
            onEveryCard([&] { painter_.drawImage(layer.at, layer.image); });
        } else {
            const double f = place.factor;
            const QRectF target(QPointF(layer.at) * f, QSizeF(layer.image.size()) * f);
            onEveryCard([&] {
                painter_.setRenderHint(QPainter::SmoothPixmapTransform);
                painter_.drawImage(target, layer.image);
            });
        }
    }

    EffectLayer makeLayer(const itemRec_t& item, const PaintHooks& hooks, const RenderView& view, const QRect& area) {
        const auto render = [&](QRgb background) {
            CanvasTile tile;
            tile.image = QImage(area.size(), QImage::Format_RGB32);
            tile.image.fill(background);
            tile.origin = view.origin + area.topLeft();
            PaintPipeline pipeline(tile, view, hooks);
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
    QImage ownPicture(const itemRec_t& clip, QSize place) {
        const ItemBody& b = clip.body;
        const bool round = b.clipShape == clipRound;
        const int r = round ? roundHalfEven(distance({b.srcX1, b.srcY1}, {b.srcX2, b.srcY2})) : 0;
        if (round && !(r > 1 && r < 16384))
            return {};
        const QRect wanted = round ? QRect(b.srcX1 - r, b.srcY1 - r, 2 * r, 2 * r)
                                   : QRect(QPoint(std::min(b.srcX1, b.srcX2), std::min(b.srcY1, b.srcY2)),
                                           QPoint(std::max(b.srcX1, b.srcX2) - 1, std::max(b.srcY1, b.srcY2) - 1));
        // A JPEG needs no more pixels than the clip takes on the page at the PDF's resolution.
        const int reduction = wanted.isValid() && !place.isEmpty() ? reductionFor(wanted.size(), place) : 0;
        PictureKey key = pictureKey(b);
        std::get<12>(key) = reduction;
        if (std::optional<QImage> kept = pictures_.find(key))
            return *kept;
        QImage picture;
        const itemRec_t* source = findPicture(document_, b.pictureId);
        const SharedPicture shared = source ? sharedPicture(*source, b, reduction) : SharedPicture();
        if (shared.picture.isNull()) {
            if (undecoded_.insert(b.pictureId).second)
                warnings.emplace_back(str(Str::PdfPictureNotDecoded));
        } else if (round) {
            const QRect area = shared.area(wanted);
            pictures_.makeRoom(std::int64_t(area.width()) * area.height() * 4);
            // The square around the circle; what lies outside the picture stays white.
            picture = QImage(area.size(), QImage::Format_RGB888);
            picture.fill(Qt::white);
            QPainter copy(&picture);
            copy.drawImage(-area.topLeft(), shared.picture);
        } else {
            const QRect crop = wanted.intersected(QRect(QPoint(0, 0), shared.fullSize));
            const QRect area = shared.area(crop).intersected(shared.picture.rect());
            if (crop.width() > 2 && crop.height() > 2 && area.width() > 0 && area.height() > 0) {
                pictures_.makeRoom(std::int64_t(area.width()) * area.height() * 4);
                picture = adjusts(b) ? shared.picture.copy(area) : pdfPixels(shared.picture, area);
            }
        }
        if (!picture.isNull() && picture.format() != QImage::Format_RGB32) {
            AdjustColours(picture, b.saturation, b.contrast, b.lightness);
            picture = pdfPixels(picture, picture.rect());
        }
        pictures_.add(key, picture);
        costs.peakPictureBytes = std::max(costs.peakPictureBytes, pictures_.bytesHeld());
        return picture;
    }

    // The stand-in of the clip's JPEG when the PDF can show it from the file's own bytes: a JPEG a viewer
    // reads as this program does, that decodes, with no colour adjustment. Null otherwise.
    QImage jpegStandIn(const itemRec_t& clip, const itemRec_t*& source, JpegEmbedding& info) {
        const ItemBody& b = clip.body;
        source = jpegs_ ? findPicture(document_, b.pictureId) : nullptr;
        if (!source || source->body.clipShape != pfJpeg || !source->stream || adjusts(b))
            return {};
        auto it = embeddable_.find(source->stream.get());
        if (it == embeddable_.end()) {
            std::optional<JpegEmbedding> header = jpegEmbedding(*source->stream);
            // A file that does not decode is left to the pixel path, which reports it; an eighth is cheap.
            if (header && sharedPicture(*source, b, kReductionEighth).picture.isNull())
                header.reset();
            // A photo in another colour space than sRGB goes in as its converted pixels: a viewer would
            // show the file's own numbers as sRGB.
            if (header) {
                const QColorSpace space = QColorSpace::fromIccProfile(jpegIccProfile(*source->stream));
                if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
                    header.reset();
            }
            it = embeddable_.emplace(source->stream.get(), header).first;
        }
        if (!it->second)
            return {};
        info = *it->second;
        return jpegs_->standIn(source->stream, info);
    }

    // The SVG source of a clip that stays vectors in the PDF: one whose colours are as drawn (colour
    // adjustments work on pixels, so an adjusted drawing goes in as its picture).
    const itemRec_t* vectorSvg(const itemRec_t& clip) const {
        const itemRec_t* source = findPicture(document_, clip.body.pictureId);
        return source && isSvgSource(*source) && !adjusts(clip.body) ? source : nullptr;
    }

    void drawClipPicture(const itemRec_t* svg, const ItemBody& b, const QRectF& place, const QImage& picture) {
        if (!svg)
            painter_.drawImage(place, picture);
        else if (!drawSvgClip(painter_, *svg, b, svgClipArea(*svg, b), place) && undecoded_.insert(b.pictureId).second)
            warnings.emplace_back(str(Str::PdfPictureNotDecoded));
    }

    void drawPicture(const RenderView& view, const itemRec_t& clip) {
        const itemRec_t* svg = vectorSvg(clip);
        const itemRec_t* source = nullptr;
        JpegEmbedding jpeg;
        const QImage standIn = svg ? QImage() : jpegStandIn(clip, source, jpeg);
        const ItemBody& b = clip.body;
        const double rotation = std::isfinite(b.rotation) ? b.rotation : 0.0;
        const int frame = b.framed ? std::max(0, view.penPixels(b.lineWidth)) : 0;
        const QPoint p1 = view.toCanvas({b.x1, b.y1}), p2 = view.toCanvas({b.x2, b.y2});
        // A round clip's square; its radius held where twice it still fits an int (a damaged document
        // may put its two points at the ends of the range).
        const int roundSide = 2 * roundHalfEven(std::min(distance({p1.x(), p1.y()}, {p2.x(), p2.y()}), 1e9));
        const QSize place = b.clipShape == clipRound
                                ? QSize(roundSide, roundSide)
                                : QSize(int(std::min<std::int64_t>(std::abs(std::int64_t(p2.x()) - p1.x()), INT_MAX)),
                                        int(std::min<std::int64_t>(std::abs(std::int64_t(p2.y()) - p1.y()), INT_MAX)));
        const QImage picture = standIn.isNull() && !svg ? ownPicture(clip, place) : QImage();
        if (!svg && standIn.isNull() && picture.isNull())
            return;
        if (!picture.isNull() && jpegs_)
            jpegs_->noteOtherImage(picture.size());
        painter_.save();
        painter_.setRenderHint(QPainter::SmoothPixmapTransform);
        if (b.clipShape == clipRound) {
            const QRectF square(view.toCanvas({b.boxLeft, b.boxTop}), QSizeF(roundSide, roundSide));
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
            const QRectF centred(-roundSide / 2.0, -roundSide / 2.0, roundSide, roundSide);
            if (!standIn.isNull()) {
                // The square around the circle is white where it lies past the picture.
                const int r = roundHalfEven(distance({b.srcX1, b.srcY1}, {b.srcX2, b.srcY2}));
                painter_.fillRect(centred, Qt::white);
                drawJpeg(standIn, jpeg, clip, QRectF(b.srcX1 - r, b.srcY1 - r, 2 * r, 2 * r), centred);
            } else {
                drawClipPicture(svg, b, centred, picture);
            }
        } else {
            const QRectF place = QRectF(QPointF(p1), QPointF(p2)).normalized();
            painter_.translate(place.center());
            painter_.rotate(-rotation * 180.0 / std::numbers::pi);
            const QRectF centred(-place.width() / 2, -place.height() / 2, place.width(), place.height());
            const double radius = cornerRadiusPixels(view, b);
            if (radius > 0.0) {
                // Rounded corners: the frame's outer corners by the radius and its width.
                const QRectF framed = centred.adjusted(-frame, -frame, frame, frame);
                const auto roundedPath = [](const QRectF& rect, double r) {
                    const double held = roundedBox(rect.topLeft(), rect.size(), r).radius;
                    QPainterPath path;
                    path.addRoundedRect(rect, held, held);
                    return path;
                };
                if (frame > 0)
                    painter_.fillPath(roundedPath(framed, radius + frame), toQColor(b.lineColor));
                painter_.setClipPath(roundedPath(centred, radius), Qt::IntersectClip);
            } else if (frame > 0) {
                painter_.fillRect(centred.adjusted(-frame, -frame, frame, frame), toQColor(b.lineColor));
            }
            painter_.scale(signOf(b.scaleX), signOf(b.scaleY));
            if (!standIn.isNull())
                drawJpeg(standIn, jpeg, clip, jpegCrop(jpeg, clip), centred);
            else
                drawClipPicture(svg, b, centred, picture);
        }
        painter_.restore();
    }

    // The part of the oriented picture a rectangular clip shows, cut to the picture as the pixel path
    // cuts it.
    static QRectF jpegCrop(const JpegEmbedding& jpeg, const itemRec_t& clip) {
        const ItemBody& b = clip.body;
        const QSize oriented = orientedSize(QSize(jpeg.width, jpeg.height), b.quarterTurn);
        return QRectF(QRect(QPoint(std::min(b.srcX1, b.srcX2), std::min(b.srcY1, b.srcY2)),
                            QPoint(std::max(b.srcX1, b.srcX2) - 1, std::max(b.srcY1, b.srcY2) - 1))
                          .intersected(QRect(QPoint(0, 0), oriented)));
    }

    // The JPEG's stand-in drawn so that the part `crop` of the oriented picture fills `place` (in the
    // painter's current coordinates), and nothing of it outside `place`.
    void drawJpeg(const QImage& standIn, const JpegEmbedding& jpeg, const itemRec_t& clip, const QRectF& crop,
                  const QRectF& place) {
        if (crop.width() <= 0 || crop.height() <= 0)
            return;
        const ItemBody& b = clip.body;
        painter_.setClipRect(place, Qt::IntersectClip);
        const QTransform toPlace = QTransform::fromTranslate(-crop.left(), -crop.top()) *
                                   QTransform::fromScale(place.width() / crop.width(), place.height() / crop.height()) *
                                   QTransform::fromTranslate(place.left(), place.top());
        painter_.setTransform(orientationTransform(QSize(jpeg.width, jpeg.height), b.flipX, b.flipY, b.quarterTurn) *
                                  toPlace,
                              true);
        painter_.drawImage(QRectF(0, 0, jpeg.width, jpeg.height), standIn);
    }

    const ItemList& document_;
    const OutputLayout& layout_;
    QPainter& painter_;
    const std::vector<CardPlace>* places_;
    RenderView view_;
    double textZoom_ = 0.0;
    CutPictures pictures_;
    std::set<std::int32_t> undecoded_;
    PdfJpegEmbedder* jpegs_ = nullptr;
    std::map<const void*, std::optional<JpegEmbedding>> embeddable_;
};

// Copies the whole of `from`, from where it stands, into `to`.
bool writeAll(QIODevice& from, SafeFileWriter& to) {
    char buffer[1 << 16];
    for (;;) {
        const qint64 got = from.read(buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0 || !to.write(buffer, std::size_t(got)))
            return false;
    }
}

// Whether the document has a JPEG picture that might go into the PDF as it is.
bool hasJpegPictures(const ItemList& document) {
    for (const itemRec_t& record : document)
        if (record.body.kind == ikPicture && record.body.clipShape == pfJpeg && record.stream)
            return true;
    return false;
}

// How many cards along one axis can land on the page: a damaged header may ask for two billion rows
// or a step that goes nowhere. A step of zero or less puts every further card on or before the first
// one, so there is one place; otherwise the cards whose shift takes them past `reach` show nothing.
std::int64_t placesAlong(std::int64_t count, std::int64_t step, std::int64_t reach) {
    if (count <= 1 || step <= 0)
        return std::min<std::int64_t>(count, 1);
    return std::min<std::int64_t>(count, reach / step + 1);
}

// The printed cards of the sheet, at most kMaxCardPlaces of them; a page without cards is one place.
CardPlaces cardPlaces(const OutputLayout& l, const std::string& selection) {
    const QRect page(QPoint(0, 0), l.bitmap);
    CardPlaces out;
    if (!l.cards) {
        out.places.push_back({page, {}});
        return out;
    }
    const std::int64_t left = std::int64_t(l.originX) - l.bleedX, top = std::int64_t(l.originY) - l.bleedY;
    const std::int64_t width = std::int64_t(l.cardWidth) + 2 * std::int64_t(l.bleedX);
    const std::int64_t height = std::int64_t(l.cardHeight) + 2 * std::int64_t(l.bleedY);
    // The strips left of and above the first card stay white.
    const QRect sheet = QRect(QPoint(l.originX, l.originY), page.bottomRight()).intersected(page);
    if (l.rows <= 1 && l.columns <= 1) {
        if (isCardPrinted(selection, 1, 1, l.columns))
            out.places.push_back({sheet, {}});
        return out;
    }
    const std::int64_t stepX = std::int64_t(l.cardWidth) + l.gapX, stepY = std::int64_t(l.cardHeight) + l.gapY;
    const std::int64_t columns = placesAlong(l.columns, stepX, std::int64_t(page.width()) - std::min<std::int64_t>(left, 0));
    const std::int64_t rows = placesAlong(l.rows, stepY, std::int64_t(page.height()) - std::min<std::int64_t>(top, 0));
    for (std::int64_t j = 1; j <= rows; ++j) {
        for (std::int64_t i = 1; i <= columns; ++i) {
            if (!isCardPrinted(selection, int(j), int(i), l.columns))
                continue;
            const std::int64_t dx = cardShiftX(l, i - 1), dy = cardShiftY(l, j - 1);
            // Cut to the page in 64 bits: a card far out must not wrap around onto it.
            const std::int64_t x0 = std::max<std::int64_t>(left + dx, 0), y0 = std::max<std::int64_t>(top + dy, 0);
            const std::int64_t x1 = std::min<std::int64_t>(left + dx + width, page.width());
            const std::int64_t y1 = std::min<std::int64_t>(top + dy + height, page.height());
            if (x1 <= x0 || y1 <= y0)
                continue;
            if (out.places.size() == kMaxCardPlaces) {
                out.leftOut = true;
                return out;
            }
            out.places.push_back({QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), QPoint(int(dx), int(dy))});
        }
    }
    // Overlapping cards (a negative gap) show the later card where they meet, as the printed sheet
    // does: each card is drawn whole, item by item over all cards, so each keeps only its own part.
    if (l.gapX < 0 || l.gapY < 0) {
        std::vector<QRect> whole;
        for (const CardPlace& place : out.places)
            whole.push_back(place.clip.boundingRect());
        for (std::size_t k = 0; k < whole.size(); ++k)
            for (std::size_t m = k + 1; m < whole.size(); ++m)
                if (whole[k].intersects(whole[m]))
                    out.places[k].clip -= whole[m];
    }
    return out;
}

// The pages of a mail merge: each card filled with its own contents and drawn on its own, sheet after
// sheet; the writer puts each page out before the next is begun. False when `progress` cancelled.
bool drawCardSheets(const std::function<bool()>& newPage, PageDrawer& drawer, const std::vector<CardPlace>& places,
                    const VectorPdfOptions& options, const OutputProgress* progress) {
    const int perSheet = int(places.size());
    const int sheets = options.sheetCount ? std::max(0, options.sheetCount(perSheet)) : 1;
    const std::int64_t total = std::int64_t(sheets) * perSheet;
    std::int64_t done = 0;
    if (progress && !progress->step(0, total))
        return false;
    std::vector<CardPlace> one(1);
    for (int sheet = 0; sheet < sheets; ++sheet) {
        if (sheet > 0 && !newPage())
            return false;
        for (int card = 0; card < perSheet; ++card) {
            if (options.fillCard(sheet, card)) {
                one.front() = places[std::size_t(card)];
                drawer.setPlaces(one);
                if (!drawer.drawItems([] { return true; }))
                    return false;
            }
            if (progress && !progress->step(++done, total))
                return false;
        }
    }
    return true;
}

} // namespace

VectorPdfResult drawCardSheetsOn(const ItemList& document, QPainter& painter, const OutputLayout& layout,
                                 const std::function<bool()>& newPage, const VectorPdfOptions& options,
                                 const OutputProgress* progress) {
    VectorPdfResult result;
    const CardPlaces cards = cardPlaces(layout, std::string());
    if (cards.leftOut)
        result.warnings.emplace_back(str(Str::PdfCardsLeftOut));
    PageDrawer drawer(document, layout, painter, cards.places, nullptr);
    const bool going = drawCardSheets(newPage, drawer, cards.places, options, progress);
    result.warnings.insert(result.warnings.end(), drawer.warnings.begin(), drawer.warnings.end());
    result.costs = drawer.costs;
    if (!going)
        result.status = VectorPdfStatus::Cancelled;
    return result;
}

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
    // With JPEGs to put in as they are, Qt's writer draws the page into a scratch file first, which is
    // then copied into the PDF with the JPEGs in place of their stand-ins.
    QTemporaryFile drawn;
    const bool embedding = options.embedJpegs && hasJpegPictures(document) && drawn.open();
    PdfJpegEmbedder jpegs;
    bool going = true;
    {
        QPdfWriter pdf(embedding ? static_cast<QIODevice*>(&drawn) : &device);
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        pdf.setCreator(QStringLiteral("Kelmora Photo Collage"));
        QPainter painter(&pdf);
        const CardPlaces cards = cardPlaces(layout, options.fillCard ? std::string() : options.selection);
        if (cards.leftOut)
            result.warnings.emplace_back(str(Str::PdfCardsLeftOut));
        PageDrawer drawer(document, layout, painter, cards.places, embedding ? &jpegs : nullptr);
        if (options.fillCard) {
            going = drawCardSheets([&pdf] { return pdf.newPage(); }, drawer, cards.places, options, progress);
        } else {
            std::int64_t items = 0;
            for (const itemRec_t& item : document)
                items += isOutputItem(item) ? 1 : 0;
            const std::int64_t perItem = std::int64_t(cards.places.size());
            const std::int64_t total = items * perItem;
            std::int64_t done = 0;
            going = !progress || progress->step(0, total);
            if (going && perItem > 0)
                going = drawer.drawItems([&] { return !progress || progress->step(done += perItem, total); });
        }
        painter.end();
        result.warnings.insert(result.warnings.end(), drawer.warnings.begin(), drawer.warnings.end());
        result.costs = drawer.costs;
    }
    if (!going) {
        // The writer's temporary file goes with it; nothing was renamed.
        device.close();
        result.status = VectorPdfStatus::Cancelled;
        return result;
    }
    if (embedding) {
        drawn.flush();
        const bool copied = jpegs.empty() ? drawn.seek(0) && writeAll(drawn, writer) : jpegs.copyWithJpegs(drawn, writer);
        if (!copied && writer.error().empty()) {
            // Qt's file was not laid out as the copy expects: the page again, every picture from its pixels.
            device.close();
            VectorPdfOptions plain = options;
            plain.embedJpegs = false;
            return writeVectorPdf(document, fileName, plain, progress);
        }
        result.costs.embeddedJpegs = std::int64_t(jpegs.count());
    }
    device.close();
    if (!writer.error().empty() || !writer.commit()) {
        result.status = VectorPdfStatus::WriteFailed;
        result.error = writer.error();
    }
    return result;
}

} // namespace kelmora
