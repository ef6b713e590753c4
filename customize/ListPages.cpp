/*
 * Builds the Customize pages for custom weights, patterns, and angle or size lists. Each page
 * copies its twelve records from the parameters into working_ when it is built. The base page
 * calls showRow and nameTyped as rows are picked and renamed, and the edit boxes store trimmed
 * text into the selected record. Unit boxes rewrite that record's text into the newly chosen unit.
 * confirm() turns every record's text into values, marks it present or not, copies the whole list
 * back into the parameters and saves it.
 */
#include "customize/ListPages.h"

#include "core/Geometry.h"
#include "customize/ListSamples.h"
#include "settings/QtText.h"
#include "shell/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>
#include <numbers>

namespace kelmora {

namespace {

// Rows count from 0 but entries from 1, so row 0 gets the letter of entry 1.
QString defaultName(Str word, int row) {
    return uiText(word) + QLatin1Char(' ') + entryLetter(row + 1);
}

// Items are added in the order of unit codes 1, 2, 3, so an index plus one is the unit code that
// lengthInUnit expects.
QComboBox* lengthUnitBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (Str unit : {Str::UnitPixels, Str::UnitMillimeters, Str::UnitInches})
        box->addItem(uiText(unit));
    return box;
}

// The unit boxes list units 1.. in order.
void showUnit(QComboBox* box, std::int32_t unit) {
    // Keeps a stored unit being shown from reaching anything connected to the box's index signals.
    const QSignalBlocker blocker(box);
    // A stored unit outside 1..count still shows a unit: in this three-item box, unit 0 shows
    // index 0 and unit 7 shows index 2.
    box->setCurrentIndex(std::clamp(unit, 1, box->count()) - 1);
}

constexpr QSize kRowSample(48, 14);

// Six significant digits keep converted values short: one third is written as "0.333333".
QString numberText(double value) {
    return QString::number(value, 'g', 6);
}

// A length typed in unit `from` (1 pixels, 2 millimetres, 3 inches) as the same length in unit `to`:
// choosing another unit keeps the length the user typed, never reads its number in the new unit.
// Text that is no number stays as it is.
QString lengthInUnit(const QString& text, std::int32_t from, std::int32_t to, double pxPerMm) {
    const auto typed = parseListValue(text);
    // The negated comparison also returns the text unchanged when pxPerMm is NaN, not only when it
    // is zero or negative.
    if (from == to || !typed || !(pxPerMm > 0))
        return text;
    // Converts to millimetres first; a unit code other than 1 or 3 is read as millimetres.
    // Example: 20 typed as pixels at 4 px/mm is 5 mm.
    const double mm = from == 1 ? *typed / pxPerMm : from == 3 ? *typed * kMmPerInch : *typed;
    switch (to) {
    // Pixels are rounded to whole numbers: 5.1 mm at 4 px/mm is 20.4 and becomes "20", so a later
    // conversion back does not recover the fraction.
    case 1: return QString::number(std::lround(mm * pxPerMm));
    case 3: return numberText(mm / kMmPerInch);
    default: return numberText(mm);
    }
}

// An angle typed in degrees (1) or radians (2) in the other unit.
QString angleInUnit(const QString& text, std::int32_t from, std::int32_t to) {
    const auto typed = parseListValue(text);
    if (from == to || !typed)
        return text;
    // Example: "90" in degrees becomes "1.5708" in radians, and converting that back gives
    // "90.0002", because the text keeps only six digits.
    return numberText(to == 2 ? *typed * std::numbers::pi / 180.0 : *typed * 180.0 / std::numbers::pi);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TThickness::TThickness(TParams& params, QWidget* parent)
    : CustomListPage(Str::CustSelect, parent), params_(params), working_(params.lists.weights),
      value_(new QLineEdit(editArea())), unit_(lengthUnitBox(editArea())) {
    form_->addRow(uiText(Str::CustThickness), value_);
    form_->addRow(uiText(Str::CustUnits), unit_);
    setGuidance(uiText(Str::CustWeightsStart), uiText(Str::CustWhenDone));
    // Typing with no row selected is dropped; text is trimmed before it is stored.
    connect(value_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentRow() >= 0)
            working_[std::size_t(currentRow())].valueText = text.trimmed();
    });
    // `activated` fires only for the user's picks, so showUnit setting the index from a record
    // never converts its text.
    connect(unit_, &QComboBox::activated, this, [this](int index) {
        if (currentRow() < 0)
            return;
        custThicknessRec_t& w = working_[std::size_t(currentRow())];
        // The text must be converted before w.unit changes, because the stored unit is the `from`
        // side of the conversion.
        w.valueText = lengthInUnit(w.valueText, w.unit, index + 1, params_.state.pxPerMmX);
        w.unit = index + 1;
        // setText emits no textEdited, so this does not store the text a second time.
        value_->setText(w.valueText);
    });
    showRows();
}

void TThickness::showRows() {
    for (int row = 0; row < kCustomEntryCount; ++row) {
        const custThicknessRec_t& w = working_[std::size_t(row)];
        // Only present entries get a sample. It is drawn from the stored widthPx, not from text
        // typed on this page.
        setRow(row, w.name, w.present ? QIcon(weightSample(w.widthPx, 0, kRowSample)) : QIcon());
    }
}

void TThickness::showRow(int row) {
    const custThicknessRec_t& w = working_[std::size_t(row)];
    nameBox()->setText(w.name);
    value_->setText(w.valueText);
    showUnit(unit_, w.unit);
    setGuidance(uiText(Str::CustWeightsName), uiText(Str::CustWeightsValue), uiText(Str::CustZeroToRemove));
}

// Stored as typed; an empty name gets its default only in confirm().
void TThickness::nameTyped(int row, const QString& trimmed) {
    working_[std::size_t(row)].name = trimmed;
}

bool TThickness::confirm() {
    // A value that cannot be a weight would drop its entry from the lists without a word: say so,
    // and stay open for the user to mend it.
    for (int row = 0; row < kCustomEntryCount; ++row) {
        custThicknessRec_t entry = working_[std::size_t(row)];
        const auto typed = parseListValue(entry.valueText);
        // Empty text and a value of zero are accepted, since either removes the entry; any other
        // text, such as "abc", must parse as a weight.
        if (entry.valueText.trimmed().isEmpty() || (typed && *typed == 0.0) || parseWeight(entry, params_.state.pxPerMmX))
            continue;
        const QString name = entryName(entry.name, defaultName(Str::CustomWeightName, row));
        messageAsker().ask(uiText(Str::AppTitle),
                           uiText(Str::CustWeightRefused).arg(name, working_[std::size_t(row)].valueText.trimmed()),
                           QMessageBox::Warning, QMessageBox::Ok);
        // Selects the first refused row so its boxes show the text to mend. Only that row is
        // reported.
        rows()->setCurrentRow(row);
        // Nothing has been written to the parameters yet, because this check runs before the
        // copying loop.
        return false;
    }
    for (int row = 0; row < kCustomEntryCount; ++row) {
        custThicknessRec_t entry = working_[std::size_t(row)];
        entry.name = entryName(entry.name, defaultName(Str::CustomWeightName, row));
        entry.present = parseWeight(entry, params_.state.pxPerMmX) ? 1 : 0;
        // Only the selected row can be current, and only if it parsed: an empty selected row
        // leaves no entry current.
        entry.current = entry.present && row == currentRow() ? 1 : 0;
        params_.lists.weights[std::size_t(row)] = entry;
    }
    // The store is written once, after all twelve rows are in the parameters.
    params_.saveCustomLists();
    return true;
}

// ---------------------------------------------------------------------------------------------

TPatterns::TPatterns(TParams& params, QWidget* parent)
    : CustomListPage(Str::CustLinePattern, parent), params_(params), working_(params.lists.patterns),
      unit_(lengthUnitBox(editArea())) {
    form_->addRow(uiText(Str::CustUnits), unit_);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(uiText(Str::CustDash), editArea()), 0, 0);
    grid->addWidget(new QLabel(uiText(Str::CustSpace), editArea()), 0, 1);
    for (int n = 0; n < kPatternLengthCount; ++n) {
        auto* box = new QLineEdit(editArea());
        segments_[std::size_t(n)] = box;
        // Box n goes to grid row 1 + n/2 and column n%2, under the Dash and Space headings: box 5
        // is grid row 3, column 1, a space.
        grid->addWidget(box, 1 + n / 2, n % 2);
        connect(box, &QLineEdit::textEdited, this, [this, n](const QString& text) {
            if (currentRow() >= 0)
                working_[std::size_t(currentRow())].texts[std::size_t(n)] = text.trimmed();
        });
    }
    form_->addRow(grid);
    setGuidance(uiText(Str::CustPatternsStart), uiText(Str::CustWhenDone));
    connect(unit_, &QComboBox::activated, this, [this](int index) {
        if (currentRow() < 0)
            return;
        custPatternRec_t& p = working_[std::size_t(currentRow())];
        // Every segment is converted from the old p.unit; the unit is updated only after the loop,
        // so later segments still convert from the right unit.
        for (int n = 0; n < kPatternLengthCount; ++n) {
            QString& text = p.texts[std::size_t(n)];
            text = lengthInUnit(text, p.unit, index + 1, params_.state.pxPerMmX);
            segments_[std::size_t(n)]->setText(text);
        }
        p.unit = index + 1;
    });
    showRows();
}

void TPatterns::showRows() {
    for (int row = 0; row < kCustomEntryCount; ++row) {
        const custPatternRec_t& p = working_[std::size_t(row)];
        // The sample is built from the stored pixel lengths and count, not from the texts being
        // edited.
        setRow(row, p.name, p.present ? QIcon(patternSample(customDashList(p.lengthsPx, p.count), 0, kRowSample)) : QIcon());
    }
}

void TPatterns::showRow(int row) {
    const custPatternRec_t& p = working_[std::size_t(row)];
    nameBox()->setText(p.name);
    showUnit(unit_, p.unit);
    for (int n = 0; n < kPatternLengthCount; ++n)
        segments_[std::size_t(n)]->setText(p.texts[std::size_t(n)]);
    setGuidance(uiText(Str::CustPatternsName), uiText(Str::CustPatternsValue), uiText(Str::CustZeroToRemove));
}

void TPatterns::nameTyped(int row, const QString& trimmed) {
    working_[std::size_t(row)].name = trimmed;
}

bool TPatterns::confirm() {
    // Unlike the weights page, nothing is refused here: a pattern that does not parse is saved as
    // not present.
    for (int row = 0; row < kCustomEntryCount; ++row) {
        custPatternRec_t entry = working_[std::size_t(row)];
        entry.name = entryName(entry.name, defaultName(Str::CustomPatternName, row));
        entry.present = parsePattern(entry, params_.state.pxPerMmX) ? 1 : 0;
        entry.current = entry.present && row == currentRow() ? 1 : 0;
        params_.lists.patterns[std::size_t(row)] = entry;
    }
    params_.saveCustomLists();
    return true;
}

// ---------------------------------------------------------------------------------------------

TDirections::TDirections(TParams& params, Which which, QWidget* parent)
    : CustomListPage(Str::CustSelect, parent), params_(params), which_(which), working_(applicationList()),
      value_(new QLineEdit(editArea())) {
    // Font sizes get no unit box, so unit_ stays null and showRow checks it before showing a unit.
    const bool sizes = which == Which::FontSizes;
    form_->addRow(uiText(sizes ? Str::CustSize : Str::CustAngle), value_);
    if (!sizes) {
        unit_ = new QComboBox(editArea());
        for (Str unit : {Str::AngleDegrees, Str::AngleRadians})
            unit_->addItem(uiText(unit));
        form_->addRow(uiText(Str::CustUnits), unit_);
        connect(unit_, &QComboBox::activated, this, [this](int index) {
            if (currentRow() < 0)
                return;
            custDirectionRec_t& d = working_[std::size_t(currentRow())];
            d.valueText = angleInUnit(d.valueText, d.unit, index + 1);
            d.unit = index + 1;
            value_->setText(d.valueText);
        });
    }
    setGuidance(uiText(sizes ? Str::CustSizesStart : Str::CustAnglesStart), uiText(Str::CustWhenDone));
    connect(value_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (currentRow() >= 0)
            working_[std::size_t(currentRow())].valueText = text.trimmed();
    });
    showRows();
}

// Used by the initialiser of working_; this works because params_ and which_ are declared, and so
// set, before working_.
custDirection_t& TDirections::applicationList() {
    switch (which_) {
    case Which::LineAngles: return params_.lists.lineAngles;
    case Which::TextAngles: return params_.lists.textAngles;
    case Which::FontSizes: break;
    }
    // FontSizes breaks out of the switch to reach this return, which is also taken for any value
    // the switch does not name.
    return params_.lists.fontSizes;
}

void TDirections::showRows() {
    // These rows show names only, with no sample icons.
    for (int row = 0; row < kCustomEntryCount; ++row)
        setRow(row, working_[std::size_t(row)].name);
}

void TDirections::showRow(int row) {
    const custDirectionRec_t& d = working_[std::size_t(row)];
    nameBox()->setText(d.name);
    value_->setText(d.valueText);
    if (unit_)
        showUnit(unit_, d.unit);
    switch (which_) {
    case Which::LineAngles:
        setGuidance(uiText(Str::CustAnglesName), uiText(Str::CustLineAnglesValue));
        break;
    case Which::TextAngles:
        setGuidance(uiText(Str::CustAnglesName), uiText(Str::CustTextAnglesValue));
        break;
    case Which::FontSizes:
        setGuidance(uiText(Str::CustSizesName), uiText(Str::CustSizesValue));
        break;
    }
}

void TDirections::nameTyped(int row, const QString& trimmed) {
    working_[std::size_t(row)].name = trimmed;
}

bool TDirections::confirm() {
    // The default name word and the parse rule both follow which_: sizes are read as font sizes,
    // and both angle lists as angles.
    const Str word = which_ == Which::FontSizes ? Str::CustomSizeName : Str::CustomAngleName;
    const DirectionKind kind = which_ == Which::FontSizes ? DirectionKind::FontSize : DirectionKind::Angle;
    custDirection_t& list = applicationList();
    for (int row = 0; row < kCustomEntryCount; ++row) {
        custDirectionRec_t entry = working_[std::size_t(row)];
        entry.name = entryName(entry.name, defaultName(word, row));
        entry.present = parseAngleOrSize(entry, kind) ? 1 : 0;
        entry.current = entry.present && row == currentRow() ? 1 : 0;
        // Written into the list applicationList chose, which is the same list working_ was copied
        // from.
        list[std::size_t(row)] = entry;
    }
    params_.saveCustomLists();
    return true;
}

} // namespace kelmora
