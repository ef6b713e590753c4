#pragma once
// The life of the document windows: New and Open (a picture file starts a new untitled document),
// Save and Save As with their questions, closing one window or all of them, the titles and untitled
// numbers, and the random document number that lets the Window menu and the host pages find a window.
//
// The main window owns one DocumentWindows and implements DocumentHost for it. Questions go through
// messageAsker() (app/Messages.h) and file dialogs through a FileChooser, so tests can answer both.

#include "resources/StringTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

class QMdiArea;
class QWidget;

namespace kelmora {

class TParams;
class TSandbox;
struct ReadResult;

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
    virtual bool insertPicture(TSandbox* window, const QString& path) {
        (void)window;
        (void)path;
        return false;
    }
};

// The Open and Save As dialogs. The default shows QFileDialog; tests put in their own.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file to open, or empty when cancelled. `folder` may be empty; `preset` fills the name field.
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& preset) = 0;
    // The file to save to, or empty when cancelled. `preset` is the name without its folder.
    virtual QString saveFileName(QWidget* parent, const QString& folder, const QString& preset) = 0;
    // The picture or design file to insert, or empty. `filterIndex` 1..7 picks the filter entry (and
    // its extension as the default); the chosen file's entry comes back in it.
    virtual QString pictureOrDesignFileName(QWidget* parent, const QString& folder, const QString& preset,
                                            int& filterIndex);
    // The file to export a picture to, or empty. `filterIndex` 1 (JPEG) or 2 (bitmaps) picks the filter
    // entry; the entry chosen comes back in it.
    virtual QString exportFileName(QWidget* parent, const QString& folder, int& filterIndex);
};

// QFileDialog with the title, filter, default extension and selected filter of the program.
class QtFileChooser : public FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& folder, const QString& preset) override;
    QString saveFileName(QWidget* parent, const QString& folder, const QString& preset) override;
};

// The filter of the Open and Save As dialogs, and the entry selected in it.
QString documentFileFilter();
QString documentSelectedFilter();
// The filter of the insert picture or design file dialog, one entry per picture type and design files.
QStringList pictureOrDesignFilters();
// A file type's caption as a file dialog's filter entry. The JPEG captions list their patterns with a
// comma, which a file dialog would take as part of one pattern; a blank separates them.
QString fileDialogFilter(Str caption);
// The filter entry (1..7) of a file's extension, or 0.
int pictureFilterIndexOf(const QString& path);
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
    // active and untouched. A file that is open already shows its window.
    TSandbox* openDocument(const QString& path);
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
    void activate(TSandbox* window);
    void windowClosed(TSandbox* window);

    DocumentHost& host_;
    std::unique_ptr<FileChooser> defaultChooser_;
    FileChooser* chooser_ = nullptr;
    std::mt19937 random_;
};

} // namespace kelmora
