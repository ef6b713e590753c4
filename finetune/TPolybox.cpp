/*
 * Edits stars, polygons, splines, curves and selected squares, rectangles, circles, ellipses, arcs
 * and pies: colour, fill, outline weight, a shape list, surface and shadow. The shape list's
 * contents and meaning depend on mode_ through shapeListOf(), and fillShapeList() rebuilds it only
 * when the mode changes. build() reads summary_ when items are selected and params().state
 * otherwise, then applyRules() shows or enables rows from the result. shapeChosen() either changes
 * the tool state and may switch tools, or applies a setter to the selection and then
 * followSelection() moves to the mode of the item's new kind.
 */
#include "finetune/TPolybox.h"

#include "arrange/PositionSizeBox.h"

#include "core/ItemKinds.h"
#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "finetune/PropertySetters.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"
#include "shell/Workbench.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace kelmora {

// Shape-list rows map to these side or spike counts: rows 0 to 9 are 3 to 12, row 10 is 16 and row
// 11 is 20.
const std::array<int, 12> kSideChoices = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20};

namespace {

enum class ShapeList { None, Spikes, Sides, Splines, Curves, SquareRectangle, CircleEllipse, ArcPie };

// A tool and its matching selection mode share one list. Any other mode gets None, which hides the
// shape row.
ShapeList shapeListOf(int mode) {
    switch (mode) {
    case modes::StarTool:
    case modes::StarsSelected: return ShapeList::Spikes;
    case modes::PolygonTool:
    case modes::PolygonsSelected: return ShapeList::Sides;
    case modes::SplineTool:
    case modes::SolidTool:
    case modes::SplinesSelected:
    case modes::SolidsSelected:
    case modes::ReeditSpline: return ShapeList::Splines;
    case modes::CurveTool:
    case modes::OblongTool:
    case modes::CurvesSelected:
    case modes::OblongsSelected:
    case modes::ReeditCurve: return ShapeList::Curves;
    case modes::SquaresSelected:
    case modes::RectanglesSelected: return ShapeList::SquareRectangle;
    case modes::CirclesSelected:
    case modes::EllipsesSelected: return ShapeList::CircleEllipse;
    case modes::PiesSelected:
    case modes::ArcsSelected: return ShapeList::ArcPie;
    default: return ShapeList::None;
    }
}

// Shape style 2 is the filled form of a spline or curve.
constexpr std::int32_t kFilledStyle = 2;

} // namespace

TPolybox::TPolybox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Polybox, parent),
      colour_(ownList(new ColourList(params(), ColourListKind::Colours, this))),
      fill_(ownList(new ColourList(params(), ColourListKind::Fills, this))),
      outline_(ownList(new WeightList(params(), WeightList::Kind::Line, this))),
      shape_(new QComboBox(this)),
      surface_(makeSurfaceList(this)),
      shadow_(ownList(new ShadowList(params(), this))),
      buttons_(new QWidget(this)),
      guide_(new QLabel(uiText(Str::FtToolGuide), this)) {
    setObjectName(QStringLiteral("Polybox"));
    // The buttons sit in their own widget so applyRules() can hide the whole row at once.
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    mirror_ = addButton(row, QString(QChar(0x21C6)), Str::FtMirror);
    flip_ = addButton(row, QString(QChar(0x21C5)), Str::FtFlip);
    rotateLeft_ = addButton(row, QString(QChar(0x21BA)), Str::FtRotateLeft);
    rotateRight_ = addButton(row, QString(QChar(0x21BB)), Str::FtRotateRight);
    row->addStretch(1);
    column()->addWidget(buttons_);
    guide_->setWordWrap(true);
    column()->addWidget(guide_);
    addTabs(Str::FtBasics, Str::FtEffects);
    addRow(0, Str::FtColor, colour_);
    fillLabel_ = addRow(0, Str::FtFillColor, fill_);
    outlineLabel_ = addRow(0, Str::FtOutlineWeight, outline_);
    // The label is kept because fillShapeList() renames it to Spikes or Sides.
    shapeLabel_ = addRow(0, Str::FtShape, shape_);
    addRow(1, Str::FtSurface, surface_);
    addRow(1, Str::FtShadow, shadow_);
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);

    connect(colour_, &CustomListBox::chosen, this, [this](int row) {
        const auto colour = colour_->colourAt(row);
        if (colour)
            apply([colour](SetterScope& scope) { return setColor(scope, *colour); });
    });
    connect(fill_, &CustomListBox::chosen, this, [this](int row) {
        const auto fill = fill_->colourAt(row);
        if (fill)
            apply([fill](SetterScope& scope) { return setFillColor(scope, *fill); });
    });
    connect(outline_, &CustomListBox::chosen, this, [this](int row) {
        const auto weight = outline_->weightAt(row);
        if (weight)
            apply([weight](SetterScope& scope) { return setLineWeight(scope, *weight); },
                  [this, row] { params().state.polytab = row; });
    });
    connect(shape_, &QComboBox::activated, this, &TPolybox::shapeChosen);
    connect(surface_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= int(kSurfaces.size()))
            return;
        const auto surface = std::int32_t(kSurfaces[std::size_t(row)].value);
        apply([surface](SetterScope& scope) { return setSurface(scope, surface); });
    });
    connect(shadow_, &CustomListBox::chosen, this, [this](int row) {
        const auto shadow = shadow_->shadowAt(row);
        if (shadow)
            apply([shadow](SetterScope& scope) { return setShapeShadow(scope, *shadow); });
    });
    connectTransformButtons(mirror_, flip_, rotateLeft_, rotateRight_);
}

void TPolybox::fillShapeList() {
    // shapeListMode_ caches the mode the list was built for. A switch between two modes that share
    // a list, such as SplineTool and SolidTool, still rebuilds it.
    if (shapeListMode_ == mode_)
        return;
    shapeListMode_ = mode_;
    // Blocking stops clear() and addItem() from emitting activation or index signals while the
    // list is rebuilt.
    const QSignalBlocker blocker(shape_);
    shape_->clear();
    auto add = [this](std::initializer_list<Str> names) {
        for (Str name : names)
            shape_->addItem(uiText(name));
    };
    switch (shapeListOf(mode_)) {
    case ShapeList::Spikes:
    case ShapeList::Sides:
        for (int sides : kSideChoices)
            shape_->addItem(QString::number(sides));
        break;
    case ShapeList::Splines: add({Str::FtOpenSpline, Str::FtClosedSpline, Str::FtSolidShape}); break;
    case ShapeList::Curves: add({Str::FtOpenCurve, Str::FtClosedCurve, Str::FtOblongShape}); break;
    case ShapeList::SquareRectangle: add({Str::FtSquare, Str::FtRectangle}); break;
    case ShapeList::CircleEllipse: add({Str::FtCircle, Str::FtEllipse}); break;
    case ShapeList::ArcPie: add({Str::FtArc, Str::FtPie}); break;
    case ShapeList::None: break;
    }
    shapeLabel_->setText(uiText(shapeListOf(mode_) == ShapeList::Spikes  ? Str::FtSpikes
                                : shapeListOf(mode_) == ShapeList::Sides ? Str::FtSides
                                                                         : Str::FtShape));
}

int TPolybox::shownShapeRow() const {
    const currentState_t& s = params().state;
    const bool selected = inSelectedMode();
    // Maps a count to its row: 16 gives row 10, and a count missing from kSideChoices, or an
    // unknown one, gives -1.
    auto sidesRow = [](std::optional<std::int32_t> sides) {
        for (std::size_t i = 0; i < kSideChoices.size(); ++i)
            if (sides && *sides == kSideChoices[i])
                return int(i);
        return -1;
    };
    const std::optional<std::int32_t> style = summary_.shapeStyle.value();
    switch (mode_) {
    case modes::StarTool:
    case modes::PolygonTool: return sidesRow(s.polysides);
    case modes::StarsSelected:
    case modes::PolygonsSelected: return sidesRow(summary_.sides.value());
    // The spline and curve tools show their stored open or closed state; the solid and oblong
    // tools always show the filled row.
    case modes::SplineTool: return s.polystate;
    case modes::CurveTool: return s.bpolystate;
    case modes::SolidTool:
    case modes::OblongTool: return kFilledStyle;
    // These fixed rows follow the entry order that fillShapeList() uses for each list.
    case modes::SquaresSelected: return 0;
    case modes::RectanglesSelected: return 1;
    case modes::CirclesSelected: return 0;
    case modes::EllipsesSelected: return 1;
    case modes::PiesSelected: return 1;
    case modes::ArcsSelected: return 0;
    // Selected splines and curves show their common shape style, or -1 when they differ.
    default: return selected && style ? *style : -1;
    }
}

void TPolybox::shapeChosen(int row) {
    if (row < 0 || row >= shape_->count())
        return; // an entry that is not there changes nothing
    currentState_t& s = params().state;
    switch (mode_) {
    case modes::StarTool:
    // Star and polygon tools fall through to setSides below, like their selections.
    case modes::PolygonTool: break;
    case modes::SplineTool:
    case modes::SolidTool:
    case modes::CurveTool:
    case modes::OblongTool: {
        const bool splines = mode_ == modes::SplineTool || mode_ == modes::SolidTool;
        std::int32_t& shape = splines ? s.polyshape : s.bpolyshape;
        std::int32_t& state = splines ? s.polystate : s.bpolystate;
        // The shape row is always kept, but the open or closed state only for rows below the
        // filled one. Choosing row 2 in the spline tool keeps polystate, switches to SolidTool and
        // shows row 2.
        shape = row;
        if (row < kFilledStyle)
            state = row;
        const int tool = splines ? (row == kFilledStyle ? modes::SolidTool : modes::SplineTool)
                                 : (row == kFilledStyle ? modes::OblongTool : modes::CurveTool);
        if (tool != mode_)
            target_.workbench.setMode(tool);
        else
            rebuild(mode_);
        return;
    }
    default: break;
    }
    const ShapeList list = shapeListOf(mode_);
    switch (list) {
    case ShapeList::Spikes:
    case ShapeList::Sides:
        // The row is within kSideChoices, because the count check above bounds it by the list
        // built from that table.
        apply([row](SetterScope& scope) { return setSides(scope, kSideChoices[std::size_t(row)]); });
        break;
    case ShapeList::Splines:
    case ShapeList::Curves: apply([row](SetterScope& scope) { return setShapeStyle(scope, row); }); break;
    case ShapeList::SquareRectangle:
        // Row 0 is the first entry shown, as in fillShapeList(): square, circle, arc.
        apply([row](SetterScope& scope) { return setShapeKind(scope, row == 0 ? ikSquare : ikRectangle); });
        break;
    case ShapeList::CircleEllipse:
        apply([row](SetterScope& scope) { return setShapeKind(scope, row == 0 ? ikCircle : ikEllipse); });
        break;
    case ShapeList::ArcPie:
        apply([row](SetterScope& scope) { return setShapeKind(scope, row == 0 ? ikArc : ikPie); });
        break;
    case ShapeList::None: break;
    }
    // Kind and style changes can move the selection into another mode; side counts cannot.
    if (list != ShapeList::Spikes && list != ShapeList::Sides)
        followSelection();
}

void TPolybox::followSelection() {
    // A square that became a rectangle, or a spline that became solid, is edited in its own mode.
    const EditContext* document = selectionDocument();
    if (!document)
        return;
    const std::vector<itemRec_t*> selected = document->document().selectedItems();
    if (selected.empty())
        return;
    // Only the first selected item decides the mode; a filled shape style picks the solid form.
    const ItemBody& first = selected.front()->body;
    const auto mode = selectionModeOfKind(first.kind, first.shapeStyle == kFilledStyle);
    if (mode && *mode != mode_)
        target_.workbench.setMode(*mode);
}

void TPolybox::build() {
    const currentState_t& s = params().state;
    const bool selected = inSelectedMode();
    const std::optional<std::int32_t> colour = selected ? summary_.colour.value() : s.polycolor;
    // The outline samples are drawn in the shape colour, or in colour 0 when it is unknown.
    outline_->setSampleColour(colour.value_or(0));
    if (colour)
        colour_->showColour(*colour);
    else
        showListRow(colour_, -1);
    const std::optional<std::int32_t> fill = selected ? summary_.fill.value() : s.polyfill;
    if (fill)
        fill_->showColour(*fill);
    else
        showListRow(fill_, -1);
    const std::optional<double> weight = selected ? summary_.weight.value() : s.polywidth;
    showListRow(outline_, weight ? rowOfWeight(*outline_, *weight) : -1);
    // The list must be refilled before its row is shown, and applyRules() comes last because it
    // reads shape_'s current row.
    fillShapeList();
    showListRow(shape_, shownShapeRow());
    const std::optional<std::int32_t> surface = selected ? summary_.surface.value() : s.poplas;
    showListRow(surface_, surface ? rowOfSurface(*surface) : -1);
    const std::optional<ShadowValue> shadow =
        selected ? summary_.shadow.value() : ShadowValue{s.shpoly.elevation, s.shpoly.fade, s.shpoly.lightness};
    showListRow(shadow_, shadow ? rowOfShadow(*shadow_, *shadow) : -1);
    applyRules();
}

void TPolybox::applyRules() {
    const bool selected = inSelectedMode();
    buttons_->setVisible(selected);
    guide_->setVisible(!selected);
    showRow(shapeLabel_, shape_, shapeListOf(mode_) != ShapeList::None);

    const int row = shape_->currentIndex();
    bool fillable = true;
    switch (shapeListOf(mode_)) {
    case ShapeList::Splines:
    // Splines and curves are fillable only in the filled style (row 2), arcs and pies only as a
    // pie (row 1), and other lists unless the arc tool is on.
    case ShapeList::Curves: fillable = row == kFilledStyle; break;
    case ShapeList::ArcPie: fillable = row == 1; break;
    default: fillable = mode_ != modes::ArcTool; break;
    }
    // Arcs, open splines and open curves have no inside to fill: their outline always shows. A solid
    // or an oblong with a solid fill is all fill, as any other closed shape.
    const std::optional<std::int32_t> fill = selected ? summary_.fill.value() : params().state.polyfill;
    // An unknown fill counts as solid, so selected closed shapes with differing fills hide the
    // outline row.
    const bool solid = !fill || *fill == kFillSolid;
    showRow(outlineLabel_, outline_, !fillable || !solid);
    fill_->setEnabled(fillable);

    const bool reedit = mode_ == modes::ReeditSpline || mode_ == modes::ReeditCurve;
    // Re-editing a spline or curve disables colour, fill, outline and shape. Otherwise fill keeps
    // the fillable rule set just above.
    for (QWidget* list : {static_cast<QWidget*>(colour_), static_cast<QWidget*>(fill_),
                          static_cast<QWidget*>(outline_), static_cast<QWidget*>(shape_)})
        list->setEnabled(!reedit && (list != fill_ || fillable));
}


} // namespace kelmora
