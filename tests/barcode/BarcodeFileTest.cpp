// A barcode in a file is a text record holding its data, marked by its symbology: it reads back as
// the same barcode, and a reader that ignores the mark finds a text with the data and every other
// record as it was.

#include "BarcodeSheet.h"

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
