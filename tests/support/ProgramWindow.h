#pragma once
// The whole program on one document window, for the benchmarks that measure it as a user would work:
// the settings on a store of their own with the first-time setup done, the main window without its
// start timer, and one new document, whose save question is skipped when the window goes.

#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "support/TestDocuments.h"
#include "support/WidgetApplication.h"

#include <memory>

namespace kelmora::testdocs {

struct ProgramWindow {
    RegistryStore store;
    std::unique_ptr<TForm1> window;
    TSandbox* document = nullptr;

    explicit ProgramWindow(const char* applicationName) {
        ensureWidgetApplication(applicationName);
        store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
        store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
        MainWindowOptions options;
        options.store = &store;
        window = std::make_unique<TForm1>(std::move(options));
        window->startTimer().stop();
        document = window->documents().newDocument();
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;
    ~ProgramWindow() {
        for (TSandbox* open : window->documents().windows())
            if (itemRec_t* header = open->document().header())
                header->header.modified = 0;
        window.reset();
    }

    // The document becomes `items` items of every kind, as if read from a file.
    ItemList& loadLargeDocument(std::size_t items) {
        ItemList& list = document->document();
        list = largeDocument(items, list.screen());
        document->documentLoaded();
        return list;
    }
};

} // namespace kelmora::testdocs
