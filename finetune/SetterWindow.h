#pragma once
// Runs a property setter on a document window and brings its screen up to date: the panels and the
// Format menu call every setter through here, with the active window's EditContext (null when no
// document window is open: the setter then only changes the settings of the next item).

#include "finetune/PropertySetters.h"

#include <functional>

namespace kelmora {

class EditContext;

using SetterCall = std::function<SetterResult(SetterScope& scope)>;

// Builds the setter's scope from the window (its document, zoom, marker size, open text and hooks),
// runs the setter and repaints what it changed: the whole canvas or the changed area, then the
// markers; an open text is redrawn with its caret. A new step marks the document modified.
SetterResult applyToWindow(EditContext* window, TParams& params, int mode, const SetterCall& call);

} // namespace kelmora
