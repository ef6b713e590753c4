// The settings store on real files: typed values, atomic rewrites, and damaged files kept aside.

#include "settings/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelmora;

namespace {

const QString kKey = QStringLiteral("Software/Kelmora Toolbox/Test");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class StoreFile : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString path_ = dir_.filePath(QStringLiteral("kelmora/settings.json"));
};

} // namespace

TEST(RegistryStore, ValuesKeepTheirTypes) {
    RegistryStore store;
    EXPECT_TRUE(store.writeInteger(kKey, QStringLiteral("count"), -2));
    EXPECT_TRUE(store.writeString(kKey, QStringLiteral("name"), QStringLiteral("Arial")));
    EXPECT_EQ(store.readInteger(kKey, QStringLiteral("count")), -2);
    EXPECT_EQ(store.readString(kKey, QStringLiteral("name")), QStringLiteral("Arial"));
    // A value of the other type is there, but not as what was asked for.
    EXPECT_TRUE(store.exists(kKey, QStringLiteral("name")));
    EXPECT_FALSE(store.readInteger(kKey, QStringLiteral("name")));
    EXPECT_FALSE(store.readString(kKey, QStringLiteral("count")));
    EXPECT_FALSE(store.exists(QStringLiteral("Software/Other"), QStringLiteral("count")));

    EXPECT_TRUE(store.deleteValue(kKey, QStringLiteral("count")));
    EXPECT_FALSE(store.exists(kKey, QStringLiteral("count")));
    EXPECT_TRUE(store.deleteValue(kKey, QStringLiteral("count")));
}

TEST_F(StoreFile, EveryWriteReachesTheFile) {
    {
        RegistryStore store(path_);
        EXPECT_EQ(store.openStatus(), RegistryStore::OpenStatus::Empty);
        store.writeInteger(kKey, QStringLiteral("units"), 2);
        store.writeString(kKey, QStringLiteral("tfont"), QStringLiteral("Ünïcode ☺"));
    }
    RegistryStore again(path_);
    EXPECT_EQ(again.openStatus(), RegistryStore::OpenStatus::Loaded);
    EXPECT_EQ(again.readInteger(kKey, QStringLiteral("units")), 2);
    EXPECT_EQ(again.readString(kKey, QStringLiteral("tfont")), QStringLiteral("Ünïcode ☺"));
    // Nothing but the file itself is left behind (no temporary files).
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("kelmora"))).entryList(QDir::Files),
              QStringList{QStringLiteral("settings.json")});
}

TEST_F(StoreFile, ABatchWritesTheFileOnceAtItsEnd) {
    RegistryStore store(path_);
    {
        RegistryStore::Batch batch(store);
        for (int i = 0; i < 500; ++i)
            EXPECT_TRUE(store.writeInteger(kKey, QStringLiteral("v%1").arg(i), i));
        EXPECT_FALSE(QFile::exists(path_));
    }
    EXPECT_EQ(RegistryStore(path_).readInteger(kKey, QStringLiteral("v499")), 499);
}

TEST_F(StoreFile, HandWrittenValuesOfOtherTypesReadAsMissing) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    writeBytes(path_, R"({"Software/Kelmora Toolbox/Test": {"fraction": 3.5, "flag": true, "list": [1],
                          "unsigned": 4294967295, "huge": 1e20, "text": "7", "whole": 7}})");
    RegistryStore store(path_);
    ASSERT_EQ(store.openStatus(), RegistryStore::OpenStatus::Loaded);
    for (const char* name : {"fraction", "flag", "list", "huge", "text"})
        EXPECT_FALSE(store.readInteger(kKey, QLatin1String(name))) << name;
    EXPECT_EQ(store.readInteger(kKey, QStringLiteral("unsigned")), -1); // a DWORD written unsigned
    EXPECT_EQ(store.readInteger(kKey, QStringLiteral("whole")), 7);
    EXPECT_FALSE(store.readString(kKey, QStringLiteral("whole")));
}

TEST_F(StoreFile, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const QByteArray damaged[] = {
        "{\"Software/Kelmora Toolbox/Test\": {\"units\": 2", // cut off
        "[1, 2, 3]",                                         // not an object
        "{\"Software/Kelmora Toolbox/Test\": 5}",            // a key that is not an object
        QByteArray("\x00\xff\xfe garbage", 12),              // not text at all
        "",                                                  // empty
    };
    for (const QByteArray& bytes : damaged) {
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(QFileInfo(path_).absolutePath());
        writeBytes(path_, bytes);

        RegistryStore store(path_);
        EXPECT_EQ(store.openStatus(), RegistryStore::OpenStatus::KeptAside) << bytes.toHex().toStdString();
        EXPECT_EQ(store.keptAsidePath(), path_ + QStringLiteral(".bad"));
        EXPECT_EQ(fileBytes(store.keptAsidePath()), bytes);
        EXPECT_FALSE(store.exists(kKey, QStringLiteral("units")));

        // New settings go to a fresh file; the damaged one stays as it was.
        EXPECT_TRUE(store.writeInteger(kKey, QStringLiteral("units"), 3));
        EXPECT_EQ(RegistryStore(path_).readInteger(kKey, QStringLiteral("units")), 3);
        EXPECT_EQ(fileBytes(path_ + QStringLiteral(".bad")), bytes);
    }
}

TEST_F(StoreFile, ASecondDamagedFileDoesNotReplaceTheFirst) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    writeBytes(path_, "first {");
    { RegistryStore store(path_); }
    writeBytes(path_, "second {");
    RegistryStore store(path_);
    EXPECT_EQ(store.keptAsidePath(), path_ + QStringLiteral(".2.bad"));
    EXPECT_EQ(fileBytes(path_ + QStringLiteral(".bad")), QByteArray("first {"));
    EXPECT_EQ(fileBytes(path_ + QStringLiteral(".2.bad")), QByteArray("second {"));
}

TEST_F(StoreFile, AFolderWhereTheFileShouldBeIsLeftAloneAndWritesFail) {
    ASSERT_TRUE(QDir().mkpath(path_));
    RegistryStore store(path_);
    EXPECT_EQ(store.openStatus(), RegistryStore::OpenStatus::Unavailable);
    EXPECT_FALSE(store.writeInteger(kKey, QStringLiteral("units"), 2));
    EXPECT_FALSE(store.exists(kKey, QStringLiteral("units")));
    EXPECT_TRUE(store.writeError().contains(path_)) << "for the message at exit";
    EXPECT_TRUE(QFileInfo(path_).isDir());
}

// A pipe would keep the start waiting for a writer, /dev/zero would fill the memory: neither is opened
// for reading, and neither is moved aside or replaced.
TEST_F(StoreFile, APipeOrADeviceWhereTheFileShouldBeIsNeitherReadNorReplaced) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path_).path()));
    const QByteArray name = QFile::encodeName(path_);
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a link to /dev/zero");
        ASSERT_EQ(pipe ? ::mkfifo(name.constData(), 0600) : ::symlink("/dev/zero", name.constData()), 0);
        RegistryStore store(path_);
        EXPECT_EQ(store.openStatus(), RegistryStore::OpenStatus::Unavailable);
        EXPECT_FALSE(store.writeInteger(kKey, QStringLiteral("units"), 2));
        EXPECT_EQ(QFileInfo(path_).isSymLink(), !pipe) << "left where it was";
        ASSERT_TRUE(QFile::remove(path_));
    }
}

TEST_F(StoreFile, AWriteThatCannotReachTheDiskIsNotKept) {
    // A regular file where the settings folder must be created: unwritable even for root.
    writeBytes(dir_.filePath(QStringLiteral("kelmora")), "in the way");
    RegistryStore store(path_);
    EXPECT_TRUE(store.writeError().isEmpty());
    EXPECT_FALSE(store.writeInteger(kKey, QStringLiteral("units"), 2));
    EXPECT_FALSE(store.exists(kKey, QStringLiteral("units")));
    EXPECT_FALSE(store.writeError().isEmpty());
    // A batch that fails says so too, for the one message at exit.
    RegistryStore other(path_);
    {
        RegistryStore::Batch batch(other);
        other.writeInteger(kKey, QStringLiteral("units"), 3);
    }
    EXPECT_TRUE(other.writeError().contains(dir_.filePath(QStringLiteral("kelmora")))) << other.writeError().toStdString();
}

// Every write used to copy the whole store, and the rewritten file came out larger than a start reads:
// the next start put it aside and began with nothing.
TEST_F(StoreFile, TheFileIsWrittenCompactlyAndNeverLargerThanAStartReads) {
    {
        RegistryStore store(path_);
        RegistryStore::Batch batch(store);
        for (int i = 0; i < 1000; ++i)
            store.writeInteger(kKey, QStringLiteral("v%1").arg(i), i);
        store.writeString(kKey, QStringLiteral("odd"), QStringLiteral("say \"hi\"\\\n\t\x01 ☺"));
    }
    const QByteArray text = fileBytes(path_);
    EXPECT_TRUE(text.contains("\n\"v998\":998,\n")) << "one value a line";
    EXPECT_LT(text.size(), 1000 * 12 + 200);
    RegistryStore again(path_);
    ASSERT_EQ(again.openStatus(), RegistryStore::OpenStatus::Loaded);
    EXPECT_EQ(again.readInteger(kKey, QStringLiteral("v999")), 999);
    EXPECT_EQ(again.readString(kKey, QStringLiteral("odd")), QStringLiteral("say \"hi\"\\\n\t\x01 ☺"));

    // A value that would take the file past the limit is refused and the file stays readable.
    const QString half(int(RegistryStore::kLargestFile / 2 / 3 + 1000), QChar(0x263A)); // 3 bytes each
    EXPECT_TRUE(again.writeString(kKey, QStringLiteral("a"), half));
    EXPECT_FALSE(again.writeString(kKey, QStringLiteral("b"), half));
    EXPECT_FALSE(again.writeError().isEmpty());
    EXPECT_FALSE(again.exists(kKey, QStringLiteral("b")));
    RegistryStore third(path_);
    EXPECT_EQ(third.openStatus(), RegistryStore::OpenStatus::Loaded);
    EXPECT_EQ(third.readString(kKey, QStringLiteral("a")), half);
}

TEST(RegistryStore, DefaultFileLivesInTheUsersConfigFolder) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(RegistryStore::defaultFilePath(), dir.filePath(QStringLiteral("kelmora/settings.json")));
    qputenv("XDG_CONFIG_HOME", saved);
}
