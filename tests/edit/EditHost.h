#pragma once
// A small real window for the editing tests: it owns a document, its canvas tile and the settings,
// lends them to a CanvasEditor as the document window does, and forwards its own mouse and key events
// to the editor, so the tests drive it with QTest. The canvas is shown at 100 % from the page's
// corner, so widget pixels are document coordinates.

#include "core/History.h"
#include "core/ListQueries.h"
#include "edit/CanvasEditor.h"
#include "shell/EditContext.h"
#include "edit/InsertTools.h"
#include "render/PaintPipeline.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"
#include "support/CanvasContext.h"
#include "support/TestDocuments.h"
#include "support/WidgetApplication.h"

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
    testdocs::ensureWidgetApplication("kelmora-edit-tests");
}

class EditHost : public QWidget, public testdocs::CanvasContext {
public:
    explicit EditHost(std::int32_t units = 1, double gridSpacing = 100)
        : CanvasContext(pageWithGridlines(units, gridSpacing)) {
        // The tools' points land exactly where the tests click, not on the items drawn before.
        settings().state.snapItems = 0;
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        resize(canvas_.tile.width(), canvas_.tile.height());
        editor_ = std::make_unique<CanvasEditor>(*this);
        show();
    }

    // EditContext: the canvas is shown on the widget.
    void showCanvas(QRect rect) override { update(rect); }
    void repaintDocumentRect(const Rect& rect) override {
        CanvasContext::repaintDocumentRect(rect);
        update();
    }
    void repaintAll() override {
        CanvasContext::repaintAll();
        update();
    }
    void updateOverlay() override { update(); }
    void setCursor(Qt::CursorShape shape) override { QWidget::setCursor(shape); }

    CanvasEditor& editor() { return *editor_; }
    InsertTool& tool() { return editor_->insertTool(); }
    // The user picks a tool on the toolbar.
    void pick(int mode) {
        mode_ = mode;
        editor_->enterTool(mode);
    }

    // The live items of the document, in list order.
    std::vector<itemRec_t*> items() {
        std::vector<itemRec_t*> out;
        for (itemRec_t& item : canvas_.document)
            if (item.body.subState == subItem && !item.body.hidden && !item.body.editing &&
                isDrawable(item.body.kind))
                out.push_back(&item);
        return out;
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_.tile.image);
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
    static ItemList pageWithGridlines(std::int32_t units, double gridSpacing) {
        ItemList document(kScreen);
        testdocs::addHeader(document, units, 800, 600, gridSpacing);
        testdocs::addGridlines(document, gridSpacing);
        return document;
    }

    std::unique_ptr<CanvasEditor> editor_;
};

} // namespace kelmora::edittest
