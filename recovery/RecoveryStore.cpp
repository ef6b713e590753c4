#include "recovery/RecoveryStore.h"

#include "core/DocumentFile.h"
#include "core/RegularFile.h"
#include "core/SafeFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelmora {

namespace {

const QString kSessionPrefix = QStringLiteral("session-");
const QString kLockName = QStringLiteral("lock");
const QString kCopySuffix = QStringLiteral(".klmr");
const QString kIndexSuffix = QStringLiteral(".index");
// A copy or an index larger than this is not a recovery copy of ours.
constexpr qint64 kLargestIndex = 64 * 1024;

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Opens and locks `path` (made when missing); -1 when another program holds the lock or it cannot be
// opened.
int lockFile(const QString& path) {
    const int fd = ::open(localPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeAtomically(const QString& path, const void* data, std::size_t size, QString* error) {
    SafeFileWriter writer(localPath(path));
    if (writer.open() && writer.write(data, size) && writer.commit())
        return true;
    if (error)
        *error = QString::fromStdString(writer.error());
    return false;
}

bool readable(const QString& copyPath) {
    ItemList scratch;
    return readDocument(localPath(copyPath), scratch).ok();
}

bool readIndexFile(const QString& path, RecoveryIndex& index) {
    const FileReadResult read = readRegularFile(QFile::encodeName(path).toStdString(), std::uint64_t(kLargestIndex));
    return read.ok() && parseIndex(QByteArray(read.bytes.data(), qsizetype(read.bytes.size())), index);
}

// A free name in `folder` for `name`: the name itself, or the name with a number before its suffix.
QString freeName(const QString& folder, const QString& name) {
    QString candidate = folder + QLatin1Char('/') + name;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder + QLatin1Char('/') + QString::number(n) + QLatin1Char('-') + name;
    return candidate;
}

// Moves the entry's copy and index into `folder` under names that say which session they came from,
// and points the entry at them. Never deleted: the user may still get something out of them.
void setAside(RecoveryEntry& entry, const QString& folder, const QString& session, const QString& number) {
    QDir().mkpath(folder);
    if (QFileInfo::exists(entry.copyPath)) {
        const QString aside = freeName(folder, session + QLatin1Char('-') + number + kCopySuffix);
        if (QFile::rename(entry.copyPath, aside))
            entry.copyPath = aside;
    }
    if (QFileInfo::exists(entry.indexPath)) {
        const QString aside = freeName(folder, session + QLatin1Char('-') + number + kIndexSuffix);
        if (QFile::rename(entry.indexPath, aside))
            entry.indexPath = aside;
    }
}

// A session folder that holds nothing but its lock (and the hidden leftovers of a killed writer) goes.
void removeIfEmpty(const QString& folder) {
    QDir dir(folder);
    const QStringList left = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (left.size() == 1 && left.front() == kLockName)
        dir.removeRecursively();
}

} // namespace

QByteArray indexText(const RecoveryIndex& index) {
    QJsonObject object;
    object.insert(QStringLiteral("file"), index.file);
    object.insert(QStringLiteral("title"), index.title);
    object.insert(QStringLiteral("time"), index.time.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool fileNewerThanCopy(const RecoveryIndex& index) {
    if (index.file.isEmpty())
        return false;
    const QFileInfo file(index.file);
    return file.exists() && file.lastModified().toUTC() > index.time.toUTC();
}

bool parseIndex(const QByteArray& text, RecoveryIndex& index) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    if (!object.value(QStringLiteral("file")).isString() || !object.value(QStringLiteral("title")).isString())
        return false;
    RecoveryIndex read;
    read.file = object.value(QStringLiteral("file")).toString();
    read.title = object.value(QStringLiteral("title")).toString();
    read.time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    if (!read.time.isValid())
        return false;
    index = read;
    return true;
}

RecoveryStore::RecoveryStore(QString root) : root_(std::move(root)) {}

RecoveryStore::~RecoveryStore() {
    releaseClaimed();
    if (lockFd_ < 0)
        return;
    if (!keep_)
        QDir(session_).removeRecursively();
    ::close(lockFd_);
}

QString RecoveryStore::defaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recovery");
}

QString RecoveryStore::damagedFolder() const {
    return root_ + QStringLiteral("/damaged");
}

QString RecoveryStore::supersededFolder() const {
    return root_ + QStringLiteral("/superseded");
}

bool RecoveryStore::open() {
    if (lockFd_ >= 0)
        return true;
    if (!QDir().mkpath(root_) || !QFileInfo(root_).isDir()) {
        error_ = root_;
        return false;
    }
    QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder is made and locked under a name no claim looks at, and renamed once it is held.
    const QString name = kSessionPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(QRandomGenerator::global()->generate(), 36);
    const QString building = root_ + QStringLiteral("/.") + name;
    const QString folder = root_ + QLatin1Char('/') + name;
    if (!QDir().mkdir(building)) {
        error_ = root_;
        return false;
    }
    const int fd = lockFile(building + QLatin1Char('/') + kLockName);
    if (fd < 0 || !QDir().rename(building, folder)) {
        if (fd >= 0)
            ::close(fd);
        QDir(building).removeRecursively();
        error_ = root_;
        return false;
    }
    lockFd_ = fd;
    session_ = folder;
    return true;
}

QString RecoveryStore::copyPath(std::int32_t docNumber) const {
    return session_ + QLatin1Char('/') + QString::number(docNumber) + kCopySuffix;
}

QString RecoveryStore::indexPath(std::int32_t docNumber) const {
    return session_ + QLatin1Char('/') + QString::number(docNumber) + kIndexSuffix;
}

bool RecoveryStore::writeCopy(const QString& copyPath, const QString& indexPath, const std::vector<std::uint8_t>& bytes,
                              const RecoveryIndex& index, QString* error) {
    if (!writeAtomically(copyPath, bytes.data(), bytes.size(), error))
        return false;
    const QByteArray text = indexText(index);
    return writeAtomically(indexPath, text.constData(), std::size_t(text.size()), error);
}

void RecoveryStore::removeCopy(const QString& copyPath, const QString& indexPath) {
    // The index goes first: a copy without its index is never offered as a document.
    QFile::remove(indexPath);
    QFile::remove(copyPath);
}

std::vector<RecoveryEntry> RecoveryStore::claimOrphans() {
    std::vector<RecoveryEntry> entries;
    const QStringList folders =
        QDir(root_).entryList({kSessionPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& name : folders) {
        const QString folder = root_ + QLatin1Char('/') + name;
        if (folder == session_ || std::any_of(claimed_.begin(), claimed_.end(),
                                              [&](const Claimed& c) { return c.folder == folder; }))
            continue;
        const int fd = lockFile(folder + QLatin1Char('/') + kLockName);
        if (fd < 0)
            continue; // a running program's own copies
        QDir dir(folder);
        // Every copy and every index in the folder, by document number.
        QStringList numbers;
        for (const QString& file : dir.entryList({QLatin1Char('*') + kCopySuffix, QLatin1Char('*') + kIndexSuffix},
                                                 QDir::Files | QDir::Hidden)) {
            const QString number = QFileInfo(file).completeBaseName();
            if (!numbers.contains(number))
                numbers.push_back(number);
        }
        if (numbers.isEmpty()) {
            // Nothing to offer (a program that ended with nothing unsaved, killed before it cleaned up).
            removeIfEmpty(folder);
            ::close(fd);
            continue;
        }
        // Every claim holds a descriptor until the offer is answered: the folders beyond the limit wait
        // for a later start rather than take the descriptors the program needs for its windows.
        if (claimed_.size() >= kMostClaimedSessions) {
            ::close(fd);
            continue;
        }
        claimed_.push_back({folder, fd});
        for (const QString& number : numbers) {
            RecoveryEntry entry;
            entry.copyPath = folder + QLatin1Char('/') + number + kCopySuffix;
            entry.indexPath = folder + QLatin1Char('/') + number + kIndexSuffix;
            const bool indexed = readIndexFile(entry.indexPath, entry.index);
            if (!indexed)
                entry.index.time = QFileInfo(entry.copyPath).lastModified();
            if (indexed && readable(entry.copyPath)) {
                // The file was saved after the copy was taken (a program killed just after a save): the
                // copy is no unsaved work, and recovering it would put older work over the newer file.
                if (fileNewerThanCopy(entry.index))
                    setAside(entry, supersededFolder(), name, number);
                else
                    entries.push_back(entry);
                continue;
            }
            entry.damaged = true;
            setAside(entry, damagedFolder(), name, number);
            entries.push_back(entry);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecoveryEntry& a, const RecoveryEntry& b) { return a.index.time < b.index.time; });
    return entries;
}

void RecoveryStore::forget(const RecoveryEntry& entry) {
    if (!entry.damaged)
        removeCopy(entry.copyPath, entry.indexPath);
}

void RecoveryStore::releaseClaimed() {
    for (const Claimed& claimed : claimed_) {
        removeIfEmpty(claimed.folder);
        ::close(claimed.lockFd);
    }
    claimed_.clear();
}

} // namespace kelmora
