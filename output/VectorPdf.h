#pragma once
// The PDF that a print shop takes: the page drawn with QPainter on a QPdfWriter by the same item
// renderers as the screen, so lines, shapes and texts stay vectors (texts as real, searchable text in
// embedded fonts). A JPEG picture whose drawing needs no change of its pixels (any crop, scale, turn,
// mirror and round clip: the PDF's own clip and transform do those) is the file's own bytes, once per
// document (output/PdfJpegEmbedding); other pictures, and JPEGs with colour adjustments or a bevelled
// frame, are images at their own resolution, cut to what the clip shows, stored once however many
// cards show them. Shadows, 3-D surfaces and 3-D frames, which are made of pixels,
// are images at the output resolution in their place among the items, left out where a filled
// rectangle drawn later hides them (output/OpaqueCover). Each printed card is drawn with its own clip,
// and a text's lines that lie wholly outside it are not written; crossed-out cards are left out.
//
// The printer's PDF (printToPdf) is another thing: the page as raster tiles, as a printer gets it.

#include "core/ItemList.h"
#include "output/OutputProgress.h"

#include <QString>

class QPainter;

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelmora {

struct VectorPdfOptions {
    // The resolution of the coordinates and of the images of effects, in pixels per inch.
    int dpi = 300;
    // One character per card, row by row; "x" leaves a card out. Export passes none.
    std::string selection;
    // JPEG pictures whose drawing needs no change of their pixels go in as the file's own bytes.
    bool embedJpegs = true;
    // Sheets whose cards each show contents of their own (a mail merge). When set, `sheetCount` is
    // told how many cards a sheet holds and says how many pages to write; before each card is drawn,
    // `fillCard(sheet, card)` (both from 0, cards row by row) makes the document show that card's
    // contents, or returns false to leave the card empty. The pages are written one after the other,
    // never all held at once; the selection is not used.
    std::function<int(int cardsPerSheet)> sheetCount;
    std::function<bool(int sheet, int card)> fillCard;
};

enum class VectorPdfStatus {
    Written,
    // The progress callback cancelled; no file was written and an earlier one is as it was.
    Cancelled,
    // The file could not be written; an earlier file of that name is as it was.
    WriteFailed,
};

// What writing a PDF held, for the tests and benchmarks that keep it bounded.
struct VectorPdfCosts {
    std::int64_t peakPictureBytes = 0;   // the most the clips' kept pictures held at once
    std::int64_t effectImages = 0;       // images of shadows, 3-D surfaces and 3-D frames written
    std::int64_t largestEffectImage = 0; // pixels of the largest of them
    std::int64_t embeddedJpegs = 0;      // JPEG files put in as they are, each once
};

struct VectorPdfResult {
    VectorPdfStatus status = VectorPdfStatus::Written;
    std::string error; // what the file system said
    // What the user should know of a written PDF: pictures that could not be decoded, one line each.
    std::vector<std::string> warnings;
    VectorPdfCosts costs;
    bool ok() const { return status == VectorPdfStatus::Written; }
};

struct OutputLayout;

// The sheets of `options.sheetCount` and `options.fillCard` drawn as vectors with `painter` on any
// paged device laid out by `layout` (a printer, in its own pixels): `newPage` starts the next sheet
// and returns false when the device failed. Status Cancelled when `progress` or `newPage` stopped it.
VectorPdfResult drawCardSheetsOn(const ItemList& document, QPainter& painter, const OutputLayout& layout,
                                 const std::function<bool()>& newPage, const VectorPdfOptions& options,
                                 const OutputProgress* progress = nullptr);

// Writes `document` (with `fillCard`, as many pages as `sheetCount` says) as a PDF of its paper size into `fileName` (beside it first, renamed over
// it when complete).
VectorPdfResult writeVectorPdf(const ItemList& document, const QString& fileName, const VectorPdfOptions& options = {},
                               const OutputProgress* progress = nullptr);

} // namespace kelmora
