#include "core/ItemKinds.h"

namespace kelmora {

std::string_view kindName(std::int32_t kind) {
    if (kind < 0)
        return "pattern";
    switch (kind) {
    case ikText:
        return "text";
    case ikLine:
        return "line";
    case ikTriangle:
        return "triangle";
    case ikSquare:
        return "square";
    case ikRectangle:
        return "rectangle";
    case ikCircle:
        return "circle";
    case ikEllipse:
        return "ellipse";
    case ikPolygon:
        return "polygon";
    case ikStar:
        return "star";
    case ikPie:
        return "pie";
    case ikArc:
        return "arc";
    case ikSpline:
        return "spline";
    case ikCurve:
        return "curve";
    case ikClipFrame:
        return "clipframe";
    case ikClipFrameRound:
        return "clipframeround";
    case ikClipCache:
        return "clipcache";
    case ikClip:
        return "clip";
    case ikGroup:
        return "group";
    case ikDocument:
        return "document";
    case ikDiscarded:
        return "discarded";
    case ikGridlines:
        return "gridlines";
    case ikPicture:
        return "picture";
    default:
        return "unknown";
    }
}

std::optional<std::int32_t> selectionModeOfKind(std::int32_t kind, bool filled) {
    switch (kind) {
    case ikText:
        return 301;
    case ikLine:
        return 99;
    case ikTriangle:
        return 200;
    case ikSquare:
        return 201;
    case ikRectangle:
        return 202;
    case ikCircle:
        return 203;
    case ikEllipse:
        return 204;
    case ikStar:
        return 206;
    case ikPie:
        return 207;
    case ikArc:
        return 208;
    case ikSpline:
        return filled ? 210 : 209;
    case ikCurve:
        return filled ? 212 : 211;
    case ikPolygon:
        return 299;
    case ikClip:
        return 401;
    default:
        return std::nullopt;
    }
}

} // namespace kelmora
