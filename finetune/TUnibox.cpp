/*
 * The panel for a selection of several kinds. It has transform buttons, colour, fill and outline
 * lists whose choices run a setter through apply, and two rich-text links that join or split
 * through onSelection. build shows the summary's common values, hides the fill and outline rows
 * unless lines or shapes are selected, and makes each link active only when its action applies.
 * showLink keeps that state in an "active" property, which the click handlers check before acting.
 */
#include "finetune/TUnibox.h"

#include "arrange/PositionSizeBox.h"

#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "finetune/PropertySetters.h"
#include "settings/QtText.h"
#include "shell/Workbench.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace kelmora {

TUnibox::TUnibox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Unibox, parent),
      colour_(ownList(new ColourList(params(), ColourListKind::Colours, this))),
      fill_(ownList(new ColourList(params(), ColourListKind::Fills, this))),
      outline_(ownList(new WeightList(params(), WeightList::Kind::Line, this))), join_(new QLabel(this)),
      split_(new QLabel(this)) {
    setObjectName(QStringLiteral("Unibox"));
    auto* row = new QHBoxLayout;
    mirror_ = addButton(row, QString(QChar(0x21C6)), Str::FtMirror);
    flip_ = addButton(row, QString(QChar(0x21C5)), Str::FtFlip);
    rotateLeft_ = addButton(row, QString(QChar(0x21BA)), Str::FtRotateLeft);
    rotateRight_ = addButton(row, QString(QChar(0x21BB)), Str::FtRotateRight);
    row->addStretch(1);
    column()->addLayout(row);
    auto* lists = new QFormLayout;
    lists->setRowWrapPolicy(QFormLayout::WrapAllRows);
    lists->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lists->addRow(new QLabel(uiText(Str::FtColor), this), colour_);
    fillLabel_ = new QLabel(uiText(Str::FtFillColor), this);
    lists->addRow(fillLabel_, fill_);
    outlineLabel_ = new QLabel(uiText(Str::FtOutlineWeight), this);
    lists->addRow(outlineLabel_, outline_);
    column()->addLayout(lists);
    for (QLabel* link : {join_, split_}) {
        link->setWordWrap(true);
        link->setTextFormat(Qt::RichText);
        column()->addWidget(link);
    }
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);

    connect(colour_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto colour = colour_->colourAt(row))
            apply([colour](SetterScope& scope) { return setColor(scope, *colour); });
    });
    connect(fill_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto fill = fill_->colourAt(row))
            apply([fill](SetterScope& scope) { return setFillColor(scope, *fill); });
    });
    connect(outline_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto weight = outline_->weightAt(row))
            apply([weight](SetterScope& scope) { return setLineWeight(scope, *weight); });
    });
    connectTransformButtons(mirror_, flip_, rotateLeft_, rotateRight_);
    connect(join_, &QLabel::linkActivated, this, &TUnibox::joinClicked);
    connect(split_, &QLabel::linkActivated, this, &TUnibox::splitClicked);
}

// An active link is an anchor and an inactive one a bold caption, both HTML-escaped and followed
// by the explanation text. The "active" property makes a direct call of joinClicked or
// splitClicked do nothing while the link is inactive.
void TUnibox::showLink(QLabel* link, Str name, Str text, bool active) {
    const QString caption = uiText(name).toHtmlEscaped();
    link->setText((active ? QStringLiteral("<a href=\"go\">%1</a>").arg(caption) : QStringLiteral("<b>%1</b>").arg(caption)) +
                  QStringLiteral("<br>") + uiText(text).toHtmlEscaped());
    link->setEnabled(active);
    link->setProperty("active", active);
}

void TUnibox::build() {
    const SelectionSummary& m = summary_;
    if (const auto colour = m.colour.value())
        colour_->showColour(*colour);
    else
        showListRow(colour_, -1);
    // The outline samples are drawn in the common colour, or in 0 when colours differ.
    outline_->setSampleColour(m.colour.value().value_or(0));
    const bool lineOrShape = m.hasLine || m.hasShape;
    showRow(fillLabel_, fill_, lineOrShape);
    showRow(outlineLabel_, outline_, lineOrShape);
    if (const auto fill = m.fill.value())
        fill_->showColour(*fill);
    else
        showListRow(fill_, -1);
    const auto weight = m.weight.value();
    showListRow(outline_, weight ? rowOfWeight(*outline_, *weight) : -1);
    // Joining needs more than one unit selected, and splitting needs at least one grouped item.
    showLink(join_, Str::FtJoinItems, Str::FtJoinText, m.units > 1);
    showLink(split_, Str::FtSplitGroup, Str::FtSplitText, m.anyGrouped);
}

void TUnibox::joinClicked() {
    if (!join_->property("active").toBool())
        return;
    onSelection([](EditContext& c) { c.joinSelection(); });
    // Once it has acted, the link shows inactive, so a second click does nothing until the next
    // build.
    showLink(join_, Str::FtJoinItems, Str::FtJoinText, false);
}

void TUnibox::splitClicked() {
    if (!split_->property("active").toBool())
        return;
    onSelection([](EditContext& c) { c.splitSelection(); });
    showLink(split_, Str::FtSplitGroup, Str::FtSplitText, false);
}


} // namespace kelmora
