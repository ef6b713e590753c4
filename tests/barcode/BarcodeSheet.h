#pragma once
// The test sheet of the barcode tests: an A4 page in millimetres with one barcode of each common
// symbology in a cell of its own, and where each cell lands on a page drawn at some resolution.

#include "OutputDocuments.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeTypes.h"

#include <QRect>

#include <string>
#include <vector>

namespace kelmora::barcodetest {

struct Sample {
    std::string type;
    std::u16string data;
    std::string decoded; // what a reader gives back: the data with the check digits the symbology adds
};

inline const std::vector<Sample>& samples() {
    static const std::vector<Sample> list = {
        {"qr", u"https://example.com/kelmora?id=37", "https://example.com/kelmora?id=37"},
        {"datamatrix", u"Kelmora DM 0037", "Kelmora DM 0037"},
        {"code128", u"Kelmora-128", "Kelmora-128"},
        {"gs1-128", u"[01]09501101530003", "0109501101530003"},
        {"code39", u"KELMORA-39", "KELMORA-39"},
        {"ean13", u"590123412345", "5901234123457"},
        {"ean8", u"9638507", "96385074"},
        {"upca", u"03600029145", "036000291452"},
        {"upce", u"0123456", "01234565"},
        {"itf14", u"1234567890123", "12345678901231"},
        {"pdf417", u"Kelmora PDF417 label 37", "Kelmora PDF417 label 37"},
        {"aztec", u"Kelmora Aztec 37", "Kelmora Aztec 37"},
    };
    return list;
}

constexpr double kCellWidthMm = 105, kCellHeightMm = 49;

// The barcode's box in its cell, in millimetres: linear symbols 85 x 30, 2-D ones 35 x 35.
inline QRectF boxInCellMm(const std::string& type) {
    const bool square = type == "qr" || type == "datamatrix" || type == "aztec";
    return square ? QRectF(35, 7, 35, 35) : QRectF(10, 9, 85, 30);
}

inline QRectF cellMm(std::size_t index) {
    return QRectF(double(index % 2) * kCellWidthMm, double(index / 2) * kCellHeightMm, kCellWidthMm, kCellHeightMm);
}

inline ItemList sampleSheet() {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    const double pxPerMm = doc.screen().pxPerMmX();
    for (std::size_t i = 0; i < samples().size(); ++i) {
        const Sample& sample = samples()[i];
        const QRectF box = boxInCellMm(sample.type).translated(cellMm(i).topLeft());
        insertBarcode(doc, *barcodeTypeByName(sample.type), sample.data,
                      {roundHalfEven(box.left() * pxPerMm), roundHalfEven(box.top() * pxPerMm)},
                      {roundHalfEven(box.right() * pxPerMm), roundHalfEven(box.bottom() * pxPerMm)});
    }
    return doc;
}

// The cell of sample `index` on a page drawn at `ppi`.
inline QImage cellPicture(const QImage& page, std::size_t index, double ppi) {
    const QRectF mm = cellMm(index);
    const double k = ppi / 25.4;
    return page.copy(QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k).toRect());
}

} // namespace kelmora::barcodetest
