#pragma once
// A document window's canvas tools, and which of them takes the canvas in a mode.

#include "edit/CanvasTool.h"

#include <memory>
#include <vector>

namespace kelmora {

class CanvasToolTable {
public:
    // Adds a tool; the table owns it. Returns the tool.
    CanvasTool& add(std::unique_ptr<CanvasTool> tool);

    // The tool that takes the canvas events in mode `mode`: a tool that holds the canvas, else the
    // tool that owns the mode; null when none does.
    CanvasTool* route(int mode) const;
    // The tool that holds the canvas whatever the mode, or null.
    CanvasTool* holder() const;
    // The tool that owns mode `mode`, or null.
    CanvasTool* owner(int mode) const;

    // Mode `mode` was picked: its tool starts afresh, every other tool drops what it was doing.
    void enterMode(int mode);
    // Every tool drops what it was doing.
    void leaveAll();

private:
    std::vector<std::unique_ptr<CanvasTool>> tools_;
};

} // namespace kelmora
