// Data a symbology cannot hold gives the library's reason (or the program's own, where the library
// would make another symbol of it), and the item is drawn as a crossed box, never as a barcode; hostile
// records are drawn as the crossed box or skipped.

#include "BarcodeSheet.h"
#include "Decoders.h"

#include "barcode/BarcodePainter.h"
#include "barcode/BarcodeSymbol.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <zint.h>

using namespace kelmora;
using namespace kelmora::barcodetest;

namespace {

std::string reasonFor(const std::string& type, const std::string& data, int size = 0) {
    const BarcodeType* t = barcodeTypeByName(type);
    BarcodeOptions options{t->symbology, t->variant, 0, 0, size};
    return encodeBarcode(options, data)->reason;
}

// A page with one barcode item in the box (10, 10) - (310, 130), drawn at 100 %.
QImage drawn(const std::function<void(itemRec_t&)>& change) {
    testdocs::ensureGuiApplication();
    ItemList doc = rendertest::pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "320"}, {textPaperHeight, "140"}}});
    itemRec_t* item = insertBarcode(doc, *barcodeTypeByName("ean13"), u"590123412345", {10, 10}, {310, 130});
    change(*item);
    CanvasTile tile = makeCanvasTile(doc, 1.0, {0, 0});
    RenderView view;
    view.document = &doc;
    view.screen = doc.screen();
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    pipeline.PaintItem(*item);
    return tile.image;
}

bool inked(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

} // namespace

TEST(BarcodeReason, DataTheSymbologyCannotHoldGivesItsReason) {
    const std::string digits7100(7100, '1');
    const struct {
        const char* type;
        std::string data;
        int size;
        std::string reason; // a part of it
    } cases[] = {
        {"ean13", "59012341234X", 0, "Invalid character in data"},
        {"ean13", "5901234123458", 0, "Invalid check digit '8', expecting '7'"},
        {"ean13", "12345", 0, std::string(str(Str::BarcodeEan13Digits))},
        {"ean8", "123456789", 0, std::string(str(Str::BarcodeEan8Digits))},
        {"upca", "0360002914A", 0, "Invalid character in data"},
        {"upce", "12345678", 0, "Invalid check digit"},
        {"itf14", "123456789012345", 0, "Input too long"},
        {"code39", "Kelmora \xC3\xA9", 0, "Invalid character in data"},
        {"code128", "\xE2\x82\xAC", 0, "Invalid character in input data"},
        {"gs1-128", "09501101530003", 0, "Data does not start with an AI"},
        {"gs1-128", "[01]0950110153000", 0, "Invalid data length for AI (01)"},
        {"qr", digits7100, 0, "too long"},
        {"qr", std::string(200, 'a'), 1, "too long"},
        {"datamatrix", std::string(4000, 'a'), 0, "too long"},
        {"pdf417", std::string(3000, 'a'), 0, "too long"},
        {"aztec", std::string(4000, 'a'), 0, "too long"},
        {"qr", "", 0, std::string(str(Str::BarcodeNoData))},
        {"qr", std::string(kMaxBarcodeData + 1, '1'), 0, std::string(str(Str::BarcodeDataTooLong))},
    };
    for (const auto& c : cases)
        EXPECT_NE(reasonFor(c.type, c.data, c.size).find(c.reason), std::string::npos)
            << c.type << " " << c.data.substr(0, 20) << ": " << reasonFor(c.type, c.data, c.size);
    EXPECT_EQ(encodeBarcode({99999, 0, 0, 0, 0}, "1")->reason, str(Str::BarcodeUnknownType));
    EXPECT_TRUE(encodeBarcode({BARCODE_EANX, 13, 0, 0, 0}, "590123412345")->ok());
}

TEST(BarcodeReason, RefusedDataIsACrossedBoxThatNoReaderTakesForABarcode) {
    const QImage good = drawn([](itemRec_t&) {});
    EXPECT_EQ(decodeWithZxing(good, "ean13"), "5901234123457");
    const QImage refused = drawn([](itemRec_t& item) { setText(item, u"59012341234X"); });
    EXPECT_EQ(decodeWithZxing(refused, "ean13"), "");
    // Both diagonals and the frame.
    EXPECT_TRUE(inked(refused, 10, 10) && inked(refused, 309, 129) && inked(refused, 309, 10));
    EXPECT_TRUE(inked(refused, 160, 70) || inked(refused, 159, 70) || inked(refused, 160, 69));
}

TEST(BarcodeReason, HostileRecordsAreACrossedBoxOrSkipped) {
    const std::u16string megabyte(1 << 20, u'7');
    const struct {
        const char* what;
        std::function<void(itemRec_t&)> change;
        bool crossed; // else nothing drawn
    } cases[] = {
        {"1 MB of data", [&](itemRec_t& item) { setText(item, megabyte); }, true},
        {"symbology out of range", [](itemRec_t& item) { item.body.barcodeSymbology = 0x7FFFFFFF; }, true},
        {"negative symbology", [](itemRec_t& item) { item.body.barcodeSymbology = -5; }, true},
        {"zero size", [](itemRec_t& item) { item.body.x2 = item.body.x1; }, false},
        {"no height", [](itemRec_t& item) { item.body.y2 = item.body.y1; }, false},
        {"huge box", [](itemRec_t& item) { item.body.x2 = 0x7FFFFFFF; }, false},
    };
    for (const auto& c : cases) {
        const QImage image = drawn(c.change);
        EXPECT_EQ(inked(image, 10, 10), c.crossed) << c.what;
    }
    // Levels and sizes the symbology does not have are the library's to refuse or to replace with its
    // own choice: the symbol still holds exactly the data.
    const QImage options = drawn([](itemRec_t& item) {
        item.body.barcodeSymbology = BARCODE_QRCODE;
        item.body.barcodeEcc = 255;
        item.body.barcodeSize = 255;
    });
    const std::string read = decodeWithZxing(options, "qr");
    EXPECT_TRUE(read == "590123412345" || (read.empty() && inked(options, 10, 10))) << read;
    // A negative size is the box between the corners.
    const QImage turned = drawn([](itemRec_t& item) { std::swap(item.body.x1, item.body.x2); });
    EXPECT_EQ(decodeWithZxing(turned, "ean13"), "5901234123457");
}
