/*
 * Reads and writes a document window's three screen-drawing options and shows them as a page of
 * three check boxes. The page edits a working copy set by the constructor, and toggling a box
 * changes only that copy. confirm hands the copy to the window found by its document number, and
 * applySpeedOptions stores it there and repaints. Hovering over a box shows that box's hint, while
 * leaving it, entering the page or resizing it brings back the default hint.
 */
#include "output/SpeedPage.h"

#include "output/OutputCommands.h"
#include "output/PageTexts.h"
#include "render/PicturePainter.h"
#include "settings/QtText.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kelmora {

namespace {

// Indexed by hint number: 0 is the default, and 1 to 3 are the boxes in the order they are added.
constexpr std::array<Str, 4> kHints{Str::SpeedHintDefault, Str::SpeedHintPictures, Str::SpeedHintShadows,
                                    Str::SpeedHint3D};

} // namespace

SpeedOptions speedOptionsOf(const EditContext& window) {
    const RenderView& v = window.view();
    return {v.showPictures, v.showShadows, v.show3DEffects};
}

void applySpeedOptions(EditContext& window, const SpeedOptions& options) {
    // Equal options return here, so no caches are dropped and nothing is repainted.
    if (options == speedOptionsOf(window))
        return;
    RenderView& v = window.view();
    // Only a change of the 3-D option releases the picture caches; the other two options only need
    // a repaint.
    if (options.show3DEffects != v.show3DEffects)
        releasePictureCaches(window.document());
    v.showPictures = options.showPictures;
    v.showShadows = options.showShadows;
    v.show3DEffects = options.show3DEffects;
    window.repaintAll();
}

Tspeed::Tspeed(Workbench& workbench, std::int32_t docNumber, SpeedOptions options, QWidget* parent)
    : HostPage(parent), workbench_(workbench), docNumber_(docNumber), working_(options) {
    auto* column = new QVBoxLayout(this);
    const std::array<Str, 3> captions{Str::SpeedShowPictures, Str::SpeedShowShadows, Str::SpeedShow3D};
    // Member pointers tie each box to its own field, so one loop builds all three boxes and each
    // toggled handler writes only its own flag.
    const std::array<bool SpeedOptions::*, 3> fields{&SpeedOptions::showPictures, &SpeedOptions::showShadows,
                                                      &SpeedOptions::show3DEffects};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        auto* box = new QCheckBox(uiText(captions[i]), this);
        // Setting the boxes from the window is not a change of the user's.
        box->setChecked(working_.*fields[i]);
        const auto field = fields[i];
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) { working_.*field = on; });
        box->installEventFilter(this);
        column->addWidget(box);
        boxes_[i] = box;
    }
    hint_ = hintText(QString(), this);
    column->addWidget(hint_, 1);
    // hintNumber_ starts at -1, so this first call always sets the default text.
    showHint(0);
}

void Tspeed::showHint(int number) {
    // Replaced only when it changes, so the text does not flicker while the mouse moves.
    if (number == hintNumber_)
        return;
    hintNumber_ = number;
    hint_->setText(uiText(kHints[std::size_t(number)]));
}

bool Tspeed::eventFilter(QObject* watched, QEvent* event) {
    // Only the boxes are watched, so Enter on box i shows hint i + 1 and any Leave shows the
    // default. The event is still passed on to the base class.
    if (event->type() == QEvent::Enter)
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            if (watched == boxes_[i])
                showHint(int(i) + 1);
    if (event->type() == QEvent::Leave)
        showHint(0);
    return HostPage::eventFilter(watched, event);
}

void Tspeed::enterEvent(QEnterEvent* event) {
    showHint(0);
    HostPage::enterEvent(event);
}

void Tspeed::resizeEvent(QResizeEvent* event) {
    showHint(0);
    HostPage::resizeEvent(event);
}

bool Tspeed::confirm() {
    if (docNumber_ == 0)
        return true;
    // If no window is found for the number, nothing is applied, but the page still returns true.
    if (EditContext* window = pageDocument(workbench_, docNumber_, uiText(Str::MenuSpeed)))
        applySpeedOptions(*window, working_);
    return true;
}

} // namespace kelmora
