#pragma once
// The property setters behind the fine-tune panels and the Format menu. Each one takes a new value
// and applies it where the user means it:
//  - while a tool waits for a new item (the line tool, a shape tool, the text tool) it only changes
//    the current settings that the next new item takes;
//  - while items are selected it changes every selected item of the kinds it concerns, as ONE undo
//    step (every selected item is replaced by a selected copy, even those it leaves unchanged, so
//    that one Undo always undoes one command);
//  - with nothing selected it changes the current settings, as a tool would;
//  - while a text is being typed or edited, every setter changes that open text, when it concerns
//    texts at all (its typing is one step already, so no further step is made), and the settings of
//    the next text; the selection is never replaced under the text tool.
// The setters never paint: they say what changed, and the caller repaints it. They need no window,
// so the panels, the menus and the tests call them alike.

#include "core/EditHooks.h"
#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "render/TextRule.h"
#include "settings/Params.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kelmora {

// Where a setter acts: the active document (null when no document window is open), the settings,
// the main window's mode and what the repaint area needs to know of the view.
struct SetterScope {
    SetterScope(ItemList* document, TParams& params, int mode) : document(document), params(params), mode(mode) {}

    ItemList* document = nullptr;
    TParams& params;
    int mode = 0;
    // The view's zoom and the marker size: the repaint area of a changed item is grown by the larger
    // of its pen width at this zoom and half the marker size, so that its markers go with it.
    double zoom = 1.0;
    std::int32_t markerSize = 8;
    // The text the text tool has open for typing or editing, if any.
    itemRec_t* openText = nullptr;
    // What the list operations call back (end an edit in progress, command enabling).
    EditHooks hooks;
};

// What a setter did, for the caller's repaint.
struct SetterResult {
    enum class Target {
        Nothing,   // no document and nothing to remember (a value refused, say)
        Settings,  // only the current settings changed
        Selection, // the selection changed as one new undo step
        OpenText,  // the text open in the text tool changed (and the settings of the next text)
    };
    Target target = Target::Nothing;
    // The selected copies (or the open text) whose fields the setter set.
    std::vector<itemRec_t*> changed;
    // The document rectangle to repaint: the old and new places of the changed items, grown as
    // the scope says and, for a shadow, by the shadow's reach. Only meaningful when `areaValid`.
    Rect area;
    bool areaValid = false;
    // The whole canvas must be repainted: an item of the document has a shadow, a curve or polygon was
    // rebuilt, or a text's layout changed.
    bool repaintAll = false;
    // The text rule ran on texts: repaint them in full, or only the open text with its caret.
    bool textChanged = false;

    bool madeStep() const { return target == Target::Selection; }
};

// Text angles in tenths of a degree are kept in 0..3599.
constexpr std::int32_t kTextAngleTenthsLast = 3599;

// Which settings a setter changes when nothing is selected, by the mode: the line settings for the
// line modes, the shape settings for the shape modes, the text settings for the text modes, the
// picture frame settings for the picture mode, and both line and shape settings for the pointer and
// a mixed selection.
enum class SettingsFamily { Line, Shape, Text, Picture, LineAndShape };
SettingsFamily settingsFamilyOf(int mode);

// --- Appearance of lines, shapes, pictures and texts ---------------------------------------------

// "Color": the outline colour (`lineColor`) of every selected item (a picture's frame colour), and
// the text colour of selected texts too, so a mixed selection of a line and a text takes one colour.
SetterResult setColor(SetterScope& scope, std::int32_t colour);
// "Color" of text: `textColor` of the selected texts.
SetterResult setTextColor(SetterScope& scope, std::int32_t colour);
// "Fill Color": `fillColor` (kFillSolid, kFillClear or a colour) of the selected lines and shapes;
// a picture's frame is not filled.
SetterResult setFillColor(SetterScope& scope, std::int32_t fill);
// "Weight" of lines, "Outline Weight" of shapes: `lineWidth` in millimetres (negative or not finite
// is refused) and `penWidth` = max(1, round(weight x pixels per millimetre)) of the selected lines
// and shapes; never a picture's frame, which has its own setter.
SetterResult setLineWeight(SetterScope& scope, double weightMm);
// "Outline Weight" of lines: `outlineWidth` in millimetres, of the selected lines and shapes.
SetterResult setOutlineWeight(SetterScope& scope, double weightMm);
// "Pattern" of the selected lines and shapes: the pattern list's row `listIndex`. Rows 0..5 are the built-in patterns, stored as they
// are; a user's entry `customEntry` (1..12) is embedded as a pattern definition record and its kind is
// stored. Any other choice stores 0 (solid). The settings keep `linePattern` = listIndex and
// `linePatternTab` = customEntry (0 for a built-in row).
SetterResult setLinePattern(SetterScope& scope, std::int32_t listIndex, std::int32_t customEntry = 0);
// "Direction": a line's preset direction in degrees (-1 "Any angle"). Other than -1, each selected
// line turns about its midpoint to that direction, keeping its length.
SetterResult setDirection(SetterScope& scope, double degrees);
// "Surface": the 3-D depth (0..255) of selected texts, lines, shapes and pictures.
SetterResult setSurface(SetterScope& scope, std::int32_t depth);

// "Shadow", one setter per family: the three shadow bytes of the selected items of that family.
SetterResult setShapeShadow(SetterScope& scope, const shadowBytes_t& shadow); // lines and shapes
SetterResult setTextShadow(SetterScope& scope, const shadowBytes_t& shadow);
SetterResult setPictureShadow(SetterScope& scope, const shadowBytes_t& shadow);

// --- Shapes --------------------------------------------------------------------------------------

// "Shape" of a shape whose kind it may change: ikPie <-> ikArc, ikSquare <-> ikRectangle (the
// second side keeps its direction and, for a square, takes the first side's length), ikCircle <->
// ikEllipse (points rebuilt from points 1 and 2 as for a new circle). Only selected items of the
// same pair change; any other `kind` is refused.
SetterResult setShapeKind(SetterScope& scope, std::int32_t kind);
// "Shape" of a spline or curve: `shapeStyle` 0 open, 1 closed, 2 filled ("Open Spline", "Closed
// Spline", "Solid Shape" / "Open Curve", "Closed Curve", "Oblong Shape"). Curves recompute their
// control points.
SetterResult setShapeStyle(SetterScope& scope, std::int32_t style);
// "Sides" of polygons, "Spikes" of stars (3..1024000): polygons are rebuilt from their centre and
// first corner, stars from their centre, tip and first valley.
SetterResult setSides(SetterScope& scope, std::int32_t sides);

// --- Texts ---------------------------------------------------------------------------------------
// Each keeps the text box at least as long as the widest line (by the justification) and lays the
// text out anew.

SetterResult setFontName(SetterScope& scope, const QString& name); // first 32 characters
SetterResult setCharset(SetterScope& scope, std::int32_t charset);
// Sizes are kept in 1..kMaxTextFontSize.
SetterResult setFontSize(SetterScope& scope, std::int32_t points);
// 1..1000 (400 normal, 700 bold).
SetterResult setFontWeight(SetterScope& scope, std::int32_t weight);
SetterResult setItalic(SetterScope& scope, bool on);
SetterResult setUnderline(SetterScope& scope, bool on);
SetterResult setStrikeOut(SetterScope& scope, bool on);
// 1 left, 2 centre, 3 right; anything else is refused.
SetterResult setJustification(SetterScope& scope, std::int32_t justification);
// "Angle" of text in degrees (-1 none). Other than -1, the text box turns about its midpoint to the
// angle keeping its length, and `textAngle` becomes the angle in tenths, within 0..3599.
SetterResult setTextAngle(SetterScope& scope, double degrees);
// Apply the current text settings: when exactly one text is selected (or a text is open), it takes
// every current text setting at once: size, colour, preset angle, weight, italic, underline,
// strikeout, justification, font name and character set.
SetterResult applyCurrentTextSettings(SetterScope& scope);

// --- Pictures ------------------------------------------------------------------------------------

// Picture frame width in millimetres: `framed` (width not 0), `lineWidth` and `penWidth`.
SetterResult setPictureFrameWidth(SetterScope& scope, double widthMm);
// Rounded corners of the selected rectangular pictures: `cornerRadius`, their radius in millimetres
// (0 square); round pictures are left alone.
SetterResult setPictureCorners(SetterScope& scope, double radiusMm);
// Picture "Frame Color": `lineColor` of selected pictures.
SetterResult setPictureFrameColor(SetterScope& scope, std::int32_t colour);
// Picture "Saturation", "Contrast", "Lightness": the stored value of each (0 unchanged), kept within
// the picture panel's bar range.
enum class PictureAdjustment { Saturation, Contrast, Lightness };
constexpr std::int32_t kPictureAdjustmentMin = -128;
constexpr std::int32_t kPictureAdjustmentMax = 512;
SetterResult setPictureAdjustment(SetterScope& scope, PictureAdjustment which, std::int32_t value);

} // namespace kelmora
