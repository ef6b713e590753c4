/*
 * Converts between label products, measured in points, and the dimension texts of a page setup's
 * unit record. productRecord derives the twelve texts from the product's grid. productSetup puts
 * that record into a setup and makes its unit the one in use. recognizeProduct goes the other way:
 * it filters the library by label size, then rebuilds each candidate's record in the setup's unit
 * and compares it with the typed one.
 */
#include "pagesetup/ProductSetup.h"

#include "pagesetup/Measurement.h"
#include "settings/NumberText.h"

#include <cmath>

namespace kelmora {

namespace {

// 72 points to the inch and 72 / 25.4, about 2.835, to the millimetre. Any unit other than inches
// is treated as millimetres here.
double pointsPerUnit(std::int32_t unit) {
    return unit == unitInches ? 72.0 : 72.0 / 25.4;
}

// Units other than inches and millimetres, such as pixels, fall back to the product's own unit.
std::int32_t ownUnit(const LabelProduct& product, std::int32_t unit) {
    return unit == unitInches || unit == unitMillimeters ? unit : product.unit;
}

// The twelve compared dimensions of a record (texts 1-12), numbers in the record's unit.
bool sameSheet(const miry_t& typed, const miry_t& product, std::int32_t unit) {
    for (int n = textPaperWidth; n <= textColumnGap; ++n) {
        // Rows and columns are compared as whole numbers, and every other text as a parsed length
        // within 0.001.
        if (n == textRows || n == textColumns) {
            if (comparableWholeNumber(typed.text(n)) != comparableWholeNumber(product.text(n)))
                return false;
            continue;
        }
        const Measurement a = parseMeasurement(typed.text(n), unit);
        const Measurement b = parseMeasurement(product.text(n), unit);
        if (!a.ok || !b.ok || std::abs(a.value - b.value) > 0.001)
            return false;
    }
    // A record with a row or column fold never matches a product.
    return typed.rowFold == 0 && typed.columnFold == 0;
}

} // namespace

DesignType productDesignType(const LabelProduct& product) {
    const QStringList& c = product.categories;
    // The order matters: "business-card" is tested before "card". A product in both "card" and
    // "label" stays among labels.
    if (c.contains(QLatin1String("business-card")))
        return designBusinessCards;
    if (product.shape == LabelShape::Cd || c.contains(QLatin1String("media")))
        return designCdDvdLabels;
    if ((c.contains(QLatin1String("card")) || c.contains(QLatin1String("photo"))) &&
        !c.contains(QLatin1String("label")))
        return designPostcards;
    return designLabels;
}

QString lengthText(double points, std::int32_t unit) {
    return trimmedDecimal(points / pointsPerUnit(unit), 4);
}

miry_t productRecord(const LabelProduct& product, std::int32_t unit) {
    unit = ownUnit(product, unit);
    const LabelGrid& g = product.grid;
    auto text = [unit](double points) { return lengthText(points, unit); };
    miry_t r;
    r.quickSelect = -1;
    r.paperWidth = text(product.paperWidth);
    r.paperHeight = text(product.paperHeight);
    r.cardWidth = text(product.width);
    r.cardHeight = text(product.height);
    r.leftMargin = text(g.x0);
    r.topMargin = text(g.y0);
    // The right margin is the paper width minus the last column's right edge, clamped to zero. For
    // example: 612 − (13.5 + 2 × 198 + 189) = 13.5.
    r.rightMargin = text(std::max(0.0, product.paperWidth - (g.x0 + (g.nx - 1) * g.dx + product.width)));
    r.bottomMargin = text(std::max(0.0, product.paperHeight - (g.y0 + (g.ny - 1) * g.dy + product.height)));
    r.rows = QString::number(g.ny);
    r.columns = QString::number(g.nx);
    // A gap is the pitch minus the label size. With one row or one column it is written as 0.
    r.rowGap = text(g.ny > 1 ? g.dy - product.height : 0.0);
    r.columnGap = text(g.nx > 1 ? g.dx - product.width : 0.0);
    r.spareA = r.spareB = product.name();
    return r;
}

pageset_t productSetup(const LabelProduct& product, const pageset_t& base) {
    pageset_t setup = base;
    setup.MeasuringUnit = product.unit;
    // Square paper counts as portrait.
    setup.Orientation = product.paperWidth > product.paperHeight ? orientationLandscape : orientationPortrait;
    setup.unitRecord(product.unit) = productRecord(product, product.unit);
    return setup;
}

int recognizeProduct(const ProductLibrary& library, const pageset_t& setup, DesignType type) {
    const std::int32_t unit = setup.MeasuringUnit;
    // Pixel setups and unknown units are never recognised.
    if (unit != unitMillimeters && unit != unitInches)
        return -1;
    const miry_t& typed = setup.unitRecord(unit);
    // The label size first: it tells most products apart without writing their records.
    const Measurement width = parseMeasurement(typed.cardWidth, unit);
    const Measurement height = parseMeasurement(typed.cardHeight, unit);
    if (!width.ok || !height.ok)
        return -1;
    // Converts the product's points to the unit in use. This cheap size test skips building a
    // record for most products.
    auto near = [unit](double points, double value) { return std::abs(points / pointsPerUnit(unit) - value) < 0.001; };
    int first = -1;
    for (std::size_t i = 0; i < library.products.size(); ++i) {
        const LabelProduct& product = library.products[i];
        if (!near(product.width, width.value) || !near(product.height, height.value) ||
            productDesignType(product) != type || !sameSheet(typed, productRecord(product, unit), unit))
            continue;
        // A product named in spareA wins at once. An empty spareA never matches a name, so the
        // first product with the same sheet is returned.
        if (!typed.spareA.isEmpty() && typed.spareA == product.name())
            return int(i);
        if (first < 0)
            first = int(i);
    }
    return first;
}

} // namespace kelmora
