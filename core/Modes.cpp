#include "core/Modes.h"

namespace kelmora {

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
    if (mode >= GuidanceFirst && mode <= GuidanceLast)
        return PanelGroup::Linehelp;
    return PanelGroup::None;
}

bool modeStartsStartTimer(int mode, bool documentOpen) {
    if (mode >= modes::LineTool && mode <= modes::TextEditing)
        return true;
    return !documentOpen && (mode == modes::MixedSelection || mode == modes::PicturesSelected);
}

int lastToolOf(int mode) {
    if (mode == modes::LineTool)
        return 1;
    if (mode == modes::TextTool)
        return 31;
    if ((mode >= modes::TriangleTool && mode <= modes::OblongTool) || mode == modes::PolygonTool)
        return mode;
    return 0;
}

} // namespace kelmora
