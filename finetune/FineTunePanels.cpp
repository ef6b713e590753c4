#include "finetune/FineTunePanels.h"

#include "finetune/TColorbox.h"
#include "finetune/TLinebox.h"
#include "finetune/TPolybox.h"
#include "finetune/TTextbox.h"
#include "finetune/TUnibox.h"
#include "shell/CommandHooks.h"
#include "shell/ModeSwitcher.h"

#include <QPointer>

namespace kelmora {

void installFineTunePanels(ModeSwitcher& switcher, FineTuneTarget& target) {
    switcher.registerPanel(PanelGroup::Linebox, [&target](int, QWidget* parent) { return new TLinebox(target, parent); });
    switcher.registerPanel(PanelGroup::Polybox, [&target](int, QWidget* parent) { return new TPolybox(target, parent); });
    switcher.registerPanel(PanelGroup::Textbox, [&target](int, QWidget* parent) { return new TTextbox(target, parent); });
    switcher.registerPanel(PanelGroup::Unibox, [&target](int, QWidget* parent) { return new TUnibox(target, parent); });
    switcher.registerPanel(PanelGroup::Colorbox, [&target](int, QWidget* parent) { return new TColorbox(target, parent); });
    QPointer<ModeSwitcher> guarded(&switcher);
    mainCommandHooks().fillFontList = [guarded] {
        if (!guarded)
            return;
        if (auto* text = qobject_cast<TTextbox*>(guarded->currentPanel()))
            text->fontsChanged();
    };
}

} // namespace kelmora
