/*
 * Builds each guidance page from its code: the page's hint switch, block texts, bold keywords,
 * links, and where the links and the box lead. The made and move pages of the shape tools come
 * from one table, kShapes, and reuse the triangle, circle, spline or solid templates with the
 * kind's own word put in. Lines, text, grid, snap, undo, anchors, clips and the point-by-point
 * progress pages are built case by case. guidancePage first checks the code against switchOf, so
 * only codes with a hint switch produce a page; the exported helpers map tools to their first
 * pages and back.
 */
#include "guidance/GuidancePages.h"

#include "core/Modes.h"
#include "resources/StringTable.h"

namespace kelmora {

namespace {

using namespace modes;

// How a kind's move page is worded.
enum class MoveWording { Corners, Round, Arc, Spline, Solid, Clip };

// One shape kind: the codes of its made and move pages, the word put into the shared templates,
// its tool mode, the mode that has its items selected, which template set words its move page, and
// the page shown after its first point when it is drawn point by point.
struct KindPages {
    int madePage;
    int movePage;
    Str word;
    int tool;
    int selected;
    MoveWording wording;
    int progressPage; // 0: drawn in two or three clicks
};

// The shapes in the order of their page codes.
constexpr std::array<KindPages, 13> kShapes{{
    {1043, 1044, Str::GuideWordTriangle, TriangleTool, TrianglesSelected, MoveWording::Corners, 0},
    {1045, 1046, Str::GuideWordSquare, SquareTool, SquaresSelected, MoveWording::Corners, 0},
    {1047, 1048, Str::GuideWordRectangle, RectangleTool, RectanglesSelected, MoveWording::Corners, 0},
    {1049, 1050, Str::GuideWordCircle, CircleTool, CirclesSelected, MoveWording::Round, 0},
    {1051, 1052, Str::GuideWordEllipse, EllipseTool, EllipsesSelected, MoveWording::Round, 0},
    {1053, 1054, Str::GuideWordPolygon, PolygonTool, PolygonsSelected, MoveWording::Round, 0},
    {1055, 1056, Str::GuideWordStar, StarTool, StarsSelected, MoveWording::Round, 0},
    {1057, 1058, Str::GuideWordPie, PieTool, PiesSelected, MoveWording::Round, 0},
    {1059, 1060, Str::GuideWordSpline, SplineTool, SplinesSelected, MoveWording::Spline, 1061},
    {1062, 1063, Str::GuideWordSolid, SolidTool, SolidsSelected, MoveWording::Solid, 1064},
    {1065, 1066, Str::GuideWordArc, ArcTool, ArcsSelected, MoveWording::Arc, 0},
    {1068, 1069, Str::GuideWordCurve, CurveTool, CurvesSelected, MoveWording::Spline, 1070},
    {1071, 1072, Str::GuideWordOblong, OblongTool, OblongsSelected, MoveWording::Solid, 1073},
}};

// Hint switches of the pages, by code (0: no page).
int switchOf(int code) {
    // Each page code maps to one of the 42 hint switches. The re-edit progress pages share a
    // switch with the drawing ones (1074 with 1061 on 27, 1075 with 1070 on 36), so turning one
    // off turns off the other. A code missing from this switch is no page at all.
    switch (code) {
    case 1024: return 1;
    case 1025: return 2;
    case 1028: return 3;
    case 1035: return 4;
    case 1036: return 5;
    case 1038: return 6;
    case 1042: return 7;
    case 1029: return 8;
    case 1043: return 9;
    case 1044: return 10;
    case 1045: return 11;
    case 1046: return 12;
    case 1047: return 13;
    case 1048: return 14;
    case 1049: return 15;
    case 1050: return 16;
    case 1051: return 17;
    case 1052: return 18;
    case 1053: return 19;
    case 1054: return 20;
    case 1055: return 21;
    case 1056: return 22;
    case 1057: return 23;
    case 1058: return 24;
    case 1059: return 25;
    case 1060: return 26;
    case 1061: return 27;
    case 1062: return 28;
    case 1063: return 29;
    case 1064: return 30;
    case 1065: return 31;
    case 1066: return 32;
    case 1068: return 34;
    case 1069: return 35;
    case 1070: return 36;
    case 1071: return 37;
    case 1072: return 38;
    case 1073: return 39;
    case 1074: return 27;
    case 1075: return 36;
    case 1076: return 40;
    case 1077: return 41;
    case 1078: return 42;
    default: return 0;
    }
}

// A std::string of the table entry, so the helpers below can replace words in it.
std::string text(Str id) {
    return std::string(str(id));
}

// Every occurrence of `word` in `s` becomes `by`.
std::string replaced(std::string s, const std::string& word, const std::string& by) {
    // An empty word would be found at every position and the loop would never end, so the text
    // comes back unchanged.
    if (word.empty())
        return s;
    // The search resumes after the inserted text, so a replacement that contains the word is not
    // replaced again. Replacing "arc" by "arcs" in "arc arc" finds 0, resumes at 4, finds 5 and
    // gives "arcs arcs" instead of looping.
    for (std::size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + by.size()))
        s.replace(at, word.size(), by);
    return s;
}

// Loads template `id` and swaps each occurrence of the template's own kind word for another kind's
// word, so the triangle's text becomes the square's.
std::string withWord(Str id, Str templateWord, Str word) {
    return replaced(text(id), text(templateWord), text(word));
}

// One block: its text, its keywords looked up from the string table in order, and an optional link
// text that is underlined where it occurs in the text.
GuidanceText block(std::string s, std::vector<Str> keywords = {}, std::string link = {}) {
    GuidanceText t{std::move(s), {}, std::move(link)};
    for (Str k : keywords)
        t.keywords.push_back(text(k));
    return t;
}

// Switch numbers run 1..42 and index the flags one lower. Switch 0 (no page) and any number out of
// range read as off rather than indexing outside the array.
bool on(const std::array<std::uint8_t, 42>& flags, int number) {
    return number >= 1 && number <= 42 && flags[std::size_t(number - 1)] != 0;
}

// A made page: another item, the next one's settings, fine-tune this one, move it.
void madeLinks(GuidancePage& page, int tool, int selected, int movePage,
               const std::array<std::uint8_t, 42>& flags) {
    // Link requests of blocks A, B, C, E: A has none, B starts the tool again, C enters the
    // selected mode, and E enters the move page only while that page's switch is on, otherwise the
    // selected mode. For the line page, 1025 has switch 2, so E leads to 1025 while flags[1] is
    // nonzero.
    page.type = GuidancePageType::Made;
    page.linkRequest = {0, tool, selected, on(flags, switchOf(movePage)) ? movePage : selected};
    page.checkedRequest = tool;
    page.selectedMode = selected;
    page.linksSelectItem = true;
}

// A move page's box asks for SelectedOrPointer, which uses selectedMode to choose between the
// kind's selection and the pointer.
void moveBox(GuidancePage& page, int selected) {
    page.type = GuidancePageType::Move;
    page.checkedRequest = guidance::SelectedOrPointer;
    page.selectedMode = selected;
}

void shapeMove(GuidancePage& page, const KindPages& kind) {
    const Str tri = Str::GuideWordTriangle;
    const Str w = kind.word;
    const GuidanceText moveA = block(withWord(Str::GuideShapeMoveA, tri, w), {Str::GuideKeyMove});
    const GuidanceText select = block(text(Str::GuideShapeMoveE), {Str::GuideKeySelect});
    const GuidanceText areaE = block(text(Str::GuideRoundMoveE));
    // Cornered shapes get a reshape and a rotate block; round shapes, splines and solids get their
    // own middle block plus the round closing text. Arc reuses the circle's size text with the
    // edge word swapped for the end word, and keeps the rotate block of the cornered shapes.
    switch (kind.wording) {
    case MoveWording::Corners:
        page.blocks = {moveA, block(withWord(Str::GuideShapeMoveB, tri, w), {Str::GuideKeyChangeShape}),
                       block(withWord(Str::GuideShapeMoveC, tri, w), {Str::GuideKeyRotate}), select};
        break;
    case MoveWording::Round:
        page.blocks = {moveA,
                       block(withWord(Str::GuideRoundMoveB, Str::GuideWordCircle, w), {Str::GuideKeyChangeSize}),
                       select, areaE};
        break;
    case MoveWording::Arc:
        page.blocks = {moveA,
                       block(replaced(withWord(Str::GuideRoundMoveB, Str::GuideWordCircle, w),
                                      text(Str::GuideWordEdge), text(Str::GuideWordEnd)),
                             {Str::GuideKeyChangeSize}),
                       block(withWord(Str::GuideShapeMoveC, tri, w), {Str::GuideKeyRotate}), select};
        break;
    case MoveWording::Spline:
        page.blocks = {moveA,
                       block(withWord(Str::GuideSplineMoveB, Str::GuideWordSpline, w), {Str::GuideKeyOutline}),
                       select, areaE};
        break;
    case MoveWording::Solid:
        page.blocks = {moveA,
                       block(withWord(Str::GuideSolidMoveB, Str::GuideWordSolid, w), {Str::GuideKeyOutline}),
                       select, areaE};
        break;
    case MoveWording::Clip:
        break;
    }
    moveBox(page, kind.selected);
}

// Progress pages stand over a shape being drawn point by point. `checked` is the drawing or
// re-edit mode, so ticking the box goes on drawing.
void progress(GuidancePage& page, Str word, int checked, bool openSpline) {
    const Str sp = Str::GuideWordSpline;
    page.type = GuidancePageType::Progress;
    page.checkedRequest = checked;
    GuidanceText e = block(withWord(Str::GuideProgressE, sp, word), {Str::GuideKeyErase});
    // For an open spline the close text is put before the erase text in block E, and both keywords
    // are bolded.
    if (openSpline)
        e = block(withWord(Str::GuideProgressClose, sp, word) + " " + e.text,
                  {Str::GuideKeyClose, Str::GuideKeyErase});
    page.blocks = {block(text(Str::GuideProgressA), {Str::GuideKeyFinalPoint, Str::GuideKeyShift}),
                   block(withWord(Str::GuideProgressB, sp, word), {Str::GuideKeyLast}),
                   block(text(Str::GuideProgressC), {Str::GuideKeyRemove}), e};
}

} // namespace

bool isGuidancePage(int code) {
    return switchOf(code) != 0;
}

int hintSwitchOf(int code) {
    return switchOf(code);
}

bool hintSwitchOn(const std::array<std::uint8_t, 42>& hintFlags, int code) {
    return on(hintFlags, switchOf(code));
}

// Lines are not in kShapes, so their made page is handled here. Tools with no made page, text
// among them, give 0.
int madePageOfTool(int toolMode) {
    if (toolMode == LineTool)
        return 1024;
    for (const KindPages& k : kShapes)
        if (k.tool == toolMode)
            return k.madePage;
    return 0;
}

// The first tool match decides. Shapes finished in two or three clicks have progressPage 0, as do
// tools not in the table.
int firstPointPageOfTool(int toolMode) {
    for (const KindPages& k : kShapes)
        if (k.tool == toolMode)
            return k.progressPage;
    return 0;
}

// The re-edit pages 1074 and 1075 count as progress pages, although toolOfProgressPage gives 0 for
// them.
bool isProgressPage(int code) {
    switch (code) {
    case 1061:
    case 1064:
    case 1070:
    case 1073:
    case 1074:
    case 1075:
        return true;
    default:
        return false;
    }
}

// The reverse of firstPointPageOfTool, for the four drawing progress pages only.
int toolOfProgressPage(int code) {
    switch (code) {
    case 1061: return SplineTool;
    case 1064: return SolidTool;
    case 1070: return CurveTool;
    case 1073: return OblongTool;
    default: return 0;
    }
}

std::optional<GuidancePage> guidancePage(int code, const std::array<std::uint8_t, 42>& flags,
                                         std::int32_t polyshape) {
    // Codes without a hint switch yield no page, so every page built here has a hintSwitch of
    // 1..42.
    if (!isGuidancePage(code))
        return std::nullopt;
    GuidancePage page;
    page.code = code;
    page.hintSwitch = switchOf(code);
    const Str tri = Str::GuideWordTriangle;
    switch (code) {
    case 1024:
        page.blocks = {block(text(Str::GuideLineMadeA)),
                       block(text(Str::GuideLineMadeB), {}, text(Str::GuideLinkDrawNextLine)),
                       block(text(Str::GuideLineMadeC), {}, text(Str::GuideLinkFineTuneLine)),
                       block(text(Str::GuideLineMadeE), {}, text(Str::GuideLinkMoveLine))};
        // The line's move page is 1025, so block E leads there while switch 2 is on.
        madeLinks(page, LineTool, LinesSelected, 1025, flags);
        return page;
    case 1025:
        page.blocks = {block(text(Str::GuideLineMoveA), {Str::GuideKeyMove}),
                       block(text(Str::GuideLineMoveB), {Str::GuideKeyStretch}),
                       block(text(Str::GuideLineMoveC), {Str::GuideKeySelect}), block(text(Str::GuideLineMoveE))};
        moveBox(page, LinesSelected);
        return page;
    case 1035:
        page.blocks = {block(text(Str::GuideTextMadeA)),
                       block(text(Str::GuideTextMadeB), {}, text(Str::GuideLinkStartNewText)),
                       block(text(Str::GuideTextMadeC), {}, text(Str::GuideLinkFineTuneText)),
                       block(text(Str::GuideTextMadeE), {}, text(Str::GuideLinkMoveText))};
        madeLinks(page, TextTool, TextSelected, 1036, flags);
        // The page stands beside a text being typed: ticking the box goes back to typing it, since
        // entering the tool's editing mode anew would end the text. "Fine-tune this text" goes back to
        // typing too, where the text's own panel shows and its choices change the text being typed.
        page.checkedRequest = guidance::PreviousMode;
        page.linkRequest[2] = guidance::PreviousMode;
        return page;
    case 1036:
        page.blocks = {block(text(Str::GuideTextMoveA), {Str::GuideKeyMove}),
                       block(text(Str::GuideTextMoveB), {Str::GuideKeyStretch}),
                       block(text(Str::GuideTextMoveC), {Str::GuideKeySelect}),
                       block(text(Str::GuideTextMoveE), {Str::GuideKeyRotated})};
        moveBox(page, TextSelected);
        return page;
    case 1028:
        page.blocks = {block(text(Str::GuideGridA), {Str::GuideKeyHorizontalGrid, Str::GuideKeyVerticalGridlines}),
                       block(text(Str::GuideGridB), {Str::GuideKeySnap}),
                       block(text(Str::GuideGridC), {Str::GuideKeyAnchor}),
                       block(text(Str::GuideGridE), {Str::GuideKeyMove})};
        // Grid, snap and anchors pages: ticking the box returns to the mode in use before the
        // page.
        page.checkedRequest = guidance::PreviousMode;
        return page;
    case 1029:
        page.blocks = {block(text(Str::GuideSnapA)), block(text(Str::GuideSnapB)), block(text(Str::GuideSnapC)),
                       block(text(Str::GuideSnapE))};
        page.checkedRequest = guidance::PreviousMode;
        return page;
    case 1038:
        page.blocks = {block(text(Str::GuideUndoA), {}, text(Str::GuideLinkUndo)), block(text(Str::GuideUndoB)),
                       block(text(Str::GuideUndoC), {}, text(Str::GuideLinkRedo)), block(text(Str::GuideUndoE))};
        // The Undo link runs Undo and then the pointer. The Redo text in C is underlined, but
        // NoAction does nothing with it.
        page.linkRequest = {guidance::UndoThenPointer, 0, guidance::NoAction, 0};
        page.checkedRequest = Pointer;
        return page;
    case 1042:
        page.blocks = {block(text(Str::GuideAnchorsA), {Str::GuideKeyGridAnchors}),
                       block(text(Str::GuideAnchorsB), {Str::GuideKeyMove}),
                       block(text(Str::GuideAnchorsC), {Str::GuideKeyDelete}),
                       block(text(Str::GuideAnchorsE), {Str::GuideKeyInsert})};
        page.checkedRequest = guidance::PreviousMode;
        return page;
    case 1061:
        // A polyshape of 0 marks an open spline, whose page adds the close text to block E.
        progress(page, Str::GuideWordSpline, SplineTool, polyshape == 0);
        return page;
    case 1074:
        // Re-editing keeps ReeditSpline as the box's request, so ticking goes on with the same
        // spline.
        progress(page, Str::GuideWordSpline, ReeditSpline, polyshape == 0);
        return page;
    case 1064:
        progress(page, Str::GuideWordSolid, SolidTool, false);
        return page;
    case 1070:
        progress(page, Str::GuideWordCurve, CurveTool, false);
        return page;
    case 1075:
        progress(page, Str::GuideWordCurve, ReeditCurve, false);
        return page;
    case 1073:
        progress(page, Str::GuideWordOblong, OblongTool, false);
        return page;
    case 1076:
        page.blocks = {block(text(Str::GuideClipOutlineA)), block(text(Str::GuideClipOutlineB)),
                       block(text(Str::GuideClipOutlineC), {}, text(Str::GuideLinkHere)), block({})};
        // The outline page has three texts. Block E is empty and hidden, and only block C's link
        // leads anywhere.
        page.showsBlockE = false;
        page.linkRequest = {0, 0, guidance::ClipFramePointer, 0};
        page.checkedRequest = guidance::ClipFrameTools;
        return page;
    case 1077:
        page.blocks = {block(text(Str::GuideClipMadeA)),
                       block(text(Str::GuideClipMadeB), {}, text(Str::GuideLinkInsertNewPicture)),
                       block(text(Str::GuideClipMadeC), {}, text(Str::GuideLinkFineTune)),
                       block(text(Str::GuideClipMadeE), {}, text(Str::GuideLinkMoveClip))};
        madeLinks(page, guidance::InsertPicture, PicturesSelected, 1078, flags);
        // The clip pages only change their switches: the clips stay as they are.
        page.checkedRequest = 0;
        return page;
    case 1078:
        // The clip move page borrows the triangle's move text with the clip word, then has texts
        // of its own. Unlike moveBox, ticking the box asks for nothing.
        page.blocks = {block(withWord(Str::GuideShapeMoveA, tri, Str::GuideWordClip), {Str::GuideKeyMove}),
                       block(text(Str::GuideClipMoveB), {Str::GuideKeyScale}),
                       block(text(Str::GuideClipMoveC), {Str::GuideKeyAngle}),
                       block(text(Str::GuideClipMoveE), {Str::GuideKeySelect})};
        page.type = GuidancePageType::Move;
        page.selectedMode = PicturesSelected;
        page.checkedRequest = 0;
        return page;
    default:
        break;
    }
    // Any code not handled above is looked up as a shape's made page or move page.
    for (const KindPages& k : kShapes) {
        if (code == k.madePage) {
            const Str w = k.word;
            // A shape's made page takes the line's made text with the line word swapped, then B, C
            // and E from the triangle templates with links to the next shape, fine-tuning and
            // moving.
            page.blocks = {
                block(withWord(Str::GuideLineMadeA, Str::GuideWordLine, w)),
                block(withWord(Str::GuideShapeMadeB, tri, w), {}, withWord(Str::GuideLinkStartNextShape, tri, w)),
                block(withWord(Str::GuideShapeMadeC, tri, w), {}, text(Str::GuideLinkFineTune)),
                block(withWord(Str::GuideShapeMadeE, tri, w), {}, withWord(Str::GuideLinkMoveShape, tri, w))};
            madeLinks(page, k.tool, k.selected, k.movePage, flags);
            return page;
        }
        if (code == k.movePage) {
            shapeMove(page, k);
            return page;
        }
    }
    return std::nullopt;
}

} // namespace kelmora
