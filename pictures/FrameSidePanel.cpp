#include "pictures/FrameSidePanel.h"

#include "customize/CustomListWidgets.h"
#include "resources/PictureStrings.h"
#include "settings/BuiltInLists.h"
#include "settings/Params.h"
#include "settings/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelmora {

FrameSidePanel::FrameSidePanel(TParams& params, QWidget* parent) : QWidget(parent), params_(params) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    tabs_ = new QTabWidget(stack_);
    tabs_->addTab(makeClipsTab(), uiText(picturestr::FrameTabClips));
    tabs_->addTab(makeEffectsTab(), uiText(picturestr::FrameTabEffects));
    stack_->addWidget(tabs_);
    stack_->addWidget(makeHints());
    layout->addWidget(stack_);
    setMinimumWidth(220);
    setMaximumWidth(300);
}

QWidget* FrameSidePanel::makeClipsTab() {
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    insertBox_ = new QWidget(tab);
    auto* insertRow = new QHBoxLayout(insertBox_);
    insertRow->setContentsMargins(0, 0, 0, 0);
    auto* insertLabel = new QLabel(uiText(Str::FrameInsert), insertBox_);
    insertChoice_ = new QComboBox(insertBox_);
    insertChoice_->addItems(
        {uiText(Str::FrameEntireImage), uiText(Str::FrameClips), uiText(Str::FrameRoundClips)});
    insertLabel->setBuddy(insertChoice_);
    insertRow->addWidget(insertLabel);
    insertRow->addWidget(insertChoice_, 1);

    guidance_ = new QLabel(tab);
    guidance_->setWordWrap(true);
    QString text = uiText(Str::FrameGuidance).toHtmlEscaped();
    // The two words of the guidance act as buttons: "Insert" inserts, "clips" picks the outline tool.
    text.replace(text.indexOf(QStringLiteral("Insert")), 6, QStringLiteral("<a href=\"insert\">Insert</a>"));
    const qsizetype clipsAt = text.lastIndexOf(QStringLiteral("clips"));
    if (clipsAt >= 0)
        text.replace(clipsAt, 5, QStringLiteral("<a href=\"clips\">clips</a>"));
    guidance_->setText(text);
    guidance_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    summary_ = new QLabel(tab);
    summary_->setWordWrap(true);

    layout->addWidget(insertBox_);
    layout->addWidget(guidance_);
    layout->addWidget(summary_);
    layout->addStretch(1);
    return tab;
}

QWidget* FrameSidePanel::makeEffectsTab() {
    currentState_t& state = params_.state;
    auto* tab = new QWidget(this);
    auto* form = new QFormLayout(tab);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);

    frameWidths_ = new WeightList(params_, WeightList::Kind::Frame, tab);
    frameColours_ = new ColourList(params_, ColourListKind::Colours, tab);
    frame3D_ = new QComboBox(tab);
    for (const NamedValue& surface : kSurfaces)
        frame3D_->addItem(uiText(surface.name));
    shadows_ = new ShadowList(params_, tab);
    form->addRow(uiText(picturestr::FrameEffectFrame), frameWidths_);
    form->addRow(uiText(picturestr::FrameEffectColour), frameColours_);
    form->addRow(uiText(picturestr::FrameEffect3D), frame3D_);
    form->addRow(uiText(picturestr::FrameEffectShadow), shadows_);

    // What the settings hold now; a width no entry has shows no row, a framed off setting "None".
    frameWidths_->setSampleColour(Colour(state.frcolor));
    frameWidths_->setCurrentIndex(state.clframe != 0 ? frameWidths_->rowOfWeight(state.frwidth) : 0);
    frameColours_->showColour(Colour(state.frcolor));
    frame3D_->setCurrentIndex(state.frplas >= kSurfaces[1].value ? 1 : 0);
    for (int row = 0; row < shadows_->count(); ++row)
        if (shadows_->shadowAt(row) == state.shpict) {
            shadows_->setCurrentIndex(row);
            break;
        }
    frameChosen();

    connect(frameWidths_, &CustomListBox::chosen, this, [this](int row) {
        if (const std::optional<double> width = frameWidths_->weightAt(row)) {
            params_.state.frwidth = *width;
            params_.state.clframe = *width != 0.0 ? 1 : 0;
        }
        frameChosen();
    });
    connect(frameColours_, &CustomListBox::chosen, this, [this](int row) {
        if (const std::optional<Colour> colour = frameColours_->colourAt(row)) {
            params_.state.frcolor = std::int32_t(*colour);
            const int shown = frameWidths_->currentIndex();
            frameWidths_->setSampleColour(*colour); // the widths are drawn in the frame's colour
            frameWidths_->setCurrentIndex(shown);
        }
    });
    connect(frame3D_, &QComboBox::activated, this, [this](int row) {
        params_.state.frplas = int(kSurfaces[std::size_t(std::clamp(row, 0, 1))].value);
    });
    connect(shadows_, &CustomListBox::chosen, this, [this](int row) {
        if (const std::optional<shadowBytes_t> shadow = shadows_->shadowAt(row))
            params_.state.shpict = *shadow;
    });
    return tab;
}

QWidget* FrameSidePanel::makeHints() {
    hints_ = new QWidget(this);
    auto* layout = new QVBoxLayout(hints_);
    const Str texts[3] = {picturestr::FrameHintNextClip, picturestr::FrameHintPointer, picturestr::FrameHintMoveLast};
    for (int block = 0; block < 3; ++block) {
        QString text = uiText(texts[block]).toHtmlEscaped();
        if (block == 2)
            text.replace(text.indexOf(QStringLiteral("here")), 4,
                         QStringLiteral("<a href=\"here\">here</a>"));
        hintBlocks_[block] = new QLabel(text, hints_);
        hintBlocks_[block]->setWordWrap(true);
        hintBlocks_[block]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        layout->addWidget(hintBlocks_[block]);
    }
    dontShow_ = new QCheckBox(uiText(picturestr::FrameHintDontShow), hints_);
    layout->addWidget(dontShow_);
    layout->addStretch(1);

    connect(hintBlocks_[2], &QLabel::linkActivated, this, [this] {
        hintBlocks_[2]->hide(); // a used link stays hidden while the page shows
        emit moveLastClipRequested();
    });
    connect(dontShow_, &QCheckBox::toggled, this, [this](bool ticked) {
        params_.state.hintFlags[kClipHintSwitch] = ticked ? 0 : 1;
        if (ticked)
            showTabs(); // back to the clip tools
    });
    return hints_;
}

void FrameSidePanel::frameChosen() {
    const bool framed = params_.state.clframe != 0;
    frameColours_->setEnabled(framed);
    frame3D_->setEnabled(framed);
}

bool FrameSidePanel::showHints() {
    if (params_.state.hintFlags[kClipHintSwitch] == 0)
        return false;
    for (QLabel* block : hintBlocks_)
        block->show();
    {
        const QSignalBlocker quiet(dontShow_);
        dontShow_->setChecked(false);
    }
    stack_->setCurrentWidget(hints_);
    return true;
}

void FrameSidePanel::showTabs() {
    stack_->setCurrentWidget(tabs_);
}

bool FrameSidePanel::hintsShown() const {
    return stack_->currentWidget() == hints_;
}

} // namespace kelmora
