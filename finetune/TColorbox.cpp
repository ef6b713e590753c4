/*
 * Shows the summary of the selected pictures on three adjustment bars, frame, frame colour, 3-D
 * frame, corner and shadow lists, and writes each choice back through apply() with a setter
 * lambda. The constructor lays out the transform buttons above two tabs, then connects every
 * control, and each list ignores rows that give no value. build() reads summary_ into the
 * controls, with signals blocked on the bars, and ends with frameRules(), which reads the frame
 * row build() has just shown. The bars write only on release, and the lightness bar passes through
 * lightnessBarPosition and lightnessOfBar on the way in and out.
 */
#include "finetune/TColorbox.h"

#include "arrange/PositionSizeBox.h"

#include "core/ListQueries.h"
#include "customize/CustomListWidgets.h"
#include "shell/EditContext.h"
#include "render/PicturePainter.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"
#include "shell/CommandHooks.h"
#include "shell/HostPageTable.h"
#include "shell/Workbench.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace kelmora {

namespace {

// Both tables are indexed by the Bar enum, so their order must stay Saturation, Contrast,
// Lightness.
constexpr Str kBarNames[] = {Str::PictSaturation, Str::PictContrast, Str::PictLightness};
constexpr PictureAdjustment kAdjustments[] = {PictureAdjustment::Saturation, PictureAdjustment::Contrast,
                                              PictureAdjustment::Lightness};

// Both the sentence and the link words are escaped before matching, so the words are still found
// in the escaped text, and each match is wrapped in an anchor. If the words do not occur, the
// escaped sentence comes back with no link.
QString linkText(Str sentence, Str link) {
    const QString words = uiText(link);
    QString text = uiText(sentence).toHtmlEscaped();
    text.replace(words.toHtmlEscaped(), QStringLiteral("<a href=\"go\">%1</a>").arg(words.toHtmlEscaped()));
    return text;
}

} // namespace

// Negative positions scale against kPictureBarMin and positive ones against kPictureBarMax. For
// example, -64 gives 50 and shows "-50%", and 256 gives "50%". A position of 1 gives 100/512,
// about 0.2, which rounds to 0 and falls through to the normal text.
QString pictureBarText(int position) {
    if (position < 0) {
        // Both operands are negative, so percent is positive and the minus sign is added by the
        // format.
        const long percent = std::lround(position * 100.0 / double(kPictureBarMin));
        if (percent != 0)
            return QStringLiteral("-%1%").arg(percent);
    } else if (position > 0) {
        const long percent = std::lround(position * 100.0 / double(kPictureBarMax));
        if (percent != 0)
            return QStringLiteral("%1%").arg(percent);
    }
    return uiText(Str::PictNormal);
}

int lightnessBarPosition(std::int32_t stored) {
    // Positive values are doubled in 64 bits and capped at one past the bar's top, so a large
    // stored value lands outside the range and build() leaves the bar at rest. For example, 200
    // becomes 400, while 300 gives 600, which is capped to 513.
    return stored <= 0 ? stored : int(std::min<std::int64_t>(std::int64_t(stored) * 2, kPictureBarMax + 1));
}

std::int32_t lightnessOfBar(int position) {
    // Integer halving drops odd bar positions: 511 stores 255, which comes back as 510.
    return position <= 0 ? position : position / 2;
}

TColorbox::TColorbox(FineTuneShared& target, QWidget* parent)
    : FineTunePanel(target, PanelGroup::Colorbox, parent),
      frame_(ownList(new WeightList(params(), WeightList::Kind::Frame, this))),
      frameColour_(ownList(new ColourList(params(), ColourListKind::Colours, this))), frame3D_(makeSurfaceList(this)),
      corners_(makeCornersList(this)), shadow_(ownList(new ShadowList(params(), this))), editLink_(new QLabel(this)), newLink_(new QLabel(this)) {
    setObjectName(QStringLiteral("Colorbox"));
    auto* row = new QHBoxLayout;
    mirror_ = addButton(row, QString(QChar(0x21C6)), Str::PictHintMirror);
    flip_ = addButton(row, QString(QChar(0x21C5)), Str::PictHintFlip);
    rotateLeft_ = addButton(row, QString(QChar(0x21BA)), Str::PictHintRotate);
    rotateRight_ = addButton(row, QString(QChar(0x21BB)), Str::PictHintRotate);
    editClip_ = addButton(row, QString(), Str::PictHintEditClip);
    editClip_->setIconSize(QSize(20, 20));
    row->addStretch(1);
    column()->addLayout(row);
    // Tab 0 (colours) is form(0) and tab 1 (effects) is form(1), the indices used by addRow and
    // form below.
    addTabs(Str::FtColors, Str::FtEffects);
    for (int i = 0; i < BarCount; ++i) {
        auto* bar = new QSlider(Qt::Horizontal, this);
        bar->setRange(kPictureBarMin, kPictureBarMax);
        bar->setTickInterval(kPictureBarTick);
        bar->setTickPosition(QSlider::TicksBelow);
        bar->setSingleStep(1);
        bar->setPageStep(kPictureBarTick);
        bar->setTracking(true);
        // Each label starts with the text for position 0, where every bar begins.
        auto* text = new QLabel(pictureBarText(0), this);
        text->setAlignment(Qt::AlignHCenter);
        bars_[std::size_t(i)] = bar;
        barTexts_[std::size_t(i)] = text;
        addRow(0, kBarNames[i], bar);
        form(0)->addRow(text);
        // Moving only updates the text; the pictures change when the bar is let go.
        connect(bar, &QSlider::valueChanged, text, [text](int value) { text->setText(pictureBarText(value)); });
        connect(bar, &QSlider::sliderReleased, this, [this, i] { barReleased(Bar(i)); });
        // Keys and clicks on the groove move the bar without a drag: they count as a release.
        connect(bar, &QSlider::actionTriggered, this, [this, bar, i](int action) {
            if (action != QAbstractSlider::SliderMove && !bar->isSliderDown())
                QMetaObject::invokeMethod(this, [this, i] { barReleased(Bar(i)); }, Qt::QueuedConnection);
        });
    }
    editLink_->setText(linkText(Str::PictEditText, Str::PictEditLink));
    newLink_->setText(linkText(Str::PictNewText, Str::PictNewLink));
    for (QLabel* link : {editLink_, newLink_}) {
        link->setWordWrap(true);
        link->setTextFormat(Qt::RichText);
    }
    form(0)->addRow(editLink_);
    addRow(1, Str::PictFrame, frame_);
    addRow(1, Str::PictFrameColor, frameColour_);
    addRow(1, Str::PictFrame3D, frame3D_);
    addRow(1, Str::PictCorners, corners_);
    addRow(1, Str::FtShadow, shadow_);
    // A widget sits in one layout only, so the effects tab gets its own copy of the edit link.
    auto* effectsEdit = new QLabel(linkText(Str::PictEditText, Str::PictEditLink), this);
    effectsEdit->setWordWrap(true);
    form(1)->addRow(effectsEdit);
    form(1)->addRow(newLink_);
    // The position and size box goes below both tabs, followed by a stretch that pushes everything
    // up.
    column()->addWidget(new PositionSizeBox(target_.workbench, this));
    column()->addStretch(1);

    connect(frame_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto width = frame_->weightAt(row))
            apply([width](SetterScope& scope) { return setPictureFrameWidth(scope, *width); });
    });
    connect(frameColour_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto colour = frameColour_->colourAt(row))
            apply([colour](SetterScope& scope) { return setPictureFrameColor(scope, *colour); });
    });
    // The combo row indexes kSurfaces directly; -1 or any row past the table writes nothing.
    connect(frame3D_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= int(kSurfaces.size()))
            return;
        const auto surface = std::int32_t(kSurfaces[std::size_t(row)].value);
        apply([surface](SetterScope& scope) { return setSurface(scope, surface); });
    });
    connect(corners_, &QComboBox::activated, this, [this](int row) {
        if (row < 0 || row >= int(kPictureCorners.size()))
            return;
        const double radius = kPictureCorners[std::size_t(row)].value;
        apply([radius](SetterScope& scope) { return setPictureCorners(scope, radius); });
    });
    connect(shadow_, &CustomListBox::chosen, this, [this](int row) {
        if (const auto shadow = shadow_->shadowAt(row))
            apply([shadow](SetterScope& scope) { return setPictureShadow(scope, *shadow); });
    });
    connectTransformButtons(mirror_, flip_, rotateLeft_, rotateRight_);
    // The button and both edit links reopen the current clip; only newLink_ asks for a new clip.
    connect(editClip_, &QToolButton::clicked, this, [this] { openClipFrame(false); });
    connect(editLink_, &QLabel::linkActivated, this, [this] { openClipFrame(false); });
    connect(effectsEdit, &QLabel::linkActivated, this, [this] { openClipFrame(false); });
    connect(newLink_, &QLabel::linkActivated, this, [this] { openClipFrame(true); });
}

void TColorbox::barReleased(Bar which) {
    // Only the bar the user moved is written: a bar resting at 0 over pictures that differ must not
    // reset what each of them had.
    const int position = bars_[std::size_t(which)]->value();
    // For example, the lightness bar at 400 stores 200; the other bars store their position as is.
    const std::int32_t value = which == Lightness ? lightnessOfBar(position) : position;
    const PictureAdjustment adjustment = kAdjustments[which];
    apply([adjustment, value](SetterScope& scope) { return setPictureAdjustment(scope, adjustment, value); });
}

void TColorbox::openClipFrame(bool newClip) {
    EditContext* document = selectionDocument();
    const MainCommandHooks& commands = target_.workbench.commands();
    // Nothing happens without a document or without an installed openClipFrame hook.
    if (!document || !commands.openClipFrame)
        return;
    // Only the first selected clip is used. If its source picture cannot be found, the method
    // gives up rather than trying a later clip.
    for (const itemRec_t* item : document->document().selectedItems()) {
        if (item->body.kind != ikClip)
            continue;
        const itemRec_t* source = findPicture(document->document(), item->body.pictureId);
        if (!source)
            return;
        commands.openClipFrame(*document, newClip ? pages::NewClipFromClip : pages::EditClip,
                               QString::fromStdU16String(getText(*source)));
        return;
    }
}

void TColorbox::build() {
    const SelectionSummary& m = summary_;
    // An unknown lightness stays nullopt; a known one is converted to a bar position before the
    // range test.
    const std::optional<std::int32_t> values[] = {m.saturation.value(), m.contrast.value(),
                                                  m.lightness.value() ? std::optional(lightnessBarPosition(*m.lightness.value()))
                                                                      : std::nullopt};
    for (int i = 0; i < BarCount; ++i) {
        QSlider* bar = bars_[std::size_t(i)];
        // A value the bar cannot show (pictures that differ, a damaged file) leaves it at rest.
        const bool shown = values[i] && *values[i] >= kPictureBarMin && *values[i] <= kPictureBarMax;
        // Blocking keeps setValue from firing valueChanged, so the label is set by hand on the
        // next line.
        const QSignalBlocker blocker(bar);
        bar->setValue(shown ? *values[i] : 0);
        barTexts_[std::size_t(i)]->setText(pictureBarText(bar->value()));
    }
    const std::optional<double> width = m.frameWidth.value();
    // No frame is the list's "None"; a frame of any width is found among the widths.
    showListRow(frame_, !width ? -1 : *width == 0.0 ? 0 : rowOfWeight(*frame_, *width));
    if (const auto colour = m.frameColour.value())
        frameColour_->showColour(*colour);
    else
        showListRow(frameColour_, -1);
    // When the frame colours differ, the width samples are drawn in colour 0.
    frame_->setSampleColour(m.frameColour.value().value_or(0));
    const auto surface = m.surface.value();
    showListRow(frame3D_, surface ? rowOfSurface(*surface) : -1);
    const auto corners = m.cornerRadius.value();
    showListRow(corners_, corners ? rowOfCorners(*corners) : -1);
    // Round pictures have no corners.
    corners_->setEnabled(!m.allRoundClips);
    const auto shadow = m.shadow.value();
    showListRow(shadow_, shadow ? rowOfShadow(*shadow_, *shadow) : -1);
    editClip_->setIcon(QIcon(m.allRoundClips ? QStringLiteral(":/icons/circle.svg") : QStringLiteral(":/icons/rectangle.svg")));
    // This must come after showListRow(frame_), because frameRules() reads its current index.
    frameRules();
}

void TColorbox::frameRules() {
    // The first width is no frame at all: nothing to colour or shade.
    const bool framed = frame_->currentIndex() != 0;
    frameColour_->setEnabled(framed);
    frame3D_->setEnabled(framed);
}


} // namespace kelmora
