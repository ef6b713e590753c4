#include "edit/CanvasEditor.h"

#include "core/Clipboard.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "edit/HandleEditor.h"
#include "edit/InsertTools.h"
#include "edit/PastePlacement.h"
#include "guidance/GuidancePages.h"
#include "render/Colour.h"

#include <QPen>
#include <QTimer>

namespace kelmora {

namespace {

// The pause after a double-click during which the canvas takes no presses or releases.
constexpr int kDoubleClickPauseMs = 200;

bool isHandleDrag(EditState state) {
    return state != EditState::Idle && state != EditState::AreaSelection;
}

} // namespace

CanvasEditor::CanvasEditor(EditContext& context, CanvasEditorHooks hooks)
    : context_(context), hooks_(std::move(hooks)),
      selection_(std::make_unique<Selection>(context.document())),
      anchors_(std::make_unique<GridAnchorEditor>(context)) {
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
    return isInsertToolMode(context_.mode()) || tools_.owner(context_.mode()) != nullptr;
}

CanvasTool* CanvasEditor::activeTool() const {
    if (CanvasTool* holder = tools_.holder())
        return holder;
    return tools_.owner(context_.mode());
}

bool CanvasEditor::toolBusy() const {
    const CanvasTool* tool = activeTool();
    return tool && tool->busy();
}

MarkerSize CanvasEditor::markerSize() const {
    const int size = context_.params().appearance.handleSize;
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
    const bool areaPress = button == Qt::LeftButton && (modifiers & Qt::ControlModifier);
    if (CanvasTool* holder = tools_.holder()) {
        holder->mousePress(p, button, modifiers);
        // A tool that lets go of the canvas at a Ctrl-press (a re-edit abandoned) leaves the press to
        // start an area.
        if (!areaPress || tools_.holder())
            return;
    }
    if (ignoreUntilTimer_)
        return;
    lastPress_ = p;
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
    if (hit.hit() && handles_->beginDrag(hit, p, modifiers)) {
        state_ = hit.state;
        // The items are redrawn live while they move; their markers come back at the release.
        markers_.clear();
        context_.updateOverlay();
        return;
    }
    pressedIdle_ = true;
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
    if (state_ == EditState::AreaSelection) {
        selection_->updateArea(p, modifiers & Qt::ShiftModifier, context_.view());
        selection_->endArea();
        state_ = EditState::Idle;
        context_.setMode(modeAfterArea(context_.document()));
        refreshMarkers();
        return;
    }
    if (isHandleDrag(state_)) {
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
    if (!pressedIdle_ || button != Qt::LeftButton)
        return;
    pressedIdle_ = false;
    ItemList& document = context_.document();
    const ClickResult result = selection_->click(context_.toDocument(p), modifiers & Qt::ShiftModifier,
                                                 context_.view(), markerSize().width);
    context_.setMode(modeAfterClick(document, result, context_.mode()));
    if (!result.selected && !result.deselected)
        state_ = EditState::Idle;
    refreshMarkers();
}

void CanvasEditor::mouseDoubleClick(QPoint p) {
    if (tools_.holder())
        return;
    lastPress_ = p;
    ignoreUntilTimer_ = true;
    const std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kDoubleClickPauseMs, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        ignoreUntilTimer_ = false;
        ItemList& document = context_.document();
        itemRec_t* single = singleSelected(document);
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
            const std::array<PointF, 4> frame = pictureFrameCorners(item);
            int sign = 0;
            bool inside = true;
            for (std::size_t i = 0; i < 4 && inside; ++i) {
                const PointF a = frame[i], b = frame[(i + 1) % 4];
                const double cross = (b.x - a.x) * (at.y - a.y) - (b.y - a.y) * (at.x - a.x);
                const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
                if (s != 0 && sign != 0 && s != sign)
                    inside = false;
                if (s != 0)
                    sign = s;
            }
            if (inside && (!top || item.body.stackOrder > top->body.stackOrder))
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
    return tool && !text.isEmpty() && tool->typeText(text);
}

bool CanvasEditor::keyPress(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (CanvasTool* holder = tools_.holder(); holder && holder->keyPress(key, modifiers))
        return true;
    // While a caret runs every key is the text's, Delete too even over a gridline anchor.
    if (CanvasTool* tool = activeTool(); tool && tool->takesKeys())
        return tool->keyPress(key, modifiers) || tool->typeText(text);
    if (key == Qt::Key_Delete && anchors_->deleteKey())
        return true;
    if (toolMode()) {
        if (CanvasTool* tool = activeTool(); tool && tool->keyPress(key, modifiers))
            return true;
        if (CanvasTool* tool = activeTool(); tool && !text.isEmpty() && tool->typeText(text))
            return true;
    } else if (handles_->keyPress(key, modifiers)) {
        return true;
    }
    if (key != Qt::Key_Delete)
        return false;
    ItemList& document = context_.document();
    markers_.clear();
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
    return true;
}

void CanvasEditor::paintOverlay(QPainter& painter, QRect exposed) {
    markers_.paint(painter, exposed);
    if (selection_->areaActive()) {
        painter.save();
        QPen pen(toQColor(kGuideColour), 1, Qt::DotLine);
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(toQColor(kGuideGapColour));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection_->areaRect().adjusted(-1, -1, 1, 1));
        painter.restore();
    }
    if (CanvasTool* tool = activeTool())
        tool->paintOverlay(painter, exposed);
    if (isHandleDrag(state_))
        handles_->paintOverlay(painter, exposed);
}

void CanvasEditor::canvasGrown(Qt::Orientation orientation) {
    const Appearance& a = context_.params().appearance;
    extendGridlines(context_.document(), orientation == Qt::Horizontal ? GridAxis::X : GridAxis::Y,
                    context_.view().zoom, anchorSizeOf(a.anchorSize, a.anchorOffset));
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
