#pragma once
// A barcode's symbol as libzint encodes it: the bars and modules as rectangles, the human-readable
// text and MaxiCode's hexagons and rings, all in modules (the symbology's narrowest bar is 1 wide),
// or the library's reason why the data cannot be encoded. Encoded symbols are kept by what they were
// made from (symbology, options, data), so a page of a thousand QR codes encodes each data once.

#include "core/ItemBody.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

// More data than this (UTF-8 bytes) is refused before the library sees it: no symbology holds it.
constexpr std::size_t kMaxBarcodeData = 8000;

struct BarcodeOptions {
    int symbology = 0;
    int variant = 0;
    std::uint8_t flags = 0; // barcodeHideText, barcodeQuietZones
    int ecc = 0;
    int size = 0;
    friend bool operator==(const BarcodeOptions&, const BarcodeOptions&) = default;
};

// The options a barcode record carries.
BarcodeOptions barcodeOptionsOf(const ItemBody& body);

struct SymbolRect {
    float x = 0, y = 0, width = 0, height = 0;
};
struct SymbolText {
    std::string text; // UTF-8
    float x = 0;      // where `align` puts it: 0 its centre, 1 its left end, 2 its right end
    float baseline = 0;
    float size = 0; // the font's em height
    int align = 0;
};
struct SymbolHexagon {
    float x = 0, y = 0, diameter = 0;
};
struct SymbolRing {
    float x = 0, y = 0, diameter = 0, width = 0; // width 0: a disc
    bool background = false;
};

struct EncodedSymbol {
    std::string reason; // why nothing was encoded; empty when the symbol is there
    float width = 0;    // the whole symbol with its text and quiet zones, in modules
    float height = 0;
    bool squareModules = false; // 2-D symbols keep their modules square whatever the item's box
    std::vector<SymbolRect> rects;
    std::vector<SymbolText> texts;
    std::vector<SymbolHexagon> hexagons;
    std::vector<SymbolRing> rings;

    bool ok() const { return reason.empty(); }
    std::size_t bytes() const;
};

// The symbol of `data` (UTF-8) under `options`, from the cache when it was made before.
std::shared_ptr<const EncodedSymbol> encodeBarcode(const BarcodeOptions& options, std::string_view data);

// The cache: how many symbols it holds, and emptying it (for the benchmarks and tests).
std::size_t cachedBarcodeSymbols();
void clearBarcodeCache();

} // namespace kelmora
