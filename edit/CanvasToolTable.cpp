/*
 * Owns the window's canvas tools in the order they were added and picks which one takes the
 * events. Every lookup returns the first match in that order, and a tool that holds the canvas
 * outranks the owner of the mode.
 */
#include "edit/CanvasToolTable.h"

namespace kelmora {

CanvasTool& CanvasToolTable::add(std::unique_ptr<CanvasTool> tool) {
    tools_.push_back(std::move(tool));
    return *tools_.back();
}

CanvasTool* CanvasToolTable::holder() const {
    for (const auto& tool : tools_)
        if (tool->holdsCanvas())
            return tool.get();
    return nullptr;
}

CanvasTool* CanvasToolTable::owner(int mode) const {
    for (const auto& tool : tools_)
        if (tool->ownsMode(mode))
            return tool.get();
    return nullptr;
}

CanvasTool* CanvasToolTable::route(int mode) const {
    if (CanvasTool* tool = holder())
        return tool;
    return owner(mode);
}

// The owner is never told to leave: every other tool leaves first, then the owner enters.
void CanvasToolTable::enterMode(int mode) {
    CanvasTool* entered = owner(mode);
    for (const auto& tool : tools_)
        if (tool.get() != entered)
            tool->leaveTool();
    if (entered)
        entered->enterTool(mode);
}

void CanvasToolTable::leaveAll() {
    for (const auto& tool : tools_)
        tool->leaveTool();
}

} // namespace kelmora
