#pragma once
// What the UI tests share: a QApplication on the offscreen platform, a main window on a settings store
// of its own (in memory, the first-time setup marked done), and message boxes and file dialogs that
// the test answers.

#include "app/DocumentView.h"
#include "app/DocumentWindows.h"
#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"
#include "shell/Messages.h"
#include "support/WidgetApplication.h"

#include <QApplication>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kelmora::uitest {

inline void ensureApplication() {
    testdocs::ensureWidgetApplication("kelmora-ui-tests");
}

// Makes the window's page a canvas in pixels, `width` × `height` from its left and top, shown at
// 100 %: document points and canvas points are then easy to tell from each other in a test.
inline void makePixelCanvas(TSandbox* window, double width, double height) {
    HeaderBody& h = window->document().header()->header;
    h.units = 1;
    h.unitScaleX = h.unitScaleY = 1.0;
    h.pageLeft = h.pageTop = 0;
    h.pageWidth = width;
    h.pageHeight = height;
    updateHeaderGeometry(*window->document().header());
    window->documentView().documentReplaced();
    window->documentView().finishProgressiveRepaint();
}

// Answers the program's questions from a queue and keeps what was asked.
class ScriptedAsker : public MessageAsker {
public:
    struct Question {
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    std::deque<int> answers;
    std::vector<Question> asked;

    int ask(const QString&, const QString& text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons) override {
        asked.push_back({text, icon, buttons});
        if (answers.empty())
            return QMessageBox::Cancel;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Answers the Open and Save As dialogs from a queue (an empty answer cancels) and keeps the presets.
class ScriptedChooser : public FileChooser {
public:
    std::deque<QString> answers;
    QStringList openPresets;
    QStringList savePresets;

    QString openFileName(QWidget*, const QString&, const QString& preset) override {
        openPresets << preset;
        return next();
    }
    QString saveFileName(QWidget*, const QString&, const QString& preset) override {
        savePresets << preset;
        return next();
    }
    QString pictureOrDesignFileName(QWidget*, const QString&, const QString& preset, int&) override {
        openPresets << preset;
        return next();
    }
    QString fileOfType(QWidget*, bool, const QString&, const QString&, const QString&) override { return next(); }
    // The Export dialog: keeps the folder and filter entry it was opened with, and hands back
    // `exportFilterChosen` as the entry the user picked (0 leaves it as it was).
    QStringList exportFolders;
    std::vector<int> exportFiltersOffered;
    int exportFilterChosen = 0;
    // The choices the dialog offered, and what the test picks in it (none: as offered).
    std::vector<ExportDialogChoices> exportChoicesOffered;
    std::optional<ExportDialogChoices> exportChoicesPicked;
    QString exportFileName(QWidget*, const QString& folder, int& filterIndex, ExportDialogChoices* choices) override {
        exportFolders << folder;
        exportFiltersOffered.push_back(filterIndex);
        if (exportFilterChosen != 0)
            filterIndex = exportFilterChosen;
        if (choices) {
            exportChoicesOffered.push_back(*choices);
            if (exportChoicesPicked) {
                choices->oneCard = exportChoicesPicked->oneCard;
                choices->ppi = exportChoicesPicked->ppi;
            }
        }
        return next();
    }

private:
    QString next() {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A main window on its own in-memory settings, with the test's asker and chooser in place.
struct MainWindowFixture {
    RegistryStore store;
    ScriptedAsker asker;
    ScriptedChooser chooser;
    std::unique_ptr<TForm1> window;
    bool terminated = false;

    explicit MainWindowFixture(QString serverName = {}, bool setupDone = true) {
        ensureApplication();
        if (setupDone) {
            store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
            store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
        }
        setMessageAsker(&asker);
        MainWindowOptions options;
        options.store = &store;
        options.serverName = std::move(serverName);
        options.terminate = [this] { terminated = true; };
        window = std::make_unique<TForm1>(std::move(options));
        // The tests open their own documents; the start timer's new document would get in the way.
        window->startTimer().stop();
        window->documents().setFileChooser(&chooser);
        window->show();
    }
    ~MainWindowFixture() {
        // Nothing may be asked while the window goes: its documents are closed without questions.
        for (TSandbox* document : window->documents().windows())
            if (itemRec_t* header = document->document().header())
                header->header.modified = 0;
        window.reset();
        setMessageAsker(nullptr);
    }
    DocumentWindows& documents() { return window->documents(); }
};

} // namespace kelmora::uitest
