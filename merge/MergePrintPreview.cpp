#include "merge/MergePrintPreview.h"

#include "merge/MergeOutput.h"
#include "merge/MergeWindow.h"
#include "output/PrintPreviewPage.h"
#include "shell/EditContext.h"
#include "shell/Workbench.h"

#include <QDateTime>
#include <QFileInfo>
#include <QWidget>

namespace kelmora {

namespace {

// The data of a document whose merge window is closed, read once for as long as the file is unchanged.
struct PreviewData {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    bool firstRowNames = true;
    std::optional<MergeTable> table;
};

// The job the preview shows: the merge window's chosen records when it is open, else every record of
// the document's data file. Null without a merge or with data that cannot be read.
std::optional<MergeJob> previewJob(Workbench& workbench, EditContext& window) {
    if (MergeWindow* open = findMergeWindow(window))
        return open->job();
    const std::optional<MergeSettings> merge = documentMerge(window.document());
    if (!merge || merge->dataFile.isEmpty())
        return std::nullopt;
    QWidget* widget = workbench.dialogParent(&window);
    const QString path = resolvedDataPath(merge->dataFile, widget ? widget->windowFilePath() : QString());
    const QFileInfo file(path);
    PreviewData& data = window.state<PreviewData>();
    if (data.path != path || data.modified != file.lastModified() || data.size != file.size() ||
        data.firstRowNames != merge->firstRowNames) {
        data.path = path;
        data.modified = file.lastModified();
        data.size = file.size();
        data.firstRowNames = merge->firstRowNames;
        data.table = readMergeFile(path, {merge->firstRowNames}).table;
    }
    if (!data.table)
        return std::nullopt;
    return MergeJob{*data.table, *merge, file.path(), {}, merge->startCard};
}

} // namespace

void installMergePrintPreview(Workbench& workbench) {
    PreviewSheets& sheets = previewSheets();
    sheets.count = [&workbench](EditContext& window) {
        const std::optional<MergeJob> job = previewJob(workbench, window);
        return job ? mergeSheetCount(window.document(), *job) : 0;
    };
    sheets.picture = [&workbench](EditContext& window, int sheet, double ppi) {
        const std::optional<MergeJob> job = previewJob(workbench, window);
        return job ? mergeSheetPicture(window.document(), *job, sheet, ppi) : QImage();
    };
    // Printed from the merge window, which says how the printing went.
    sheets.print = [&workbench](EditContext& window) {
        if (MergeWindow* merge = openMergeWindow(workbench, window))
            merge->printChosen();
    };
}

} // namespace kelmora
