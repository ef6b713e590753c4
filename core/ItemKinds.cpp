/*
 * Turns a record's kind code into the short English name that tools and diagnostics print, using
 * one switch over the kind constants; the returned views point at string literals, so they stay
 * valid for the whole program.
 */
#include "core/ItemKinds.h"

namespace kelmora {

std::string_view kindName(std::int32_t kind) {
    // Pattern definitions carry their own negative id as their kind, so every negative code gets
    // one name before the switch.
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
    case ikBarcode:
        return "barcode";
    case ikDocument:
        return "document";
    case ikDiscarded:
        return "discarded";
    case ikGridlines:
        return "gridlines";
    case ikPicture:
        return "picture";
    // Codes with no case of their own fall here, ikShapeLast among them.
    default:
        return "unknown";
    }
}

} // namespace kelmora
