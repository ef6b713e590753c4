/*
 * Moves a page setup between a pageset_t and a document header, in both directions. applyPageSetup
 * writes the orientation, the design type, the quick select, the parsed numbers, the dimension
 * texts, the canvas size, the unit scale and the grid spacing, then, unless quiet, marks the
 * document and refreshes its geometry. The header text holds fourteen dimension texts, each ended
 * by kLineSeparator, followed by any further text, which is carried over. readPageSetup and
 * headerDimensionTexts reverse this by splitting the text back into fields.
 */
#include "pagesetup/HeaderPageSetup.h"

#include "pagesetup/CanvasGridlines.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/Measurement.h"
#include "settings/QtText.h"

#include <cstdlib>
#include <limits>

namespace kelmora {

namespace {

// The header's twelve page values, in order, hold these dimension texts; rows and columns are counts.
constexpr int kPageValueTexts[12] = {
    textPaperWidth,  textPaperHeight,  textCardWidth, textCardHeight, textLeftMargin, textTopMargin,
    textRightMargin, textBottomMargin, textRowGap,    textColumnGap,  textSpareA,     textSpareB,
};

// What a header text holds after its dimension texts (a document's mail merge): kept when the page
// setup changes.
std::u16string textAfterDimensions(const itemRec_t& header) {
    // Skips kDimensionTextCount separators and returns what follows the last one; a text with
    // fewer separators gives an empty tail.
    const std::u16string text = getText(header);
    std::size_t at = 0;
    for (int n = 0; n < kDimensionTextCount; ++n) {
        at = text.find(kLineSeparator, at);
        if (at == std::u16string::npos)
            return {};
        ++at;
    }
    return text.substr(at);
}

std::u16string headerText(const miry_t& record) {
    std::u16string text;
    for (int n = 1; n <= kDimensionTextCount; ++n) {
        text += toU16(record.text(n));
        // Every text ends with a separator, the last one included, so textAfterDimensions finds
        // the tail after the fourteenth.
        text += kLineSeparator;
    }
    return text;
}

void storeNumbers(HeaderBody& h, const miry_t& record, std::int32_t unit) {
    for (int k = 0; k < 12; ++k)
        if (const Measurement m = parseMeasurement(record.text(kPageValueTexts[k]), unit); m.ok)
            h.pageValue[k] = m.value;
    // Rows go to pageCount1 and columns to pageCount2; a count that does not read keeps its old
    // value.
    if (const auto rows = wholeNumber(record.rows))
        h.pageCount1 = *rows;
    if (const auto columns = wholeNumber(record.columns))
        h.pageCount2 = *columns;
    h.doubleHeight = record.rowFold;
    h.doubleWidth = record.columnFold;
}

// The canvas is one card for the card types, doubled in the direction of a fold; the paper otherwise.
void setCanvasSize(HeaderBody& h) {
    if (designsOneCard(h.designType)) {
        // pageValue[2] and [3] hold the card width and height, by kPageValueTexts. A card 4 wide
        // with a column fold gives a canvas 8 wide.
        h.pageWidth = h.doubleWidth ? h.pageValue[2] * 2 : h.pageValue[2];
        h.pageHeight = h.doubleHeight ? h.pageValue[3] * 2 : h.pageValue[3];
    } else {
        h.pageWidth = h.pageValue[0];
        h.pageHeight = h.pageValue[1];
    }
}

// The canvas origin is kept in units; rescaling it keeps the canvas at the same place on the screen.
void changeUnit(HeaderBody& h, std::int32_t unit, const ScreenResolution& screen) {
    const double oldScaleX = h.unitScaleX;
    const double oldScaleY = h.unitScaleY;
    const PointF scale = unitScale(unit, screen);
    h.units = unit;
    h.unitScaleX = scale.x;
    h.unitScaleY = scale.y;
    // Example: pageLeft 10 at an old scale of 2, with a new scale of 4, becomes 5, so pageLeft ×
    // scale stays 20.
    h.pageLeft = h.pageLeft * oldScaleX / scale.x;
    h.pageTop = h.pageTop * oldScaleY / scale.y;
}

} // namespace

void applyPageSetup(ItemList& document, const pageset_t& setup, DesignType designType, bool quiet,
                    const GridDensities& gridDensities, const WindowRefresh& refresh) {
    itemRec_t* header = document.header();
    const std::int32_t unit = setup.MeasuringUnit;
    if (!header || !isMeasuringUnit(unit))
        return;
    HeaderBody& h = header->header;
    const miry_t& record = setup.unitRecord(unit);

    h.pageSet0 = setup.Orientation;
    h.designType = designType;
    h.pageSet1 = record.quickSelect;
    storeNumbers(h, record, unit);
    // textAfterDimensions reads the old text before setText replaces it.
    setText(*header, headerText(record) + textAfterDimensions(*header));
    // This must follow storeNumbers, because it reads the pageValue entries and fold flags just
    // written.
    setCanvasSize(h);
    changeUnit(h, unit, document.screen());
    // The densities are indexed by unit - 1, and the unit was checked above.
    h.gridSpacingX = gridDensities[unit - 1].x;
    h.gridSpacingY = gridDensities[unit - 1].y;

    if (quiet)
        return;
    h.modified = 1;
    updateHeaderGeometry(*header);
    extendGridlines(document);
    if (refresh)
        refresh(document);
}

std::array<QString, kDimensionTextCount> headerDimensionTexts(const itemRec_t& header) {
    std::array<QString, kDimensionTextCount> texts;
    const std::u16string text = getText(header); // stops at the terminator and the scan limit
    std::size_t start = 0;
    for (QString& field : texts) {
        // start passes the text size only after a separator at the very end. For "a|b|", the
        // fields are a, b and an empty third one, then the loop stops and the rest stay empty.
        if (start > text.size())
            break;
        std::size_t end = text.find(kLineSeparator, start);
        if (end == std::u16string::npos)
            end = text.size();
        field = toQString(std::u16string_view(text).substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

DesignType readPageSetup(const itemRec_t& header, pagesetArr_t& working) {
    const HeaderBody& h = header.header;
    if (!isDesignType(h.designType))
        return 0;
    if (!isMeasuringUnit(h.units))
        return h.designType;
    // Only the entry of the header's design type, and in it the record of the header's unit,
    // change; the other records keep their working values.
    pageset_t& setup = working[h.designType - 1];
    setup.MeasuringUnit = h.units;
    setup.Orientation = h.pageSet0;
    miry_t& record = setup.unitRecord(h.units);
    record.quickSelect = h.pageSet1;
    record.rowFold = h.doubleHeight;
    record.columnFold = h.doubleWidth;
    const auto texts = headerDimensionTexts(header);
    for (int n = 1; n <= kDimensionTextCount; ++n)
        record.text(n) = texts[n - 1];
    return h.designType;
}

} // namespace kelmora
