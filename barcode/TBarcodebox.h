#pragma once
// The barcode's fine-tune panel: its type, data (with the library's reason when the type cannot hold
// it), human-readable text, quiet zone, error correction and size where the type has them, and the
// colours of bars and background, and the quarter turns (any angle is typed into the position box). In the
// barcode tool it sets the next barcode; with barcodes selected each choice is one undo step on them.

#include "finetune/FineTunePanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kelmora {

class ColourList;

class TBarcodebox : public FineTunePanel {
    Q_OBJECT
public:
    TBarcodebox(FineTuneShared& target, QWidget* parent);

    QComboBox* typeList() const { return type_; }
    QPlainTextEdit* dataEdit() const { return data_; }
    QPushButton* applyButton() const { return applyData_; }
    QLabel* reasonLabel() const { return reason_; }
    QCheckBox* showTextBox() const { return showText_; }
    QCheckBox* quietZoneBox() const { return quietZone_; }
    QToolButton* rotateLeftButton() const { return rotateLeft_; }
    QToolButton* rotateRightButton() const { return rotateRight_; }
    QLabel* turnHint() const { return turnHint_; }

protected:
    void build() override;

private:
    // The barcode the panel shows: the first selected one, or none (then the next barcode's settings).
    const itemRec_t* shownBarcode() const;
    void showOptionsOf(int typeRow);

    QComboBox* type_;
    QPlainTextEdit* data_;
    QPushButton* applyData_;
    QLabel* reason_;
    QCheckBox* showText_;
    QCheckBox* quietZone_;
    QLabel* eccLabel_;
    QComboBox* ecc_;
    QLabel* sizeLabel_;
    QSpinBox* size_;
    ColourList* bars_;
    ColourList* background_;
    QToolButton* rotateLeft_ = nullptr;
    QToolButton* rotateRight_ = nullptr;
    QLabel* turnHint_;
};

} // namespace kelmora
