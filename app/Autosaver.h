#pragma once
// Autosave: every document window with unsaved changes gets a recovery copy (recovery/RecoveryStore)
// a short time after editing pauses, and no more often than the interval of the settings (the policy
// is in recovery/AutosaveSettings.h). The document is serialised on the user-interface thread, which
// is quick (a snapshot of the records), and the bytes are written on a worker thread through the atomic
// writer, so typing never waits for the disk. Saving or closing a window removes its copy before the
// command returns (after any write still queued); the file being edited is never touched.

#include "recovery/AutosaveSettings.h"
#include "recovery/RecoveryStore.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kelmora {

class DocumentHost;
class DocumentWindows;
class RegistryStore;
class TSandbox;

// The UI-thread half of an autosave: the window's records as the bytes of a document file, and where
// they go. Kept apart so the benchmark measures exactly the pause the user sees.
struct AutosaveSnapshot {
    std::vector<std::uint8_t> bytes;
    RecoveryIndex index;
};
// `buffer` is reused for the bytes: a buffer that held an earlier copy has its memory already, which
// takes most of the time out of the snapshot of a large document.
AutosaveSnapshot takeSnapshot(TSandbox& window, std::vector<std::uint8_t> buffer = {});

class Autosaver : public QObject {
    Q_OBJECT
public:
    // Copies go under `root` (RecoveryStore::defaultRoot() for the program).
    Autosaver(DocumentWindows& windows, RegistryStore& settingsStore, const QString& root, QObject* parent = nullptr);
    // Waits for the worker; then the session's copies go, unless the program ends without saving.
    ~Autosaver() override;

    // Opens this program's session folder. When it cannot be made the user is told once, in the status
    // bar, and editing goes on without recovery copies.
    bool start();
    bool running() const { return store_.isOpen(); }
    RecoveryStore& store() { return store_; }

    const AutosaveSettings& settings() const { return settings_; }
    // Applies and keeps the settings in the registry store.
    void setSettings(const AutosaveSettings& settings);

    // The window's document may have changed (an edit, undo, a command).
    void noteActivity(TSandbox* window);
    // The window was saved, or closed: its copy goes.
    void documentSaved(TSandbox* window);
    void documentClosed(TSandbox* window);

    // Writes a copy of every window with unsaved changes now and waits until all are on disk: the
    // program is about to end (termination, logout).
    void writeAllNow();
    // The program ends without asking about its documents: the copies stay for the next start.
    void keepCopiesOnExit() { store_.keepOnExit(); }

    // Checks every window now (the timer does it twice a second).
    void poll();
    // Waits until the worker has written everything queued (tests).
    void waitForWrites();

signals:
    // A recovery copy of the window with this document number is on disk.
    void copyWritten(std::int32_t docNumber);

private:
    struct WindowState {
        bool dirty = false;       // changed since the last copy was taken
        bool hasCopy = false;     // a copy is on disk, or queued
        bool inFlight = false;    // a write is queued or running
        qint64 lastEdit = 0;      // the clock's milliseconds
        qint64 firstUnwritten = 0;
        qint64 lastWrite = -1;    // -1: never written
        std::int32_t docNumber = 0; // names the copy's files
    };
    void writeCopy(TSandbox* window, WindowState& state);
    void removeCopy(WindowState& state);
    void prepareBuffer(TSandbox* window);
    void reportFailure(const QString& detail);

    DocumentWindows& windows_;
    RegistryStore& settingsStore_;
    RecoveryStore store_;
    AutosaveSettings settings_;
    std::map<TSandbox*, WindowState> states_;
    QThreadPool worker_;
    QTimer pollTimer_;
    QElapsedTimer clock_;
    bool failureReported_ = false;
    // The bytes of the last copy written, or a buffer the worker made ready, kept for the next snapshot.
    std::vector<std::uint8_t> spare_;
    bool preparing_ = false;
};

} // namespace kelmora
