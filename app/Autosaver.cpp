#include "app/Autosaver.h"

#include "app/DocumentWindows.h"
#include "app/Sandbox.h"
#include "core/DocumentFile.h"
#include "settings/QtText.h"

#include <QDateTime>

#include <new>

namespace kelmora {

namespace {

constexpr int kPollMs = 500;

} // namespace

AutosaveSnapshot takeSnapshot(TSandbox& window, std::vector<std::uint8_t> buffer) {
    AutosaveSnapshot snapshot;
    snapshot.bytes = std::move(buffer);
    snapshot.bytes.clear();
    writeDocumentBytes(window.document(), snapshot.bytes);
    snapshot.index.file = window.fileName().trimmed();
    snapshot.index.title = window.title();
    snapshot.index.time = QDateTime::currentDateTimeUtc();
    return snapshot;
}

Autosaver::Autosaver(DocumentWindows& windows, RegistryStore& settingsStore, const QString& root, QObject* parent)
    : QObject(parent), windows_(windows), settingsStore_(settingsStore), store_(root),
      settings_(readAutosaveSettings(settingsStore)) {
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, &Autosaver::poll);
    clock_.start();
}

Autosaver::~Autosaver() {
    pollTimer_.stop();
    worker_.waitForDone();
}

bool Autosaver::start() {
    if (!store_.open()) {
        reportFailure(store_.error());
        return false;
    }
    pollTimer_.start();
    return true;
}

void Autosaver::setSettings(const AutosaveSettings& settings) {
    settings_ = settings;
    writeAutosaveSettings(settingsStore_, settings);
}

void Autosaver::reportFailure(const QString& detail) {
    // Once a run: a full disk would otherwise repeat it twice a second.
    if (failureReported_)
        return;
    failureReported_ = true;
    windows_.host().showStatus(uiText(Str::RecoveryCannotWrite) + QLatin1Char(' ') + detail);
}

void Autosaver::noteActivity(TSandbox* window) {
    if (!window || !store_.isOpen())
        return;
    WindowState& state = states_[window];
    const qint64 now = clock_.elapsed();
    state.lastEdit = now;
    if (!state.dirty) {
        state.dirty = true;
        state.firstUnwritten = now;
        prepareBuffer(window);
    }
}

// A fresh buffer of tens of megabytes costs the user-interface thread more than the serialisation
// itself (every page is new to the process), so the worker makes the next snapshot's buffer ready,
// its pages touched, while the editing pause runs.
void Autosaver::prepareBuffer(TSandbox* window) {
    const std::size_t wanted = window->document().size() * kTypicalRecordBytes;
    if (preparing_ || spare_.capacity() >= wanted)
        return;
    preparing_ = true;
    worker_.start([this, wanted] {
        auto buffer = std::make_shared<std::vector<std::uint8_t>>();
        try {
            buffer->resize(wanted);
        } catch (const std::bad_alloc&) {
            // Then the snapshot grows its buffer itself, as it would without this.
            buffer = std::make_shared<std::vector<std::uint8_t>>();
        }
        buffer->clear();
        QMetaObject::invokeMethod(
            this,
            [this, buffer] {
                preparing_ = false;
                if (buffer->capacity() > spare_.capacity())
                    spare_ = std::move(*buffer);
            },
            Qt::QueuedConnection);
    });
}

void Autosaver::documentSaved(TSandbox* window) {
    const auto it = states_.find(window);
    if (it == states_.end())
        return;
    it->second.dirty = false;
    removeCopy(it->second);
}

void Autosaver::documentClosed(TSandbox* window) {
    const auto it = states_.find(window);
    if (it == states_.end())
        return;
    removeCopy(it->second);
    states_.erase(it);
}

void Autosaver::removeCopy(WindowState& state) {
    if (!state.hasCopy)
        return;
    state.hasCopy = false;
    // Gone before Save reports success: a program killed right after a save must not leave the older
    // copy, which the next start would offer as unsaved work over the newer file. A write still queued
    // finishes first, so none lands after the removal.
    worker_.waitForDone();
    RecoveryStore::removeCopy(store_.copyPath(state.docNumber), store_.indexPath(state.docNumber));
}

void Autosaver::poll() {
    if (!store_.isOpen())
        return;
    const qint64 now = clock_.elapsed();
    const qint64 interval = qint64(settings_.intervalSeconds) * 1000;
    for (TSandbox* window : windows_.windows()) {
        WindowState& state = states_[window];
        if (!window->isModified()) {
            // Saved, or undone back to the saved state, by a way that did not tell us.
            state.dirty = false;
            removeCopy(state);
            continue;
        }
        // A document that is modified without an edit we saw (recovered, opened with a bad signature).
        if (!state.hasCopy && !state.dirty) {
            state.dirty = true;
            state.firstUnwritten = state.lastEdit = now;
            prepareBuffer(window);
        }
        if (!settings_.enabled || !state.dirty || state.inFlight)
            continue;
        const bool paused = now - state.lastEdit >= kAutosavePauseMs;
        const bool overdue = now - state.firstUnwritten >= interval;
        const bool rested = state.lastWrite < 0 || now - state.lastWrite >= interval;
        if (rested && (paused || overdue))
            writeCopy(window, state);
    }
}

void Autosaver::writeCopy(TSandbox* window, WindowState& state) {
    if (!state.hasCopy)
        state.docNumber = window->docNumber();
    auto snapshot = std::make_shared<AutosaveSnapshot>(takeSnapshot(*window, std::move(spare_)));
    spare_ = {};
    state.dirty = false;
    state.hasCopy = true;
    state.inFlight = true;
    state.lastWrite = clock_.elapsed();
    const std::int32_t number = state.docNumber;
    const QString copy = store_.copyPath(number);
    const QString index = store_.indexPath(number);
    worker_.start([this, window, snapshot, copy, index, number] {
        QString error;
        const bool written = RecoveryStore::writeCopy(copy, index, snapshot->bytes, snapshot->index, &error);
        QMetaObject::invokeMethod(
            this,
            [this, window, written, error, number, snapshot] {
                if (snapshot->bytes.capacity() > spare_.capacity())
                    spare_ = std::move(snapshot->bytes);
                if (const auto it = states_.find(window); it != states_.end())
                    it->second.inFlight = false;
                if (written)
                    emit copyWritten(number);
                else
                    reportFailure(error);
            },
            Qt::QueuedConnection);
    });
}

void Autosaver::writeAllNow() {
    if (!store_.isOpen())
        return;
    waitForWrites();
    for (TSandbox* window : windows_.windows()) {
        WindowState& state = states_[window];
        state.inFlight = false;
        if (!window->isModified())
            continue;
        if (!state.hasCopy)
            state.docNumber = window->docNumber();
        const AutosaveSnapshot snapshot = takeSnapshot(*window);
        QString error;
        if (RecoveryStore::writeCopy(store_.copyPath(state.docNumber), store_.indexPath(state.docNumber), snapshot.bytes,
                                     snapshot.index, &error)) {
            state.hasCopy = true;
            state.dirty = false;
        }
    }
}

void Autosaver::waitForWrites() {
    worker_.waitForDone();
}

} // namespace kelmora
