#pragma once
// Main window commands whose work belongs to other subsystems (grid and snap, printing, export, the
// insert-picture frame, the guidance panel, the text panel's font list). Each subsystem sets its hook
// when it starts; a command whose hook is not set does nothing.

#include <cstdint>
#include <functional>

namespace kelmora {

class TSandbox;

enum class GridMenu { Grid, Anchors, Snap };
enum class GridChoice { None, Horizontal, Vertical, Both };

struct MainCommandHooks {
    std::function<void(TSandbox& window, GridMenu menu, GridChoice choice)> gridChoice;
    std::function<void(TSandbox& window, GridChoice axes)> gridReset; // Horizontal, Vertical or Both
    std::function<void(TSandbox& window, bool on)> gridButton;
    std::function<void(TSandbox& window, bool on)> snapButton;
    std::function<void(TSandbox& window)> print;
    std::function<void(TSandbox& window, bool smooth)> exportPicture;
    std::function<void(TSandbox* window)> insertPictureOrDesign;
    std::function<void(TSandbox& window, int mode)> prepareTool; // shape modes 100..299
    std::function<void(int page)> showGuidancePage;
    // The guidance panel's step history: the new mode and the tag that now marks the selection.
    std::function<void(int mode, std::int32_t selectionTag)> recordModeStep;
    std::function<void()> fillFontList;           // after the font list is built
};

MainCommandHooks& mainCommandHooks();

} // namespace kelmora
