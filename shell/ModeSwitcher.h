#pragma once
// The main window's current mode and the side panel that goes with it. Each mode group has one panel:
// it is made when the group is entered and freed when the group is left, except the insert panel,
// which is only hidden.

#include "core/Modes.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QWidget;
class QVBoxLayout;

namespace kelmora {

class SidePanel;
class TToolbox;

class ModeSwitcher : public QObject {
    Q_OBJECT
public:
    using PanelFactory = std::function<SidePanel*(int mode, QWidget* parent)>;

    // Panels are placed in `panelArea`, filling it.
    explicit ModeSwitcher(QWidget* panelArea);

    int mode() const { return mode_; }
    // Nothing happens when `skipIfSame` is set and `mode` is already current.
    void setMode(int mode, bool skipIfSame = false);
    // Shows the panel of `panelMode` while the mode stays (a guidance page over a tool in use); the
    // next mode change brings the mode's own panel back.
    void showPanelOf(int panelMode);

    // The panel of a group; groups without one show their title only.
    void registerPanel(PanelGroup group, PanelFactory factory);
    SidePanel* currentPanel() const { return current_; }
    TToolbox* toolbox();
    // A customize page closed: the panels that show its list reload it.
    void notifyListsChanged(int pageCode);

signals:
    void modeChanged(int oldMode, int newMode);
    void toolboxCreated(TToolbox* toolbox);

private:
    SidePanel* makePanel(PanelGroup group, int mode);
    void switchPanel(PanelGroup group, int mode);

    QWidget* panelArea_;
    QVBoxLayout* layout_;
    int mode_ = modes::None;
    PanelGroup group_ = PanelGroup::None;
    QPointer<SidePanel> current_;
    QPointer<TToolbox> toolbox_;
    std::map<PanelGroup, PanelFactory> factories_;
};

} // namespace kelmora
