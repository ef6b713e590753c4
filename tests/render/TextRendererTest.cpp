// Text items drawn on real images: line splitting, fonts from points, justification between the
// start and end points, lines stacked up the rotated text, and the box the layout keeps.

#include "render/TextRenderer.h"
#include "render/ItemPainters.h"

#include <QGuiApplication>
#include <QImage>

#include "support/GuiApplication.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

// The background every test draws on; inkBounds treats any pixel that differs from it as ink.
constexpr Colour kWhite = 0xFFFFFF;
// A one-character string holding the line separator, used to join lines into a single item text.
const std::u16string kSep(1, kLineSeparator);

// Defaults to a horizontal left-justified 12-point "Hi" running 200 units from (20,100) to
// (220,100), so each test names only the fields it changes. Justification 1 is the code that the
// justification test expects to give no shift.
struct TextSpec {
    std::u16string text = u"Hi";
    Point p1{20, 100};
    Point p2{220, 100};
    int angle = 0;
    int justification = 1;
    int fontSize = 12;
};

// RGB32 with no alpha, so each pixel compares exactly against the rgb value of kWhite.
QImage blankImage(int width = 300, int height = 300) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(toQColor(kWhite));
    return image;
}

// The smallest rectangle holding every pixel that is not white; null when there is none.
QRect inkBounds(const QImage& image) {
    // Starts null; uniting a null QRect with a pixel rectangle gives that rectangle, so the bounds
    // begin at the first ink pixel and grow from there.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != toQColor(kWhite).rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

class TextRenderer : public ::testing::Test {
protected:
    // Runs once per suite, before any Canvas or font is made, because building fonts and drawing
    // text need a GUI application object.
    static void SetUpTestSuite() { testdocs::ensureGuiApplication(); }

    // Creates the item in the fixture's list and copies every spec field into its body; the
    // justification is narrowed to the byte the body stores.
    itemRec_t& makeText(const TextSpec& spec) {
        itemRec_t* item = createItem(list, ikText);
        setText(*item, spec.text);
        item->body.x1 = spec.p1.x;
        item->body.y1 = spec.p1.y;
        item->body.x2 = spec.p2.x;
        item->body.y2 = spec.p2.y;
        item->body.textAngle = spec.angle;
        item->body.justification = std::uint8_t(spec.justification);
        item->body.fontSize = spec.fontSize;
        return *item;
    }

    // Draws onto a fresh 300 by 300 white image with the default view unless one is given.
    QImage paint(const itemRec_t& item, const RenderView& view = {}) {
        QImage image = blankImage();
        Canvas canvas(image);
        paintText(canvas, view, item, 0);
        return image;
    }

    // Where the baseline of every line starts, in the order the lines are drawn.
    std::vector<std::pair<int, QPoint>> lineStarts(const itemRec_t& item, const RenderView& view) {
        QImage image = blankImage();
        Canvas canvas(image);
        std::vector<std::pair<int, QPoint>> starts;
        paintText(canvas, view, item, 0,
                  [&](int line, const QString&, QPoint start, QPoint) { starts.emplace_back(line, start); });
        return starts;
    }

    // Sets the scale-1 font on a 1 by 1 image only to read its metrics; no pixels are drawn.
    TextMetrics metricsAtScale1(const itemRec_t& item, const ScreenResolution& screen = {}) {
        QImage image = blankImage(1, 1);
        Canvas canvas(image);
        canvas.setFont(BuildFont(item, 1.0, screen));
        return canvas.textMetrics();
    }

    // Holds every item that makeText and the tests create during a single test.
    ItemList list;
};

// Empty text has no lines, a lone separator makes two empty lines, and two separators in a row
// leave an empty middle line. LineText is 1-based: index 0 and one past the last line both give an
// empty QString.
TEST_F(TextRenderer, SplitsLinesAtTheSeparator) {
    const struct {
        std::u16string text;
        std::vector<QString> lines;
    } cases[] = {
        {u"", {}},
        {u"A", {"A"}},
        {u"A" + kSep + kSep + u"B", {"A", "", "B"}},
        {kSep, {"", ""}},
        {u"first line" + kSep + u"second", {"first line", "second"}},
    };
    for (const auto& c : cases) {
        itemRec_t& item = makeText({.text = c.text});
        SCOPED_TRACE(QString::fromStdU16String(c.text).toStdString());
        EXPECT_EQ(LineCount(item), c.lines.size());
        EXPECT_EQ(TextLines(item), c.lines);
        for (std::size_t k = 1; k <= c.lines.size(); ++k)
            EXPECT_EQ(LineText(item, k), c.lines[k - 1]);
        EXPECT_EQ(LineText(item, 0), QString());
        EXPECT_EQ(LineText(item, c.lines.size() + 1), QString());
    }
    // An item whose text was never set also counts zero lines.
    itemRec_t* noText = createItem(list, ikText);
    EXPECT_EQ(LineCount(*noText), 0u);
    EXPECT_TRUE(TextLines(*noText).empty());
}

TEST_F(TextRenderer, BuildsTheFontFromTheItemsFields) {
    const struct {
        int fontSize;
        double scale;
        double dpi;
        int pixels;
    } sizes[] = {
        {12, 1.0, 96, 16}, {12, 1.0, 120, 20}, {12, 0.5, 96, 8}, // 6 points at half zoom
        {10, 1.0, 96, 13}, {12, 2.0, 120, 40}, {0, 1.0, 96, 1},
    };
    // The expected height is points times dpi over 72 times the scale, rounded: 12 pt at 96 dpi
    // gives 16, at 120 gives 20, at half scale 8; 10 pt at 96 gives 13.33, so 13; 12 pt at scale 2
    // and 120 dpi gives 40; a size of 0 still yields 1 pixel.
    for (const auto& s : sizes) {
        itemRec_t& item = makeText({.fontSize = s.fontSize});
        EXPECT_EQ(BuildFont(item, s.scale, {s.dpi, s.dpi}).height, s.pixels)
            << s.fontSize << " pt at scale " << s.scale << " and " << s.dpi << " dpi";
    }

    // The angle is in tenths of a degree (450 is 45°) and must reach the font's escapement
    // unchanged.
    itemRec_t& item = makeText({.angle = 450});
    setFontName(item.body, u"Liberation Serif");
    item.body.fontWeight = 700;
    item.body.italic = 1;
    item.body.underline = 1;
    item.body.strikeOut = 0;
    const FontSpec font = BuildFont(item, 1.0, {});
    EXPECT_EQ(font.family, "Liberation Serif");
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    EXPECT_TRUE(font.underline);
    EXPECT_FALSE(font.strikeOut);
    EXPECT_EQ(font.escapement, 450);
    // The font is expected at proof quality even though no field of the item sets it.
    EXPECT_EQ(font.quality, kProofQuality);

    // Only a character set above 0 is applied; 0 (and a damaged negative value) keep the font's own.
    for (const auto& [stored, applied] : {std::pair{0, 0}, {238, 238}, {-5, 0}}) {
        item.body.charset = stored;
        EXPECT_EQ(BuildFont(item, 1.0, {}).charset, applied);
    }
}

TEST_F(TextRenderer, PointsBecomePixelsAtTheScreenResolution) {
    // 12 points at 120 pixels per inch are 20 pixels, as are 15 points at 96: the two must look the same,
    // and differ from 12 points at 96.
    const auto draw = [&](int fontSize, double dpi) {
        RenderView view;
        view.screen = {dpi, dpi};
        // Each call makes a new item, so the images depend only on size and resolution; they are
        // compared pixel for pixel.
        return paint(makeText({.text = u"Hg", .fontSize = fontSize}), view);
    };
    const QImage at120 = draw(12, 120);
    EXPECT_EQ(at120, draw(15, 96));
    const QImage at96 = draw(12, 96);
    EXPECT_NE(at120, at96);
    // The same text at 20 pixels must have taller ink than at 16.
    EXPECT_GT(inkBounds(at120).height(), inkBounds(at96).height());
}

TEST_F(TextRenderer, ArialIsDrawnWithLiberationSans) {
    // This item keeps the font name createItem gives it; its drawing must match Liberation Sans
    // exactly and differ from Liberation Serif.
    itemRec_t& arial = makeText({.text = u"Kelmora 123"});
    itemRec_t& liberation = makeText({.text = u"Kelmora 123"});
    setFontName(liberation.body, u"Liberation Sans");
    itemRec_t& serif = makeText({.text = u"Kelmora 123"});
    setFontName(serif.body, u"Liberation Serif");
    const QImage arialImage = paint(arial);
    // Checking for ink first keeps the equality below from passing on two blank images.
    EXPECT_FALSE(inkBounds(arialImage).isNull());
    EXPECT_EQ(arialImage, paint(liberation));
    EXPECT_NE(arialImage, paint(serif));
}

TEST_F(TextRenderer, DrawsInTheTextColourOnATransparentBackground) {
    itemRec_t& item = makeText({.text = u"HH"});
    item.body.textColor = 0x0000FF; // red as documents store it
    QImage image = blankImage();
    // A non-white background shows whether the text draws any box of its own: only pure red text
    // or untouched green may remain.
    image.fill(Qt::green);
    {
        Canvas canvas(image);
        paintText(canvas, RenderView{}, item, 0);
    }
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Any blended shade fails this check, so the text must be drawn without anti-aliasing
            // and without filling its background.
            ASSERT_TRUE(pixel == qRgb(255, 0, 0) || pixel == qRgb(0, 255, 0)) << x << "," << y;
            red += pixel == qRgb(255, 0, 0);
        }
    // More than 20 red pixels shows the text was drawn at all.
    EXPECT_GT(red, 20);
}

TEST_F(TextRenderer, JustifiesBetweenTheStartAndEndPoints) {
    const struct {
        const char* name;
        int angle;
        Point p1, p2;
        int justification;
        // The shift from the left-justified drawing, as a fraction of the free room along the text.
        double share;
    } cases[] = {
        {"left", 0, {20, 100}, {220, 100}, 1, 0.0},
        {"centre", 0, {20, 100}, {220, 100}, 2, 0.5},
        {"right", 0, {20, 100}, {220, 100}, 3, 1.0},
        {"centre upwards", 900, {100, 250}, {100, 50}, 2, 0.5},
        {"right upwards", 900, {100, 250}, {100, 50}, 3, 1.0},
        {"right wider than the room", 0, {20, 100}, {30, 100}, 3, 0.0},
        {"unknown code", 0, {20, 100}, {220, 100}, 7, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextSpec spec{.text = u"Justify", .p1 = c.p1, .p2 = c.p2, .angle = c.angle};
        itemRec_t& left = makeText(spec);
        itemRec_t& justified = makeText(spec);
        justified.body.justification = std::uint8_t(c.justification);

        QImage scratch = blankImage(1, 1);
        Canvas measure(scratch);
        measure.setFont(BuildFont(left, 1.0, {}));
        // The room is the rounded distance between the points minus the width of the text, never
        // below 0. For example, a 200-unit span with a 50-pixel-wide "Justify" leaves 150, so
        // centring shifts by 75 and right justification by 150.
        const int room = std::max(0, roundHalfEven(distance(c.p1, c.p2)) - measure.textWidth("Justify"));
        const int shift = roundHalfEven(room * c.share);
        // At 900 the text runs upwards from (100,250) to (100,50), so a shift along the text is a
        // move towards −y.
        const QPoint along = c.angle == 0 ? QPoint(shift, 0) : QPoint(0, -shift);

        const QRect leftInk = inkBounds(paint(left));
        ASSERT_FALSE(leftInk.isNull());
        EXPECT_EQ(inkBounds(paint(justified)), leftInk.translated(along));
        // Only when there is room does the right end of the ink land within 3 pixels of the end
        // point; the "wider than the room" case has a 10-unit span, so its room is 0 and nothing
        // moves.
        if (c.justification == 3 && room > 0) { // the line ends on the end point
            EXPECT_NEAR(c.angle == 0 ? leftInk.right() + shift : leftInk.top() - shift,
                        c.angle == 0 ? c.p2.x : c.p2.y, 3);
        }
    }
}

TEST_F(TextRenderer, StacksEarlierLinesTowardsTheTopOfTheRotatedText) {
    const struct {
        int angle;
        double zoom;
        QPoint origin;
        QPoint direction; // towards the top of the text
    } cases[] = {
        {0, 1.0, {}, {0, -1}},        {900, 1.0, {}, {-1, 0}}, {1800, 1.0, {}, {0, 1}},
        {2700, 1.0, {}, {1, 0}},      {900, 0.5, {}, {-1, 0}}, {0, 0.5, {10, 20}, {0, -1}},
        {900, 2.0, {50, 0}, {-1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " zoom " << c.zoom);
        itemRec_t& item =
            makeText({.text = u"A" + kSep + u"B" + kSep + u"C", .p1 = {150, 150}, .angle = c.angle});
        RenderView view;
        view.zoom = c.zoom;
        view.origin = c.origin;
        // The pitch is the line height at zoom 1, scaled and rounded once for every line.
        const int pitch = roundHalfEven(LineHeight(item, view.screen) * c.zoom);
        // The last line starts at the start point mapped through the view; each earlier line sits
        // one more pitch towards the top of the text.
        const QPoint last = view.toCanvas({150, 150});
        const std::vector<std::pair<int, QPoint>> expected = {
            {3, last}, {2, last + c.direction * pitch}, {1, last + c.direction * pitch * 2}};
        EXPECT_EQ(lineStarts(item, view), expected);
    }
}

TEST_F(TextRenderer, LinesAtNinetyDegreesReadUpwardsAndStackTowardsMinusX) {
    itemRec_t& text = makeText(
        {.text = u"Top" + kSep + u"Mid" + kSep + u"Low", .p1 = {200, 250}, .p2 = {200, 50}, .angle = 900});
    // The pitch at scale 1 and the default screen, used unzoomed for the one-line items below.
    const int pitch = LineHeight(text, {});

    // The same picture drawn line by line, each line a one-line text one pitch further towards −x.
    QImage byLines = blankImage();
    {
        Canvas canvas(byLines);
        const std::u16string lines[] = {u"Low", u"Mid", u"Top"};
        // Low sits on x = 200, Mid one pitch to the left, and Top two pitches to the left.
        for (int i = 0; i < 3; ++i)
            paintText(canvas, RenderView{},
                      makeText({.text = lines[i], .p1 = {200 - i * pitch, 250}, .angle = 900}), 0);
    }
    const QImage stacked = paint(text);
    EXPECT_EQ(stacked, byLines);

    // The text reads upwards: the ink lies above the start point and left of the baseline (the top of
    // the glyphs points to −x), a few pixels of descent aside.
    const QRect lowInk = inkBounds(paint(makeText({.text = u"Low", .p1 = {200, 250}, .angle = 900})));
    EXPECT_LE(lowInk.bottom(), 250);
    // Upward text runs along y, so its ink is taller than it is wide.
    EXPECT_GT(lowInk.height(), lowInk.width());
    EXPECT_LE(lowInk.right(), 200 + metricsAtScale1(text).descent);
    // The glyphs reach more than 5 pixels to the left of the baseline at x = 200.
    EXPECT_LT(lowInk.left(), 200 - 5);
    const QRect allInk = inkBounds(stacked);
    // The whole stack reaches two pitches further left than Low alone, with one pixel of slack.
    EXPECT_LE(allInk.left(), lowInk.left() - 2 * pitch + 1);
}

TEST_F(TextRenderer, EmptyTextsDrawNothingAndEmptyLinesKeepTheirPlace) {
    itemRec_t& empty = makeText({.text = u""});
    int calls = 0;
    QImage image = blankImage();
    {
        Canvas canvas(image);
        // Empty text reports no lines at all, unlike the layout, which keeps one line for the box.
        paintText(canvas, RenderView{}, empty, 0, [&](int, const QString&, QPoint, QPoint) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(inkBounds(image).isNull());

    // "A", an empty line, "B": A is two line heights above B.
    itemRec_t& gap = makeText({.text = u"A" + kSep + kSep + u"B", .p1 = {100, 200}});
    // The empty middle line still gets a start of its own.
    EXPECT_EQ(lineStarts(gap, {}).size(), 3u);
    QImage byLines = blankImage();
    {
        Canvas canvas(byLines);
        paintText(canvas, RenderView{}, makeText({.text = u"B", .p1 = {100, 200}}), 0);
        // A is drawn two line heights above B, since the empty line between them takes a place.
        paintText(canvas, RenderView{}, makeText({.text = u"A", .p1 = {100, 200 - 2 * LineHeight(gap, {})}}),
                  0);
    }
    EXPECT_EQ(paint(gap), byLines);
}

TEST_F(TextRenderer, LayoutKeepsTheTextBoxAndGrowsItByTheGridmarkMargin) {
    const struct {
        const char* name;
        std::u16string text;
        int angle;
        Point p1, p2;
        QSize gridmark;
        int margin;
    } cases[] = {
        {"two lines", u"one" + kSep + u"two", 0, {100, 100}, {200, 100}, {7, 7}, 3},
        {"larger gridmarks", u"one" + kSep + u"two", 0, {100, 100}, {200, 100}, {11, 11}, 5},
        {"tiny gridmarks", u"one", 0, {100, 100}, {200, 100}, {1, 1}, 0},
        {"empty text keeps one line", u"", 0, {100, 100}, {200, 100}, {7, 7}, 3},
        {"upwards", u"one" + kSep + u"two" + kSep + u"three", 900, {100, 200}, {100, 50}, {7, 7}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        itemRec_t& item = makeText({.text = c.text, .p1 = c.p1, .p2 = c.p2, .angle = c.angle});
        const TextMetrics m = metricsAtScale1(item);
        // The box height is the line count, at least 1, times ascent plus descent plus external
        // leading. For example, two lines with ascent 11, descent 3 and no leading give 28, so a
        // horizontal box runs from y = 75 to y = 103.
        const int tall =
            int(std::max<std::size_t>(1, LineCount(item))) * (m.ascent + m.descent + m.externalLeading);
        // At 900 the same stack lies along x, and the box spans y from the end point (50) to the
        // start point (200).
        const Rect expected = c.angle == 0 ? Rect{100, 100 + m.descent - tall, 200, 100 + m.descent}
                                           : Rect{100 + m.descent - tall, 50, 100 + m.descent, 200};
        const TextLayout layout = MeasureText(item, {}, c.gridmark);
        EXPECT_EQ(layout.textBox, expected);
        EXPECT_EQ(TextBox(item, {}), expected);

        // The box is stored grown by a margin on every side: 3 for 7-pixel gridmarks, 5 for 11 and
        // 0 for 1.
        LayoutText(item, {}, c.gridmark);
        EXPECT_EQ(item.body.boxLeft, expected.left - c.margin);
        EXPECT_EQ(item.body.boxRight, expected.right + c.margin);
        EXPECT_EQ(item.body.boxTop, expected.top - c.margin);
        EXPECT_EQ(item.body.boxBottom, expected.bottom + c.margin);
        // The width and height are the absolute spans between the two points, and the diagonal is
        // their rounded distance.
        EXPECT_EQ(item.body.boxWidth, std::abs(c.p2.x - c.p1.x));
        EXPECT_EQ(item.body.boxHeight, std::abs(c.p2.y - c.p1.y));
        EXPECT_EQ(item.body.diagonal, roundHalfEven(distance(c.p1, c.p2)));
    }
}

TEST_F(TextRenderer, TheTextBoxHoldsAllTheInk) {
    for (const int angle : {0, 300, 900, 1350, 2700}) {
        SCOPED_TRACE(angle);
        // The end point lies along the text, far enough for the widest line.
        const Point p1{150, 150};
        // The end point lies 100 units away in the direction of the text; the angle in tenths of a
        // degree is turned into radians, so 1350 becomes 135°.
        const Point p2 = polarOffset(p1, 100, angle / 10.0 * kPi / 180.0);
        itemRec_t& item = makeText(
            {.text = u"Typing" + kSep + u"jolly gQ" + kSep + u"ypq", .p1 = p1, .p2 = p2, .angle = angle});
        const Rect box = TextBox(item, {});
        const QRect ink = inkBounds(paint(item));
        ASSERT_FALSE(ink.isNull());
        // One pixel of slack for the rounding of rotated glyph outlines.
        EXPECT_GE(ink.left(), box.left - 1);
        EXPECT_LE(ink.right(), box.right + 1);
        EXPECT_GE(ink.top(), box.top - 1);
        EXPECT_LE(ink.bottom(), box.bottom + 1);
    }
}

TEST_F(TextRenderer, DamagedFieldsDrawWithoutCrashOrHang) {
    std::u16string manyLines;
    // The text has 200000 lines, followed by a final empty line.
    for (int i = 0; i < 200000; ++i)
        manyLines += u"x" + kSep;
    // Points at opposite extremes of int make both the span and the distance overflow int.
    itemRec_t& item = makeText({.text = manyLines, .p1 = {INT_MAX, INT_MIN}, .p2 = {INT_MIN, INT_MAX}});
    item.body.fontSize = INT_MAX;
    item.body.textAngle = INT_MIN;
    item.body.justification = 2;
    setFontName(item.body, u"No Such Font Anywhere");
    // Drawing and laying out only need to return; afterwards the stored box must still be ordered.
    paint(item);
    LayoutText(item, {});
    EXPECT_LE(item.body.boxLeft, item.body.boxRight);
    EXPECT_LE(item.body.boxTop, item.body.boxBottom);
}

} // namespace
