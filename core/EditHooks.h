#pragma once
// What the list operations need from the window they work for. The core never paints or refreshes
// anything itself; the document window fills in what it wants to hear about, and the tools and the
// tests leave the rest empty.

#include <functional>
#include <vector>

namespace kelmora {

struct itemRec_t;

struct EditHooks {
    // End any edit or text entry in progress on the canvas before a command changes the list.
    std::function<void()> endEdit;
    // Repaint the area these items cover, without them (they are about to be replaced).
    std::function<void(const std::vector<const itemRec_t*>&)> eraseItems;
    // Draw these items again on top of what is there.
    std::function<void(const std::vector<const itemRec_t*>&)> drawItems;
    // Repaint the whole window.
    std::function<void()> repaint;
    // The Undo, Redo, Cut, Copy and Paste commands may have to be enabled or disabled.
    std::function<void()> commandsChanged;

    void callEndEdit() const {
        if (endEdit)
            endEdit();
    }
    void callRepaint() const {
        if (repaint)
            repaint();
    }
    void callCommandsChanged() const {
        if (commandsChanged)
            commandsChanged();
    }
};

} // namespace kelmora
