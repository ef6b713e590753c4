// The paint pipeline on real canvases: page outlines per design type, the clamped background, which
// items a partial repaint reaches, the speed options and editing, picture outlines, the progressive
// repaint and the canvas tile.

#include "RenderDocuments.h"

#include "render/Canvas.h"
#include "render/PaintPipeline.h"
#include "render/SurfaceHooks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kelmora;
using namespace kelmora::rendertest;

namespace {

// Document colours keep red in the low byte, so kRed is 0x0000FF and kBlue 0xFF0000. This is the
// reverse of the QRgb order that pixel() converts from.
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kGreen = 0x00FF00;
constexpr Colour kBlue = 0xFF0000;

// The pixel as a document colour, 0x00BBGGRR.
Colour pixel(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    // qRed goes to the low byte and qBlue to bits 16 to 23, and alpha is dropped, so a pure red
    // RGB32 pixel reads back as kRed.
    return Colour(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

RenderView viewOf(const ItemList& doc) {
    // Only the screen and the document are set. Tests change background, showShadows, quickPaint
    // and the like on the returned copy before building a pipeline.
    RenderView view;
    view.screen = kScreen;
    // The view keeps a pointer to doc, so doc must outlive every pipeline built from this view.
    view.document = &doc;
    return view;
}

// A canvas larger than the page, so that outlines on the page's right and bottom edges show.
CanvasTile tileOfSize(int width, int height) {
    CanvasTile tile;
    // Filled white, so an untouched pixel reads back as kWhite and any other colour came from
    // painting.
    tile.image = QImage(width, height, QImage::Format_RGB32);
    tile.image.fill(Qt::white);
    return tile;
}

// Paints only the page background over the whole tile, with no items. The default 340 by 260 is 20
// pixels larger each way than the 320 by 240 sheets, so their edges at x = 320 and y = 240 land on
// it.
QImage backgroundOf(const ItemList& doc, int width = 340, int height = 260) {
    CanvasTile tile = tileOfSize(width, height);
    PaintPipeline pipeline(tile, viewOf(doc));
    pipeline.PaintPageBackground(QRect(0, 0, width, height));
    return tile.image;
}

enum class Stroke { Solid, Dotted, None };

struct LineCheck {
    bool vertical; // a vertical line at x = at, else a horizontal one at y = at
    int at;
    int from, to; // the run along the line that is checked, inclusive
    Stroke stroke;
};

// The outline pixels along one run: all grey (solid), grey and background alternating (dotted), or none.
Stroke strokeAlong(const QImage& image, const LineCheck& check) {
    // Counts outline-grey pixels over the inclusive run: from 0 to 99 checks 100 pixels.
    int grey = 0, total = 0;
    for (int v = check.from; v <= check.to; ++v, ++total) {
        const Colour c = check.vertical ? pixel(image, check.at, v) : pixel(image, v, check.at);
        grey += c == kPageOutlineColour;
    }
    if (grey == total)
        return Stroke::Solid;
    if (grey == 0)
        return Stroke::None;
    // A dotted run must be between one fifth and two thirds grey. With 100 pixels, 50 grey gives
    // 250 >= 100 and 150 <= 200, so Dotted; 80 grey fails 240 <= 200 and counts as None.
    return grey * 5 >= total && grey * 3 <= total * 2 ? Stroke::Dotted : Stroke::None;
}

// EXPECT_EQ compares these names, so a failure prints solid, dotted or none rather than an enum
// value.
const char* strokeName(Stroke s) {
    return s == Stroke::Solid ? "solid" : s == Stroke::Dotted ? "dotted" : "none";
}

struct OutlineCase {
    std::string name;
    PageSpec page;
    std::int32_t designTypeOverride; // 0: keep; else written into the header afterwards
    // An empty list is the signal, in the loop below, to clear the design type and demand an
    // all-white image.
    std::vector<LineCheck> lines;
};

} // namespace

TEST(PageBackground, DrawsEachDesignTypesOutlinesSolidOrDotted) {
    using P = std::pair<int, const char*>;
    // Paper 600 by 400 with 150 by 100 cards, two rows and two columns. The postcard's outline is
    // at x = 300 and y = 100, the greeting card's at x = 150 and y = 200.
    const std::vector<P> card = {{textPaperWidth, "600"}, {textPaperHeight, "400"}, {textCardWidth, "150"},
                                 {textCardHeight, "100"}, {textRows, "2"},          {textColumns, "2"}};
    // 8-pixel margins put the dotted box at x = 8 and 312 and at y = 8 and 232. The runs start at
    // 9 and stop short of the far margin, so crossing corners are not counted.
    const std::vector<P> sheet = {{textPaperWidth, "320"}, {textPaperHeight, "240"}, {textLeftMargin, "8"},
                                  {textTopMargin, "8"},    {textRightMargin, "8"},   {textBottomMargin, "8"}};
    // Without left and top margins only the right and bottom margin lines exist; the runs start at
    // 1 to leave the corner pixel at 0 out.
    const std::vector<P> sheetNoLeftTop = {
        {textPaperWidth, "320"}, {textPaperHeight, "240"}, {textRightMargin, "8"}, {textBottomMargin, "8"}};
    // Three 100-pixel panels after a 10-pixel left margin fold at x = 110, 210 and 310, while x =
    // 60, mid-panel, stays clear. Runs 11 to 189 stay inside the 10-pixel top margin and the
    // 180-pixel card height.
    const std::vector<P> brochure = {
        {textPaperWidth, "320"}, {textPaperHeight, "200"}, {textCardWidth, "100"},  {textCardHeight, "180"},
        {textLeftMargin, "10"},  {textTopMargin, "10"},    {textRightMargin, "10"}, {textBottomMargin, "10"},
        {textRows, "1"},         {textColumns, "3"}};
    const OutlineCase cases[] = {
        // The card outline at twice the card width, the fold dotted at the card width.
        {"postcard with a vertical fold",
         {designPostcards, unitPixels, card, true, false},
         0,
         {{true, 300, 0, 99, Stroke::Solid},
          {false, 100, 0, 299, Stroke::Solid},
          {true, 150, 0, 99, Stroke::Dotted},
          {false, 50, 0, 299, Stroke::None}}},
        {"greeting card with a horizontal fold",
         {designGreetingCards, unitPixels, card, false, true},
         0,
         {{true, 150, 0, 199, Stroke::Solid},
          {false, 200, 0, 149, Stroke::Solid},
          {false, 100, 0, 149, Stroke::Dotted},
          {true, 75, 0, 199, Stroke::None}}},
        {"negative design type counts as its positive",
         {designPostcards, unitPixels, card, true, false},
         -designPostcards,
         {{true, 300, 0, 99, Stroke::Solid}, {true, 150, 0, 99, Stroke::Dotted}}},
        {"sheet with margins",
         {designIllustrations, unitPixels, sheet, false, false},
         0,
         {{true, 312, 9, 231, Stroke::Dotted},
          {false, 232, 9, 311, Stroke::Dotted},
          {true, 8, 9, 231, Stroke::Dotted},
          {false, 8, 9, 311, Stroke::Dotted},
          {true, 320, 0, 239, Stroke::Solid},
          {false, 240, 0, 319, Stroke::Solid}}},
        {"sheet without left and top margins leaves those edges out",
         {designIllustrations, unitPixels, sheetNoLeftTop, false, false},
         0,
         {{true, 312, 1, 231, Stroke::Dotted},
          {false, 232, 1, 311, Stroke::Dotted},
          {true, 0, 1, 231, Stroke::None},
          {false, 0, 1, 311, Stroke::None}}},
        {"brochure panels folded between the columns",
         {designBrochures, unitPixels, brochure, true, false},
         0,
         {{true, 110, 11, 189, Stroke::Dotted},
          {true, 210, 11, 189, Stroke::Dotted},
          {true, 310, 11, 189, Stroke::Dotted},
          {true, 320, 0, 199, Stroke::Solid},
          {true, 60, 11, 189, Stroke::None}}},
        {"a page never set up has no outlines",
         {designIllustrations, unitPixels, sheet, false, false},
         0,
         {}},
    };
    for (const OutlineCase& c : cases) {
        ItemList doc = pageDocument(c.page);
        if (c.designTypeOverride != 0)
            doc.header()->header.designType = c.designTypeOverride;
        // The case with no runs has its design type cleared to 0, after which no outline may be
        // drawn at all.
        if (c.lines.empty())
            doc.header()->header.designType = 0;
        const QImage image = backgroundOf(doc);
        for (const LineCheck& line : c.lines) {
            EXPECT_EQ(strokeName(strokeAlong(image, line)), std::string(strokeName(line.stroke)))
                << c.name << ": " << (line.vertical ? "x = " : "y = ") << line.at;
        }
        if (c.lines.empty()) {
            // ASSERT_EQ leaves the test at the first non-white pixel instead of reporting up to
            // 340 × 260 = 88400 failures. As this is the last case, no later case is skipped.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(pixel(image, x, y), kWhite) << c.name << " at " << x << "," << y;
        }
    }
}

TEST(PageBackground, FillIsClampedToTheTileLimit) {
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "100"}, {textPaperHeight, "20"}}});
    // The design type is cleared so that no outline pixel mixes into the fill.
    doc.header()->header.designType = 0;
    // The tile is 100 pixels wider than kTileLimit and prefilled blue, so any column the fill
    // leaves alone reads kBlue.
    CanvasTile tile = tileOfSize(kTileLimit + 100, 20);
    tile.image.fill(Qt::blue);
    RenderView view = viewOf(doc);
    view.background = kRed;
    PaintPipeline pipeline(tile, view);
    // The fill must normalise the corners and cut the rectangle to the tile and to kTileLimit. The
    // four probes check both sides of column kTileLimit.
    pipeline.PaintPageBackground(QRect(QPoint(3000, 40), QPoint(-20, -20))); // reversed corners too
    EXPECT_EQ(pixel(tile.image, 0, 0), kRed);
    EXPECT_EQ(pixel(tile.image, kTileLimit - 1, 19), kRed);
    EXPECT_EQ(pixel(tile.image, kTileLimit, 0), kBlue);
    EXPECT_EQ(pixel(tile.image, kTileLimit + 99, 19), kBlue);
}

TEST(RepaintRect, GrowsOverOverlappingItemsInListOrder) {
    const auto square = [](ItemList& doc, int left, int right, Colour fill) {
        // The same colour is passed for both colour arguments, so any pixel inside a square shows
        // whether that item was repainted.
        addShape(doc, ikRectangle, {{left, 10}, {right, 10}, {right, 40}, {left, 40}}, fill, fill, 0);
    };
    const PageSpec page{designIllustrations, unitPixels, {{textPaperWidth, "300"}, {textPaperHeight, "60"}}};

    // a overlaps the dirty rectangle, b overlaps a, c overlaps b only, d is far away.
    ItemList doc = pageDocument(page);
    square(doc, 10, 30, kRed);
    square(doc, 25, 60, kGreen);
    square(doc, 55, 80, kBlue);
    square(doc, 200, 220, 0x00FFFF);
    // The tile starts unpainted: d's pixel must stay white, so each coloured pixel comes from this
    // RepaintRect.
    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(doc));
    // Growth follows list order. The dirty 12..14 hits a and becomes 10..30; b (25 < 30) widens it
    // to 10..60; c (55 < 60) widens it to 10..80; d at 200 never overlaps.
    const Rect grown = pipeline.RepaintRect(Rect{12, 12, 14, 14});
    EXPECT_EQ(grown, (Rect{10, 10, 80, 40}));
    EXPECT_EQ(pixel(tile.image, 15, 25), kRed);
    EXPECT_EQ(pixel(tile.image, 40, 25), kGreen);
    EXPECT_EQ(pixel(tile.image, 70, 25), kBlue);
    EXPECT_EQ(pixel(tile.image, 210, 25), kWhite);

    // Earlier items are tested against the rectangle as it was: c before b is not reached.
    ItemList reordered = pageDocument(page);
    square(reordered, 55, 80, kBlue);
    square(reordered, 10, 30, kRed);
    square(reordered, 25, 60, kGreen);
    CanvasTile tile2 = makeCanvasTile(reordered, 1.0, {});
    PaintPipeline pipeline2(tile2, viewOf(reordered));
    // In list order c, a, b, c is tested against 12..14 and missed. a and b then grow the
    // rectangle, but c is not tested again, so x = 70 stays white.
    pipeline2.RepaintRect(Rect{12, 12, 14, 14});
    EXPECT_EQ(pixel(tile2.image, 70, 25), kWhite);
    EXPECT_EQ(pixel(tile2.image, 40, 25), kGreen);
}

// An edit replaces an item by a copy at the end of the list that keeps its place in the stack: what
// is drawn on top is decided by the stack, never by the list.
TEST(RepaintAll, DrawsInStackingOrderWhateverTheListOrder) {
    ensureGui();
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "120"}, {textPaperHeight, "60"}}});
    itemRec_t& top = addShape(doc, ikSquare, {{30, 10}, {70, 10}, {70, 50}, {30, 50}}, kGreen, kGreen, 0);
    itemRec_t& bottom = addShape(doc, ikSquare, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, kRed, kRed, 0);
    // top is first in the list but gets stack position 2, while bottom comes later with 1. Both
    // cover (40, 30), so green there means the stack order decided.
    doc.setStackOrder(top, 2);
    doc.setStackOrder(bottom, 1);

    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(doc));
    pipeline.RepaintAll(false);
    EXPECT_EQ(pixel(tile.image, 40, 30), kGreen) << "full repaint";

    // The tile is refilled white before each paint, so each check sees only the paint just made.
    tile.image.fill(Qt::white);
    pipeline.RepaintRect(Rect{38, 28, 42, 32});
    EXPECT_EQ(pixel(tile.image, 40, 30), kGreen) << "partial repaint";

    tile.image.fill(Qt::white);
    // A pass built directly on the pipeline and stepped until step() returns false paints the
    // items one at a time.
    PaintPipeline::ProgressivePass pass(pipeline);
    while (pass.step()) {
    }
    EXPECT_EQ(pixel(tile.image, 40, 30), kGreen) << "item by item";
}

TEST(RepaintRect, BoxGrowsByTheLineWidthOnlyAboveOnePixel) {
    ItemList doc(kScreen);
    struct Case {
        double widthMm;
        std::int32_t grow;
    };
    // 96 dpi: 0.3 mm is 1.13 px (rounds to 1, no growth), 0.4 mm 1.51 px (2), 1 mm 3.78 px (4).
    for (const Case c : {Case{0.0, 0}, Case{0.3, 0}, Case{0.4, 2}, Case{1.0, 4}}) {
        // All four shapes go into the same screen-only document. Only each shape's own repaintBox
        // is checked, so the others do not matter.
        itemRec_t& shape = addShape(doc, ikRectangle, {{100, 50}, {200, 50}, {200, 80}, {100, 80}}, 0,
                                    kFillClear, c.widthMm);
        EXPECT_EQ(repaintBox(shape, kScreen), (Rect{100 - c.grow, 50 - c.grow, 200 + c.grow, 80 + c.grow}))
            << c.widthMm << " mm";
    }

    // A neighbour's dirty rectangle just past the box reaches the wide item only.
    ItemList wide =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "300"}, {textPaperHeight, "100"}}});
    addShape(wide, ikRectangle, {{100, 50}, {200, 50}, {200, 80}, {100, 80}}, kRed, kRed, 1.0);
    CanvasTile tile = makeCanvasTile(wide, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(wide));
    // The 1 mm line grows the box to 96..204, so a dirty rectangle starting at 203 overlaps it.
    // Without the growth the box would end at 200 and the item would stay white.
    pipeline.RepaintRect(Rect{203, 60, 210, 70});
    EXPECT_EQ(pixel(tile.image, 150, 65), kRed);
}

TEST(RepaintRect, SkipsHiddenEditedAndNonItemRecords) {
    struct Case {
        const char* name;
        void (*mark)(itemRec_t&);
        bool paintedInModeAll;
        bool paintedSkippingLifted;
    };
    const Case cases[] = {
        {"ordinary", [](itemRec_t&) {}, true, true},
        {"hidden while a copy is edited", [](itemRec_t& i) { i.body.hidden = 255; }, false, false},
        {"being extended", [](itemRec_t& i) { i.body.editing = 1; }, false, false},
        {"not an ordinary record", [](itemRec_t& i) { i.body.subState = subPatternDef; }, false, false},
        {"lifted copy", [](itemRec_t& i) { i.body.selected = 255; }, true, false},
    };
    // Each mark goes on a fresh one-item document for each mode, so marks never carry over. Only
    // the lifted copy differs between modes.
    for (const Case& c : cases) {
        for (const RepaintMode mode : {RepaintMode::All, RepaintMode::SkipLifted}) {
            ItemList doc = pageDocument(
                {designIllustrations, unitPixels, {{textPaperWidth, "100"}, {textPaperHeight, "100"}}});
            itemRec_t& shape =
                addShape(doc, ikSquare, {{20, 20}, {60, 20}, {60, 60}, {20, 60}}, kRed, kRed, 0);
            c.mark(shape);
            CanvasTile tile = makeCanvasTile(doc, 1.0, {});
            PaintPipeline pipeline(tile, viewOf(doc));
            pipeline.RepaintRect(Rect{0, 0, 100, 100}, mode);
            const bool expected = mode == RepaintMode::All ? c.paintedInModeAll : c.paintedSkippingLifted;
            EXPECT_EQ(pixel(tile.image, 40, 40) == kRed, expected)
                << c.name << (mode == RepaintMode::All ? ", mode 0" : ", mode 4");
        }
    }
}

TEST(PaintItem, SpeedOptionsAndEditingDecideShadowsAndSurfaces) {
    ensureGui();
    struct Case {
        bool showShadows, show3D, quick, editing;
        int shadows;     // whole-item shadows drawn for the circle
        int lineShadows; // per-line shadows for the three-line text
        int depth;       // the depth the 3-D surface renderer was given (0: flat)
    };
    // With both options on, the circle gets one shadow, the text gets three line shadows (one per
    // line) and depth is the surface value 127. Shadows off keeps the depth, 3-D off keeps the
    // shadows, and quick paint or editing turn all three off.
    const Case cases[] = {
        {true, true, false, false, 1, 3, 127}, {false, true, false, false, 0, 0, 127},
        {true, false, false, false, 1, 3, 0},  {true, true, true, false, 0, 0, 0},
        {true, true, false, true, 0, 0, 0},
    };
    // surfaceRenderers() is shared by every pipeline, so it is saved and restored after the loop.
    // Only EXPECTs run in between, so the restore is always reached.
    SurfaceRenderers saved = surfaceRenderers();
    for (const Case& c : cases) {
        ItemList doc = pageDocument(
            {designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "200"}}});
        itemRec_t& circle = addShape(doc, ikCircle, {{50, 50}, {80, 50}}, kRed, kGreen, 0.5);
        circle.body.surface = 127;
        circle.body.shadowElevation = 10;
        itemRec_t& text =
            addText(doc, {20, 180}, {180, 180},
                    std::u16string(u"one") + kLineSeparator + u"two" + kLineSeparator + u"three", 0);

        // A hook that is never called leaves its counter at 0; for depth, 0 is the flat case.
        int shadows = 0, lineShadows = 0, depth = 0;
        PaintHooks hooks;
        hooks.shadow = [&](Canvas&, const RenderView&, const itemRec_t&) { ++shadows; };
        hooks.textLineShadow = [&](Canvas&, const RenderView&, const itemRec_t&, int, const QString&, QPoint, QPoint) {
            ++lineShadows;
        };
        // Stands in for the shape surface renderer and records the depth it was last given.
        surfaceRenderers().shape = [&](Canvas&, const RenderView&, const itemRec_t&, const ShapeFigure&,
                                       int d) { depth = d; };
        CanvasTile tile = makeCanvasTile(doc, 1.0, {});
        RenderView view = viewOf(doc);
        view.showShadows = c.showShadows;
        view.show3DEffects = c.show3D;
        view.quickPaint = c.quick;
        PaintPipeline pipeline(tile, view, hooks);
        pipeline.PaintItem(circle, c.editing);
        pipeline.PaintItem(text, c.editing);
        const std::string what = std::string("shadows ") + (c.showShadows ? "on" : "off") + ", 3-D " +
                                 (c.show3D ? "on" : "off") + (c.quick ? ", quick" : "") +
                                 (c.editing ? ", editing" : "");
        EXPECT_EQ(shadows, c.shadows) << what;
        EXPECT_EQ(lineShadows, c.lineShadows) << what;
        EXPECT_EQ(depth, c.depth) << what;
    }
    surfaceRenderers() = saved;
}

TEST(PaintItem, PicturesShowTheirOutlinesWhenNotDrawn) {
    ensureGui();
    struct Case {
        const char* name;
        bool showPictures, quick, editing;
        std::set<Colour> topEdge; // colours along the top edge of the picture's rectangle
        int pictures, shadows;
    };
    // A local alias: the gap colour between the dots is the yellow of the case names.
    constexpr Colour kYellow = kOutlineGapColour;
    const Case cases[] = {
        {"pictures hidden: dotted black and yellow, no shadow",
         false,
         false,
         false,
         {0x000000, kYellow},
         0,
         0},
        {"lifted for editing: dotted red and yellow",
         true,
         false,
         true,
         {kEditingOutlineColour, kYellow},
         0,
         0},
        {"quick pass: grey, one pixel inside", true, true, false, {kWhite}, 0, 0},
        {"shown: the picture painter with the shadow first", true, false, false, {kWhite}, 1, 1},
    };
    for (const Case& c : cases) {
        ItemList doc = pageDocument(
            {designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "200"}}});
        addPictureSource(doc, 9, u"/tmp/pictures/boat.jpg");
        // The clip refers to picture source 9 by id; the source's file name is what the quick
        // outline writes inside.
        itemRec_t& clip = addClip(doc, {20, 30}, {140, 110}, clipRectangular, 0.0, 9);
        clip.body.shadowElevation = 10;
        int pictures = 0, shadows = 0;
        PaintHooks hooks;
        // The hook only counts calls and draws nothing, so in the shown case the top edge stays
        // white.
        hooks.picture = [&](Canvas&, const RenderView&, const itemRec_t&, bool) { ++pictures; };
        hooks.shadow = [&](Canvas&, const RenderView&, const itemRec_t&) { ++shadows; };
        CanvasTile tile = makeCanvasTile(doc, 1.0, {});
        RenderView view = viewOf(doc);
        view.showPictures = c.showPictures;
        view.quickPaint = c.quick;
        PaintPipeline pipeline(tile, view, hooks);
        pipeline.PaintItem(clip, c.editing);

        std::set<Colour> topEdge;
        // Scans x 22 to 137 on y = 30, two pixels in from each end of the 20..140 edge, so corner
        // pixels do not enter the set.
        for (int x = 22; x < 138; ++x)
            topEdge.insert(pixel(tile.image, x, 30));
        EXPECT_EQ(topEdge, c.topEdge) << c.name;
        EXPECT_EQ(pictures, c.pictures) << c.name;
        EXPECT_EQ(shadows, c.shadows) << c.name;
        if (c.quick) {
            // In the quick pass the grey outline lies one pixel inside, at y = 31 and x = 21,
            // which is why the top edge itself stays white.
            EXPECT_EQ(pixel(tile.image, 60, 31), kQuickOutlineColour) << c.name;
            EXPECT_EQ(pixel(tile.image, 21, 60), kQuickOutlineColour) << c.name;
            // The file name is written inside, in the outline's grey.
            int grey = 0;
            for (int y = 35; y < 55; ++y)
                for (int x = 25; x < 100; ++x)
                    grey += pixel(tile.image, x, y) == kQuickOutlineColour;
            // More than 20 grey pixels in the 75 by 20 area only show that some text was drawn,
            // not which text.
            EXPECT_GT(grey, 20) << c.name;
        }
    }
}

TEST(PaintItem, HiddenRotatedAndRoundPicturesKeepTheirShape) {
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "300"}, {textPaperHeight, "200"}}});
    // No picture source is added for id 1; with showPictures off, only outlines are drawn.
    itemRec_t& turned = addClip(doc, {20, 40}, {140, 120}, clipRectangular, kPi / 4, 1);
    itemRec_t& round = addClip(doc, {220, 100}, {260, 100}, clipRound, kPi / 2, 1);
    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    RenderView view = viewOf(doc);
    view.showPictures = false;
    PaintPipeline pipeline(tile, view);
    pipeline.PaintItem(turned);
    pipeline.PaintItem(round);

    std::set<Colour> colours;
    // Every pixel of the tile is collected, so any colour other than white and the two outline
    // colours fails the test.
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            colours.insert(pixel(tile.image, x, y));
    EXPECT_EQ(colours, (std::set<Colour>{kWhite, 0x000000, kOutlineGapColour}));
    // Turned by 45° the frame's corners leave the unturned rectangle: nothing on its top-left corner,
    // but outline above it at the centre.
    EXPECT_EQ(pixel(tile.image, 20, 40), kWhite);
    // x = 80 is the middle of the 20..140 frame; some outline must lie above y = 39 there.
    bool aboveTop = false;
    for (int y = 0; y < 39; ++y)
        aboveTop = aboveTop || pixel(tile.image, 80, y) != kWhite;
    EXPECT_TRUE(aboveTop);
    // The round clip turned by 90° shows its radius straight up from the centre.
    for (int y = 70; y < 95; ++y)
        EXPECT_NE(pixel(tile.image, 220, y), kWhite) << y;
    EXPECT_EQ(pixel(tile.image, 240, 100), kWhite);
}

TEST(ProgressiveRepaint, QuickPassFirstThenItemByItem) {
    ensureGui();
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "150"}}});
    addShape(doc, ikSquare, {{10, 10}, {40, 10}, {40, 40}, {10, 40}}, kRed, kRed, 0);
    addClip(doc, {60, 20}, {160, 100}, clipRectangular, 0.0, 3);
    itemRec_t& hidden =
        addShape(doc, ikSquare, {{10, 110}, {40, 110}, {40, 140}, {10, 140}}, kBlue, kBlue, 0);
    hidden.body.hidden = 255;
    addText(doc, {80, 130}, {150, 130}, u"Text", 0);

    int pictures = 0;
    PaintHooks hooks;
    hooks.picture = [&](Canvas&, const RenderView&, const itemRec_t&, bool) { ++pictures; };
    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(doc), hooks);

    // ProgressiveRepaint does the quick pass before it returns. The square is already red and the
    // clip's grey outline sits at y = 21, one pixel inside its top edge. The picture hook has not
    // been called, and quickPaint is false again.
    PaintPipeline::ProgressivePass pass = pipeline.ProgressiveRepaint(false);
    EXPECT_FALSE(pipeline.view().quickPaint);
    EXPECT_EQ(pictures, 0);
    EXPECT_EQ(pixel(tile.image, 100, 21), kQuickOutlineColour);
    EXPECT_EQ(pixel(tile.image, 25, 25), kRed);

    int steps = 0;
    // Each step that returns true paints one item.
    while (pass.step())
        ++steps;
    EXPECT_EQ(steps, 3); // square, picture, text; the hidden square is skipped
    EXPECT_EQ(pictures, 1);
    EXPECT_TRUE(pass.done());
    // The hidden blue square was drawn neither in the quick pass nor in any step.
    EXPECT_EQ(pixel(tile.image, 25, 125), kWhite);
}

TEST(CanvasTile, IsAtMost1600PixelsAndShowsThePartAtItsOrigin) {
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "2000"}, {textPaperHeight, "900"}}});
    // The extent is the whole page at the scale, and the canvas size clamps each side to 1600. At
    // 0.5 the size is 1000 by 450, unclamped; at 4.0 the 8000 by 3600 becomes 1600 by 1600.
    EXPECT_EQ(documentCanvasExtent(doc, 1.0), QSize(2000, 900));
    EXPECT_EQ(documentCanvasSize(doc, 1.0), QSize(1600, 900));
    EXPECT_EQ(documentCanvasSize(doc, 0.5), QSize(1000, 450));
    EXPECT_EQ(documentCanvasSize(doc, 4.0), QSize(1600, 1600));
    // Each coordinate is rounded down to a multiple of 1600: 1700 gives 1600, 3200 stays 3200, and
    // 20 and 1599 give 0.
    EXPECT_EQ(tileOriginFor({1700, 20}), QPoint(1600, 0));
    EXPECT_EQ(tileOriginFor({3200, 1599}), QPoint(3200, 0));

    addShape(doc, ikSquare, {{1650, 100}, {1700, 100}, {1700, 150}, {1650, 150}}, kRed, kRed, 0);
    addShape(doc, ikSquare, {{100, 100}, {150, 100}, {150, 150}, {100, 150}}, kBlue, kBlue, 0);
    // On a tile at (1600, 0), page x 1650..1700 lands at 50..100, so x = 75 is red. The blue
    // square at page x 100..150 is off this tile, so x = 125 stays white.
    CanvasTile tile = makeCanvasTile(doc, 1.0, {1600, 0});
    EXPECT_EQ(tile.image.size(), QSize(1600, 900));
    PaintPipeline pipeline(tile, viewOf(doc));
    pipeline.RepaintAll(false);
    EXPECT_EQ(pixel(tile.image, 75, 125), kRed);
    EXPECT_EQ(pixel(tile.image, 125, 125), kWhite);
    // The page's solid right edge at 2000 lands at 400 on this tile.
    EXPECT_EQ(pixel(tile.image, 400, 300), kPageOutlineColour);

    // After the move the tile is repainted. Now the blue square is on it, and x = 400 is inside
    // the page, where no outline is drawn.
    pipeline.moveTile({0, 0});
    pipeline.RepaintAll(false);
    EXPECT_EQ(pixel(tile.image, 125, 125), kBlue);
    EXPECT_EQ(pixel(tile.image, 400, 300), kWhite);
}

// A 24-bit picture copied onto the canvas lands exactly where the painter would put the same pixels:
// partly off the canvas on every side, from a source rectangle reaching past the picture, and inside a
// clip.
TEST(Canvas, CopiesAPictureExactlyAsThePainterDoes) {
    QImage picture(30, 20, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(8 * x, 12 * y, 255 - 8 * x));
    const QImage asPainterInput = picture.convertToFormat(QImage::Format_ARGB32); // the painter's way
    struct Case {
        const char* name;
        QRect sourceRect;
        QPoint to;
        QRect clip; // empty: none
    } cases[] = {
        {"inside", {0, 0, 30, 20}, {10, 10}, {}},
        {"off the top left", {0, 0, 30, 20}, {-12, -7}, {}},
        {"off the bottom right", {0, 0, 30, 20}, {40, 25}, {}},
        {"part of the picture", {5, 3, 10, 9}, {1, 2}, {}},
        {"source beyond the picture", {20, 10, 40, 40}, {3, 4}, {}},
        {"clipped", {0, 0, 30, 20}, {10, 10}, {15, 12, 9, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both targets start grey, so the pixels copyRect leaves alone must match too.
        QImage fast(50, 35, QImage::Format_RGB32), painted(50, 35, QImage::Format_RGB32);
        fast.fill(Qt::gray);
        painted.fill(Qt::gray);
        {
            Canvas canvas(fast);
            // The clipped case's QRect(15, 12, 9, 30) covers columns 15 to 23 and rows 12 to 41,
            // reaching past the 35-row canvas; both canvases get the same clip.
            if (!c.clip.isEmpty())
                canvas.setClip(c.clip);
            canvas.copyRect(picture, c.sourceRect, c.to);
        }
        {
            Canvas canvas(painted);
            if (!c.clip.isEmpty())
                canvas.setClip(c.clip);
            canvas.copyRect(asPainterInput, c.sourceRect, c.to);
        }
        EXPECT_EQ(fast, painted);
    }
}

TEST(RepaintAll, GridlinesOnlyWhenAskedAndShown) {
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "120"}}});
    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(doc));
    // The page's gridlines pass through (50, 20) and (20, 100) but not (20, 20).
    pipeline.RepaintAll(true);
    EXPECT_EQ(pixel(tile.image, 50, 20), kGridlineColour);
    EXPECT_EQ(pixel(tile.image, 20, 100), kGridlineColour);
    EXPECT_EQ(pixel(tile.image, 20, 20), kWhite);

    // RepaintAll(false) repaints without gridlines, covering the ones drawn before.
    pipeline.RepaintAll(false);
    EXPECT_EQ(pixel(tile.image, 50, 20), kWhite);

    // Clearing showGridlinesH removes the line through x = 50 while the one through y = 100 stays.
    doc.header()->header.showGridlinesH = 0;
    pipeline.RepaintAll(true);
    EXPECT_EQ(pixel(tile.image, 50, 20), kWhite);
    EXPECT_EQ(pixel(tile.image, 20, 100), kGridlineColour);
}

TEST(RepaintAll, GridlinesComeFromTheShownRecordAndPartialRepaintsPutThemBack) {
    ItemList doc =
        pageDocument({designIllustrations, unitPixels, {{textPaperWidth, "200"}, {textPaperHeight, "120"}}});
    // A grid edit leaves the old record hidden in the history and shows a new one.
    itemRec_t* old = nullptr;
    // Takes the last gridlines record in the list. pageDocument must have made one, as the ASSERT
    // checks.
    for (itemRec_t& record : doc)
        if (record.body.kind == ikGridlines)
            old = &record;
    ASSERT_NE(old, nullptr);
    old->body.hidden = 1;
    // The new record holds only the vertical line at 83, so the hidden record's lines through x =
    // 50 and y = 100 must not appear.
    itemRec_t* shown = createItem(doc, ikGridlines);
    appendGridline(shown->gridX, gridVertical, 83);

    CanvasTile tile = makeCanvasTile(doc, 1.0, {});
    PaintPipeline pipeline(tile, viewOf(doc));
    pipeline.RepaintAll(true);
    EXPECT_EQ(pixel(tile.image, 83, 20), kGridlineColour);
    EXPECT_EQ(pixel(tile.image, 50, 20), kWhite);
    EXPECT_EQ(pixel(tile.image, 20, 100), kWhite);

    // QRect(60, 10, 40, 40) covers x 60..99 and y 10..49. The background wipes the line at 83
    // there and PaintGridlines restores it; in the other order it would stay covered. y = 60 is
    // outside and keeps the line from RepaintAll.
    pipeline.PaintPageBackground(QRect(60, 10, 40, 40));
    pipeline.PaintGridlines(QRect(60, 10, 40, 40));
    EXPECT_EQ(pixel(tile.image, 83, 20), kGridlineColour);
    EXPECT_EQ(pixel(tile.image, 83, 49), kGridlineColour);
    EXPECT_EQ(pixel(tile.image, 83, 60), kGridlineColour) << "outside the rectangle nothing changed";
}
