// `klmr merge` as a script or a print shop's scheduler runs it: a job split with --rows and joined
// with pdfunite gives the pages of the whole job; pictures named from a field; bad input gets one
// line, a non-zero exit and no output file.

#include "output/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "KlmrRun.h"

namespace kelmora {
namespace {

using mergetest::KlmrRun;
using mergetest::klmrRun;

// Each test gets its own temporary folder, holding a one-text label document and a 50-record
// table; the folder and everything written into it go away with the fixture.
class KlmrMerge : public ::testing::Test {
protected:
    // The document is built by running the program itself, so a failing `new` or `add` stops the
    // test before any merge runs. The text's `\\n` reaches the program as a backslash and an n,
    // not as a line break.
    void SetUp() override {
        ASSERT_EQ(klmrRun({"new", path("labels.klmr"), "--template", "Testco E-8"}).status, 0);
        ASSERT_EQ(klmrRun({"add", path("labels.klmr"), "text", "--x", "8", "--y", "20", "--text", "${Name}\\n${City}"}).status, 0);
        // The QFile is closed when it leaves scope at the end of SetUp, so the whole table is on
        // disk before a test body runs it.
        QFile csv(path("people.csv"));
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        // The names row is separated by semicolons, and its names are the ones the document's
        // fields refer to. The 50 records "Person i;Town i" are what the counts and names below
        // rely on.
        csv.write("Name;City\n");
        for (int i = 1; i <= 50; ++i)
            csv.write(QStringLiteral("Person %1;Town %1\n").arg(i).toUtf8());
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

TEST_F(KlmrMerge, PartsOfAJobJoinedGiveTheWholeJob) {
    const KlmrRun whole = klmrRun({"merge", path("labels.klmr"), path("people.csv"), path("whole.pdf")});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_EQ(whole.out, path("whole.pdf") + ": 3 pages, 50 records\n");
    // Two machines, each a whole number of sheets, then the parts joined.
    ASSERT_EQ(klmrRun({"merge", path("labels.klmr"), path("people.csv"), path("part1.pdf"), "--rows", "1-42"}).status, 0);
    // "43-" has no end, so it runs to the last record: the two parts cover records 1 to 50, with
    // no gap and no overlap.
    ASSERT_EQ(klmrRun({"merge", path("labels.klmr"), path("people.csv"), path("part2.pdf"), "--rows", "43-"}).status, 0);
    pdftest::runTool("pdfunite", {path("part1.pdf"), path("part2.pdf"), path("joined.pdf")});
    const QString wholeText = pdftest::runTool("pdftotext", {"-layout", path("whole.pdf"), "-"});
    EXPECT_TRUE(wholeText.contains("Person 50"));
    // The texts compare equal only if the joined parts give the same pages, in the same order, as
    // the single run. Because -layout keeps the positions of text, a label moved to another place
    // would also differ.
    EXPECT_EQ(pdftest::runTool("pdftotext", {"-layout", path("joined.pdf"), "-"}), wholeText);
}

TEST_F(KlmrMerge, OnePicturePerRecordNamedFromAField) {
    QDir(dir_.path()).mkdir("cards");
    // The output name holds a field, so one picture is written for each record and named from its
    // Name. Rows 2-3 give Person 2 and Person 3, so rows count from the first record and not from
    // the names row.
    const KlmrRun run = klmrRun({"merge", path("labels.klmr"), path("people.csv"), path("cards/label-${Name}.png"), "--rows", "2-3",
                          "--dpi", "100"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The list must hold exactly these two files, so no other file may be written into the folder.
    EXPECT_EQ(QDir(path("cards")).entryList(QDir::Files),
              (QStringList{"label-Person 2.png", "label-Person 3.png"}));
}

TEST_F(KlmrMerge, BadInputGetsOneLineAndWritesNothing) {
    {
        QFile broken(path("broken.csv"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // The quote opened before Ann is never closed, so the rest of the file lies inside one
        // value.
        broken.write("Name,City\n\"Ann,Paris\n");
    }
    const struct {
        QStringList args;
        int status;
        const char* says;
    } cases[] = {
        {{"merge", path("labels.klmr"), path("none.csv"), path("out.pdf")}, 1, "does not exist"},
        {{"merge", path("labels.klmr"), path("broken.csv"), path("out.pdf")}, 1, "is not closed"},
        {{"merge", path("labels.klmr"), path("people.csv"), path("out.pdf"), "--rows", "60-70"}, 1, "holds no record"},
        {{"merge", path("labels.klmr"), path("people.csv"), path("out.pdf"), "--start-card", "22"}, 1, "start card"},
        {{"merge", path("labels.klmr"), path("people.csv"), path("out.txt")}, 1, "the output is a .pdf file"},
        {{"merge", path("labels.klmr"), path("people.csv")}, 2, "usage: klmr merge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const KlmrRun run = klmrRun(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1);
        // out.pdf is checked after every case, including those that name out.txt or no output, so
        // a file left by one case also fails every case after it.
        EXPECT_FALSE(QFile::exists(path("out.pdf")));
    }
}

} // namespace
} // namespace kelmora
