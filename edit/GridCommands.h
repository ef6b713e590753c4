#pragma once
// The commands of the Grid, Anchors and Snap menus and of the Gridlines and Snap toolbar buttons, the
// reset to equal distances, and the "Grid and Snap" page for the current file and for new files. The
// main window reaches them through its command hooks, which installGridCommands sets.

#include "core/ItemRecord.h"
#include "shell/CommandHooks.h"

#include <functional>

namespace kelmora {

class EditContext;
class Workbench;
class TParams;

// The pair of header flags a menu sets: gridlines, anchors or snap, each horizontal and vertical.
void applyGridChoice(HeaderBody& header, GridMenu menu, GridChoice choice);
// The choice a menu shows checked for the flags.
GridChoice gridChoiceOf(const HeaderBody& header, GridMenu menu);

// A menu choice on the document: the flags change and the window is repainted.
void chooseGrid(EditContext& window, GridMenu menu, GridChoice choice);
// The Gridlines and Snap toolbar buttons: Both when pressed, None when released.
void pressGridButton(EditContext& window, GridMenu menu, bool on);
// "Reset": after the question (unless `ask` is false), every gridline of the axes is placed again at
// the header's density, one undo step per axis. False when the user said No or there is no grid.
bool resetGridAxes(EditContext& window, GridChoice axes, bool ask = true);

// Sets the main window's grid hooks and registers the two "Grid and Snap" pages.
void installGridCommands(Workbench& workbench);

} // namespace kelmora
