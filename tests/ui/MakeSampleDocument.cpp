// Writes the sample document of every item kind that the documentation's screenshots show:
// make_sample_document OUT.klmr
// It is the tests' document of every kind, with the shapes laid out on a grid so none hides another and
// its two picture clips showing a real photo.
#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "support/TestDocuments.h"

#include <cstdio>

namespace {

// Places a picture clip at `from`..`to` (for a round clip: its centre and a point on its rim), showing
// the whole photo of `photoSize`, or for a round clip a circle around the photo's middle.
void placeClip(kelmora::itemRec_t& clip, kelmora::Point from, kelmora::Point to, QSize photoSize,
               const kelmora::ScreenResolution& screen) {
    kelmora::ItemBody& b = clip.body;
    b.x1 = b.refX1 = from.x;
    b.y1 = b.refY1 = from.y;
    b.x2 = b.refX2 = to.x;
    b.y2 = b.refY2 = to.y;
    if (b.clipShape == kelmora::clipRound) {
        b.srcX1 = b.srcX2 = photoSize.width() / 2;
        b.srcY1 = photoSize.height() / 2;
        b.srcY2 = b.srcY1 + photoSize.height() * 2 / 5;
    } else {
        b.srcX1 = b.srcY1 = 0;
        b.srcX2 = photoSize.width();
        b.srcY2 = photoSize.height();
    }
    b.groupId = 0;
    kelmora::updateScaledCoords(clip, screen);
    kelmora::updateBoxFromCorners(clip);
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
            kelmora::shiftItem(*item, {40, 110}, doc.screen());
        } else if (kind == ikLine) {
            kelmora::shiftItem(*item, {300, 20}, doc.screen());
        } else if (isShape(kind)) {
            // Four shapes a row, 150 pixels apart, starting under the text.
            const Point place{40 + (shape % 4) * 150, 270 + (shape / 4) * 130};
            const Point at{std::min(item->body.x1, item->body.x2), std::min(item->body.y1, item->body.y2)};
            kelmora::shiftItem(*item, {place.x - at.x, place.y - at.y}, doc.screen());
            ++shape;
        }
    }

    // The tests' picture source holds made-up bytes; the sample shows a real photo in a turned,
    // framed rectangular clip and a round clip, no longer grouped so that each stands on its own.
    const QSize photoSize(320, 240);
    std::vector<itemRec_t*> clips;
    itemRec_t* group = nullptr;
    for (itemRec_t* item = doc.first(); item; item = item->next) {
        if (item->body.subState == 0 && item->body.kind == ikClip)
            clips.push_back(item);
        else if (item->body.subState == 0 && item->body.kind == ikGroup)
            group = item;
    }
    if (group)
        freeItem(doc, group);
    const std::int32_t pictureId = clips.empty() ? 777001 : clips.front()->body.pictureId;
    for (itemRec_t* item = doc.first(); item; item = item->next)
        if (item->body.kind == ikPicture && item->body.pictureId == pictureId) {
            freeItem(doc, item);
            break;
        }
    itemRec_t& source = rendertest::addPicture(doc, pictureId, u"seaside.bmp", rendertest::samplePhoto(320, 240));
    source.body.x2 = source.body.boxRight = source.body.boxWidth = photoSize.width();
    source.body.y2 = source.body.boxBottom = source.body.boxHeight = photoSize.height();
    if (clips.size() >= 2) {
        placeClip(*clips[0], {590, 40}, {770, 175}, photoSize, doc.screen());
        placeClip(*clips[1], {640, 690}, {700, 735}, photoSize, doc.screen());
    }
    const WriteResult written = writeDocument(argv[1], doc);
    if (!written.ok()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], written.error.c_str());
        return 1;
    }
    return 0;
}
