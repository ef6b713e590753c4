/*
 * Builds the side panel of the picture frame, with a clips tab and an effects tab. The effects tab
 * reads the frame width, colour, 3-D surface and shadow from the shared TParams state when it is
 * built, and writes each new choice straight back into that state. frameChosen enables or disables
 * the colour and 3-D controls from the state's frame switch, both at build time and after each
 * width choice. Customize requests from the three custom lists are passed on through the panel's
 * own signal.
 */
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

// The panel only holds a reference to params, so the TParams object must outlive it. The clips tab
// is added first and so sits at tab index 0.
FrameSidePanel::FrameSidePanel(TParams& params, QWidget* parent) : QWidget(parent), params_(params) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(makeClipsTab(), uiText(picturestr::FrameTabClips));
    tabs_->addTab(makeEffectsTab(), uiText(picturestr::FrameTabEffects));
    layout->addWidget(tabs_);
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
    // The order matters: the page maps index 1 to the outline tool and index 2 to the round
    // outline tool, and any other index to the pointer.
    insertChoice_->addItems(
        {uiText(Str::FrameEntireImage), uiText(Str::FrameClips), uiText(Str::FrameRoundClips)});
    insertLabel->setBuddy(insertChoice_);
    insertRow->addWidget(insertLabel);
    insertRow->addWidget(insertChoice_, 1);

    guidance_ = new QLabel(tab);
    guidance_->setWordWrap(true);
    // Escaping comes first, so the only markup in the label is the two anchors added below. The
    // counts 6 and 5 are the lengths of "Insert" and "clips".
    QString text = uiText(Str::FrameGuidance).toHtmlEscaped();
    // The two words of the guidance act as buttons: "Insert" inserts, "clips" picks the outline tool.
    text.replace(text.indexOf(QStringLiteral("Insert")), 6, QStringLiteral("<a href=\"insert\">Insert</a>"));
    // lastIndexOf links the last "clips" in the text, and a text without that word keeps it plain.
    const qsizetype clipsAt = text.lastIndexOf(QStringLiteral("clips"));
    if (clipsAt >= 0)
        text.replace(clipsAt, 5, QStringLiteral("<a href=\"clips\">clips</a>"));
    guidance_->setText(text);
    // The links respond to the mouse only, and the page handles them through linkActivated by
    // their href.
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
    // Each list's request goes out unchanged through the panel's signal, which has the same
    // parameter.
    for (CustomListBox* list : std::initializer_list<CustomListBox*>{frameWidths_, frameColours_, shadows_})
        connect(list, &CustomListBox::customizeRequested, this, &FrameSidePanel::customizeRequested);
    form->addRow(uiText(picturestr::FrameEffectFrame), frameWidths_);
    form->addRow(uiText(picturestr::FrameEffectColour), frameColours_);
    form->addRow(uiText(picturestr::FrameEffect3D), frame3D_);
    form->addRow(uiText(picturestr::FrameEffectShadow), shadows_);

    // What the settings hold now; a width no entry has shows no row, a framed off setting "None".
    frameWidths_->setSampleColour(Colour(state.frcolor));
    frameWidths_->setCurrentIndex(state.clframe != 0 ? frameWidths_->rowOfWeight(state.frwidth) : 0);
    frameColours_->showColour(Colour(state.frcolor));
    // Index 1 is chosen when frplas is at least the value of the second surface, and index 0
    // otherwise.
    frame3D_->setCurrentIndex(state.frplas >= kSurfaces[1].value ? 1 : 0);
    // The first row whose shadow equals the setting is selected; with no match the list keeps its
    // default row.
    for (int row = 0; row < shadows_->count(); ++row)
        if (shadows_->shadowAt(row) == state.shpict) {
            shadows_->setCurrentIndex(row);
            break;
        }
    // Sets the enabled state from the loaded settings before any choice signal has fired.
    frameChosen();

    // A width of 0.0 also switches the frame off, so choosing it disables colour and 3-D. Rows
    // with no weight leave the settings alone but still refresh the enabled state.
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
            // The shown row is read before and set again after the sample colour changes, so the
            // widths list keeps its selection.
            const int shown = frameWidths_->currentIndex();
            frameWidths_->setSampleColour(*colour); // the widths are drawn in the frame's colour
            frameWidths_->setCurrentIndex(shown);
        }
    });
    connect(frame3D_, &QComboBox::activated, this, [this](int row) {
        // The clamp keeps every lookup within the first two entries of kSurfaces.
        params_.state.frplas = int(kSurfaces[std::size_t(std::clamp(row, 0, 1))].value);
    });
    connect(shadows_, &CustomListBox::chosen, this, [this](int row) {
        if (const std::optional<shadowBytes_t> shadow = shadows_->shadowAt(row))
            params_.state.shpict = *shadow;
    });
    return tab;
}

void FrameSidePanel::frameChosen() {
    const bool framed = params_.state.clframe != 0;
    frameColours_->setEnabled(framed);
    frame3D_->setEnabled(framed);
}

} // namespace kelmora
