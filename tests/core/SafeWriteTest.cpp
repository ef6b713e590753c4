// Saving must never destroy the previous file: a failure at any step, or at any byte, leaves the old
// file byte-identical, no temporary file behind, and the document still modified.

#include "core/DocumentFile.h"
#include "core/ItemRecord.h"

#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using testdocs::folderEntries;

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testdocs::tempPath("safe-write");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = folder_ + "/card.klmr";
        ItemList old = testdocs::documentWithEveryKind(false);
        ASSERT_TRUE(writeDocument(path_, old).ok());
        oldBytes_ = fileBytes(path_);
        ASSERT_FALSE(oldBytes_.empty());
    }

    // Attempts a save with the fault and checks nothing was lost.
    void expectFailureKeepsOldFile(const WriteFaults& faults, const std::string& what) {
        ItemList doc = testdocs::largeDocument(3000);
        ASSERT_EQ(doc.header()->header.modified, 1);
        const WriteResult result = writeDocument(path_, doc, &faults);
        EXPECT_EQ(result.status, WriteStatus::IoError) << what;
        EXPECT_FALSE(result.error.empty()) << what;
        EXPECT_EQ(fileBytes(path_), oldBytes_) << what;
        EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"card.klmr"}) << what;
        EXPECT_EQ(doc.header()->header.modified, 1) << what;
    }

    std::string folder_;
    std::string path_;
    std::vector<std::uint8_t> oldBytes_;
};

// A child process starts saving more than a megabyte to `path` and is killed (SIGKILL: nothing of it
// runs any more) before it commits.
void saveAndGetKilled(const std::string& path, bool namedTemp) {
    const pid_t child = ::fork();
    if (child == 0) {
        WriteFaults faults;
        faults.namedTemp = namedTemp;
        SafeFileWriter writer(path, &faults);
        const std::vector<std::uint8_t> bytes(3 << 20, 0x5A);
        if (writer.open())
            writer.write(bytes.data(), bytes.size());
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
}

bool unnamedTempFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST_F(SafeWrite, FailureAtAnyStepKeepsTheOldFile) {
    for (bool namedTemp : {false, true})
        for (WriteStep step : {WriteStep::CreateTemp, WriteStep::SyncFile, WriteStep::CloseFile,
                               WriteStep::Rename, WriteStep::SyncFolder}) {
            WriteFaults faults;
            faults.failStep = step;
            faults.namedTemp = namedTemp;
            expectFailureKeepsOldFile(faults, "step " + std::to_string(int(step)) + (namedTemp ? " named" : ""));
        }
}

TEST_F(SafeWrite, FailureAtAnyByteKeepsTheOldFile) {
    ItemList probe = testdocs::largeDocument(3000);
    const std::size_t size = testdocs::bytesOf(probe).size();
    ASSERT_GT(size, std::size_t(1) << 20); // more than one buffer of the writer
    std::vector<std::uint64_t> offsets = {0,        1,   447, 448, 449, (1 << 20) - 1, 1 << 20, (1 << 20) + 1,
                                          size - 1, size};
    for (std::uint64_t at = 997; at < size; at += size / 37)
        offsets.push_back(at);
    for (std::uint64_t at : offsets) {
        WriteFaults faults;
        faults.failStep = WriteStep::Write;
        faults.failAtByte = at;
        expectFailureKeepsOldFile(faults, "byte " + std::to_string(at));
    }
}

TEST_F(SafeWrite, SuccessReplacesTheFileAndKeepsItsPermissions) {
    ::chmod(path_.c_str(), 0640);
    ItemList doc = testdocs::largeDocument(10);
    ASSERT_TRUE(writeDocument(path_, doc).ok());
    EXPECT_EQ(fileBytes(path_), testdocs::bytesOf(doc));
    EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"card.klmr"});
    struct stat st {};
    ::stat(path_.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeWrite, AFailedFirstSaveLeavesNoFile) {
    const std::string fresh = folder_ + "/new.klmr";
    for (WriteStep step : {WriteStep::Write, WriteStep::SyncFile, WriteStep::Rename, WriteStep::SyncFolder}) {
        ItemList doc = testdocs::largeDocument(5);
        WriteFaults faults;
        faults.failStep = step;
        faults.failAtByte = 100;
        EXPECT_FALSE(writeDocument(fresh, doc, &faults).ok());
        EXPECT_FALSE(fs::exists(fresh)) << int(step);
        EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"card.klmr"});
    }
}

TEST_F(SafeWrite, WritingThroughASymlinkReplacesItsTarget) {
    const std::string link = folder_ + "/link.klmr";
    fs::create_symlink(path_, link);
    ItemList doc = testdocs::largeDocument(3);
    ASSERT_TRUE(writeDocument(link, doc).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fileBytes(path_), testdocs::bytesOf(doc));
}

// Put in place of a pipe or device, a new file took the name and whoever read there got nothing (run
// as root, `klmr export doc.klmr /dev/stdout` replaced the machine's /dev/stdout); a link to no file
// yet became a file itself. A stream is written to, a link is written through.
TEST_F(SafeWrite, PipesAreWrittenToAndLinksThroughToTheFileTheyName) {
    const std::string text = "written through";
    const auto save = [&](const std::string& target) {
        SafeFileWriter writer(target);
        return writer.open() && writer.write(text.data(), text.size()) && writer.commit();
    };
    // A FIFO with a reader, and the same pipe by its /proc/self/fd name.
    const std::string fifo = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string procName = "/proc/self/fd/" + std::to_string(ends[1]);
    const auto readAll = [](int fd) {
        std::string got(64, '\0');
        const ssize_t n = ::read(fd, got.data(), got.size());
        return got.substr(0, std::size_t(std::max<ssize_t>(n, 0)));
    };
    ASSERT_TRUE(save(fifo));
    EXPECT_EQ(readAll(reader), text);
    EXPECT_TRUE(fs::is_fifo(fifo)) << "still the pipe";
    ASSERT_TRUE(save(procName));
    EXPECT_EQ(readAll(ends[0]), text);
    ::close(reader);
    ::close(ends[0]);
    ::close(ends[1]);

    // Nobody reads the pipe: refused at once, not waited on.
    SafeFileWriter unread(fifo);
    EXPECT_FALSE(unread.open());
    EXPECT_FALSE(unread.error().empty());

    // A link to no file yet makes the file it names, relative to the link's folder, and stays a link.
    const std::string dangling = folder_ + "/dangling.klmr";
    fs::create_symlink("made/by-link.klmr", dangling);
    fs::create_directories(folder_ + "/made");
    ASSERT_TRUE(save(dangling));
    EXPECT_TRUE(fs::is_symlink(dangling));
    const std::vector<std::uint8_t> made = fileBytes(folder_ + "/made/by-link.klmr");
    EXPECT_EQ(std::string(made.begin(), made.end()), text);
    EXPECT_EQ(folderEntries(folder_), (std::vector<std::string>{"card.klmr", "dangling.klmr", "made", "pipe"}));
}

TEST_F(SafeWrite, AnUnwritableFolderIsReported) {
    ItemList doc = testdocs::largeDocument(3);
    const WriteResult result = writeDocument(folder_ + "/no/such/folder/x.klmr", doc);
    EXPECT_EQ(result.status, WriteStatus::IoError);
    EXPECT_NE(result.error.find("temporary"), std::string::npos);
    EXPECT_EQ(doc.header()->header.modified, 1);
}

// Killed writers used to leave their temporary file, up to the document's size each, for good.
TEST_F(SafeWrite, AWriterKilledWhileSavingLeavesNothingBehind) {
    if (!unnamedTempFiles(folder_))
        GTEST_SKIP() << "the file system has no unnamed temporary files";
    saveAndGetKilled(path_, false);
    EXPECT_EQ(folderEntries(folder_), std::vector<std::string>{"card.klmr"});
    EXPECT_EQ(fileBytes(path_), oldBytes_);
}

// The temporary name used to add 16 bytes to the file's (20 for the old file's second name): names the
// folder allows, of 236 to 255 bytes, could not be saved.
TEST_F(SafeWrite, NamesAsLongAsTheFolderAllowsAreSavedAndTheirLeftoversCleaned) {
    for (const std::size_t length : {235u, 236u, 255u}) {
        for (const bool namedTemp : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (namedTemp ? " named" : " unnamed"));
            const std::string name = std::string(length - 5, 'x') + ".klmr";
            const std::string path = folder_ + "/" + name;
            WriteFaults faults;
            faults.namedTemp = namedTemp;
            ItemList doc = testdocs::largeDocument(3);
            ASSERT_TRUE(writeDocument(path, doc, &faults).ok());
            ASSERT_TRUE(writeDocument(path, doc, &faults).ok()) << "over the first, with the old file's second name";
            EXPECT_EQ(fileBytes(path), testdocs::bytesOf(doc));
            EXPECT_EQ(folderEntries(folder_), (std::vector<std::string>{"card.klmr", name}));

            saveAndGetKilled(path, true);
            EXPECT_EQ(folderEntries(folder_).size(), 3u) << "the killed writer's file";
            ASSERT_TRUE(writeDocument(path, doc).ok());
            EXPECT_EQ(folderEntries(folder_), (std::vector<std::string>{"card.klmr", name})) << "cleaned";
            fs::remove(path);
        }
    }
}

TEST_F(SafeWrite, TheNextSaveRemovesTheLeftoversOfKilledWritersOnly) {
    saveAndGetKilled(path_, true); // as on a file system without unnamed files
    // The old file's second name, as a writer killed while the folder is flushed leaves it.
    fs::create_hard_link(path_, folder_ + "/.card.klmr.kelmora-Ab12Cd.old");
    // Not ours: rsync's temporary name, and another document's leftover.
    writeText(folder_ + "/.card.klmr.Ab12Cd", "rsync");
    writeText(folder_ + "/.other.klmr.kelmora-Ab12Cd", "other");
    ASSERT_EQ(folderEntries(folder_).size(), 5u);

    // A save in progress at the same time keeps its file.
    WriteFaults named;
    named.namedTemp = true;
    SafeFileWriter living(path_, &named);
    ASSERT_TRUE(living.open());
    ItemList doc = testdocs::largeDocument(3);
    ASSERT_TRUE(writeDocument(path_, doc).ok());
    const std::vector<std::string> entries = folderEntries(folder_);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], ".card.klmr.Ab12Cd");
    EXPECT_TRUE(entries[1].starts_with(".card.klmr.kelmora-")) << entries[1];
    EXPECT_EQ(entries[2], ".other.klmr.kelmora-Ab12Cd");
    EXPECT_EQ(fileBytes(path_), testdocs::bytesOf(doc));

    ASSERT_TRUE(living.write("new", 3));
    ASSERT_TRUE(living.commit());
    EXPECT_EQ(fileBytes(path_), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folderEntries(folder_),
              (std::vector<std::string>{".card.klmr.Ab12Cd", ".other.klmr.kelmora-Ab12Cd", "card.klmr"}));
}

// A job that writes one file per record used to replace the user's files one by one and, when a later
// file failed, remove the ones it had written: the user's own file of the same name was lost. The
// files of a set replace their targets together, or the folder stays as it was.
TEST_F(SafeWrite, TheFilesOfASetReplaceTheirTargetsAllTogetherOrNotAtAll) {
    const std::string mine = folder_ + "/card-Alice.png";
    writeText(mine, "the user's own card");
    fs::create_directory(folder_ + "/card-Folder.png");
    const std::vector<std::string> before = folderEntries(folder_);
    const auto stage = [](SafeFileSet& set, const std::string& path, const WriteFaults* faults = nullptr) {
        SafeFileWriter writer(path, faults);
        return writer.open() && writer.write("new", 3) && writer.stageInto(set);
    };
    WriteFaults full; // a disk that fills up while the third file is written
    full.failStep = WriteStep::Write;
    full.failAtByte = 1;
    WriteFaults renameFails, folderNotFlushed;
    renameFails.failStep = WriteStep::Rename;
    folderNotFlushed.failStep = WriteStep::SyncFolder;
    struct Case {
        const char* what;
        std::string third;
        const WriteFaults* writeFaults;
        const WriteFaults* setFaults;
    };
    const Case failures[] = {
        {"the disk fills up", folder_ + "/card-Carol.png", &full, nullptr},
        {"a name longer than the folder allows", folder_ + "/card-" + std::string(300, 'L') + ".png", nullptr, nullptr},
        {"a folder of that name", folder_ + "/card-Folder.png", nullptr, nullptr},
        {"the last rename, over a file of the user's", path_, nullptr, &renameFails},
        {"the folder cannot be flushed", path_, nullptr, &folderNotFlushed},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        {
            SafeFileSet set(c.setFaults);
            ASSERT_TRUE(stage(set, mine));
            ASSERT_TRUE(stage(set, folder_ + "/card-Bob.png"));
            // A failed write ends the job, whose set goes unused; a refused rename fails the commit.
            if (stage(set, c.third, c.writeFaults)) {
                EXPECT_FALSE(set.commit());
                EXPECT_FALSE(set.error().empty());
            }
        }
        const std::vector<std::uint8_t> kept = fileBytes(mine);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "the user's own card");
        EXPECT_EQ(fileBytes(path_), oldBytes_);
        EXPECT_EQ(folderEntries(folder_), before) << "nothing new, nothing left behind";
    }

    SafeFileSet set;
    ASSERT_TRUE(stage(set, mine));
    ASSERT_TRUE(stage(set, folder_ + "/card-Bob.png"));
    EXPECT_EQ(folderEntries(folder_).size(), before.size() + 2) << "waiting beside their targets";
    ASSERT_TRUE(set.commit()) << set.error();
    EXPECT_EQ(fileBytes(mine), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(folderEntries(folder_), (std::vector<std::string>{"card-Alice.png", "card-Bob.png", "card-Folder.png",
                                                                "card.klmr"}));
}
