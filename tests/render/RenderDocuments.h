#pragma once
// Documents for the rendering tests, the reference pictures and the render benchmark, built in code:
// a page set up the way the page setup applies it, and items with their boxes as the editor keeps them.

#include "core/ItemRecord.h"
#include "pagesetup/PageSetupTypes.h"
#include "render/Canvas.h"

#include <QImage>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kelmora::rendertest {

inline const ScreenResolution kScreen{96.0, 96.0};

// Text needs the font system, which needs an application object (offscreen unless told otherwise).
void ensureGui();

// A page in `unit` whose setup has the given dimension texts (numbered as DimensionText), applied
// with the design type as the page setup's "Apply" does. Zoom 1, with a gridlines record.
struct PageSpec {
    DesignType designType = designIllustrations;
    std::int32_t unit = unitPixels;
    std::vector<std::pair<int, const char*>> texts;
    bool columnFold = false;
    bool rowFold = false;
};
ItemList pageDocument(const PageSpec& page);

// Items. Colours are 0x00BBGGRR; widths in millimetres unless named otherwise.
itemRec_t& addLine(ItemList& doc, Point from, Point to, Colour colour, std::int32_t widthPx, double widthMm,
                   std::int32_t pattern = 0);
// A shape of `kind` from its points (centre first for the round kinds), with the box around them.
itemRec_t& addShape(ItemList& doc, std::int32_t kind, std::vector<Point> points, Colour outline,
                    std::int32_t fill, double lineWidthMm, std::int32_t sides = 0, std::int32_t style = 2);
itemRec_t& addText(ItemList& doc, Point from, Point to, const std::u16string& text, std::int32_t angleTenths,
                   std::int32_t fontSize = 12, Colour colour = 0);
// A picture item (clip shape 0, 1 or 2) of the picture source `pictureId`, turned by `rotation`.
itemRec_t& addClip(ItemList& doc, Point p1, Point p2, std::int32_t clipShape, double rotation,
                   std::int32_t pictureId);
// A picture source record naming `fileName`, without picture data.
itemRec_t& addPictureSource(ItemList& doc, std::int32_t pictureId, const std::u16string& fileName);
// A picture source holding `picture` as a Windows bitmap stream (format code 2).
itemRec_t& addPicture(ItemList& doc, std::int32_t pictureId, const std::u16string& fileName, const QImage& picture);
// A small landscape made in code (sky, sun, hills, a house), so that every turn and mirror shows.
QImage samplePhoto(int width, int height);
// A custom line pattern (lengths in millimetres) under the negative id `id`.
itemRec_t& addPatternDef(ItemList& doc, std::int32_t id, std::initializer_list<double> lengthsMm);

// Documents that once cost far more than they paint, each on a 400 × 300 pixel page: a triangle with
// a rounded surface whose third corner is `farY` pixels down; a text of `lines` empty lines with a
// shadow; a digital image of `width` × `height` pixels with a shadowed, rounded rectangle on it.
ItemList farCornerSurfaceTriangle(std::int32_t farY = 100000000);
ItemList shadowedEmptyLinesText(int lines = 200000);
ItemList largeDigitalImage(int width, int height);

// Ten business cards of 85 x 55 mm on A4 (margins 15 and 10 mm, gaps 10 and 2 mm), with nothing on them.
ItemList businessCardSheet();
// An A4 sheet of ten business cards (85 x 55 mm, two columns of five), each with `photo` whole, a name
// and a line of text, nothing else: the sheet the PDF writers are measured on.
ItemList photoCardSheet(const QImage& photo);

// Pages whose vector PDF once held every image it made until the file was written, on an A4 page in
// pixels (794 x 1123): `count` rectangles with a rounded surface, each over the whole page; `count`
// clips of one picture stored as `format` (a code of PictureFormat, the picture encoded so), each
// showing nearly all of it when `nearlyWhole`, else each a different cut of it.
ItemList fullPageSurfaces(int count);
ItemList clipCollage(const QImage& picture, std::int32_t format, int count, bool nearlyWhole);

// Pages whose vector PDF once took far longer than their export to a picture: `count` rectangles over
// the whole A4 page in pixels, each with a shadow; one text of `lines` lines of one letter on the first
// label of a letter sheet of 30 address labels (2.625 x 1 inch, three columns of ten), its last line
// near the label's top and the others far above it, which every label of the sheet repeats.
ItemList fullPageShadows(int count);
ItemList longTextOnLabelSheet(int lines);

// The reference documents: a name (the file is NAME.klmr) and the document.
struct NamedDocument {
    std::string name;
    ItemList document;
};
std::vector<NamedDocument> referenceDocuments();

// `count` items on a 1600 × 1600 pixel page: patterned lines, every shape kind filled and outlined,
// and one text in ten at several angles.
ItemList benchmarkDocument(int count);

} // namespace kelmora::rendertest
