#pragma once
// Puts the fine-tune panels in the mode switcher: the line, shape, text, several-kinds and picture
// panels, each made when its mode group is entered, and the text panel's font list refilled once the
// system's fonts have been read.

#include "finetune/FineTunePanel.h"

namespace kelmora {

class ModeSwitcher;
class Workbench;

void installFineTunePanels(ModeSwitcher& switcher, Workbench& workbench);

} // namespace kelmora
