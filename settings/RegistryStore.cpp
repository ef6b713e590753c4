/*
 * Keeps a two-level map of keys to named JSON values in memory and mirrors it in one file. The
 * constructor's load fills the map from the file or records why it could not: the file was moved
 * aside as ".bad", or it was left alone and marked Unavailable, which makes every later change
 * fail. Each write goes through change, which edits the map; persist then rewrites the whole file
 * through QSaveFile. A failed write puts back only the value it touched. A Batch raises
 * batchDepth_ so that change only marks the store dirty, and the end of the outermost Batch writes
 * once.
 */
#include "settings/RegistryStore.h"

#include "core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kelmora {

namespace {

// A DWORD may have been written signed (by us) or unsigned (by hand); both wrap to the same int32.
std::optional<std::int32_t> integerOf(const QJsonValue& value) {
    // Integers reach JSON as doubles, so only a finite whole number in the combined signed and
    // unsigned 32-bit range counts; a string "5", 2.5 or true all read as missing.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || number < -2147483648.0 ||
        number > 4294967295.0)
        return std::nullopt;
    // The double goes through int64 and uint32 so that both spellings land on the same bits:
    // 4294967295 becomes 0xFFFFFFFF and then -1, and -1 becomes 4294967295 and then -1 again.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(number)));
}

// Every member of the top level must be a key, that is an object of values.
bool isStoreShape(const QJsonDocument& document) {
    if (!document.isObject())
        return false;
    const QJsonObject top = document.object();
    for (auto it = top.begin(); it != top.end(); ++it)
        if (!it.value().isObject())
            return false;
    return true;
}

// "settings.json.bad", or "settings.json.2.bad" and so on when an earlier damaged file is still there.
QString freeAsideName(const QString& path) {
    QString candidate = path + QStringLiteral(".bad");
    // Tries ".2.bad", ".3.bad" and so on while a name is taken. After 9999 the last name is
    // returned even if it exists, and load then refuses to rename onto it.
    for (int n = 2; QFileInfo::exists(candidate) && n < 10000; ++n)
        candidate = path + QStringLiteral(".%1.bad").arg(n);
    return candidate;
}

} // namespace

QString registryKey(const QString& subKey) {
    return kRegistryRoot + QLatin1Char('/') + subKey;
}

RegistryStore::RegistryStore(const QString& filePath) : filePath_(filePath) {
    load();
}

QString RegistryStore::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kelmora/settings.json");
}

void RegistryStore::load() {
    const FileReadResult read =
        readRegularFile(QFile::encodeName(filePath_).toStdString(), std::uint64_t(kLargestFile));
    // No file yet is not an error: the store starts empty, and the first change creates the file.
    if (read.status == FileReadStatus::Missing) {
        status_ = OpenStatus::Empty;
        return;
    }
    if (read.status == FileReadStatus::Folder || read.status == FileReadStatus::NotRegularFile) {
        // A folder or a device where our file should be: nothing we may move or overwrite.
        status_ = OpenStatus::Unavailable;
        return;
    }
    // Anything else reaches the rename below: a failed read, text that is not JSON, or JSON whose
    // top-level members are not all objects.
    if (read.ok()) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray::fromRawData(read.bytes.data(), qsizetype(read.bytes.size())), &error);
        if (error.error == QJsonParseError::NoError && isStoreShape(document)) {
            const QJsonObject top = document.object();
            for (auto key = top.begin(); key != top.end(); ++key) {
                // operator[] also keeps a key whose object is empty, so it is written back as {}.
                // QJsonObject iterates names in ascending order, so hinting at the map's end
                // places each name in constant time.
                Values& values = keys_[key.key()];
                const QJsonObject stored = key.value().toObject();
                for (auto value = stored.begin(); value != stored.end(); ++value)
                    values.emplace_hint(values.end(), value.key(), value.value());
            }
            status_ = OpenStatus::Loaded;
            return;
        }
    }
    const QString aside = freeAsideName(filePath_);
    // The existence check keeps rename from touching a ".bad" file already at the last candidate
    // name. Either way the damaged file is never overwritten; after a successful move, the first
    // change writes a fresh file at filePath_.
    if (!QFileInfo::exists(aside) && QFile::rename(filePath_, aside)) {
        keptAsidePath_ = aside;
        status_ = OpenStatus::KeptAside;
    } else {
        status_ = OpenStatus::Unavailable;
    }
}

bool RegistryStore::exists(const QString& key, const QString& name) const {
    const auto values = keys_.find(key);
    return values != keys_.end() && values->second.count(name) > 0;
}

std::optional<std::int32_t> RegistryStore::readInteger(const QString& key, const QString& name) const {
    const auto values = keys_.find(key);
    if (values == keys_.end())
        return std::nullopt;
    const auto it = values->second.find(name);
    if (it == values->second.end())
        return std::nullopt;
    return integerOf(it->second);
}

std::optional<QString> RegistryStore::readString(const QString& key, const QString& name) const {
    const auto values = keys_.find(key);
    if (values == keys_.end())
        return std::nullopt;
    const auto it = values->second.find(name);
    if (it == values->second.end() || !it->second.isString())
        return std::nullopt;
    return it->second.toString();
}

bool RegistryStore::writeInteger(const QString& key, const QString& name, std::int32_t value) {
    const QJsonValue json(static_cast<double>(value));
    return change(key, name, &json);
}

bool RegistryStore::writeString(const QString& key, const QString& name, const QString& value) {
    const QJsonValue json(value);
    return change(key, name, &json);
}

bool RegistryStore::deleteValue(const QString& key, const QString& name) {
    // Deleting a missing value changes nothing, so it succeeds without a file write, even on an
    // Unavailable store.
    if (!exists(key, name))
        return true;
    return change(key, name, nullptr);
}

bool RegistryStore::change(const QString& key, const QString& name, const QJsonValue* value) {
    // The message is composed from errno texts, because no file operation was attempted that could
    // supply one.
    if (status_ == OpenStatus::Unavailable) {
        writeError_ = filePath_ + QStringLiteral(": ") +
                      QString::fromLocal8Bit(std::strerror(QFileInfo(filePath_).isDir() ? EISDIR : EACCES));
        return false;
    }
    // Remembered so that a failed write also removes a key that this call created.
    const bool newKey = keys_.find(key) == keys_.end();
    Values& values = keys_[key];
    const auto it = values.find(name);
    std::optional<QJsonValue> before;
    if (it != values.end()) {
        // Writing an equal value skips the file write, so saving unchanged settings costs nothing.
        if (value && it->second == *value)
            return true; // as it is already
        before = it->second;
    }
    if (value)
        values.insert_or_assign(name, *value);
    else if (it != values.end())
        values.erase(it);
    // Inside a Batch the change stays in memory and reports success; whether it reaches the file
    // is decided when the outermost Batch ends.
    if (batchDepth_ > 0) {
        batchDirty_ = true;
        return true;
    }
    // Rolling back only the touched value keeps a failed change cheap even when the store holds
    // many values.
    if (persist())
        return true;
    // Put back the one value, not a copy of the whole store.
    if (before)
        values.insert_or_assign(name, *before);
    else
        values.erase(name);
    if (newKey && values.empty())
        keys_.erase(key);
    return false;
}

namespace {

void appendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    // Escapes by UTF-8 bytes: quote, backslash and the three common controls get their short
    // forms. Bytes 0x80 and up pass raw, so non-ASCII text stays readable.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

void appendJsonValue(QByteArray& out, const QJsonValue& value) {
    if (value.isString()) {
        appendJsonString(out, value.toString());
        return;
    }
    // Whole numbers below 2^53 in magnitude are written as plain digits. Every int32 the store
    // writes qualifies, so 7 appears as 7 and -1 as -1.
    if (const double number = value.toDouble(); value.isDouble() && std::floor(number) == number &&
                                                std::fabs(number) < 9007199254740992.0) {
        out += QByteArray::number(static_cast<qint64>(number));
        return;
    }
    // Anything else a hand-made file held (fractions, true, null, lists, objects), as Qt writes it.
    const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Qt cannot serialise a bare value, so the value is wrapped in a one-element array and the
    // outer "[" and "]" are cut off.
    out += list.mid(1, list.size() - 2);
}

} // namespace

// {"key":{\n"name":value,\n...},\n...}: compact enough that the file a store was read from is
// written back no larger, and still readable line by line.
QByteArray RegistryStore::fileText() const {
    QByteArray out = "{\n";
    bool firstKey = true;
    // std::map iterates keys and names in sorted order, so the same contents always produce the
    // same bytes.
    for (const auto& [key, values] : keys_) {
        if (!firstKey)
            out += ",\n";
        firstKey = false;
        appendJsonString(out, key);
        out += ":{";
        bool firstValue = true;
        for (const auto& [name, value] : values) {
            out += firstValue ? "\n" : ",\n";
            firstValue = false;
            appendJsonString(out, name);
            out += ':';
            appendJsonValue(out, value);
        }
        out += '}';
    }
    out += "\n}\n";
    return out;
}

bool RegistryStore::persist() {
    // The in-memory store has no path; every change counts as kept.
    if (filePath_.isEmpty())
        return true;
    const QString folder = QFileInfo(filePath_).absolutePath();
    std::error_code made;
    // The configuration folder may not exist on a first run. create_directories succeeds without
    // error when it already exists.
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), made);
    if (made) {
        writeError_ = folder + QStringLiteral(": ") + QString::fromStdString(made.message());
        return false;
    }
    const QByteArray bytes = fileText();
    if (bytes.size() > kLargestFile) {
        // The next start would refuse it and start from nothing; the file that is there stays.
        writeError_ = filePath_ + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG));
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the previous file intact.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        writeError_ = filePath_ + QStringLiteral(": ") + file.errorString();
        file.cancelWriting();
        return false;
    }
    writeError_.clear();
    return true;
}

RegistryStore::Batch::Batch(RegistryStore& store) : store_(store) {
    ++store_.batchDepth_;
}

RegistryStore::Batch::~Batch() {
    // Only the outermost of nested Batches writes, and only if some change inside actually
    // differed from what was stored.
    if (--store_.batchDepth_ == 0 && store_.batchDirty_) {
        store_.batchDirty_ = false;
        // Callers of a batch skip values that cannot be written without a word; the changes stay in
        // memory for the rest of the run and go out with the next successful write.
        store_.persist();
    }
}

} // namespace kelmora
