// `klmr arrange`, run as a script would run it: the built binary on a document written by the real
// writer, read back by the real reader.

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListEditing.h"

#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace kelmora;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int runKlmr(const std::string& args) {
    const std::string command = std::string("'") + KLMR_BINARY + "' " + args + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Three rectangles on a 400 x 300 pixel page, drawn bottom to top.
std::string writeSample() {
    ItemList doc;
    testdocs::addHeader(doc, 1, 400, 300, 100);
    testdocs::addGridlines(doc, 100);
    for (const auto& [a, b] : {std::pair<Point, Point>{{10, 10}, {50, 40}}, {{100, 60}, {130, 90}}, {{200, 5}, {260, 25}}}) {
        itemRec_t* item = createNewItem(doc, ikRectangle);
        setDefiningPoints(*item, a, b, doc.screen());
    }
    const std::string path = testdocs::tempPath("arrange.klmr");
    EXPECT_TRUE(writeDocument(path, doc).ok());
    return path;
}

// The boxes of the drawn items, bottom to top.
std::vector<Rect> boxesOf(const std::string& path) {
    ItemList doc;
    EXPECT_TRUE(readDocument(path, doc).ok());
    std::vector<const itemRec_t*> drawn;
    for (const itemRec_t& r : doc)
        if (r.body.subState == subItem && !r.body.hidden && isDrawable(r.body.kind))
            drawn.push_back(&r);
    std::sort(drawn.begin(), drawn.end(),
              [](const itemRec_t* a, const itemRec_t* b) { return a->body.stackOrder < b->body.stackOrder; });
    std::vector<Rect> boxes;
    for (const itemRec_t* r : drawn)
        boxes.push_back({r->body.boxLeft, r->body.boxTop, r->body.boxRight, r->body.boxBottom});
    return boxes;
}

TEST(KlmrArrange, AlignsDistributesAndRestacksAsOneSavedChange) {
    struct Case {
        const char* args;
        std::vector<Rect> expected; // bottom to top
    };
    const Case cases[] = {
        {"--align top", {{10, 5, 50, 35}, {100, 5, 130, 35}, {200, 5, 260, 25}}},
        {"--align right --to page --items 2", {{10, 10, 50, 40}, {370, 60, 400, 90}, {200, 5, 260, 25}}},
        {"--distribute centers-across", {{10, 10, 50, 40}, {115, 60, 145, 90}, {200, 5, 260, 25}}},
        {"--raise --items 1", {{100, 60, 130, 90}, {10, 10, 50, 40}, {200, 5, 260, 25}}},
        {"--back --items 3", {{200, 5, 260, 25}, {10, 10, 50, 40}, {100, 60, 130, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string path = writeSample();
        ASSERT_EQ(runKlmr("arrange '" + path + "' " + c.args), 0);
        EXPECT_EQ(boxesOf(path), c.expected);
    }
}

TEST(KlmrArrange, WrongCallsLeaveTheDocumentAsItWas) {
    const std::string path = writeSample();
    const std::string before = readAll(path);
    const struct {
        const char* args;
        int status;
    } calls[] = {
        {"--align diagonal", 1}, {"--items 4 --raise", 1}, {"--items 0 --raise", 1}, {"--items 1,x --raise", 1},
        {"", 2}, {"--raise --lower", 2}, {"--align", 2}, {"--raise --items 3", 0}, // already the top: no change
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.args);
        EXPECT_EQ(runKlmr("arrange '" + path + "' " + call.args), call.status);
        EXPECT_EQ(readAll(path), before);
    }
}

// A damaged document's picture whose left edge lies at the end of the coordinate range: lined up with
// the page, its right edge would pass the other end. The command once said "arranged" and saved the
// wrapped position; it refuses and leaves the file as it was.
TEST(KlmrArrange, AMovePastTheCoordinateRangeIsRefusedAndNothingSaved) {
    ItemList doc;
    testdocs::addHeader(doc, 1, 400, 300, 100);
    testdocs::addGridlines(doc, 100);
    setDefiningPoints(*createNewItem(doc, ikClip), {INT32_MIN, 50}, {232, 74}, doc.screen());
    setDefiningPoints(*createNewItem(doc, ikRectangle), {100, 60}, {130, 90}, doc.screen());
    const std::string path = testdocs::tempPath("far-item.klmr");
    ASSERT_TRUE(writeDocument(path, doc).ok());
    const std::string before = readAll(path);
    EXPECT_EQ(runKlmr("arrange '" + path + "' --align left --to page"), 1);
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(runKlmr("arrange '" + path + "' --align left --to page --items 2"), 0);
}

} // namespace
