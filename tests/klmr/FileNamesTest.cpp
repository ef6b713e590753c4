// File names given to klmr as bytes: names that are not text in the system's encoding, and names as
// long as the file system allows. The built binary runs on documents of the real writer, its arguments
// passed as bytes (a QProcess would have turned them into text first).

#include "core/DocumentFile.h"
#include "resources/StringTable.h"
#include "support/TestDocuments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmora;
namespace fs = std::filesystem;

namespace {

struct KlmrRun {
    int status = -1;
    std::string err;
};

KlmrRun runKlmr(const std::vector<std::string>& args, const std::string& folder) {
    const std::string errPath = folder + "/../klmr-names.err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(err, 2);
        ::dup2(null, 1);
        std::vector<char*> argv{const_cast<char*>(KLMR_BINARY)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(KLMR_BINARY, argv.data());
        ::_exit(127);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    std::ifstream in(errPath, std::ios::binary);
    std::ostringstream err;
    err << in.rdbuf();
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, err.str()};
}

class KlmrFileNames : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testdocs::tempPath("klmr-names/out");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The document itself has a Latin-1 name: input names are used as the bytes they are.
        document_ = folder_ + "/r\xe9sum\xe9.klmr";
        ItemList doc = testdocs::documentWithEveryKind(false);
        ASSERT_TRUE(writeDocument(document_, doc).ok());
    }
    std::string folder_;
    std::string document_;
};

// "caf\xe9.png" used to be written as "caf\uFFFD.png", and a second Latin-1 name ("caf\xe8.png")
// overwrote that same file.
TEST_F(KlmrFileNames, AnOutputNameThatIsNotTextIsRefusedAndNothingIsWritten) {
    const std::string name = folder_ + "/caf\xe9";
    const std::vector<std::vector<std::string>> commands = {
        {"export", document_, name + ".png"},
        {"export", document_, folder_ + "/caf\xe8.png"},
        {"export", document_, name + ".pdf"},
        {"render", document_, name + ".png"},
        {"print", document_, "--pdf", name + ".pdf"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.back());
        const KlmrRun run = runKlmr(command, folder_);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string(str(Str::FileNameNotText))), std::string::npos) << run.err;
        EXPECT_EQ(testdocs::folderEntries(folder_), std::vector<std::string>{fs::path(document_).filename().string()});
    }
}

// The temporary name used to add 16 bytes to the file's: names of 240 to 255 bytes could not be written.
TEST_F(KlmrFileNames, NamesAsLongAsTheFileSystemAllowsAreWritten) {
    for (const std::size_t length : {240u, 255u}) {
        for (const std::string extension : {".png", ".jpg", ".pdf"}) {
            const std::string name = std::string(length - extension.size(), 'n') + extension;
            for (const std::vector<std::string>& command :
                 {std::vector<std::string>{"export", document_, folder_ + "/" + name},
                  std::vector<std::string>{"print", document_, "--pdf", folder_ + "/" + name}}) {
                if (command.front() == "print" && extension != ".pdf")
                    continue;
                SCOPED_TRACE(command.front() + " " + std::to_string(length) + extension);
                const KlmrRun run = runKlmr(command, folder_);
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_TRUE(fs::is_regular_file(folder_ + "/" + name));
                fs::remove(folder_ + "/" + name);
                EXPECT_EQ(testdocs::folderEntries(folder_).size(), 1u) << "no temporary file left";
            }
        }
    }
}

} // namespace
