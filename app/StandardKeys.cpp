/*
 * Gives the main menu's actions their shortcuts. For each one, the platform's standard bindings
 * come first, then the usual keys, then any extra keys, with empty and repeated sequences dropped.
 * The menu's actions must exist before applyStandardKeys runs, since it calls through each of
 * them.
 */
#include "app/StandardKeys.h"

#include "app/MainMenu.h"

#include <QAction>

namespace kelmora {

// Order matters because QAction treats the first shortcut as its primary one. For example, if the
// platform binds Undo to Ctrl+Z, the usual Ctrl+Z is a repeat and is skipped, leaving one key.
QList<QKeySequence> standardKeys(QKeySequence::StandardKey standard, std::initializer_list<QKeySequence> usual,
                                 std::initializer_list<QKeySequence> specified) {
    QList<QKeySequence> keys;
    const auto add = [&keys](const QKeySequence& key) {
        // Keeps the first place of a sequence: a later copy of it is ignored.
        if (!key.isEmpty() && !keys.contains(key))
            keys.append(key);
    };
    // UnknownKey means there is no platform binding, so only the listed keys are used, as for
    // Duplicate and Erase.
    if (standard != QKeySequence::UnknownKey)
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            add(key);
    for (const QKeySequence& key : usual)
        add(key);
    for (const QKeySequence& key : specified)
        add(key);
    return keys;
}

void applyStandardKeys(MainMenu& m) {
    m.saveAs->setShortcuts(standardKeys(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    m.close->setShortcuts(standardKeys(QKeySequence::Close, {QKeySequence(Qt::CTRL | Qt::Key_W)}));
    m.exit->setShortcuts(standardKeys(QKeySequence::Quit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}));
    m.userGuide->setShortcuts(standardKeys(QKeySequence::HelpContents, {QKeySequence(Qt::Key_F1)}));
    m.undo->setShortcuts(standardKeys(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
    // Redo always gets Ctrl+Shift+Z and Ctrl+Y, whatever the platform binds, with Ctrl+Alt+Z after
    // them.
    m.redo->setShortcuts(standardKeys(QKeySequence::Redo,
                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                      {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z)}));
    m.cut->setShortcuts(standardKeys(QKeySequence::Cut, {QKeySequence(Qt::CTRL | Qt::Key_X)},
                                     {QKeySequence(Qt::CTRL | Qt::Key_Delete)}));
    m.copy->setShortcuts(standardKeys(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_C)},
                                      {QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
    m.paste->setShortcuts(standardKeys(QKeySequence::Paste, {QKeySequence(Qt::CTRL | Qt::Key_V)},
                                       {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}));
    m.selectAll->setShortcuts(standardKeys(QKeySequence::SelectAll, {QKeySequence(Qt::CTRL | Qt::Key_A)}));
    m.duplicate->setShortcuts(standardKeys(QKeySequence::UnknownKey, {QKeySequence(Qt::CTRL | Qt::Key_D)}));
    // Delete belongs to Erase; the desktop binds it to "delete the character" in text fields only.
    m.erase->setShortcuts(standardKeys(QKeySequence::UnknownKey,
                                       {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}));
}

} // namespace kelmora
