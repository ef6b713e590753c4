#pragma once
// The dimensions panel of the page setup window (TPagedim): the boxes of one design type's layout in
// the unit in use, the Quick select list, Portrait and Landscape, the unit list and the fold boxes. It
// edits its own copy of the type's setup; every change is stored at once and announced, so the window
// redraws the sample.

#include "pagesetup/PageSetupTypes.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QRadioButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace kelmora {

class TPagedim : public QWidget {
    Q_OBJECT
public:
    TPagedim(const pageset_t& setup, DesignType type, QWidget* parent = nullptr);

    const pageset_t& setup() const { return setup_; }
    DesignType designType() const { return type_; }

    // The box that edits dimension text `field` (1..14), the check box of fieldRowFold or
    // fieldColumnFold, and their captions; null when the layout does not show them.
    QLineEdit* box(int field) const;
    QCheckBox* foldBox(int field) const;
    QLabel* caption(int field) const;
    QComboBox* quickSelect() const { return quickSelect_; }
    QComboBox* units() const { return units_; }
    QRadioButton* portrait() const { return portrait_; }
    QRadioButton* landscape() const { return landscape_; }

signals:
    // The setup changed: the sample is out of date.
    void changed();

private:
    void fill();
    void buildRows();
    void fillBoxes();
    void showPreset();
    void textTyped(int field, const QString& text);
    void foldClicked(int field, bool checked);
    void orientationClicked(std::int32_t orientation);
    void unitChosen(int index);
    void presetChosen(int index);
    miry_t& record() { return setup_.unitRecord(setup_.MeasuringUnit); }

    pageset_t setup_;
    DesignType type_;
    // Set while the panel fills its own controls: their change signals are not the user's.
    bool filling_ = false;
    QWidget* rowsArea_;
    QGridLayout* grid_;
    std::map<int, QLineEdit*> boxes_;
    std::map<int, QCheckBox*> folds_;
    std::map<int, QLabel*> captions_;
    QComboBox* quickSelect_;
    QRadioButton* portrait_;
    QRadioButton* landscape_;
    QComboBox* units_;
};

} // namespace kelmora
