#pragma once
// The main window's modes: what the user is doing, which side panel belongs to it, and what entering
// it sets off.

namespace kelmora {

namespace modes {
constexpr int None = 0; // before the main window has finished its start
constexpr int Pointer = 20;
constexpr int MixedSelection = 59;
constexpr int LineTool = 98;
constexpr int LinesSelected = 99;
constexpr int TriangleTool = 100;
constexpr int SquareTool = 101;
constexpr int RectangleTool = 102;
constexpr int CircleTool = 103;
constexpr int EllipseTool = 104;
constexpr int StarTool = 105;
constexpr int PieTool = 107;
constexpr int ArcTool = 108;
constexpr int SplineTool = 109;
constexpr int SolidTool = 110;
constexpr int CurveTool = 111;
constexpr int OblongTool = 112;
constexpr int PolygonTool = 199;
constexpr int ShapesSelectedFirst = 200;
constexpr int ShapesSelectedLast = 299;
constexpr int TextTool = 300;
constexpr int TextSelected = 301;
constexpr int TextTyping = 302;
constexpr int TextEditing = 303;
constexpr int PicturesSelected = 401;
constexpr int GuidanceFirst = 1024;
constexpr int GuidanceLast = 1080;
} // namespace modes

// The side panel of a group of modes. Entering a mode of another group closes the old group's panel.
enum class PanelGroup {
    None,     // no panel (mode 0 and modes outside every group)
    Toolbox,  // 20
    Unibox,   // 59
    Linebox,  // 98, 99
    Polybox,  // 100..299
    Textbox,  // 300..303
    Colorbox, // 401
    Linehelp, // 1024..1080
};

PanelGroup panelGroupOf(int mode);

// Entering a line, shape or text mode starts the start timer, so a tool chosen with no document open
// gets a new document; 59 and 401 do so only while no document is open.
bool modeStartsStartTimer(int mode, bool documentOpen);

// What a new document remembers as the main window's last tool: 1 for the line tool, 31 for the text
// tool, the tool mode for a shape tool; 0 when `mode` is not a tool.
int lastToolOf(int mode);

// Shape tools (100..112, 199) and selected shapes (200..299): the canvas is prepared for the tool.
inline bool isShapeMode(int mode) {
    return mode >= modes::TriangleTool && mode <= modes::ShapesSelectedLast;
}

} // namespace kelmora
