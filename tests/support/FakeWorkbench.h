#pragma once
// A workbench without a main window, for the tests of one subsystem: the documents the test puts in,
// a page registry of its own, the settings the test hands over, and a record of the pages asked for.
// A test installs a subsystem into it (installX(workbench)) instead of bringing up the whole program.

#include "settings/Params.h"
#include "shell/CommandHooks.h"
#include "shell/EditContext.h"
#include "shell/FileChooser.h"
#include "shell/HostPage.h"
#include "shell/HostWindow.h"
#include "shell/Workbench.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace kelmora::testdocs {

class FakeWorkbench : public Workbench {
public:
    // A page asked for through openPage.
    struct OpenedPage {
        int code = 0;
        std::int32_t number = 0;
        QString text;
    };

    // Needs the application: the fake owns a widget the dialogs stand over.
    explicit FakeWorkbench(TParams& params) : params_(params) {}

    EditContext* activeDocument() const override { return active; }
    EditContext* findDocument(std::int32_t number) override {
        for (EditContext* document : documents)
            if (number != 0 && document->docNumber() == number)
                return document;
        return nullptr;
    }
    std::vector<EditContext*> openDocuments() override { return documents; }
    EditContext* newDocument() override { return nullptr; }
    void activateDocument(EditContext& document) override { active = &document; }
    bool undoActiveDocument() override { return false; }
    QString documentTitle(const EditContext&) override { return title; }

    HostPageRegistry& pages() override { return registry; }
    // Records the page and, with a host set, shows it there.
    void openPage(int code, std::int32_t number = 0, const QString& text = {}) override {
        opened.push_back({code, number, text});
        if (host)
            host->openPage(code, number, text);
    }

    int mode() const override { return mode_; }
    void setMode(int mode) override { mode_ = mode; }
    TParams& params() override { return params_; }
    void commandsChanged() override { ++commandsChangedCount; }
    MainCommandHooks& commands() override { return hooks; }
    FileChooser& fileChooser() override { return chooser; }
    QWidget* dialogParent(EditContext* = nullptr) override { return &parent_; }

    std::vector<EditContext*> documents;
    EditContext* active = nullptr;
    QString title;
    HostPageRegistry registry;
    THostWindow* host = nullptr;
    std::vector<OpenedPage> opened;
    MainCommandHooks hooks;
    QtFileChooser chooser;
    int commandsChangedCount = 0;

private:
    TParams& params_;
    int mode_ = 20;
    QWidget parent_;
};

} // namespace kelmora::testdocs
