#include "merge/MergeCommands.h"

#include "merge/MergePreview.h"
#include "merge/MergePrintPreview.h"
#include "merge/MergeWindow.h"
#include "merge/MergeSettings.h"
#include "shell/CommandHooks.h"
#include "shell/EditContext.h"
#include "shell/Workbench.h"

namespace kelmora {

void installMergeCommands(Workbench& workbench) {
    installMergePreview();
    installMergePrintPreview(workbench);
    workbench.commands().mailMerge = [&workbench](EditContext& window) { openMergeWindow(workbench, window); };
    // The data file is kept relative to the document: saving it elsewhere (or for the first time) keeps
    // it naming the same file.
    workbench.commands().documentSaving = [](EditContext& window, const QString& from, const QString& to) {
        std::optional<MergeSettings> merge = documentMerge(window.document());
        if (!merge || merge->dataFile.isEmpty())
            return;
        merge->dataFile = storedDataPath(resolvedDataPath(merge->dataFile, from), to);
        setDocumentMerge(window.document(), merge);
        if (MergeWindow* open = findMergeWindow(window))
            open->dataFileMoved(merge->dataFile);
    };
}

} // namespace kelmora
