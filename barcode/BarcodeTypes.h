#pragma once
// The symbologies a barcode item offers: the ones labels, cards and flyers use most, by the short
// names of `klmr add --type`, then every other symbology libzint encodes from one data text, in the
// library's order. A type is the library's symbology number and, for EAN, the length of the symbol
// (EAN-13 and EAN-8 are one symbology in the library).

#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

struct BarcodeType {
    std::string name;  // lower case, no spaces, no punctuation but hyphens: "qr", "ean13", "gs1-128"
    std::string title; // as the panel lists it: "QR Code", "EAN-13"
    int symbology = 0; // libzint's BARCODE_... number
    int variant = 0;   // EAN: 8 or 13; else 0
    // Error correction levels the panel offers (0: none to choose); the record keeps 1..levels.
    int eccLevels = 0;
    // Sizes (versions) the panel offers (0: none to choose); the record keeps 1..sizes.
    int sizes = 0;
};

// How many types lead the list as the common ones (QR Code to Aztec Code).
constexpr std::size_t kCommonBarcodeTypes = 12;

// Every type, the common ones first.
const std::vector<BarcodeType>& barcodeTypes();
// By its name (exact, lower case); null when there is none.
const BarcodeType* barcodeTypeByName(std::string_view name);
// By the record's symbology and variant; null when the library knows no such symbology or the type
// is not one the program offers.
const BarcodeType* barcodeTypeOf(int symbology, int variant);

// The type a new barcode item starts as: QR Code.
const BarcodeType& defaultBarcodeType();

} // namespace kelmora
