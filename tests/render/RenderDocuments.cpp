/*
 * Builds in-memory documents for render tests. pageDocument creates the page header, applies a
 * page setup and adds a gridline item. The add helpers then append lines, shapes, texts, clips,
 * picture sources and pattern definitions. Each helper fills the item body, refreshes scaled
 * coordinates and, for most kinds, sets a bounding box. The named builders combine these into the
 * reference set returned by referenceDocuments, plus extreme-size, many-item and benchmark
 * documents. Every builder starts from pageDocument, so the header item is created before any
 * content. Clips name a picture id, and each builder adds the matching picture source before its
 * clips.
 */
#include "RenderDocuments.h"

#include "pagesetup/HeaderPageSetup.h"
#include "render/ShapeGeometry.h"
#include "render/TextRenderer.h"

#include "support/GuiApplication.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
#include <memory>

namespace kelmora::rendertest {

// Only businessCardSheet and longTextOnLabelSheet call this, at their start; photoCardSheet
// reaches it through businessCardSheet.
void ensureGui() {
    testdocs::ensureGuiApplication();
}

namespace {

// Three grid density pairs, handed to applyPageSetup for every page built here.
const GridDensities kGrid{{{50, 50}, {10, 10}, {0.5, 0.5}}};

// Width and height are worked out in 64 bits and capped at INT32_MAX. For example, left
// -2147483648 and right 2147483647 give 4294967295, which is stored as 2147483647. A right edge
// left of the left edge leaves a negative width unchanged.
void setBox(itemRec_t& item, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    ItemBody& b = item.body;
    b.boxLeft = left;
    b.boxTop = top;
    b.boxRight = right;
    b.boxBottom = bottom;
    // Held inside the int range: some tests place corners at its two ends.
    b.boxWidth = std::int32_t(std::min<std::int64_t>(std::int64_t(right) - left, INT32_MAX));
    b.boxHeight = std::int32_t(std::min<std::int64_t>(std::int64_t(bottom) - top, INT32_MAX));
}

// New items get a stack order one above the highest in the list, so later calls stack on top of
// earlier ones. reindex runs after that change. Picture sources and pattern definitions skip this
// path: they come straight from createItem and call invalidateCaches instead.
itemRec_t& newItem(ItemList& doc, std::int32_t kind) {
    itemRec_t* item = createItem(doc, kind);
    item->body.historyState = 0;
    item->body.stackOrder = doc.maxStackOrder() + 1;
    doc.reindex(*item);
    return *item;
}

} // namespace

// The header is an ikDocument item at zoom 1, with unit scale factors from unitScale for the page
// unit on kScreen. The page texts go into the unit record that matches page.unit, so a spec must
// give its sizes in its own unit.
ItemList pageDocument(const PageSpec& page) {
    ItemList doc(kScreen);
    itemRec_t* header = createItem(doc, ikDocument);
    doc.setSubState(*header, subDocument);
    HeaderBody& h = header->header;
    h.zoom = 1.0;
    h.units = page.unit;
    const PointF scale = unitScale(page.unit, kScreen);
    h.unitScaleX = scale.x;
    h.unitScaleY = scale.y;
    h.fileVersion = kFileVersion;

    pageset_t setup;
    setup.MeasuringUnit = page.unit;
    miry_t& record = setup.unitRecord(page.unit);
    for (const auto& [n, text] : page.texts)
        record.text(n) = QString::fromUtf8(text);
    record.columnFold = page.columnFold;
    record.rowFold = page.rowFold;
    applyPageSetup(doc, setup, page.designType, true, kGrid);
    // The header box is set from the applied page setup here, and the gridline loops below read
    // its width and height.
    updateHeaderGeometry(*header);
    // Cleared last, after applyPageSetup and updateHeaderGeometry, so the new document starts with
    // modified at 0 whatever those calls set.
    h.modified = 0;

    itemRec_t* grid = createItem(doc, ikGridlines);
    grid->body.historyState = 0;
    // Gridlines are 50 pixels apart and lie strictly inside the header box. For a box 320 wide, x
    // takes 50, 100, …, 300, giving six vertical lines; neither edge gets one.
    for (std::int32_t x = 50; x < h.boxWidth; x += 50)
        appendGridline(grid->gridX, gridVertical, x);
    for (std::int32_t y = 50; y < h.boxHeight; y += 50)
        appendGridline(grid->gridY, gridHorizontal, y);
    h.showGridlinesH = h.showGridlinesV = 1;
    return doc;
}

// Stores both end points, the angle between them, a pen width in pixels and a line width in
// millimetres. The fill starts solid; the hollow bands in this file switch it to kFillClear
// afterwards. The box is the min/max of the two ends and ignores pen width. For example,
// (330,230)→(390,210) gives the box 330,210 – 390,230.
itemRec_t& addLine(ItemList& doc, Point from, Point to, Colour colour, std::int32_t widthPx, double widthMm,
                   std::int32_t pattern) {
    itemRec_t& line = newItem(doc, ikLine);
    ItemBody& b = line.body;
    b.x1 = from.x;
    b.y1 = from.y;
    b.x2 = to.x;
    b.y2 = to.y;
    b.angle = angleOf(from, to);
    b.lineColor = colour;
    b.penWidth = widthPx;
    b.lineWidth = widthMm;
    b.linePattern = pattern;
    b.fillColor = kFillSolid;
    updateScaledCoords(line, doc.screen());
    setBox(line, std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
           std::max(from.y, to.y));
    return line;
}

// points must be non-empty, because points[0] is read for the box. For round kinds, points[0] is
// the centre and the box grows by the largest distance to any other point. All other kinds get the
// min/max of their points. x1..x2 receive that box as well.
itemRec_t& addShape(ItemList& doc, std::int32_t kind, std::vector<Point> points, Colour outline,
                    std::int32_t fill, double lineWidthMm, std::int32_t sides, std::int32_t style) {
    itemRec_t& shape = newItem(doc, kind);
    ItemBody& b = shape.body;
    b.lineColor = outline;
    b.fillColor = fill;
    b.lineWidth = lineWidthMm;
    b.outlineWidth = lineWidthMm;
    // The pen width in pixels is derived from the millimetre width for the list's screen, with a
    // first argument of 1.0.
    b.penWidth = penWidthPixels(1.0, lineWidthMm, doc.screen());
    b.sides = sides;
    b.shapeStyle = style;
    for (const Point& p : points) {
        PointNode& node = appendPoint(shape.points);
        // Both the vertex and its start copy get the given point.
        node.vertex = node.vertexStart = p;
    }
    // Only curves get control points computed, from the style and the body's curveTension.
    if (kind == ikCurve)
        computeCurveControls(shape.points, style, b.curveTension);

    std::int32_t left = points[0].x, right = left, top = points[0].y, bottom = top;
    const bool round = kind == ikCircle || kind == ikEllipse || kind == ikPolygon || kind == ikStar ||
                       kind == ikPie || kind == ikArc;
    if (round) {
        double radius = 0;
        // Round-kind example: the star {c, (c.x, c.y-30), (c.x+8, c.y-8)} has distances 30 and
        // about 11.3, so the radius is 30 and the box is c±30. A round kind given only its centre
        // gets radius 0.
        for (std::size_t i = 1; i < points.size(); ++i)
            radius = std::max(radius, distance(points[0], points[i]));
        // The radius is rounded up and capped at INT32_MAX before the integer conversion, so the
        // conversion stays in range for any distance.
        const std::int64_t r = std::int64_t(std::min(std::ceil(radius), double(INT32_MAX)));
        left = shiftSaturating(left, -r), right = shiftSaturating(right, r);
        top = shiftSaturating(top, -r), bottom = shiftSaturating(bottom, r);
    } else {
        for (const Point& p : points) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
    }
    b.x1 = left, b.y1 = top, b.x2 = right, b.y2 = bottom;
    updateScaledCoords(shape, doc.screen());
    setBox(shape, left, top, right, bottom);
    return shape;
}

// angleTenths is in tenths of a degree; the texts here pass 450 for 45° and 1800 for upside down.
// The baseline angle comes separately from the from→to direction. The order of steps matters: the
// text and scaled coordinates are set before LayoutText runs. Unlike the line and shape helpers,
// this one never calls setBox.
itemRec_t& addText(ItemList& doc, Point from, Point to, const std::u16string& text, std::int32_t angleTenths,
                   std::int32_t fontSize, Colour colour) {
    itemRec_t& item = newItem(doc, ikText);
    ItemBody& b = item.body;
    b.x1 = from.x;
    b.y1 = from.y;
    b.x2 = to.x;
    b.y2 = to.y;
    b.angle = angleOf(from, to);
    b.textAngle = angleTenths;
    b.fontSize = fontSize;
    b.textColor = colour;
    setText(item, text);
    updateScaledCoords(item, doc.screen());
    LayoutText(item, doc.screen());
    return item;
}

itemRec_t& addClip(ItemList& doc, Point p1, Point p2, std::int32_t clipShape, double rotation,
                   std::int32_t pictureId) {
    itemRec_t& clip = newItem(doc, ikClip);
    ItemBody& b = clip.body;
    b.x1 = p1.x;
    b.y1 = p1.y;
    b.x2 = p2.x;
    b.y2 = p2.y;
    b.clipShape = clipShape;
    b.rotation = rotation;
    b.pictureId = pictureId;
    // By default the source size equals the frame size. Callers that crop or scale overwrite the
    // src fields afterwards.
    b.srcX2 = std::abs(p2.x - p1.x);
    b.srcY2 = std::abs(p2.y - p1.y);
    updateScaledCoords(clip, doc.screen());
    updateBoxFromCorners(clip);
    // Round clips keep the box from updateBoxFromCorners even when rotated.
    if (rotation != 0.0 && clipShape != clipRound) {
        // The turned frame's corners reach at most half the diagonal from the centre.
        const std::int32_t half = std::int32_t(std::ceil(distance(p1, p2) / 2));
        // Example: the frame (180,30)-(290,100) has a diagonal of √17000 ≈ 130.4, so half is 66
        // after rounding up. The centre is (235,65), giving the box 169,-1 – 301,131.
        const std::int32_t cx = (p1.x + p2.x) / 2, cy = (p1.y + p2.y) / 2;
        setBox(clip, cx - half, cy - half, cx + half, cy + half);
    }
    return clip;
}

// clipShape holds the picture format here: pictureJpeg by default, 2 in addPicture and the
// caller's format in clipCollage. The file name is stored as the item's text, and no file is read.
itemRec_t& addPictureSource(ItemList& doc, std::int32_t pictureId, const std::u16string& fileName) {
    itemRec_t* picture = createItem(doc, ikPicture);
    picture->body.subState = subPicture;
    picture->body.historyState = 0;
    picture->body.clipShape = pictureJpeg;
    picture->body.pictureId = pictureId;
    picture->picture.scale = 1.0;
    // No real picture: the pipeline draws pictures by their outlines until a picture painter is set.
    picture->stream =
        std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0xFF, 0xD8});
    setText(*picture, fileName);
    doc.invalidateCaches();
    return *picture;
}

// The image is converted to 24-bit RGB, then written as BMP through a QBuffer into memory. Those
// bytes become the item's stream, so the document carries the picture itself and the file name is
// only a label.
itemRec_t& addPicture(ItemList& doc, std::int32_t pictureId, const std::u16string& fileName, const QImage& picture) {
    itemRec_t& source = addPictureSource(doc, pictureId, fileName);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    source.body.clipShape = 2; // Windows bitmap
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return source;
}

// Draws a synthetic landscape in layers: a sky gradient, grass below a hill line, a sun disc, and
// finally a house rectangle painted over everything. width must be at least 2, because the hill
// divides by width / 2. For 160×120: the horizon is at 72, the hill peaks at y 52 at x 80, the sun
// is centred at (120,24) with radius 15, and the house covers x 32–63 and y 52–86.
QImage samplePhoto(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    const int horizon = height * 3 / 5;
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int r = 90 + 100 * y / height, g = 150 + 80 * y / height, b = 250 - 20 * y / height; // sky
            // The hill line sits at the horizon at both side edges and rises by height / 6 toward
            // the middle column.
            const int hill = horizon - (height / 6) * (x < width / 2 ? x : width - x) / (width / 2);
            const int sx = x - width * 3 / 4, sy = y - height / 5, sun = height / 8;
            if (sx * sx + sy * sy <= sun * sun) {
                r = 255, g = 220, b = 40;
            } else if (y >= hill) {
                r = 40 + 60 * (y - hill) / height, g = 140 - 40 * (y - hill) / height, b = 50; // grass
            }
            if (x >= width / 5 && x < width * 2 / 5 && y >= horizon - height / 6 && y < horizon + height / 8)
                r = 200, g = 60, b = 50; // the house, left of the middle
            // Format_RGB888 stores red, green, blue as three bytes per pixel. scanLine is taken
            // per row, so any row padding is skipped.
            line[3 * x] = uchar(r);
            line[3 * x + 1] = uchar(g);
            line[3 * x + 2] = uchar(b);
        }
    }
    return image;
}

// The item's kind is the pattern id itself; the ids used here are negative, and a line selects the
// pattern by putting the same id in linePattern. The lengths fill segments in order and the count
// records how many were given; callers here pass four.
itemRec_t& addPatternDef(ItemList& doc, std::int32_t id, std::initializer_list<double> lengthsMm) {
    itemRec_t* pattern = createItem(doc, id);
    pattern->body.subState = subPatternDef;
    pattern->body.historyState = 0;
    int i = 0;
    for (double length : lengthsMm)
        pattern->pattern.segments[i++] = length;
    pattern->pattern.segmentCount = i;
    doc.invalidateCaches();
    return *pattern;
}

namespace {

constexpr Colour kBlue = 0xC04000;
constexpr Colour kRed = 0x2020D0;
constexpr Colour kGreen = 0x30A030;
constexpr Colour kYellow = 0x40E0F0;
constexpr Colour kPurple = 0x802080;

// A 320 × 240 pixel sheet with 8-pixel margins, shared by the lines, shapes, texts and pictures
// documents.
const PageSpec kSheet{designIllustrations,
                      unitPixels,
                      {{textPaperWidth, "320"},
                       {textPaperHeight, "240"},
                       {textLeftMargin, "8"},
                       {textTopMargin, "8"},
                       {textRightMargin, "8"},
                       {textBottomMargin, "8"}}};

ItemList linesDocument() {
    ItemList doc = pageDocument(kSheet);
    // Created before the lines so that the purple line can use pattern -7.
    addPatternDef(doc, -7, {3, 1, 0.5, 1});
    // The built-in patterns on thin and wider lines, then a custom pattern.
    for (int pattern = 0; pattern <= 4; ++pattern) {
        // Rows are 16 pixels apart: patterns 0–4 sit at y 20, 36, 52, 68 and 84, thin on the left
        // and wide on the right.
        const std::int32_t y = 20 + pattern * 16;
        addLine(doc, {16, y}, {150, y}, kBlue, 1, 0, pattern);
        addLine(doc, {170, y}, {304, y}, kRed, 4, 1.0, pattern);
    }
    addLine(doc, {16, 104}, {304, 104}, kPurple, 2, 0.5, -7);
    // Weights Thin .. Broad on slanted lines.
    const double weights[] = {0, 0.5, 1, 2, 3, 5};
    for (int i = 0; i < 6; ++i) {
        const std::int32_t x = 20 + i * 48;
        // Weight 0 still gets a 1-pixel pen because of the max. Odd-numbered lines also use
        // pattern 2.
        const std::int32_t px = std::max(1, penWidthPixels(1.0, weights[i], kScreen));
        addLine(doc, {x, 220}, {x + 30, 124}, kGreen, px, weights[i], i % 2 ? 2 : 0);
    }
    // A hollow band with a thin outline, and one whose outline is wide enough to fill it.
    itemRec_t& hollow = addLine(doc, {16, 232}, {150, 232}, kBlue, 10, 2.65, 2);
    hollow.body.fillColor = kFillClear;
    hollow.body.outlineWidth = 0.26;
    itemRec_t& solid = addLine(doc, {170, 232}, {304, 232}, kBlue, 10, 2.65, 2);
    solid.body.fillColor = kFillClear;
    solid.body.outlineWidth = 1.4;
    return doc;
}

// Every shape kind in a row of cells, with the given fill.
ItemList shapesDocument(std::int32_t fill) {
    ItemList doc = pageDocument(kSheet);
    // Cells are 80 pixels apart, four per row, so the twelve shapes fill three rows with centres
    // at y 40, 120 and 200.
    const auto cell = [](int i) { return Point{40 + (i % 4) * 80, 40 + (i / 4) * 80}; };
    int i = 0;
    const auto next = [&] { return cell(i++); };
    Point c = next();
    addShape(doc, ikTriangle, {{c.x - 28, c.y + 24}, {c.x + 28, c.y + 24}, {c.x, c.y - 28}}, kBlue, fill,
             0.5);
    c = next();
    addShape(doc, ikSquare,
             {{c.x - 25, c.y - 25}, {c.x + 25, c.y - 25}, {c.x + 25, c.y + 25}, {c.x - 25, c.y + 25}}, kRed,
             fill, 1.0);
    c = next();
    addShape(doc, ikRectangle,
             {{c.x - 30, c.y - 15}, {c.x + 30, c.y - 15}, {c.x + 30, c.y + 15}, {c.x - 30, c.y + 15}}, kGreen,
             fill, 0.5);
    c = next();
    addShape(doc, ikCircle, {c, {c.x + 28, c.y}}, kPurple, fill, 0.5);
    c = next();
    addShape(doc, ikEllipse, {c, {c.x + 24, c.y - 14}, {c.x + 8, c.y + 14}}, kBlue, fill, 0.5);
    c = next();
    addShape(doc, ikPolygon, {c, {c.x + 28, c.y}}, kRed, fill, 0.5, 6);
    c = next();
    addShape(doc, ikStar, {c, {c.x, c.y - 30}, {c.x + 8, c.y - 8}}, kGreen, fill, 0.5, 5);
    c = next();
    addShape(doc, ikPie, {c, {c.x + 28, c.y}, {c.x, c.y - 28}}, kPurple, fill, 0.5);
    c = next();
    // The spline and the first curve use style 2 and the last curve style 0; the same four points
    // appear on the spline and the last curve, so the kinds and styles can be compared.
    addShape(doc, ikArc, {c, {c.x + 28, c.y + 5}, {c.x - 20, c.y - 20}}, kBlue, fill, 1.0);
    c = next();
    addShape(doc, ikSpline,
             {{c.x - 28, c.y + 20}, {c.x - 10, c.y - 25}, {c.x + 10, c.y + 10}, {c.x + 28, c.y - 20}}, kRed,
             fill, 0.5, 0, 2);
    c = next();
    addShape(doc, ikCurve, {{c.x - 28, c.y}, {c.x, c.y - 25}, {c.x + 28, c.y}, {c.x, c.y + 25}}, kGreen, fill,
             0.5, 0, 2);
    c = next();
    addShape(doc, ikCurve,
             {{c.x - 28, c.y + 20}, {c.x - 10, c.y - 25}, {c.x + 10, c.y + 10}, {c.x + 28, c.y - 20}},
             kPurple, fill, 0.5, 0, 0);
    return doc;
}

ItemList textsDocument() {
    ItemList doc = pageDocument(kSheet);
    addText(doc, {16, 40}, {200, 40}, u"Left at 0\u00b0", 0, 14, kBlue);
    itemRec_t& bold = addText(doc, {16, 80}, {300, 80}, u"Centred bold", 0, 12, kRed);
    bold.body.fontWeight = 700;
    bold.body.justification = 2;
    // Each end point lies in the direction of its text angle: (60,200)→(160,100) runs up and right
    // at 450, (220,220)→(220,100) runs straight up at 900, and the 1800 text runs from right to
    // left.
    addText(doc, {60, 200}, {160, 100}, u"At 45\u00b0", 450, 12, kGreen);
    // kLineSeparator splits this text into two lines.
    addText(doc, {220, 220}, {220, 100}, std::u16string(u"Up at 90\u00b0") + kLineSeparator + u"two lines",
            900, 12, kPurple);
    itemRec_t& italic = addText(doc, {300, 130}, {180, 130}, u"Upside down", 1800, 12, 0);
    italic.body.italic = 1;
    return doc;
}

ItemList postcardDocument() {
    // One card of 150 × 100 pixels folded down the middle: the canvas is two cards wide.
    ItemList doc = pageDocument({designPostcards,
                                 unitPixels,
                                 {{textPaperWidth, "600"},
                                  {textPaperHeight, "400"},
                                  {textCardWidth, "150"},
                                  {textCardHeight, "100"},
                                  {textRows, "2"},
                                  {textColumns, "2"}},
                                 true});
    // Radius 30 around (75,50) keeps the circle inside the first 150 × 100 card. The text at x
    // 170–290 lies in the right half of the canvas.
    addShape(doc, ikCircle, {{75, 50}, {105, 50}}, kRed, kYellow, 0.5);
    addText(doc, {170, 60}, {290, 60}, u"Inside", 0, 14, kBlue);
    return doc;
}

ItemList brochureDocument() {
    ItemList doc = pageDocument({designBrochures,
                                 unitPixels,
                                 {{textPaperWidth, "320"},
                                  {textPaperHeight, "200"},
                                  {textCardWidth, "100"},
                                  {textCardHeight, "180"},
                                  {textLeftMargin, "10"},
                                  {textTopMargin, "10"},
                                  {textRightMargin, "10"},
                                  {textBottomMargin, "10"},
                                  {textRows, "1"},
                                  {textColumns, "3"}},
                                 true});
    // One item is placed in each third of the 320-pixel width: the text near the left, a
    // seven-pointed star at x 160, and a patterned line from 220 to 300.
    addText(doc, {20, 40}, {100, 40}, u"Panel 1", 0, 12, kBlue);
    addShape(doc, ikStar, {{160, 100}, {160, 60}, {170, 90}}, kRed, kYellow, 0.5, 7);
    addLine(doc, {220, 150}, {300, 150}, kGreen, 3, 0.75, 3);
    return doc;
}

ItemList labelsDocument() {
    ItemList doc = pageDocument({designLabels,
                                 unitPixels,
                                 {{textPaperWidth, "800"},
                                  {textPaperHeight, "1100"},
                                  {textCardWidth, "200"},
                                  {textCardHeight, "90"},
                                  {textLeftMargin, "20"},
                                  {textTopMargin, "40"},
                                  {textRows, "10"},
                                  {textColumns, "3"}}});
    // All three items fit inside one 200 × 90 label at the origin.
    addShape(doc, ikRectangle, {{6, 6}, {60, 6}, {60, 60}, {6, 60}}, kBlue, kFillSolid, 0.5);
    addText(doc, {70, 30}, {190, 30}, u"Ms A. Sample", 0, 12, 0);
    addText(doc, {70, 55}, {190, 55}, u"1 Long Road", 0, 10, 0);
    return doc;
}

// A clip of the source rectangle (sx1, sy1)-(sx2, sy2), or for round clips the source centre and a
// point on its circle.
itemRec_t& addClipOf(ItemList& doc, Point p1, Point p2, std::int32_t clipShape, Point s1, Point s2,
                     double rotation = 0.0) {
    // Every clip made here names picture 501, so each caller adds that picture source first. The
    // src fields set by addClip are then overwritten with the requested source rectangle.
    itemRec_t& clip = addClip(doc, p1, p2, clipShape, rotation, 501);
    clip.body.srcX1 = s1.x;
    clip.body.srcY1 = s1.y;
    clip.body.srcX2 = s2.x;
    clip.body.srcY2 = s2.y;
    return clip;
}

// depth is stored in surface, the same field surfacesDocument sets to 127 for its round surfaces.
void frame(itemRec_t& clip, double widthMm, Colour colour, std::uint8_t depth) {
    clip.body.framed = 1;
    clip.body.lineWidth = widthMm;
    clip.body.lineColor = colour;
    clip.body.surface = depth;
}

ItemList picturesDocument() {
    ItemList doc = pageDocument(kSheet);
    addPicture(doc, 501, u"/home/user/Pictures/harbour.bmp", samplePhoto(160, 120));
    // The whole 160 × 120 picture is drawn into a 120 × 90 frame. The next clip takes the 100 × 80
    // region from (40,20), rotated by 0.4.
    addClipOf(doc, {20, 20}, {140, 110}, clipWhole, {0, 0}, {160, 120});
    addClipOf(doc, {180, 30}, {290, 100}, clipRectangular, {40, 20}, {140, 100}, 0.4);
    // The source circle has centre (60,60) and radius 40, drawn into a frame circle of radius 50.
    addClipOf(doc, {80, 170}, {130, 170}, clipRound, {60, 60}, {100, 60});
    // Reaching past the picture's corner: white there, inside the circle.
    addClipOf(doc, {230, 170}, {230, 215}, clipRound, {140, 100}, {140, 145}, 0.8);
    return doc;
}

ItemList pictureFramesDocument() {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "480"}, {textPaperHeight, "360"}}});
    addPicture(doc, 501, u"/home/user/Pictures/harbour.bmp", samplePhoto(160, 120));
    itemRec_t& mirrored = addClipOf(doc, {20, 20}, {180, 140}, clipWhole, {0, 0}, {160, 120});
    // A scale of -1 mirrors the clip left to right; scaleY below flips it top to bottom instead.
    mirrored.body.scaleX = -1.0;
    frame(mirrored, 1.0, kBlue, 0); // flat: no depth
    itemRec_t& flipped = addClipOf(doc, {220, 20}, {380, 140}, clipWhole, {0, 0}, {160, 120});
    flipped.body.scaleY = -1.0;
    frame(flipped, 2.0, kYellow, 60); // 8 pixels, bevelled
    itemRec_t& turned = addClipOf(doc, {20, 190}, {110, 310}, clipRectangular, {10, 10}, {100, 130});
    turned.body.quarterTurn = 90;
    frame(turned, 0.8, kRed, 60); // 3 pixels: flat despite the depth
    // The frame is 121 × 91 and the source 121 × 91 from (20,10), so both sides are odd.
    itemRec_t& rotated = addClipOf(doc, {160, 200}, {281, 291}, clipRectangular, {20, 10}, {141, 101}, 0.5);
    frame(rotated, 1.5, kGreen, 60); // an odd-sized picture, turned with its bevelled frame
    itemRec_t& round = addClipOf(doc, {370, 250}, {415, 250}, clipRound, {80, 60}, {130, 60});
    frame(round, 1.0, kPurple, 0);
    itemRec_t& roundBevel = addClipOf(doc, {430, 60}, {430, 95}, clipRound, {120, 30}, {120, 70}, 1.2);
    frame(roundBevel, 1.2, kBlue, 80);
    itemRec_t& grey = addClipOf(doc, {400, 150}, {470, 202}, clipWhole, {0, 0}, {160, 120});
    // The grey clip combines the lowest saturation used here with added contrast and lightness.
    grey.body.saturation = -128;
    grey.body.contrast = 80;
    grey.body.lightness = 20;
    return doc;
}

// Rounded corners of rectangular clips: plain, with a flat and a bevelled frame, turned, with a shadow,
// and a radius larger than the clip can take (its short sides become half circles).
ItemList roundedCornersDocument() {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "480"}, {textPaperHeight, "360"}}});
    addPicture(doc, 501, u"/home/user/Pictures/harbour.bmp", samplePhoto(160, 120));
    const auto rounded = [&](Point p1, Point p2, double radiusMm, double rotation = 0.0) -> itemRec_t& {
        itemRec_t& clip = addClipOf(doc, p1, p2, clipRectangular, {0, 0}, {160, 120}, rotation);
        // cornerRadius is stored in hundredths of a millimetre: 5.0 mm becomes 500 and 200.0 mm
        // becomes 20000.
        clip.body.cornerRadius = std::int32_t(radiusMm * 100);
        return clip;
    };
    rounded({20, 20}, {180, 140}, 5.0);
    frame(rounded({220, 20}, {340, 110}, 3.0), 1.0, kBlue, 0);
    frame(rounded({370, 20}, {460, 88}, 2.0), 2.0, kYellow, 60); // 8 pixels, bevelled
    frame(rounded({40, 190}, {161, 281}, 4.0, 0.5), 1.5, kGreen, 60);
    itemRec_t& shadowed = rounded({220, 170}, {340, 260}, 6.0);
    shadowed.body.shadowElevation = 50;
    shadowed.body.shadowFade = 20;
    shadowed.body.shadowLightness = 110;
    frame(rounded({370, 200}, {460, 300}, 200.0), 1.0, kPurple, 0);
    return doc;
}

// The picture every effect document shows, as a picture source.
itemRec_t& addLandscapePicture(ItemList& doc, std::int32_t pictureId) {
    return addPicture(doc, pictureId, u"/home/user/Pictures/landscape.bmp", samplePhoto(96, 64));
}

struct ShadowPreset {
    int elevation, fade, lightness;
};
// Three shadow settings: elevation, fade and lightness, each written into its uint8_t field.
constexpr ShadowPreset kSlight{30, 10, 100}, kMedium{50, 20, 110}, kBroad{70, 30, 120};

// Every kind of item in a grid of 90-pixel cells on a 400 × 330 page, lit from `light`; `style` gives
// each its shadow or its surface.
ItemList effectsDocument(int light, const std::function<void(itemRec_t&, int index)>& style) {
    // The light direction is stored in the header as a byte, and picture 601 is added before the
    // two clips that use it.
    ItemList doc = pageDocument({designIllustrations,
                                 unitPixels,
                                 {{textPaperWidth, "400"},
                                  {textPaperHeight, "330"},
                                  {textLeftMargin, "8"},
                                  {textTopMargin, "8"},
                                  {textRightMargin, "8"},
                                  {textBottomMargin, "8"}}});
    doc.header()->header.lightDirection = std::uint8_t(light);
    addLandscapePicture(doc, 601);
    // Cells are 95 pixels apart across and 80 down, four per row, so the eleven shapes take three
    // rows with centres at y 45, 125 and 205.
    const auto cell = [](int i) { return Point{50 + (i % 4) * 95, 45 + (i / 4) * 80}; };
    const std::int32_t fills[] = {kYellow, kFillSolid, kFillClear};
    int i = 0;
    // The fill cycles yellow, solid, clear by the running index. style then receives the same
    // index, which goes on counting across the lines, text and clips. That gives indices 0–10 for
    // the shapes and 11–16 for the remaining six items.
    const auto shape = [&](std::int32_t kind, std::vector<Point> points, Colour colour, double widthMm,
                           std::int32_t sides = 0) {
        itemRec_t& item = addShape(doc, kind, std::move(points), colour, fills[i % 3], widthMm, sides);
        style(item, i++);
    };
    // The cell is read before shape is called, because shape increments i only after style has
    // run.
    Point c = cell(i);
    shape(ikTriangle, {{c.x - 30, c.y + 26}, {c.x + 30, c.y + 26}, {c.x, c.y - 28}}, kBlue, 1.0);
    c = cell(i);
    shape(ikSquare, {{c.x - 27, c.y - 27}, {c.x + 27, c.y - 27}, {c.x + 27, c.y + 27}, {c.x - 27, c.y + 27}},
          kRed, 1.5);
    c = cell(i);
    shape(ikRectangle, {{c.x - 34, c.y - 18}, {c.x + 34, c.y - 18}, {c.x + 34, c.y + 18}, {c.x - 34, c.y + 18}},
          kGreen, 2.0);
    c = cell(i);
    shape(ikCircle, {c, {c.x + 30, c.y}}, kPurple, 2.0);
    c = cell(i);
    shape(ikEllipse, {c, {c.x + 34, c.y - 14}, {c.x + 8, c.y + 20}}, kBlue, 1.0);
    c = cell(i);
    shape(ikPolygon, {c, {c.x + 30, c.y}}, kRed, 1.0, 6);
    c = cell(i);
    shape(ikStar, {c, {c.x, c.y - 32}, {c.x + 9, c.y - 9}}, kGreen, 1.0, 5);
    c = cell(i);
    shape(ikPie, {c, {c.x + 30, c.y}, {c.x, c.y - 30}}, kPurple, 1.0);
    c = cell(i);
    shape(ikArc, {c, {c.x + 30, c.y + 5}, {c.x - 22, c.y - 22}}, kBlue, 2.0);
    c = cell(i);
    shape(ikSpline, {{c.x - 30, c.y + 22}, {c.x - 10, c.y - 27}, {c.x + 10, c.y + 12}, {c.x + 30, c.y - 22}}, kRed,
          1.0);
    c = cell(i);
    shape(ikCurve, {{c.x - 30, c.y}, {c.x, c.y - 27}, {c.x + 30, c.y}, {c.x, c.y + 27}}, kGreen, 1.0);
    // A thin line, a wide patterned line and a hollow band, on the last row.
    itemRec_t& thin = addLine(doc, {330, 230}, {390, 210}, kPurple, 3, 0.75);
    style(thin, i++);
    itemRec_t& wide = addLine(doc, {20, 285}, {150, 285}, kBlue, 14, 3.7, 2);
    style(wide, i++);
    itemRec_t& hollow = addLine(doc, {20, 312}, {150, 300}, kRed, 12, 3.2);
    hollow.body.fillColor = kFillClear;
    hollow.body.outlineWidth = 0.5;
    style(hollow, i++);
    itemRec_t& text = addText(doc, {165, 300}, {285, 300}, u"Kelmora", 0, 20, kGreen);
    text.body.fontWeight = 700;
    style(text, i++);
    // A framed picture and a framed round clip of it.
    itemRec_t& picture = addClip(doc, {300, 255}, {390, 315}, clipWhole, 0.0, 601);
    picture.body.srcX2 = 96;
    picture.body.srcY2 = 64;
    style(picture, i++);
    // The source circle is centred at (48,32) with radius 30, drawn into a frame circle of radius
    // 25.
    itemRec_t& round = addClip(doc, {350, 165}, {375, 165}, clipRound, 0.0, 601);
    round.body.srcX1 = 48;
    round.body.srcY1 = 32;
    round.body.srcX2 = 78;
    round.body.srcY2 = 32;
    style(round, i++);
    return doc;
}

// Every kind with a shadow: the three presets in turn, and one black shadow without fade.
ItemList shadowsDocument(int light) {
    return effectsDocument(light, [](itemRec_t& item, int index) {
        // Non-clip items take presets by index % 4. Indices 3, 7, 11 and 15 get the last one, {30,
        // 0, 0}, while clips always get kMedium.
        const ShadowPreset presets[] = {kSlight, kMedium, kBroad, {30, 0, 0}};
        // A picture of lightness 0 would cast nothing.
        const ShadowPreset& p = item.body.kind == ikClip ? kMedium : presets[index % 4];
        item.body.shadowElevation = std::uint8_t(p.elevation);
        item.body.shadowFade = std::uint8_t(p.fade);
        item.body.shadowLightness = std::uint8_t(p.lightness);
    });
}

// Every kind with its "Round" surface; the pictures get 3-D frames.
ItemList surfacesDocument(int light) {
    return effectsDocument(light, [](itemRec_t& item, int) {
        // Every item gets surface 127. Clips also get a 2.5 mm frame, so their surface value acts
        // as frame depth, as in frame above.
        item.body.surface = 127;
        if (item.body.kind == ikClip) {
            item.body.framed = 1;
            item.body.lineWidth = 2.5;
            item.body.lineColor = 0x4080C0;
        }
    });
}

} // namespace

namespace {

ItemList smallPage() {
    return pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "400"}, {textPaperHeight, "300"}}});
}

void castShadow(itemRec_t& item, int elevation, int fade, int lightness) {
    item.body.shadowElevation = std::uint8_t(elevation);
    item.body.shadowFade = std::uint8_t(fade);
    item.body.shadowLightness = std::uint8_t(lightness);
}

} // namespace

// farY moves the third vertex anywhere, including toward the ends of the int range; addShape takes
// the min/max for the box and setBox keeps the width and height in range.
ItemList farCornerSurfaceTriangle(std::int32_t farY) {
    ItemList doc = smallPage();
    itemRec_t& triangle = addShape(doc, ikTriangle, {{40, 40}, {360, 60}, {200, farY}}, 0x204080, 0x30B0E0, 1);
    triangle.body.surface = 127;
    return doc;
}

ItemList shadowedEmptyLinesText(int lines) {
    ItemList doc = smallPage();
    // The text holds only separators: 3 gives two separators, that is three empty lines, and any
    // value of 1 or less gives an empty string.
    std::u16string text(std::size_t(std::max(lines, 1) - 1), kLineSeparator);
    itemRec_t& item = addText(doc, {40, 200}, {300, 200}, text, 0, 12);
    castShadow(item, 50, 20, 110);
    return doc;
}

ItemList largeDigitalImage(int width, int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    // Only the page size follows the arguments. The shaded rectangle stays at 100–700 × 100–500
    // whatever the size.
    ItemList doc = pageDocument({designDigitalImages, unitPixels, {{textPaperWidth, w.c_str()}, {textPaperHeight, h.c_str()}}});
    itemRec_t& box = addShape(doc, ikRectangle, {{100, 100}, {700, 100}, {700, 500}, {100, 500}}, 0x802000,
                              0x30B0E0, 1);
    box.body.surface = 127;
    castShadow(box, 50, 20, 110);
    return doc;
}

ItemList businessCardSheet() {
    ensureGui();
    // A millimetre sheet of two columns and five rows of 85 × 55 cards, with gaps of 10 between
    // columns and 2 between rows.
    return pageDocument({designBusinessCards,
                                 unitMillimeters,
                                 {{textPaperWidth, "210"},
                                  {textPaperHeight, "297"},
                                  {textCardWidth, "85"},
                                  {textCardHeight, "55"},
                                  {textLeftMargin, "15"},
                                  {textTopMargin, "10"},
                                  {textRows, "5"},
                                  {textColumns, "2"},
                                  {textRowGap, "2"},
                                  {textColumnGap, "10"}}});
}

ItemList photoCardSheet(const QImage& photo) {
    ItemList doc = businessCardSheet();
    addPicture(doc, 601, u"harbour.bmp", photo);
    // The source rectangle is set to the full photo size, so the whole photo is drawn into the 120
    // × 80 frame.
    itemRec_t& clip = addClip(doc, {12, 12}, {132, 92}, 0, 0.0, 601);
    clip.body.srcX2 = photo.width();
    clip.body.srcY2 = photo.height();
    addText(doc, {145, 40}, {315, 40}, u"Ms A. Sample", 0, 16, 0x802000);
    addText(doc, {145, 70}, {315, 70}, u"Harbour Photography", 0, 10, 0);
    return doc;
}

ItemList fullPageSurfaces(int count) {
    // Each pass adds another page-sized rectangle. newItem stacks each one above the previous, so
    // count sets how many full-page surfaces overlap.
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    for (int k = 0; k < count; ++k)
        addShape(doc, ikRectangle, {{0, 0}, {794, 0}, {794, 1123}, {0, 1123}}, 0x204080, 0x30B0E0, 1).body.surface = 127;
    return doc;
}

ItemList fullPageShadows(int count) {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    for (int k = 0; k < count; ++k)
        castShadow(addShape(doc, ikRectangle, {{0, 0}, {794, 0}, {794, 1123}, {0, 1123}}, 0x204080, 0x30B0E0, 1), 50,
                   20, 110);
    return doc;
}

ItemList longTextOnLabelSheet(int lines) {
    ensureGui();
    ItemList doc = pageDocument({designLabels,
                                 unitInches,
                                 {{textPaperWidth, "8.5"},
                                  {textPaperHeight, "11"},
                                  {textCardWidth, "2.625"},
                                  {textCardHeight, "1"},
                                  {textLeftMargin, "0.1875"},
                                  {textTopMargin, "0.5"},
                                  {textRows, "10"},
                                  {textColumns, "3"},
                                  {textRowGap, "0"},
                                  {textColumnGap, "0.125"}}});
    // For 3 lines the text is x, separator, x, separator, x. A value of 1 or less leaves a single
    // x.
    std::u16string text = u"x";
    for (int k = 1; k < lines; ++k)
        text += {kLineSeparator, u'x'};
    // The text run is only 7 pixels long while the text itself can be many lines.
    addText(doc, {10, 29}, {17, 29}, text, 0, 12);
    return doc;
}

ItemList clipCollage(const QImage& picture, std::int32_t format, int count, bool nearlyWhole) {
    ItemList doc = pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "794"}, {textPaperHeight, "1123"}}});
    itemRec_t& source = addPictureSource(doc, 701, u"collage.picture");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Format 4 is saved as JPG and any other value as PNG. The same value is stored in clipShape
    // as the picture format.
    picture.save(&buffer, format == 4 ? "JPG" : "PNG");
    source.body.clipShape = format;
    source.stream = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    // The clips on a grid of the page, as many columns as rows.
    const int side = std::max(1, int(std::ceil(std::sqrt(double(count)))));
    const int cellW = 794 / side, cellH = 1123 / side;
    const int w = picture.width(), h = picture.height();
    for (int k = 0; k < count; ++k) {
        const int column = k % side, row = k / side;
        itemRec_t& clip = addClip(doc, {column * cellW + 2, row * cellH + 2}, {(column + 1) * cellW - 2, (row + 1) * cellH - 2},
                                  1, 0.0, 701);
        if (nearlyWhole) {
            // The inset cycles from 1 to 20 pixels, so consecutive clips ask for slightly
            // different near-full crops.
            const int inset = 1 + k % 20;
            clip.body.srcX1 = inset, clip.body.srcY1 = inset;
            clip.body.srcX2 = w - inset, clip.body.srcY2 = h - inset;
        } else {
            // Otherwise each clip shows its own tile of the picture, matching its place in the
            // grid. For example, column 1 of 4 on a 400-wide picture takes source x 100–200.
            clip.body.srcX1 = column * w / side, clip.body.srcY1 = row * h / side;
            clip.body.srcX2 = (column + 1) * w / side, clip.body.srcY2 = (row + 1) * h / side;
        }
    }
    return doc;
}

std::vector<NamedDocument> referenceDocuments() {
    // The names pair each reference document with its builder. The shadow and surface documents
    // appear twice, with light directions 0 and 3 and 0 and 1.
    std::vector<NamedDocument> documents;
    documents.push_back({"lines", linesDocument()});
    documents.push_back({"shapes-filled", shapesDocument(kYellow)});
    documents.push_back({"shapes-outlined", shapesDocument(kFillClear)});
    documents.push_back({"shapes-solid", shapesDocument(kFillSolid)});
    documents.push_back({"texts", textsDocument()});
    documents.push_back({"postcard", postcardDocument()});
    documents.push_back({"brochure", brochureDocument()});
    documents.push_back({"labels", labelsDocument()});
    documents.push_back({"pictures", picturesDocument()});
    documents.push_back({"shadows", shadowsDocument(0)});
    documents.push_back({"shadows-light-3", shadowsDocument(3)});
    documents.push_back({"surfaces", surfacesDocument(0)});
    documents.push_back({"surfaces-light-1", surfacesDocument(1)});
    documents.push_back({"picture-frames", pictureFramesDocument()});
    documents.push_back({"rounded-corners", roundedCornersDocument()});
    return documents;
}

ItemList benchmarkDocument(int count) {
    ItemList doc = pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "1600"}, {textPaperHeight, "1600"}}});
    // Pattern -3 is created first; lines with an index divisible by 3 select it.
    addPatternDef(doc, -3, {2, 1, 0.5, 1});
    const std::int32_t shapeKinds[] = {ikTriangle, ikSquare, ikRectangle, ikCircle, ikEllipse, ikPolygon,
                                       ikStar,     ikPie,    ikArc,       ikSpline, ikCurve};
    for (int i = 0; i < count; ++i) {
        // Multiplying the index by 97 and 61 modulo 1500 scatters items over the 1600-pixel page,
        // keeping them inside it with a 40-pixel start.
        const std::int32_t x = 40 + (i * 97) % 1500, y = 40 + (i * 61) % 1500;
        const Colour colour = Colour(0x102030 * (i % 7 + 1)) & 0xFFFFFF;
        // Each block of ten indices gives one text (i % 10 == 0), three lines (1–3) and six shapes
        // (4–9).
        if (i % 10 == 0) {
            const std::int32_t angle = (i / 10 % 8) * 450;
            // The angle in tenths goes 0, 450, …, 3150 as i / 10 advances. The end point lies 90
            // pixels along that angle with y subtracted, so that positive angles point up the
            // page. For example, i = 20 gives 900 and the end point (x, y - 90).
            const double a = angle / 1800.0 * kPi;
            addText(doc, {x, y}, {x + roundHalfEven(90 * std::cos(a)), y - roundHalfEven(90 * std::sin(a))},
                    u"Kelmora text", angle, 12, colour);
        } else if (i % 10 < 4) {
            const std::int32_t pattern = i % 3 == 0 ? -3 : i % 5;
            // The end rises or falls by (i % 60) - 30, between -30 and 29 pixels. The pen is 1–6
            // pixels and the width 0 to 1.25 mm, both following i % 6.
            addLine(doc, {x, y}, {x + 80, y + (i % 60) - 30}, colour, 1 + i % 6, 0.25 * (i % 6), pattern);
        } else {
            const std::int32_t kind = shapeKinds[i % 11];
            const std::int32_t fill = i % 2 ? kFillClear : 0x40E0F0;
            std::vector<Point> points;
            switch (kind) {
            case ikTriangle:
                points = {{x, y + 40}, {x + 40, y + 40}, {x + 20, y}};
                break;
            case ikSquare:
            case ikRectangle:
                points = {{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}};
                break;
            case ikCircle:
            case ikPolygon:
                points = {{x, y}, {x + 25, y}};
                break;
            case ikEllipse:
            case ikStar:
            case ikPie:
            case ikArc:
                points = {{x, y}, {x + 25, y - 10}, {x + 5, y + 15}};
                break;
            default:
                points = {{x, y}, {x + 20, y - 25}, {x + 40, y + 10}, {x + 60, y - 15}};
                break;
            }
            // Stars get 6 sides and every other kind 7. The style cycles 0–2 with i % 3.
            addShape(doc, kind, points, colour, fill, 0.5, kind == ikStar ? 6 : 7, i % 3);
        }
    }
    return doc;
}

} // namespace kelmora::rendertest
