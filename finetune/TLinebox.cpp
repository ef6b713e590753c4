/*
 * Edits lines. With the line tool it reads and writes the tool's stored settings in
 * params().state; with lines selected it shows summary_ and writes through apply() to the
 * selection. build() first puts every list on its value with showEntries(), then applyVisibility()
 * shows the fill and outline rows only for lines wide enough on screen. Several handlers pass
 * apply() a second function that records extra state, such as the chosen row in a *Tab field. When
 * a Customize page reloads its lists, takeMarkedEntries() makes the entry marked current there the
 * new line setting.
 */
#include "finetune/TLinebox.h"

#include "arrange/PositionSizeBox.h"

#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "finetune/PropertySetters.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/Workbench.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace kelmora {

namespace {

// Lines narrower than this many pixels have no room for a fill and an outline.
constexpr int kFilledLineMinPixels = 3;

} // namespace

TLinebox::TLinebox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Linebox, parent),
      colour_(ownList(new ColourList(params(), ColourListKind::Colours, this))),
      weight_(ownList(new WeightList(params(), WeightList::Kind::Line, this))),
      pattern_(ownList(new PatternList(params(), this))),
      direction_(ownList(new AngleList(params(), AngleList::Kind::LineAngles, this))),
      fill_(ownList(new ColourList(params(), ColourListKind::Fills, this))),
      outline_(ownList(new WeightList(params(), WeightList::Kind::Outline, this))),
      surface_(makeSurfaceList(this)),
      shadow_(ownList(new ShadowList(params(), this))),
      guide_(new QLabel(uiText(Str::FtThinLineGuide), this)) {
    setObjectName(QStringLiteral("Linebox"));
    addTabs(Str::FtBasics, Str::FtEffects);
    addRow(0, Str::FtColor, colour_);
    addRow(0, Str::FtWeight, weight_);
    addRow(0, Str::FtPattern, pattern_);
    addRow(0, Str::FtDirection, direction_);
    // The labels are kept so that applyVisibility() can hide each label together with its list.
    fillLabel_ = addRow(0, Str::FtFillColor, fill_);
    outlineLabel_ = addRow(0, Str::FtOutlineWeight, outline_);
    guide_->setWordWrap(true);
    form(0)->addRow(guide_);
    addRow(1, Str::FtSurface, surface_);
    addRow(1, Str::FtShadow, shadow_);
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);

    connect(colour_, &CustomListBox::chosen, this, &TLinebox::colourChosen);
    connect(weight_, &CustomListBox::chosen, this, &TLinebox::weightChosen);
    connect(pattern_, &CustomListBox::chosen, this, &TLinebox::patternChosen);
    connect(direction_, &CustomListBox::chosen, this, &TLinebox::directionChosen);
    connect(fill_, &CustomListBox::chosen, this, &TLinebox::fillChosen);
    connect(outline_, &CustomListBox::chosen, this, &TLinebox::outlineChosen);
    connect(surface_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= int(kSurfaces.size()))
            return;
        const auto surface = std::int32_t(kSurfaces[std::size_t(row)].value);
        apply([surface](SetterScope& scope) { return setSurface(scope, surface); });
    });
    // Lines use the shape shadow setter, the same one the polygon panel uses.
    connect(shadow_, &CustomListBox::chosen, this, [this](int row) {
        const auto shadow = shadow_->shadowAt(row);
        if (!shadow)
            return;
        apply([shadow](SetterScope& scope) { return setShapeShadow(scope, *shadow); });
    });
}

void TLinebox::build() {
    // Visibility comes second; it reads the same source, selection or state, as the entries.
    showEntries();
    applyVisibility();
}

void TLinebox::showEntries() {
    const currentState_t& s = params().state;
    const SelectionSummary& m = summary_;
    const bool selected = inSelectedMode();
    // Each value comes from the selection summary when lines are selected and from the tool state
    // otherwise. A nullopt (lines that differ) shows row -1.
    const std::optional<std::int32_t> colour = selected ? m.colour.value() : s.lineColor;
    for (WeightList* list : {weight_, outline_})
        list->setSampleColour(colour.value_or(0));
    if (colour)
        colour_->showColour(*colour);
    else
        showListRow(colour_, -1);

    const std::optional<double> weight = selected ? m.weight.value() : s.lineWidth;
    showListRow(weight_, weight ? rowOfWeight(*weight_, *weight) : -1);

    if (selected) {
        const auto pattern = m.pattern.value();
        // Items store the kind of their pattern definition for a custom pattern: no entry shows it.
        showListRow(pattern_, pattern && *pattern >= 0 && *pattern < int(kLinePatterns.size()) ? *pattern : -1);
    } else {
        // A tool pattern below the built-in count is its row; a larger one is found through the
        // custom entry stored in linePatternTab.
        showListRow(pattern_, s.linePattern < int(kLinePatterns.size()) ? s.linePattern
                                                                        : pattern_->rowOfEntry(s.linePatternTab));
    }

    const std::optional<double> direction = selected ? m.direction.value() : s.lineDirection;
    showListRow(direction_, direction ? rowOfAngle(*direction_, *direction) : -1);

    const std::optional<std::int32_t> fill = selected ? m.fill.value() : s.lineFill;
    if (fill)
        fill_->showColour(*fill);
    else
        showListRow(fill_, -1);

    const std::optional<double> outline = selected ? m.outline.value() : s.lineOutline;
    // An outline of 0 is row 0, the "None" row, as with the picture frame.
    showListRow(outline_, !outline ? -1 : *outline == 0.0 ? 0 : rowOfWeight(*outline_, *outline));

    const std::optional<std::int32_t> surface = selected ? m.surface.value() : s.liplas;
    showListRow(surface_, surface ? rowOfSurface(*surface) : -1);
    const std::optional<ShadowValue> shadow =
        selected ? m.shadow.value() : ShadowValue{s.shpoly.elevation, s.shpoly.fade, s.shpoly.lightness};
    showListRow(shadow_, shadow ? rowOfShadow(*shadow_, *shadow) : -1);
}

void TLinebox::applyVisibility() {
    const currentState_t& s = params().state;
    const bool selected = inSelectedMode();
    const std::optional<double> weight = selected ? summary_.weight.value() : s.lineWidth;
    const ScreenResolution screen{double(s.dpiX), double(s.dpiY)};
    // The width in pixels comes from the screen's dpi. An unknown weight counts as thin, which
    // hides fill and outline and shows the guide.
    const bool wide = weight && penWidthPixels(1.0, *weight, screen) >= kFilledLineMinPixels;
    const std::optional<std::int32_t> fill = selected ? summary_.fill.value() : s.lineFill;
    showRow(fillLabel_, fill_, wide);
    // The outline also needs a known fill, and one that is not kFillSolid.
    showRow(outlineLabel_, outline_, wide && fill && *fill != kFillSolid);
    guide_->setVisible(!wide);
}

void TLinebox::colourChosen(int row) {
    const auto colour = colour_->colourAt(row);
    if (!colour)
        return;
    apply([colour](SetterScope& scope) { return setColor(scope, *colour); },
          [this, colour] {
              currentState_t& s = params().state;
              // A fill colour that no list offers any more would be one the user cannot see chosen.
              if (findColourItem(buildColourList(ColourListKind::Fills, params().lists.dialogColors,
                                                 params().lists.customColors),
                                 s.lineFill) < 0)
                  s.lineFill = *colour;
          });
}

void TLinebox::weightChosen(int row) {
    const auto weight = weight_->weightAt(row);
    if (!weight)
        return;
    apply([weight](SetterScope& scope) { return setLineWeight(scope, *weight); },
          [this, row] { params().state.lineWidthTab = row; });
}

void TLinebox::patternChosen(int row) {
    if (!pattern_->patternAt(row))
        return;
    // One meaning each: the pattern's list index, and the custom entry (1..12) it came from.
    const int entry = pattern_->entryAt(row);
    apply([row, entry](SetterScope& scope) { return setLinePattern(scope, row, entry); });
}

void TLinebox::directionChosen(int row) {
    const auto angle = direction_->angleAt(row);
    if (!angle)
        return;
    apply([angle](SetterScope& scope) { return setDirection(scope, *angle); },
          [this, row] { params().state.lineDirectionTab = row; });
}

void TLinebox::fillChosen(int row) {
    const auto fill = fill_->colourAt(row);
    if (!fill)
        return;
    apply([fill](SetterScope& scope) { return setFillColor(scope, *fill); });
}

void TLinebox::outlineChosen(int row) {
    // A "None" row means width 0. A row with no weight gives -1, which returns without writing.
    const double outline = outline_->isNoneRow(row) ? 0.0 : outline_->weightAt(row).value_or(-1.0);
    if (outline < 0)
        return;
    apply([outline](SetterScope& scope) { return setOutlineWeight(scope, outline); },
          [this, row] { params().state.lineOutlineTab = row; });
}

void TLinebox::takeMarkedEntries(int pageCode) {
    currentState_t& s = params().state;
    if (pageCode == pages::LinePatterns) {
        // Custom entries are numbered from 1, and params().lists is indexed from 0. Each marked
        // flag is cleared; if several are marked, the last one found sets the state.
        for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
            custPatternRec_t& p = params().lists.patterns[std::size_t(entry - 1)];
            if (!p.current)
                continue;
            p.current = 0;
            // An entry with no row in the list still loses its mark, but the setting is left as it
            // was.
            if (const int row = pattern_->rowOfEntry(entry); row >= 0) {
                s.linePattern = row;
                s.linePatternTab = entry;
            }
        }
    } else if (pageCode == pages::LineAngles) {
        for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
            custDirectionRec_t& a = params().lists.lineAngles[std::size_t(entry - 1)];
            if (!a.current)
                continue;
            a.current = 0;
            const int row = direction_->rowOfEntry(entry);
            // The direction changes only when the entry has a row and that row yields an angle.
            if (const auto angle = direction_->angleAt(row); row >= 0 && angle) {
                s.lineDirection = *angle;
                s.lineDirectionTab = row;
            }
        }
    }
}


} // namespace kelmora
