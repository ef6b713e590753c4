// Saving must never destroy the previous file: a failure at any step, or at any byte, leaves the old
// file byte-identical, no temporary file behind, and the document still modified.

#include "core/DocumentFile.h"
#include "core/ItemRecord.h"

#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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

} // namespace

TEST_F(SafeWrite, FailureAtAnyStepKeepsTheOldFile) {
    for (WriteStep step : {WriteStep::CreateTemp, WriteStep::SyncFile, WriteStep::CloseFile,
                           WriteStep::Rename, WriteStep::SyncFolder}) {
        WriteFaults faults;
        faults.failStep = step;
        expectFailureKeepsOldFile(faults, "step " + std::to_string(int(step)));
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

TEST_F(SafeWrite, AnUnwritableFolderIsReported) {
    ItemList doc = testdocs::largeDocument(3);
    const WriteResult result = writeDocument(folder_ + "/no/such/folder/x.klmr", doc);
    EXPECT_EQ(result.status, WriteStatus::IoError);
    EXPECT_NE(result.error.find("temporary"), std::string::npos);
    EXPECT_EQ(doc.header()->header.modified, 1);
}
