#pragma once
// Main window commands whose work belongs to a subsystem (grid and snap, printing, export, the
// insert-picture frame, the text panel's font list). The main window owns the table and hands it out
// as Workbench::commands(); each subsystem's installer sets its own hooks, and a command whose hook is
// not set does nothing. A command on a document gets the document window's EditContext.

#include <functional>

class QString;

namespace kelmora {

class EditContext;

enum class GridMenu { Grid, Anchors, Snap };
enum class GridChoice { None, Horizontal, Vertical, Both };

struct MainCommandHooks {
    // Set by the grid commands (edit/GridCommands).
    std::function<void(EditContext& window, GridMenu menu, GridChoice choice)> gridChoice;
    std::function<void(EditContext& window, GridChoice axes)> gridReset; // Horizontal, Vertical or Both
    std::function<void(EditContext& window, bool on)> gridButton;
    std::function<void(EditContext& window, bool on)> snapButton;
    // Set by the output commands.
    std::function<void(EditContext& window)> print;
    std::function<void(EditContext& window)> printPreview;
    std::function<void(EditContext& window)> printAlignment;
    // Set by the collage: File > New Collage and Insert > Collage.
    std::function<void()> newCollage;
    std::function<void(EditContext& window)> insertCollage;
    std::function<void(EditContext& window, bool smooth)> exportPicture;
    // Set by the picture commands: the insert-picture frame on the window's selected clip, "Edit this
    // clip" or "Insert new clip", with the caption (the picture's file) the host shows.
    std::function<void(EditContext& window, int page, const QString& caption)> openClipFrame;
    // Set by the mail merge: File > Mail Merge on the window's document.
    std::function<void(EditContext& window)> mailMerge;
    // Set by the mail merge: the window's document is about to be written to `to` (it was read from or
    // last written to `from`, empty for a new document); its data file keeps naming the same file.
    std::function<void(EditContext& window, const QString& from, const QString& to)> documentSaving;
    // Set by the fine-tune panels: after the font list is built.
    std::function<void()> fillFontList;
};

} // namespace kelmora
