/*
 * Measures a text item's lines and lengthens its baseline when the widest line is longer. The
 * width comes from drawing metrics, and the new end points come from stepping along the text's
 * angle.
 */
#include "finetune/TextRule.h"

#include "render/Canvas.h"
#include "render/TextRenderer.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace kelmora {

int widestLineWidth(const itemRec_t& item, const ScreenResolution& screen) {
    // A 1×1 image gives the canvas something to measure against.
    QImage image(1, 1, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.setFont(BuildFont(item, 1.0, screen));
    int widest = 0;
    for (const QString& line : TextLines(item))
        if (!line.isEmpty())
            widest = std::max(widest, canvas.textWidth(line));
    return widest;
}

Point alongText(const ItemBody& body, Point from, double length) {
    // textAngle is in tenths of a degree, so 900 gives π/2. y is subtracted because screen y grows
    // downward.
    const double theta = body.textAngle / 10.0 * kPi / 180.0;
    return {roundHalfEven(from.x + std::cos(theta) * length), roundHalfEven(from.y - std::sin(theta) * length)};
}

void keepTextBoxAroundLines(itemRec_t& item, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    const int widest = widestLineWidth(item, screen);
    const Point start{b.x1, b.y1}, end{b.x2, b.y2};
    const double length = distance(start, end);
    if (widest <= length)
        return;
    Point p1 = start, p2 = end;
    // Right-justified text keeps its end, centred text grows both ends by half the shortfall, and
    // any other value keeps the start.
    switch (b.justification) {
    case 3: p1 = alongText(b, end, -widest); break;
    case 2: {
        const double grow = (widest - length) / 2.0;
        p1 = alongText(b, start, -grow);
        p2 = alongText(b, end, grow);
        break;
    }
    default: p2 = alongText(b, start, widest); break;
    }
    const std::int32_t angle = b.textAngle;
    setDefiningPoints(item, p1, p2, screen);
    b.textAngle = angle;
}

} // namespace kelmora
