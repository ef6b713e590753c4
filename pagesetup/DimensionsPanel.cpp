/*
 * Keeps its own pageset_t copy and edits the record of the unit in use through record(). The
 * constructor lays out the rows area, Quick select, the orientation buttons and the unit list,
 * then fill() builds the dimension rows for the type and unit and loads every control from setup_.
 * Each user handler stores into setup_, refreshes the controls that depend on the change, and
 * emits changed. filling_ is raised while the panel writes its own controls, so that the handlers
 * ignore the signals caused by that writing.
 */
#include "pagesetup/DimensionsPanel.h"

#include "settings/QtText.h"
#include "pagesetup/DesignTypes.h"
#include "pagesetup/PageSetupSession.h"
#include "pagesetup/QuickSelect.h"
#include "shell/ScreenPixmap.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelmora {

namespace {

// The small picture of a sheet beside Portrait (upright) and Landscape (lying), its corner turned down.
QPixmap sheetPicture(bool lying) {
    // A lying sheet swaps the width and height; the icon sizes set in the constructor match these
    // two sizes.
    const QSize size = lying ? QSize(22, 16) : QSize(16, 22);
    QPixmap picture = screenPixmap(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset puts the one-pixel antialiased pen on pixel centres, so the edges stay
    // sharp instead of spreading over two pixels.
    const QRectF page(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const double corner = 5;
    QPolygonF outline;
    // The outline cuts the top-right corner diagonally, `corner` pixels each way; the two lines
    // drawn after it outline the turned-down flap.
    outline << page.topLeft() << QPointF(page.right() - corner, page.top())
            << QPointF(page.right(), page.top() + corner) << page.bottomRight() << page.bottomLeft();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    p.drawLine(QPointF(page.right() - corner, page.top()), QPointF(page.right() - corner, page.top() + corner));
    p.drawLine(QPointF(page.right() - corner, page.top() + corner), QPointF(page.right(), page.top() + corner));
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    // Grey lines three pixels apart stand for text. For the upright sheet (top 0.5, bottom 21.5)
    // they fall at y = 6.5, 9.5, 12.5, 15.5 and 18.5, stopping before 19.5.
    for (double y = page.top() + 6; y < page.bottom() - 2; y += 3)
        p.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
    return picture;
}

bool isFold(int field) {
    return field == fieldRowFold || field == fieldColumnFold;
}

} // namespace

TPagedim::TPagedim(const pageset_t& setup, DesignType type, QWidget* parent)
    : QWidget(parent), setup_(setup), type_(type), rowsArea_(new QWidget(this)), grid_(new QGridLayout(rowsArea_)),
      quickSelect_(new QComboBox(this)), portrait_(new QRadioButton(uiText(Str::OrientationPortrait), this)),
      landscape_(new QRadioButton(uiText(Str::OrientationLandscape), this)), units_(new QComboBox(this)) {
    // The unit list index (unit - 1) and the dimension rows depend on a valid unit, so a stored
    // unit outside the known ones falls back to inches.
    if (!isMeasuringUnit(setup_.MeasuringUnit))
        setup_.MeasuringUnit = unitInches;
    auto* layout = new QVBoxLayout(this);
    // Two columns of equal width, the right one 16 pixels beyond the left.
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(16);
    grid_->setColumnStretch(0, 1);
    grid_->setColumnStretch(1, 1);
    layout->addWidget(rowsArea_);

    layout->addWidget(new QLabel(uiText(Str::PageSetupQuickSelect), this));
    quickSelect_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    quickSelect_->setMinimumContentsLength(24);
    layout->addWidget(quickSelect_);

    auto* orientation = new QHBoxLayout;
    // One orientation of two: drawn as radio buttons, while a click on the chosen one still turns
    // the sheet, as it always has, so Qt's own exclusive rule stays off.
    portrait_->setAutoExclusive(false);
    landscape_->setAutoExclusive(false);
    portrait_->setIcon(sheetPicture(false));
    landscape_->setIcon(sheetPicture(true));
    portrait_->setIconSize(QSize(16, 22));
    landscape_->setIconSize(QSize(22, 16));
    orientation->addWidget(portrait_);
    orientation->addSpacing(16);
    orientation->addWidget(landscape_);
    orientation->addStretch(1);
    layout->addLayout(orientation);

    layout->addWidget(new QLabel(uiText(Str::PageSetupMeasuringUnits), this));
    // Items are added in unit order, so a combo index is the unit - 1; fill() and unitChosen rely
    // on this.
    for (std::int32_t unit = unitPixels; unit <= unitInches; ++unit)
        units_->addItem(uiText(measuringUnitName(unit)));
    layout->addWidget(units_);
    layout->addStretch(1);

    // activated() and clicked() come from the user only; the panel's own filling never runs them.
    connect(quickSelect_, &QComboBox::activated, this, &TPagedim::presetChosen);
    connect(units_, &QComboBox::activated, this, &TPagedim::unitChosen);
    connect(portrait_, &QRadioButton::clicked, this,
            [this](bool checked) { orientationClicked(checked ? orientationPortrait : orientationLandscape); });
    connect(landscape_, &QRadioButton::clicked, this,
            [this](bool checked) { orientationClicked(checked ? orientationLandscape : orientationPortrait); });
    // fill() runs last because it needs every control created above.
    fill();
}

QLineEdit* TPagedim::box(int field) const {
    const auto it = boxes_.find(field);
    return it == boxes_.end() ? nullptr : it->second;
}

QCheckBox* TPagedim::foldBox(int field) const {
    const auto it = folds_.find(field);
    return it == folds_.end() ? nullptr : it->second;
}

QLabel* TPagedim::caption(int field) const {
    const auto it = captions_.find(field);
    return it == captions_.end() ? nullptr : it->second;
}

void TPagedim::buildRows() {
    // The rows are rebuilt from scratch. Deleting the old widgets takes them out of the grid, and
    // clearing the maps makes box(), foldBox() and caption() return null for fields the new layout
    // lacks.
    for (auto& [field, widget] : boxes_)
        delete widget;
    for (auto& [field, widget] : folds_)
        delete widget;
    for (auto& [field, widget] : captions_)
        delete widget;
    boxes_.clear();
    folds_.clear();
    captions_.clear();

    const std::vector<DimensionRow> rows = dimensionRows(type_, setup_.MeasuringUnit);
    // Each DimensionRow uses two grid rows: the captions go on row 2i and the boxes on row 2i + 1,
    // the left box in column 0 and the right one in column 1. For example, the third row (i = 2)
    // uses grid rows 4 and 5. A fold check box carries its own text and sits on the box row.
    for (int i = 0; i < int(rows.size()); ++i) {
        int column = 0;
        for (const DimensionBox& b : {rows[std::size_t(i)].left, rows[std::size_t(i)].right}) {
            const int field = b.field;
            if (isFold(field)) {
                auto* fold = new QCheckBox(uiText(b.caption), rowsArea_);
                folds_[field] = fold;
                grid_->addWidget(fold, 2 * i + 1, column);
                connect(fold, &QCheckBox::clicked, this, [this, field](bool checked) { foldClicked(field, checked); });
            } else {
                auto* caption = new QLabel(uiText(b.caption), rowsArea_);
                auto* box = new QLineEdit(rowsArea_);
                // This is the same limit that storing and filling apply, so a typed text and a
                // stored text are capped alike.
                box->setMaxLength(kMaxDimensionTextLength);
                captions_[field] = caption;
                boxes_[field] = box;
                grid_->addWidget(caption, 2 * i, column);
                grid_->addWidget(box, 2 * i + 1, column);
                // textEdited comes only from typing, not from setText, so filling the boxes does
                // not reach textTyped.
                connect(box, &QLineEdit::textEdited, this,
                        [this, field](const QString& text) { textTyped(field, text); });
            }
            ++column;
        }
    }
}

void TPagedim::fill() {
    // filling_ stays raised across both steps; fillBoxes leaves it raised because it restores the
    // value it found.
    filling_ = true;
    buildRows();
    units_->setCurrentIndex(setup_.MeasuringUnit - 1);
    fillBoxes();
    filling_ = false;
}

void TPagedim::fillBoxes() {
    // The old value is saved and restored, so a call made inside fill() does not clear the flag
    // before fill() itself does.
    const bool wasFilling = filling_;
    filling_ = true;
    const miry_t& r = record();
    for (auto& [field, box] : boxes_)
        box->setText(r.text(field).left(kMaxDimensionTextLength));
    if (QCheckBox* fold = foldBox(fieldRowFold))
        fold->setChecked(r.rowFold != 0);
    if (QCheckBox* fold = foldBox(fieldColumnFold))
        fold->setChecked(r.columnFold != 0);
    portrait_->setChecked(setup_.Orientation == orientationPortrait);
    // Any orientation value other than portrait is shown as Landscape.
    landscape_->setChecked(setup_.Orientation != orientationPortrait);
    // The list depends on the unit, the type and the stored quick select, any of which may have
    // changed, so it is rebuilt each time; list.selected marks the current entry.
    const QuickSelectList list = buildQuickSelectList(setup_.MeasuringUnit, type_, r.quickSelect);
    quickSelect_->clear();
    quickSelect_->addItems(list.labels);
    quickSelect_->setCurrentIndex(list.selected);
    filling_ = wasFilling;
}

void TPagedim::showPreset() {
    filling_ = true;
    const int index = record().quickSelect;
    // Only the selection moves, not the list. An index outside the list clears the selection (-1).
    quickSelect_->setCurrentIndex(index >= 0 && index < quickSelect_->count() ? index : -1);
    filling_ = false;
}

void TPagedim::textTyped(int field, const QString& text) {
    if (filling_)
        return;
    // The text goes into the record of the unit in use, and recognizePreset runs before showPreset
    // reads record().quickSelect, so Quick select reflects the new values.
    record().text(field) = text.left(kMaxDimensionTextLength);
    recognizePreset(setup_, type_);
    showPreset();
    emit changed();
}

void TPagedim::foldClicked(int field, bool checked) {
    if (filling_)
        return;
    (field == fieldRowFold ? record().rowFold : record().columnFold) = checked ? 1 : 0;
    recognizePreset(setup_, type_);
    showPreset();
    emit changed();
}

void TPagedim::orientationClicked(std::int32_t orientation) {
    if (filling_)
        return;
    // fillBoxes reloads every box, the folds and both buttons after the swap, which also resets
    // the checks that the click toggled.
    swapOrientation(setup_, orientation);
    recognizePreset(setup_, type_);
    fillBoxes();
    emit changed();
}

void TPagedim::unitChosen(int index) {
    if (filling_ || !isMeasuringUnit(index + 1))
        return;
    // Changing the unit changes which rows are shown, so fill() rebuilds them rather than only
    // refilling their contents.
    setup_.MeasuringUnit = index + 1;
    fill();
    emit changed();
}

void TPagedim::presetChosen(int index) {
    if (filling_)
        return;
    // applyQuickSelect writes the chosen entry into setup_; fillBoxes then shows the new values
    // and rebuilds the list around the new selection.
    applyQuickSelect(setup_, type_, index);
    fillBoxes();
    emit changed();
}

} // namespace kelmora
