#pragma once
// The click sequence of every insert tool and the item it must make, shared by the tests that drive
// the editor in its small test window and in the program's own document window.

#include "core/ItemKinds.h"
#include "core/ItemRecord.h"

#include <QPoint>

#include <ostream>
#include <vector>

namespace kelmora::edittest {

struct Click {
    QPoint at;
    bool shift = false;
};

struct ToolCase {
    const char* name;
    int tool;
    std::vector<Click> clicks;
    std::int32_t kind;
    std::int32_t shapeStyle;
    std::vector<Point> points; // for a line: its two ends
};

// Test listings name a case by its tool instead of dumping its bytes.
inline void PrintTo(const ToolCase& toolCase, std::ostream* out) {
    *out << toolCase.name;
}

inline std::vector<ToolCase> toolCases() {
    return {
        {"line", 98, {{{100, 100}}, {{200, 150}}}, ikLine, 0, {{100, 100}, {200, 150}}},
        {"triangle",
         100,
         {{{100, 100}}, {{200, 100}}, {{150, 50}}},
         ikTriangle,
         2,
         {{100, 100}, {200, 100}, {150, 50}}},
        // The square lies to the left of the first edge: upwards when dragging to the right.
        {"square",
         101,
         {{{100, 100}}, {{200, 100}}},
         ikSquare,
         2,
         {{100, 100}, {200, 100}, {200, 0}, {100, 0}}},
        // The third corner is held at right angles to the first edge.
        {"rectangle",
         102,
         {{{100, 200}}, {{200, 200}}, {{170, 120}}},
         ikRectangle,
         2,
         {{100, 200}, {200, 200}, {200, 120}, {100, 120}}},
        {"circle",
         103,
         {{{300, 300}}, {{350, 300}}},
         ikCircle,
         0,
         {{300, 300}, {350, 300}, {350, 250}, {300, 250}}},
        {"ellipse",
         104,
         {{{300, 300}}, {{400, 300}}, {{350, 280}}},
         ikEllipse,
         0,
         {{300, 300}, {400, 300}, {350, 280}}},
        // The third click lies farther from the axis than the axis is long: the axes change places.
        {"ellipseSwapped",
         104,
         {{{300, 300}}, {{320, 300}}, {{310, 250}}},
         ikEllipse,
         0,
         {{300, 300}, {300, 250}, {280, 300}}},
        {"pie",
         107,
         {{{300, 300}}, {{400, 300}}, {{300, 150}}},
         ikPie,
         0,
         {{300, 300}, {400, 300}, {300, 200}}},
        {"arc",
         108,
         {{{300, 300}}, {{300, 200}}, {{200, 300}}},
         ikArc,
         0,
         {{300, 300}, {300, 200}, {200, 300}}},
        {"spline",
         109,
         {{{100, 100}}, {{200, 100}}, {{200, 200}, true}},
         ikSpline,
         0,
         {{100, 100}, {200, 100}, {200, 200}}},
        {"solid",
         110,
         {{{100, 100}}, {{200, 100}}, {{200, 200}, true}},
         ikSpline,
         2,
         {{100, 100}, {200, 100}, {200, 200}}},
        {"curve",
         111,
         {{{100, 100}}, {{200, 100}}, {{200, 200}, true}},
         ikCurve,
         0,
         {{100, 100}, {200, 100}, {200, 200}}},
        {"oblong",
         112,
         {{{100, 100}}, {{200, 100}}, {{200, 200}, true}},
         ikCurve,
         2,
         {{100, 100}, {200, 100}, {200, 200}}},
    };
}

} // namespace kelmora::edittest
