#pragma once
// The keys every Linux desktop program has taught its users, put beside the program's own shortcuts
// on the File, Edit and Help menus' commands: the desktop's standard binding is the one the menu
// shows, the program's own keys keep working.

#include <QKeySequence>
#include <QList>

#include <initializer_list>

namespace kelmora {

class MainMenu;

// The desktop's bindings of `standard`, then `usual` (the common keys, for desktops whose theme
// binds none), then the program's own `specified` keys; each sequence once.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey standard, std::initializer_list<QKeySequence> usual,
                                 std::initializer_list<QKeySequence> specified = {});

// Sets the shortcuts of Save As, Close, Exit, the Edit menu's Undo, Redo, Cut, Copy, Paste, Select
// All, Duplicate and Erase, and the User Guide.
void applyStandardKeys(MainMenu& menu);

} // namespace kelmora
