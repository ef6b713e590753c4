#pragma once
// A document window without the window: an EditCanvas lent through EditContext, in a mode the test
// sets. The editing tests' host window and the editing benchmarks drive the edit classes with it.

#include "shell/EditContext.h"
#include "support/EditCanvas.h"

#include <utility>

namespace kelmora::testdocs {

class CanvasContext : public EditContext {
public:
    explicit CanvasContext(ItemList document, int mode = 20) : canvas_(std::move(document)), mode_(mode) {}

    ItemList& document() override { return canvas_.document; }
    using EditContext::document;
    RenderView& view() override { return canvas_.view; }
    using EditContext::view;
    CanvasTile& canvas() override { return canvas_.tile; }
    void showCanvas(QRect) override {}
    void repaintDocumentRect(const Rect& rect) override { canvas_.repaintDocumentRect(rect); }
    void repaintAll() override {
        ++fullRepaints;
        canvas_.repaintAll();
    }
    void documentEdited() override {}
    void updateOverlay() override {}
    int mode() const override { return mode_; }
    void setMode(int mode) override { mode_ = mode; }
    const TParams& params() const override { return canvas_.params; }
    // The settings, to change them.
    TParams& settings() { return canvas_.params; }
    void setCursor(Qt::CursorShape) override {}
    QPoint scrollPosition() const override { return {}; }
    const EditHooks& editHooks() override { return canvas_.hooks; }

    int fullRepaints = 0;

protected:
    EditCanvas canvas_;
    int mode_;
};

} // namespace kelmora::testdocs
