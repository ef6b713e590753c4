/*
 * Builds a setter's scope from a document window, or from no window at all, runs the setter, and
 * then repaints, marks and redraws the window according to where the setter acted.
 */
#include "finetune/SetterWindow.h"

#include "shell/EditContext.h"

namespace kelmora {

SetterResult applyToWindow(EditContext* window, TParams& params, int mode, const SetterCall& call) {
    // With no window, the setter can only change the settings, so there is nothing to repaint.
    if (!window) {
        SetterScope scope(nullptr, params, mode);
        return call(scope);
    }
    SetterScope scope(&window->document(), params, mode);
    scope.zoom = window->view().zoom;
    scope.markerSize = window->view().screenPixels(params.appearance.handleSize);
    scope.openText = window->openText();
    scope.hooks = window->editHooks();
    // The caret is drawn over a saved copy of the pixels under it: it goes before the text changes.
    const bool caret = scope.openText != nullptr;
    if (caret)
        window->hideTextCaret();
    SetterResult result = call(scope);
    switch (result.target) {
    case SetterResult::Target::Selection:
        if (result.repaintAll)
            window->repaintAll();
        else if (result.areaValid)
            window->repaintDocumentRect(result.area);
        window->documentEdited();
        // Only a new undo step refreshes the markers; the open text keeps its caret instead.
        window->updateOverlay();
        break;
    case SetterResult::Target::OpenText:
        if (result.repaintAll)
            window->repaintAll();
        else if (result.areaValid)
            window->repaintDocumentRect(result.area);
        window->documentEdited();
        break;
    // Settings-only and refused changes touch no document, so the window is neither repainted nor
    // marked as edited.
    default:
        break;
    }
    // The caret returns only if the window still has an open text after the setter.
    if (caret && window->openText())
        window->showTextCaret();
    return result;
}

} // namespace kelmora
