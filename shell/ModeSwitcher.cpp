/*
 * Keeps the mode number and one side panel in the panel area's layout. The panel is replaced only
 * when the mode's group changes and is rebuilt for each mode. Panels come from the group's
 * registered factory, or a titled panel when there is none or it returns null. The toolbox is made
 * once, when first needed, and afterwards is only hidden.
 */
#include "shell/ModeSwitcher.h"

#include "shell/SidePanels.h"

#include <QVBoxLayout>

namespace kelmora {

ModeSwitcher::ModeSwitcher(QWidget* panelArea)
    : QObject(panelArea), panelArea_(panelArea), layout_(new QVBoxLayout(panelArea)) {
    layout_->setContentsMargins(0, 0, 0, 0);
}

void ModeSwitcher::registerPanel(PanelGroup group, PanelFactory factory) {
    factories_[group] = std::move(factory);
}

TToolbox* ModeSwitcher::toolbox() {
    if (!toolbox_) {
        toolbox_ = new TToolbox(panelArea_);
        toolbox_->hide();
        layout_->addWidget(toolbox_);
        emit toolboxCreated(toolbox_);
    }
    return toolbox_;
}

SidePanel* ModeSwitcher::makePanel(PanelGroup group, int mode) {
    if (group == PanelGroup::None)
        return nullptr;
    if (group == PanelGroup::Toolbox)
        return toolbox();
    auto found = factories_.find(group);
    SidePanel* panel = found != factories_.end() ? found->second(mode, panelArea_) : nullptr;
    if (!panel)
        panel = new TitledPanel(mode, panelArea_);
    layout_->addWidget(panel);
    return panel;
}

// modeChanged is sent even when the old and new modes are equal, which happens whenever skipIfSame
// is false.
void ModeSwitcher::setMode(int mode, bool skipIfSame) {
    if (skipIfSame && mode == mode_)
        return;
    const int oldMode = mode_;
    mode_ = mode;
    switchPanel(panelGroupOf(mode), mode);
    emit modeChanged(oldMode, mode);
}

void ModeSwitcher::showPanelOf(int panelMode) {
    switchPanel(panelGroupOf(panelMode), panelMode);
}

// current_ is a QPointer, so a panel deleted elsewhere reads as null and forces a new one even
// within the same group. Example: moving between two modes of the same group keeps the panel and
// only calls rebuild with the new mode.
void ModeSwitcher::switchPanel(PanelGroup group, int mode) {
    if (group != group_ || !current_) {
        if (current_) {
            current_->hide();
            if (current_ != toolbox_)
                current_->deleteLater();
            current_ = nullptr;
        }
        group_ = group;
        current_ = makePanel(group, mode);
        if (current_)
            current_->show();
    }
    if (current_)
        current_->rebuild(mode);
}

void ModeSwitcher::notifyListsChanged(int pageCode) {
    if (current_)
        current_->refreshLists(pageCode);
}

} // namespace kelmora
