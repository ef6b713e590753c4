#include "arrange/PositionSize.h"

#include "arrange/SelectionArrange.h"
#include "core/ItemKinds.h"
#include "core/ItemRecord.h"
#include "core/ListEditing.h"
#include "pagesetup/Measurement.h"
#include "render/TextRenderer.h"
#include "settings/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelmora {

namespace {

constexpr double kLargestLength = 1e6; // pixels: far beyond any page, well inside the coordinates
constexpr std::int32_t kLargestFontSize = 1638;

double pixelsPerUnit(std::int32_t units, const ScreenResolution& screen, bool horizontal) {
    const PointF scale = unitScale(units, screen);
    return horizontal ? scale.x : scale.y;
}

std::vector<Rect> boxesOf(const std::vector<ArrangeUnit>& units) {
    std::vector<Rect> boxes;
    for (const ArrangeUnit& unit : units)
        boxes.push_back(unit.box);
    return boxes;
}

// Scales every coordinate of the item about `origin`.
void scaleItem(itemRec_t& item, PointF origin, double sx, double sy, const ScreenResolution& screen) {
    ItemBody& b = item.body;
    const auto x = [&](std::int32_t v) { return roundHalfEven(origin.x + (double(v) - origin.x) * sx); };
    const auto y = [&](std::int32_t v) { return roundHalfEven(origin.y + (double(v) - origin.y) * sy); };
    b.x1 = x(b.x1);
    b.y1 = y(b.y1);
    b.x2 = x(b.x2);
    b.y2 = y(b.y2);
    b.refX1 = b.x1;
    b.refY1 = b.y1;
    b.refX2 = b.x2;
    b.refY2 = b.y2;
    for (PointNode& node : item.points)
        for (Point* p : {&node.vertex, &node.vertexStart, &node.handleOut, &node.handleIn, &node.handleOutStart,
                         &node.handleInStart})
            *p = {x(p->x), y(p->y)};
    updateScaledCoords(item, screen);
    switch (b.kind) {
    case ikText: {
        const double factor = std::sqrt(sx * sy);
        b.fontSize = std::clamp(roundHalfEven(b.fontSize * factor), 1, kLargestFontSize);
        LayoutText(item, screen);
        return;
    }
    case ikClip:
    case ikLine:
        updateBoxFromCorners(item);
        return;
    case ikGroup:
        b.boxLeft = b.boxRight = b.x1;
        b.boxTop = b.boxBottom = b.y1;
        return;
    default: {
        // Shapes keep the box rules they were made with: the box scales with them.
        b.boxLeft = x(b.boxLeft);
        b.boxRight = x(b.boxRight);
        b.boxTop = y(b.boxTop);
        b.boxBottom = y(b.boxBottom);
        b.boxWidth = std::abs(b.boxRight - b.boxLeft);
        b.boxHeight = std::abs(b.boxBottom - b.boxTop);
        b.diagonal = roundHalfEven(std::hypot(double(b.boxWidth), double(b.boxHeight)));
        return;
    }
    }
}

} // namespace

SelectionGeometry selectionGeometry(ItemList& document) {
    SelectionGeometry geometry;
    const std::vector<ArrangeUnit> units = selectedUnits(document);
    if (units.empty())
        return geometry;
    geometry.any = true;
    geometry.box = boundsOfAll(boxesOf(units));
    bool allPictures = true;
    std::optional<double> angle;
    bool same = true;
    for (const ArrangeUnit& unit : units)
        for (const itemRec_t* item : unit.items) {
            if (item->body.kind == ikGroup)
                continue;
            if (item->body.kind != ikClip) {
                allPictures = false;
                continue;
            }
            const double degrees = item->body.rotation * 180.0 / kPi;
            if (angle && std::abs(*angle - degrees) > 1e-9)
                same = false;
            angle = degrees;
        }
    geometry.anglesApply = allPictures;
    if (allPictures && same && angle)
        geometry.angleDegrees = std::abs(*angle) < 1e-9 ? 0.0 : *angle;
    return geometry;
}

std::optional<double> parseTypedLength(const QString& typed, std::int32_t documentUnits,
                                       const ScreenResolution& screen, bool horizontal) {
    QString text = typed.trimmed().toLower();
    std::int32_t units = documentUnits;
    double factor = 1.0;
    struct Suffix {
        const char* text;
        std::int32_t units;
        double factor;
        bool keep; // the inch mark stays: the inch reader takes it with a fraction
    };
    constexpr Suffix suffixes[] = {{"mm", 2, 1.0, false}, {"cm", 2, 10.0, false},   {"inches", 3, 1.0, false},
                                   {"inch", 3, 1.0, false}, {"in", 3, 1.0, false}, {"\"", 3, 1.0, true},
                                   {"pt", 3, 1.0 / 72.0, false}, {"px", 1, 1.0, false}};
    for (const Suffix& s : suffixes) {
        if (!text.endsWith(QLatin1String(s.text)))
            continue;
        if (!s.keep)
            text.chop(qsizetype(std::strlen(s.text)));
        units = s.units;
        factor = s.factor;
        break;
    }
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt; // an empty field is not a length here
    const Measurement measured = parseMeasurement(text, units);
    if (!measured.ok || !std::isfinite(measured.value))
        return std::nullopt;
    const double pixels = measured.value * factor * pixelsPerUnit(units, screen, horizontal);
    if (!std::isfinite(pixels) || std::abs(pixels) > kLargestLength)
        return std::nullopt;
    return pixels;
}

std::optional<double> parseTypedAngle(const QString& typed) {
    QString text = typed.trimmed();
    if (text.endsWith(QChar(0x00B0)))
        text.chop(1);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> degrees = decimalNumber(text.trimmed());
    if (!degrees || !std::isfinite(*degrees) || std::abs(*degrees) > 1e6)
        return std::nullopt;
    return degrees;
}

QString lengthFieldText(double pixels, std::int32_t documentUnits, const ScreenResolution& screen, bool horizontal) {
    const std::int32_t units = documentUnits == 2 || documentUnits == 3 ? documentUnits : 1;
    const double value = pixels / pixelsPerUnit(units, screen, horizontal);
    const int decimals = units == 1 ? 0 : units == 2 ? 1 : 3;
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + (units == 1 ? QStringLiteral(" px") : units == 2 ? QStringLiteral(" mm") : QStringLiteral(" in"));
}

bool moveSelectionTo(ItemList& document, Point topLeft, const EditHooks& hooks) {
    return moveUnits(
        document,
        [topLeft](const std::vector<Rect>& boxes) {
            const Rect all = boundsOfAll(boxes);
            return std::vector<Point>(boxes.size(), Point{topLeft.x - all.left, topLeft.y - all.top});
        },
        hooks);
}

bool resizeSelection(ItemList& document, double width, double height, const ScreenResolution& screen,
                     const EditHooks& hooks) {
    std::vector<ArrangeUnit> units = selectedUnits(document);
    if (units.empty() || !(width > 0) || !(height > 0))
        return false;
    const Rect box = boundsOfAll(boxesOf(units));
    const double oldWidth = box.right - box.left, oldHeight = box.bottom - box.top;
    // A box without width (a vertical line) keeps it: there is nothing to scale.
    const double sx = oldWidth > 0 ? width / oldWidth : 1.0;
    const double sy = oldHeight > 0 ? height / oldHeight : 1.0;
    if (std::abs(sx - 1.0) < 1e-9 && std::abs(sy - 1.0) < 1e-9)
        return false;
    replaceSelected(document, false, hooks, false);
    units = selectedUnits(document);
    const PointF origin{double(box.left), double(box.top)};
    for (ArrangeUnit& unit : units)
        for (itemRec_t* item : unit.items)
            scaleItem(*item, origin, sx, sy, screen);
    hooks.callCommandsChanged();
    return true;
}

bool turnSelectedPictures(ItemList& document, double degrees, const EditHooks& hooks) {
    double radians = std::fmod(degrees, 360.0) * kPi / 180.0;
    if (radians < 0)
        radians += 2 * kPi;
    bool changes = false;
    for (const itemRec_t* item : document.selectedItems())
        changes |= item->body.kind == ikClip && item->body.rotation != radians;
    if (!changes)
        return false;
    replaceSelected(document, false, hooks, false);
    for (itemRec_t* item : document.selectedItems())
        if (item->body.kind == ikClip) {
            item->body.rotation = radians;
            item->renderCache.reset();
        }
    hooks.callCommandsChanged();
    return true;
}

} // namespace kelmora
