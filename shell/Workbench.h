#pragma once
// What the program's top (the main window) gives every subsystem: the open documents, the host pages,
// the mode, the settings and the main window's command hooks. Each subsystem has one installer,
// `installX(Workbench&)`, that registers its host pages and its commands and keeps the workbench for
// later; it never sees the main window itself, so its tests hand it a small workbench of their own
// (tests/support/FakeWorkbench.h).
//
// Documents are reached through their EditContext; pages and timers hold a document's number instead
// (findDocument), since the window may close before them.

#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace kelmora {

class EditContext;
class FileChooser;
class HostPageRegistry;
class TParams;
struct MainCommandHooks;

class Workbench {
public:
    virtual ~Workbench() = default;

    // The documents: the active one (null: none open), one by its number (null: closed, or 0), every
    // open one in the order of the Window menu, and a new untitled one (null when it cannot be made).
    virtual EditContext* activeDocument() const = 0;
    virtual EditContext* findDocument(std::int32_t number) = 0;
    virtual std::vector<EditContext*> openDocuments() = 0;
    virtual EditContext* newDocument() = 0;
    // Brings the document's window to the front.
    virtual void activateDocument(EditContext& document) = 0;
    // Edit > Undo on the active document; false when there was nothing to undo.
    virtual bool undoActiveDocument() = 0;
    // The document window's caption: the file name without folder and extension, or "Untitled N".
    virtual QString documentTitle(const EditContext& document) = 0;
    // The document's file, empty while it is untitled.
    virtual QString documentFile(const EditContext& document) {
        (void)document;
        return {};
    }

    // The pages the hosts show, by code, and showing one (on its host, by the page table) for
    // document `number` (0: none) with its text argument.
    virtual HostPageRegistry& pages() = 0;
    virtual void openPage(int code, std::int32_t number = 0, const QString& text = {}) = 0;

    // The main window's mode and its settings.
    virtual int mode() const = 0;
    virtual void setMode(int mode) = 0;
    virtual TParams& params() = 0;

    // The menus' and buttons' enabling follows the active document again.
    virtual void commandsChanged() = 0;
    // A menu command changed the active document's selection: the commands and the side panel follow.
    virtual void selectionEdited() { commandsChanged(); }
    // The commands of the main window whose work a subsystem does; each installer sets its own.
    virtual MainCommandHooks& commands() = 0;

    // The file dialogs (a test's own chooser in the tests), and the parent for the dialogs of a command
    // on `document` (its window; without one, the main window).
    virtual FileChooser& fileChooser() = 0;
    virtual QWidget* dialogParent(EditContext* document = nullptr) = 0;
};

} // namespace kelmora
