/*
 * Builds the Customize Shadows page on top of CustomListPage. The page edits a working copy of the
 * twelve shadow records and its own light direction, and only confirm writes them into the params,
 * saves them, and gives the light to every open document. Choosing a row with showRow loads that
 * record into the sliders, the show box and the sample. Slider changes, typed names and show-box
 * clicks then write into the chosen record and mark it touched. Event filters on the controls swap
 * the guidance text as the mouse enters and leaves them.
 */
#include "customize/ShadowsPage.h"

#include "shell/Workbench.h"

#include "customize/ListSamples.h"
#include "shell/EditContext.h"
#include "settings/QtText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace kelmora {

namespace {

constexpr QSize kSampleSize(120, 90);

} // namespace

QString shadowSliderText(int position) {
    if (position <= 0)
        return uiText(Str::ShadowNone);
    // The slider position is shown as a rounded percentage of 255: 128 gives 50.2, shown as 50%,
    // and 255 gives 100%. Position 1 gives 0.39, shown as 0%, because only 0 or below reads as
    // None.
    return QString::number(std::lround(position * 100.0 / 255.0)) + QLatin1Char('%');
}

void applyLightDirection(const std::vector<EditContext*>& documents, int direction) {
    for (EditContext* window : documents) {
        // Null windows and documents without a header are skipped.
        itemRec_t* header = window ? window->document().header() : nullptr;
        // A document that already has this light is left alone, so it is not marked modified.
        if (!header || header->header.lightDirection == direction)
            continue;
        header->header.lightDirection = std::uint8_t(direction);
        window->documentEdited();
        // The cached bitmaps of framed pictures are keyed by the light and are made anew.
        window->repaintAll();
    }
}

TShadow::TShadow(Workbench& workbench, QWidget* parent)
    : CustomListPage(Str::CustSelect, parent), workbench_(workbench), params_(workbench.params()),
      working_(params_.lists.shadows), light_(std::clamp(params_.state.lgtdir, 0, 3)),
      showBox_(new QCheckBox(editArea())), lightGroup_(new QButtonGroup(this)), sample_(new QLabel(editArea())) {
    const std::array<Str, 3> names{Str::ShadowElevation, Str::ShadowFade, Str::ShadowLightness};
    for (int i = 0; i < 3; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, editArea());
        slider->setRange(0, 255);
        slider->setTickInterval(8);
        slider->setTickPosition(QSlider::TicksBelow);
        auto* label = new QLabel(editArea());
        label->setMinimumWidth(40);
        auto* row = new QHBoxLayout;
        row->addWidget(slider, 1);
        row->addWidget(label);
        form_->addRow(uiText(names[std::size_t(i)]), row);
        sliders_[std::size_t(i)] = slider;
        sliderLabels_[std::size_t(i)] = label;
        // The label follows every value change, including each step of a drag, but the record is
        // written only as the comment inside describes.
        connect(slider, &QSlider::valueChanged, this, [this, label, slider](int value) {
            label->setText(shadowSliderText(value));
            // Keys and clicks on the groove change the value at once; a drag only when it is released.
            if (!slider->isSliderDown())
                storeSliders();
        });
        // The release stores the value the drag ended on, which the valueChanged handler skipped
        // while the slider was down.
        connect(slider, &QSlider::sliderReleased, this, &TShadow::storeSliders);
        slider->installEventFilter(this);
    }
    form_->addRow(showBox_);
    connect(showBox_, &QCheckBox::clicked, this, [this](bool checked) {
        // The click is ignored when no row is chosen. Setting touched here means a later touch()
        // will not force shown back on after the user has cleared it.
        if (currentRow() < 0)
            return;
        custShadowRec_t& shadow = working_[std::size_t(currentRow())];
        shadow.shown = checked ? 1 : 0;
        shadow.touched = 1;
    });
    showBox_->installEventFilter(this);
    nameBox()->installEventFilter(this);

    auto* sampleTitle = new QLabel(uiText(Str::ShadowSample), editArea());
    sample_->setFixedSize(kSampleSize);
    form_->addRow(sampleTitle, sample_);

    // The light is for every design, so it can be set before any shadow is chosen.
    auto* group = new QGroupBox(uiText(Str::ShadowLightGroup), this);
    auto* groupLayout = new QVBoxLayout(group);
    const std::array<Str, 4> lights{Str::ShadowFromTopLeft, Str::ShadowFromTopRight, Str::ShadowFromBottomLeft,
                                    Str::ShadowFromBottomRight};
    lightGroup_->setExclusive(true); // one checked box, which a click cannot uncheck
    for (int d = 0; d < 4; ++d) {
        auto* box = new QCheckBox(uiText(lights[std::size_t(d)]), group);
        lightGroup_->addButton(box, d);
        groupLayout->addWidget(box);
        lightBoxes_[std::size_t(d)] = box;
    }
    lightBoxes_[std::size_t(light_)]->setChecked(true);
    // A light click changes only light_ and the sample. The params and the open documents receive
    // the light at confirm.
    connect(lightGroup_, &QButtonGroup::idClicked, this, [this](int d) {
        light_ = d;
        showSample();
    });
    group->installEventFilter(this);
    addBelowEditArea(group);

    // The edit area acts on the chosen shadow: it is shown but disabled until one is chosen.
    editArea()->show();
    editArea()->setEnabled(false);
    setGuidance(uiText(Str::ShadowStart), QString());
    // These are all the guidance pairs the page shows, the same ones setGuidance receives in this
    // constructor, in showRow and in eventFilter.
    reserveGuidance({{uiText(Str::ShadowStart), QString()},
                     {uiText(Str::ShadowSelected), uiText(Str::CustWhenDone)},
                     {uiText(Str::ShadowNameHint), QString()},
                     {uiText(Str::ShadowElevationHint), QString()},
                     {uiText(Str::ShadowFadeHint), QString()},
                     {uiText(Str::ShadowLightnessHint), QString()},
                     {uiText(Str::ShadowShowHint), QString()},
                     {uiText(Str::ShadowLightHint1), uiText(Str::ShadowLightHint2)}});
    // Each list row starts with the name from the working copy.
    for (int row = 0; row < kCustomEntryCount; ++row)
        setRow(row, working_[std::size_t(row)].name);
}

void TShadow::showRow(int row) {
    // Exactly one record, the shown row, carries the selected flag.
    for (int i = 0; i < kCustomEntryCount; ++i)
        working_[std::size_t(i)].selected = i == row ? 1 : 0;
    const custShadowRec_t& shadow = working_[std::size_t(row)];
    editArea()->setEnabled(true);
    nameBox()->setText(shadow.name);
    const std::array<int, 3> values{shadow.elevation, shadow.fade, shadow.lightness};
    for (int i = 0; i < 3; ++i) {
        // Blocking the signals keeps valueChanged from reaching storeSliders, so loading a row
        // neither writes nor touches it. The labels are therefore set by hand on the next line.
        const QSignalBlocker blocker(sliders_[std::size_t(i)]);
        sliders_[std::size_t(i)]->setValue(values[std::size_t(i)]);
        sliderLabels_[std::size_t(i)]->setText(shadowSliderText(values[std::size_t(i)]));
    }
    showBox_->setChecked(shadow.shown != 0);
    showCaption();
    showSample();
    setGuidance(uiText(Str::ShadowSelected), uiText(Str::CustWhenDone));
}

void TShadow::touch(custShadowRec_t& shadow) {
    // Only the first edit of an untouched shadow turns it on in the menus and checks the box.
    // Later edits keep whatever shown value the user chose.
    if (shadow.touched)
        return;
    shadow.touched = 1;
    shadow.shown = 1;
    showBox_->setChecked(true);
}

void TShadow::nameTyped(int row, const QString& trimmed) {
    custShadowRec_t& shadow = working_[std::size_t(row)];
    shadow.name = trimmed;
    touch(shadow);
    showCaption();
}

void TShadow::storeSliders() {
    // With no row chosen the sliders have nowhere to store, and the edit area is still disabled.
    if (currentRow() < 0)
        return;
    custShadowRec_t& shadow = working_[std::size_t(currentRow())];
    shadow.elevation = sliders_[0]->value();
    shadow.fade = sliders_[1]->value();
    shadow.lightness = sliders_[2]->value();
    touch(shadow);
    showSample();
}

void TShadow::showCaption() {
    const QString name = currentRow() >= 0 ? working_[std::size_t(currentRow())].name : QString();
    showBox_->setText(uiText(Str::ShadowShow) + QStringLiteral(" '") + name + QStringLiteral("' ") +
                      uiText(Str::ShadowInMenu));
}

void TShadow::showSample() {
    if (currentRow() < 0)
        return;
    const custShadowRec_t& s = working_[std::size_t(currentRow())];
    // The sample is rendered at the resolution stored in the params state.
    const ScreenResolution screen{double(params_.state.dpiX), double(params_.state.dpiY)};
    sample_->setPixmap(
        QPixmap::fromImage(shadowSample(kSampleSize, s.elevation, s.fade, s.lightness, light_, screen)));
}

bool TShadow::eventFilter(QObject* watched, QEvent* event) {
    // When the mouse leaves a watched control, the guidance goes back to the page's default for
    // whether a row is chosen.
    if (event->type() == QEvent::Leave) {
        if (currentRow() < 0)
            setGuidance(uiText(Str::ShadowStart), QString());
        else
            setGuidance(uiText(Str::ShadowSelected), uiText(Str::CustWhenDone));
    } else if (event->type() == QEvent::Enter) {
        if (watched == nameBox())
            setGuidance(uiText(Str::ShadowNameHint), QString());
        else if (watched == sliders_[0])
            setGuidance(uiText(Str::ShadowElevationHint), QString());
        else if (watched == sliders_[1])
            setGuidance(uiText(Str::ShadowFadeHint), QString());
        else if (watched == sliders_[2])
            setGuidance(uiText(Str::ShadowLightnessHint), QString());
        else if (watched == showBox_)
            setGuidance(uiText(Str::ShadowShowHint), QString());
        else if (qobject_cast<QGroupBox*>(watched))
            setGuidance(uiText(Str::ShadowLightHint1), uiText(Str::ShadowLightHint2));
    }
    // The event is never consumed here, so the base class filter still sees every event.
    return CustomListPage::eventFilter(watched, event);
}

bool TShadow::confirm() {
    for (int row = 0; row < kCustomEntryCount; ++row) {
        custShadowRec_t& shadow = working_[std::size_t(row)];
        // Each name passes through entryName with a default built from the row's letter, where row
        // 0 uses entryLetter(1).
        shadow.name = entryName(shadow.name, uiText(Str::CustomShadowName) + QLatin1Char(' ') + entryLetter(row + 1));
    }
    // The working copy and the light go into the params before both saves. Only then is the light
    // given to the open documents.
    params_.lists.shadows = working_;
    params_.state.lgtdir = light_;
    params_.saveCustomLists();
    params_.saveSettings();
    applyLightDirection(workbench_.openDocuments(), light_);
    return true;
}

} // namespace kelmora
