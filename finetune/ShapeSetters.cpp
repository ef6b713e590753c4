// The setters that change a line's direction or a shape's kind, closing mode or number of sides, and
// rebuild the geometry that follows from it.

#include "finetune/PropertySetters.h"

#include "core/Modes.h"
#include "edit/InsertToolsGeometry.h"
#include "finetune/SetterRun.h"
#include "render/ShapeGeometry.h"

#include <cmath>

namespace kelmora {

namespace {

// The box of a shape whose points were rebuilt, as a handle edit leaves it.
void storeRebuiltBox(itemRec_t& item, const SetterScope& scope, const ScreenResolution& screen) {
    const BoxGrowth growth{penWidthPixels(scope.zoom, item.body.lineWidth, screen), scope.markerSize / 2};
    storeShapeBox(item, editBox(item, growth), screen);
}

// A square's or rectangle's corners from its first side a->b: the second side keeps the direction it
// turns in at b and, for a square, takes the first side's length.
bool rebuildQuadrilateral(itemRec_t& item, std::int32_t kind) {
    PointList& p = item.points;
    if (p.size() < 3)
        return false;
    const Point a = p[0].vertex, b = p[1].vertex, c = p[2].vertex;
    Point third = c;
    if (kind == ikSquare) {
        const double side = distance(a, b);
        const double second = distance(b, c);
        // A degenerate second side has no direction of its own: turn left from the first side.
        const Point dir = second > 0.0 ? minus(c, b) : quarterTurnVector(a, b);
        const double len = second > 0.0 ? second : side;
        third = {roundHalfEven(b.x + dir.x * side / len), roundHalfEven(b.y + dir.y * side / len)};
    }
    PointList nodes{nodeAt(a), nodeAt(b), nodeAt(third), nodeAt(plus(third, minus(a, b)))};
    p = std::move(nodes);
    return true;
}

bool isPair(std::int32_t kind, std::int32_t a, std::int32_t b) {
    return kind == a || kind == b;
}

} // namespace

SetterResult setDirection(SetterScope& scope, double degrees) {
    if (!std::isfinite(degrees) || (degrees != -1.0 && degrees < 0.0))
        return {};
    const double direction = degrees == -1.0 ? -1.0 : std::fmod(degrees, 360.0);
    SetterSpec spec;
    spec.item = [direction](itemRec_t& item, const ScreenResolution& screen) {
        if (item.body.kind != ikLine)
            return false;
        item.body.direction = direction;
        if (direction != -1.0) {
            const auto [start, end] =
                turnedAboutMidpoint({item.body.x1, item.body.y1}, {item.body.x2, item.body.y2}, direction);
            setDefiningPoints(item, start, end, screen);
        }
        return true;
    };
    spec.settings = [direction](currentState_t& state) { state.lineDirection = direction; };
    return runSetter(scope, spec);
}

SetterResult setShapeKind(SetterScope& scope, std::int32_t kind) {
    std::int32_t other = 0;
    switch (kind) {
    case ikPie: other = ikArc; break;
    case ikArc: other = ikPie; break;
    case ikSquare: other = ikRectangle; break;
    case ikRectangle: other = ikSquare; break;
    case ikCircle: other = ikEllipse; break;
    case ikEllipse: other = ikCircle; break;
    default: return {};
    }
    SetterSpec spec;
    spec.item = [&](itemRec_t& item, const ScreenResolution& screen) {
        ItemBody& b = item.body;
        if (!isPair(b.kind, kind, other))
            return false;
        if (kind == ikSquare || kind == ikRectangle) {
            if (!rebuildQuadrilateral(item, kind))
                return false;
        } else if (kind == ikCircle || kind == ikEllipse) {
            if (item.points.size() < 2)
                return false;
            // As a new circle: a circle takes the first half-axis as its radius, an ellipse starts
            // with equal axes.
            item.points = circleNodes(item.points[0].vertex, item.points[1].vertex);
        }
        item.body.kind = kind;
        if (kind != ikPie && kind != ikArc)
            storeRebuiltBox(item, scope, screen);
        return true;
    };
    SetterResult result = runSetter(scope, spec);
    // The kind is an indexed field of the list.
    if (scope.document)
        for (itemRec_t* item : result.changed)
            scope.document->reindex(*item);
    return result;
}

SetterResult setShapeStyle(SetterScope& scope, std::int32_t style) {
    if (style < 0 || style > 2)
        return {};
    SetterSpec spec;
    spec.repaintAll = true;
    spec.item = [&](itemRec_t& item, const ScreenResolution& screen) {
        if (item.body.kind != ikSpline && item.body.kind != ikCurve)
            return false;
        item.body.shapeStyle = style;
        if (item.body.kind == ikCurve)
            computeCurveControls(item.points, style, item.body.curveTension);
        storeRebuiltBox(item, scope, screen);
        return true;
    };
    const int mode = scope.mode;
    spec.settings = [style, mode](currentState_t& state) {
        // The spline and curve tools keep whether they close (the filled ones have tools of their own).
        if (style > 1)
            return;
        if (mode == modes::CurveTool || mode == modes::CurvesSelected)
            state.bpolystate = style;
        else
            state.polystate = style;
    };
    return runSetter(scope, spec);
}

SetterResult setSides(SetterScope& scope, std::int32_t sides) {
    if (sides < 3 || sides > kMaxPolygonSides)
        return {};
    SetterSpec spec;
    spec.repaintAll = true;
    spec.item = [&](itemRec_t& item, const ScreenResolution& screen) {
        const PointList& p = item.points;
        if (item.body.kind == ikPolygon && p.size() >= 2)
            item.points = polygonNodes(p[0].vertex, p[1].vertex, sides);
        else if (item.body.kind == ikStar && p.size() >= 3)
            item.points = starNodes(p[0].vertex, p[1].vertex, p[2].vertex, sides);
        else
            return false;
        item.body.sides = sides;
        storeRebuiltBox(item, scope, screen);
        return true;
    };
    spec.settings = [sides](currentState_t& state) { state.polysides = sides; };
    return runSetter(scope, spec);
}

} // namespace kelmora
