#pragma once
// The recovery copies of unsaved documents, kept in the user's data folder (…/recovery):
//
//   session-PID-XXXXXX/lock       held (flock) by the running program that owns the folder
//   session-PID-XXXXXX/N.klmr     the last recovery copy of the window with document number N
//   session-PID-XXXXXX/N.index    its file, title and time (written after the copy)
//   damaged/                      copies that could not be read, set aside for the user
//   superseded/                   copies older than their document's file, set aside unoffered
//
// Every program has its own session folder and holds its lock for as long as it runs; the system
// lets the lock go however the program ends. A later start takes over ("claims") only the folders
// whose lock nobody holds, and holds their locks while it offers them, so two programs never take each
// other's copies. A session folder gets its name only once its lock is held.

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmora {

struct RecoveryIndex {
    QString file;  // the document's file, empty for an untitled document
    QString title; // the window's title
    QDateTime time;
};

struct RecoveryEntry {
    QString copyPath;
    QString indexPath;
    RecoveryIndex index;
    bool damaged = false; // copyPath is then where it was set aside
};

class RecoveryStore {
public:
    // `root` is the recovery folder; it is made when needed.
    explicit RecoveryStore(QString root);
    // Lets every lock go; the own session folder is removed unless keepOnExit() was asked.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // The user's recovery folder.
    static QString defaultRoot();

    // Makes and locks this program's session folder. False, with error(), when the folder cannot be
    // made (a file where it should be, no permission).
    bool open();
    bool isOpen() const { return lockFd_ >= 0; }
    const QString& error() const { return error_; }
    const QString& root() const { return root_; }
    const QString& sessionFolder() const { return session_; }
    // The program ends without saving (termination, logout): its copies stay for the next start.
    void keepOnExit() { keep_ = true; }

    QString copyPath(std::int32_t docNumber) const;
    QString indexPath(std::int32_t docNumber) const;

    // Writes the copy and then its index, each through the atomic writer, so that a copy is either
    // the previous one or the new one, whole. Touches only the two files: safe on a worker thread.
    static bool writeCopy(const QString& copyPath, const QString& indexPath, const std::vector<std::uint8_t>& bytes,
                          const RecoveryIndex& index, QString* error = nullptr);
    static void removeCopy(const QString& copyPath, const QString& indexPath);

    // Claims the session folders no running program owns and lists their copies, oldest first. A copy
    // that cannot be read (or has no readable index) is moved to damaged/ and listed as damaged; a copy
    // whose file was written after it was taken is moved to superseded/ and not listed. Folders with
    // nothing to offer are let go (and removed when empty) at once; at most kMostClaimedSessions
    // folders are held, and the others wait for a later start.
    std::vector<RecoveryEntry> claimOrphans();
    static constexpr std::size_t kMostClaimedSessions = 64;
    // Removes a claimed copy: it was recovered, or the user discarded it.
    void forget(const RecoveryEntry& entry);
    // Lets the claimed folders go, removing those that hold nothing any more.
    void releaseClaimed();

    QString damagedFolder() const;
    QString supersededFolder() const;

private:
    QString root_;
    QString session_;
    QString error_;
    int lockFd_ = -1;
    bool keep_ = false;
    struct Claimed {
        QString folder;
        int lockFd;
    };
    std::vector<Claimed> claimed_;
};

// The index file's text and its reading; nullopt-like: an index with an empty time is unreadable.
QByteArray indexText(const RecoveryIndex& index);
bool parseIndex(const QByteArray& text, RecoveryIndex& index);

// The index's file was written after the copy was taken: the copy is older than the file.
bool fileNewerThanCopy(const RecoveryIndex& index);

} // namespace kelmora
