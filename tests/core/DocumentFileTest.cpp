/*
 * Runs the document file format end to end through bytesOf, readDocumentBytes, readDocument and
 * writeDocument. Round trips are compared byte for byte once the history fields the reader
 * renumbers are normalised, and the records the writer leaves out are counted by kind. Other tests
 * patch single bytes of a written file to reach the signature, renumbering, version and screen
 * paths. File-level cases cover blank names, folders, pipes, devices, text files and files without
 * a header, and the failing reads must leave the target list as it was.
 */
#include "core/DocumentFile.h"
#include "core/ItemRecord.h"

#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>
#include <map>

using namespace kelmora;
using testdocs::bytesOf;

namespace {

// Reads the bytes into a list built for the given screen. A failed read is reported, but the list
// is returned all the same.
ItemList readBytes(const std::vector<std::uint8_t>& bytes, const ScreenResolution& screen = {},
                   ReadCallbacks callbacks = {}) {
    ItemList doc(screen);
    const ReadResult result = readDocumentBytes(bytes, doc, callbacks);
    EXPECT_TRUE(result.ok());
    return doc;
}

// Counts records by kind name, so tests can compare which kinds survive a save.
std::map<std::string, int> kindsOf(const ItemList& doc) {
    std::map<std::string, int> kinds;
    for (const itemRec_t& r : doc)
        ++kinds[std::string(kindName(r.body.kind))];
    return kinds;
}

// Splits a file into its records' bodies (offsets), following the payload lengths.
std::vector<std::size_t> bodyOffsets(const std::vector<std::uint8_t>& bytes) {
    // Re-reads the file and walks its records in order, so it relies on the reader keeping every
    // record of a file the writer produced.
    std::vector<std::size_t> offsets;
    ItemList doc = readBytes(bytes);
    std::size_t at = 0;
    for (const itemRec_t& r : doc) {
        offsets.push_back(at);
        at += kBodySize;
        // A non-picture record adds only a positive payload length. A picture adds its stream
        // bytes plus the name length held in diagonal, with a negative length counted as none.
        if (r.body.payloadLength > 0 && r.body.kind != ikPicture)
            at += std::size_t(r.body.payloadLength);
        if (r.body.kind == ikPicture)
            at += std::size_t(r.body.payloadLength) + std::size_t(std::max(0, r.body.diagonal));
    }
    // Only a walk that ends exactly at the file's end proves the offsets line up with the records.
    EXPECT_EQ(at, bytes.size());
    return offsets;
}

} // namespace

TEST(DocumentFile, SaveLoadSaveIsByteIdenticalAndKeepsEveryKind) {
    ItemList original = testdocs::documentWithEveryKind(true);
    // Write, read, write again and then once more: the third file must equal the second, a fixed
    // point.
    const std::vector<std::uint8_t> first = bytesOf(original);
    ItemList loaded = readBytes(first);
    const std::vector<std::uint8_t> second = bytesOf(loaded);
    ItemList reloaded = readBytes(second);
    EXPECT_EQ(bytesOf(reloaded), second);

    // The first file differs from the second only in the history fields the reader renumbers.
    ASSERT_EQ(first.size(), second.size());
    // Copies the second file's historyState, sequence and replaces into the first at each record,
    // so any other difference still fails the comparison. Document and picture records are skipped
    // because the reader does not renumber them.
    std::vector<std::uint8_t> normalised = first;
    for (std::size_t offset : bodyOffsets(first)) {
        ItemBody body;
        std::memcpy(&body, &normalised[offset], kBodySize);
        if (body.kind == ikDocument || body.kind == ikPicture)
            continue;
        ItemBody loadedBody;
        std::memcpy(&loadedBody, &second[offset], kBodySize);
        body.historyState = loadedBody.historyState;
        body.sequence = loadedBody.sequence;
        body.replaces = loadedBody.replaces;
        std::memcpy(&normalised[offset], &body, kBodySize);
    }
    EXPECT_EQ(normalised, second);

    // Hidden items, deletion markers, texts without lines and unused picture sources are left out.
    const std::map<std::string, int> expected{
        {"document", 1}, {"gridlines", 1}, {"pattern", 1}, {"picture", 1},   {"text", 1},
        {"line", 1},     {"triangle", 1},  {"square", 1},  {"rectangle", 1}, {"circle", 1},
        {"ellipse", 1},  {"polygon", 1},   {"star", 1},    {"pie", 1},       {"arc", 1},
        {"spline", 1},   {"curve", 1},     {"clip", 2},    {"group", 1}};
    EXPECT_EQ(kindsOf(loaded), expected);

    // Payloads come back whole.
    auto find = [&](std::int32_t kind) {
        // Returns the first record of the given kind in the loaded list, or null.
        for (itemRec_t& r : loaded)
            if (r.body.kind == kind)
                return &r;
        return static_cast<itemRec_t*>(nullptr);
    };
    auto findIn = [](ItemList& doc, std::int32_t kind) {
        for (itemRec_t& r : doc)
            if (r.body.kind == kind)
                return &r;
        return static_cast<itemRec_t*>(nullptr);
    };
    EXPECT_EQ(getText(*find(ikText)), getText(*findIn(original, ikText)));
    EXPECT_EQ(lineCount(*find(ikText)), 3u);
    EXPECT_EQ(find(ikCurve)->points, findIn(original, ikCurve)->points);
    EXPECT_EQ(*find(ikPicture)->stream, *findIn(original, ikPicture)->stream);
    EXPECT_EQ(getText(*find(ikPicture)), u"/home/user/Pictures/beach.jpg");
    EXPECT_EQ(getText(*loaded.header()), getText(*original.header()));
    EXPECT_EQ(find(ikGridlines)->gridX.size(), findIn(original, ikGridlines)->gridX.size());
    EXPECT_EQ(find(ikGridlines)->gridY.back().position, findIn(original, ikGridlines)->gridY.back().position);
    EXPECT_EQ(find(-1)->pattern.segmentCount, 4);
    EXPECT_EQ(fontName(find(ikText)->body), u"Liberation Serif");
}

TEST(DocumentFile, NewEmptyDocumentWritesHeaderAndGridlines) {
    ItemList doc;
    itemRec_t* header = testdocs::addHeader(doc, 1, 200, 200, 50);
    itemRec_t* grid = testdocs::addGridlines(doc, 50);
    const std::vector<std::uint8_t> bytes = bytesOf(doc);
    // The expected size is two bodies, plus the header text at 2 bytes per character, plus 8 bytes
    // per gridline; 10 gridlines make an 80-byte grid payload.
    const std::size_t gridlines = grid->gridX.size() + grid->gridY.size();
    EXPECT_EQ(gridlines, 10u);
    EXPECT_EQ(bytes.size(), kBodySize + 2 * textLength(*header) + kBodySize + 8 * gridlines);
    EXPECT_EQ(header->header.fileVersion, 164);
    // Writing also sets the payload lengths on the in-memory records, which is why they can be
    // checked after bytesOf.
    EXPECT_EQ(header->header.payloadLength, std::int32_t(2 * textLength(*header)));
    EXPECT_EQ(grid->body.payloadLength, std::int32_t(8 * gridlines));
}

// A damaged header (flagged hidden, in the item sub-state) still opens; saving it must keep it, or the
// saved file would be no document at all.
TEST(DocumentFile, ADamagedHeaderIsWrittenAllTheSame) {
    ItemList doc;
    itemRec_t* header = testdocs::addHeader(doc, 1, 200, 200, 50);
    // Gives the header the item sub-state and a hidden flag, the damage the reader must tolerate.
    header->body.subState = subItem;
    header->body.hidden = 202;
    ItemList loaded = readBytes(bytesOf(doc));
    ASSERT_NE(loaded.header(), nullptr);
    ItemList again;
    // The second round trip shows that the writer did not drop the damaged header.
    EXPECT_EQ(readDocumentBytes(bytesOf(loaded), again).status, ReadStatus::Ok);
    EXPECT_NE(again.header(), nullptr);
}

TEST(DocumentFile, DeletedGridlinesAreLeftOut) {
    ItemList doc;
    testdocs::addHeader(doc, 1, 200, 200, 50);
    itemRec_t* grid = testdocs::addGridlines(doc, 50);
    // Deleting entry 1 of the five gridX lines leaves four after the round trip, and the later
    // entries move down one place.
    grid->gridX[1].deleted = true;
    ItemList loaded = readBytes(bytesOf(doc));
    // The gridlines record comes directly after the header.
    const itemRec_t* g = loaded.first()->next;
    ASSERT_EQ(g->gridX.size(), 4u);
    EXPECT_EQ(g->gridX[1].position, grid->gridX[2].position);
    EXPECT_EQ(g->gridY.size(), 5u);
}

TEST(DocumentFile, PictureSourceIsSavedOnlyWithAVisibleClip) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    // With every clip hidden, the picture source record is not written.
    for (itemRec_t& r : doc)
        if (r.body.kind == ikClip)
            r.body.hidden = 255;
    EXPECT_EQ(kindsOf(readBytes(bytesOf(doc))).count("picture"), 0u);
    // Unhiding a single clip is enough to bring the source back, written once.
    for (itemRec_t& r : doc)
        if (r.body.kind == ikClip) {
            r.body.hidden = 0;
            break;
        }
    ItemList loaded = readBytes(bytesOf(doc));
    EXPECT_EQ(kindsOf(loaded)["picture"], 1);
}

TEST(DocumentFile, ReadingRenumbersUnlessTheHeaderKeepsNumbers) {
    ItemList doc = testdocs::documentWithEveryKind(true);
    // Non-zero history fields make the reader's renumbering visible.
    for (itemRec_t& r : doc) {
        r.body.historyState = 1;
        r.body.replaces = 3;
    }
    ItemList loaded = readBytes(bytesOf(doc));
    std::int32_t expected = 0;
    // Sequence numbers run 1, 2, 3 in file order over every record except the header and pictures,
    // and the other history fields come back as 0.
    for (const itemRec_t& r : loaded) {
        if (r.body.kind == ikDocument || r.body.kind == ikPicture)
            continue;
        EXPECT_EQ(r.body.sequence, ++expected);
        EXPECT_EQ(r.body.historyState, 0);
        EXPECT_EQ(r.body.replaces, 0);
    }

    // A file whose header asks to keep stored numbers keeps them.
    std::vector<std::uint8_t> bytes = bytesOf(doc);
    // Byte 321 lies in the header record; setting it to 1 is the header's request to keep the
    // stored numbers.
    bytes[321] = 1;
    ItemList kept = readBytes(bytes);
    const itemRec_t* text = nullptr;
    for (const itemRec_t& r : kept)
        if (r.body.kind == ikText)
            text = &r;
    // Only a visible text with lines is written, so that text is the one the kept text must match.
    for (const itemRec_t& r : doc)
        if (r.body.kind == ikText && !r.body.hidden && lineCount(r) > 0) {
            EXPECT_EQ(text->body.sequence, r.body.sequence);
            EXPECT_EQ(text->body.historyState, 1);
            EXPECT_EQ(text->body.replaces, 3);
        }
}

TEST(DocumentFile, BadSignatureAsksOnceAndOpensMarkedModified) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    std::vector<std::uint8_t> bytes = bytesOf(doc);
    // The start of the fourth record's body, used to put a second bad signature into the file.
    const std::size_t later = bodyOffsets(bytes).at(3);
    bytes[60] ^= 0xFF;         // the first record's signature
    bytes[later + 60] ^= 0xFF; // and a later one

    // Both answers are tried, and in each the question is asked only once although two signatures
    // are bad.
    for (const bool answer : {false, true}) {
        ItemList target;
        // A record already in the target shows whether a refused read leaves the target untouched.
        itemRec_t* previous = createItem(target, ikLine);
        int asked = 0;
        ReadCallbacks callbacks;
        callbacks.confirmBadSignature = [&] {
            ++asked;
            return answer;
        };
        const ReadResult result = readDocumentBytes(bytes, target, callbacks);
        EXPECT_EQ(asked, 1);
        if (!answer) {
            EXPECT_EQ(result.status, ReadStatus::Refused);
            EXPECT_EQ(target.first(), previous); // the document is left as it was
            EXPECT_EQ(target.size(), 1u);
        } else {
            EXPECT_TRUE(result.ok());
            EXPECT_TRUE(result.signatureAccepted);
            ASSERT_NE(target.header(), nullptr);
            EXPECT_EQ(target.header()->header.modified, 1);
            // An accepted file replaces the target's contents and keeps every record, including
            // the ones whose signatures are bad.
            EXPECT_EQ(target.size(), doc.size());
        }
    }
    // Without anyone to ask, a bad signature is refused.
    ItemList target;
    EXPECT_EQ(readDocumentBytes(bytes, target).status, ReadStatus::Refused);
}

TEST(DocumentFile, UnitScalesAndItemsFollowTheReadingScreen) {
    ItemList doc(ScreenResolution{96, 96});
    // Units 3 scale by the screen's dots per inch (see UnitScales), so the page is 8.5 by 11 in
    // those units.
    itemRec_t* header = testdocs::addHeader(doc, 3, 8.5, 11);
    header->header.unitScaleX = header->header.unitScaleY = 500.0; // whatever the file held
    itemRec_t* line = createItem(doc, ikLine);
    line->body.x1 = 96;
    line->body.y1 = 48;
    line->body.x2 = 192;
    line->body.y2 = 0;
    // Updates the line's scaled coordinates for the 96 dpi screen before the document is written.
    updateScaledCoords(*line, doc.screen());
    const std::vector<std::uint8_t> bytes = bytesOf(doc);

    ItemList same = readBytes(bytes, {96, 96});
    // The stored 500 is ignored; the scale is recomputed from the reading screen.
    EXPECT_EQ(same.header()->header.unitScaleX, 96.0);
    EXPECT_EQ(same.header()->header.unitScaleY, 96.0);
    EXPECT_EQ(same.last()->body.x1, 96);
    EXPECT_EQ(same.last()->body.x2, 192);

    // On a finer screen the page keeps its size in inches, and the items scale with it.
    ItemList finer = readBytes(bytes, {120, 120});
    EXPECT_EQ(finer.header()->header.unitScaleX, 120.0);
    // 8.5 * 120 = 1020 pixels wide.
    EXPECT_EQ(finer.header()->header.boxWidth, roundHalfEven(8.5 * 120));
    const ItemBody& b = finer.last()->body;
    // Each pixel coordinate grows by 120/96: 96 becomes 120, 48 becomes 60 and 192 becomes 240, so
    // the box is 120 wide.
    EXPECT_EQ((Rect{b.x1, b.y1, b.x2, b.y2}), (Rect{120, 60, 240, 0}));
    EXPECT_EQ(b.boxWidth, 120);
    EXPECT_DOUBLE_EQ(b.fx1, 120 * 120 / 25.4);
    // Saved again on that screen and read back there, nothing moves.
    ItemList again = readBytes(bytesOf(finer), {120, 120});
    EXPECT_EQ(again.last()->body.x2, 240);
    // A file that does not say which screen it was saved on is read as saved on this one.
    std::vector<std::uint8_t> unmarked = bytes;
    // Clears the 16 bytes from offset 328, which removes the saved screen. x2 then comes out as
    // 192 * 96 / 120 = 153.6, rounded to 154.
    std::memset(&unmarked[328], 0, 16);
    EXPECT_EQ(readBytes(unmarked, {120, 120}).last()->body.x2, roundHalfEven(192 * 96.0 / 120));
}

TEST(DocumentFile, NewerVersionWarnsAfterASuccessfulRead) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    std::vector<std::uint8_t> bytes = bytesOf(doc);
    const std::int32_t newer = 165;
    // Patches the header's version at offset 323 to one above the 164 this writer emits.
    std::memcpy(&bytes[323], &newer, 4);
    std::int32_t warned = 0;
    ReadCallbacks callbacks;
    callbacks.newerVersion = [&](std::int32_t version) { warned = version; };
    ItemList target;
    const ReadResult result = readDocumentBytes(bytes, target, callbacks);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(warned, 165);
    EXPECT_EQ(target.size(), doc.size());

    // A file of the current version, read into the same target, does not call the callback.
    warned = 0;
    readDocumentBytes(bytesOf(doc), target, callbacks);
    EXPECT_EQ(warned, 0);
}

TEST(DocumentFile, FileLevelFailures) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    const std::size_t size = doc.size();
    struct Case {
        std::string name;
        ReadStatus status;
    };
    const std::string folder = testdocs::tempPath("");
    // Empty names and names of spaces only are EmptyName, and a folder fails as IoError.
    const Case cases[] = {{"", ReadStatus::EmptyName},
                          {"   ", ReadStatus::EmptyName},
                          {testdocs::tempPath("missing.klmr"), ReadStatus::NotFound},
                          {folder, ReadStatus::IoError}};
    for (const Case& c : cases) {
        EXPECT_EQ(readDocument(c.name, doc).status, c.status) << c.name;
        // The list keeps its records after every one of these failures.
        EXPECT_EQ(doc.size(), size);
    }

    // A list without a header is not written, and no file appears.
    ItemList headerless;
    createItem(headerless, ikLine);
    const std::string path = testdocs::tempPath("headerless.klmr");
    EXPECT_EQ(writeDocument(path, headerless).status, WriteStatus::NoHeader);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A pipe used to block the reader for ever and /dev/null was reported as a folder; an empty or a text
// file used to open as a document without a header: no page, nothing drawn, no save possible.
TEST(DocumentFile, PipesDevicesAndFilesWithoutAHeaderAreRefused) {
    const std::string folder = testdocs::tempPath("not-documents");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto write = [&folder](const char* name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = folder + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!bytes.empty()) // an empty vector's data() may be null, which fwrite must not get
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    };
    const std::string fifo = folder + "/pipe.klmr";
    // A named pipe, which must be refused without being read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text(600, 'a');
    // A document of its writer without its first record, the header.
    ItemList fresh = testdocs::largeDocument(2);
    std::vector<std::uint8_t> headerless = bytesOf(fresh);
    // Removes the header's body and its payload, leaving well-formed records with no header in
    // front of them.
    headerless.erase(headerless.begin(), headerless.begin() + kBodySize + fresh.header()->body.payloadLength);

    struct Case {
        std::string path;
        bool answerYes;
        ReadStatus status;
    };
    // Text files have bad signatures, so the question is asked: a no gives Refused, and a yes
    // still gives NotADocument because no header follows. Empty and too-short files are
    // NotADocument.
    const Case cases[] = {
        {fifo, true, ReadStatus::NotRegularFile},
        {"/dev/null", true, ReadStatus::NotRegularFile},
        {write("empty.klmr", {}), true, ReadStatus::NotADocument},
        {write("short.klmr", std::vector<std::uint8_t>(kBodySize - 1, 'a')), true, ReadStatus::NotADocument},
        {write("text.klmr", {text.begin(), text.end()}), false, ReadStatus::Refused},
        {write("text-anyway.klmr", {text.begin(), text.end()}), true, ReadStatus::NotADocument},
        {write("headerless.klmr", headerless), true, ReadStatus::NotADocument},
    };
    for (const Case& c : cases) {
        ItemList doc = testdocs::documentWithEveryKind(false);
        const std::size_t size = doc.size();
        ReadCallbacks callbacks;
        // Answers the signature question with the case's choice.
        callbacks.confirmBadSignature = [&c] { return c.answerYes; };
        const ReadResult result = readDocument(c.path, doc, callbacks);
        EXPECT_EQ(result.status, c.status) << c.path;
        // A failing read must not change the list it was given.
        EXPECT_EQ(doc.size(), size) << c.path;
    }
}

TEST(DocumentFile, SavingToDiskClearsModifiedAndReadsBackWithPaddedName) {
    ItemList doc = testdocs::documentWithEveryKind(false);
    ASSERT_EQ(doc.header()->header.modified, 1);
    const std::string path = testdocs::tempPath("saved.klmr");
    ASSERT_TRUE(writeDocument(path, doc).ok());
    // A successful save clears the modified flag on the list itself.
    EXPECT_EQ(doc.header()->header.modified, 0);

    ItemList loaded;
    // Spaces around the name are trimmed before the file is opened.
    ASSERT_TRUE(readDocument("  " + path + " ", loaded).ok());
    EXPECT_EQ(loaded.size(), doc.size());
    EXPECT_EQ(loaded.header()->header.modified, 0);
    EXPECT_EQ(loaded.header()->header.docNumber, 4242);
}
