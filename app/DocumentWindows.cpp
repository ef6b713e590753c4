/*
 * Keeps the document windows of the MDI area: it opens files, pictures and recovered copies into
 * windows, saves them with a check against changes on disk, and asks before closing unsaved work.
 * No list of windows is kept; every lookup walks the MDI area's subwindows afresh and skips
 * windows already marked closed. Each window gets a random document number that no open window
 * holds, and untitled ones get a rising number from the host's params. After each open, save or
 * close, the host is told, so menus, zoom and the window list can follow.
 */
#include "app/DocumentWindows.h"
#include "app/WindowPlacement.h"

#include "app/DocumentView.h"
#include "app/Sandbox.h"
#include "core/DocumentFile.h"
#include "core/ListQueries.h"
#include "pictures/PictureCodecs.h"
#include "recovery/AutosaveSettings.h"
#include "recovery/RecoveryStore.h"
#include "settings/FileNames.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "shell/CommandHooks.h"
#include "shell/Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>
#include <array>

namespace kelmora {

namespace {

// The top of the inclusive range drawDocumentNumber draws from, whose bottom is 0.
constexpr std::int32_t kLargestDocumentNumber = 2147483646;

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// A blank or whitespace-only path counts as no file, and so does a folder, since isFile is false
// for directories.
bool fileExists(const QString& path) {
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// A blank name gives the untitled label and number, e.g. 3 gives the label followed by " 3";
// otherwise only the last suffix goes, so "plan.v2.kel" gives "plan.v2".
QString documentTitle(const QString& fileName, int untitledNumber) {
    if (fileName.trimmed().isEmpty())
        return uiText(Str::DocUntitled) + QLatin1Char(' ') + QString::number(untitledNumber);
    return QFileInfo(fileName.trimmed()).completeBaseName();
}

// The Qt chooser is built at once so fileChooser() always has one to fall back on; the random
// engine is seeded once per instance.
DocumentWindows::DocumentWindows(DocumentHost& host)
    : host_(host), defaultChooser_(std::make_unique<QtFileChooser>()), random_(std::random_device{}()) {}

DocumentWindows::~DocumentWindows() = default;

void DocumentWindows::setFileChooser(FileChooser* chooser) {
    chooser_ = chooser;
}

// A chooser given to setFileChooser wins; setting null brings back the Qt one.
FileChooser& DocumentWindows::fileChooser() {
    return chooser_ ? *chooser_ : *defaultChooser_;
}

// Draws again while an open window holds the number; with over two billion values and few windows,
// the loop nearly always ends on the first draw.
std::int32_t DocumentWindows::drawDocumentNumber() {
    std::uniform_int_distribution<std::int32_t> draw(0, kLargestDocumentNumber);
    for (;;) {
        const std::int32_t number = draw(random_);
        if (!findByNumber(number))
            return number;
    }
}

// Pre-increment: a count of 0 gives 1 to the first untitled document, and numbers keep rising
// across all windows.
int DocumentWindows::nextUntitledNumber() {
    return ++host_.params().state.untitledCount;
}

// The frame deletes itself on close, and the window with it as its child widget.
TSandbox* DocumentWindows::createWindow(std::int32_t docNumber) {
    auto* window = new TSandbox(*this, docNumber);
    QMdiSubWindow* frame = host_.mdiArea()->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The frame's own menu binds the desktop's Close keys as well; File > Close owns them, since two
    // commands on one key make the key do nothing.
    if (QMenu* frameMenu = frame->systemMenu())
        for (QAction* action : frameMenu->actions())
            action->setShortcuts({});
    // Placed only after the shortcuts are cleared, with the frame fully set up.
    placeNewDocumentFrame(*host_.mdiArea(), *frame);
    return window;
}

TSandbox* DocumentWindows::newDocument() {
    return openDocument(QString());
}

// Matches by DiskStamp::sameFileAs, not by comparing path strings; windows without a file name are
// skipped.
TSandbox* DocumentWindows::findByFile(const QString& path) const {
    const DiskStamp file = DiskStamp::of(path);
    for (TSandbox* window : windows())
        if (!window->fileName().trimmed().isEmpty() && file.sameFileAs(DiskStamp::of(window->fileName())))
            return window;
    return nullptr;
}

// The frame is shown before it is made active, and the window itself is shown as well, so a hidden
// one becomes visible.
void DocumentWindows::activate(TSandbox* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->show();
        host_.mdiArea()->setActiveSubWindow(frame);
    }
    window->show();
}

// True means the name was refused and the user told; callers stop there.
bool DocumentWindows::refuseAmbiguousName(const QString& path) {
    if (!nameMayStandForAnother(path))
        return false;
    messageAsker().ask(uiText(Str::AppTitle), QFileInfo(path).fileName() + QStringLiteral(": ") + uiText(Str::FileNameNotText),
                       QMessageBox::Critical, QMessageBox::Ok);
    return true;
}

// Pictures are never matched against open windows: they always open as a new untitled document
// holding the picture.
TSandbox* DocumentWindows::openDocument(const QString& path) {
    if (!path.trimmed().isEmpty() && refuseAmbiguousName(path))
        return nullptr;
    // A document open in two windows would have each save overwrite what the other saved.
    if (!path.trimmed().isEmpty() && !isPictureFile(path))
        if (TSandbox* open = findByFile(path)) {
            activate(open);
            host_.addRecentFile(open->fileName());
            return open;
        }
    // Drawn before the window is chosen, so a reused window also takes a fresh number.
    const std::int32_t number = drawDocumentNumber();
    const std::vector<TSandbox*> open = windows();
    TSandbox* window = nullptr;
    // The lone window is reused only when it is active, pristine and a file is being opened; New
    // always makes a new window.
    if (open.size() == 1 && open.front() == active() && isPristine(open.front()->document()) &&
        !path.trimmed().isEmpty()) {
        window = open.front();
        window->docNumber_ = number;
    } else {
        window = createWindow(number);
    }
    window->setFileName(path);
    // Cleared before anything is read, so a reused window carries nothing over.
    window->resetDocument();

    if (!path.trimmed().isEmpty() && isPictureFile(path)) {
        host_.params().state.lastPicture = path;
        window->setUntitledNumber(nextUntitledNumber());
        // The name is cleared so that Save asks for a document name instead of writing over the
        // picture file.
        window->setFileName(QString());
        if (!host_.insertPicture(window, path))
            host_.showStatus(uiText(Str::DocPictureFrameMissing));
    } else {
        // For New the blank path yields EmptyName, which reportReadFailure passes over silently,
        // so the window ends up untitled with the next number and no message.
        const ReadResult read = path.trimmed().isEmpty()
                                    ? ReadResult{ReadStatus::EmptyName, {}, 0, false}
                                    : readDocument(QFile::encodeName(path).toStdString(), window->document_,
                                                   readerQuestions());
        if (read.ok()) {
            window->markSaved();
            if (read.signatureAccepted) {
                // Saving again writes the file anew with a good signature: it differs from the disk.
                window->savedPoint_ = {};
                if (itemRec_t* header = window->document_.header())
                    header->header.modified = 1;
            }
            // Recorded so that saveDocument can tell later whether something else wrote the file
            // since.
            window->diskStamp_ = DiskStamp::of(path);
            window->documentLoaded();
            host_.addRecentFile(QFileInfo(path).absoluteFilePath());
        } else {
            reportReadFailure(path, read);
            window->setUntitledNumber(nextUntitledNumber());
            window->setFileName(QString());
            // The reader keeps the list as it was on failure: a fresh document again, so a refused
            // file never leaves half a document behind.
            window->resetDocument();
        }
    }

    // The title is set and the window activated before the host hears of zoom, windows and
    // commands, so those see the new window as active.
    window->updateTitle();
    activate(window);
    host_.zoomChanged(window->zoom());
    host_.documentWindowsChanged();
    host_.commandsChanged();
    return window;
}

// Always opens in a new window; if the copy cannot be read, the window is marked confirmed so its
// close asks nothing, and null is returned.
TSandbox* DocumentWindows::openRecovered(const QString& copyPath, const RecoveryIndex& index) {
    const QString& file = index.file;
    TSandbox* window = createWindow(drawDocumentNumber());
    window->resetDocument();
    if (!readDocument(QFile::encodeName(copyPath).toStdString(), window->document_).ok()) {
        window->closeConfirmed_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        return nullptr;
    }
    // The index names the file the work belonged to; an empty name makes it an untitled document.
    window->setFileName(file);
    if (file.isEmpty())
        window->setUntitledNumber(nextUntitledNumber());
    // The user chose the recovered work over the file as it was when the copy was taken: Save writes
    // it without a question. A file written after the copy holds work the copy lacks, so Save asks
    // before it replaces that (the stamp of no file never matches one on disk).
    window->diskStamp_ = fileNewerThanCopy(index) ? DiskStamp{} : DiskStamp::of(file);
    window->documentLoaded();
    window->savedPoint_ = {}; // the recovered work was never saved
    if (itemRec_t* header = window->document_.header())
        header->header.modified = 1;
    window->updateTitle();
    activate(window);
    host_.zoomChanged(window->zoom());
    host_.documentWindowsChanged();
    host_.commandsChanged();
    return window;
}

// The dialog opens in the last document folder with the last opened file; a blank choice means
// cancel.
TSandbox* DocumentWindows::openWithDialog() {
    currentState_t& state = host_.params().state;
    const QString chosen = fileChooser().openFileName(host_.mdiArea(), state.docdir, state.lastOpened);
    if (chosen.trimmed().isEmpty())
        return nullptr;
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    // Folder and last opened file are remembered before reading, so they are kept even if the file
    // turns out to be no document.
    state.docdir = folderOf(full);
    state.lastOpened = full;
    // Opening puts the file in the recent files once it has been read: a file that is no document
    // must not be offered again.
    return openDocument(full);
}

// Whether the writer keeps the previous file comes from the autosave settings. On failure only a
// message is shown, and the stamp, saved point and title stay as they were.
bool DocumentWindows::writeTo(TSandbox* window, const QString& path) {
    const WriteResult written = writeDocument(QFile::encodeName(path).toStdString(), window->document_, nullptr,
                                              readAutosaveSettings(host_.params().store()).keepPrevious);
    if (!written.ok()) {
        messageAsker().ask(uiText(Str::AppTitle),
                           QFileInfo(path).fileName() + QStringLiteral(": ") +
                               QString::fromStdString(written.error),
                           QMessageBox::Critical, QMessageBox::Ok);
        return false;
    }
    window->diskStamp_ = DiskStamp::of(path);
    window->markSaved();
    window->updateTitle();
    host_.documentSaved(window);
    return true;
}

// Read errors and non-regular files get a critical box, a file that is no document only a warning.
void DocumentWindows::reportReadFailure(const QString& path, const ReadResult& read) {
    QString reason;
    QMessageBox::Icon icon = QMessageBox::Critical;
    switch (read.status) {
    case ReadStatus::IoError:
        reason = QString::fromStdString(read.error);
        break;
    case ReadStatus::NotRegularFile:
        reason = uiText(Str::NotRegularFile);
        break;
    case ReadStatus::NotADocument:
        reason = uiText(Str::NotADocumentFile);
        icon = QMessageBox::Warning;
        break;
    default: // nothing to read, or the user said No to a bad signature
        return;
    }
    messageAsker().ask(uiText(Str::AppTitle), QFileInfo(path).fileName() + QStringLiteral(": ") + reason, icon,
                       QMessageBox::Ok);
}

// Without the untitled suggestion an untitled document reaches saveDocumentAs with a blank name,
// so the dialog has no preset name.
bool DocumentWindows::save() {
    TSandbox* window = active();
    return window && saveDocument(window, false);
}

bool DocumentWindows::saveAs() {
    TSandbox* window = active();
    return window && saveDocumentAs(window);
}

// Three ways: a file that exists is written after the stamp check; an untitled document with
// suggestUntitled gets the dialog preset "Untitled N"; anything else, including a named file that
// is gone from disk, goes through the dialog with its current name.
bool DocumentWindows::saveDocument(TSandbox* window, bool suggestUntitled) {
    if (fileExists(window->fileName())) {
        // Another program, or a copy, may have written the file since this window read or wrote it.
        if (DiskStamp::of(window->fileName()) != window->diskStamp_ &&
            messageAsker().ask(uiText(Str::AppTitle),
                               documentTitle(window->fileName(), 0) + QStringLiteral(": ") +
                                   uiText(Str::FileChangedOnDisk),
                               QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        return writeTo(window, window->fileName());
    }
    if (suggestUntitled && window->fileName().trimmed().isEmpty()) {
        const QString suggested =
            uiText(Str::DocUntitled) + QLatin1Char(' ') + QString::number(window->untitledNumber());
        return saveAsDialog(window, suggested);
    }
    return saveDocumentAs(window);
}

bool DocumentWindows::saveDocumentAs(TSandbox* window) {
    return saveAsDialog(window, window->fileName());
}

// Order matters: the folder is remembered as soon as a name is chosen, even if the ambiguous-name
// check, the replace question or the write then stops the save.
bool DocumentWindows::saveAsDialog(TSandbox* window, const QString& currentName) {
    currentState_t& state = host_.params().state;
    const QString preset =
        currentName.trimmed().isEmpty() ? QString() : QFileInfo(currentName.trimmed()).fileName();
    const QString chosen = fileChooser().saveFileName(window, state.docdir, preset);
    if (chosen.trimmed().isEmpty())
        return false;
    const QString full = QFileInfo(chosen.trimmed()).absoluteFilePath();
    state.docdir = folderOf(full);
    if (refuseAmbiguousName(full))
        return false;
    if (QFileInfo::exists(full) &&
        messageAsker().ask(uiText(Str::AppTitle), uiText(Str::ReplaceExistingFile), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // Kept so that a failed write can put back both the name and the relative paths.
    const QString previous = window->fileName();
    // Paths the document keeps relative to its file follow it to its new place (back on failure).
    const MainCommandHooks* hooks = host_.commandHooks();
    if (hooks && hooks->documentSaving)
        hooks->documentSaving(*window, previous, full);
    window->setFileName(full);
    if (!writeTo(window, full)) {
        // A failed write leaves the document as it was, under its old name.
        if (hooks && hooks->documentSaving)
            hooks->documentSaving(*window, full, previous);
        window->setFileName(previous);
        window->updateTitle();
        return false;
    }
    host_.addRecentFile(full);
    return true;
}

// Closed through its frame when it has one, so the frame closes with it; the result says whether
// the close went ahead.
bool DocumentWindows::closeActive() {
    TSandbox* window = active();
    if (!window)
        return false;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return frame->close();
    return window->close();
}

// Yes saves, with the untitled suggestion; No allows the close; Cancel or a dismissed box refuses
// it. A named file goes into the recent files whatever the answer.
bool DocumentWindows::queryClose(TSandbox* window) {
    bool allowed = true;
    if (window->isModified()) {
        const QString text = window->fileName().trimmed().isEmpty()
                                 ? uiText(Str::DocSaveTheFile)
                                 : uiText(Str::DocSaveChangesTo) + QLatin1Char(' ') +
                                       documentTitle(window->fileName(), 0) + QLatin1Char('?');
        const int answer = messageAsker().ask(uiText(Str::AppTitle), text, QMessageBox::Question,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes)
            allowed = saveDocument(window, true);
        else if (answer != QMessageBox::No)
            allowed = false;
    }
    if (!window->fileName().trimmed().isEmpty())
        host_.addRecentFile(window->fileName());
    return allowed;
}

// Every window that may close is marked confirmed, so its own close asks no second question.
bool DocumentWindows::closeAll() {
    auto firstModified = [this]() -> TSandbox* {
        for (TSandbox* window : windows())
            if (window->isModified())
                return window;
        return nullptr;
    };
    auto confirmAll = [this] {
        for (TSandbox* window : windows())
            window->closeConfirmed_ = true;
    };
    if (!firstModified()) {
        confirmAll();
        return true;
    }
    // The question names the documents, so that the user knows what a "No" throws away.
    QString names;
    for (TSandbox* window : windows())
        if (window->isModified())
            names += QStringLiteral("\n    ") + window->title();
    const int answer = messageAsker().ask(
        uiText(Str::AppTitle),
        uiText(Str::DocModifiedNotSaved) + names + QStringLiteral("\n\n") + uiText(Str::DocSaveTheFiles),
        QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) {
        confirmAll();
        return true;
    }
    if (answer != QMessageBox::Yes)
        return false;
    // firstModified scans again on each round, so windows closed in the loop drop out. Each is
    // activated before its save so the user sees which document a dialog is about; the first
    // failed or cancelled save returns false and leaves the rest open.
    while (TSandbox* window = firstModified()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            host_.mdiArea()->setActiveSubWindow(frame);
        if (!saveDocument(window, true))
            return false;
        window->closeConfirmed_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            frame->close();
        else
            window->close();
    }
    confirmAll();
    return true;
}

// A window already marked closed counts as no active window, so commands see no document while it
// is closing.
TSandbox* DocumentWindows::active() const {
    QMdiSubWindow* frame = host_.mdiArea()->currentSubWindow();
    auto* window = frame ? qobject_cast<TSandbox*>(frame->widget()) : nullptr;
    return window && !window->closed_ ? window : nullptr;
}

// Built anew on each call in the MDI area's order, leaving out closed windows and frames holding
// anything other than a document.
std::vector<TSandbox*> DocumentWindows::windows() const {
    std::vector<TSandbox*> result;
    for (QMdiSubWindow* frame : host_.mdiArea()->subWindowList())
        if (auto* window = qobject_cast<TSandbox*>(frame->widget()); window && !window->closed_)
            result.push_back(window);
    return result;
}

TSandbox* DocumentWindows::findByNumber(std::int32_t docNumber) const {
    for (TSandbox* window : windows())
        if (window->docNumber() == docNumber)
            return window;
    return nullptr;
}

// Matched by the address of each window's EditContext base, not by comparing contents.
TSandbox* DocumentWindows::windowOf(const EditContext& context) const {
    for (TSandbox* window : windows())
        if (static_cast<const EditContext*>(window) == &context)
            return window;
    return nullptr;
}

// The host hears of the closed window first; lastWindowClosed follows only once no open window is
// left.
void DocumentWindows::windowClosed(TSandbox* window) {
    host_.documentClosed(window);
    host_.documentWindowsChanged();
    if (windows().empty())
        host_.lastWindowClosed();
}

} // namespace kelmora
