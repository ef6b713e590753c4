/*
 * Builds a settings page with one group box per axis (index 0 for x, index 1 for y), each holding
 * checkboxes for gridlines, anchors and snapping plus a density field labelled with the measuring
 * unit. The controls start from the open document's header when there is one, or else from the
 * stored defaults and the defaults' record for the chosen unit. On confirm, both typed densities
 * are parsed first. Without a window, the ticks and any accepted densities, together with their
 * typed text, go into the defaults. With a window, they go into the document header, and the grid
 * axes are reset before the window is marked edited and repainted.
 */
#include "edit/GridSnapPage.h"

#include "shell/EditContext.h"
#include "edit/GridCommands.h"
#include "pagesetup/DesignTypes.h"
#include "settings/NumberText.h"
#include "settings/Params.h"
#include "settings/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include <cmath>
#include <optional>

namespace kelmora {

namespace {

QString densityText(double value) {
    // Uses up to 10 significant digits with no trailing zeros, so 2.5 shows as "2.5" and 0.1 as
    // "0.1".
    return QString::number(value, 'g', 10);
}

// A typed density: a number greater than 0, "," taken for "."; anything else keeps the old value.
std::optional<double> typedDensity(const QString& text) {
    QString t = text.trimmed();
    // For example, "1,5" becomes "1.5" before parsing, so a decimal comma is accepted.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<double> value = decimalNumber(t);
    // NaN and infinite results are rejected along with zero and negatives, so "0" or "-2" yields
    // nullopt.
    if (!value || !std::isfinite(*value) || *value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

TGridSnapPage::TGridSnapPage(TParams& params, EditContext* window, QWidget* parent)
    : HostPage(parent), params_(params), window_(window) {
    // A header is present only when there is a window and its document has a header record;
    // otherwise the page shows and edits the defaults.
    const HeaderBody* header =
        window_ && window_->document().header() ? &window_->document().header()->header : nullptr;
    const defaults_t& d = params_.state.defaults;
    // The unit comes from the document when there is one, else from the defaults; it picks the
    // per-unit record and names the unit in the label.
    const std::int32_t unit = header ? header->units : d.units;
    const defaultsRec_t& perUnit = defaultsOfUnit(d, unit);
    const QString unitName = uiText(measuringUnitName(unit));

    auto* layout = new QHBoxLayout(this);
    // The first pass builds the horizontal group from the x values and the second builds the
    // vertical group from the y values.
    for (int i = 0; i < 2; ++i) {
        const bool y = i == 1;
        auto* box = new QGroupBox(uiText(y ? Str::ChoiceVertical : Str::ChoiceHorizontal), this);
        auto* grid = new QGridLayout(box);
        Group& g = groups_[std::size_t(i)];
        g.showGridlines = new QCheckBox(uiText(Str::GridShowGridlines), box);
        g.showAnchors = new QCheckBox(uiText(Str::GridShowAnchors), box);
        g.snap = new QCheckBox(uiText(Str::GridSnapToGrid), box);
        g.densityLabel = new QLabel(uiText(Str::GridDensity) + uiText(Str::GridUnitOpen) + unitName +
                                        uiText(Str::GridUnitClose),
                                    box);
        g.density = new QLineEdit(box);
        // The three checkboxes span both columns, and the label and field share row 3.
        grid->addWidget(g.showGridlines, 0, 0, 1, 2);
        grid->addWidget(g.showAnchors, 1, 0, 1, 2);
        grid->addWidget(g.snap, 2, 0, 1, 2);
        grid->addWidget(g.densityLabel, 3, 0);
        grid->addWidget(g.density, 3, 1);
        layout->addWidget(box);

        if (header) {
            g.showGridlines->setChecked(y ? header->showGridlinesV : header->showGridlinesH);
            g.showAnchors->setChecked(y ? header->showAnchorsV : header->showAnchorsH);
            g.snap->setChecked(y ? header->snapV : header->snapH);
            g.density->setText(densityText(y ? header->gridSpacingY : header->gridSpacingX));
        } else {
            g.showGridlines->setChecked(y ? d.showGridlinesV : d.showGridlinesH);
            g.showAnchors->setChecked(y ? d.showAnchorsV : d.showAnchorsH);
            g.snap->setChecked(y ? d.snapV : d.snapH);
            const QString& text = y ? perUnit.gridYText : perUnit.gridXText;
            // The stored typed text is shown in preference to the number, so an entry such as
            // "1,5" reappears exactly as typed; the number is used when no text was stored.
            g.density->setText(text.isEmpty() ? densityText(y ? perUnit.gridY : perUnit.gridX) : text);
        }
    }
}

bool TGridSnapPage::confirm() {
    const Group& gx = groups_[0];
    const Group& gy = groups_[1];
    // A field that fails to parse leaves that axis's spacing as it was, while the checkboxes are
    // still saved.
    const std::optional<double> x = typedDensity(gx.density->text());
    const std::optional<double> y = typedDensity(gy.density->text());
    if (!window_) {
        defaults_t& d = params_.state.defaults;
        d.showGridlinesH = gx.showGridlines->isChecked();
        d.showGridlinesV = gy.showGridlines->isChecked();
        d.showAnchorsH = gx.showAnchors->isChecked();
        d.showAnchorsV = gy.showAnchors->isChecked();
        d.snapH = gx.snap->isChecked();
        d.snapV = gy.snap->isChecked();
        // The densities go into the record for the defaults' own unit, which is the record the
        // constructor reads when there is no header.
        defaultsRec_t& perUnit = defaultsOfUnit(d, d.units);
        if (x) {
            perUnit.gridX = *x;
            // The trimmed text is kept beside the number so the next opening shows it unchanged.
            perUnit.gridXText = gx.density->text().trimmed();
        }
        if (y) {
            perUnit.gridY = *y;
            perUnit.gridYText = gy.density->text().trimmed();
        }
        return true;
    }
    itemRec_t* header = window_->document().header();
    // A window whose document has no header saves nothing, yet the page still confirms.
    if (!header)
        return true;
    HeaderBody& h = header->header;
    h.showGridlinesH = gx.showGridlines->isChecked();
    h.showGridlinesV = gy.showGridlines->isChecked();
    h.showAnchorsH = gx.showAnchors->isChecked();
    h.showAnchorsV = gy.showAnchors->isChecked();
    h.snapH = gx.snap->isChecked();
    h.snapV = gy.snap->isChecked();
    if (x)
        h.gridSpacingX = *x;
    if (y)
        h.gridSpacingY = *y;
    // Runs after the spacings are stored so that both axes are laid out at the new densities
    // before the repaint below.
    resetGridAxes(*window_, GridChoice::Both, false);
    window_->documentEdited();
    window_->repaintAll();
    window_->updateOverlay();
    return true;
}

} // namespace kelmora
