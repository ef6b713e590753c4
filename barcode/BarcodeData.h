#pragma once
// What a barcode item encodes and how a new one starts.

#include "barcode/BarcodeTypes.h"
#include "core/EditHooks.h"
#include "core/ItemRecord.h"

#include <string>
#include <string_view>

namespace kelmora {

// The data a barcode item encodes, as UTF-8: its text. This is the one place where the item's text
// becomes the encoded data; fields that are filled in per record belong here.
std::string barcodeEncodedData(const itemRec_t& item);

// Data that every symbology of `type` accepts, for a new item: digits for EAN, UPC and ITF-14, a
// GS1 element string for GS1-128, a web address for QR Code.
std::u16string sampleBarcodeData(const BarcodeType& type);

// Makes the barcode record `item` (made with kind ikBarcode) one of `type`: its symbology, the
// human-readable text shown, black bars on white, the library's error correction and size.
void makeBarcode(itemRec_t& item, const BarcodeType& type);

// Adds a barcode of `type` holding `data` in the box from `topLeft` to `bottomRight` (document
// pixels) as one new edit step, on top of every other item, as the insert tools add items.
itemRec_t* insertBarcode(ItemList& document, const BarcodeType& type, std::u16string_view data, Point topLeft,
                         Point bottomRight, const EditHooks& hooks = {});

} // namespace kelmora
