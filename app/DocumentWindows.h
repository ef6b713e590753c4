#pragma once
// The life of the document windows: New and Open (a picture file starts a new untitled document),
// Save and Save As with their questions, closing one window or all of them, the titles and untitled
// numbers, and the random document number that lets the Window menu and the host pages find a window.
//
// The main window owns one DocumentWindows and implements DocumentHost for it. Questions go through
// messageAsker() (shell/Messages.h) and file dialogs through a FileChooser, so tests can answer both.

#include "resources/StringTable.h"
#include "shell/FileChooser.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QMdiArea;
class QWidget;

namespace kelmora {

class EditContext;
struct itemRec_t;
class TParams;
class TSandbox;
struct ReadResult;
struct RecoveryIndex;
struct MainCommandHooks;

// What the document windows need from the main window (TForm1).
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual QMdiArea* mdiArea() = 0;
    virtual TParams& params() = 0;
    // Puts `path` first in the recent files.
    virtual void addRecentFile(const QString& path) = 0;
    // Undo, Redo, Cut, Copy and Paste (and the other document commands) may need enabling or disabling.
    virtual void commandsChanged() = 0;
    virtual void showStatus(const QString& text) = 0;
    virtual int mode() const = 0;
    virtual void setMode(int mode) = 0;

    // A window was added, closed, renamed or activated: the Window menu, the Grid, Anchors and Snap
    // checks and the grid and snap buttons follow the active window's header.
    virtual void documentWindowsChanged() {}
    // The last document window has closed (the main window starts its last-window timer).
    virtual void lastWindowClosed() {}
    // The active document's zoom is now `zoom` (activation, opening, zooming): the zoom menu's check,
    // the track bar and its label follow.
    virtual void zoomChanged(double zoom) { (void)zoom; }
    // A picture file was given to Open: the insert-picture frame takes it over for `window`. Returns
    // false while that frame does not exist, and the window then tells the user so.
    // Shows guidance page `page` after the hint delay (the main window's hint timer).
    virtual void scheduleHint(int page) { (void)page; }
    // A window's request for a guidance page (EditContext::requestGuidance).
    virtual void requestGuidance(EditContext& window, int page, int otherwiseMode, const itemRec_t* item) {
        (void)window;
        (void)page;
        (void)item;
        if (otherwiseMode)
            setMode(otherwiseMode);
    }
    // The mode the canvas works in: while a guidance page is shown, the tool from before the page,
    // so that the next item can be drawn at once.
    virtual int canvasMode() const { return mode(); }
    // The window's document was written to its file, or the window has closed.
    // An undo or redo replaced what the window has selected: the mode and the side panel follow it.
    virtual void selectionReplaced(TSandbox* window) { (void)window; }
    virtual void documentSaved(TSandbox* window) { (void)window; }
    virtual void documentClosed(TSandbox* window) { (void)window; }
    // The main window's command hooks (a double-click on a picture opens the frame through them), or
    // null without a main window.
    virtual const MainCommandHooks* commandHooks() const { return nullptr; }
    virtual bool insertPicture(TSandbox* window, const QString& path) {
        (void)window;
        (void)path;
        return false;
    }
};

// The title of a window: the file name without folder and extension, or "Untitled N".
QString documentTitle(const QString& fileName, int untitledNumber);

class DocumentWindows {
public:
    explicit DocumentWindows(DocumentHost& host);
    ~DocumentWindows();
    DocumentWindows(const DocumentWindows&) = delete;
    DocumentWindows& operator=(const DocumentWindows&) = delete;

    // Replaces the dialogs (tests). Null restores QFileDialog.
    void setFileChooser(FileChooser* chooser);
    FileChooser& fileChooser();

    // The New command: a new untitled document.
    TSandbox* newDocument();
    // Open, Reopen and the shell: opens `path` (a picture file starts a new untitled document). A
    // file that cannot be read leaves a new untitled document. Reuses the only window when it is
    // active and untouched. A file that is open already shows its window. A name that may stand for
    // another file (its own is not text) is refused with a message, and the result is null.
    TSandbox* openDocument(const QString& path);
    // Opens the recovery copy at `copyPath` in a new window as a modified document named after the
    // index's file (its original file; empty for an untitled document), so that Save writes the
    // original file. Save asks first when that file was written after the copy was taken. Null when
    // the copy cannot be read.
    TSandbox* openRecovered(const QString& copyPath, const RecoveryIndex& index);
    // The File > Open command: asks for a file with the Open dialog and opens it. Null when cancelled.
    TSandbox* openWithDialog();

    // Save and Save As of the active window; false when cancelled, refused or failed.
    bool save();
    bool saveAs();
    bool saveDocument(TSandbox* window, bool suggestUntitled);
    bool saveDocumentAs(TSandbox* window);
    // The Save As dialog with `currentName` in its name field (without its folder). Asks "Replace the
    // existing file?" when the chosen file exists; No writes nothing. True once the file is written.
    bool saveAsDialog(TSandbox* window, const QString& currentName);

    // The Close command: closes the active window after its question. False when it stays open.
    bool closeActive();
    // The question for a window's close request. True when the window may close.
    bool queryClose(TSandbox* window);
    // Before the program ends: asks about unsaved documents and saves them. False refuses closing.
    bool closeAll();

    TSandbox* active() const;
    std::vector<TSandbox*> windows() const;
    // The window with this document number, or null.
    TSandbox* findByNumber(std::int32_t docNumber) const;
    // The window that lends this edit context to the commands, or null.
    TSandbox* windowOf(const EditContext& context) const;
    // The window whose document is the file at `path` (under whatever name), or null.
    TSandbox* findByFile(const QString& path) const;

    DocumentHost& host() { return host_; }

private:
    friend class TSandbox;
    std::int32_t drawDocumentNumber();
    TSandbox* createWindow(std::int32_t docNumber);
    int nextUntitledNumber();
    bool writeTo(TSandbox* window, const QString& path);
    void reportReadFailure(const QString& path, const ReadResult& read);
    // A name that may stand for another file (settings/FileNames.h) is refused with a message: true.
    bool refuseAmbiguousName(const QString& path);
    void activate(TSandbox* window);
    void windowClosed(TSandbox* window);

    DocumentHost& host_;
    std::unique_ptr<FileChooser> defaultChooser_;
    FileChooser* chooser_ = nullptr;
    std::mt19937 random_;
};

} // namespace kelmora
