// Writes the sample document of every item kind that the documentation's screenshots show:
// make_sample_document OUT.klmr
// It is the tests' document of every kind, with the shapes laid out on a grid so none hides another.
#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "support/TestDocuments.h"

#include <cstdio>

namespace {

void shift(kelmora::itemRec_t& item, kelmora::Point by, const kelmora::ScreenResolution& screen) {
    kelmora::ItemBody& b = item.body;
    b.x1 += by.x;
    b.y1 += by.y;
    b.x2 += by.x;
    b.y2 += by.y;
    b.refX1 = b.x1;
    b.refY1 = b.y1;
    b.refX2 = b.x2;
    b.refY2 = b.y2;
    for (kelmora::PointNode& node : item.points)
        for (kelmora::Point* p : {&node.vertex, &node.vertexStart, &node.handleOut, &node.handleIn,
                                  &node.handleOutStart, &node.handleInStart}) {
            p->x += by.x;
            p->y += by.y;
        }
    kelmora::updateScaledCoords(item, screen);
    b.boxLeft += by.x;
    b.boxRight += by.x;
    b.boxTop += by.y;
    b.boxBottom += by.y;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelmora;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_document OUT.klmr\n");
        return 2;
    }
    ItemList doc = testdocs::documentWithEveryKind(false);
    int shape = 0;
    for (itemRec_t* item = doc.first(); item; item = item->next) {
        if (item->body.subState != 0)
            continue;
        const std::int32_t kind = item->body.kind;
        if (kind == ikText) {
            shift(*item, {40, 110}, doc.screen());
        } else if (kind == ikLine) {
            shift(*item, {300, 20}, doc.screen());
        } else if (isShape(kind)) {
            // Four shapes a row, 150 pixels apart, starting under the text.
            const Point place{40 + (shape % 4) * 150, 270 + (shape / 4) * 130};
            const Point at{std::min(item->body.x1, item->body.x2), std::min(item->body.y1, item->body.y2)};
            shift(*item, {place.x - at.x, place.y - at.y}, doc.screen());
            ++shape;
        } else if (kind == ikClip || kind == ikGroup) {
            shift(*item, {200, 370}, doc.screen());
        }
    }
    const WriteResult written = writeDocument(argv[1], doc);
    if (!written.ok()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], written.error.c_str());
        return 1;
    }
    return 0;
}
