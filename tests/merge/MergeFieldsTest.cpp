// Fields in texts and the merge a document keeps: expansion with the blank-line rule, the missing
// names, and the header text that keeps the merge, which leaves documents without one byte for byte
// as they were and survives a change of page setup.

#include "core/DocumentFile.h"
#include "core/ItemRecord.h"
#include "merge/MergeFields.h"
#include "merge/MergeSettings.h"
#include "pagesetup/DefaultPagesets.h"
#include "pagesetup/HeaderPageSetup.h"
#include "support/TestDocuments.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

// The column names, in the order of each record's values.
const QStringList kColumns{QStringLiteral("Name"), QStringLiteral("Company"), QStringLiteral("Street"),
                           QStringLiteral("City")};
// Lines in a document text are separated by kLineSeparator and not by \n; a value's \n must become
// this separator.
constexpr QChar kSep(kLineSeparator);

// Joins the parts with kSep, so each case's text is built the way a document stores it.
QString lines(std::initializer_list<const char*> parts) {
    QStringList list;
    for (const char* p : parts)
        list << QString::fromUtf8(p);
    return list.join(kSep);
}

TEST(MergeFields, ExpandsFieldsAndReportsMissingNamesOnce) {
    const QStringList values{QStringLiteral("Ann"), QString(), QStringLiteral("1 Road"), QStringLiteral("Paris")};
    const MergeRecordView record{kColumns, values};
    QStringList missing;
    // "${ Name }" is trimmed to Name. Title has no column, so it expands to nothing yet is
    // reported once although used twice. The unclosed "${City" stays as it was typed.
    EXPECT_EQ(expandFields(u"Dear ${Name}, ${ Name }! ${Title}${Title} ${City", record, &missing),
              QStringLiteral("Dear Ann, Ann!  ${City"));
    EXPECT_EQ(missing, QStringList{QStringLiteral("Title")});
    // Names come out in the order they first appear, with no duplicates.
    EXPECT_EQ(fieldNames(u"${B} ${A} ${B}"), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_FALSE(hasFields(u"${ unclosed"));
}

TEST(MergeFields, ALineOfEmptyFieldsLeavesNoBlankLine) {
    const QString address = lines({"${Name}", "${Company}", "${Street}", "${City}"});
    const struct {
        const char* name;
        QString text;
        QStringList values;
        QString expected;
    } cases[] = {
        {"all values", address, {"Ann", "ACME", "1 Road", "Paris"}, lines({"Ann", "ACME", "1 Road", "Paris"})},
        {"no company", address, {"Ann", "", "1 Road", "Paris"}, lines({"Ann", "1 Road", "Paris"})},
        {"a blank-only value counts as empty", address, {"Ann", "  ", "1 Road", "Paris"}, lines({"Ann", "1 Road", "Paris"})},
        {"a line with text beside its field stays", lines({"${Name}", "Firm: ${Company}"}), {"Ann", "", "", ""},
         lines({"Ann", "Firm: "})},
        {"a typed empty line stays", lines({"${Name}", "", "${City}"}), {"Ann", "", "", "Paris"}, lines({"Ann", "", "Paris"})},
        {"a value's line breaks become lines", lines({"${Street}"}), {"", "", "1 Road\nFlat 2", ""},
         lines({"1 Road", "Flat 2"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A line is dropped only when it holds nothing but fields that are all empty or blank.
        // Typed text beside a field, or a line typed empty, keeps the line.
        EXPECT_EQ(expandTextLines(c.text, kSep, {kColumns, c.values}), c.expected);
    }
}

const GridDensities kGrid{{{25.0, 20.0}, {10.0, 5.0}, {0.25, 0.5}}};

// A document of every record kind on a label sheet in millimetres.
ItemList labelDocument() {
    ItemList document = testdocs::documentWithEveryKind(false, ScreenResolution{96.0, 96.0});
    applyPageSetup(document, defaultPageset(designLabels, unitMillimeters), designLabels, true, kGrid);
    return document;
}

TEST(MergeSettingsStore, ADocumentWithoutAMergeIsWrittenAsBefore) {
    ItemList document = labelDocument();
    // The document's bytes before any change, to compare against after each step.
    const std::vector<std::uint8_t> before = testdocs::bytesOf(document);
    EXPECT_FALSE(documentMerge(document));
    // Clearing a merge that was never set must change nothing.
    setDocumentMerge(document, std::nullopt);
    EXPECT_EQ(testdocs::bytesOf(document), before);

    // A merge set and taken away again gives the same bytes back.
    setDocumentMerge(document, MergeSettings{QStringLiteral("a.csv"), true, 1, {}});
    EXPECT_NE(testdocs::bytesOf(document), before);
    setDocumentMerge(document, std::nullopt);
    EXPECT_EQ(testdocs::bytesOf(document), before);
}

TEST(MergeSettingsStore, TheMergeSurvivesSavingAndAPageSetupChange) {
    ItemList document = labelDocument();
    // The header's dimension texts are saved so the test can show that storing a merge leaves them
    // as they were.
    const std::array<QString, kDimensionTextCount> texts = headerDimensionTexts(*document.header());
    const MergeSettings merge{QStringLiteral("data/addresses.csv"), false, 5, {{123, QStringLiteral("Photo file")}}};
    setDocumentMerge(document, merge);
    EXPECT_EQ(headerDimensionTexts(*document.header()), texts) << "what older readers read is unchanged";

    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("labels.klmr")).toStdString();
    ASSERT_TRUE(writeDocument(file, document).ok());
    ItemList read{ScreenResolution{96.0, 96.0}};
    ASSERT_TRUE(readDocument(file, read).ok());
    EXPECT_EQ(documentMerge(read), merge);

    pageset_t other = defaultPageset(designLabels, unitMillimeters);
    other.unitRecord(unitMillimeters).rows = QStringLiteral("3");
    applyPageSetup(read, other, designLabels, true, kGrid);
    // The array is indexed from zero, while textRows counts from one.
    EXPECT_EQ(headerDimensionTexts(*read.header())[textRows - 1], QStringLiteral("3"));
    EXPECT_EQ(documentMerge(read), merge);
}

TEST(MergeSettingsStore, TheDataFileIsKeptRelativeToTheDocument) {
    // The stored path is relative to the document's folder: from /home/a/cards to /home/a/lists is
    // "../lists". With no document path, the path stays absolute.
    EXPECT_EQ(storedDataPath(QStringLiteral("/home/a/lists/x.csv"), QStringLiteral("/home/a/cards/b.klmr")),
              QStringLiteral("../lists/x.csv"));
    EXPECT_EQ(resolvedDataPath(QStringLiteral("../lists/x.csv"), QStringLiteral("/home/a/cards/b.klmr")),
              QStringLiteral("/home/a/lists/x.csv"));
    EXPECT_EQ(storedDataPath(QStringLiteral("/home/a/x.csv"), QString()), QStringLiteral("/home/a/x.csv"));
}

} // namespace
} // namespace kelmora
