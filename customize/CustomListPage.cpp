/*
 * Shared frame of the Customize pages: a bold title over a fixed-width list of kCustomEntryCount
 * rows, and beside it the guidance label, a name box in an edit area that stays hidden until a row
 * is chosen, and a stretch. Subclasses fill the rows through setRow and answer showRow and
 * nameTyped; rowClicked is the one place that changes current_. The guidance keeps the height of
 * its tallest reserved text, measured again on each resize.
 */
#include "customize/CustomListPage.h"

#include "settings/CustomLists.h"
#include "settings/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

CustomListPage::CustomListPage(Str columnTitle, QWidget* parent)
    : HostPage(parent), form_(nullptr), rows_(new QListWidget(this)), guidance_(new QLabel(this)),
      editArea_(new QWidget(this)), nameBox_(new QLineEdit(editArea_)) {
    auto* layout = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    auto* title = new QLabel(uiText(columnTitle), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    rows_->setMouseTracking(true); // the row under the mouse is highlighted
    rows_->setIconSize(QSize(48, 14));
    rows_->setFixedWidth(190);
    // The rows are made empty up front so that setRow can reach each one by index.
    for (int i = 0; i < kCustomEntryCount; ++i)
        rows_->addItem(QString());
    column->addWidget(rows_, 1);
    layout->addLayout(column);

    auto* right = new QVBoxLayout;
    side_ = right;
    guidance_->setWordWrap(true);
    guidance_->setTextFormat(Qt::RichText);
    guidance_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    right->addWidget(guidance_);
    form_ = new QFormLayout(editArea_);
    nameBox_->setMaxLength(kMaxEntryNameLength);
    form_->addRow(uiText(Str::CustName), nameBox_);
    right->addWidget(editArea_);
    right->addStretch(1);
    layout->addLayout(right, 1);
    editArea_->hide();

    // The edit area follows the highlighted row, whether a click or the arrow keys moved it there:
    // typing always changes the entry the user sees chosen.
    connect(rows_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { rowClicked(rows_->row(item)); });
    // rowClicked sets current_ before it calls setCurrentRow, so the signal that call raises finds
    // row equal to current_, and showRow does not run twice.
    connect(rows_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != current_)
            rowClicked(row);
    });
    // textEdited fires only for the user's typing, not when showRow sets the box's text; the
    // trimmed name is stored and shown in the row, while the box keeps exactly what was typed.
    connect(nameBox_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (current_ < 0)
            return;
        nameTyped(current_, text.trimmed());
        rows_->item(current_)->setText(text.trimmed());
    });
}

void CustomListPage::setRow(int row, const QString& name, const QIcon& sample) {
    QListWidgetItem* item = rows_->item(row);
    item->setText(name);
    item->setIcon(sample);
}

namespace {

QString guidanceHtml(const QString& first, const QString& second, const QString& bold) {
    // The bold phrase is matched in its escaped form, so "A & B" is found as "A &amp; B"; every
    // occurrence of it is bolded.
    QString html = second.toHtmlEscaped();
    if (!bold.isEmpty())
        html.replace(bold.toHtmlEscaped(), QStringLiteral("<b>%1</b>").arg(bold.toHtmlEscaped()));
    return QStringLiteral("<p>%1</p><p>%2</p>").arg(first.toHtmlEscaped(), html);
}

} // namespace

void CustomListPage::setGuidance(const QString& first, const QString& second, const QString& bold) {
    guidance_->setText(guidanceHtml(first, second, bold));
}

void CustomListPage::reserveGuidance(const std::vector<std::pair<QString, QString>>& texts) {
    reserved_.clear();
    for (const auto& [first, second] : texts)
        reserved_.push_back(guidanceHtml(first, second, {}));
    fitGuidance();
}

void CustomListPage::fitGuidance() {
    const int width = guidance_->contentsRect().width();
    // Before the label is laid out its width is 0; a later resize measures again.
    if (reserved_.empty() || width <= 0)
        return;
    // A separate label with the same font and wrapping measures each text without changing the one
    // on screen.
    QLabel measure;
    measure.setFont(guidance_->font());
    measure.setWordWrap(true);
    measure.setTextFormat(Qt::RichText);
    int tallest = 0;
    for (const QString& html : reserved_) {
        measure.setText(html);
        tallest = std::max(tallest, measure.heightForWidth(width));
    }
    guidance_->setMinimumHeight(tallest);
}

void CustomListPage::resizeEvent(QResizeEvent* event) {
    HostPage::resizeEvent(event);
    fitGuidance();
}

void CustomListPage::addBelowEditArea(QWidget* widget) {
    side_->insertWidget(side_->indexOf(editArea_) + 1, widget);
}

void CustomListPage::rowClicked(int row) {
    if (row < 0 || row >= kCustomEntryCount)
        return;
    current_ = row;
    rows_->setCurrentRow(row);
    showRow(row);
    editArea_->show();
}

void CustomListPage::mouseLeftPage() {
    rows_->clearFocus();
}

} // namespace kelmora
