#pragma once
// The arrange commands of the window: Align and Distribute (their submenus in the Format menu and
// the buttons of the fine-tune panels) and the four stacking moves with their keys: Ctrl+Shift+Up
// Bring to Front, Ctrl+Up Raise One Step, Ctrl+Down Lower One Step, Ctrl+Shift+Down Send to Back.
// Every command runs on the active document through its EditContext, as one undo step.

#include "arrange/ArrangeGeometry.h"

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kelmora {

class EditContext;
class Workbench;

// What Align lines the selection up with, chosen per document (Format > Align > Relative To).
struct ArrangeChoices {
    AlignReference reference = AlignReference::Selection;
};

// The page the selection aligns with: the canvas, which is one card of a card design.
Rect alignPageOf(const EditContext& window);

// The commands on a document window; true when they changed it (the window is then repainted and
// marked modified).
bool alignWindow(EditContext& window, AlignEdge edge);
bool distributeWindow(EditContext& window, DistributeBy how);
enum class StackMove { ToFront, OneUp, OneDown, ToBack };
bool stackWindow(EditContext& window, StackMove move);

// Runs one of them on the active document and lets the commands and the side panel follow.
void runOnActive(Workbench& workbench, const std::function<bool(EditContext&)>& command);

// Adds Align, Distribute and the stacking moves to `menu` (the Format menu).
void addArrangeMenus(QMenu* menu, Workbench& workbench);
// Adds the "Snap to Items" switch (a setting, on by default) to the Tools > Snap menu.
QAction* addSnapToItemsChoice(QMenu* snapMenu, Workbench& workbench);

} // namespace kelmora
