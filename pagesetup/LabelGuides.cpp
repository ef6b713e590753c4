/*
 * Builds the outlines of label products to draw over the page: solid lines for the label edges and
 * dotted lines for their safe margins. Product sizes are in points and are scaled to the document
 * unit. documentLabelGuides finds the product that matches the document header and caches the
 * answer. installLabelGuides registers a painter that maps each outline point to the canvas
 * through pagePoint and draws it as a polyline: one label at the origin for one-card types, and
 * the whole sheet grid for the others.
 */
#include "pagesetup/LabelGuides.h"

#include "pagesetup/DesignTypes.h"
#include "pagesetup/HeaderPageSetup.h"
#include "pagesetup/ProductCatalogue.h"
#include "pagesetup/ProductSetup.h"
#include "render/Canvas.h"
#include "render/PaintPipeline.h"

#include <algorithm>
#include <cmath>

namespace kelmora {

namespace {

constexpr int kCornerSteps = 8;                  // straight pieces per rounded corner
constexpr int kEllipseSteps = 96;

void addEllipse(std::vector<GuideOutline>& out, QPointF centre, double rx, double ry, bool dotted) {
    if (rx <= 0.0 || ry <= 0.0)
        return;
    GuideOutline outline{{}, dotted};
    // i runs up to kEllipseSteps inclusive, so the last point (angle 2π) repeats the first and the
    // polyline closes.
    for (int i = 0; i <= kEllipseSteps; ++i) {
        const double a = 2.0 * M_PI * i / kEllipseSteps;
        outline.points.push_back({centre.x() + rx * std::cos(a), centre.y() + ry * std::sin(a)});
    }
    out.push_back(std::move(outline));
}

void addRoundedRect(std::vector<GuideOutline>& out, QRectF box, double radius, bool dotted) {
    if (box.width() <= 0.0 || box.height() <= 0.0)
        return;
    // The radius is limited to half the shorter side: a 10 × 4 box with radius 3 uses 2.
    radius = std::clamp(radius, 0.0, std::min(box.width(), box.height()) / 2);
    GuideOutline outline{{}, dotted};
    // The corner centres go top-right, bottom-right, bottom-left, top-left. Each corner sweeps a
    // quarter turn starting at (corner - 1) × 90°, so corner 0 runs from -90° to 0°. The straight
    // sides come from joining one arc's end to the next arc's start, and a radius of 0 gives a
    // plain rectangle.
    const QPointF centres[] = {{box.right() - radius, box.top() + radius},
                               {box.right() - radius, box.bottom() - radius},
                               {box.left() + radius, box.bottom() - radius},
                               {box.left() + radius, box.top() + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kCornerSteps; ++i) {
            const double a = M_PI / 2 * (corner - 1) + M_PI / 2 * i / kCornerSteps;
            outline.points.push_back(
                {centres[corner].x() + radius * std::cos(a), centres[corner].y() + radius * std::sin(a)});
        }
    }
    // The first point is repeated to close the outline.
    outline.points.push_back(outline.points.front());
    out.push_back(std::move(outline));
}

void addLabel(std::vector<GuideOutline>& out, const LabelProduct& p, QPointF at, double perPoint) {
    const double w = p.width * perPoint, h = p.height * perPoint, m = p.safeMargin * perPoint;
    const QPointF centre(at.x() + w / 2, at.y() + h / 2);
    switch (p.shape) {
    case LabelShape::Rectangle:
        if (p.cornerRadius > 0.0)
            addRoundedRect(out, QRectF(at, QSizeF(w, h)), p.cornerRadius * perPoint, false);
        if (m > 0.0)
            addRoundedRect(out, QRectF(at, QSizeF(w, h)).adjusted(m, m, -m, -m),
                           std::max(0.0, p.cornerRadius * perPoint - m), true);
        break;
    case LabelShape::Round:
    case LabelShape::Ellipse:
        addEllipse(out, centre, w / 2, h / 2, false);
        // A margin of at least half the width or height makes a radius non-positive, and
        // addEllipse then skips that outline.
        addEllipse(out, centre, w / 2 - m, h / 2 - m, true);
        break;
    case LabelShape::Cd: {
        // The disc uses the larger side as its diameter. The margin rings lie inside the disc edge
        // and outside the hole.
        const double r = std::max(w, h) / 2, hole = p.holeRadius * perPoint;
        addEllipse(out, centre, r, r, false);
        addEllipse(out, centre, hole, hole, false);
        if (m > 0.0) {
            addEllipse(out, centre, r - m, r - m, true);
            addEllipse(out, centre, hole + m, hole + m, true);
        }
        break;
    }
    }
}

} // namespace

std::vector<GuideOutline> labelGuides(const LabelProduct& product, std::int32_t unit, bool wholeSheet) {
    // 72 points make 1 inch or 25.4 mm. Every unit other than inches is scaled as millimetres.
    const double perPoint = unit == unitInches ? 1.0 / 72.0 : 25.4 / 72.0;
    std::vector<GuideOutline> out;
    if (!wholeSheet) {
        addLabel(out, product, {0.0, 0.0}, perPoint);
        return out;
    }
    const LabelGrid& g = product.grid;
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i)
            addLabel(out, product, {(g.x0 + i * g.dx) * perPoint, (g.y0 + j * g.dy) * perPoint}, perPoint);
    return out;
}

int headerProduct(const ProductLibrary& library, const itemRec_t& header) {
    const HeaderBody& h = header.header;
    // Pixel units and invalid types match no product (-1).
    if (!isDesignType(h.designType) || (h.units != unitMillimeters && h.units != unitInches))
        return -1;
    // Builds a throwaway setup from the header, filling no working set, so that recognizeProduct
    // compares the header's own texts and folds.
    pageset_t setup;
    setup.MeasuringUnit = h.units;
    setup.Orientation = h.pageSet0;
    miry_t& record = setup.unitRecord(h.units);
    const auto texts = headerDimensionTexts(header);
    for (int n = 1; n <= kDimensionTextCount; ++n)
        record.text(n) = texts[std::size_t(n - 1)];
    record.rowFold = h.doubleHeight;
    record.columnFold = h.doubleWidth;
    return recognizeProduct(library, setup, h.designType);
}

std::vector<GuideOutline> documentLabelGuides(const itemRec_t& header, bool wholeSheet) {
    // A setup chosen from a product names it (brand and part) in its spare text: only then is the
    // library needed. Older documents hold a number or nothing there.
    const auto texts = headerDimensionTexts(header);
    const QString& named = texts[textSpareA - 1];
    // The product library is read only when the spare text contains a letter.
    if (!std::any_of(named.begin(), named.end(), [](QChar c) { return c.isLetter(); }))
        return {};
    startReadingProducts();
    const auto catalogue = readyProducts();
    // When readyProducts gives no catalogue, no guides are drawn.
    if (!catalogue)
        return {};
    // The recognition compares every product: keep its answer while the page setup stays the same.
    static QString lastKey;
    static int lastProduct = -1;
    static const ProductCatalogue* lastCatalogue = nullptr;
    const HeaderBody& h = header.header;
    // The key joins the design type, the unit and all fourteen texts, so any change to them, or a
    // different catalogue, runs the recognition again.
    QString key = QString::number(h.designType) + QLatin1Char('/') + QString::number(h.units);
    for (const QString& text : texts)
        key += QLatin1Char('/') + text;
    if (key != lastKey || lastCatalogue != catalogue.get()) {
        lastKey = key;
        lastCatalogue = catalogue.get();
        lastProduct = headerProduct(catalogue->library, header);
    }
    if (lastProduct < 0)
        return {};
    // lastProduct is an index into library.products, and it is checked non-negative above.
    return labelGuides(catalogue->library.products[std::size_t(lastProduct)], h.units, wholeSheet);
}

void installLabelGuides() {
    setPageGuidePainter([](Canvas& canvas, const RenderView& view,
                           const std::function<QPoint(double, double)>& pagePoint) {
        const itemRec_t* header = view.document ? view.document->header() : nullptr;
        if (!header)
            return;
        const std::vector<GuideOutline> guides =
            documentLabelGuides(*header, !designsOneCard(header->header.designType));
        if (guides.empty())
            return;
        // With a clear brush the outlines are drawn but not filled.
        canvas.setClearBrush();
        for (const GuideOutline& outline : guides) {
            if (outline.dotted)
                canvas.setDottedPen(kLabelGuideColour, view.background);
            else
                canvas.setSolidPen(1, kLabelGuideColour);
            std::vector<QPoint> points;
            points.reserve(outline.points.size());
            for (const QPointF& p : outline.points)
                points.push_back(pagePoint(p.x(), p.y()));
            canvas.polyline(points);
        }
    });
}

} // namespace kelmora
