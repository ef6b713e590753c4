/*
 * Builds the list of barcode types once: twelve hand-named common types, then each symbology id
 * from 1 to 999 that libzint accepts, is not left out and is not already named, named from the
 * library's own name. Lookups scan the list in order, so common entries are found first. EAN-13
 * and EAN-8 share one symbology and differ only in variant.
 */
#include "barcode/BarcodeTypes.h"

#include <zint.h>

#include <algorithm>
#include <cctype>

namespace kelmora {

namespace {

// Symbologies the list leaves out: those that need a second data text (the composite symbols), the
// spellings of EAN and UPC that only differ in expecting the check digit, and the two EAN lengths,
// which the common list names on their own.
bool leftOut(int symbology) {
    switch (symbology) {
    case BARCODE_EANX:
    case BARCODE_EANX_CHK:
    case BARCODE_UPCA_CHK:
    case BARCODE_UPCE_CHK:
        return true;
    default:
        // Every id from BARCODE_EANX_CC to BARCODE_DBAR_EXPSTK_CC counts as composite.
        return symbology >= BARCODE_EANX_CC && symbology <= BARCODE_DBAR_EXPSTK_CC;
    }
}

// "BARCODE_C25INTER" -> "c25inter", "BARCODE_GS1_128" -> "gs1-128".
std::string shortName(const char* libraryName) {
    std::string name(libraryName);
    // A prefix test; a name without the prefix is only lower-cased and hyphenated.
    if (name.rfind("BARCODE_", 0) == 0)
        name.erase(0, 8);
    for (char& c : name)
        c = c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<BarcodeType> makeTypes() {
    std::vector<BarcodeType> types = {
        {"qr", "QR Code", BARCODE_QRCODE, 0, 4, 40},
        {"datamatrix", "Data Matrix", BARCODE_DATAMATRIX, 0, 0, 48},
        {"code128", "Code 128", BARCODE_CODE128, 0, 0, 0},
        {"gs1-128", "GS1-128", BARCODE_GS1_128, 0, 0, 0},
        {"code39", "Code 39", BARCODE_CODE39, 0, 0, 0},
        {"ean13", "EAN-13", BARCODE_EANX, 13, 0, 0},
        {"ean8", "EAN-8", BARCODE_EANX, 8, 0, 0},
        {"upca", "UPC-A", BARCODE_UPCA, 0, 0, 0},
        {"upce", "UPC-E", BARCODE_UPCE, 0, 0, 0},
        {"itf14", "ITF-14", BARCODE_ITF14, 0, 0, 0},
        {"pdf417", "PDF417", BARCODE_PDF417, 0, 9, 30},
        {"aztec", "Aztec Code", BARCODE_AZTEC, 0, 4, 36},
    };
    for (int symbology = 1; symbology < 1000; ++symbology) {
        if (!ZBarcode_ValidID(symbology) || leftOut(symbology))
            continue;
        const bool named = std::any_of(types.begin(), types.end(),
                                       [&](const BarcodeType& t) { return t.symbology == symbology; });
        if (named)
            continue;
        char libraryName[32] = {};
        // Ids for which the library returns a non-zero result are skipped.
        if (ZBarcode_BarcodeName(symbology, libraryName) != 0)
            continue;
        std::string name = shortName(libraryName);
        // The title is the short name in capitals, hyphens kept.
        std::string title = name;
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        types.push_back({std::move(name), std::move(title), symbology, 0, 0, 0});
    }
    return types;
}

} // namespace

const std::vector<BarcodeType>& barcodeTypes() {
    // Built on the first call and never changed afterwards, so pointers and references from the
    // lookups stay valid.
    static const std::vector<BarcodeType> types = makeTypes();
    return types;
}

const BarcodeType* barcodeTypeByName(std::string_view name) {
    for (const BarcodeType& type : barcodeTypes())
        if (type.name == name)
            return &type;
    return nullptr;
}

const BarcodeType* barcodeTypeOf(int symbology, int variant) {
    for (const BarcodeType& type : barcodeTypes()) {
        if (type.symbology != symbology)
            continue;
        // For EAN any variant other than 8 finds EAN-13, so variant 0 gives ean13.
        if (symbology == BARCODE_EANX && type.variant != (variant == 8 ? 8 : 13))
            continue;
        return &type;
    }
    return nullptr;
}

const BarcodeType& defaultBarcodeType() {
    return barcodeTypes().front();
}

} // namespace kelmora
