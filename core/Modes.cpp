/*
 * Turns a mode number from the table in Modes.h into what the main window needs: its side panel
 * group, whether entering it starts the start timer, the last tool a new document records, and
 * which class of mode it is. selectionModeOfKind goes the other way, from an item kind to the mode
 * for a selection of that kind. Each function is a plain test on its arguments, and the range
 * checks depend on the numbering in Modes.h.
 */
#include "core/Modes.h"

#include "core/ItemKinds.h"

namespace kelmora {

// The ranges tested here do not overlap, so their order does not matter. Numbers inside a range
// that name no mode still fall in it: 106 and 297 both give Polybox.
PanelGroup panelGroupOf(int mode) {
    using namespace modes;
    if (mode == Pointer)
        return PanelGroup::Toolbox;
    if (mode == MixedSelection)
        return PanelGroup::Unibox;
    if (mode == LineTool || mode == LinesSelected)
        return PanelGroup::Linebox;
    if (mode >= TriangleTool && mode <= ShapesSelectedLast)
        return PanelGroup::Polybox;
    if (mode >= TextTool && mode <= TextEditing)
        return PanelGroup::Textbox;
    if (mode == PicturesSelected)
        return PanelGroup::Colorbox;
    if (mode == BarcodeTool || mode == BarcodesSelected)
        return PanelGroup::Barcodebox;
    if (isGuidanceMode(mode))
        return PanelGroup::Linehelp;
    return PanelGroup::None;
}

bool modeStartsStartTimer(int mode, bool documentOpen) {
    // The range 98..303 also covers the selection and text-editing modes. So 99 or 301 starts the
    // timer even with a document open, while 401 does so only without one.
    if ((mode >= modes::LineTool && mode <= modes::TextEditing) || mode == modes::BarcodeTool)
        return true;
    return !documentOpen && (mode == modes::MixedSelection || mode == modes::PicturesSelected);
}

int lastToolOf(int mode) {
    if (mode == modes::LineTool)
        return 1;
    if (mode == modes::TextTool)
        return 31;
    if (isShapeTool(mode))
        return mode;
    return 0;
}

bool isShapeTool(int mode) {
    using namespace modes;
    // The range stops at 112, so 113..198 are left out; 106 is removed by hand.
    return (mode >= TriangleTool && mode <= OblongTool && mode != StarTool + 1) || mode == PolygonTool;
}

bool isLineOrShapeTool(int mode) {
    return mode == modes::LineTool || isShapeTool(mode);
}

bool isSelectionMode(int mode) {
    using namespace modes;
    return mode == MixedSelection || mode == LinesSelected ||
           (mode >= ShapesSelectedFirst && mode <= ShapesSelectedLast) || mode == TextSelected ||
           mode == PicturesSelected || mode == BarcodesSelected;
}

bool isInsertToolMode(int mode) {
    return isLineOrShapeTool(mode) || mode == modes::TextTool || mode == modes::BarcodeTool;
}

std::optional<std::int32_t> selectionModeOfKind(std::int32_t kind, bool filled) {
    using namespace modes;
    switch (kind) {
    case ikText:
        return TextSelected;
    case ikLine:
        return LinesSelected;
    case ikTriangle:
        return TrianglesSelected;
    case ikSquare:
        return SquaresSelected;
    case ikRectangle:
        return RectanglesSelected;
    case ikCircle:
        return CirclesSelected;
    case ikEllipse:
        return EllipsesSelected;
    case ikStar:
        return StarsSelected;
    case ikPie:
        return PiesSelected;
    case ikArc:
        return ArcsSelected;
    case ikSpline:
        // A filled spline gives 210 and an unfilled one 209; curves likewise give 212 and 211.
        return filled ? SolidsSelected : SplinesSelected;
    case ikCurve:
        return filled ? OblongsSelected : CurvesSelected;
    case ikPolygon:
        return PolygonsSelected;
    case ikClip:
        return PicturesSelected;
    case ikBarcode:
        return BarcodesSelected;
    default:
        return std::nullopt;
    }
}

} // namespace kelmora
