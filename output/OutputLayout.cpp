/*
 * Computes where and how large a document is drawn for print, preview and exact export.
 * outputLayout picks the output resolution and the physical sheet for the mode, takes the printer
 * offsets off both sides to get the bitmap, derives the screen-to-output scale, then places the
 * document origin by design type and, for card designs, the card grid. Lengths in the header are
 * in the document's unit (pixels, millimetres or inches) and become inches through Inches before
 * they are multiplied by an output resolution. PreviewSize, sheetSize and paperInches follow the
 * same unit rules, and cardShiftX/Y turn the unrounded card step into each card's position.
 */
#include "output/OutputLayout.h"

#include "core/DesignTypeCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace kelmora {

namespace {

// The unit codes of the header's units field. Any other code is handled as inches by
// Inches::convert and by the inch branch of PreviewSize.
constexpr std::int32_t kUnitPixels = 1;
constexpr std::int32_t kUnitMillimeters = 2;
constexpr std::int32_t kUnitInches = 3;
// pageSet0 value that swaps the sides of the fallback sheet.
constexpr std::int32_t kLandscape = 2;

// Fallback sheets at 300 pixels per inch.
constexpr QSize kLetterAt300(2550, 3300);
constexpr QSize kA4At300(2480, 3508);

// Rejects NaN, infinities, zero and negatives; it is checked before dividing by a screen
// resolution and before trusting a paper size.
bool usable(double v) {
    return std::isfinite(v) && v > 0.0;
}

int clampSide(std::int32_t side) {
    return std::clamp(side, kPreviewMinSide, kPreviewMaxSide);
}

// A page length in inches; horizontal lengths use the screen's X resolution and vertical ones (and,
// as the page setup has always measured them, both gaps) its Y resolution.
struct Inches {
    // The header's unit code; `screen` is a reference, so an Inches must not outlive the
    // resolution it was built from.
    std::int32_t units;
    const ScreenResolution& screen;

    double horizontal(double length) const { return convert(length, screen.dpiX); }
    double vertical(double length) const { return convert(length, screen.dpiY); }

    // Pixels are divided by the screen resolution (0 when that resolution is unusable),
    // millimetres by kMmPerInch, and anything else is already inches. Example: 192 px at 96 dpi
    // gives 2 inches.
    double convert(double length, double screenPpi) const {
        if (units == kUnitPixels)
            return usable(screenPpi) ? length / screenPpi : 0.0;
        if (units == kUnitMillimeters)
            return length / kMmPerInch;
        return length;
    }
};

// A damaged margin can ask for any origin; one this far out already shows nothing of the card, and
// keeping it there leaves room for the arithmetic that follows.
constexpr std::int64_t kFarthest = std::int64_t(1) << 30;

// Card designs start at their margins; digital images at the bitmap's corner; every other sheet so
// that document point (0, 0) lands on the paper's corner.
void placeOrigin(OutputLayout& layout, std::int32_t type, const HeaderBody& h, const Inches& inches) {
    // Origin = margin in inches × output ppi, rounded half-even, less the printer offset, then
    // clamped to ±kFarthest. Example: a 0.5-inch margin at 300 ppi with offset 50 gives 150 − 50 =
    // 100.
    if (designsOneCard(type)) {
        const auto origin = [](double ppi, double margin, std::int32_t offset) {
            return std::int32_t(std::clamp<std::int64_t>(std::int64_t(roundHalfEven(ppi * margin)) - offset,
                                                         -kFarthest, kFarthest));
        };
        layout.originX = origin(layout.ppiX, inches.horizontal(h.pageValue[4]), layout.offsetX);
        layout.originY = origin(layout.ppiY, inches.vertical(h.pageValue[5]), layout.offsetY);
    } else if (type == 9) {
        // This type ignores the printer offsets, so its origin stays at (0, 0) even in print mode.
        layout.originX = 0;
        layout.originY = 0;
    } else {
        // The bitmap begins at the printable area, which lies offset pixels in from the paper's
        // corner, so shifting back by the offset puts point (0, 0) on that corner.
        layout.originX = -layout.offsetX;
        layout.originY = -layout.offsetY;
    }
}

void placeCards(OutputLayout& layout, const HeaderBody& h, const Inches& inches) {
    layout.cards = true;
    std::int32_t columns = h.pageCount2;
    std::int32_t rows = h.pageCount1;
    double cardWidth = h.pageValue[2];
    double cardHeight = h.pageValue[3];
    // A fold halves the count by integer division (5 columns become 2) and doubles the card.
    // Example: 4 columns of 2-inch cards become 2 columns of 4-inch cards. A single row or column
    // is left as it is.
    if (h.doubleWidth && columns > 1) {
        columns /= 2;
        cardWidth *= 2;
    }
    if (h.doubleHeight && rows > 1) {
        rows /= 2;
        cardHeight *= 2;
    }
    layout.columns = columns;
    layout.rows = rows;
    // Card and gap sizes are rounded one by one here; stepX/stepY keep the unrounded sum for
    // positioning.
    layout.cardWidth = roundHalfEven(layout.ppiX * inches.horizontal(cardWidth));
    layout.cardHeight = roundHalfEven(layout.ppiY * inches.vertical(cardHeight));
    // The column gap is a horizontal length, but pixel pages have always converted it with the
    // screen's vertical resolution; screens have square pixels, so this matters only in theory.
    layout.gapX = roundHalfEven(layout.ppiX * inches.vertical(h.pageValue[9]));
    layout.gapY = roundHalfEven(layout.ppiY * inches.vertical(h.pageValue[8]));
    // Bleed is half the gap, but no more than the origin's distance from the bitmap edge, and zero
    // without a gap. Example: gap 40 with origin 30 gives 20; with origin 10 it gives 10.
    const auto bleed = [](int origin, int gap) {
        return gap > 0 ? int(std::min<std::int64_t>(std::llabs(origin), gap / 2)) : 0;
    };
    layout.bleedX = bleed(layout.originX, layout.gapX);
    layout.bleedY = bleed(layout.originY, layout.gapY);
    // placeOrigin must already have run, since the bleed above reads originX/originY.
    layout.stepX = layout.ppiX * (inches.horizontal(cardWidth) + inches.vertical(h.pageValue[9]));
    layout.stepY = layout.ppiY * (inches.vertical(cardHeight) + inches.vertical(h.pageValue[8]));
}

// Multiplies the unrounded step by the index and rounds once. When the step is zero, negative or
// not finite, or the product exceeds 1e15, it falls back to the rounded card + gap times the
// index. Example: step 236.22, index 10 gives 2362, where 236 × 10 would give 2360.
std::int64_t cardShift(double exactStep, std::int64_t roundedStep, std::int64_t index) {
    const double shift = exactStep * double(index);
    if (!std::isfinite(exactStep) || exactStep <= 0.0 || std::abs(shift) > 1e15)
        return roundedStep * index;
    return std::llround(shift);
}

} // namespace

std::int64_t cardShiftX(const OutputLayout& layout, std::int64_t index) {
    return cardShift(layout.stepX, std::int64_t(layout.cardWidth) + layout.gapX, index);
}

std::int64_t cardShiftY(const OutputLayout& layout, std::int64_t index) {
    return cardShift(layout.stepY, std::int64_t(layout.cardHeight) + layout.gapY, index);
}

// The paper from pageValue[0] and [1]; if either side is unusable, the canvas size is used
// unchecked.
SheetSize sheetSize(const HeaderBody& h) {
    SheetSize sheet{h.pageValue[0], h.pageValue[1]};
    if (!usable(sheet.width) || !usable(sheet.height))
        sheet = {h.pageWidth, h.pageHeight};
    return sheet;
}

bool isCardPrinted(const std::string& selection, int row, int column, int columns) {
    // Counted row by row in 64 bits: row 2, column 3 of 4 columns gives 8 − 4 + 3 = 7. Row 0 or
    // column 0 gives an index below 1, which prints.
    const std::int64_t index = std::int64_t(row) * columns - columns + column; // 1-based
    if (index < 1 || index > std::int64_t(selection.size()))
        return true;
    // Only a lowercase 'x' leaves a card out; any other character prints it.
    return selection[std::size_t(index - 1)] != 'x';
}

PreviewDimensions PreviewSize(const ItemList& document) {
    PreviewDimensions preview;
    const itemRec_t* header = document.header();
    // Without a header the defaults of PreviewDimensions stand: 200 ppi and 1600 × 1600.
    if (!header)
        return preview;
    const HeaderBody& h = header->header;
    const SheetSize sheet = sheetSize(h);
    const ScreenResolution& screen = document.screen();
    // Pixel pages keep the screen resolution, and the preview is as many pixels as the sheet,
    // clamped.
    if (h.units == kUnitPixels) {
        preview.ppiX = screen.dpiX;
        preview.ppiY = screen.dpiY;
        preview.width = clampSide(roundHalfEven(sheet.width));
        preview.height = clampSide(roundHalfEven(sheet.height));
    } else if (h.units == kUnitMillimeters) {
        preview.width = clampSide(roundHalfEven(sheet.width / kMmPerInch * kPreviewPpi));
        preview.height = clampSide(roundHalfEven(sheet.height / kMmPerInch * kPreviewPpi));
    } else if (!(sheet.width >= 2.0) || !(sheet.height >= 2.0)) {
        const QSize fallback = h.units == kUnitInches ? kLetterAt300 : kA4At300;
        const bool landscape = h.pageSet0 == kLandscape;
        preview.width = landscape ? fallback.height() : fallback.width();
        preview.height = landscape ? fallback.width() : fallback.height();
        preview.fallbackSheet = true;
    } else {
        // Example: an 8.5 × 11 inch sheet gives 1700 × 2200.
        preview.width = clampSide(roundHalfEven(sheet.width * kPreviewPpi));
        preview.height = clampSide(roundHalfEven(sheet.height * kPreviewPpi));
    }
    return preview;
}

OutputLayout outputLayout(const ItemList& document, OutputMode mode, const ScreenResolution& screen,
                          const PrinterPage& printer) {
    OutputLayout layout;
    const itemRec_t* header = document.header();
    QSize physical;
    switch (mode) {
    case OutputMode::Print:
        layout.ppiX = printer.dpiX;
        layout.ppiY = printer.dpiY;
        layout.offsetX = printer.offsetX;
        layout.offsetY = printer.offsetY;
        physical = QSize(printer.physicalWidth, printer.physicalHeight);
        break;
    case OutputMode::Preview: {
        const PreviewDimensions preview = PreviewSize(document);
        layout.ppiX = preview.ppiX;
        layout.ppiY = preview.ppiY;
        physical = QSize(preview.width, preview.height);
        // Pixel pages are previewed at twice their size: a 96-dpi screen gives 192 ppi and a scale
        // of 2.
        if (header && header->header.units == kUnitPixels) {
            layout.ppiX *= 2;
            layout.ppiY *= 2;
            physical *= 2;
        }
        break;
    }
    case OutputMode::Exact: {
        layout.ppiX = screen.dpiX;
        layout.ppiY = screen.dpiY;
        // 1 × 1 without a header; otherwise the sheet is converted to pixels at the screen
        // resolution, with each side at least 1.
        physical = QSize(1, 1);
        if (header) {
            const HeaderBody& h = header->header;
            const SheetSize sheet = sheetSize(h);
            const auto side = [&](double length, double ppi) {
                if (h.units == kUnitPixels)
                    return std::max(1, roundHalfEven(length));
                if (h.units == kUnitMillimeters)
                    return std::max(1, roundHalfEven(length / kMmPerInch * ppi));
                return std::max(1, roundHalfEven(length * ppi));
            };
            physical = QSize(side(sheet.width, layout.ppiX), side(sheet.height, layout.ppiY));
        }
        break;
    }
    }
    // The subtraction is done in 64 bits and clamped to 0..INT32_MAX, so offsets larger than half
    // the sheet give an empty bitmap rather than a negative one. Example: 2550 − 2 × 75 = 2400.
    const std::int64_t width = std::int64_t(physical.width()) - 2 * std::int64_t(layout.offsetX);
    const std::int64_t height = std::int64_t(physical.height()) - 2 * std::int64_t(layout.offsetY);
    layout.bitmap = QSize(int(std::clamp<std::int64_t>(width, 0, INT32_MAX)),
                          int(std::clamp<std::int64_t>(height, 0, INT32_MAX)));
    // Example: printing at 300 ppi from a 96-dpi screen gives a scale of 3.125; an unusable screen
    // resolution gives 1.
    layout.scaleX = usable(screen.dpiX) ? layout.ppiX / screen.dpiX : 1.0;
    layout.scaleY = usable(screen.dpiY) ? layout.ppiY / screen.dpiY : 1.0;

    if (!header) {
        // Without a header the origin only cancels the offsets, and no cards are set.
        layout.originX = -layout.offsetX;
        layout.originY = -layout.offsetY;
        return layout;
    }
    const HeaderBody& h = header->header;
    // A negative type code is handled as its absolute value, capped at INT32_MAX.
    const std::int32_t type = std::int32_t(std::min<std::int64_t>(std::llabs(h.designType), INT32_MAX));
    const Inches inches{h.units, screen};
    // The origin comes first because placeCards derives the bleed from it.
    placeOrigin(layout, type, h, inches);
    if (designsOneCard(type))
        placeCards(layout, h, inches);
    return layout;
}

std::optional<QSizeF> paperInches(const ItemList& document) {
    const itemRec_t* header = document.header();
    if (!header)
        return std::nullopt;
    const HeaderBody& h = header->header;
    const SheetSize sheet = sheetSize(h);
    const ScreenResolution& screen = document.screen();
    QSizeF inches(sheet.width, sheet.height);
    // A zero screen resolution gives infinity or NaN here, and a negative one gives a negative
    // size; the check below rejects both.
    if (h.units == kUnitPixels)
        inches = QSizeF(sheet.width / screen.dpiX, sheet.height / screen.dpiY);
    else if (h.units == kUnitMillimeters)
        inches = QSizeF(sheet.width / kMmPerInch, sheet.height / kMmPerInch);
    // Rejects sides that are zero, negative, NaN or infinite; only then are the sides clamped.
    if (!(inches.width() > 0.0) || !(inches.height() > 0.0) || !std::isfinite(inches.width()) ||
        !std::isfinite(inches.height()))
        return std::nullopt;
    // PDF pages are at most 200 inches on a side.
    return QSizeF(std::clamp(inches.width(), 0.01, 200.0), std::clamp(inches.height(), 0.01, 200.0));
}

} // namespace kelmora
