// A barcode in a file is a text record holding its data, marked by its symbology: it reads back as
// the same barcode, and a reader that ignores the mark finds a text with the data and every other
// record as it was.

#include "BarcodeSheet.h"

#include "core/BarcodeTurn.h"
#include "core/DocumentFile.h"
#include "core/ListQueries.h"

#include <gtest/gtest.h>

#include <cstring>

#include <zint.h>

using namespace kelmora;
using namespace kelmora::barcodetest;

namespace {

std::vector<const itemRec_t*> itemsOfKind(const ItemList& doc, std::int32_t kind) {
    std::vector<const itemRec_t*> found;
    for (const itemRec_t& item : doc)
        if (item.body.kind == kind && item.body.subState == subItem)
            found.push_back(&item);
    return found;
}

// The byte offsets of the records in a file: each body, then its payloads.
std::vector<std::size_t> recordOffsets(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + kBodySize <= bytes.size();) {
        offsets.push_back(at);
        ItemBody body;
        std::memcpy(&body, bytes.data() + at, kBodySize);
        at += kBodySize + std::size_t(std::max(0, body.payloadLength));
        if (body.kind == ikPicture)
            at += std::size_t(std::max(0, body.diagonal));
    }
    return offsets;
}

} // namespace

TEST(BarcodeFile, ABarcodeIsAMarkedTextRecordAndReadsBackTheSame) {
    ItemList doc = sampleSheet();
    rendertest::addText(doc, {20, 1100}, {200, 1100}, u"a plain text", 0);
    itemRec_t* qr = const_cast<itemRec_t*>(itemsOfKind(doc, ikBarcode).front());
    qr->body.barcodeEcc = 4;
    qr->body.barcodeSize = 7;
    qr->body.barcodeFlags = barcodeHideText | barcodeQuietZones;
    qr->body.textColor = 0x402010;
    qr->body.barcodeBackground = -1;

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(writeDocumentBytes(doc, bytes).ok());
    std::size_t marked = 0;
    for (const std::size_t at : recordOffsets(bytes)) {
        ItemBody body;
        std::memcpy(&body, bytes.data() + at, kBodySize);
        EXPECT_NE(body.kind, ikBarcode) << "the in-memory kind never reaches a file";
        if (body.kind == ikText && body.barcodeSymbology != 0)
            ++marked;
    }
    EXPECT_EQ(marked, samples().size());

    ItemList back(doc.screen());
    ASSERT_TRUE(readDocumentBytes(bytes, back).ok());
    const auto barcodes = itemsOfKind(back, ikBarcode);
    ASSERT_EQ(barcodes.size(), samples().size());
    for (std::size_t i = 0; i < samples().size(); ++i)
        EXPECT_EQ(getText(*barcodes[i]), samples()[i].data);
    const ItemBody& b = barcodes.front()->body;
    EXPECT_EQ(b.barcodeSymbology, BARCODE_QRCODE);
    EXPECT_EQ(b.barcodeEcc, 4);
    EXPECT_EQ(b.barcodeSize, 7);
    EXPECT_EQ(b.barcodeFlags, barcodeHideText | barcodeQuietZones);
    EXPECT_EQ(b.textColor, 0x402010);
    EXPECT_EQ(b.barcodeBackground, -1);
    EXPECT_EQ(itemsOfKind(back, ikText).size(), 1u);
    EXPECT_EQ(barcodes[5]->body.barcodeVariant, 13);
    EXPECT_EQ(barcodes[6]->body.barcodeVariant, 8);
}

TEST(BarcodeFile, AReaderThatIgnoresTheMarkShowsTheDataAsTextAndLosesNothingElse) {
    ItemList doc = sampleSheet();
    rendertest::addText(doc, {20, 1100}, {200, 1100}, u"a plain text", 0);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(writeDocumentBytes(doc, bytes).ok());
    std::vector<std::uint8_t> unmarked = bytes;
    for (const std::size_t at : recordOffsets(unmarked))
        std::memset(unmarked.data() + at + offsetof(ItemBody, barcodeSymbology), 0, 4);

    ItemList asText(doc.screen());
    ASSERT_TRUE(readDocumentBytes(unmarked, asText).ok());
    EXPECT_TRUE(itemsOfKind(asText, ikBarcode).empty());
    std::vector<std::u16string> texts;
    for (const itemRec_t* item : itemsOfKind(asText, ikText))
        texts.push_back(getText(*item));
    ASSERT_EQ(texts.size(), samples().size() + 1);
    for (std::size_t i = 0; i < samples().size(); ++i)
        EXPECT_EQ(texts[i], samples()[i].data);
    EXPECT_EQ(texts.back(), u"a plain text");
    ItemList marked(doc.screen());
    ASSERT_TRUE(readDocumentBytes(bytes, marked).ok());
    EXPECT_EQ(asText.size(), marked.size());
}

TEST(BarcodeFile, ATurnIsTheTextAngleOfTheRecordAndLeavesNoTraceWhenUndone) {
    ItemList doc = sampleSheet();
    std::vector<std::uint8_t> unturned;
    ASSERT_TRUE(writeDocumentBytes(doc, unturned).ok());

    // The QR code a quarter turn, the Code 128 by 30.5 degrees, as the editor turns them (the start
    // turn of a drag is left behind in memory).
    const auto barcodes = itemsOfKind(doc, ikBarcode);
    auto turn = [](const itemRec_t* item, std::int32_t tenths) {
        itemRec_t& barcode = const_cast<itemRec_t&>(*item);
        barcode.body.rotationStart = barcode.body.rotation;
        barcode.body.rotation = radiansOfTenths(tenths);
        updateBoxFromCorners(barcode);
    };
    turn(barcodes[0], 900);
    turn(barcodes[2], 305);
    const ItemBody qrInMemory = barcodes[0]->body;
    std::vector<std::uint8_t> turned;
    ASSERT_TRUE(writeDocumentBytes(doc, turned).ok());
    std::vector<std::int32_t> angles;
    for (const std::size_t at : recordOffsets(turned)) {
        ItemBody body;
        std::memcpy(&body, turned.data() + at, kBodySize);
        if (body.barcodeSymbology == 0)
            continue;
        angles.push_back(body.textAngle);
        EXPECT_EQ(body.rotation, 0.0) << "the picture fields stay as they were";
        EXPECT_EQ(body.rotationStart, 0.0);
    }
    ASSERT_EQ(angles.size(), samples().size());
    EXPECT_EQ(angles[0], 900);
    EXPECT_EQ(angles[2], 305);
    EXPECT_EQ(angles[1], 0);

    // Read back: the same turn and the same turned box.
    ItemList back(doc.screen());
    ASSERT_TRUE(readDocumentBytes(turned, back).ok());
    const auto read = itemsOfKind(back, ikBarcode);
    ASSERT_EQ(read.size(), samples().size());
    EXPECT_EQ(read[0]->body.rotation, qrInMemory.rotation);
    EXPECT_EQ(read[0]->body.textAngle, 0);
    EXPECT_EQ((Rect{read[0]->body.boxLeft, read[0]->body.boxTop, read[0]->body.boxRight, read[0]->body.boxBottom}),
              (Rect{qrInMemory.boxLeft, qrInMemory.boxTop, qrInMemory.boxRight, qrInMemory.boxBottom}));
    EXPECT_EQ(turnTenths(read[2]->body.rotation), 305);
    EXPECT_EQ(read[1]->body.rotation, 0.0);

    // A reader that ignores the mark finds a text turned by the same angle.
    std::vector<std::uint8_t> unmarked = turned;
    for (const std::size_t at : recordOffsets(unmarked))
        std::memset(unmarked.data() + at + offsetof(ItemBody, barcodeSymbology), 0, 4);
    ItemList asText(doc.screen());
    ASSERT_TRUE(readDocumentBytes(unmarked, asText).ok());
    EXPECT_EQ(itemsOfKind(asText, ikText).front()->body.textAngle, 900);

    // Turned back, the document is written byte for byte as it was before it was ever turned.
    turn(barcodes[0], 0);
    turn(barcodes[2], 0);
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(writeDocumentBytes(doc, again).ok());
    EXPECT_TRUE(again == unturned);
}
