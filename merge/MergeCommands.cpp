#include "merge/MergeCommands.h"

#include "merge/MergeWindow.h"
#include "shell/CommandHooks.h"
#include "shell/Workbench.h"

namespace kelmora {

void installMergeCommands(Workbench& workbench) {
    workbench.commands().mailMerge = [&workbench](EditContext& window) { openMergeWindow(workbench, window); };
}

} // namespace kelmora
