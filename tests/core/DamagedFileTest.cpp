// The reader trusts no length in a file: damaged payload lengths never make it allocate more than the
// bytes that are left, never crash it, and never throw the following records out of step.

#include "core/DocumentFile.h"
#include "core/ItemRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace kelmora;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fields of one test record body; the kind defaults to a line, and every length is written as
// given, so a case can claim any length whatever number of payload bytes it appends.
struct RecordSpec {
    std::int32_t kind = ikLine;
    std::int32_t payloadLength = 0;
    std::int32_t diagonal = 0;
    std::int32_t extra1 = 0;
    std::int32_t extra2 = 0;
};

// Builds one record body of kBodySize bytes from spec. The sub-state follows the kind, and for the
// document kind the same bytes are copied into a HeaderBody so that units, zoom and the current
// file version can be set on top.
Bytes body(const RecordSpec& spec) {
    ItemBody b{};
    b.signature = kSignature;
    b.kind = spec.kind;
    b.subState = spec.kind == ikDocument ? subDocument : spec.kind == ikPicture ? subPicture : subItem;
    b.payloadLength = spec.payloadLength;
    b.diagonal = spec.diagonal;
    b.extraLength1 = spec.extra1;
    b.extraLength2 = spec.extra2;
    b.fx2 = 40 * 96 / 25.4;
    Bytes out(kBodySize);
    std::memcpy(out.data(), &b, kBodySize);
    if (spec.kind == ikDocument) {
        HeaderBody h;
        std::memcpy(&h, out.data(), kBodySize);
        h.units = 1;
        h.zoom = 1.0;
        h.fileVersion = kFileVersion;
        std::memcpy(out.data(), &h, kBodySize);
    }
    return out;
}

// Concatenation, so each case can spell its file as header + body + payload + following record.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Payload bytes whose content does not matter, only their count.
Bytes filler(std::size_t n, std::uint8_t value = 0x41) {
    return Bytes(n, value);
}

// One 8-byte gridline entry: the orientation, then the position, each a native 4-byte integer.
Bytes gridEntry(std::int32_t orientation, std::int32_t position) {
    Bytes out(8);
    std::memcpy(out.data(), &orientation, 4);
    std::memcpy(out.data() + 4, &position, 4);
    return out;
}

const Bytes kHeader = body({ikDocument});
const Bytes kLine = body({ikLine});

struct Case {
    const char* what;
    Bytes file;
    std::size_t records;
    std::function<void(const ItemList&)> check;
};

// The record right after the header, which is the damaged one in every case.
const itemRec_t* second(const ItemList& doc) {
    return doc.first()->next;
}

} // namespace

TEST(DamagedFile, LengthsAreNeverTrusted) {
    const std::int32_t oversize = 1100000; // an overlong text, present in full
    // Each case gives the bytes, the number of records the reader must keep and a check of the
    // damaged record. Where a line is appended and three records are expected, the reader has to
    // land exactly on that line. So it must consume a payload that is really there, and none when
    // the length is negative, runs past the end or belongs to an unknown kind. In the two-record
    // cases the bytes after the damaged body are too few to form another record.
    const Case cases[] = {
        {"negative text length", kHeader + body({ikText, -5}) + kLine, 3,
         [](const ItemList& d) { EXPECT_FALSE(second(d)->text); }},
        {"text running past the end", kHeader + body({ikText, 1000}) + filler(10), 2,
         [](const ItemList& d) { EXPECT_FALSE(second(d)->text); }},
        {"odd text length", kHeader + body({ikText, 5}) + Bytes{'h', 0, 'i', 0, '!'} + kLine, 3,
         [](const ItemList& d) { EXPECT_EQ(getText(*second(d)), u"hi"); }},
        {"oversize text present in full", kHeader + body({ikText, oversize}) + filler(oversize) + kLine, 3,
         [](const ItemList& d) {
             // 1,100,000 payload bytes read as two-byte units give 550,000 characters, and the
             // line behind them must still be found.
             EXPECT_EQ(second(d)->text->size(), std::size_t(oversize / 2));
             EXPECT_EQ(d.last()->body.kind, ikLine);
         }},
        {"oversize text missing", kHeader + body({ikText, 2000000}) + kLine, 3,
         [](const ItemList& d) { EXPECT_FALSE(second(d)->text); }},
        {"extra payloads skipped", kHeader + body({ikText, 2, 0, -3, 6}) + Bytes{'x', 0} + filler(6) + kLine,
         3,
         [](const ItemList& d) {
             // The text takes the 2-byte payload 'x', 0. The extra length -3 skips nothing and the
             // 6 extra bytes are passed over, so the line follows.
             EXPECT_EQ(getText(*second(d)), u"x");
             EXPECT_EQ(d.last()->body.kind, ikLine);
         }},
        {"point count overflowing", kHeader + body({ikStar, INT32_MAX}) + filler(56 * 3), 2,
         [](const ItemList& d) { EXPECT_TRUE(second(d)->points.empty()); }},
        {"partial point node", kHeader + body({ikStar, 100}) + filler(100) + kLine, 3,
         [](const ItemList& d) { EXPECT_EQ(second(d)->points.size(), 1u); }},
        {"negative point length", kHeader + body({ikCurve, -56}) + kLine, 3,
         [](const ItemList& d) { EXPECT_TRUE(second(d)->points.empty()); }},
        {"gridlines too short", kHeader + body({ikGridlines, 4}) + filler(4) + kLine, 3,
         [](const ItemList& d) { EXPECT_TRUE(second(d)->gridX.empty()); }},
        {"unknown gridline orientation",
         kHeader + body({ikGridlines, 24}) + gridEntry(1, 10) + gridEntry(7, 20) + gridEntry(2, 30) + kLine,
         3,
         [](const ItemList& d) {
             // The 24 bytes hold three entries: orientation 1 lands in gridX, 2 in gridY, and the
             // entry with 7 is dropped while its bytes are still consumed.
             ASSERT_EQ(second(d)->gridX.size(), 1u);
             ASSERT_EQ(second(d)->gridY.size(), 1u);
             EXPECT_EQ(second(d)->gridY[0].position, 30);
         }},
        {"picture with negative lengths", kHeader + body({ikPicture, -1, -1}) + kLine, 3,
         [](const ItemList& d) {
             // For a picture, payloadLength is the stream size and diagonal is the name length;
             // negative values give neither.
             EXPECT_FALSE(second(d)->stream);
             EXPECT_FALSE(second(d)->text);
         }},
        {"picture stream past the end", kHeader + body({ikPicture, 1 << 30, 4}) + filler(100), 2,
         [](const ItemList& d) { EXPECT_FALSE(second(d)->stream); }},
        {"picture name past the end", kHeader + body({ikPicture, 3, 2000000}) + filler(3) + kLine, 3,
         [](const ItemList& d) {
             // The 3-byte stream is kept even though the 2,000,000-byte name that should follow it
             // is absent.
             EXPECT_EQ(second(d)->stream->size(), 3u);
             EXPECT_FALSE(second(d)->text);
         }},
        {"unknown kind has no payload", kHeader + body({12345, 448}) + kLine, 3,
         [](const ItemList& d) { EXPECT_EQ(d.last()->body.kind, ikLine); }},
        {"trailing fragment", kHeader + kLine + filler(447), 2, nullptr},
    };
    // Each case reads into a fresh list and must succeed: damage costs payloads, never the read
    // itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemList doc;
        const ReadResult result = readDocumentBytes(c.file, doc);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(doc.size(), c.records);
        if (c.check && doc.size() >= 2)
            c.check(doc);
        else if (c.check)
            c.check(doc);
    }
}

// Doubles that no int32 can hold still give fixed corners: 1e300 and -1e300 saturate at the int32
// limits, and NaN gives 0.
TEST(DamagedFile, GarbageGeometryIsClampedNotUndefined) {
    ItemBody b{};
    b.signature = kSignature;
    b.kind = ikClip;
    b.clipShape = clipRound;
    b.fx1 = 1e300;
    b.fy1 = -1e300;
    b.fx2 = std::numeric_limits<double>::quiet_NaN();
    b.fy2 = std::numeric_limits<double>::infinity();
    Bytes file = kHeader;
    file.resize(kHeader.size() + kBodySize);
    std::memcpy(file.data() + kHeader.size(), &b, kBodySize);
    ItemList doc;
    ASSERT_TRUE(readDocumentBytes(file, doc).ok());
    EXPECT_EQ(doc.last()->body.x1, INT32_MAX);
    EXPECT_EQ(doc.last()->body.y1, INT32_MIN);
    EXPECT_EQ(doc.last()->body.x2, 0);
}
