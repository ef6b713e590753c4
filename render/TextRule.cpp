/*
 * Works out how long a text item's baseline should be from its widest line, and moves the
 * baseline's ends to that length. widestLineWidth sets the item's font at scale 1 on a 1 x 1
 * scratch canvas and measures every non-empty line. keepTextBoxAroundLines only ever lengthens the
 * baseline, while refitTextBox sets it to the exact width, shorter or longer. Both hand the new
 * ends to setBaselineLength, which places them with alongText and writes them through
 * setDefiningPoints. fitTextBoxAfterChange picks one of the two from the `hugged` flag, which
 * textBoxHugsLines gives when it is asked before the change.
 */
#include "render/TextRule.h"

#include "render/Canvas.h"
#include "render/TextRenderer.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace kelmora {

// The bitmap exists only so the canvas can measure text; it is never drawn on. A text with no
// lines, or only empty ones, gives 0.
int widestLineWidth(const itemRec_t& item, const ScreenResolution& screen) {
    QImage image(1, 1, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.setFont(BuildFont(item, 1.0, screen));
    int widest = 0;
    for (const QString& line : TextLines(item))
        if (!line.isEmpty())
            widest = std::max(widest, canvas.textWidth(line));
    return widest;
}

// textAngle is in tenths of a degree, and y is subtracted because canvas y grows downwards. For
// example, angle 900 gives theta = π/2, so 10 units from (0,0) lands at (0,-10), straight up the
// page.
Point alongText(const ItemBody& body, Point from, double length) {
    const double theta = body.textAngle / 10.0 * kPi / 180.0;
    return {roundHalfEven(from.x + std::cos(theta) * length), roundHalfEven(from.y - std::sin(theta) * length)};
}

namespace {

// Two end points rounded to whole units may lie this far from the length they were placed at.
constexpr double kRoundingSlack = 1.5;

// The baseline made `widest` long, on the side the justification leaves free.
void setBaselineLength(itemRec_t& item, double widest, double length, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    const Point start{b.x1, b.y1}, end{b.x2, b.y2};
    Point p1 = start, p2 = end;
    switch (b.justification) {
    // Right-justified: the end stays put and the start is placed `widest` back from it along the
    // text. Centred: each end moves by half the difference. For length 80 and widest 100 that is
    // 10 outwards at each end. When refitting shrinks the line, grow is negative and both ends
    // move inwards. Any other justification keeps the start and places the end.
    case 3: p1 = alongText(b, end, -widest); break;
    case 2: {
        const double grow = (widest - length) / 2.0;
        p1 = alongText(b, start, -grow);
        p2 = alongText(b, end, grow);
        break;
    }
    default: p2 = alongText(b, start, widest); break;
    }
    // The angle is saved before setDefiningPoints and written back after it, so whatever that call
    // sets, the text keeps its own turn.
    const std::int32_t angle = b.textAngle;
    setDefiningPoints(item, p1, p2, screen);
    b.textAngle = angle;
}

} // namespace

void keepTextBoxAroundLines(itemRec_t& item, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    const int widest = widestLineWidth(item, screen);
    // Only a baseline shorter than the widest line changes; an equal or longer one is left alone.
    const double length = distance({b.x1, b.y1}, {b.x2, b.y2});
    if (widest > length)
        setBaselineLength(item, widest, length, screen);
}

bool textBoxHugsLines(const itemRec_t& item, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    const double length = distance({b.x1, b.y1}, {b.x2, b.y2});
    // An empty text counts as 1 unit wide. The slack lets rounded ends pass: with widest 100, a
    // length of 101.4 still hugs, but 102 does not.
    return length <= std::max(1, widestLineWidth(item, screen)) + kRoundingSlack;
}

void refitTextBox(itemRec_t& item, const ScreenResolution& screen) {
    const ItemBody& b = item.body;
    const int widest = std::max(1, widestLineWidth(item, screen));
    const double length = distance({b.x1, b.y1}, {b.x2, b.y2});
    // Within half a unit the points are left untouched, so a baseline that already fits is not
    // rewritten over rounding alone.
    if (std::abs(widest - length) > 0.5)
        setBaselineLength(item, widest, length, screen);
}

void fitTextBoxAfterChange(itemRec_t& item, bool hugged, const ScreenResolution& screen) {
    if (hugged)
        refitTextBox(item, screen);
    else
        keepTextBoxAroundLines(item, screen);
}

} // namespace kelmora
