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

std::vector<std::uint8_t> sampleBytes() {
    ItemList doc = testdocs::documentWithEveryKind(true);
    return testdocs::bytesOf(doc);
}

RecoveryIndex indexFor(const QString& file) {
    return {file, QFileInfo(file).completeBaseName(), QDateTime::currentDateTimeUtc()};
}

// A store that wrote `count` copies and ended the way a killed program ends: its copies stay and its
// lock goes.
void leaveOrphan(const QString& root, int count) {
    RecoveryStore gone(root);
    ASSERT_TRUE(gone.open());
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
    EXPECT_EQ(next.claimOrphans().size(), 1u);
}

TEST(RecoveryStore, ACopyThatCannotBeReadIsSetAsideAndReportedNeverDeleted) {
    struct Damage {
        const char* what;
        std::function<void(const QString& copy, const QString& index)> apply;
    };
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
        damage.apply(copy, index);
        RecoveryStore next(root.path());
        const auto offered = next.claimOrphans();
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_TRUE(offered[0].damaged);
        EXPECT_FALSE(QFileInfo::exists(copy) || QFileInfo::exists(index)) << "moved out of the session folder";
        EXPECT_FALSE(QDir(next.damagedFolder()).isEmpty(QDir::Files)) << "kept";
        next.forget(offered[0]);
        EXPECT_FALSE(QDir(next.damagedFolder()).isEmpty(QDir::Files)) << "forgetting never deletes a damaged copy";
        next.releaseClaimed();
        EXPECT_TRUE(RecoveryStore(root.path()).claimOrphans().empty()) << "reported once";
    }
}

TEST(RecoveryStore, AFileWhereTheFolderShouldBeIsRefused) {
    QTemporaryDir dir;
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

    ASSERT_TRUE(writeDocument(path, first, nullptr, true).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous))) << "nothing to keep for a new file";
    ASSERT_TRUE(writeDocument(path, second, nullptr, false).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous)));

    ASSERT_TRUE(writeDocument(path, first, nullptr, false).ok());
    const WriteFaults failRename{WriteStep::Rename, 0, false};
    EXPECT_FALSE(writeDocument(path, second, &failRename, true).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(previous))) << "a failed save keeps no version";
    EXPECT_EQ(readAll(path), firstBytes);

    ASSERT_TRUE(writeDocument(path, second, nullptr, true).ok());
    EXPECT_EQ(readAll(previous), firstBytes) << "the old file, whole";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no leftovers";
}

} // namespace
} // namespace kelmora
