#pragma once
// Main window commands whose work belongs to other subsystems (grid and snap, printing, export, the
// insert-picture frame, the text panel's font list). Each subsystem sets its hook
// when it starts; a command whose hook is not set does nothing. A command on a document gets the
// document window's EditContext: what it may see and do of the window.

#include <cstdint>
#include <functional>

class QString;

namespace kelmora {

class EditContext;

enum class GridMenu { Grid, Anchors, Snap };
enum class GridChoice { None, Horizontal, Vertical, Both };

struct MainCommandHooks {
    std::function<void(EditContext& window, GridMenu menu, GridChoice choice)> gridChoice;
    std::function<void(EditContext& window, GridChoice axes)> gridReset; // Horizontal, Vertical or Both
    std::function<void(EditContext& window, bool on)> gridButton;
    std::function<void(EditContext& window, bool on)> snapButton;
    std::function<void(EditContext& window)> print;
    std::function<void(EditContext& window)> printPreview;
    std::function<void(EditContext& window, bool smooth)> exportPicture;
    std::function<void(EditContext* window)> insertPictureOrDesign;
    // The insert-picture frame on the window's selected clip: "Edit this clip" or "Insert new clip",
    // with the caption (the picture's file) the host shows.
    std::function<void(EditContext& window, int page, const QString& caption)> openClipFrame;
    std::function<void(EditContext& window, int mode)> prepareTool; // shape modes 100..299
    std::function<void()> fillFontList;           // after the font list is built
};

MainCommandHooks& mainCommandHooks();

} // namespace kelmora
