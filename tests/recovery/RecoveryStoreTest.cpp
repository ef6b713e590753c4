// The recovery folder on real files: ownership between programs, damaged copies, an unusable folder,
// and the previous version kept by the atomic rename.

#include "core/DocumentFile.h"
#include "recovery/RecoveryStore.h"
#include "support/TestDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kelmora {
namespace {

// Tests RecoveryStore on real folders under a QTemporaryDir, plus the previous-version keeping of
// writeDocument. A store is opened, writes numbered copies with writeCopy at its copyPath and
// indexPath, then either keepOnExit (its copies survive its destruction) or plain destruction (its
// session folder goes). A later store's claimOrphans returns entries for dead sessions only,
// marking unreadable ones damaged and moving them to damagedFolder, and moving copies older than
// their file to supersededFolder. Callers then forget each entry and call releaseClaimed, after
// which those copies are never offered again.
std::vector<std::uint8_t> sampleBytes() {
    ItemList doc = testdocs::documentWithEveryKind(true);
    return testdocs::bytesOf(doc);
}

// The index time is now, so the copy counts as newer than any file written earlier in the test;
// the superseded test overrides it.
RecoveryIndex indexFor(const QString& file) {
    return {file, QFileInfo(file).completeBaseName(), QDateTime::currentDateTimeUtc()};
}

// A store that wrote `count` copies and ended the way a killed program ends: its copies stay and its
// lock goes.
void leaveOrphan(const QString& root, int count) {
    // Destroyed when this function returns; keepOnExit leaves its session folder and copies
    // behind, so the next claimOrphans sees them as a dead session's.
    RecoveryStore gone(root);
    ASSERT_TRUE(gone.open());
    // Copies are numbered from 1 with files card1, card2 and so on, which is why offered[0] is
    // expected to be card1.
    for (int n = 1; n <= count; ++n)
        ASSERT_TRUE(RecoveryStore::writeCopy(gone.copyPath(n), gone.indexPath(n), sampleBytes(),
                                             indexFor(QStringLiteral("/home/u/card%1.klmr").arg(n))));
    gone.keepOnExit();
}

TEST(RecoveryStore, TwoProgramsNeverTakeEachOthersCopies) {
    QTemporaryDir root;
    RecoveryStore running(root.path());
    ASSERT_TRUE(running.open());
    ASSERT_TRUE(RecoveryStore::writeCopy(running.copyPath(7), running.indexPath(7), sampleBytes(),
                                         indexFor(QStringLiteral("/home/u/a.klmr"))));
    // Written while `running` still holds its open store, so the live session's copy 7 must not be
    // among the claimed entries.
    leaveOrphan(root.path(), 2);

    RecoveryStore second(root.path());
    ASSERT_TRUE(second.open());
    const auto offered = second.claimOrphans();
    ASSERT_EQ(offered.size(), 2u) << "only the dead program's copies";
    for (const RecoveryEntry& entry : offered)
        EXPECT_FALSE(entry.damaged);
    EXPECT_EQ(offered[0].index.file, QStringLiteral("/home/u/card1.klmr"));

    // While the second program holds its claim, a third start gets nothing.
    RecoveryStore third(root.path());
    ASSERT_TRUE(third.open());
    EXPECT_TRUE(third.claimOrphans().empty());
    // Claiming by two later stores never moves or removes the live session's copy.
    EXPECT_TRUE(QFileInfo::exists(running.copyPath(7)));

    for (const RecoveryEntry& entry : offered)
        second.forget(entry);
    second.releaseClaimed();
    EXPECT_TRUE(third.claimOrphans().empty()) << "forgotten copies are gone";
    // Four session folders were made; the orphan's went with its last copy.
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("session-*")}, QDir::Dirs).size(), 3);
}

TEST(RecoveryStore, ANormalEndRemovesTheSessionAndAnEndWithoutSavingKeepsIt) {
    QTemporaryDir root;
    QString folder;
    {
        RecoveryStore store(root.path());
        ASSERT_TRUE(store.open());
        folder = store.sessionFolder();
        ASSERT_TRUE(RecoveryStore::writeCopy(store.copyPath(1), store.indexPath(1), sampleBytes(), indexFor({})));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    leaveOrphan(root.path(), 1);
    RecoveryStore next(root.path());
    // `next` is never opened; claimOrphans still finds and returns the orphan.
    EXPECT_EQ(next.claimOrphans().size(), 1u);
}

TEST(RecoveryStore, ACopyThatCannotBeReadIsSetAsideAndReportedNeverDeleted) {
    struct Damage {
        const char* what;
        std::function<void(const QString& copy, const QString& index)> apply;
    };
    // Each case starts from a fresh root holding one orphaned copy number 3: a copy cut to 300
    // bytes, a copy overwritten by 5000 zero bytes, an index of unterminated JSON, or one of the
    // two files removed.
    const std::vector<Damage> damages = {
        {"a truncated copy", [](const QString& copy, const QString&) { QFile(copy).resize(300); }},
        {"a copy of zeros",
         [](const QString& copy, const QString&) {
             QFile file(copy);
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(5000, '\0'));
         }},
        {"an index that is no index",
         [](const QString&, const QString& index) {
             QFile file(index);
             file.open(QIODevice::WriteOnly);
             file.write("{\"file\": 12");
         }},
        {"a copy without its index", [](const QString&, const QString& index) { QFile::remove(index); }},
        {"an index without its copy", [](const QString& copy, const QString&) { QFile::remove(copy); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QTemporaryDir root;
        QString copy, index;
        {
            RecoveryStore gone(root.path());
            ASSERT_TRUE(gone.open());
            copy = gone.copyPath(3);
            index = gone.indexPath(3);
            ASSERT_TRUE(RecoveryStore::writeCopy(copy, index, sampleBytes(), indexFor(QStringLiteral("/x/a.klmr"))));
            gone.keepOnExit();
        }
        // Applied after `gone` is destroyed, so the damage hits files left on disk by a dead
        // session.
        damage.apply(copy, index);
        RecoveryStore next(root.path());
        const auto offered = next.claimOrphans();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_TRUE(offered[0].damaged);
        // A damaged entry is still returned once, and both its files leave the session folder for
        // damagedFolder.
        EXPECT_FALSE(QFileInfo::exists(copy) || QFileInfo::exists(index)) << "moved out of the session folder";
        EXPECT_FALSE(QDir(next.damagedFolder()).isEmpty(QDir::Files)) << "kept";
        next.forget(offered[0]);
        EXPECT_FALSE(QDir(next.damagedFolder()).isEmpty(QDir::Files)) << "forgetting never deletes a damaged copy";
        next.releaseClaimed();
        // A fresh store finds nothing: the damaged files in damagedFolder are not offered a second
        // time.
        EXPECT_TRUE(RecoveryStore(root.path()).claimOrphans().empty()) << "reported once";
    }
}

// A program killed just after a save leaves the copy that save made obsolete. Offered, it would put
// the older work over the newer file.
TEST(RecoveryStore, ACopyOlderThanItsFileIsSetAsideAndNeverOffered) {
    QTemporaryDir root, docs;
    const QString saved = docs.filePath(QStringLiteral("saved.klmr"));
    const QString unsaved = docs.filePath(QStringLiteral("unsaved.klmr"));
    ItemList doc = testdocs::documentWithEveryKind(false);
    for (const QString& file : {saved, unsaved})
        ASSERT_TRUE(writeDocument(QFile::encodeName(file).toStdString(), doc).ok());
    // Both files were written moments apart, so their times are about equal; the copy of `saved`
    // is dated 5 s before it (superseded), the copy of `unsaved` 5 s after (offered).
    const QDateTime fileTime = QFileInfo(saved).lastModified();
    {
        RecoveryStore gone(root.path());
        ASSERT_TRUE(gone.open());
        RecoveryIndex beforeSave = indexFor(saved);
        beforeSave.time = fileTime.addSecs(-5).toUTC();
        RecoveryIndex afterOpen = indexFor(unsaved);
        afterOpen.time = fileTime.addSecs(5).toUTC();
        ASSERT_TRUE(RecoveryStore::writeCopy(gone.copyPath(1), gone.indexPath(1), sampleBytes(), beforeSave));
        ASSERT_TRUE(RecoveryStore::writeCopy(gone.copyPath(2), gone.indexPath(2), sampleBytes(), afterOpen));
        gone.keepOnExit();
    }
    RecoveryStore next(root.path());
    const auto offered = next.claimOrphans();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].index.file, unsaved) << "unsaved work newer than its file is offered";
    // Exactly one copy, the one older than its file, ends up in supersededFolder.
    EXPECT_EQ(QDir(next.supersededFolder()).entryList({QStringLiteral("*.klmr")}, QDir::Files).size(), 1)
        << "the older copy is kept aside, not deleted";
    next.forget(offered[0]);
    next.releaseClaimed();
    EXPECT_TRUE(RecoveryStore(root.path()).claimOrphans().empty());
}

// Counts this process's open descriptors through the Linux /proc/self/fd listing; tests compare
// differences, so the listing's own cost cancels out.
int openDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size());
}

// A thousand programs killed while their recovery page waited left a thousand session folders; holding
// a descriptor for each, the next start had none left for its windows.
TEST(RecoveryStore, ManyCrashedSessionsTakeABoundedNumberOfDescriptors) {
    QTemporaryDir root;
    // A thousand session folders with a lock file but no copies; claimOrphans must remove them
    // without keeping a descriptor for each.
    for (int n = 0; n < 1000; ++n) {
        const QString folder = root.filePath(QStringLiteral("session-1-%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile lock(folder + QStringLiteral("/lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    // Ten more orphans with one copy each than one claim may take, so one call cannot take them
    // all.
    const int withCopies = int(RecoveryStore::kMostClaimedSessions) + 10;
    for (int n = 0; n < withCopies; ++n)
        leaveOrphan(root.path(), 1);

    RecoveryStore next(root.path());
    ASSERT_TRUE(next.open());
    const int before = openDescriptors();
    const auto offered = next.claimOrphans();
    // A single claim stops at kMostClaimedSessions sessions, and the descriptors it keeps grow by
    // at most that many.
    EXPECT_EQ(offered.size(), RecoveryStore::kMostClaimedSessions);
    EXPECT_LE(openDescriptors() - before, int(RecoveryStore::kMostClaimedSessions));
    // Left are the orphans' folders plus next's own; all 1000 empty ones were removed.
    EXPECT_EQ(QDir(root.path()).entryList({QStringLiteral("session-*")}, QDir::Dirs).size(), withCopies + 1)
        << "the sessions with nothing in them are gone";
    for (const RecoveryEntry& entry : offered)
        next.forget(entry);
    next.releaseClaimed();
    // releaseClaimed gives back every descriptor the claim took.
    EXPECT_EQ(openDescriptors(), before);
    // The 10 orphans beyond the bound stay on disk and are returned by the next claim.
    EXPECT_EQ(next.claimOrphans().size(), 10u) << "the rest come at the next offer";
}

TEST(RecoveryStore, AFileWhereTheFolderShouldBeIsRefused) {
    QTemporaryDir dir;
    // A regular file stands where the root folder should be: open must fail with an error message,
    // and nothing may replace the file.
    const QString blocked = dir.filePath(QStringLiteral("recovery"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecoveryStore store(blocked);
    EXPECT_FALSE(store.open());
    EXPECT_FALSE(store.error().isEmpty());
    EXPECT_TRUE(store.claimOrphans().empty());
    EXPECT_TRUE(QFileInfo(blocked).isFile()) << "the file is left alone";
}

TEST(PreviousVersion, SavingOverAFileKeepsTheOldOneOnlyWhenAskedAndOnlyOnSuccess) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("card.klmr")).toStdString();
    const std::string previous = path + "~";
    ItemList first = testdocs::documentWithEveryKind(false);
    ItemList second = testdocs::documentWithEveryKind(true);
    const auto firstBytes = testdocs::bytesOf(first);
    auto readAll = [](const std::string& p) {
        QFile f(QString::fromStdString(p));
        f.open(QIODevice::ReadOnly);
        const QByteArray b = f.readAll();
        return std::vector<std::uint8_t>(b.begin(), b.end());
    };

    // The last argument asks to keep the previous version at path + "~"; for a file that does not
    // exist yet nothing is kept.
    ASSERT_TRUE(writeDocument(path, first, nullptr, true).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous))) << "nothing to keep for a new file";
    ASSERT_TRUE(writeDocument(path, second, nullptr, false).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous)));

    // Puts the first document back so a failed save can be checked against firstBytes.
    ASSERT_TRUE(writeDocument(path, first, nullptr, false).ok());
    // Makes the rename step of this write fail, so the save fails after the new bytes were written
    // elsewhere.
    const WriteFaults failRename{WriteStep::Rename, 0, false};
    EXPECT_FALSE(writeDocument(path, second, &failRename, true).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous))) << "a failed save keeps no version";
    EXPECT_EQ(readAll(path), firstBytes);

    // A successful save with keeping asked leaves the bytes that were there before, the first
    // document, in the "~" file.
    ASSERT_TRUE(writeDocument(path, second, nullptr, true).ok());
    EXPECT_EQ(readAll(previous), firstBytes) << "the old file, whole";
    // Hidden files are counted too, so a leftover temporary file from the failed save would make
    // this more than card.klmr and card.klmr~.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no leftovers";
}

} // namespace
} // namespace kelmora
