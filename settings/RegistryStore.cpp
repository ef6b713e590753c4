#include "settings/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace kelmora {

namespace {

// Far beyond anything the program writes; a bigger file is not ours and is kept aside unread.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// A DWORD may have been written signed (by us) or unsigned (by hand); both wrap to the same int32.
std::optional<std::int32_t> integerOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || number < -2147483648.0 ||
        number > 4294967295.0)
        return std::nullopt;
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
    const QFileInfo info(filePath_);
    if (!info.exists()) {
        status_ = OpenStatus::Empty;
        return;
    }
    if (!info.isFile()) {
        // A folder or a device where our file should be: nothing we may move or overwrite.
        status_ = OpenStatus::Unavailable;
        return;
    }
    QFile file(filePath_);
    if (info.size() <= kMaxFileSize && file.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error == QJsonParseError::NoError && isStoreShape(document)) {
            keys_ = document.object();
            status_ = OpenStatus::Loaded;
            return;
        }
    }
    const QString aside = freeAsideName(filePath_);
    if (!QFileInfo::exists(aside) && QFile::rename(filePath_, aside)) {
        keptAsidePath_ = aside;
        status_ = OpenStatus::KeptAside;
    } else {
        status_ = OpenStatus::Unavailable;
    }
}

bool RegistryStore::exists(const QString& key, const QString& name) const {
    return keys_.value(key).toObject().contains(name);
}

std::optional<std::int32_t> RegistryStore::readInteger(const QString& key, const QString& name) const {
    const QJsonObject values = keys_.value(key).toObject();
    const auto it = values.constFind(name);
    if (it == values.constEnd())
        return std::nullopt;
    return integerOf(it.value());
}

std::optional<QString> RegistryStore::readString(const QString& key, const QString& name) const {
    const QJsonObject values = keys_.value(key).toObject();
    const auto it = values.constFind(name);
    if (it == values.constEnd() || !it.value().isString())
        return std::nullopt;
    return it.value().toString();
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
    if (!exists(key, name))
        return true;
    return change(key, name, nullptr);
}

bool RegistryStore::change(const QString& key, const QString& name, const QJsonValue* value) {
    if (status_ == OpenStatus::Unavailable)
        return false;
    const QJsonObject before = keys_;
    QJsonObject values = keys_.value(key).toObject();
    if (value)
        values.insert(name, *value);
    else
        values.remove(name);
    keys_.insert(key, values);
    if (batchDepth_ > 0) {
        batchDirty_ = true;
        return true;
    }
    if (persist())
        return true;
    keys_ = before;
    return false;
}

bool RegistryStore::persist() {
    if (filePath_.isEmpty())
        return true;
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()))
        return false;
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(keys_).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

RegistryStore::Batch::Batch(RegistryStore& store) : store_(store) {
    ++store_.batchDepth_;
}

RegistryStore::Batch::~Batch() {
    if (--store_.batchDepth_ == 0 && store_.batchDirty_) {
        store_.batchDirty_ = false;
        // Callers of a batch skip values that cannot be written without a word; the changes stay in
        // memory for the rest of the run and go out with the next successful write.
        store_.persist();
    }
}

} // namespace kelmora
