/*
 * Chooses the status-bar hint for a tool's next click from its mode and the number of clicks it
 * has taken.
 */
#include "edit/GestureHints.h"

#include "core/Modes.h"

namespace kelmora {

std::optional<Str> gestureHint(int toolMode, int clickCount) {
    if (clickCount <= 0)
        return std::nullopt;
    switch (toolMode) {
    case modes::SplineTool:
    case modes::SolidTool:
    case modes::CurveTool:
    case modes::OblongTool:
    case modes::ReeditSpline:
    case modes::ReeditCurve:
        return Str::HintSplineEnd;
    case modes::SquareTool:
        return Str::HintSquareSize;
    default:
        break;
    }
    // The spline-like and square tools hint after any click, and the other shapes only after
    // exactly their second. A rectangle after one click falls through both switches to none; after
    // two it gets HintRectangleHeight.
    if (clickCount != 2)
        return std::nullopt;
    switch (toolMode) {
    case modes::RectangleTool: return Str::HintRectangleHeight;
    case modes::TriangleTool: return Str::HintTriangleThird;
    case modes::EllipseTool: return Str::HintEllipseSecond;
    case modes::StarTool: return Str::HintStarInner;
    case modes::PieTool:
    case modes::ArcTool: return Str::HintArcEnd;
    default: return std::nullopt;
    }
}

} // namespace kelmora
