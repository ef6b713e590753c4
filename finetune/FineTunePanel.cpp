/*
 * The shared base of the fine-tune side panels: a bold title over a column, an optional pair of
 * tabs each holding a wrapping form, and helpers for labelled rows and buttons. rebuild records
 * the mode, takes a fresh summary of the active document's selection when the mode shows items,
 * and calls the subclass's build() with building_ set, so that list signals fired while filling
 * are dropped by apply and onSelection. Both of those rebuild afterwards, so the panel shows the
 * outcome. Adopted custom lists reload by page code and open their Customize page through the
 * workbench.
 */
#include "finetune/FineTunePanel.h"

#include "arrange/PositionSizeBox.h"

#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "shell/Workbench.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <span>

namespace kelmora {

FineTunePanel::FineTunePanel(FineTuneShared& target, PanelGroup group, QWidget* parent)
    : SidePanel(parent), target_(target), group_(group), column_(new QVBoxLayout(this)), title_(new QLabel(this)) {
    QFont bold = title_->font();
    bold.setBold(true);
    // The title is 1.4 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title_->setFont(bold);
    column_->setContentsMargins(4, 4, 4, 4);
    column_->addWidget(title_);
}

TParams& FineTunePanel::params() const {
    return target_.workbench.params();
}

void FineTunePanel::adoptList(CustomListBox* list) {
    lists_.push_back(list);
    // lists_ keeps these pointers for refreshLists; a list's Customize request opens the page
    // whose code it reports.
    connect(list, &CustomListBox::customizeRequested, this,
            [this](int pageCode) { target_.workbench.openPage(pageCode); });
}

void FineTunePanel::refreshLists(int pageCode) {
    // Only lists of the saved page reload; the rebuild after the hook picks rows against the new
    // entries.
    for (CustomListBox* list : lists_)
        if (list->pageCode() == pageCode)
            list->reload();
    listsReloaded(pageCode);
    rebuild(mode_);
}

void FineTunePanel::addTabs(Str first, Str second) {
    tabs_ = new QTabBar(this);
    tabs_->addTab(uiText(first));
    tabs_->addTab(uiText(second));
    tabs_->setExpanding(true);
    pages_ = new QStackedWidget(this);
    // forms_ has two slots, one page each; before addTabs, form(0) and form(1) return null.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        auto* page = new QWidget(pages_);
        forms_[i] = new QFormLayout(page);
        forms_[i]->setRowWrapPolicy(QFormLayout::WrapAllRows);
        forms_[i]->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        forms_[i]->setContentsMargins(0, 4, 0, 0);
        pages_->addWidget(page);
    }
    column_->addWidget(tabs_);
    column_->addWidget(pages_);
    // openTabs holds 1 or 2 per group; any value but 2 opens the first tab, so the default 1 gives
    // index 0.
    const int open = target_.openTabs[std::size_t(group_)] == 2 ? 1 : 0;
    tabs_->setCurrentIndex(open);
    pages_->setCurrentIndex(open);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        // Stored as index plus one, so a panel of this group made again opens the same tab.
        target_.openTabs[std::size_t(group_)] = index + 1;
    });
}

QLabel* FineTunePanel::addRow(int tab, Str label, QWidget* field) {
    auto* caption = new QLabel(uiText(label), this);
    form(tab)->addRow(caption, field);
    return caption;
}

void FineTunePanel::showRow(QLabel* label, QWidget* field, bool shown) {
    label->setVisible(shown);
    field->setVisible(shown);
}

QToolButton* FineTunePanel::addButton(QBoxLayout* row, const QString& glyph, Str hint) {
    auto* button = new QToolButton(this);
    button->setText(glyph);
    button->setToolTip(uiText(hint));
    button->setAccessibleName(uiText(hint));
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    button->setFont(font);
    button->setAutoRaise(false);
    row->addWidget(button);
    return button;
}

void FineTunePanel::rebuild(int mode) {
    mode_ = mode;
    // The picture panel has no title of its own among the modes' titles: it is a fine-tune panel too.
    const QString title = panelTitleFor(mode);
    title_->setText(title.isEmpty() ? uiText(Str::PanelFineTune) : title);
    // Set before build and cleared only after the position boxes refresh, covering every signal
    // those steps fire.
    building_ = true;
    // Cleared first, so a mode that does not show items keeps no values from an earlier selection.
    summary_ = {};
    if (EditContext* document = showsItems(mode_) ? target_.workbench.activeDocument() : nullptr)
        summary_ = summariseSelection(document->document());
    build();
    for (PositionSizeBox* box : findChildren<PositionSizeBox*>())
        box->refresh();
    building_ = false;
}

EditContext* FineTunePanel::selectionDocument() const {
    return inSelectedMode() ? target_.workbench.activeDocument() : nullptr;
}

void FineTunePanel::apply(const Setter& setter, const std::function<void()>& remember) {
    if (building_)
        return;
    EditContext* document = target_.workbench.activeDocument();
    if (inSelectedMode()) {
        // No document, or nothing selected: the items stay as they are and so do the settings.
        if (!document || document->document().selectedItems().empty())
            return;
        applyToWindow(document, params(), mode_, setter);
    } else {
        // In tool modes the setter runs even when no document is active, and remember runs only
        // after it.
        applyToWindow(document, params(), mode_, setter);
        if (remember)
            remember();
    }
    // Rebuilt after either branch, so the lists show what the setter left.
    rebuild(mode_);
}

void FineTunePanel::onSelection(const std::function<void(EditContext&)>& command) {
    if (building_)
        return;
    EditContext* document = selectionDocument();
    if (!document || document->document().selectedItems().empty())
        return;
    command(*document);
    rebuild(mode_);
}

void FineTunePanel::connectTransformButtons(QToolButton* mirror, QToolButton* flip, QToolButton* rotateLeft,
                                            QToolButton* rotateRight) {
    const std::pair<QToolButton*, SelectionTransform> transforms[] = {
        {mirror, SelectionTransform::Mirror},
        {flip, SelectionTransform::Flip},
        {rotateLeft, SelectionTransform::TurnCounterClockwise},
        {rotateRight, SelectionTransform::TurnClockwise},
    };
    // Each click captures its own transform; onSelection drops it outside selected modes or
    // without a selection.
    for (const auto& [button, transform] : transforms)
        connect(button, &QToolButton::clicked, this,
                [this, transform] { onSelection([transform](EditContext& c) { c.transformSelection(transform); }); });
}

void FineTunePanel::showListRow(QComboBox* list, int row) {
    // Custom lists choose the row themselves; plain lists get their signals blocked so that
    // setting a row does not come back as a choice.
    if (auto* custom = qobject_cast<CustomListBox*>(list)) {
        custom->showRow(row);
        return;
    }
    const QSignalBlocker blocker(list);
    // A row past the end leaves the list with no current entry.
    list->setCurrentIndex(row < list->count() ? row : -1);
}

int FineTunePanel::rowOfWeight(const WeightList& list, double weight) {
    for (int row = 0; row < list.count(); ++row) {
        // The none row is skipped so a weight never matches it; the first row within
        // kWeightTolerance wins.
        if (list.isNoneRow(row))
            continue;
        if (const auto value = list.weightAt(row); value && std::abs(*value - weight) <= kWeightTolerance)
            return row;
    }
    return -1;
}

int FineTunePanel::rowOfAngle(const AngleList& list, double angle) {
    // Angles use the same tolerance as weights.
    for (int row = 0; row < list.count(); ++row)
        if (const auto value = list.angleAt(row); value && std::abs(*value - angle) <= kWeightTolerance)
            return row;
    return -1;
}

int FineTunePanel::rowOfShadow(const ShadowList& list, ShadowValue shadow) {
    for (int row = 0; row < list.count(); ++row)
        if (const auto value = list.shadowAt(row);
            value && value->elevation == shadow.elevation && value->fade == shadow.fade &&
            value->lightness == shadow.lightness)
            return row;
    return -1;
}

namespace {

QComboBox* makeNamedValueList(QWidget* parent, std::span<const NamedValue> values) {
    auto* list = new QComboBox(parent);
    for (const NamedValue& value : values)
        list->addItem(uiText(value.name));
    return list;
}

} // namespace

QComboBox* makeSurfaceList(QWidget* parent) {
    return makeNamedValueList(parent, kSurfaces);
}

QComboBox* makeCornersList(QWidget* parent) {
    return makeNamedValueList(parent, kPictureCorners);
}

int rowOfCorners(double radiusMm) {
    for (std::size_t i = 0; i < kPictureCorners.size(); ++i)
        if (std::abs(kPictureCorners[i].value - radiusMm) < 0.005)
            return int(i);
    return -1;
}

int rowOfSurface(std::int32_t surface) {
    for (std::size_t i = 0; i < kSurfaces.size(); ++i)
        if (std::int32_t(kSurfaces[i].value) == surface)
            return int(i);
    return -1;
}

} // namespace kelmora
