/*
 * Connects the guidance panel and the step history to the main window. The constructor gives the
 * mode switcher a factory for the guidance panel, whose links come back through linkRequested.
 * request decides between showing a page and requesting the fallback mode, and remembers the
 * page's item by document number and sequence. recordStep adds mode changes to history_. back and
 * forward replay steps through apply, which sets dontRecord_ around setMode so that the replayed
 * change is not recorded again. Each look at the history uses a fresh query, which reads each
 * document's live tags at most once.
 */
#include "guidance/GuidanceController.h"

#include "shell/Workbench.h"

#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "shell/EditContext.h"
#include "guidance/GuidancePages.h"
#include "guidance/Linehelp.h"
#include "resources/StringTable.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/ModeSwitcher.h"
#include "shell/ScreenPixmap.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QToolButton>

#include <map>
#include <memory>
#include <unordered_set>

namespace kelmora {

namespace {

// An arrow pointing left or right, black when it can be used and grey when not.
QIcon arrowIcon(bool left) {
    QIcon icon;
    // Two pixmaps are made, one for each icon state; the polygon is drawn as a left arrow and
    // mirrored for the right one.
    for (const bool active : {true, false}) {
        QPixmap pixmap = screenPixmap(QSize(24, 24));
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = active ? QColor(0, 0, 0x99) : QColor(0xA0, 0xA0, 0xA0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The left arrow's shaft runs from x 20 to x 11, and its tip is at (3, 12).
        QPolygonF arrow{{QPointF(20, 9), QPointF(11, 9), QPointF(11, 4), QPointF(3, 12), QPointF(11, 20),
                         QPointF(11, 15), QPointF(20, 15)}};
        // Mirroring with 23 - x keeps the shape inside the 24-pixel square: the tip at x 3 moves
        // to x 20, and the shaft end at x 20 moves to x 3.
        if (!left)
            for (QPointF& p : arrow)
                p.setX(23 - p.x());
        painter.drawPolygon(arrow);
        painter.end();
        // With both a Normal and a Disabled picture, the button changes its look by itself when
        // showActive enables or disables it.
        icon.addPixmap(pixmap, active ? QIcon::Normal : QIcon::Disabled);
    }
    return icon;
}

} // namespace

HistoryButtons::HistoryButtons(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("historyButtons"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    back_ = new QToolButton(this);
    back_->setIcon(arrowIcon(true));
    back_->setAutoRaise(true);
    label_ = new QLabel(uiText(Str::GuideBack), this);
    forward_ = new QToolButton(this);
    forward_->setIcon(arrowIcon(false));
    forward_->setAutoRaise(true);
    forward_->setToolTip(uiText(Str::GuideForward));
    layout->addWidget(back_);
    layout->addWidget(label_);
    layout->addStretch(1);
    layout->addWidget(forward_);
    // A QLabel has no clicked signal, so its clicks are caught by eventFilter.
    label_->installEventFilter(this);
    connect(back_, &QToolButton::clicked, this, &HistoryButtons::backPressed);
    connect(forward_, &QToolButton::clicked, this, &HistoryButtons::forwardPressed);
    // Both arrows start grey until refreshHistoryButtons finds steps.
    showActive(false, false);
}

bool HistoryButtons::eventFilter(QObject* watched, QEvent* event) {
    // A release counts only while the label is enabled, so the label does nothing while Back is
    // grey. The event is still passed on afterwards.
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && label_->isEnabled())
        emit backPressed();
    return QWidget::eventFilter(watched, event);
}

void HistoryButtons::showActive(bool backActive, bool forwardActive) {
    back_->setEnabled(backActive);
    // The label is enabled and disabled together with the back arrow, which is what eventFilter
    // checks.
    label_->setEnabled(backActive);
    forward_->setEnabled(forwardActive);
}

GuidanceController::GuidanceController(Workbench& workbench, ModeSwitcher& modes, QWidget* historyParent)
    : QObject(historyParent), workbench_(workbench), buttons_(new HistoryButtons(historyParent)) {
    // The panel is made whenever the switcher asks for one. panel_ is a QPointer, so panel()
    // returns null once that panel has been deleted.
    modes.registerPanel(PanelGroup::Linehelp, [this](int, QWidget* parent) -> SidePanel* {
        LinehelpActions actions;
        actions.request = [this](const GuidancePage& page, int block, int request) {
            linkRequested(page, block, request);
        };
        actions.hintsChanged = [this] { emit hintsChanged(); };
        panel_ = new TLinehelp(workbench_.params(), std::move(actions), parent);
        return panel_;
    });
    connect(buttons_, &HistoryButtons::backPressed, this, &GuidanceController::back);
    connect(buttons_, &HistoryButtons::forwardPressed, this, &GuidanceController::forward);
}

GuidanceController::~GuidanceController() = default;

TLinehelp* GuidanceController::panel() const {
    return panel_;
}

void GuidanceController::request(EditContext* window, int page, int otherwiseMode, const itemRec_t* item) {
    // A page shown over a tool (a spline's points) ends with whatever comes next.
    if (!isProgressPage(page))
        emit pageOverToolRequested(0);
    if (!hintSwitchOn(workbench_.params().state.hintFlags, page)) {
        if (otherwiseMode)
            emit modeRequested(otherwiseMode);
        return;
    }
    // The item is kept as a document number and a sequence rather than a pointer, so
    // selectPageItem can later check whether it still exists; 0 means there is no item.
    itemDocument_ = window && item ? window->docNumber() : 0;
    itemSequence_ = window && item ? item->body.sequence : 0;
    // Progress pages are shown over the current tool and leave the mode unchanged; any other page
    // number is itself the mode to request.
    if (isProgressPage(page))
        emit pageOverToolRequested(page);
    else
        emit modeRequested(page);
}

bool GuidanceController::selectPageItem() {
    // itemDocument_ 0 means the page has no item, so no document is looked up.
    EditContext* window = itemDocument_ ? workbench_.findDocument(itemDocument_) : nullptr;
    if (!window)
        return false;
    ItemList& document = window->document();
    itemRec_t* item = findSequence(document, itemSequence_);
    // Only the item itself, as it is now: not one undone, replaced, hidden or being edited.
    if (!item || item->body.subState != subItem || item->body.hidden || item->body.editing)
        return false;
    // The item's document is brought forward and only that item is selected before the canvas is
    // asked to show the selection.
    workbench_.activateDocument(*window);
    selectOnly(document, item);
    emit showSelectionRequested(window);
    return true;
}

void GuidanceController::linkRequested(const GuidancePage& page, int block, int request) {
    // Going back to the text being typed needs no selection: selecting would end the text.
    const bool itemLink = (block == int(GuidanceBlock::C) || block == int(GuidanceBlock::E)) &&
                          request != guidance::PreviousMode;
    if (itemLink && page.linksSelectItem && !selectPageItem()) {
        // The item is gone (undone, deleted, its document closed): nothing to fine-tune or move.
        emit modeRequested(modes::Pointer);
        return;
    }
    // A page over a tool in use gives the tool its own panel back, keeping the points placed so far.
    if (block < 0 && page.type == GuidancePageType::Progress && workbench_.mode() == request) {
        emit pageOverToolRequested(0);
        return;
    }
    switch (request) {
    // These requests need nothing done here.
    case guidance::NoAction:
    case guidance::ClipFramePointer:
    case guidance::ClipFrameTools:
        return;
    case guidance::UndoThenPointer:
        // Pointer mode is requested only when the undo actually happened.
        if (workbench_.undoActiveDocument())
            emit modeRequested(modes::Pointer);
        return;
    case guidance::SelectedOrPointer: {
        EditContext* window = workbench_.activeDocument();
        // With a selection, the page's selected mode is used; otherwise the selection is cleared
        // and shown, and the pointer is requested.
        if (window && !window->document().selectedItems().empty()) {
            emit modeRequested(page.selectedMode);
        } else {
            if (window) {
                deselectAll(window->document());
                emit showSelectionRequested(window);
            }
            emit modeRequested(modes::Pointer);
        }
        return;
    }
    default:
        // Any other request is itself a mode number.
        emit modeRequested(request);
    }
}

namespace {

// The tags that still select items of a document (those selectByTag would select), read in one pass:
// a look over a thousand steps then reads each document once rather than once a step.
std::unordered_set<std::int32_t> liveTags(const ItemList& list) {
    std::unordered_set<std::int32_t> tags;
    for (const itemRec_t& r : list) {
        const ItemBody& b = r.body;
        if (!r.tags.empty() && b.subState == subItem && !b.editing && !b.hidden &&
            (isDrawable(b.kind) || b.kind == ikClipFrame))
            tags.insert(r.tags.begin(), r.tags.end());
    }
    return tags;
}

} // namespace

StepHistory::Query GuidanceController::query() const {
    // One query serves one look (Back, forward, the arrows), while no document changes.
    auto read = std::make_shared<std::map<std::int32_t, std::unordered_set<std::int32_t>>>();
    StepHistory::Query q;
    q.documentOpen = [this](std::int32_t number) { return workbench_.findDocument(number) != nullptr; };
    q.tagSelectsItems = [this, read](std::int32_t number, std::int32_t tag) {
        auto found = read->find(number);
        if (found == read->end()) {
            EditContext* window = workbench_.findDocument(number);
            if (!window)
                return false;
            found = read->emplace(number, liveTags(window->document())).first;
        }
        return found->second.count(tag) > 0;
    };
    return q;
}

void GuidanceController::recordStep(int mode, std::int32_t selectionTag) {
    EditContext* window = workbench_.activeDocument();
    // Without an active document, the step is recorded with document -1 and tag -1. dontRecord_ is
    // passed on, and the buttons are refreshed only when a step is recorded.
    history_.recordStep(mode, dontRecord_, window ? window->docNumber() : -1, window ? selectionTag : -1,
                        workbench_.params().state);
    if (!dontRecord_)
        refreshHistoryButtons();
}

void GuidanceController::apply(const Step& step) {
    // A step without a document (-1), or whose document has closed, skips the selection, but its
    // settings and mode are still restored.
    if (step.document != -1) {
        if (EditContext* window = workbench_.findDocument(step.document)) {
            workbench_.activateDocument(*window);
            if (isSelectionMode(step.mode)) {
                selectByTag(window->document(), step.selectionTag, window->editHooks());
                emit showSelectionRequested(window);
            }
        }
    }
    // The settings are restored before setMode, so they are in place when the mode changes.
    restoreStepSettings(step, workbench_.params().state, workbench_.params().lists);
    refreshHistoryButtons();
    // setMode may come back into recordStep; with dontRecord_ set, the replayed step is not taken
    // as a new one.
    dontRecord_ = true;
    workbench_.setMode(step.mode);
    dontRecord_ = false;
}

void GuidanceController::back() {
    if (const std::optional<Step> step = history_.back(query())) {
        apply(*step);
        return;
    }
    // Nothing was applied, so only the buttons are updated here.
    refreshHistoryButtons();
    // Past the oldest step: the pointer, without a step of its own, which would wipe out every
    // step the user could still go forward to.
    dontRecord_ = true;
    workbench_.setMode(modes::Pointer);
    dontRecord_ = false;
}

void GuidanceController::forward() {
    if (const std::optional<Step> step = history_.forward(query()))
        apply(*step);
    else
        refreshHistoryButtons();
}

void GuidanceController::refreshHistoryButtons() {
    // One query answers both questions, so each document is read at most once.
    const StepHistory::Query q = query();
    buttons_->showActive(history_.backAvailable(q), history_.forwardAvailable(q));
}

} // namespace kelmora
