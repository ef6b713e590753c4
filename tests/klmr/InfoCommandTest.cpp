// `klmr info`, run as a script would run it: the built binary on files written by the real writer.

#include "core/DocumentFile.h"
#include "core/ItemRecord.h"

#include "support/TestDocuments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace kelmora;

namespace {

struct KlmrRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads the whole file in binary. A file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The call goes through the shell, and args are pasted in as they are, so callers quote paths
// themselves. Output goes to two fixed temp files that each run overwrites. A run killed by a
// signal reports status -1.
KlmrRun runKlmr(const std::string& args) {
    const std::string out = testdocs::tempPath("klmr.out");
    const std::string err = testdocs::tempPath("klmr.err");
    const std::string command =
        std::string("'") + KLMR_BINARY + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(out), readAll(err)};
}

// Holds a quote, a newline, a surrogate pair, a lone high surrogate, a backslash and a long tail.
// The one-line listing in kCases shows the newline as a space and the lone surrogate as U+FFFD. It
// then cuts after 40 characters, with the pair counted as one: "say "hi" " is 9, the emoji 10,
// U+FFFD 11, the backslash 12, and " and a tail that runs well p" brings it to 40.
const std::u16string kOddText = std::u16string(u"say \"hi\"\n\U0001F600") + char16_t(0xD800) +
                                u"\\ and a tail that runs well past forty characters";

// Every kind, plus a text with a quote, a control character, a surrogate pair and a lone surrogate,
// and a line whose direction is NaN.
ItemList sampleDocument() {
    // A fresh document is built on every call, so the JSON test can rebuild it as a reference. The
    // two items appended here are the second text and second line, reached with nth 1.
    ItemList doc = testdocs::documentWithEveryKind(false);
    setText(*createItem(doc, ikText), kOddText);
    // JSON has no NaN, so this direction is expected to come out as null.
    createItem(doc, ikLine)->body.direction = std::numeric_limits<double>::quiet_NaN();
    return doc;
}

// Writes the bytes as given, replacing any earlier file.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The sample written as it is, with a bad signature, and as if from a newer version.
struct SampleFiles {
    // Members are initialised before the constructor body runs, so every path is set when the
    // files are written.
    std::string good = testdocs::tempPath("sample.klmr");
    std::string badSignature = testdocs::tempPath("bad-signature.klmr");
    std::string newer = testdocs::tempPath("newer.klmr");
    std::string empty = testdocs::tempPath("empty.klmr");
    std::string text = testdocs::tempPath("notes.klmr");
    std::string pipe = testdocs::tempPath("pipe.klmr");

    SampleFiles() {
        writeFile(empty, {});
        writeFile(text, std::vector<std::uint8_t>(1000, 'a'));
        // mkfifo fails if the path already exists, so a pipe left by an earlier run is removed
        // first.
        std::filesystem::remove(pipe);
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        ItemList doc = sampleDocument();
        EXPECT_TRUE(writeDocument(good, doc).ok());
        std::vector<std::uint8_t> bytes = testdocs::bytesOf(doc);
        std::vector<std::uint8_t> bad = bytes;
        // Flipping all bits of one signature byte makes the reader refuse the file unless --force
        // is given.
        bad[offsetof(ItemBody, signature)] ^= 0xFF;
        writeFile(badSignature, bad);
        // A version above the 164 that the writer stores makes info warn on stderr yet still
        // describe the file with status 0.
        const std::int32_t version = 170; // the header is the first record
        std::memcpy(bytes.data() + offsetof(HeaderBody, fileVersion), &version, sizeof version);
        writeFile(newer, bytes);
    }
};

// The files are built once, on first use, and shared by both tests.
const SampleFiles& files() {
    static const SampleFiles instance;
    return instance;
}

// Each placeholder word is replaced by its path. The search resumes just past the inserted path,
// so the same spot is not matched again.
std::string substitute(std::string args) {
    const std::pair<const char*, std::string> names[] = {
        {"GOOD", files().good},
        {"BADSIG", files().badSignature},
        {"NEWER", files().newer},
        {"MISSING", testdocs::tempPath("no-such-file.klmr")},
        {"DIR", std::filesystem::path(files().good).parent_path().string()},
        {"EMPTY", files().empty},
        {"TEXT", files().text},
        {"PIPE", files().pipe},
    };
    for (const auto& [name, path] : names)
        for (auto at = args.find(name); at != std::string::npos; at = args.find(name, at + path.size()))
            args.replace(at, std::strlen(name), path);
    return args;
}

// The fragment must appear in stderr when onStderr is set, else in stdout.
struct Case {
    const char* args;
    int status;
    bool onStderr;
    const char* fragment;
};

// Bad usage exits 2, unreadable or invalid files exit 1, and described files exit 0. NEWER is
// listed twice because one run gives both a stderr warning and the stdout description.
const Case kCases[] = {
    {"info", 2, true, "usage: klmr info FILE [--json] [--force]\n"},
    {"info GOOD GOOD", 2, true, "usage: klmr info"},
    {"info --bogus GOOD", 2, true, "usage: klmr info"},
    {"info MISSING", 1, true, "Cannot find the file.\n"},
    {"info DIR", 1, true, "Cannot read the file."},
    {"info BADSIG", 1, true, "Not a valid Kelmora file. --force opens it anyway.\n"},
    {"info BADSIG --force", 0, false, "Page: 210 mm x 297 mm\n"},
    // Files without a header used to be described with status 0; a pipe blocked for ever.
    {"info EMPTY", 1, true, "empty.klmr: Not a valid Kelmora file.\n"},
    {"info TEXT --force", 1, true, "notes.klmr: Not a valid Kelmora file.\n"},
    {"info PIPE", 1, true, "pipe.klmr: Not a file that can be opened: it is a pipe, a device or a socket.\n"},
    {"info /dev/null", 1, true, "Not a file that can be opened"},
    {"info NEWER", 0, true,
     "This file was created on a newer version of Kelmora software. Update your software. Otherwise, this "
     "file might not display correctly.\n"},
    {"info NEWER", 0, false, "Format version: 170\n"},
    {"info GOOD", 0, false,
     "    3  text           sub 0       step 2    hist 0  40,50 300,50  box 40,50 260x0  "
     "\"Greetings / from the sea / \u00e9t\u00e9\"\n"},
    {"info GOOD", 0, false, "\"say \"hi\" \U0001F600\uFFFD\\ and a tail that runs well p...\"\n"},
    {"info GOOD", 0, false,
     "    -  document       sub 2000000 step -    hist -  0,0 794,1123  box 0,0 794x1123  "
     "design type 1, units Millimeters, page 210 mm x 297 mm, zoom 100%\n"},
    {"info GOOD", 0, false,
     "gridlines      sub 0       step 0    hist 0  0,0 0,0  box 0,0 0x0  5 vertical, 6 horizontal\n"},
    {"info GOOD", 0, false, "picture 777001, JPEG, 1031 bytes, \"/home/user/Pictures/beach.jpg\"\n"},
    {"info GOOD", 0, false,
     "pattern        sub 3       step 0    hist 0  0,0 0,0  box 0,0 0x0  4 segments 0.5 1 1.5 2 mm\n"},
    {"info GOOD", 0, false,
     "    8  circle         sub 0       step 7    hist 0  110,200 170,282  box 110,200 60x82  6 points\n"},
    {"info GOOD", 0, false,
     "\nRecords: 22 (1 document, 1 gridlines, 1 pattern, 1 picture, 2 text, 2 line, 1 triangle, 1 square, "
     "1 rectangle, 1 circle, 1 ellipse, 1 polygon, 1 star, 1 pie, 1 arc, 1 spline, 1 curve, 2 clip, 1 "
     "group)\n"
     "Format version: 164\nDesign type: 1\nPage: 210 mm x 297 mm\n"},
};

TEST(KlmrInfo, ExitCodesAndOutput) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args);
        const KlmrRun run = runKlmr(substitute(c.args));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE((c.onStderr ? run.err : run.out).find(c.fragment), std::string::npos)
            << (c.onStderr ? run.err : run.out);
        // Failures must fit on one line: exactly one newline in stderr.
        if (c.status != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line on failure";
        }
    }
}

// nth is decremented only on records of the wanted kind, so nth 1 returns the second such record.
// When none matches, the failure is recorded and an empty object is returned, so later lookups
// yield undefined values instead of crashing.
const QJsonObject recordWhere(const QJsonArray& records, const char* kindName, int nth = 0) {
    for (const QJsonValue& r : records)
        if (r["kindName"].toString() == kindName && nth-- == 0)
            return r.toObject();
    ADD_FAILURE() << "no " << kindName << " record";
    return {};
}

TEST(KlmrInfo, JsonHoldsEveryRecordCompletely) {
    const KlmrRun run = runKlmr("info '" + files().good + "' --json");
    ASSERT_EQ(run.status, 0) << run.err;
    // A lone surrogate stays visible as an escape; a pair is one UTF-8 character.
    EXPECT_NE(run.out.find("\\ud800"), std::string::npos);
    EXPECT_NE(run.out.find("\\n\U0001F600"), std::string::npos);

    // Parsing the whole of stdout as one document checks that nothing but JSON was printed.
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " at " << error.offset;
    EXPECT_EQ(json["version"].toInt(), 164);
    const QJsonArray records = json["records"].toArray();
    const ItemList doc = sampleDocument();
    // The record count of the rebuilt document must match, so every record is present in the
    // output.
    ASSERT_EQ(records.size(), qsizetype(doc.size()));

    const QJsonObject text = recordWhere(records, "text");
    // The JSON text is the stored text with its separator characters intact. The one-line listing
    // in kCases shows " / " in their place.
    EXPECT_EQ(text["text"].toString(),
              QString::fromStdU16String(u"Greetings\u07ecfrom the sea\u07ec\u00e9t\u00e9"));
    EXPECT_EQ(text["body"]["fontSize"].toInt(), 24);
    EXPECT_EQ(text["body"]["fontName"].toString(), "Liberation Serif");
    EXPECT_EQ(recordWhere(records, "text", 1)["text"].toString(), QString::fromStdU16String(kOddText));
    // The second line is the one with the NaN direction; the first line's direction is a plain
    // number.
    EXPECT_TRUE(recordWhere(records, "line", 1)["body"]["direction"].isNull());
    EXPECT_EQ(recordWhere(records, "line")["body"]["direction"].toDouble(), 45.0);

    // The points of a known shape, node by node.
    const itemRec_t* star = nullptr;
    // The reference points are taken from the locally rebuilt document's star record.
    for (const itemRec_t& r : doc)
        if (r.body.kind == ikStar)
            star = &r;
    const QJsonArray points = recordWhere(records, "star")["points"].toArray();
    ASSERT_EQ(points.size(), qsizetype(star->points.size()));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointNode& node = star->points[std::size_t(i)];
        EXPECT_EQ(points[i]["vertex"]["x"].toInt(), node.vertex.x);
        EXPECT_EQ(points[i]["vertex"]["y"].toInt(), node.vertex.y);
        EXPECT_EQ(points[i]["handleInStart"]["y"].toInt(), node.handleInStart.y);
        EXPECT_EQ(points[i]["flagB"].toInt(), node.flagB);
    }

    // The special records through their own layouts.
    const QJsonObject header = recordWhere(records, "document")["body"].toObject();
    EXPECT_EQ(header["pageHeight"].toDouble(), 297.0);
    EXPECT_EQ(header["unitScaleX"].toDouble(), 96.0 / 25.4); // doubles keep every digit
    EXPECT_EQ(header["fileVersion"].toInt(), 164);
    EXPECT_EQ(header["pageValue"].toArray().size(), 12);
    const QJsonObject pattern = recordWhere(records, "pattern")["body"].toObject();
    EXPECT_EQ(pattern["segmentCount"].toInt(), 4);
    // Index 11 lies past segmentCount 4: the segment array is written in full, not only up to the
    // count.
    EXPECT_EQ(pattern["segments"][11].toDouble(), 6.0);
    const QJsonObject picture = recordWhere(records, "picture");
    EXPECT_EQ(picture["body"]["scale"].toDouble(), 1.0);
    EXPECT_EQ(picture["body"]["pictureId"].toInt(), 777001);
    EXPECT_EQ(picture["text"].toString(), "/home/user/Pictures/beach.jpg");
    const QJsonArray gridlines = recordWhere(records, "gridlines")["gridlines"].toArray();
    // 11 entries matches the "5 vertical, 6 horizontal" of the one-line listing.
    ASSERT_EQ(gridlines.size(), 11);
    EXPECT_EQ(gridlines[5]["orientation"].toInt(), 2);
    EXPECT_EQ(gridlines[5]["position"].toInt(), 0);
    EXPECT_FALSE(gridlines[5]["deleted"].toBool());
}

} // namespace
