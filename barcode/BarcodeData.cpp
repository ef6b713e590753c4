/*
 * Covers the data side of barcode items. It converts a record's text to UTF-8 for encoding, gives
 * a sample value per type for new items, and sets up a fresh record as a barcode of a given type.
 * insertBarcode ties these together to create a filled, placed record.
 */
#include "barcode/BarcodeData.h"

#include "core/ListEditing.h"

#include <QString>

namespace kelmora {

std::string barcodeEncodedData(const itemRec_t& item) {
    // A record without text encodes as an empty string.
    if (!item.text)
        return {};
    const std::u16string& text = *item.text;
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}

// Types are matched by name, and any type not listed gets a short digit string.
std::u16string sampleBarcodeData(const BarcodeType& type) {
    if (type.name == "qr")
        return u"https://example.com";
    if (type.name == "ean13")
        return u"590123412345";
    if (type.name == "ean8")
        return u"9638507";
    if (type.name == "upca")
        return u"03600029145";
    if (type.name == "upce")
        return u"0123456";
    if (type.name == "itf14")
        return u"1234567890123";
    if (type.name == "gs1-128")
        return u"[01]09501101530003";
    if (type.name == "code39")
        return u"KELMORA";
    return u"12345";
}

void makeBarcode(itemRec_t& item, const BarcodeType& type) {
    ItemBody& b = item.body;
    b.barcodeSymbology = type.symbology;
    b.barcodeVariant = std::uint8_t(type.variant);
    // Every other barcode setting is reset here, so only the symbology and variant come from
    // `type`.
    b.barcodeFlags = 0;
    b.barcodeEcc = 0;
    b.barcodeSize = 0;
    b.barcodeBackground = kColorWhite;
    b.textColor = 0;
}

itemRec_t* insertBarcode(ItemList& document, const BarcodeType& type, std::u16string_view data, Point topLeft,
                         Point bottomRight, const EditHooks& hooks) {
    // The record's history state is set to 1 and replaces to 0 before its barcode fields and text
    // are filled. Its box comes from the two corners by way of the document's screen resolution.
    itemRec_t* item = createNewItem(document, ikBarcode, hooks);
    document.setHistoryState(*item, 1);
    item->body.replaces = 0;
    makeBarcode(*item, type);
    setText(*item, data);
    setDefiningPoints(*item, topLeft, bottomRight, document.screen());
    return item;
}

} // namespace kelmora
