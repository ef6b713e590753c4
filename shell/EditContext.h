#pragma once
// What a document window gives the editing classes and the subsystems: its document, how the document
// is shown, its canvas bitmap, and a few ways to have the screen and the main window brought up to
// date. Nobody sees the window itself, so the tests drive them with a small context of their own
// (tests/support/CanvasContext.h).
//
// What a subsystem keeps about one document (the cards chosen for printing, say) is its own type,
// kept here by `state<T>()`: a new subsystem adds no function and no field for it.

#include "core/EditHooks.h"
#include "core/Geometry.h"
#include "core/ItemList.h"
#include "core/ListEditing.h"
#include "render/PaintPipeline.h"
#include "render/RenderView.h"
#include "settings/Params.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace kelmora {

// The selection commands of the "Mirror", "Flip" and two "Rotate" buttons.
enum class SelectionTransform { Mirror, Flip, TurnCounterClockwise, TurnClockwise };

class EditContext {
public:
    virtual ~EditContext() = default;

    // The random number by which the host pages and the Window menu find the window (0: none).
    virtual std::int32_t docNumber() const { return 0; }
    // The document the window shows and edits.
    virtual ItemList& document() = 0;
    const ItemList& document() const { return const_cast<EditContext*>(this)->document(); }
    // Zoom, tile origin and screen of the window's canvas. Only the switches of what the screen draws
    // (showPictures, showShadows, show3DEffects) may be changed through it, then repaintAll().
    virtual RenderView& view() = 0;
    const RenderView& view() const { return const_cast<EditContext*>(this)->view(); }
    // The canvas tile bitmap (what the window shows of the canvas), for previews drawn over a
    // save-under copy of its pixels.
    virtual CanvasTile& canvas() = 0;
    // Copies these canvas pixels (tile coordinates) to the screen.
    virtual void showCanvas(QRect canvasRect) = 0;
    // Repaints the part of the canvas that shows this document rectangle, items included.
    virtual void repaintDocumentRect(const Rect& rect) = 0;
    // The full repaint of the canvas, gridlines included.
    virtual void repaintAll() = 0;
    // The page changed its size or layout (a new page setup): the view takes the new canvas.
    virtual void pageChanged() { repaintAll(); }
    // The document changed: mark it modified and bring Undo and Redo up to date.
    virtual void documentEdited() = 0;
    // The window's overlay (markers, anchors, previews) needs painting again.
    virtual void updateOverlay() = 0;

    // The main window's tool mode (20 pointer, 59 mixed selection, 98 the line tool, …).
    virtual int mode() const = 0;
    virtual void setMode(int mode) = 0;
    virtual const TParams& params() const = 0;

    // The mouse cursor over the canvas, and over the anchor strips around it.
    virtual void setCursor(Qt::CursorShape shape) = 0;
    virtual void setStripCursor(Qt::CursorShape shape) { setCursor(shape); }
    // A hint on the main window's status line.
    virtual void showStatus(const QString& text) { (void)text; }
    // Something was just done that has a guidance page (an item made, a spline's first point, a grid
    // switched on): the main window shows `page` while its hint switch is on, about `item` if given;
    // otherwise `otherwiseMode` (0: none) follows after the hint delay. Page 0 ends a page shown over
    // the tool in use. A window without a main window has no guidance.
    virtual void requestGuidance(int page, int otherwiseMode = 0, const itemRec_t* item = nullptr) {
        (void)page;
        (void)otherwiseMode;
        (void)item;
    }
    // The scroll position of the window's scrollable area in pixels: the anchor strips lie along the
    // rulers and scroll with the canvas.
    virtual QPoint scrollPosition() const = 0;
    // The document rectangle the window shows now (document pixels): where the user looks, so where
    // new things are put. Without a window, the whole canvas tile.
    virtual Rect shownDocumentRect() {
        const QSize tile = canvas().image.size();
        const Point a = toDocument({0, 0}), b = toDocument({tile.width(), tile.height()});
        return {a.x, a.y, b.x, b.y};
    }

    // Canvas pixel (tile coordinates) <-> document point, by the view's zoom and tile origin.
    virtual QPoint toCanvas(Point documentPoint) const { return view().toCanvas(documentPoint); }
    virtual Point toDocument(QPoint canvasPixel) const {
        const RenderView& v = view();
        return {kelmora::toDocument(v.zoom, canvasPixel.x(), v.origin.x()),
                kelmora::toDocument(v.zoom, canvasPixel.y(), v.origin.y())};
    }

    // Paints one item on the canvas tile as the pipeline would, in quick mode (no 3-D surface) when
    // `quick`: the handle drag paints the items it lifts this way while they move. A window with
    // picture and shadow painters overrides this to bring them along.
    virtual void paintItemOnCanvas(const itemRec_t& item, bool quick) {
        RenderView v = view();
        v.quickPaint = quick;
        PaintPipeline pipeline(canvas(), v);
        pipeline.PaintItem(item);
    }

    // The selection commands the fine-tune panels offer, each one undo step, as the window's own
    // menus and buttons run them. Mirror, flip and quarter turns: false when nothing was selected or
    // the window has no editor to do it.
    virtual bool transformSelection(SelectionTransform transform) {
        (void)transform;
        return false;
    }
    // "Join items" and "Split group".
    virtual void joinSelection() {
        joinGroup(document(), editHooks());
        documentEdited();
        repaintAll();
    }
    virtual void splitSelection() {
        splitGroup(document(), editHooks());
        documentEdited();
        repaintAll();
    }
    // The text the text tool has open for typing or editing (null: none). The text setters change it
    // in place; its caret goes while it is changed and repainted, and comes back after.
    virtual itemRec_t* openText() const { return nullptr; }
    virtual void hideTextCaret() {}
    virtual void showTextCaret() {}

    // What the list operations call back (end an edit in progress, erase and draw items, repaint,
    // command enabling).
    virtual const EditHooks& editHooks() = 0;

    // The state of type `State` a subsystem keeps about this document, made (value-initialised) on
    // first use. It goes with the window, and when the window takes another document.
    template <typename State>
    State& state() {
        std::shared_ptr<void>& slot = states_[std::type_index(typeid(State))];
        if (!slot)
            slot = std::make_shared<State>();
        return *static_cast<State*>(slot.get());
    }
    // The window took another document (a new one, or a file opened into it): what the subsystems kept
    // about the old one goes.
    void forgetStates() { states_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

} // namespace kelmora
