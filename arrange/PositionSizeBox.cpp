/*
 * Builds a grid of five line edits with labels, the proportions check box, a hidden error label
 * and six Align buttons, and keeps them in step with the active document's selection. refresh
 * reads selectionGeometry and writes the field texts; it runs at construction, after each Align
 * click, after each field edit, on Escape, and every kFollowMs while the box is visible. A
 * finished edit calls fieldEdited, which reads the text as a length or an angle, reports text that
 * does not read, and otherwise hands the value to moveSelectionTo, resizeSelection or
 * turnSelectedItems. Each line edit's modified flag is what tells typed text from shown values.
 */
#include "arrange/PositionSizeBox.h"

#include "arrange/ArrangeCommands.h"
#include "arrange/PositionSize.h"
#include "core/ItemRecord.h"
#include "core/Modes.h"
#include "resources/ArrangeStrings.h"
#include "settings/QtText.h"
#include "shell/EditContext.h"
#include "shell/Workbench.h"
#include "shell/ScreenPixmap.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kelmora {

namespace {

// Interval of the follow timer, in milliseconds.
constexpr int kFollowMs = 300;

// An Align button's picture: the edge (or centre line) and two bars lined up on it.
QIcon alignIcon(AlignEdge edge) {
    QPixmap pixmap = screenPixmap(QSize(20, 20));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Left, Centre and Right draw horizontal bars beside a vertical line; the other three use the
    // same numbers with x and y swapped.
    const bool across = edge == AlignEdge::Left || edge == AlignEdge::Centre || edge == AlignEdge::Right;
    // Positions along the axis of the two bars (lengths 12 and 7) for each edge.
    auto bar = [&](int offset, int length, int lane) {
        return across ? QRect(offset, lane, length, 4) : QRect(lane, offset, 4, length);
    };
    int line = 0;
    std::array<int, 2> starts{};
    // The bars are 12 and 7 long. Left and Top start both at 3, beside a line at 2; Centre and
    // Middle start at 4 and 7, so the bars span 4..16 and 7..14 around the line at 10; Right and
    // Bottom start at 5 and 10, so both end at 17, where the line is.
    switch (edge) {
    case AlignEdge::Left:
    case AlignEdge::Top: line = 2; starts = {3, 3}; break;
    case AlignEdge::Centre:
    case AlignEdge::Middle: line = 10; starts = {4, 7}; break;
    case AlignEdge::Right:
    case AlignEdge::Bottom: line = 17; starts = {5, 10}; break;
    }
    painter.fillRect(bar(starts[0], 12, 4), QColor(70, 110, 180));
    painter.fillRect(bar(starts[1], 7, 12), QColor(70, 110, 180));
    painter.setPen(QPen(Qt::black, 1));
    if (across)
        painter.drawLine(line, 1, line, 18);
    else
        painter.drawLine(1, line, 18, line);
    return QIcon(pixmap);
}

} // namespace

PositionSizeBox::PositionSizeBox(Workbench& workbench, QWidget* parent)
    : QWidget(parent), workbench_(workbench), lock_(new QCheckBox(uiText(arrangestr::KeepProportions), this)),
      error_(new QLabel(this)) {
    using namespace arrangestr;
    setObjectName(QStringLiteral("PositionSizeBox"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(uiText(PositionAndSize)), this));
    auto* grid = new QGridLayout;
    const std::array<Str, FieldCount> names{FieldX, FieldY, FieldWidth, FieldHeight, FieldAngle};
    for (int i = 0; i < FieldCount; ++i) {
        labels_[std::size_t(i)] = new QLabel(uiText(names[std::size_t(i)]), this);
        auto* edit = new QLineEdit(this);
        edit->setAccessibleName(uiText(names[std::size_t(i)]));
        edit->setMinimumWidth(40);
        fields_[std::size_t(i)] = edit;
        // Two fields to a row: X and Y in row 0, Width and Height in row 1, Angle alone in row 2
        // with the lock beside it in columns 2 and 3.
        const int row = i / 2, pair = i % 2;
        grid->addWidget(labels_[std::size_t(i)], row, pair * 2);
        grid->addWidget(edit, row, pair * 2 + 1);
        const auto which = Field(i);
        // editingFinished fires on Return and on leaving the field; fieldEdited acts only if the
        // text was modified.
        connect(edit, &QLineEdit::editingFinished, this, [this, which] { fieldEdited(which); });
        // The filter catches Escape in each field.
        edit->installEventFilter(this);
    }
    grid->addWidget(lock_, 2, 2, 1, 2);
    column->addLayout(grid);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #b00000"));
    error_->hide();
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    const std::array<Str, 6> hints{AlignLeft, AlignCentre, AlignRight, AlignTop, AlignMiddle, AlignBottom};
    for (int i = 0; i < 6; ++i) {
        // AlignEdge(i) relies on the enum order Left, Centre, Right, Top, Middle, Bottom matching
        // the order of hints.
        const auto edge = AlignEdge(i);
        auto* button = new QToolButton(this);
        button->setIcon(alignIcon(edge));
        button->setToolTip(uiText(MenuAlign) + QStringLiteral(": ") + uiText(hints[std::size_t(i)]));
        button->setAccessibleName(button->toolTip());
        alignButtons_[std::size_t(i)] = button;
        buttons->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, edge] {
            runOnActive(workbench_, [edge](EditContext& w) { return alignWindow(w, edge); });
            // Shows the aligned box at once rather than at the next timer tick.
            refresh();
        });
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    follow_.setInterval(kFollowMs);
    // While the box is hidden the tick does nothing, but the timer keeps running.
    connect(&follow_, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });
    follow_.start();
    refresh();
}

void PositionSizeBox::refresh() {
    // Outside selection modes no document is read, so the fields empty and the whole box is
    // disabled.
    EditContext* window = isSelectionMode(workbench_.mode()) ? workbench_.activeDocument() : nullptr;
    SelectionGeometry geometry;
    if (window)
        geometry = selectionGeometry(window->document());
    setEnabled(geometry.any);
    const itemRec_t* header = window ? window->document().header() : nullptr;
    // Lengths are shown with units 1 when the document has no header.
    const std::int32_t units = header ? header->header.units : 1;
    const ScreenResolution screen = window ? window->document().screen() : ScreenResolution{};
    const Rect& b = geometry.box;
    const std::array<QString, FieldCount> texts{
        geometry.any ? lengthFieldText(b.left, units, screen, true) : QString(),
        geometry.any ? lengthFieldText(b.top, units, screen, false) : QString(),
        geometry.any ? lengthFieldText(b.right - b.left, units, screen, true) : QString(),
        geometry.any ? lengthFieldText(b.bottom - b.top, units, screen, false) : QString(),
        geometry.angleDegrees ? QString::number(*geometry.angleDegrees, 'f', 1) : QString()};
    for (int i = 0; i < FieldCount; ++i) {
        QLineEdit* edit = fields_[std::size_t(i)];
        // Setting a text drops the field's selection and caret, so a field is written only when its
        // value changed: the follow timer would otherwise undo a Ctrl+A or Shift+Home within moments.
        if ((!edit->hasFocus() || !edit->isModified()) && edit->text() != texts[std::size_t(i)])
            edit->setText(texts[std::size_t(i)]);
    }
    // The angle row shows only when every selected non-group item is a picture or barcode.
    const bool angle = geometry.any && geometry.anglesApply;
    labels_[Angle]->setVisible(angle);
    fields_[Angle]->setVisible(angle);
}

bool PositionSizeBox::eventFilter(QObject* watched, QEvent* event) {
    // Escape takes back what was typed: the field shows the selection's value again and keeps the
    // keyboard, where the user sees it.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Clearing the modified flag lets refresh overwrite the typed text; returning true keeps
        // the Escape from going further.
        edit->setModified(false);
        showError({});
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PositionSizeBox::showError(const QString& text) {
    error_->setText(text);
    // An empty text hides the label, so showError({}) clears the message.
    error_->setVisible(!text.isEmpty());
}

void PositionSizeBox::fieldEdited(Field which) {
    QLineEdit* edit = fields_[which];
    // Nothing typed since the last read: Return or leaving the field does nothing.
    if (!edit->isModified())
        return;
    // Cleared before any outcome, so a second editingFinished for the same text does nothing and
    // refresh may write the field again.
    edit->setModified(false);
    EditContext* window = isSelectionMode(workbench_.mode()) ? workbench_.activeDocument() : nullptr;
    if (!window)
        return;
    ItemList& document = window->document();
    // The box is read afresh, not from the fields, which are not rewritten while typed in.
    const SelectionGeometry geometry = selectionGeometry(document);
    if (!geometry.any)
        return;
    const itemRec_t* header = document.header();
    const std::int32_t units = header ? header->header.units : 1;
    const ScreenResolution screen = document.screen();
    const Rect& b = geometry.box;
    const EditHooks& hooks = window->editHooks();
    bool changed = false;
    if (which == Angle) {
        const std::optional<double> degrees = parseTypedAngle(edit->text());
        // An unreadable text shows the error, and refresh puts the selection's value back in the
        // field.
        if (!degrees) {
            showError(uiText(arrangestr::NotAnAngle));
            refresh();
            return;
        }
        changed = turnSelectedItems(document, *degrees, hooks);
    } else {
        const bool horizontal = which == X || which == Width;
        const std::optional<double> value = parseTypedLength(edit->text(), units, screen, horizontal);
        if (!value) {
            showError(uiText(arrangestr::NotALength));
            refresh();
            return;
        }
        // A size must round to at least one pixel: 0.4 rounds to 0 and is refused.
        if ((which == Width || which == Height) && !(roundHalfEven(*value) > 0)) {
            showError(uiText(arrangestr::SizeTooSmall));
            refresh();
            return;
        }
        const double width = b.right - b.left, height = b.bottom - b.top;
        switch (which) {
        // X moves only across; the box's current top stays.
        case X: changed = moveSelectionTo(document, {roundHalfEven(*value), b.top}, hooks); break;
        case Y: changed = moveSelectionTo(document, {b.left, roundHalfEven(*value)}, hooks); break;
        case Width: {
            // With the lock, height follows the width's ratio: a 200 x 100 box typed to width 50
            // becomes 50 x 25. The derived side never drops below 1, and a box of zero width keeps
            // its height.
            const double newHeight = lock_->isChecked() && width > 0 ? height * *value / width : height;
            changed = resizeSelection(document, *value, std::max(1.0, newHeight), screen, hooks);
            break;
        }
        case Height: {
            const double newWidth = lock_->isChecked() && height > 0 ? width * *value / height : width;
            changed = resizeSelection(document, std::max(1.0, newWidth), *value, screen, hooks);
            break;
        }
        default: break;
        }
    }
    // A readable value clears the error even when nothing changed.
    showError({});
    if (changed) {
        // Only a real change marks the document edited, repaints it and tells the workbench.
        window->documentEdited();
        window->repaintAll();
        workbench_.selectionEdited();
    }
    refresh();
}

} // namespace kelmora
