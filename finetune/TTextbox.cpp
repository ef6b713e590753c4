/*
 * The text panel for new text and for selected or opened text. It builds a font tab and an effects
 * tab of lists and style buttons, turns each user choice into one property setter run through
 * apply, and in build shows either the selected text's values or the remembered settings of the
 * next text. Choices flow from a widget signal to a lambda to a setter, and the size and angle
 * lists also record the chosen row in params().state. build blocks signals while it sets widgets,
 * so showing a value never fires a setter. The font list comes from params().fonts, the character
 * set list is refilled for the shown font on each build, and takeMarkedEntries adopts custom list
 * entries marked current after the lists reload.
 */
#include "finetune/TTextbox.h"

#include "arrange/PositionSizeBox.h"

#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "finetune/PropertySetters.h"
#include "settings/BuiltInLists.h"
#include "settings/FontList.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"
#include "shell/Workbench.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace kelmora {

namespace {

// The bold button sets kBoldWeight when pressed and kNormalWeight when released; build shows it
// pressed only for a weight of exactly kBoldWeight.
constexpr std::int32_t kBoldWeight = 700;
constexpr std::int32_t kNormalWeight = 400;

// One style button's hint, caption and the font styles its own caption is drawn with, so the
// button previews its effect. Rows must follow StyleButton order, because the constructor indexes
// kStyleLooks by the button's enum value.
struct StyleLook {
    Str hint;
    const char16_t* glyph;
    bool bold, italic, underline, strikeOut;
};
const std::array<StyleLook, TTextbox::StyleCount> kStyleLooks = {{
    {Str::FtBold, u"B", true, false, false, false},
    {Str::FtItalic, u"I", false, true, false, false},
    {Str::FtUnderline, u"U", false, false, true, false},
    {Str::FtStrikeout, u"S", false, false, false, true},
    {Str::FtLeftJustified, u"\u2590\u2003", false, false, false, false},
    {Str::FtCenterJustified, u"\u2003\u258C\u2003", false, false, false, false},
    {Str::FtRightJustified, u"\u2003\u258C", false, false, false, false},
}};

// A code found in kCharacterSets shows its translated name; any other code shows as its number, so
// 77 with no entry reads "77".
QString charsetName(std::int32_t code) {
    for (const NamedValue& set : kCharacterSets)
        if (std::int32_t(set.value) == code)
            return uiText(set.name);
    return QString::number(code);
}

} // namespace

TTextbox::TTextbox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Textbox, parent),
      colour_(ownList(new ColourList(params(), ColourListKind::Colours, this))), font_(new QComboBox(this)),
      charset_(new QComboBox(this)), size_(ownList(new FontSizeList(params(), this))), weight_(new QComboBox(this)),
      weightBar_(new QSlider(Qt::Horizontal, this)),
      angle_(ownList(new AngleList(params(), AngleList::Kind::TextAngles, this))), surface_(makeSurfaceList(this)),
      shadow_(ownList(new ShadowList(params(), this))) {
    setObjectName(QStringLiteral("Textbox"));
    addTabs(Str::FtFont, Str::FtEffects);
    auto* styleRow = new QWidget(this);
    auto* row = new QHBoxLayout(styleRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < StyleCount; ++i) {
        const StyleLook& look = kStyleLooks[std::size_t(i)];
        QToolButton* button = addButton(row, QString::fromUtf16(look.glyph), look.hint);
        QFont font = button->font();
        // Captions are drawn at two thirds of the button's font size, for example 12 points
        // becomes 8.
        font.setPointSizeF(font.pointSizeF() / 1.5);
        font.setBold(look.bold);
        font.setItalic(look.italic);
        font.setUnderline(look.underline);
        font.setStrikeOut(look.strikeOut);
        button->setFont(font);
        button->setCheckable(true);
        styles_[std::size_t(i)] = button;
        // Each button captures its own index, and styleClicked reads the checked state the click
        // has already toggled.
        connect(button, &QToolButton::clicked, this, [this, i] { styleClicked(StyleButton(i)); });
    }
    row->addStretch(1);
    form(0)->addRow(styleRow);
    addRow(0, Str::FtColor, colour_);
    addRow(0, Str::FtName, font_);
    addRow(0, Str::FtCharacterSet, charset_);
    addRow(0, Str::FtSize, size_);
    for (const NamedValue& weight : kFontWeights)
        weight_->addItem(uiText(weight.name));
    // The bar has one step per weight entry, and a step n applies weight n*100 (see the
    // valueChanged handler), so step 7 sends 700.
    weightBar_->setRange(1, int(kFontWeights.size()));
    weightBar_->setPageStep(1);
    auto* weightRow = new QWidget(this);
    auto* weights = new QHBoxLayout(weightRow);
    weights->setContentsMargins(0, 0, 0, 0);
    weights->addWidget(weight_, 2);
    weights->addWidget(weightBar_, 1);
    addRow(0, Str::FtWeight, weightRow);
    addRow(0, Str::FtAngle, angle_);
    addRow(1, Str::FtSurface, surface_);
    addRow(1, Str::FtShadow, shadow_);
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);
    fillFontNames();

    connect(colour_, &CustomListBox::chosen, this, [this](int row) {
        const auto colour = colour_->colourAt(row);
        if (colour)
            apply([colour](SetterScope& scope) { return setTextColor(scope, *colour); });
    });
    connect(font_, &QComboBox::activated, this, [this](int row) {
        if (row < 0)
            return;
        // The name is cut to kFontNameLength here, and setFontName cuts it again to kFontNameMax.
        const QString name = font_->itemText(row).left(kFontNameLength);
        apply([name](SetterScope& scope) { return setFontName(scope, name); });
    });
    connect(charset_, &QComboBox::activated, this, [this](int row) {
        if (row < 0)
            return;
        // The item data is the code fillCharsets stored; the first row carries kDefaultCharset.
        const std::int32_t charset = charset_->itemData(row).toInt();
        apply([charset](SetterScope& scope) { return setCharset(scope, charset); });
    });
    connect(size_, &CustomListBox::chosen, this, [this](int row) {
        const auto size = size_->sizeAt(row);
        if (size)
            apply([size](SetterScope& scope) { return setFontSize(scope, *size); },
                      [this, row] { params().state.tsizetab = row; });
    });
    connect(weight_, &QComboBox::activated, this, [this](int row) {
        if (row >= 0 && row < int(kFontWeights.size()))
            weightChosen(std::int32_t(kFontWeights[std::size_t(row)].value));
    });
    connect(weightBar_, &QSlider::valueChanged, this, [this](int step) {
        // valueChanged fires on every step of a drag, so each step applies its own weight; during
        // a build nothing is applied.
        if (!building())
            weightChosen(step * 100);
    });
    connect(angle_, &CustomListBox::chosen, this, [this](int row) {
        const auto angle = angle_->angleAt(row);
        if (!angle)
            return;
        apply([angle](SetterScope& scope) { return setTextAngle(scope, *angle); },
                  [this, row] { params().state.tangletab = row; });
    });
    connect(surface_, &QComboBox::activated, this, [this](int row) {
        // Rows of surface_ are taken in kSurfaces order; a row outside that table is ignored.
        if (row < 0 || row >= int(kSurfaces.size()))
            return;
        const auto surface = std::int32_t(kSurfaces[std::size_t(row)].value);
        apply([surface](SetterScope& scope) { return setSurface(scope, surface); });
    });
    connect(shadow_, &CustomListBox::chosen, this, [this](int row) {
        const auto shadow = shadow_->shadowAt(row);
        if (shadow)
            apply([shadow](SetterScope& scope) { return setTextShadow(scope, *shadow); });
    });
}

// Lists each installed family once. params().fonts can hold a name several times, once per
// character set, which is why fillCharsets can offer several sets for one name. The font list is
// built on first use when still empty, and signals are blocked while it is cleared and refilled.
void TTextbox::fillFontNames() {
    if (params().fonts.empty())
        params().buildFontList();
    const QSignalBlocker blocker(font_);
    font_->clear();
    QStringList names;
    for (const installedFont_t& font : params().fonts)
        if (!names.contains(font.name))
            names.push_back(font.name);
    names.sort(Qt::CaseInsensitive);
    font_->addItems(names);
}

// Refills the names, then rebuilds the current mode so the shown font is looked up in the new
// list.
void TTextbox::fontsChanged() {
    fillFontNames();
    rebuild(builtMode());
}

// The first row is always the "none" entry with kDefaultCharset, followed by each distinct set the
// named font is installed with; an empty or unknown name leaves only that first row.
void TTextbox::fillCharsets(const QString& font) {
    const QSignalBlocker blocker(charset_);
    charset_->clear();
    charset_->addItem(uiText(Str::FtCharsetNone), kDefaultCharset);
    for (const installedFont_t& installed : params().fonts)
        if (installed.name == font && charset_->findData(installed.charset) < 0)
            charset_->addItem(charsetName(installed.charset), installed.charset);
}

void TTextbox::weightChosen(std::int32_t weight) {
    apply([weight](SetterScope& scope) { return setFontWeight(scope, weight); });
}

// Bold becomes a weight, the three justification buttons become justification 1 to 3, and the
// other styles pick their setter by button.
void TTextbox::styleClicked(StyleButton which) {
    const bool on = styles_[std::size_t(which)]->isChecked();
    if (which == Bold) {
        weightChosen(on ? kBoldWeight : kNormalWeight);
        return;
    }
    // Relies on the justification buttons ending StyleButton: CenterJustified minus LeftJustified
    // plus 1 gives 2.
    if (which >= LeftJustified) {
        const auto justification = std::uint8_t(which - LeftJustified + 1);
        apply([justification](SetterScope& scope) { return setJustification(scope, justification); });
        return;
    }
    // Strikeout is the remaining case.
    SetterResult (*setStyle)(SetterScope&, bool) = which == Italic      ? setItalic
                                                   : which == Underline ? setUnderline
                                                                        : setStrikeOut;
    apply([setStyle, on](SetterScope& scope) { return setStyle(scope, on); });
}

void TTextbox::build() {
    const currentState_t& s = params().state;
    const SelectionSummary& m = summary_;
    // Shows the items' values in selected mode, or when an opened text is shown and the summary
    // has text; otherwise it shows params().state, the settings of the next text.
    const bool selected = inSelectedMode() || (showsItems(mode_) && summary_.hasText);
    // A value that differs across the selected items is empty, and the list then shows no row.
    const std::optional<std::int32_t> colour = selected ? m.colour.value() : s.tcolor;
    if (colour)
        colour_->showColour(*colour);
    else
        showListRow(colour_, -1);

    // A name this machine lacks shows as the family the text is drawn with, which a choice then keeps.
    std::optional<QString> font =
        selected ? (m.fontName.value() ? std::optional(QString::fromStdU16String(*m.fontName.value())) : std::nullopt)
                 : std::optional(s.tfont);
    if (font)
        font = installedFamilyFor(*font, params().fonts);
    // The search ignores case, so a stored "arial" finds "Arial"; a font not in the list shows no
    // row.
    showListRow(font_, font ? font_->findText(*font, Qt::MatchFixedString) : -1);
    fillCharsets(font.value_or(QString()));
    const std::optional<std::int32_t> charset = selected ? m.charset.value() : s.tcharset;
    // A known but unlisted set falls back to row 0, the "none" row, through max(0, -1); only a
    // missing value shows no row.
    showListRow(charset_, charset ? std::max(0, charset_->findData(*charset)) : -1);

    const std::optional<std::int32_t> size = selected ? m.fontSize.value() : s.tsize;
    int sizeRow = -1;
    // The size row is the first row whose size equals the value; sizes not in the list show no
    // row.
    for (int row = 0; size && row < size_->count(); ++row)
        if (size_->sizeAt(row) == *size) {
            sizeRow = row;
            break;
        }
    showListRow(size_, sizeRow);

    const std::optional<std::int32_t> weight = selected ? m.fontWeight.value() : s.tbold;
    // Weight to row: 650 gives 6.5, rounded to 7, row 6; 50 clamps up to 1, row 0; 1000 gives 10,
    // clamped to 9, row 8.
    const int weightRow = weight ? std::clamp(int(std::lround(*weight / 100.0)), 1, 9) - 1 : -1;
    showListRow(weight_, weightRow);
    {
        const QSignalBlocker blocker(weightBar_);
        // The bar uses row+1, matching the step rule of its handler: row 6 is step 7, which sends
        // 700.
        weightBar_->setValue(weightRow >= 0 ? weightRow + 1 : weightBar_->minimum());
    }

    const std::optional<double> angle =
        selected ? (m.textDirection.value() ? std::optional(double(*m.textDirection.value())) : std::nullopt)
                 : std::optional(s.tangle < 0 ? -1.0 : s.tangle / 10.0);
    showListRow(angle_, angle ? rowOfAngle(*angle_, *angle < 0 ? -1.0 : *angle) : -1);

    const std::optional<std::int32_t> surface = selected ? m.surface.value() : s.txplas;
    showListRow(surface_, surface ? rowOfSurface(*surface) : -1);
    const std::optional<ShadowValue> shadow =
        selected ? m.shadow.value() : ShadowValue{s.shtext.elevation, s.shtext.fade, s.shtext.lightness};
    showListRow(shadow_, shadow ? rowOfShadow(*shadow_, *shadow) : -1);

    const std::optional<std::uint8_t> italic = selected ? m.italic.value() : s.toptions.italic;
    const std::optional<std::uint8_t> underline = selected ? m.underline.value() : s.toptions.underline;
    const std::optional<std::uint8_t> strikeOut = selected ? m.strikeOut.value() : s.toptions.strikeOut;
    const std::optional<std::uint8_t> justification = selected ? m.justification.value() : s.toptions.justification;
    // Justification 1 to 3 presses one of the last three buttons, and a missing or other value
    // presses none. A weight of 600 leaves bold unpressed.
    const bool pressed[StyleCount] = {
        weight && *weight == kBoldWeight, italic.value_or(0) != 0, underline.value_or(0) != 0,
        strikeOut.value_or(0) != 0,       justification == 1,      justification == 2,
        justification == 3,
    };
    for (int i = 0; i < StyleCount; ++i) {
        // Signals are blocked so setting the state here reaches no listener.
        const QSignalBlocker blocker(styles_[std::size_t(i)]);
        styles_[std::size_t(i)]->setChecked(pressed[i]);
    }
}

// Only the text angle and font size pages count. Each entry marked current is unmarked, and when
// its row is found its value becomes the remembered setting, so with several marked entries the
// last one wins. Entries are numbered from 1.
void TTextbox::takeMarkedEntries(int pageCode) {
    currentState_t& s = params().state;
    const bool angles = pageCode == pages::TextAngles;
    if (!angles && pageCode != pages::FontSizes)
        return;
    custDirection_t& entries = angles ? params().lists.textAngles : params().lists.fontSizes;
    for (int entry = 1; entry <= kCustomEntryCount; ++entry) {
        custDirectionRec_t& e = entries[std::size_t(entry - 1)];
        if (!e.current)
            continue;
        e.current = 0;
        if (angles) {
            const int row = angle_->rowOfEntry(entry);
            if (const auto angle = angle_->angleAt(row); row >= 0 && angle) {
                // An angle is kept both in tenths and in whole degrees: 22.5 gives tangle 225 and
                // tdir 23, since lround rounds halves away from zero.
                s.tangle = std::int32_t(std::lround(*angle * 10));
                s.tdir = std::int32_t(std::lround(*angle));
                s.tangletab = row;
            }
        } else {
            const int row = size_->rowOfEntry(entry);
            if (const auto size = size_->sizeAt(row); row >= 0 && size) {
                s.tsize = *size;
                s.tsizetab = row;
            }
        }
    }
}


} // namespace kelmora
