#pragma once
// The position and size fields every fine-tune panel shows: X, Y, width and height of the selection's
// box in the document's unit, the angle where the selection has one (pictures), a lock that keeps the
// proportions, and the six Align buttons. A panel adds it with one line:
//
//     column()->addWidget(new PositionSizeBox(target_.workbench, this));
//
// and the panel's rebuild shows the selection in it (FineTunePanel::rebuild). A typed value is read
// as the page setup reads lengths, with or without a unit; a change is one undo step, and a value
// that does not read says so under the fields and changes nothing.

#include "arrange/ArrangeGeometry.h"

#include <QTimer>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kelmora {

class Workbench;

class PositionSizeBox : public QWidget {
    Q_OBJECT
public:
    enum Field { X, Y, Width, Height, Angle, FieldCount };

    PositionSizeBox(Workbench& workbench, QWidget* parent);

    // Shows the active document's selection (empty, disabled fields without one). A field being
    // typed in keeps its text.
    void refresh();

    QLineEdit* field(Field which) const { return fields_[which]; }
    QCheckBox* proportionsLock() const { return lock_; }
    QLabel* errorLabel() const { return error_; }
    QToolButton* alignButton(AlignEdge edge) const { return alignButtons_[std::size_t(edge)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fieldEdited(Field which);
    void showError(const QString& text);

    Workbench& workbench_;
    std::array<QLineEdit*, FieldCount> fields_{};
    std::array<QLabel*, FieldCount> labels_{};
    std::array<QToolButton*, 6> alignButtons_{};
    QCheckBox* lock_;
    QLabel* error_;
    // The selection also changes by the mouse and the keys, which rebuild no panel: the fields look
    // again while they are shown.
    QTimer follow_;
};

} // namespace kelmora
