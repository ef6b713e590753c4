#pragma once
// The one table of the main window's modes: what the user is doing (a tool picked, items of a kind
// selected, a guidance page shown), which side panel belongs to it, and what entering it sets off.
// Every mode number of the program is written here and nowhere else.

#include <cstdint>
#include <optional>

namespace kelmora {

namespace modes {
constexpr int None = 0; // before the main window has finished its start
constexpr int Pointer = 20;
constexpr int MixedSelection = 59; // items of more than one kind, or a group just joined
constexpr int LineTool = 98;
constexpr int LinesSelected = 99;
// Shape tools: the mode of the tool that draws a kind is 100 plus the kind's offset from triangles.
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
// Selected shapes: 200 plus the same offset (filled splines and curves 210 and 212), polygons 299.
constexpr int ShapesSelectedFirst = 200;
constexpr int TrianglesSelected = 200;
constexpr int SquaresSelected = 201;
constexpr int RectanglesSelected = 202;
constexpr int CirclesSelected = 203;
constexpr int EllipsesSelected = 204;
constexpr int StarsSelected = 206;
constexpr int PiesSelected = 207;
constexpr int ArcsSelected = 208;
constexpr int SplinesSelected = 209;
constexpr int SolidsSelected = 210;
constexpr int CurvesSelected = 211;
constexpr int OblongsSelected = 212;
// Ctrl-A re-edits of an open spline or curve: more points after its last one.
constexpr int ReeditSpline = 297;
constexpr int ReeditCurve = 298;
constexpr int PolygonsSelected = 299;
constexpr int ShapesSelectedLast = 299;
constexpr int TextTool = 300;
constexpr int TextSelected = 301;
constexpr int TextTyping = 302;
constexpr int TextEditing = 303;
constexpr int PicturesSelected = 401;
constexpr int BarcodeTool = 500;
constexpr int BarcodesSelected = 501;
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
    Barcodebox, // 500, 501
};

PanelGroup panelGroupOf(int mode);

// Entering a line, shape or text mode starts the start timer, so a tool chosen with no document open
// gets a new document; 59 and 401 do so only while no document is open.
bool modeStartsStartTimer(int mode, bool documentOpen);

// What a new document remembers as the main window's last tool: 1 for the line tool, 31 for the text
// tool, the tool mode for a shape tool; 0 when `mode` is not a tool.
int lastToolOf(int mode);

// The guidance pages, shown in the side panel over the canvas's mode.
inline bool isGuidanceMode(int mode) {
    return mode >= modes::GuidanceFirst && mode <= modes::GuidanceLast;
}

// Shape tools (100..112, 199) and selected shapes (200..299): the canvas is prepared for the tool.
inline bool isShapeMode(int mode) {
    return mode >= modes::TriangleTool && mode <= modes::ShapesSelectedLast;
}

// The shape tools: 100..112 (there is no 106) and 199. The numbers between are no mode.
bool isShapeTool(int mode);

// The line tool and the shape tools.
bool isLineOrShapeTool(int mode);

// The modes whose mouse events create an item: the line and shape tools, the text tool and the barcode
// tool. In them the panels' choices are the settings for the next item.
bool isInsertToolMode(int mode);

// The modes of a selection of one kind, or of several (59): 99 lines, 200..299 shapes, 301 texts,
// 401 pictures, 501 barcodes. In them the panels show, and their choices change, the selected items.
bool isSelectionMode(int mode);

// The mode for a selection of items of one kind: 301 texts, 99 lines, 200..299 shapes (a filled
// spline or curve has its own mode when `filled`), 401 pictures; none for other kinds.
std::optional<std::int32_t> selectionModeOfKind(std::int32_t kind, bool filled);

} // namespace kelmora
