// The data readers: the same rows from every dialect and encoding a spreadsheet or an address book
// writes, and a clear refusal (never a crash, never part of a file) for what is not a table.

#include "merge/MergeData.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelmora {
namespace {

// Every dialect below must give these columns and rows. The second row holds an embedded quote, an
// empty value and a value with a line break.
const QStringList kColumns{QStringLiteral("Name"), QStringLiteral("Company"), QStringLiteral("City")};
const std::vector<QStringList> kRows{
    {QStringLiteral("Zoë Müller"), QStringLiteral("ACME, Inc."), QStringLiteral("Köln")},
    {QStringLiteral("Sam \"Sammy\" Lee"), QString(), QStringLiteral("Line one\nLine two")},
};

// With bom set, the encoder writes a byte order mark before the text, so one QString yields every
// encoding and BOM case under test.
QByteArray encoded(const QString& text, QStringEncoder::Encoding encoding, bool bom) {
    QStringEncoder encoder(encoding, bom ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(text);
}

// The file name is passed to the reader with the bytes; the .tsv case relies on its extension,
// while the .txt case has to be recognised from its content.
struct Dialect {
    const char* name;
    QString text;
    QStringEncoder::Encoding encoding;
    bool bom;
    const char* fileName;
};

TEST(MergeData, EveryDialectAndEncodingGivesTheSameRows) {
    // CRLF ends the lines and also sits inside the quoted value. kRows expects "Line one\nLine
    // two", so a CRLF inside quotes must come out as a single \n.
    const QString comma = QStringLiteral("Name,Company,City\r\n\"Zoë Müller\",\"ACME, Inc.\",Köln\r\n"
                                         "\"Sam \"\"Sammy\"\" Lee\",,\"Line one\r\nLine two\"\r\n");
    // This text ends with an empty line, which must not become a record. "ACME, Inc." needs no
    // quotes here, because the comma is not the separator.
    const QString semicolon = QStringLiteral("Name;Company;City\n\"Zoë Müller\";ACME, Inc.;Köln\n"
                                             "\"Sam \"\"Sammy\"\" Lee\";;\"Line one\nLine two\"\n\n");
    // This text has no final line break, so the last record must end where the text ends.
    const QString tab = QStringLiteral("Name\tCompany\tCity\nZoë Müller\tACME, Inc.\tKöln\n"
                                       "\"Sam \"\"Sammy\"\" Lee\"\t\t\"Line one\nLine two\"");
    // The Latin-1 case works only because every character used (ë, ü, ö) exists in Latin-1.
    // UTF-16LE without a BOM has to be recognised from its bytes alone.
    const Dialect dialects[] = {
        {"comma, CRLF, UTF-8", comma, QStringEncoder::Utf8, false, "a.csv"},
        {"comma, UTF-8 with BOM", comma, QStringEncoder::Utf8, true, "a.csv"},
        {"semicolon, LF, Latin-1", semicolon, QStringEncoder::Latin1, false, "a.csv"},
        {"semicolon, UTF-16LE with BOM", semicolon, QStringEncoder::Utf16LE, true, "a.csv"},
        {"comma, UTF-16BE with BOM", comma, QStringEncoder::Utf16BE, true, "a.csv"},
        {"comma, UTF-16LE without BOM", comma, QStringEncoder::Utf16LE, false, "a.csv"},
        {"tab found by looking, no final line break", tab, QStringEncoder::Utf8, false, "a.txt"},
        {"tab by the .tsv extension", tab, QStringEncoder::Utf8, false, "a.tsv"},
        {"CR line ends (old spreadsheets)", QString(comma).replace(QStringLiteral("\r\n"), QStringLiteral("\r")),
         QStringEncoder::Utf8, false, "a.csv"},
    };
    for (const Dialect& d : dialects) {
        SCOPED_TRACE(d.name);
        const MergeReadResult read =
            readMergeBytes(encoded(d.text, d.encoding, d.bom), QString::fromLatin1(d.fileName));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(read.table->columns, kColumns);
        EXPECT_EQ(read.table->rows, kRows);
    }
}

TEST(MergeData, WithoutANamesRowTheColumnsAreNumbered) {
    // {false} means there is no names row: both lines become records, and the columns are numbered
    // from 1.
    const MergeReadResult read = readCsvText(u"a,b\nc,d\n", u',', {false});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.table->columns, (QStringList{QStringLiteral("Column 1"), QStringLiteral("Column 2")}));
    EXPECT_EQ(read.table->size(), 2);
}

TEST(MergeData, BadTablesAreRefusedWithTheirReason) {
    // One "a" followed by 100,000 ",a" gives 100,001 values on each of the two lines.
    QString wide = QStringLiteral("a");
    for (int k = 0; k < 100000; ++k)
        wide += QStringLiteral(",a");
    const struct {
        const char* name;
        QString text;
        const char* says;
    } cases[] = {
        {"an unclosed quote at the end", QStringLiteral("Name,City\nAnn,\"Paris\n"), "starts on line 2 is not closed"},
        {"a row with fewer values", QStringLiteral("Name,City\nAnn,Paris\nBob\n"), "line 3 has 1 values; the first row has 2"},
        {"a row with more values", QStringLiteral("Name,City\nAnn,Paris,France\n"), "line 2 has 3 values"},
        {"100,000 columns", wide + u'\n' + wide, "more than 1000 columns"},
        {"only the names row", QStringLiteral("Name,City\n"), "no records"},
        {"nothing at all", QString(), "no records"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MergeReadResult read = readCsvText(c.text, u',');
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.contains(QLatin1String(c.says))) << read.error.toStdString();
    }
}

TEST(MergeData, FilesThatAreNoTableAreRefused) {
    QTemporaryDir dir;
    const QString binary = dir.filePath(QStringLiteral("photo.csv"));
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is refused because of its content, although its name ends in .csv.
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
    file.close();
    EXPECT_TRUE(readMergeFile(binary).error.contains(QLatin1String("not text")));

    // A file past the limit is refused from its size, before a byte of it is read (sparse: costs no disk).
    const QString huge = dir.filePath(QStringLiteral("huge.csv"));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 1 << 30 bytes is 1024 MB, four times the limit.
    ASSERT_TRUE(big.resize(std::int64_t(1) << 30));
    big.close();
    EXPECT_TRUE(readMergeFile(huge).error.contains(QLatin1String("larger than 256 MB")));

    EXPECT_TRUE(readMergeFile(dir.filePath(QStringLiteral("none.csv"))).error.contains(QLatin1String("does not exist")));
    // The folder itself is passed as the data file.
    EXPECT_TRUE(readMergeFile(dir.path()).error.contains(QLatin1String("cannot be read: it is a folder")));
    // A pipe is refused without waiting for a writer; a device never ends.
    const QString pipe = dir.filePath(QStringLiteral("pipe.csv"));
    // With no writer, opening a FIFO for reading blocks, so this case would hang if the reader
    // opened the file before checking what kind of file it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& device : {pipe, QStringLiteral("/dev/zero")})
        EXPECT_TRUE(readMergeFile(device).error.contains(QLatin1String("a pipe or a device"))) << device.toStdString();

    // UTF-16 a byte short at its end was read as a last record of too few values.
    const QString table = QStringLiteral("Name,City\nAnn,Paris\n");
    for (const auto& [encoding, bom] : {std::pair{QStringEncoder::Utf16LE, true}, std::pair{QStringEncoder::Utf16BE, true},
                                        std::pair{QStringEncoder::Utf16LE, false}}) {
        // Appending the one byte 'x' makes the byte count odd, leaving the last UTF-16 unit
        // incomplete in every encoding and BOM case.
        const MergeReadResult cut = readMergeBytes(encoded(table, encoding, bom) + 'x', QStringLiteral("a.csv"));
        EXPECT_TRUE(cut.error.contains(QLatin1String("damaged"))) << cut.error.toStdString();
    }
}

// Each record and value costs far more memory than its bytes: 20 million one-letter rows, 40 MB, took
// 3.2 GB. Records and values are counted as they are read and refused past their limits, so a
// refused file costs at most the limits' worth, whatever its length: here under 800 MB and 2 s for
// the whole test.
TEST(MergeData, MoreRecordsOrValuesThanAMergeTakesAreRefused) {
    // With a names row, kMaxMergeRecords + 2 lines give kMaxMergeRecords + 1 records, one past the
    // limit. An empty vCard gives vCardColumns().size() values, and one card more than the limit
    // divided by that size always exceeds the limit.
    const struct {
        const char* name;
        QString text;
        const char* says;
    } cases[] = {
        {"two and a half million and one one-letter rows", QStringLiteral("a\n").repeated(kMaxMergeRecords + 2),
         "more than 2500000 records"},
        {"12,501 rows of a thousand empty values",
         QString(999, u',').append(u'\n').repeated(kMaxMergeValues / 1000 + 1), "more than 12500000 values"},
        {"empty vCards of more values than that", QStringLiteral("BEGIN:VCARD\nEND:VCARD\n").repeated(
                                                          kMaxMergeValues / vCardColumns().size() + 1),
         "more than 12500000 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MergeReadResult read = readMergeBytes(c.text.toUtf8(), QStringLiteral("a.csv"));
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.contains(QLatin1String(c.says))) << read.error.toStdString();
    }
    // Without a names row, the first row is a record too.
    EXPECT_TRUE(readCsvText(QStringLiteral("a\n").repeated(kMaxMergeRecords + 1), u',', {false})
                    .error.contains(QLatin1String("more than 2500000 records")));
}

TEST(MergeData, VCardsAsAddressBooksExportThem) {
    // A 3.0 card with folding, escapes and a grouped property; a 2.1 card with quoted-printable UTF-8.
    const QByteArray vcf =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Sam;;;\r\nFN:Sam Lee\r\nORG:ACME\\, Inc.;Sales\r\n"
        "item1.EMAIL;TYPE=INTERNET:sam@example.org\r\nADR;TYPE=WORK:;;1 Long\r\n  Road;Springfield;;12345;USA\r\n"
        "NOTE:two\\nlines\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;Zo=C3=AB\r\n"
        "TEL;CELL:+49 1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:one =\r\nline\r\nEND:VCARD\r\n";
    const MergeReadResult read = readMergeBytes(vcf, QStringLiteral("contacts.vcf"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const MergeTable& t = *read.table;
    ASSERT_EQ(t.size(), 2);
    // The value is looked up by column name through columnOf, so the test does not depend on the
    // order of the vCard columns.
    const auto value = [&t](int row, const char* column) { return t.rows[row][t.columnOf(QString::fromLatin1(column))]; };
    EXPECT_EQ(value(0, "Name"), QStringLiteral("Sam Lee"));
    // The escaped comma is unescaped, and ORG's components "ACME, Inc." and "Sales" are joined
    // with ", ".
    EXPECT_EQ(value(0, "Organization"), QStringLiteral("ACME, Inc., Sales"));
    // The group prefix "item1." and the TYPE parameter do not change the column the value lands
    // in.
    EXPECT_EQ(value(0, "Email"), QStringLiteral("sam@example.org"));
    // The folded street "1 Long\r\n  Road" loses its line break and one leading space, which
    // leaves "1 Long Road". ADR's later components fill City and Postal code.
    EXPECT_EQ(value(0, "Street"), QStringLiteral("1 Long Road"));
    EXPECT_EQ(value(0, "City"), QStringLiteral("Springfield"));
    EXPECT_EQ(value(0, "Postal code"), QStringLiteral("12345"));
    EXPECT_EQ(value(0, "Note"), QStringLiteral("two\nlines"));
    // N holds "M=C3=BCller;Zo=C3=AB", which is decoded as UTF-8 and put together given name first.
    EXPECT_EQ(value(1, "Name"), QStringLiteral("Zoë Müller")) << "made from N when there is no FN";
    EXPECT_EQ(value(1, "Phone"), QStringLiteral("+49 1"));
    // A '=' at a line end is a soft break: "one =" and "line" join into "one line".
    EXPECT_EQ(value(1, "Note"), QStringLiteral("one line")) << "a soft line break of quoted-printable";

    // A card with no END:VCARD is refused rather than read as a partial record.
    EXPECT_FALSE(readVCardText(u"BEGIN:VCARD\nFN:never ended\n").ok());
}

} // namespace
} // namespace kelmora
