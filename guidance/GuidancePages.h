#pragma once
// The guidance pages as data: for every page code (a mode of 1024..1080) its type, its hint switch,
// the texts of its blocks with their bold keywords and underlined links, and where each link and the
// "Don't show this help page again." box lead. The panel (TLinehelp) only draws and clicks what this
// table says, so the whole table can be checked without a window.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmora {

enum class GuidancePageType { Made, Move, Topic, Progress };

// Blocks top to bottom (the switch block between C and E has no text of its own here).
enum class GuidanceBlock { A = 0, B = 1, C = 2, E = 3 };

struct GuidanceText {
    std::string text;
    std::vector<std::string> keywords; // bold at their first occurrence
    std::string link;                  // underlined; empty: the block has no link
};

// What a link or the check box asks for. A mode number goes through the main window's pending mode.
namespace guidance {
constexpr int PreviousMode = 43;       // the mode before the last guidance page was shown
constexpr int InsertPicture = 400;     // the insert picture command, then the pointer
constexpr int NoAction = -1;           // underlined, but nothing happens ("Redo")
constexpr int UndoThenPointer = -2;    // Undo on the active document, then the pointer
constexpr int ClipFramePointer = -3;   // the insert-picture page's own pointer
constexpr int ClipFrameTools = -4;     // the insert-picture page's clip tools
constexpr int SelectedOrPointer = -5;  // the kind's selected mode if the document has a selection

// The pages the editing code asks for by name (the made pages come from the tool: madePageOfTool).
constexpr int GridPage = 1028;
constexpr int SnapPage = 1029;
constexpr int TextMadePage = 1035;
constexpr int UndoRedoPage = 1038; // after a cut or a deletion
constexpr int AnchorsPage = 1042;
constexpr int SplineReeditPage = 1074;
constexpr int CurveReeditPage = 1075;
constexpr int ClipOutlinePage = 1076;
constexpr int ClipsInsertedPage = 1077;
} // namespace guidance

struct GuidancePage {
    int code = 0;
    GuidancePageType type = GuidancePageType::Topic;
    int hintSwitch = 0; // 1..42
    std::array<GuidanceText, 4> blocks;
    bool showsBlockE = true;
    // Links: the request of the link of each block (0: no link).
    std::array<int, 4> linkRequest{};
    // The request when the box is ticked (0: the page stays shown).
    int checkedRequest = 0;
    // Move pages and "SelectedOrPointer": the selected mode of the page's kind.
    int selectedMode = 0;
    // Links of blocks C and E first select the item the page is about.
    bool linksSelectItem = false;
};

// Whether `code` names one of the pages.
bool isGuidancePage(int code);
// The page `code` with its texts built; `hintFlags` decide where the E links lead (a move page while
// its switch is on, else the fine-tune mode) and `polyshape` the close text of open splines.
std::optional<GuidancePage> guidancePage(int code, const std::array<std::uint8_t, 42>& hintFlags,
                                         std::int32_t polyshape);
// The hint switch (1..42) of a page; 0 for a code that is no page.
int hintSwitchOf(int code);
bool hintSwitchOn(const std::array<std::uint8_t, 42>& hintFlags, int code);

// The "made" page of the tool that made an item (the line tool 98, the shape tools; 0 for others), and
// the page shown when the first point of a spline, solid, curve or oblong is placed (0 for other tools).
// Solids and oblongs are splines and curves of their own tools, so the tool tells them apart.
int madePageOfTool(int toolMode);
int firstPointPageOfTool(int toolMode);
// The pages shown over a tool still in use (a shape being drawn point by point, a spline or curve
// being re-edited): the mode stays the tool's.
bool isProgressPage(int code);
// The tool a progress page's pending request enters (1061 -> 109, …); 0 for other codes.
int toolOfProgressPage(int code);

} // namespace kelmora
