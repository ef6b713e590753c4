/*
 * Builds the barcode fine-tune panel and keeps its controls in step with the document. The
 * constructor lays out the controls and connects each one to apply(), handing it a setter lambda
 * that carries the chosen value. build() reads values back into the controls, from the first
 * selected barcode or else from the next-barcode settings. Before it sets the error-correction and
 * size values, it calls showOptionsOf so that those controls match the current type. For a shown
 * barcode it also encodes the symbol again, so the library's reason for a failure can be
 * displayed.
 */
#include "barcode/TBarcodebox.h"

#include "arrange/PositionSizeBox.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeSetters.h"
#include "barcode/BarcodeSymbol.h"
#include "core/BarcodeTurn.h"
#include "core/ListQueries.h"
#include "customize/CustomListWidgets.h"
#include "settings/QtText.h"
#include "shell/EditContext.h"
#include "shell/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace kelmora {

namespace {

// Matches by address, so `type` must point into barcodeTypes() itself; a null or foreign pointer
// gives -1, and setCurrentIndex(-1) then leaves the type list with no current item.
int rowOfType(const BarcodeType* type) {
    const auto& types = barcodeTypes();
    for (std::size_t i = 0; i < types.size(); ++i)
        if (&types[i] == type)
            return int(i);
    return -1;
}

} // namespace

TBarcodebox::TBarcodebox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Barcodebox, parent), type_(new QComboBox(this)), data_(new QPlainTextEdit(this)),
      applyData_(new QPushButton(uiText(Str::BarcodeApplyData), this)), reason_(new QLabel(this)),
      showText_(new QCheckBox(uiText(Str::BarcodeShowText), this)),
      quietZone_(new QCheckBox(uiText(Str::BarcodeQuietZone), this)), eccLabel_(new QLabel(uiText(Str::BarcodeEcc), this)),
      ecc_(new QComboBox(this)), sizeLabel_(new QLabel(uiText(Str::BarcodeSize), this)), size_(new QSpinBox(this)),
      bars_(ownList(new ColourList(params(), ColourListKind::Colours, this))),
      background_(ownList(new ColourList(params(), ColourListKind::Colours, this))), turnHint_(new QLabel(this)) {
    setObjectName(QStringLiteral("Barcodebox"));
    // Rows follow barcodeTypes() order, so a row number is also an index into that list; the
    // activated handler and rowOfType both depend on this.
    for (const BarcodeType& type : barcodeTypes())
        type_->addItem(QString::fromStdString(type.title));
    type_->setMaxVisibleItems(16);
    data_->setTabChangesFocus(true);
    data_->setMaximumHeight(90);
    reason_->setWordWrap(true);
    reason_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Zero shows the automatic text instead of a number, because showOptionsOf always starts the
    // size range at 0.
    size_->setSpecialValueText(uiText(Str::BarcodeAutomatic));

    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(uiText(Str::BarcodeType), type_);
    form->addRow(uiText(Str::BarcodeData), data_);
    form->addRow(applyData_);
    form->addRow(reason_);
    form->addRow(showText_);
    form->addRow(quietZone_);
    form->addRow(eccLabel_, ecc_);
    form->addRow(sizeLabel_, size_);
    form->addRow(uiText(Str::BarcodeBars), bars_);
    form->addRow(uiText(Str::BarcodeBackground), background_);
    column()->addLayout(form);
    auto* turns = new QHBoxLayout;
    rotateLeft_ = addButton(turns, QString(QChar(0x21BA)), Str::FtRotateLeft);
    rotateRight_ = addButton(turns, QString(QChar(0x21BB)), Str::FtRotateRight);
    turns->addStretch(1);
    column()->addLayout(turns);
    turnHint_->setWordWrap(true);
    turnHint_->setText(uiText(Str::BarcodeSmoothTurn));
    column()->addWidget(turnHint_);
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);

    connect(type_, &QComboBox::activated, this, [this](int row) {
        // Rejects -1 and any row beyond the type list before indexing into it.
        if (row < 0 || std::size_t(row) >= barcodeTypes().size())
            return;
        const BarcodeType& type = barcodeTypes()[std::size_t(row)];
        apply([&type](SetterScope& s) { return setBarcodeType(s, type); });
    });
    // The left button passes +90 degrees and the right button passes -90 to the same setter.
    for (const auto& [button, degrees] : {std::pair{rotateLeft_, 90.0}, std::pair{rotateRight_, -90.0}})
        connect(button, &QToolButton::clicked, this,
                [this, degrees] { apply([degrees](SetterScope& s) { return turnBarcodesBy(s, degrees); }); });
    connect(applyData_, &QPushButton::clicked, this, [this] {
        // The text is read only when the apply button is pressed, so typing alone changes nothing.
        const std::u16string data = data_->toPlainText().toStdU16String();
        apply([&data](SetterScope& s) { return setBarcodeData(s, data); });
    });
    connect(showText_, &QCheckBox::toggled, this, [this](bool on) {
        // The box means "shown", but the stored flag means hidden, so the value is inverted.
        apply([on](SetterScope& s) { return setBarcodeFlag(s, barcodeHideText, !on); });
    });
    connect(quietZone_, &QCheckBox::toggled, this, [this](bool on) {
        apply([on](SetterScope& s) { return setBarcodeFlag(s, barcodeQuietZones, on); });
    });
    connect(ecc_, &QComboBox::activated, this, [this](int row) {
        apply([row](SetterScope& s) { return setBarcodeEcc(s, row); });
    });
    connect(size_, &QSpinBox::valueChanged, this, [this](int size) {
        apply([size](SetterScope& s) { return setBarcodeSize(s, size); });
    });
    // Bars and background are always set together, and only when both lists resolve their current
    // entry to a colour; otherwise the activation does nothing.
    const auto colours = [this] {
        const std::optional<Colour> bars = bars_->colourAt(bars_->currentIndex());
        const std::optional<Colour> paper = background_->colourAt(background_->currentIndex());
        if (!bars || !paper)
            return;
        apply([&](SetterScope& s) { return setBarcodeColours(s, *bars, *paper); });
    };
    connect(bars_, &QComboBox::activated, this, colours);
    connect(background_, &QComboBox::activated, this, colours);
}

const itemRec_t* TBarcodebox::shownBarcode() const {
    // Outside selected mode, or with no active document, the panel shows the next barcode instead.
    if (!inSelectedMode())
        return nullptr;
    EditContext* window = target_.workbench.activeDocument();
    return window ? firstSelectedBarcode(window->document()) : nullptr;
}

void TBarcodebox::showOptionsOf(int typeRow) {
    // An out-of-range row such as -1 yields no type: the error-correction row is hidden and the
    // size range becomes 0 to 0.
    const BarcodeType* type =
        typeRow >= 0 && std::size_t(typeRow) < barcodeTypes().size() ? &barcodeTypes()[std::size_t(typeRow)] : nullptr;
    const int levels = type ? type->eccLevels : 0;
    ecc_->clear();
    // Row 0 is always automatic, so row n stands for level n.
    ecc_->addItem(uiText(Str::BarcodeAutomatic));
    for (int level = 1; level <= levels; ++level)
        ecc_->addItem(type && type->name == "qr" ? QString("LMQH").mid(level - 1, 1) : QString::number(level));
    showRow(eccLabel_, ecc_, levels > 0);
    size_->setRange(0, type ? type->sizes : 0);
    showRow(sizeLabel_, size_, type && type->sizes > 0);
}

void TBarcodebox::build() {
    titleLabel()->setText(uiText(Str::PanelBarcode));
    const itemRec_t* item = shownBarcode();
    const NextBarcode& next = nextBarcode();
    const BarcodeType* type = item ? barcodeTypeOf(item->body.barcodeSymbology, item->body.barcodeVariant)
                                   : barcodeTypeByName(next.type);
    const int row = rowOfType(type);
    type_->setCurrentIndex(row);
    // Must run before the ecc and size values are set, because clear() and setRange() would
    // discard or clamp those values.
    showOptionsOf(row);
    std::u16string data;
    if (item)
        data = getText(*item);
    else
        data = next.data.empty() && type ? sampleBarcodeData(*type) : next.data;
    data_->setPlainText(QString::fromStdU16String(data));
    const std::uint8_t flags = item ? item->body.barcodeFlags : next.flags;
    showText_->setChecked(!(flags & barcodeHideText));
    quietZone_->setChecked(flags & barcodeQuietZones);
    // Clamps a stored level to the last row. For example, a stored 5 with 4 levels (5 rows)
    // becomes index 4.
    ecc_->setCurrentIndex(std::min<int>(item ? item->body.barcodeEcc : next.ecc, ecc_->count() - 1));
    size_->setValue(item ? item->body.barcodeSize : next.size);
    bars_->showColour(item ? item->body.textColor : next.bars);
    background_->showColour(item ? item->body.barcodeBackground : next.background);
    // The library's reason why the data does not make this barcode.
    QString reason;
    if (item) {
        // The encode is done only for a shown barcode; for next settings the reason label stays
        // empty and hidden.
        const auto symbol = encodeBarcode(barcodeOptionsOf(item->body), barcodeEncodedData(*item));
        if (!symbol->ok())
            reason = QString::fromStdString(symbol->reason);
    }
    reason_->setText(reason);
    reason_->setVisible(!reason.isEmpty());
    // A barcode turned off the quarter turns is drawn smoothed.
    turnHint_->setVisible(item && quarterTurns(item->body.rotation) < 0);
}

} // namespace kelmora
