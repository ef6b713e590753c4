/*
 * Drop-down lists for colours, line weights, patterns, angles, font sizes and shadows.
 * CustomListBox::fill lays out the built-in rows, then a Customize row, then one row for each user
 * entry; entryAt and rowOfEntry translate between rows and entry numbers. Each list's reload
 * rebuilds its rows from params_.lists, and its own lookup turns a row back into a value. Picking
 * Customize puts the earlier row back and calls customize(), which asks the host for a page,
 * except in ColourList, which runs the colour dialog.
 */
#include "customize/CustomListWidgets.h"

#include "customize/ListSamples.h"
#include "settings/QtText.h"
#include "shell/HostPageTable.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QStyledItemDelegate>

#include <cmath>

namespace kelmora {

namespace {

constexpr QSize kSampleSize(48, 14);

// Rows of one fixed height; the style's own menu rows are about 21 pixels whatever the font.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    // Keeps the style's width hint but gives every row `height`, which the constructor below takes
    // from the panel font.
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

ColourDialogRunner& dialogRunner() {
    // Replaceable through setColourDialogRunner; by default it runs QColorDialog::getColor, which
    // returns an invalid colour on cancel.
    static ColourDialogRunner runner = [](const QColor& initial, QWidget* parent) {
        return QColorDialog::getColor(initial, parent);
    };
    return runner;
}

using Row = std::pair<QString, QIcon>;

// An entry's value as its checks give it, never as it happens to stand in memory: an angle below 0
// would read as "Any angle" and a font size of 0 or a billion would reach the text renderer.
std::optional<double> checkedValue(custDirectionRec_t entry, DirectionKind kind) {
    // An absent entry, or one its checks reject, gives nullopt, so callers never read its raw
    // value.
    if (!entry.present || !parseAngleOrSize(entry, kind))
        return std::nullopt;
    return entry.value;
}

Row textRow(Str name) {
    return {uiText(name), QIcon()};
}

} // namespace

void setColourDialogRunner(ColourDialogRunner runner) {
    dialogRunner() = std::move(runner);
}

std::optional<Colour> chooseCustomColour(TParams& params, Colour initial, QWidget* parent) {
    DialogColours& dialogColours = params.lists.dialogColors;
    // Only the slots that both the stored list and the dialog have are exchanged.
    const int slotCount = std::min(int(dialogColours.size()), QColorDialog::customCount());
    // Unused slots are handed to the dialog as a see-through white: the dialog shows them white, yet a
    // white the user adds is opaque and is kept as a colour of its own.
    const QColor unused(255, 255, 255, 0);
    for (int i = 0; i < slotCount; ++i) {
        const auto value = dialogColourValue(dialogColours[std::size_t(i)]);
        QColorDialog::setCustomColor(i, value ? toQColor(*value) : unused);
    }
    const QColor chosen = dialogRunner()(toQColor(initial), parent);
    // The slots are read back before the result is checked, so colours the user added or cleared
    // in the dialog are stored even when it is cancelled; an invalid or fully see-through slot is
    // stored as empty text.
    for (int i = 0; i < slotCount; ++i) {
        const QColor c = QColorDialog::customColor(i);
        dialogColours[std::size_t(i)] = c.isValid() && c.alpha() != 0 ? dialogColourText(fromQColor(c)) : QString();
    }
    if (!chosen.isValid())
        return std::nullopt;
    const Colour colour = fromQColor(chosen);
    // One rule for the menu command and the lists: a colour joins the extra colours only when no
    // list item shows it yet.
    if (findColourItem(buildColourList(ColourListKind::Colours, dialogColours, params.lists.customColors),
                       colour) < 0)
        addExtraColour(params.lists.customColors, colour);
    return colour;
}

// ---------------------------------------------------------------------------------------------

int panelListRowHeight(int panelFontSize) {
    // A font size of 12 or more gives 20 pixels, 10 or 11 gives 18, and anything smaller gives 16;
    // size 9 gives 16.
    return panelFontSize >= 12 ? 20 : panelFontSize >= 10 ? 18 : 16;
}

CustomListBox::CustomListBox(TParams& params, int pageCode, QWidget* parent)
    : QComboBox(parent), params_(params), pageCode_(pageCode) {
    setIconSize(kSampleSize);
    setMaxVisibleItems(40);
    setItemDelegate(new FixedRowDelegate(panelListRowHeight(params.appearance.uiFontSize), this));
    // activated fires only for the user's choice, so the setCurrentIndex calls in fill, showRow
    // and showColour never emit chosen.
    connect(this, &QComboBox::activated, this, &CustomListBox::rowActivated);
}

int CustomListBox::entryAt(int row) const {
    // Rows after the Customize row map in order onto entries_; built-in rows, the Customize row
    // and rows past the end give 0, meaning no entry. With three built-in rows and entries {2, 5},
    // customizeRow_ is 3, row 4 gives 2 and row 5 gives 5.
    const int i = row - customizeRow_ - 1;
    return row > customizeRow_ && i < int(entries_.size()) ? entries_[std::size_t(i)] : 0;
}

int CustomListBox::rowOfEntry(int entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == entry)
            return customizeRow_ + 1 + int(i);
    return -1;
}

void CustomListBox::fill(const std::vector<Row>& builtIn, const std::vector<int>& entries,
                         const std::function<Row(int entry)>& entryRow) {
    // The shown row is read before clear(), and the blocker silences the index changes the rebuild
    // makes.
    const int shown = currentIndex();
    const QSignalBlocker blocker(this);
    clear();
    for (const Row& row : builtIn)
        addItem(row.second, row.first);
    // The Customize row follows the built-in rows, so its index is their count.
    customizeRow_ = count();
    addItem(uiText(Str::ListCustomize));
    entries_ = entries;
    for (const int entry : entries) {
        const Row row = entryRow(entry);
        addItem(row.second, row.first);
    }
    // The old row number stays chosen when it still exists and is not the Customize row; otherwise
    // no row is shown.
    setCurrentIndex(shown < count() && shown != customizeRow_ ? shown : -1);
    previous_ = currentIndex();
}

void CustomListBox::rowActivated(int row) {
    // Choosing Customize first puts the earlier row back, so the box never shows Customize as the
    // choice; previous_ is not changed and chosen is not emitted.
    if (row == customizeRow_) {
        restorePrevious();
        customize();
        return;
    }
    previous_ = row;
    emit chosen(row);
}

// Sets the row without emitting chosen; a row past the end clears the choice.
void CustomListBox::showRow(int row) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(row < count() ? row : -1);
    previous_ = currentIndex();
}

void CustomListBox::restorePrevious() {
    const QSignalBlocker blocker(this);
    setCurrentIndex(previous_);
}

void CustomListBox::customize() {
    // The host opens the page named by pageCode_; ColourList passes 0 and overrides this to run
    // the dialog instead.
    emit customizeRequested(pageCode_);
}

// ---------------------------------------------------------------------------------------------

ColourList::ColourList(TParams& params, ColourListKind kind, QWidget* parent)
    : CustomListBox(params, 0, parent), kind_(kind) {
    reload();
}

void ColourList::reload() {
    // items_ is kept so that colourAt and showColour can use a row as an index into it: fill lays
    // out the items before the Customize item, then the Customize row, then the ones after it, in
    // the same order.
    items_ = buildColourList(kind_, params_.lists.dialogColors, params_.lists.customColors);
    std::vector<Row> builtIn;
    std::vector<int> extra;
    for (const ColourListItem& item : items_) {
        if (item.kind == ColourListItem::Kind::Customize)
            break;
        // The clear fill gets no swatch, and a colour below 0 is drawn as colour 0.
        builtIn.push_back({item.text, item.kind == ColourListItem::Kind::Fill && item.colour == kFillClear
                                          ? QIcon()
                                          : QIcon(colourSwatch(std::max(item.colour, 0), kSampleSize))});
    }
    // The dialog and extra colours show only their swatch; their "entries" count from 1 in list order.
    const int firstAfter = customizeIndex(kind_) + 1;
    for (int i = firstAfter; i < int(items_.size()); ++i)
        extra.push_back(i - firstAfter + 1);
    // Entry 1 is items_[firstAfter]: with firstAfter at 20, entry 3 draws items_[22].
    fill(builtIn, extra, [this, firstAfter](int entry) {
        return Row{QString(), QIcon(colourSwatch(items_[std::size_t(firstAfter + entry - 1)].colour, kSampleSize))};
    });
}

std::optional<Colour> ColourList::colourAt(int row) const {
    if (row < 0 || row >= int(items_.size()) || items_[std::size_t(row)].kind == ColourListItem::Kind::Customize)
        return std::nullopt;
    return items_[std::size_t(row)].colour;
}

void ColourList::showColour(Colour colour) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(findColourItem(items_, colour));
    previous_ = currentIndex();
}

void ColourList::customize() {
    // The dialog opens on the colour of the last real choice, or on 0 when there is none or it is
    // below 0.
    const Colour initial = colourAt(previous_).value_or(0);
    const auto picked = chooseCustomColour(params_, initial < 0 ? 0 : initial, this);
    if (!picked)
        return;
    // The dialog may have added colours, so the list is rebuilt before the picked colour is
    // selected, and chosen is then emitted as for any other pick from the list.
    reload();
    showColour(*picked);
    emit chosen(currentIndex());
}

// ---------------------------------------------------------------------------------------------

WeightList::WeightList(TParams& params, Kind kind, QWidget* parent)
    : CustomListBox(params, pages::LineWeights, parent), kind_(kind) {
    reload();
}

void WeightList::reload() {
    // Built-in weights are in millimetres; samples are drawn at least 1 pixel wide, so 0.1 mm at
    // 3.78 pixels per millimetre, which rounds to 0, is drawn as 1.
    const double pxPerMm = params_.state.pxPerMmX;
    std::vector<Row> builtIn;
    // An outline list starts with None, which is why weightAt counts the built-in rows from 1.
    if (kind_ == Kind::Outline)
        builtIn.push_back(textRow(Str::WeightNone));
    for (const NamedValue& weight : builtInWeights()) {
        // A frame width of 0 is None and gets no sample.
        if (kind_ == Kind::Frame && weight.value == 0.0)
            builtIn.push_back(textRow(weight.name));
        else
            builtIn.push_back({uiText(weight.name), QIcon(weightSample(std::max(1, int(std::lround(weight.value * pxPerMm))),
                                                                        sampleColour_, kSampleSize))});
    }
    const custThickness_t& weights = params_.lists.weights;
    // The lambda reads weights[entry - 1], so entry numbers count from 1.
    fill(builtIn, shownEntries(weights, [](const custThicknessRec_t& w) { return w.present != 0; }),
         [&](int entry) {
             const custThicknessRec_t& w = weights[std::size_t(entry - 1)];
             return Row{w.name, QIcon(weightSample(w.widthPx, sampleColour_, kSampleSize))};
         });
}

namespace {

// Frame widths of pictures in millimetres, "None" (no frame) first: their own table, not the line weights.
const std::array<NamedValue, 7> kFrameWidths = {{
    {Str::WeightNone, 0.0},
    {Str::WeightThin, 0.1},
    {Str::WeightMedium, 0.5},
    {Str::WeightThick, 1.0},
    {Str::WeightHeavy, 2.0},
    {Str::WeightWide, 3.0},
    {Str::WeightBroad, 5.0},
}};

} // namespace

std::span<const NamedValue> WeightList::builtInWeights() const {
    if (kind_ == Kind::Frame)
        return kFrameWidths;
    return kLineWeights;
}

// The comparison is exact and runs from the first row, so a custom entry with a built-in width
// finds the built-in row.
int WeightList::rowOfWeight(double mm) const {
    for (int row = 0; row < count(); ++row)
        if (row != customizeRow() && weightAt(row) == mm)
            return row;
    return -1;
}

std::optional<double> WeightList::weightAt(int row) const {
    const int first = kind_ == Kind::Outline ? 1 : 0;
    const std::span<const NamedValue> weights = builtInWeights();
    if (row >= first && row < first + int(weights.size()))
        return weights[std::size_t(row - first)].value;
    if (const int entry = entryAt(row))
        return params_.lists.weights[std::size_t(entry - 1)].widthMm;
    return std::nullopt;
}

void WeightList::setSampleColour(Colour colour) {
    // Every sample is drawn in this colour, so all the rows are rebuilt.
    sampleColour_ = colour;
    reload();
}

// ---------------------------------------------------------------------------------------------

PatternList::PatternList(TParams& params, QWidget* parent) : CustomListBox(params, pages::LinePatterns, parent) {
    reload();
}

void PatternList::reload() {
    std::vector<Row> builtIn;
    for (const NamedValue& pattern : kLinePatterns)
        builtIn.push_back({uiText(pattern.name),
                           QIcon(patternSample(builtInDashList(std::int32_t(pattern.value), 1), 0, kSampleSize))});
    const custPattern_t& patterns = params_.lists.patterns;
    fill(builtIn, shownEntries(patterns, [](const custPatternRec_t& p) { return p.present != 0; }), [&](int entry) {
        const custPatternRec_t& p = patterns[std::size_t(entry - 1)];
        return Row{p.name, QIcon(patternSample(customDashList(p.lengthsPx, p.count), 0, kSampleSize))};
    });
}

std::optional<std::int32_t> PatternList::patternAt(int row) const {
    // A built-in row gives its pattern code; a custom row gives its own row number as its value.
    if (row >= 0 && row < int(kLinePatterns.size()))
        return std::int32_t(kLinePatterns[std::size_t(row)].value);
    if (entryAt(row))
        return row;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

AngleList::AngleList(TParams& params, Kind kind, QWidget* parent)
    : CustomListBox(params, kind == Kind::LineAngles ? pages::LineAngles : pages::TextAngles, parent), kind_(kind) {
    reload();
}

const custDirection_t& AngleList::entries() const {
    return kind_ == Kind::LineAngles ? params_.lists.lineAngles : params_.lists.textAngles;
}

void AngleList::reload() {
    std::vector<Row> builtIn;
    for (const NamedValue& direction : kLineDirections)
        builtIn.push_back(textRow(direction.name));
    fill(builtIn, shownEntries(entries(), [](const custDirectionRec_t& a) { return a.present != 0; }),
         [this](int entry) { return Row{entries()[std::size_t(entry - 1)].name, QIcon()}; });
}

std::optional<double> AngleList::angleAt(int row) const {
    if (row >= 0 && row < int(kLineDirections.size()))
        return kLineDirections[std::size_t(row)].value;
    // Custom angles pass through checkedValue, so a rejected one gives nullopt rather than its
    // stored number.
    if (const int entry = entryAt(row))
        return checkedValue(entries()[std::size_t(entry - 1)], DirectionKind::Angle);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

const std::array<int, 16> kFontSizeChoices = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

FontSizeList::FontSizeList(TParams& params, QWidget* parent) : CustomListBox(params, pages::FontSizes, parent) {
    reload();
}

void FontSizeList::reload() {
    std::vector<Row> builtIn;
    for (const int size : kFontSizeChoices)
        builtIn.push_back({QString::number(size), QIcon()});
    const custDirection_t& sizes = params_.lists.fontSizes;
    fill(builtIn, shownEntries(sizes, [](const custDirectionRec_t& s) { return s.present != 0; }),
         [&](int entry) { return Row{sizes[std::size_t(entry - 1)].name, QIcon()}; });
}

std::optional<int> FontSizeList::sizeAt(int row) const {
    if (row >= 0 && row < int(kFontSizeChoices.size()))
        return kFontSizeChoices[std::size_t(row)];
    // A checked custom size is rounded to an int, half away from zero: 10.5 gives 11.
    if (const int entry = entryAt(row))
        if (const auto size = checkedValue(params_.lists.fontSizes[std::size_t(entry - 1)], DirectionKind::FontSize))
            return int(std::lround(*size));
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

ShadowList::ShadowList(TParams& params, QWidget* parent) : CustomListBox(params, pages::Shadows, parent) {
    reload();
}

void ShadowList::reload() {
    const ScreenResolution screen{double(params_.state.dpiX), double(params_.state.dpiY)};
    // Samples are drawn twice as wide and four times as tall as kSampleSize, 96 by 56, using the
    // screen's dots per inch and params_.state.lgtdir.
    const auto sample = [&](int e, int f, int l) {
        return QIcon(QPixmap::fromImage(shadowSample(QSize(kSampleSize.width() * 2, kSampleSize.height() * 4), e, f, l,
                                                     params_.state.lgtdir, screen)));
    };
    std::vector<Row> builtIn;
    for (const NamedShadow& shadow : kShadowSizes)
        builtIn.push_back({uiText(shadow.name), sample(shadow.elevation, shadow.fade, shadow.lightness)});
    const custShadow_t& shadows = params_.lists.shadows;
    // Shadow entries are listed by their shown flag, where the other lists test present.
    fill(builtIn, shownEntries(shadows, [](const custShadowRec_t& s) { return s.shown != 0; }), [&](int entry) {
        const custShadowRec_t& s = shadows[std::size_t(entry - 1)];
        return Row{s.name, sample(s.elevation, s.fade, s.lightness)};
    });
}

std::optional<shadowBytes_t> ShadowList::shadowAt(int row) const {
    if (row >= 0 && row < int(kShadowSizes.size())) {
        const NamedShadow& s = kShadowSizes[std::size_t(row)];
        return shadowBytes_t{std::uint8_t(s.elevation), std::uint8_t(s.fade), std::uint8_t(s.lightness)};
    }
    if (const int entry = entryAt(row)) {
        const custShadowRec_t& s = params_.lists.shadows[std::size_t(entry - 1)];
        return shadowBytes_t{std::uint8_t(s.elevation), std::uint8_t(s.fade), std::uint8_t(s.lightness)};
    }
    return std::nullopt;
}

} // namespace kelmora
