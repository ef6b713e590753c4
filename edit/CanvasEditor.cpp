/*
 * Routes canvas mouse and key input in a fixed precedence. A tool holding the canvas gets it
 * first, then a running area selection or handle drag, then the active tool in a tool mode, and
 * finally pointer-mode selection with body drags. state_ records whether an area or a handle drag
 * is under way, and pressedIdle_ with bodyDrag_ carries a pointer-mode press to its move or
 * release. After each selection change, refreshMarkers rebuilds the markers. The editor also
 * paints the overlay and forwards strip events and painting to the gridline anchor editor.
 */
#include "edit/CanvasEditor.h"

#include "core/Clipboard.h"
#include "core/ListQueries.h"
#include "core/ListEditing.h"
#include "core/Modes.h"
#include "edit/BodyHit.h"
#include "edit/BringIntoPage.h"
#include "edit/HandleEditor.h"
#include "edit/InsertTools.h"
#include "edit/PastePlacement.h"
#include "guidance/GuidancePages.h"
#include "render/Colour.h"

#include <QPen>
#include <QTimer>

namespace kelmora {

namespace {
// The outline an item shows where it lies off the page, on the grey background.
constexpr Colour kOffPageOutlineColour = 0x404040;
} // namespace

namespace {

// The pause after a double-click during which the canvas takes no presses or releases.
constexpr int kDoubleClickPauseMs = 200;
// A press on an item's body becomes a move once the mouse has gone this far (canvas pixels), so that a
// click with a trembling hand still only selects.
constexpr int kBodyDragThreshold = 3;

// Every state other than Idle and AreaSelection counts as a drag handled by the handle editor,
// including the ShapeHandleDrag a body drag enters.
bool isHandleDrag(EditState state) {
    return state != EditState::Idle && state != EditState::AreaSelection;
}

} // namespace

CanvasEditor::CanvasEditor(EditContext& context, CanvasEditorHooks hooks)
    : context_(context), hooks_(std::move(hooks)),
      selection_(std::make_unique<Selection>(context.document())),
      anchors_(std::make_unique<GridAnchorEditor>(context)) {
    // tools_ owns the tools. insertTool_ and placement_ are plain pointers to them, valid as long
    // as tools_ lives.
    auto insertTool = std::make_unique<InsertTool>(context);
    insertTool_ = insertTool.get();
    tools_.add(std::move(insertTool));
    auto placement = std::make_unique<PastePlacement>(context, [this] { refreshMarkers(); });
    placement_ = placement.get();
    tools_.add(std::move(placement));
    // The handle editor hands Ctrl-A over to the insert tool's point sequence.
    handles_ = std::make_unique<HandleEditor>(context, insertTool_);
    handles_->selectionChanged = [this] { refreshMarkers(); };
}

CanvasEditor::~CanvasEditor() {
    *alive_ = false;
}

CanvasTool& CanvasEditor::addTool(std::unique_ptr<CanvasTool> tool) {
    return tools_.add(std::move(tool));
}

bool CanvasEditor::toolMode() const {
    // Tool mode means the mode is an insert-tool mode or some registered tool owns it.
    return isInsertToolMode(context_.mode()) || tools_.owner(context_.mode()) != nullptr;
}

CanvasTool* CanvasEditor::activeTool() const {
    // A tool that holds the canvas outranks the tool that owns the current mode.
    if (CanvasTool* holder = tools_.holder())
        return holder;
    return tools_.owner(context_.mode());
}

bool CanvasEditor::toolBusy() const {
    const CanvasTool* tool = activeTool();
    return tool && tool->busy();
}

MarkerSize CanvasEditor::markerSize() const {
    // The handles keep their size on the screen: on a screen with a pixel ratio they take more canvas
    // pixels, and so does the distance a press may be from an outline.
    const int size = context_.view().screenPixels(context_.params().appearance.handleSize);
    return {size, size};
}

void CanvasEditor::refreshMarkers() {
    // A text being typed shows its box outline and caret, never the markers of its selection.
    if (CanvasTool* tool = activeTool(); tool && tool->takesKeys()) {
        markers_.clear();
        context_.updateOverlay();
        return;
    }
    markers_.rebuild(context_.document(), context_.view(), markerSize());
    context_.updateOverlay();
}

void CanvasEditor::enterTool(int mode) {
    state_ = EditState::Idle;
    pressedIdle_ = false;
    // Entering a tool ends any area and resets the press state, so no half-finished pointer
    // gesture survives the switch.
    if (selection_->areaActive())
        selection_->endArea();
    // The tools start on a clean canvas: the markers go with the full repaint.
    if (isInsertToolMode(mode))
        markers_.clear();
    tools_.enterMode(mode);
    context_.updateOverlay();
}

void CanvasEditor::startAreaSelection(QPoint canvasPixel, Qt::KeyboardModifiers modifiers) {
    // A Ctrl-press abandons whatever was going on and starts an area.
    if (CanvasTool* tool = tools_.owner(context_.mode()))
        tool->enterTool(context_.mode());
    state_ = EditState::AreaSelection;
    pressedIdle_ = false;
    selection_->beginArea(canvasPixel, modifiers & Qt::ShiftModifier);
    refreshMarkers();
}

void CanvasEditor::mousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    nudger_.endSeries();
    // An area press is a left press with Ctrl, whatever other modifiers are held.
    const bool areaPress = button == Qt::LeftButton && (modifiers & Qt::ControlModifier);
    if (CanvasTool* holder = tools_.holder()) {
        holder->mousePress(p, button, modifiers);
        // A tool that lets go of the canvas at a Ctrl-press (a re-edit abandoned) leaves the press to
        // start an area.
        if (!areaPress || tools_.holder())
            return;
    }
    // Presses are dropped during the pause after a double-click.
    if (ignoreUntilTimer_)
        return;
    lastPress_ = p;
    // While a drag is under way, further presses are ignored until its release.
    if (isHandleDrag(state_))
        return;
    if (areaPress) {
        startAreaSelection(p, modifiers);
        return;
    }
    if (toolMode()) {
        if (CanvasTool* tool = activeTool())
            tool->mousePress(p, button, modifiers);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const MarkerHit hit = markers_.hitTest(context_.document(), p);
    // A handle drag starts only when a marker is hit and the handle editor accepts it. The drag
    // state comes from the hit.
    if (hit.hit() && handles_->beginDrag(hit, p, modifiers)) {
        state_ = hit.state;
        // The items are redrawn live while they move; their markers come back at the release.
        markers_.clear();
        context_.updateOverlay();
        return;
    }
    // A press that misses every marker is kept for the click selection at release, and it may also
    // arm a body drag.
    pressedIdle_ = true;
    armBodyDrag(p, modifiers);
}

void CanvasEditor::armBodyDrag(QPoint p, Qt::KeyboardModifiers modifiers) {
    bodyDrag_ = {};
    // Shift and Ctrl presses never arm a body drag, so they always reach the click selection at
    // release.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return;
    ItemList& document = context_.document();
    itemRec_t* item = itemUnderPress(document, context_.toDocument(p), markerSize().width, context_.view());
    if (!item)
        return;
    if (!isSelectedItem(*item)) {
        // A press on an item that is not selected selects it at once, so the same drag moves it.
        selectOnly(document, item);
        // A member brings its whole group along, as a click on it does.
        if (const std::int32_t group = item->body.groupId; group != 0)
            for (itemRec_t& other : document)
                if (other.body.groupId == group && (isLive(other) || other.body.kind == ikGroup))
                    document.setSelected(other, true);
        context_.setMode(modeAfterClick(document, ClickResult{item, false}, context_.mode()));
        refreshMarkers();
        bodyDrag_.selectedAtPress = true;
    }
    bodyDrag_.armed = true;
    bodyDrag_.press = p;
}

bool CanvasEditor::startBodyDrag(QPoint p, Qt::MouseButtons buttons) {
    if (!bodyDrag_.armed || !(buttons & Qt::LeftButton))
        return false;
    // Small moves are consumed while the drag stays armed, which skips the hover update. With a
    // press at (10,10), a move to (11,11) gives a distance of 2 and nothing happens. A move to
    // (12,11) gives 3 and starts the drag.
    if ((p - bodyDrag_.press).manhattanLength() < kBodyDragThreshold)
        return true;
    // The drag is disarmed before begin, so a refusal is not retried on every move. The move then
    // falls through to hover handling.
    bodyDrag_.armed = false;
    if (!handles_->begin(bodyMoveCode(context_.document()), bodyDrag_.press))
        return false;
    pressedIdle_ = false;
    state_ = EditState::ShapeHandleDrag;
    markers_.clear();
    context_.updateOverlay();
    // The move that started the drag is applied at once, so the items catch up with the pointer.
    handles_->move(p);
    return true;
}

void CanvasEditor::mouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (CanvasTool* holder = tools_.holder()) {
        holder->mouseMove(p, buttons, modifiers);
        return;
    }
    if (state_ == EditState::AreaSelection) {
        selection_->updateArea(p, modifiers & Qt::ShiftModifier, context_.view());
        refreshMarkers();
        return;
    }
    if (isHandleDrag(state_)) {
        handles_->dragMove(p, buttons, modifiers);
        return;
    }
    if (toolMode()) {
        if (CanvasTool* tool = activeTool())
            tool->mouseMove(p, buttons, modifiers);
        return;
    }
    if (startBodyDrag(p, buttons))
        return;
    // With nothing pressed, the hover updates the handle editor and sets the cursor from the
    // marker under the pointer.
    handles_->mouseAt(p);
    const MarkerHit hit = markers_.hitTest(context_.document(), p);
    context_.setCursor(hit.hit() ? hit.cursor : Qt::ArrowCursor);
}

void CanvasEditor::mouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (CanvasTool* holder = tools_.holder()) {
        holder->mouseRelease(p, button, modifiers);
        return;
    }
    if (ignoreUntilTimer_)
        return;
    // At an area release the area takes its final extent, and the mode follows what the area
    // selected.
    if (state_ == EditState::AreaSelection) {
        selection_->updateArea(p, modifiers & Qt::ShiftModifier, context_.view());
        selection_->endArea();
        state_ = EditState::Idle;
        context_.setMode(modeAfterArea(context_.document()));
        refreshMarkers();
        return;
    }
    if (isHandleDrag(state_)) {
        // The state is reset before endDrag, and endDrag runs only when the handle editor still
        // reports a drag.
        state_ = EditState::Idle;
        if (handles_->dragging())
            handles_->endDrag(p, modifiers);
        refreshMarkers();
        return;
    }
    if (toolMode()) {
        if (CanvasTool* tool = activeTool())
            tool->mouseRelease(p, button, modifiers);
        return;
    }
    // bodyDrag_ is cleared on every release, so its flag is read first.
    const bool selectedAtPress = bodyDrag_.selectedAtPress;
    bodyDrag_ = {};
    // Only a left press that reached pointer-mode handling leads to a click selection.
    if (!pressedIdle_ || button != Qt::LeftButton)
        return;
    pressedIdle_ = false;
    // The press selected the item already; a click selection now would say the same again.
    if (selectedAtPress)
        return;
    ItemList& document = context_.document();
    const ClickResult result = selection_->click(context_.toDocument(p), modifiers & Qt::ShiftModifier,
                                                 context_.view(), markerSize().width);
    context_.setMode(modeAfterClick(document, result, context_.mode()));
    // A click that changed nothing leaves the editor idle.
    if (!result.selected && !result.deselected)
        state_ = EditState::Idle;
    refreshMarkers();
}

void CanvasEditor::mouseDoubleClick(QPoint p) {
    if (tools_.holder())
        return;
    lastPress_ = p;
    // Presses and releases are ignored until the timer fires. The timer holds a weak pointer, so
    // it does nothing once the editor is gone.
    ignoreUntilTimer_ = true;
    const std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kDoubleClickPauseMs, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        ignoreUntilTimer_ = false;
        ItemList& document = context_.document();
        itemRec_t* single = singleSelected(document);
        // A single live selected text opens for typing instead of a picture.
        if (single && single->body.kind == ikText && isLive(*single)) {
            if (hooks_.startTextEditing)
                hooks_.startTextEditing(*single);
            return;
        }
        // Otherwise the topmost picture whose frame holds the press opens for fine-tuning.
        const Point at = context_.toDocument(lastPress_);
        itemRec_t* top = nullptr;
        for (itemRec_t& item : document) {
            if (!isLive(item) || item.body.kind != ikClip)
                continue;
            // Among the pictures whose frame holds the press, the highest stackOrder wins.
            if (insideFrame(pictureFrameCorners(item), at) && (!top || item.body.stackOrder > top->body.stackOrder))
                top = &item;
        }
        if (!top)
            return;
        selectOnly(document, top);
        refreshMarkers();
        if (hooks_.openPictureFineTune)
            hooks_.openPictureFineTune(*top);
    });
}

bool CanvasEditor::inputMethodCommit(const QString& text) {
    CanvasTool* tool = activeTool();
    // Empty commits are never passed on, and nothing is taken without an active tool.
    return tool && !text.isEmpty() && tool->typeText(text);
}

bool CanvasEditor::keyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (CanvasTool* holder = tools_.holder(); holder && holder->keyPress(key, modifiers))
        return true;
    // While a caret runs every key is the text's, Delete too even over a gridline anchor.
    if (CanvasTool* tool = activeTool(); tool && tool->takesKeys())
        return tool->keyPress(key, modifiers) || tool->typeText(text);
    // Delete removes a picked gridline anchor before it can erase items.
    if (key == Qt::Key_Delete && anchors_->deleteKey())
        return true;
    // Any key other than an arrow ends the nudge series, so the next arrow starts a new one.
    if (!arrowDirection(key).any())
        nudger_.endSeries();
    if (toolMode()) {
        if (CanvasTool* tool = activeTool(); tool && tool->keyPress(key, modifiers))
            return true;
        if (CanvasTool* tool = activeTool(); tool && !text.isEmpty() && tool->typeText(text))
            return true;
        // Escape that the tool had no use for puts the tool down.
        if (key == Qt::Key_Escape && !isHandleDrag(state_)) {
            context_.setMode(modes::Pointer);
            return true;
        }
    } else if (handles_->keyPress(key, modifiers)) {
        return true;
    } else if (selectionKey(key, modifiers)) {
        return true;
    }
    // A Delete that no earlier handler used erases the selection, whatever the mode.
    if (key != Qt::Key_Delete)
        return false;
    eraseSelection();
    return true;
}

void CanvasEditor::eraseSelection() {
    ItemList& document = context_.document();
    markers_.clear();
    // The document is marked modified and fully repainted only when something was cut. The mode
    // returns to Pointer either way.
    const bool deleted = cutSelection(document, context_.editHooks());
    if (deleted) {
        context_.documentEdited();
        context_.repaintAll();
    }
    context_.setCursor(Qt::ArrowCursor);
    context_.setMode(modes::Pointer);
    refreshMarkers();
    // How to bring the items back.
    if (deleted)
        context_.requestGuidance(guidance::UndoRedoPage);
}

bool CanvasEditor::selectionKey(int key, Qt::KeyboardModifiers modifiers) {
    if (isHandleDrag(state_) || state_ == EditState::AreaSelection)
        return false;
    if (const NudgeDirection d = arrowDirection(key); d.any()) {
        // The step depends on the screen zoom and on Shift.
        const int step = nudgeStep(context_.view().screenZoom(), modifiers & Qt::ShiftModifier);
        // A refused nudge leaves the arrow key unclaimed.
        if (!nudger_.nudge(d.dx * step, d.dy * step))
            return false;
        refreshMarkers();
        return true;
    }
    // Backspace erases only without Ctrl or Alt, so those combinations stay available to other
    // commands.
    if (key == Qt::Key_Backspace && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        eraseSelection();
        return true;
    }
    if (key == Qt::Key_Escape) {
        deselectAll(context_.document());
        state_ = EditState::Idle;
        context_.setMode(modes::Pointer);
        refreshMarkers();
        return true;
    }
    return false;
}

void CanvasEditor::keyRelease(int key, bool autoRepeat) {
    if (!autoRepeat && arrowDirection(key).any())
        nudger_.endSeries();
}

bool CanvasEditor::claimsKey(int key, Qt::KeyboardModifiers modifiers) const {
    const bool control = modifiers & Qt::ControlModifier;
    const bool editingKey = key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Delete ||
                            key == Qt::Key_Return || key == Qt::Key_Enter;
    if (CanvasTool* tool = activeTool(); tool && tool->takesKeys())
        // Typing takes every plain key and the Ctrl keys the tool edits its text with; the other Ctrl
        // keys stay commands.
        return !control || tool->claimsControlKey(key);
    // While a tool holds the canvas, a tool is busy, or a drag runs, only the editing keys are
    // claimed.
    if (tools_.holder() || toolBusy() || isHandleDrag(state_))
        return editingKey;
    if (key == Qt::Key_Delete && anchors_->picked())
        return true;
    // Otherwise the key is claimed only when it applies to a spline in the current mode.
    return splineKeyApplies(context_.document(), context_.mode(), key, modifiers);
}

bool CanvasEditor::selectAll() {
    // Selecting all is refused while a tool is busy or holding the canvas, or during a drag, so no
    // gesture is cut short.
    if (toolBusy() || tools_.holder() || isHandleDrag(state_))
        return false;
    nudger_.endSeries();
    const bool any = selectAllItems(context_.document());
    // The mode is chosen as it would be after an area that caught the same items.
    context_.setMode(modeAfterArea(context_.document()));
    refreshMarkers();
    return any;
}

void CanvasEditor::paintOverlay(QPainter& painter, QRect exposed) {
    markers_.paint(painter, exposed);
    if (selection_->areaActive()) {
        painter.save();
        QPen pen(toQColor(kGuideColour), context_.view().screenPixels(1), Qt::DotLine);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(toQColor(kGuideGapColour));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The area frame is drawn one pixel outside the area, dotted, with the gaps filled in
        // kGuideGapColour.
        painter.drawRect(selection_->areaRect().adjusted(-1, -1, 1, 1));
        painter.restore();
    }
    if (CanvasTool* tool = activeTool())
        tool->paintOverlay(painter, exposed);
    if (isHandleDrag(state_))
        handles_->paintOverlay(painter, exposed);
}

void CanvasEditor::paintOffPage(QPainter& painter) {
    const ItemList& document = context_.document();
    const Rect page = pageRectOf(document);
    painter.save();
    painter.setPen(QPen(toQColor(kOffPageOutlineColour), context_.view().screenPixels(1), Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const itemRec_t& item : document) {
        // Every live drawable item whose box reaches past the page gets a dotted outline of its
        // whole box.
        if (!isLive(item) || !isDrawable(item.body.kind) || !reachesOffPage(item, page))
            continue;
        const ItemBody& b = item.body;
        painter.drawRect(QRect(context_.view().toCanvas({b.boxLeft, b.boxTop}),
                               context_.view().toCanvas({b.boxRight, b.boxBottom})));
    }
    painter.restore();
    // An exposed rectangle about a million pixels out in every direction lets the whole overlay
    // paint over the off-page area.
    const int far = 1 << 20;
    paintOverlay(painter, QRect(-far, -far, 2 * far, 2 * far));
}

bool CanvasEditor::claimsOffPagePress(QPoint canvasPixel) {
    // An off-page press is claimed only when the editor is idle and no tool is active or holding
    // the canvas.
    if (tools_.holder() || activeTool() || state_ != EditState::Idle)
        return false;
    ItemList& document = context_.document();
    // The press is claimed when it hits a marker or lands on an item a press would drag.
    return markers_.hitTest(document, canvasPixel).hit() ||
           itemUnderPress(document, context_.toDocument(canvasPixel), markerSize().width, context_.view()) != nullptr;
}

void CanvasEditor::canvasGrown(Qt::Orientation orientation) {
    const Appearance& a = context_.params().appearance;
    // Gridlines are extended along the axis that grew, at the current zoom, with anchors sized
    // from the appearance settings.
    extendGridlines(context_.document(), orientation == Qt::Horizontal ? GridAxis::X : GridAxis::Y,
                    context_.view().screenZoom(), anchorSizeOf(a.anchorSize, a.anchorOffset));
    context_.updateOverlay();
}

void CanvasEditor::canvasShifted(Qt::Orientation orientation, int by) {
    const Appearance& a = context_.params().appearance;
    shiftGridlines(context_.document(), orientation == Qt::Horizontal ? GridAxis::X : GridAxis::Y, by,
                   anchorSizeOf(a.anchorSize, a.anchorOffset));
}

void CanvasEditor::stripMousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    anchors_->mousePress(p, button, modifiers);
}

void CanvasEditor::stripMouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    anchors_->mouseMove(p, buttons, modifiers);
}

void CanvasEditor::stripMouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    anchors_->mouseRelease(p, button, modifiers);
}

void CanvasEditor::stripMouseLeave() {
    anchors_->mouseLeave();
}

void CanvasEditor::paintStrips(QPainter& painter, QRect exposed) {
    anchors_->paint(painter, exposed);
}

} // namespace kelmora
