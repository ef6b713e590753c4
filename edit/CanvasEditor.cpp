#include "edit/CanvasEditor.h"

#include "core/Clipboard.h"
#include "core/ListQueries.h"
#include "edit/HandleEditor.h"
#include "edit/InsertTools.h"
#include "render/Colour.h"

#include <QPen>
#include <QTimer>

namespace kelmora {

namespace {

// The pause after a double-click during which the canvas takes no presses or releases.
constexpr int kDoubleClickPauseMs = 200;
// The guide pen of the selection area: red, dotted, on yellow.
constexpr Colour kGuideColour = 0x0000FF;
constexpr Colour kGuideGapColour = 0x00FFFF;

bool isHandleDrag(EditState state) {
    return state != EditState::Idle && state != EditState::AreaSelection;
}

} // namespace

bool isInsertToolMode(int mode) {
    return mode == 98 || (mode >= 100 && mode <= 112 && mode != 106) || mode == 199 || mode == 300;
}

CanvasEditor::CanvasEditor(EditContext& context, CanvasEditorHooks hooks)
    : context_(context), hooks_(std::move(hooks)),
      selection_(std::make_unique<Selection>(context.document())),
      anchors_(std::make_unique<GridAnchorEditor>(context)) {
    setHandleTool(std::make_unique<HandleEditor>(context));
}

CanvasEditor::~CanvasEditor() {
    *alive_ = false;
}

void CanvasEditor::setInsertTool(std::unique_ptr<CanvasTool> tool) {
    insertTool_ = std::move(tool);
    // The handle editor hands Ctrl-A over to the insert tool's point sequence.
    if (auto* handles = dynamic_cast<HandleEditor*>(handleTool_.get()))
        handles->setInsertTool(dynamic_cast<InsertTool*>(insertTool_.get()));
}

void CanvasEditor::setHandleTool(std::unique_ptr<HandleTool> tool) {
    handleTool_ = std::move(tool);
    if (!handleTool_)
        return;
    handleTool_->selectionChanged = [this] { refreshMarkers(); };
    if (auto* handles = dynamic_cast<HandleEditor*>(handleTool_.get()))
        handles->setInsertTool(dynamic_cast<InsertTool*>(insertTool_.get()));
}

HandleEditor* CanvasEditor::handleEditor() const {
    return dynamic_cast<HandleEditor*>(handleTool_.get());
}

bool CanvasEditor::insertMode() const {
    if (!insertTool_)
        return false;
    // A Ctrl-A re-edit runs the spline tool's sequence under its own modes.
    const auto* tool = dynamic_cast<const InsertTool*>(insertTool_.get());
    if (tool && tool->reediting())
        return true;
    return isInsertToolMode(context_.mode());
}

MarkerSize CanvasEditor::markerSize() const {
    const int size = context_.params().appearance.handleSize;
    return {size, size};
}

void CanvasEditor::refreshMarkers() {
    markers_.rebuild(context_.document(), context_.view(), markerSize());
    context_.updateOverlay();
}

void CanvasEditor::enterTool(int mode) {
    state_ = EditState::Idle;
    pressedIdle_ = false;
    if (selection_->areaActive())
        selection_->endArea();
    if (isInsertToolMode(mode)) {
        // The tools start on a clean canvas: the markers go with the full repaint.
        markers_.clear();
        if (insertTool_)
            insertTool_->enterTool(mode);
    }
    context_.updateOverlay();
}

void CanvasEditor::startAreaSelection(QPoint canvasPixel, Qt::KeyboardModifiers modifiers) {
    // A Ctrl-press abandons whatever was going on and starts an area.
    if (insertTool_ && isInsertToolMode(context_.mode()))
        insertTool_->enterTool(context_.mode());
    state_ = EditState::AreaSelection;
    pressedIdle_ = false;
    selection_->beginArea(canvasPixel, modifiers & Qt::ShiftModifier);
    refreshMarkers();
}

void CanvasEditor::mousePress(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (ignoreUntilTimer_)
        return;
    lastPress_ = p;
    if (isHandleDrag(state_))
        return;
    if (button == Qt::LeftButton && (modifiers & Qt::ControlModifier)) {
        startAreaSelection(p, modifiers);
        return;
    }
    if (insertMode()) {
        insertTool_->mousePress(p, button, modifiers);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const MarkerHit hit = markers_.hitTest(context_.document(), p);
    if (hit.hit() && handleTool_ && handleTool_->beginDrag(hit, p, modifiers)) {
        state_ = hit.state;
        // The items are redrawn live while they move; their markers come back at the release.
        markers_.clear();
        context_.updateOverlay();
        return;
    }
    pressedIdle_ = true;
}

void CanvasEditor::mouseMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    if (state_ == EditState::AreaSelection) {
        selection_->updateArea(p, modifiers & Qt::ShiftModifier, context_.view());
        refreshMarkers();
        return;
    }
    if (isHandleDrag(state_)) {
        if (handleTool_)
            handleTool_->dragMove(p, buttons, modifiers);
        return;
    }
    if (insertMode()) {
        insertTool_->mouseMove(p, buttons, modifiers);
        return;
    }
    if (handleTool_)
        handleTool_->mouseAt(p);
    const MarkerHit hit = markers_.hitTest(context_.document(), p);
    context_.setCursor(hit.hit() ? hit.cursor : Qt::ArrowCursor);
}

void CanvasEditor::mouseRelease(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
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
        if (handleTool_ && handleTool_->dragging())
            handleTool_->endDrag(p, modifiers);
        refreshMarkers();
        return;
    }
    if (insertMode()) {
        insertTool_->mouseRelease(p, button, modifiers);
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

bool CanvasEditor::keyPress(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Delete && anchors_->deleteKey())
        return true;
    if (insertMode() && insertTool_->keyPress(key, modifiers))
        return true;
    if (!insertMode() && handleTool_ && handleTool_->keyPress(key, modifiers))
        return true;
    if (key != Qt::Key_Delete)
        return false;
    ItemList& document = context_.document();
    markers_.clear();
    if (cutSelection(document, context_.editHooks())) {
        context_.documentEdited();
        context_.repaintAll();
    }
    context_.setCursor(Qt::ArrowCursor);
    context_.setMode(kModePointer);
    refreshMarkers();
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
    if (insertTool_ && insertMode())
        insertTool_->paintOverlay(painter, exposed);
    if (handleTool_ && isHandleDrag(state_))
        handleTool_->paintOverlay(painter, exposed);
}

void CanvasEditor::canvasGrown(Qt::Orientation orientation) {
    const Appearance& a = context_.params().appearance;
    extendGridlines(context_.document(), orientation == Qt::Horizontal ? GridAxis::X : GridAxis::Y,
                    context_.view().zoom, anchorSizeOf(a.anchorSize, a.anchorOffset));
    context_.updateOverlay();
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
