/*
 * Adds the Smooth Screen menu item, checked from the settings. Toggling it stores 1 or 0 in the
 * settings and switches smoothing on every open document window at once.
 */
#include "app/SmoothScreenChoice.h"

#include "app/DocumentView.h"
#include "app/DocumentWindows.h"
#include "app/Sandbox.h"
#include "resources/ScreenStrings.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/MenuChoice.h"

#include <QAction>
#include <QMenu>

namespace kelmora {

QAction* addSmoothScreenChoice(QMenu* menu, TParams& params, DocumentWindows& documents) {
    // The lambda holds pointers to the settings and the window list, so both must outlive the
    // action.
    TParams* kept = &params;
    DocumentWindows* windows = &documents;
    QAction* action = addSettingChoice(menu, uiText(screenstr::MenuSmoothScreen), uiText(screenstr::SmoothScreenHint),
                                       params.state.smoothScreen != 0);
    QObject::connect(action, &QAction::toggled, action, [kept, windows](bool on) {
        kept->state.smoothScreen = on ? 1 : 0;
        for (TSandbox* window : windows->windows())
            window->documentView().setSmoothScreen(on);
    });
    return action;
}

} // namespace kelmora
