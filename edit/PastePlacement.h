#pragma once
// After Paste or an inserted design file, the pasted items follow the mouse from their centre until
// the next click drops them there; Esc leaves them where they are. While it runs the placement takes
// every canvas event, whatever the main window's mode (the paste itself sets the mode of the pasted
// kind).

#include "core/Geometry.h"
#include "core/ItemRecord.h"
#include "edit/CanvasTool.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelmora {

class EditContext;

class PastePlacement : public CanvasTool {
public:
    // `markersChanged` runs when the items moved or the placement ended (the markers follow them).
    PastePlacement(EditContext& context, std::function<void()> markersChanged);

    // The pasted items start following the mouse (groups move with their members).
    void begin(const std::vector<itemRec_t*>& items);
    // Ends the placement where the items are now.
    void end();
    bool placing() const { return placing_; }

    // CanvasTool: no mode of its own; it holds the canvas while it runs and until the release of the
    // click that ended it.
    bool ownsMode(int) const override { return false; }
    bool holdsCanvas() const override { return placing_ || swallowRelease_; }
    void enterTool(int) override {}
    void mousePress(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    void mouseMove(QPoint canvasPixel, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
    void mouseRelease(QPoint canvasPixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    bool keyPress(int key, Qt::KeyboardModifiers modifiers) override;

private:
    void moveTo(QPoint canvasPixel);

    EditContext& context_;
    std::function<void()> markersChanged_;
    bool placing_ = false;
    bool swallowRelease_ = false;      // the release of the click that ended the placement
    std::vector<std::int32_t> placed_; // sequences of the pasted items
    Point centre_{};
};

} // namespace kelmora
