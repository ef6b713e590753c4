#pragma once
// Where a document's page lands on an output bitmap: the output resolution and the bitmap size of each
// output mode (print, preview, exact export), the scale from screen pixels to output pixels, the origin
// of the document on the bitmap per design type, and the cards of a card sheet with their gaps and the
// bleed that is copied with each card.

#include "core/Geometry.h"
#include "core/ItemBody.h"
#include "core/ItemList.h"
#include "core/ItemRecord.h"

#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <string>

namespace kelmora {

enum class OutputMode : int {
    Print = 0,
    Preview = 1,
    Exact = 2,
};

// What the printer reports, in device pixels: its resolution, the unprintable left and top margins
// (physical offsets) and the whole sheet.
struct PrinterPage {
    double dpiX = 300.0;
    double dpiY = 300.0;
    int offsetX = 0;
    int offsetY = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
};

// The preview's resolution and size, also the basis of the exact export's size.
struct PreviewDimensions {
    double ppiX = 200.0;
    double ppiY = 200.0;
    int width = 1600;
    int height = 1600;
    // The page was narrower or lower than 2 inches, so a whole Letter or A4 sheet stands in for it.
    bool fallbackSheet = false;
    friend bool operator==(const PreviewDimensions&, const PreviewDimensions&) = default;
};

constexpr double kPreviewPpi = 200.0;
constexpr int kPreviewMinSide = 10;
constexpr int kPreviewMaxSide = 32000;

// The preview at 200 pixels per inch (pixel pages at the screen's resolution), with a fallback sheet
// for inch pages smaller than 2 inches; each side 10..32000. Without a header, 200 ppi and 1600 × 1600.
PreviewDimensions PreviewSize(const ItemList& document);

// The sheet of a document in its own unit: the paper of its page setup; documents that carry no paper
// size (made before page setups existed) use their canvas.
struct SheetSize {
    double width = 0.0;
    double height = 0.0;
};
SheetSize sheetSize(const HeaderBody& header);

// A card of `selection` (one character per card, row by row) is printed unless its character is "x";
// positions past the end are printed. `row` and `column` count from 1.
bool isCardPrinted(const std::string& selection, int row, int column, int columns);

struct OutputLayout {
    double ppiX = 96.0; // output pixels per inch
    double ppiY = 96.0;
    QSize bitmap;    // physical size less twice the offsets; may be empty for a degenerate printer
    int offsetX = 0; // physical offsets (print only)
    int offsetY = 0;
    double scaleX = 1.0; // output pixels per screen pixel
    double scaleY = 1.0;
    int originX = 0; // where document point (0, 0) lands on the bitmap
    int originY = 0;

    // Cards (card designs only): rows and columns after halving for folds, the card and gap sizes in
    // output pixels and the bleed copied around each card.
    bool cards = false;
    int rows = 1;
    int columns = 1;
    int cardWidth = 0;
    int cardHeight = 0;
    int gapX = 0;
    int gapY = 0;
    int bleedX = 0;
    int bleedY = 0;
    // The distance from one card to the next before rounding (output pixels). Each card stands at the
    // rounded multiple of it, so that rounding the card and the gap apart does not add up along a row
    // (a label sheet of ten rows would drift by several tenths of a millimetre). 0: card + gap.
    double stepX = 0.0;
    double stepY = 0.0;
};

// How far card `index` (0 the first) of a row or a column stands from the first one, in output pixels.
std::int64_t cardShiftX(const OutputLayout& layout, std::int64_t index);
std::int64_t cardShiftY(const OutputLayout& layout, std::int64_t index);

// The layout of `document` for `mode` on a screen of `screen`. `printer` is read in print mode only.
OutputLayout outputLayout(const ItemList& document, OutputMode mode, const ScreenResolution& screen,
                          const PrinterPage& printer = {});

// The document's paper in inches, for a PDF sheet of the same size: each side 0.01 to 200 inches (the
// most a PDF page holds); nothing without a header or with a paper of no size.
std::optional<QSizeF> paperInches(const ItemList& document);

} // namespace kelmora
