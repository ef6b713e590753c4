#pragma once
// A checkable menu entry for an on/off setting: after a separator, its hint shown as the tooltip and
// in the status bar. The caller connects what it switches.

#include <QAction>
#include <QMenu>
#include <QString>

namespace kelmora {

inline QAction* addSettingChoice(QMenu* menu, const QString& text, const QString& hint, bool on) {
    menu->addSeparator();
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setChecked(on);
    return action;
}

} // namespace kelmora
