/*
 * Registers one factory per fine-tune panel group with the mode switcher, all sharing a single
 * FineTuneShared built on the workbench, and hooks the workbench's fillFontList command so that
 * only a shown text panel refreshes its fonts.
 */
#include "finetune/FineTunePanels.h"

#include "finetune/TColorbox.h"
#include "finetune/TLinebox.h"
#include "finetune/TPolybox.h"
#include "finetune/TTextbox.h"
#include "finetune/TUnibox.h"
#include "shell/CommandHooks.h"
#include "shell/ModeSwitcher.h"
#include "shell/Workbench.h"

#include <memory>

#include <QPointer>

namespace kelmora {

void installFineTunePanels(ModeSwitcher& switcher, Workbench& workbench) {
    // Lives as long as the switcher's panel factories that share it.
    auto shared = std::make_shared<FineTuneShared>(FineTuneShared{workbench});
    // Each factory holds a copy of the shared pointer, so the FineTuneShared outlives this
    // function as long as any factory does.
    FineTuneShared& target = *shared;
    switcher.registerPanel(PanelGroup::Linebox, [&target, shared](int, QWidget* parent) { return new TLinebox(target, parent); });
    switcher.registerPanel(PanelGroup::Polybox, [&target, shared](int, QWidget* parent) { return new TPolybox(target, parent); });
    switcher.registerPanel(PanelGroup::Textbox, [&target, shared](int, QWidget* parent) { return new TTextbox(target, parent); });
    switcher.registerPanel(PanelGroup::Unibox, [&target, shared](int, QWidget* parent) { return new TUnibox(target, parent); });
    switcher.registerPanel(PanelGroup::Colorbox, [&target, shared](int, QWidget* parent) { return new TColorbox(target, parent); });
    // The QPointer turns null once the switcher is destroyed, so a later fillFontList call returns
    // without touching it.
    QPointer<ModeSwitcher> guarded(&switcher);
    workbench.commands().fillFontList = [guarded] {
        if (!guarded)
            return;
        if (auto* text = qobject_cast<TTextbox*>(guarded->currentPanel()))
            text->fontsChanged();
    };
}

} // namespace kelmora
