#pragma once
// Insert > Barcode: the canvas tool that places a barcode, at its usual size where the user clicks or
// in the box the user drags. The new barcode is then selected, so its panel shows it for its data.

#include "edit/CanvasTool.h"

#include <optional>

namespace kelmora {

class EditContext;

class BarcodeTool : public CanvasTool {
public:
    explicit BarcodeTool(EditContext& context) : context_(context) {}

    bool ownsMode(int mode) const override;
    void enterTool(int mode) override;
    void leaveTool() override;
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;
    bool busy() const override { return start_.has_value(); }
    void paintOverlay(QPainter& painter, QRect exposed) override;

private:
    EditContext& context_;
    std::optional<QPoint> start_; // canvas pixel of the press
    QPoint current_;
};

} // namespace kelmora
