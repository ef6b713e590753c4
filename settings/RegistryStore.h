#pragma once
// The per-user key-value store that keeps the settings and the custom lists: typed values (DWORD
// integers and strings) under key paths such as "Software/Kelmora Toolbox/CustomSettings".
//
// A file-backed store keeps everything in one JSON file (an object of keys, each an object of values)
// and rewrites it atomically, so a crash never leaves half a file behind. A file that cannot be parsed
// is kept aside under a ".bad" name and the store starts empty; when even that fails the store refuses
// every write rather than overwrite what the user had. An in-memory store serves the tests.
//
// A value of the wrong type stays in the store and is reported as missing by the typed readers, so the
// settings can ignore it and keep their defaults.
//
// A store may hold far more values than the program writes (a hand-made or damaged file): changing one
// value costs the same however many there are, and the file is written compactly, one value a line, and
// never larger than a start reads back.

#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace kelmora {

// Key paths of the program's settings.
inline const QString kRegistryRoot = QStringLiteral("Software/Kelmora Toolbox");
inline const QString kSettingsKey = QStringLiteral("Software/Kelmora Toolbox/CustomSettings");
QString registryKey(const QString& subKey); // kRegistryRoot + "/" + subKey

class RegistryStore {
public:
    enum class OpenStatus {
        Empty,       // no file yet (or the in-memory store)
        Loaded,      // the file was read
        KeptAside,   // the file could not be parsed; it now lives at keptAsidePath()
        Unavailable, // the file could be neither read nor moved aside; writes are refused
    };

    // An in-memory store.
    RegistryStore() = default;
    // A store kept in the JSON file at `filePath` (read now; written on every change).
    explicit RegistryStore(const QString& filePath);

    // settings.json in the kelmora folder of the user's XDG configuration folder.
    static QString defaultFilePath();
    // A file larger than this is not read; the store never writes one.
    static constexpr qint64 kLargestFile = 64 * 1024 * 1024;

    OpenStatus openStatus() const { return status_; }
    const QString& filePath() const { return filePath_; }
    const QString& keptAsidePath() const { return keptAsidePath_; }

    bool exists(const QString& key, const QString& name) const;
    // The value as an integer; nothing when it is missing or not an integer.
    std::optional<std::int32_t> readInteger(const QString& key, const QString& name) const;
    // The value as a string; nothing when it is missing or not a string.
    std::optional<QString> readString(const QString& key, const QString& name) const;

    // Each returns false when the change could not be kept (the store is then as it was before).
    bool writeInteger(const QString& key, const QString& name, std::int32_t value);
    bool writeString(const QString& key, const QString& name, const QString& value);
    bool deleteValue(const QString& key, const QString& name);

    // Why the last write of the file failed; empty once a write has succeeded (and before any).
    const QString& writeError() const { return writeError_; }

    // Collects the changes made while it lives into one file write. Saving the settings changes several
    // hundred values; one atomic write keeps that quick and all-or-nothing.
    class Batch {
    public:
        explicit Batch(RegistryStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RegistryStore& store_;
    };

private:
    using Values = std::map<QString, QJsonValue>;

    bool change(const QString& key, const QString& name, const QJsonValue* value);
    bool persist();
    QByteArray fileText() const;
    void load();

    QString filePath_;
    QString keptAsidePath_;
    QString writeError_;
    OpenStatus status_ = OpenStatus::Empty;
    std::map<QString, Values> keys_;
    int batchDepth_ = 0;
    bool batchDirty_ = false;
};

} // namespace kelmora
