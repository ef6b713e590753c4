// Writes the three documents the user guide walks through, so that its pictures can be taken by the
// program's own screenshot option: make_guide_documents OUT_FOLDER writes postcard.klmr (a photo with
// a caption), business-cards.klmr (a sheet of business cards) and labels.klmr (a label sheet).
#include "output/OutputDocuments.h"
#include "RenderDocuments.h"

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"

#include <QDir>

#include <cstdio>

namespace {

using namespace kelmora;

// The picture source and the clip share this id; the clip's last argument names it, and that is
// how the clip finds the photo it shows.
constexpr std::int32_t kPhotoId = 4242;
// This single colour is used for the caption, the card's name, the logo circle and the rule.
constexpr Colour kNavy = 0x5F3A1F;

// Joins the name to the folder and writes the document. On failure it prints the path and the
// writer's error to stderr and returns false, which main turns into exit code 1.
bool write(const QString& folder, const char* name, ItemList& doc) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    const WriteResult written = writeDocument(path.toStdString(), doc);
    if (!written.ok())
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), written.error.c_str());
    return written.ok();
}

// A postcard with a photo filling most of it and a caption under the photo.
ItemList postcard() {
    // A 600 by 400 page holding one 560 by 380 card at 20 left and 10 top. That leaves 20 on the
    // right (20 + 560 = 580) and 10 below (10 + 380 = 390).
    ItemList doc = outputtest::pixelPage(designPostcards, {{textPaperWidth, "600"},
                                                           {textPaperHeight, "400"},
                                                           {textCardWidth, "560"},
                                                           {textCardHeight, "380"},
                                                           {textLeftMargin, "20"},
                                                           {textTopMargin, "10"},
                                                           {textRows, "1"},
                                                           {textColumns, "1"}});
    // The source's extent is set to the photo's 480 by 300, so the item is as large as its pixels.
    itemRec_t& source = rendertest::addPicture(doc, kPhotoId, u"seaside.bmp", rendertest::samplePhoto(480, 300));
    source.body.x2 = source.body.boxRight = source.body.boxWidth = 480;
    source.body.y2 = source.body.boxBottom = source.body.boxHeight = 300;
    // The clip from (40, 20) to (520, 320) is 480 by 300, the same size as the source area (0,
    // 0)–(480, 300), so the whole photo shows without being stretched.
    itemRec_t& clip = rendertest::addClip(doc, {40, 20}, {520, 320}, clipRectangular, 0.0, kPhotoId);
    clip.body.srcX1 = clip.body.srcY1 = 0;
    clip.body.srcX2 = 480;
    clip.body.srcY2 = 300;
    // The caption's baseline at y 362 lies between the clip's bottom at 320 and the card's bottom
    // at 390.
    rendertest::addText(doc, {60, 362}, {500, 362}, u"Greetings from the seaside", 0, 22, kNavy);
    return doc;
}

// Business cards 300 × 170 pixels, two columns of four, each with a name, a line and a logo.
ItemList businessCards() {
    // The layout fits the sheet. Across: 40 + 300 + 20 + 300 = 660 ≤ 700. Down: 40 + 4 × 170 + 3 ×
    // 10 = 750 ≤ 800.
    ItemList doc = outputtest::pixelPage(designBusinessCards, {{textPaperWidth, "700"},
                                                               {textPaperHeight, "800"},
                                                               {textCardWidth, "300"},
                                                               {textCardHeight, "170"},
                                                               {textLeftMargin, "40"},
                                                               {textTopMargin, "40"},
                                                               {textRows, "4"},
                                                               {textColumns, "2"},
                                                               {textRowGap, "10"},
                                                               {textColumnGap, "20"}});
    // All the items below stay inside one card's 300 by 170: x from 20 to 290, y up to 150.
    rendertest::addShape(doc, ikCircle, {{50, 60}, {80, 60}}, kNavy, kFillSolid, 0);
    rendertest::addText(doc, {100, 55}, {290, 55}, u"Ada Kelmora", 0, 16, kNavy);
    rendertest::addText(doc, {100, 85}, {290, 85}, u"Photographer", 0, 11, 0x404040);
    rendertest::addLine(doc, {20, 120}, {280, 120}, kNavy, 2, 0.5);
    rendertest::addText(doc, {20, 150}, {280, 150}, u"ada@example.org", 0, 10, 0x404040);
    return doc;
}

} // namespace

int main(int argc, char* argv[]) {
    // Exit codes: 2 for wrong usage, 1 when a write fails, 0 when all three files are written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_guide_documents OUT_FOLDER\n");
        return 2;
    }
    // The command-line argument is in the local 8-bit encoding, so it is decoded with
    // fromLocal8Bit.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    ItemList card = postcard();
    ItemList cards = businessCards();
    ItemList labels = outputtest::labelSheet();
    // The && short-circuits, so the first file that fails to write stops the ones after it.
    return write(folder, "postcard.klmr", card) && write(folder, "business-cards.klmr", cards) &&
                   write(folder, "labels.klmr", labels)
               ? 0
               : 1;
}
