/*
 * Runs one export. The FileChooser asks for a name, starting in the remembered folder and file
 * type. The answer is made absolute, and its folder and type go back into the state. An existing
 * file needs a Yes before it is replaced. The document is then rendered exact or smooth and
 * written with SaveBitmapAs. A failed render or a failed write ends in a critical message and
 * Failed; a cancelled dialog or a No ends in Cancelled.
 */
#include "app/ExportCommand.h"

#include "app/DocumentWindows.h"
#include "shell/Messages.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "app/Sandbox.h"
#include "output/ExportPicture.h"
#include "output/SaveBitmap.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace kelmora {

namespace {

// The stored file type: 1 JPEG, 2 bitmaps; anything else counts as JPEG.
int exportFilterIndex(std::int32_t stored) {
    // Gives the 1-based position in exportFilters(): a stored 0 or 5 becomes 1, so the dialog
    // always starts on a filter that exists.
    return stored == 2 ? 2 : 1;
}

void showFailure(const QString& fileName, const QString& why) {
    // Only the name part of the path is shown: "/a/b/pic.jpg" becomes "pic.jpg: " followed by the
    // reason.
    messageAsker().ask(uiText(Str::AppTitle), QFileInfo(fileName).fileName() + QStringLiteral(": ") + why,
                       QMessageBox::Critical, QMessageBox::Ok);
}

// The Export dialog's filter: JPEG pictures, then bitmaps.
QStringList exportFilters() {
    return {fileDialogFilter(Str::ExportFilterJpeg), fileDialogFilter(Str::ExportFilterBitmaps)};
}

} // namespace

QString FileChooser::exportFileName(QWidget* parent, const QString& folder, int& filterIndex) {
    const QStringList filters = exportFilters();
    QFileDialog dialog(parent, uiText(Str::ExportDialogTitle), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The program asks "Replace the existing file?" itself.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    // filterIndex is 1-based, so 1 is subtracted for the list position; passing it through
    // exportFilterIndex keeps it at 1 or 2, inside the list's range.
    dialog.selectNameFilter(filters[exportFilterIndex(filterIndex) - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 for a filter not in the list, so filterIndex becomes 0, and exportPicture
    // then keeps the stored type.
    filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}

ExportOutcome exportPicture(TSandbox& window, bool smooth, currentState_t& state, FileChooser& chooser) {
    int filterIndex = exportFilterIndex(state.expndx);
    const QString chosen = chooser.exportFileName(&window, state.expdir, filterIndex);
    // A name of only spaces counts as a cancelled dialog.
    if (chosen.trimmed().isEmpty())
        return ExportOutcome::Cancelled;
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    // The folder is stored before the replace question, so it is remembered even when the user
    // answers No.
    state.expdir = QFileInfo(full).absolutePath();
    if (filterIndex == 1 || filterIndex == 2)
        state.expndx = filterIndex;
    if (QFileInfo::exists(full) &&
        messageAsker().ask(uiText(Str::AppTitle), uiText(Str::ReplaceExistingFile), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return ExportOutcome::Cancelled;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExportBitmap bitmap =
        smooth ? exportSmoothBitmap(window.document()) : exportExactBitmap(window.document());
    // The write is tried only after a successful render; the empty SaveResult is never read,
    // because a render failure is reported first.
    const SaveResult saved = bitmap.ok() ? SaveBitmapAs(bitmap.image, full) : SaveResult{};
    QApplication::restoreOverrideCursor();
    if (!bitmap.ok()) {
        showFailure(full, uiText(Str::OutputTooLarge));
        return ExportOutcome::Failed;
    }
    if (!saved.ok()) {
        showFailure(full, QString::fromStdString(saveFailureMessage(saved)));
        return ExportOutcome::Failed;
    }
    return ExportOutcome::Saved;
}

} // namespace kelmora
