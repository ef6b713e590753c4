// `klmr render` as a script runs it: the built binary renders the reference documents, and every
// picture must equal its reference PNG pixel for pixel. When one differs, a difference image (the
// reference faded, differing pixels in red) is written under the build folder and named in the failure.
// Bad files and bad arguments end with one line on stderr and exit status 1.

#include "RenderDocuments.h"

#include "core/DocumentFile.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kelmora;

namespace {

// Holds cases.txt, the .klmr documents the cases name and the reference PNGs; every test below
// reads from here.
const std::filesystem::path kDataDir = std::filesystem::path(KELMORA_TEST_DATA) / "render";

// The folder is named after the process id, so test processes running at once never share outputs.
// create_directories is a no-op when the folder exists, so each call returns the same folder.
std::filesystem::path scratchDir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kelmora-render-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KlmrRun {
    int status = -1;
    std::string err;
};

// Arguments are pasted into a shell line unchanged, so callers wrap every path in single quotes
// themselves. Stdout is discarded and stderr goes to klmr.err, which each run overwrites. The
// status is the exit code only when the process exited normally; a run ended by a signal reports
// -1.
KlmrRun runKlmr(const std::string& args) {
    const auto err = scratchDir() / "klmr.err";
    const std::string command =
        std::string("'") + KLMR_BINARY + "' " + args + " >/dev/null 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(err)};
}

struct ReferenceCase {
    std::string png;
    std::string document;
    std::string options;
};

// Each line that is neither empty nor starting with '#' gives a picture name, a document name and
// the rest of the line as options, leading space included. For example, "a b --zoom 2" gives png
// "a", document "b" and options " --zoom 2".
std::vector<ReferenceCase> referenceCases() {
    std::vector<ReferenceCase> cases;
    std::istringstream lines(readAll(kDataDir / "cases.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        ReferenceCase c;
        words >> c.png >> c.document;
        std::getline(words, c.options);
        cases.push_back(c);
    }
    return cases;
}

// The number of differing pixels; when there are any, writes the difference image to `diffPath`.
int compareImages(const QImage& actual, const QImage& expected, const std::filesystem::path& diffPath) {
    // Adding one keeps the count above zero even when the output failed to load as a 0 x 0 image
    // (0 + 1 = 1). No difference image is written in this case.
    if (actual.size() != expected.size())
        return actual.width() * actual.height() + 1;
    // Both pictures are converted to one format so that pixel() compares colour values and not the
    // storage format each PNG was loaded in.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    QImage diff(e.size(), QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < e.height(); ++y) {
        for (int x = 0; x < e.width(); ++x) {
            const QRgb want = e.pixel(x, y);
            if (a.pixel(x, y) != want) {
                ++differing;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                // Each channel maps to 191 + v/4, so white becomes 254 and black 191. Matching
                // pixels therefore never reach the pure red that marks differences.
                diff.setPixel(x, y,
                              qRgb(191 + qRed(want) / 4, 191 + qGreen(want) / 4, 191 + qBlue(want) / 4));
            }
        }
    }
    // A difference image is written only for failing cases, so the diff folder holds only current
    // failures.
    if (differing > 0) {
        std::filesystem::create_directories(diffPath.parent_path());
        diff.save(QString::fromStdString(diffPath.string()));
    }
    return differing;
}

} // namespace

TEST(RenderReferences, EveryDocumentRendersExactlyLikeItsReference) {
    const std::vector<ReferenceCase> cases = referenceCases();
    ASSERT_FALSE(cases.empty()) << "no cases in " << (kDataDir / "cases.txt");
    for (const ReferenceCase& c : cases) {
        const auto out = scratchDir() / (c.png + ".png");
        const KlmrRun run = runKlmr("render '" + (kDataDir / (c.document + ".klmr")).string() + "' '" +
                                    out.string() + "' " + c.options);
        // ASSERT ends the whole test here, so cases listed after a failed run are not checked.
        ASSERT_EQ(run.status, 0) << c.png << ": " << run.err;
        // If the output cannot be read, this image is null and compareImages reports the size
        // mismatch.
        const QImage actual(QString::fromStdString(out.string()));
        const QImage expected(QString::fromStdString((kDataDir / (c.png + ".png")).string()));
        ASSERT_FALSE(expected.isNull()) << c.png << ": no reference picture";
        const auto diffPath = std::filesystem::path(KELMORA_RENDER_DIFF_DIR) / (c.png + "-diff.png");
        const int differing = compareImages(actual, expected, diffPath);
        EXPECT_EQ(differing, 0) << c.png << ": " << differing << " pixels differ (size " << actual.width()
                                << "x" << actual.height() << " against " << expected.width() << "x"
                                << expected.height() << "); see " << diffPath << " and " << out;
    }
}

// Every case must exit with status 1, and its stderr must hold the fragment and exactly one
// newline.
TEST(RenderCommand, BadFilesAndArgumentsEndWithOneLine) {
    const auto dir = scratchDir();
    const std::string good = (kDataDir / "shapes-filled.klmr").string();
    const std::string out = (dir / "out.png").string();
    {
        std::ofstream bad(dir / "bad.klmr", std::ios::binary);
        // The file exists and can be read, but holds only letters, so it is rejected as not a
        // valid document rather than missing or unreadable.
        bad << std::string(448, 'x');
    }
    struct Case {
        std::string args;
        std::string fragment;
    };
    // Passing the folder itself as input tests the unreadable case. A path inside a folder that
    // does not exist tests the unwritable case.
    const Case cases[] = {
        {"render", "usage: klmr render FILE OUT.png"},
        {"render '" + good + "'", "usage: klmr render"},
        {"render '" + good + "' '" + out + "' --bogus", "usage: klmr render"},
        {"render '" + good + "' '" + out + "' --zoom", "usage: klmr render"},
        {"render '" + (dir / "missing.klmr").string() + "' '" + out + "'", "Cannot find the file."},
        {"render '" + (dir / "bad.klmr").string() + "' '" + out + "'", "Not a valid Kelmora file."},
        {"render '" + dir.string() + "' '" + out + "'", "Cannot read the file."},
        {"render '" + good + "' '" + (dir / "out.jpg").string() + "'", "must end in .png"},
        {"render '" + good + "' '" + out + "' --zoom 0", "The zoom must be"},
        {"render '" + good + "' '" + out + "' --zoom abc", "The zoom must be"},
        {"render '" + good + "' '" + out + "' --zoom 1000", "The zoom must be"},
        {"render '" + good + "' '" + out + "' --tile 1", "The tile must be"},
        {"render '" + good + "' '" + out + "' --tile -1,0", "The tile must be"},
        {"render '" + good + "' '" + out + "' --tile 1,0", "The tile must be"},
        {"render '" + good + "' '" + (dir / "no-such-folder" / "out.png").string() + "'",
         "Cannot write the file."},
    };
    for (const Case& c : cases) {
        const KlmrRun run = runKlmr(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << "\n" << run.err;
    }
}

TEST(RenderCommand, ForceOpensAFileWithABadSignature) {
    const auto dir = scratchDir();
    std::ifstream in(kDataDir / "shapes-filled.klmr", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 64u);
    // The size check above guarantees index 60 exists. XOR with 0xFF flips every bit of that byte,
    // so the value always changes.
    bytes[60] = char(bytes[60] ^ 0xFF); // the first record's signature
    {
        std::ofstream damaged(dir / "damaged.klmr", std::ios::binary);
        damaged << bytes;
    }
    const std::string args =
        "render '" + (dir / "damaged.klmr").string() + "' '" + (dir / "forced.png").string() + "'";
    // The damaged file must be refused by default and rendered into a loadable PNG only with
    // --force.
    EXPECT_EQ(runKlmr(args).status, 1);
    const KlmrRun forced = runKlmr(args + " --force");
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_FALSE(QImage(QString::fromStdString((dir / "forced.png").string())).isNull());
}
