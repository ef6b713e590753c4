#pragma once
// What the main window does about lost work: the autosave of its document windows, the offer of the
// copies an earlier program left at start, the Tools > Recovery menu, and recovery copies when the
// desktop session ends (commitDataRequest) or the program gets SIGTERM or SIGHUP.

#include "app/Autosaver.h"
#include "app/RecoveryPage.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;

namespace kelmora {

class DocumentWindows;
class RegistryStore;
class TerminationSignals;

class RecoverySession : public QObject {
    Q_OBJECT
public:
    // `endProgram` ends the program at once, without the questions about unsaved documents (their
    // copies are written by then).
    RecoverySession(DocumentWindows& windows, RegistryStore& settingsStore, const QString& root, QMenu* toolsMenu,
                    std::function<void()> endProgram, QObject* parent = nullptr);
    ~RecoverySession() override;

    Autosaver& autosaver() { return *autosaver_; }
    // Starts the autosave and offers the copies no running program owns (on the page, which is shown
    // without blocking; null when there is nothing to offer).
    RecoveryPage* start();
    RecoveryPage* page() const { return page_; }

    // SIGTERM, SIGHUP: unsaved documents are written to recovery copies and the program ends.
    void terminate();

private:
    void pageClosed(int choice);
    void buildMenu(QMenu* toolsMenu);

    DocumentWindows& windows_;
    std::unique_ptr<Autosaver> autosaver_;
    std::vector<RecoveryEntry> offered_;
    QPointer<RecoveryPage> page_;
    TerminationSignals* signals_ = nullptr;
    std::function<void()> endProgram_;
};

} // namespace kelmora
