#pragma once
// A small real window for the editing tests: it owns a document, its canvas tile and the settings,
// lends them to a CanvasEditor as the document window does, and forwards its own mouse and key events
// to the editor, so the tests drive it with QTest. The canvas is shown at 100 % from the page's
// corner, so widget pixels are document coordinates.

#include "app/Params.h"
#include "app/RegistryStore.h"
#include "core/History.h"
#include "core/ListQueries.h"
#include "edit/CanvasEditor.h"
#include "edit/EditContext.h"
#include "edit/InsertTools.h"
#include "render/PaintPipeline.h"
#include "support/TestDocuments.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <vector>

namespace kelmora::edittest {

inline const ScreenResolution kScreen{96.0, 96.0};

inline void ensureApplication() {
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kelmora-edit-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

class EditHost : public QWidget, public EditContext {
public:
    explicit EditHost(std::int32_t units = 1, double gridSpacing = 100)
        : document_(kScreen), params_(store_, kScreen) {
        testdocs::addHeader(document_, units, 800, 600, gridSpacing);
        testdocs::addGridlines(document_, gridSpacing);
        view_.zoom = 1.0;
        view_.screen = kScreen;
        view_.document = &document_;
        tile_ = makeCanvasTile(document_, 1.0, {0, 0});
        view_.origin = tile_.origin;
        PaintPipeline(tile_, view_).RepaintAll(true);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        resize(tile_.width(), tile_.height());
        editor_ = std::make_unique<CanvasEditor>(*this);
        editor_->setInsertTool(std::make_unique<InsertTool>(*this));
        show();
    }

    // EditContext.
    ItemList& document() override { return document_; }
    const RenderView& view() const override { return view_; }
    CanvasTile& canvas() override { return tile_; }
    void showCanvas(QRect rect) override { update(rect); }
    void repaintDocumentRect(const Rect& rect) override {
        PaintPipeline pipeline(tile_, view_);
        pipeline.PaintPageBackground(
            QRect(view_.toCanvas({rect.left, rect.top}), view_.toCanvas({rect.right, rect.bottom}))
                .normalized());
        pipeline.RepaintRect(rect);
        update();
    }
    void repaintAll() override {
        ++fullRepaints;
        PaintPipeline(tile_, view_).RepaintAll(true);
        update();
    }
    void documentEdited() override {}
    void updateOverlay() override { update(); }
    int mode() const override { return mode_; }
    void setMode(int mode) override { mode_ = mode; }
    const TParams& params() const override { return params_; }
    void setCursor(Qt::CursorShape shape) override { QWidget::setCursor(shape); }
    QPoint scrollPosition() const override { return {}; }
    const EditHooks& editHooks() override { return hooks_; }

    TParams& settings() { return params_; }
    CanvasEditor& editor() { return *editor_; }
    InsertTool& tool() { return *static_cast<InsertTool*>(editor_->insertTool()); }
    // The user picks a tool on the toolbar.
    void pick(int mode) {
        mode_ = mode;
        editor_->enterTool(mode);
    }

    // The live items of the document, in list order.
    std::vector<itemRec_t*> items() {
        std::vector<itemRec_t*> out;
        for (itemRec_t& item : document_)
            if (item.body.subState == subItem && !item.body.hidden && !item.body.editing &&
                isDrawable(item.body.kind))
                out.push_back(&item);
        return out;
    }

    int fullRepaints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(0, 0, tile_.image);
        editor_->paintOverlay(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent* e) override {
        editor_->mousePress(e->position().toPoint(), e->button(), e->modifiers());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        editor_->mouseMove(e->position().toPoint(), e->buttons(), e->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        editor_->mouseRelease(e->position().toPoint(), e->button(), e->modifiers());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!editor_->keyPress(e->key(), e->modifiers()))
            QWidget::keyPressEvent(e);
    }

private:
    RegistryStore store_;
    ItemList document_;
    TParams params_;
    RenderView view_;
    CanvasTile tile_;
    EditHooks hooks_;
    int mode_ = 20;
    std::unique_ptr<CanvasEditor> editor_;
};

} // namespace kelmora::edittest
