// A whole merge job: an address sheet of 25 records on a 3 x 7 label sheet from card 5, each label
// read back out of the vector PDF; photos taken from a column, filling their clip without
// stretching, and the ones that cannot be shown; picture names from fields, and the names refused.
// The documents are made by `klmr new` and `klmr add` as a user's script makes them.

#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "merge/MergeOutput.h"
#include "output/OutputLayout.h"
#include "output/PdfTools.h"
#include "SamplePictures.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "KlmrRun.h"

namespace kelmora {
namespace {

using mergetest::klmrOk;
using mergetest::writeBytes;

// Reads a saved document into a fresh list at a 96 dpi screen. A failed read is only an
// expectation, so the test goes on with whatever the list then holds.
ItemList readBack(const QString& path) {
    ItemList document(ScreenResolution{96.0, 96.0});
    EXPECT_TRUE(readDocument(path.toStdString(), document).ok());
    return document;
}

// The picture of the document's last clip (0 without one): the photo a merge's picture field fills.
std::int32_t lastClipPicture(const ItemList& document) {
    // Starts at 0, so a document without a clip gives 0, which callers assert against. Each clip
    // overwrites it, so with several clips the last one in list order wins.
    std::int32_t pictureId = 0;
    for (const itemRec_t& record : document)
        if (record.body.kind == ikClip)
            pictureId = record.body.pictureId;
    return pictureId;
}

// Each test gets its own temporary folder. SetUp makes sure the GUI application object exists
// before anything is rendered, and it stops the test if the folder could not be made.
class MergeOutput : public ::testing::Test {
protected:
    void SetUp() override {
        testdocs::ensureGuiApplication();
        ASSERT_TRUE(dir_.isValid());
    }
    // Joins a UTF-8 name onto the test's folder. A name may hold subfolders, such as
    // "data/photos/stripes.png", and those must be made before writing.
    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

// Where card `index` (row by row from 0) of the sheet lies on a PDF page, in points.
QRectF cardInPoints(const ItemList& document, int index) {
    // The paper size is dereferenced unchecked, so the document must have a sheet with a known
    // paper size.
    const QSizeF inches = *paperInches(document);
    // A printer page exactly the size of the paper at 72 dpi makes the layout's units PDF points.
    // For example, 8.5 x 11 inches gives 612 x 792, with +0.5 rounding to the nearest point.
    PrinterPage page;
    page.dpiX = page.dpiY = 72;
    page.physicalWidth = int(inches.width() * 72 + 0.5);
    page.physicalHeight = int(inches.height() * 72 + 0.5);
    const OutputLayout l = outputLayout(document, OutputMode::Print, document.screen(), page);
    // Cards are counted row by row. With 3 columns, index 7 is row 2, column 1.
    const int row = index / l.columns, column = index % l.columns;
    return QRectF(l.originX + cardShiftX(l, column), l.originY + cardShiftY(l, row), l.cardWidth, l.cardHeight);
}

QStringList textIn(const QString& pdf, int page, const QRectF& area) {
    // Pages and crop box are given at 72 dpi, so the point rectangle from cardInPoints maps one to
    // one onto the tool's pixels. Its corners and size are cut to whole points.
    const QString text = pdftest::runTool(
        QStringLiteral("pdftotext"),
        {"-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-x", QString::number(int(area.x())),
         "-y", QString::number(int(area.y())), "-W", QString::number(int(area.width())), "-H",
         QString::number(int(area.height())), pdf, "-"});
    // Drops empty lines and lines of only whitespace. A label whose Company is empty therefore
    // reads as three lines, not four.
    return text.split(u'\n', Qt::SkipEmptyParts).filter(QRegularExpression(QStringLiteral("\\S")));
}

TEST_F(MergeOutput, AnAddressSheetFromCardFiveFillsTwoSheetsLabelByLabel) {
    const QString doc = path("labels.klmr");
    // A sheet of 3 x 7 labels, which gives 21 cards per sheet.
    klmrOk({"new", doc, "--template", "Testco E-8"});
    // The text reaches the command with a backslash and n between fields. The expected lines below
    // rely on those becoming line breaks.
    klmrOk({"add", doc, "text", "--x", "8", "--y", "14", "--size", "9", "--text", "${Name}\\n${Company}\\n${Street}\\n${City}"});
    QByteArray csv = "Name,Company,Street,City\n";
    for (int i = 1; i <= 25; ++i)
        csv += QStringLiteral("Person %1,%2,%1 Main Street,Town %1\n").arg(i).arg(i % 3 ? "ACME" : "").toUtf8();
    writeBytes(path("addresses.csv"), csv);

    ItemList document = readBack(doc);
    // A snapshot of the document's bytes, to show after the merge that filling in records changed
    // nothing in it.
    const std::vector<std::uint8_t> before = testdocs::bytesOf(document);
    const MergeReadResult data = readMergeFile(path("addresses.csv"));
    ASSERT_TRUE(data.ok());
    // Default settings, the test folder for relative paths, an empty range that takes all 25
    // records, and start card 5. The start card counts from 1, so cards 1-4 stay blank.
    const MergeJob job{*data.table, {}, dir_.path(), {}, 5};
    const MergeOutcome outcome = mergeToVectorPdf(document, job, path("labels.pdf"));
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.warnings.isEmpty()) << outcome.warnings.join(u'\n').toStdString();
    // 4 blank cards plus 25 records make 29 cards. At 21 per sheet that is 2 sheets, the second
    // holding 8 labels.
    EXPECT_EQ(outcome.pages, 2);
    EXPECT_EQ(testdocs::bytesOf(document), before) << "the document is given back untouched";
    EXPECT_TRUE(pdftest::runTool("pdfinfo", {path("labels.pdf")}).contains(QRegularExpression("Pages:\\s+2\\n")));

    // Cards 1-4 of the first sheet stay empty; records 1-17 fill the rest, 18-25 the next sheet's first 8.
    for (int page = 1; page <= 2; ++page)
        for (int card = 0; card < 21; ++card) {
            // Page 1 card index c holds record c - 3: index 4 (card 5) holds record 1, and indexes
            // 0-3 give 0 or less and so stay empty. Page 2 index c holds record 18 + c: index 7
            // holds record 25, and index 8 onward holds none.
            const int record = page == 1 ? card - 3 : 17 + card + 1;
            SCOPED_TRACE(QStringLiteral("page %1, card %2").arg(page).arg(card + 1).toStdString());
            QStringList expected;
            if (record >= 1 && record <= 25) {
                expected << QStringLiteral("Person %1").arg(record);
                // Mirrors the CSV: the Company line appears only where record % 3 is non-zero,
                // because textIn drops the empty line.
                if (record % 3)
                    expected << QStringLiteral("ACME");
                expected << QStringLiteral("%1 Main Street").arg(record) << QStringLiteral("Town %1").arg(record);
            }
            // The card rectangles come from the unchanged document, so both pages use the same
            // grid.
            EXPECT_EQ(textIn(path("labels.pdf"), page, cardInPoints(document, card)), expected);
        }
}

TEST_F(MergeOutput, RangesOfRecordsAndAMissingColumn) {
    const QString doc = path("badge.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    klmrOk({"add", doc, "text", "--x", "10", "--y", "20", "--size", "12", "--text", "${Name} ${Title} ${Team}"});
    // The data has only a Name column, so Title and Team match no column.
    writeBytes(path("people.csv"), "Name\nAnn\nBob\nCy\n");
    ItemList document = readBack(doc);
    const MergeTable table = *readMergeFile(path("people.csv")).table;
    QString why;
    // "2-" runs from record 2 to the last of the table's 3 records.
    const auto rows = recordRange(QStringLiteral("2-"), table.size(), &why);
    ASSERT_TRUE(rows);
    const MergeOutcome outcome = mergeToVectorPdf(document, {table, {}, dir_.path(), *rows, 1}, path("part.pdf"));
    ASSERT_TRUE(outcome.ok);
    // Both missing fields come in one warning, in the order they appear in the text, and the merge
    // still succeeds.
    EXPECT_EQ(outcome.warnings, QStringList{"No column of the data file is named Title, Team; these fields show empty."});
    const QString text = pdftest::runTool("pdftotext", {path("part.pdf"), "-"});
    // Ann is record 1, outside the range 2-3.
    EXPECT_FALSE(text.contains("Ann"));
    EXPECT_TRUE(text.contains("Bob") && text.contains("Cy"));

    const struct {
        const char* text;
        bool ok;
    } ranges[] = {{"1-3", true}, {"3", true}, {"2-9", true}, {"4-5", false}, {"3-2", false}, {"0-2", false}, {"a-b", false}, {"", false}};
    for (const auto& r : ranges)
        EXPECT_EQ(recordRange(QString::fromLatin1(r.text), table.size(), &why).has_value(), r.ok) << r.text;
}

// A picture of three upright stripes, red, green and blue: filling a square clip without stretching
// shows only the green one.
void writeStripes(const QString& file) {
    // Three 100-pixel stripes side by side. A square clip filled without stretching scales the
    // picture to its height and keeps only the middle 100 x 100, the green stripe.
    QImage stripes(300, 100, QImage::Format_RGB32);
    QPainter p(&stripes);
    p.fillRect(0, 0, 100, 100, Qt::red);
    p.fillRect(100, 0, 100, 100, Qt::green);
    p.fillRect(200, 0, 100, 100, Qt::blue);
    p.end();
    // ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(stripes.save(file));
}

TEST_F(MergeOutput, PhotosFromAColumnFillTheirClipAndBadOnesAreLeftOut) {
    // The CSV lives in data/, so the photo paths in it are taken relative to that folder.
    QDir(dir_.path()).mkpath("data/photos");
    writeStripes(path("data/photos/stripes.png"));
    // A real file one level above data/, so record "Out" is refused for where it lies, not for
    // being missing.
    writeStripes(path("outside.png"));
    // A gray placeholder. The refused records' cards are checked for white below, showing that
    // neither the placeholder nor any photo is drawn for them.
    QImage logo(100, 100, QImage::Format_RGB32);
    logo.fill(Qt::gray);
    ASSERT_TRUE(logo.save(path("logo.png")));
    const QString doc = path("badge.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    // The placeholder photo's clip: a 30 mm square at (5, 5) mm.
    klmrOk({"add", doc, "picture", "--picture", path("logo.png"), "--x", "5", "--y", "5", "--width", "30", "--height", "30"});
    klmrOk({"add", doc, "text", "--x", "40", "--y", "20", "--text", "${Name}"});
    // A pipe and a folder where a photo should be were both said not to exist.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("data/photos/pipe.png")).constData(), 0600), 0);
    // A folder whose name ends in .png.
    QDir(dir_.path()).mkpath("data/photos/folder.png");
    // Six records: a good photo, a missing file, a path escaping the data folder, an empty value,
    // the pipe and the folder.
    writeBytes(path("data/people.csv"), "Name,Photo\nGreen,photos/stripes.png\nGone,photos/none.png\nOut,../outside.png\n"
                                        "Blank,\nPipe,photos/pipe.png\nFolder,photos/folder.png\n");

    ItemList document = readBack(doc);
    // The picture just added is the document's last clip. Its id is what the merge settings tie to
    // a column.
    const std::int32_t pictureId = lastClipPicture(document);
    ASSERT_NE(pictureId, 0);
    const MergeTable table = *readMergeFile(path("data/people.csv")).table;
    MergeSettings settings;
    // Record values of column Photo replace picture pictureId.
    settings.pictures = {{pictureId, QStringLiteral("Photo")}};
    // Relative photo paths resolve against data/, the empty range takes every record, and the
    // first card is 1.
    const MergeJob job{table, settings, path("data"), {}, 1};

    const MergeOutcome outcome = mergeToPictures(document, job, path("out/card-${Name}.png"), 96);
    // The pattern's folder out/ is not made yet, so the whole job fails.
    ASSERT_FALSE(outcome.ok) << "the output folder does not exist";
    QDir(dir_.path()).mkpath("out");
    // The same job after out/ exists.
    const MergeOutcome pictures = mergeToPictures(document, job, path("out/card-${Name}.png"), 96);
    ASSERT_TRUE(pictures.ok) << pictures.error.toStdString();
    // One file per record, including those whose photo was refused.
    EXPECT_EQ(pictures.files, 6);
    // Warnings name records counted from 1. The empty value of record 4 (Blank) gives no warning.
    EXPECT_EQ(pictures.warnings,
              (QStringList{"Record 2: the picture \"photos/none.png\" does not exist.",
                           "Record 3: the picture \"../outside.png\" lies outside the data file's folder.",
                           "Record 5: the picture \"photos/pipe.png\" is not a file: it is a folder, a pipe or a device.",
                           "Record 6: the picture \"photos/folder.png\" is not a file: it is a folder, a pipe or a device."}));

    // Millimetres to 96 dpi pixels, truncated: 20 mm is 75.59, so pixel 75.
    const auto colourAt = [](const QImage& card, double xMm, double yMm) {
        return card.pixelColor(int(xMm / 25.4 * 96), int(yMm / 25.4 * 96));
    };
    const QImage green(path("out/card-Green.png"));
    ASSERT_FALSE(green.isNull());
    // Left, middle and right of the clip, which spans 5-35 mm, at y 20 mm. All three are green, so
    // the photo is cropped to its middle, not squeezed or letterboxed.
    for (const double x : {7.0, 20.0, 33.0}) {
        const QColor c = colourAt(green, x, 20);
        EXPECT_TRUE(c.green() > 200 && c.red() < 60 && c.blue() < 60) << "at " << x << " mm: " << c.name().toStdString();
    }
    for (const char* empty : {"out/card-Gone.png", "out/card-Out.png", "out/card-Blank.png", "out/card-Pipe.png"}) {
        const QImage card(path(empty));
        // The clip's centre is white, neither the placeholder's gray nor any stripe.
        EXPECT_EQ(colourAt(card, 20, 20), QColor(Qt::white)) << empty;
    }

    // The vector PDF takes the same photos.
    const MergeOutcome pdf = mergeToVectorPdf(document, job, path("badges.pdf"));
    ASSERT_TRUE(pdf.ok);
    // Renders the PDF's page at 96 dpi, using path("badges") as the output prefix.
    const QImage page = pdftest::pdfPage(path("badges.pdf"), 96, path("badges"));
    // Card 0's corner in points is scaled to 96 dpi pixels. The offset of 30, 60 pixels is about
    // 7.9, 15.9 mm into the card, inside the clip.
    const QColor c = page.pixelColor(cardInPoints(document, 0).topLeft().toPoint() * 96 / 72 + QPoint(30, 60));
    EXPECT_TRUE(c.green() > 200 && c.red() < 60) << c.name().toStdString();
}

// A phone stores its photo as the sensor read it and says in the EXIF orientation how to turn it: each
// record's photo shows upright on its card, whatever the placeholder's own turn was.
TEST_F(MergeOutput, PhotosShowUprightByTheirExifOrientation) {
    // A 64 x 48 scene. Its four quarters are sampled below to see which way each card shows it.
    const QImage scene = samples::quarters(64, 48);
    struct Stored {
        int tag;
        int turned; // how the camera turned the scene to store it (clockwise degrees)
    };
    // Each stored photo is the scene turned clockwise by `turned`, carrying the EXIF orientation
    // tag that says how to turn it back upright.
    const Stored photos[] = {{1, 0}, {3, 180}, {6, 270}, {8, 90}};
    QDir(dir_.path()).mkpath("data");
    QDir(dir_.path()).mkpath("out");
    QByteArray csv = "Name,Photo\n";
    for (const Stored& photo : photos) {
        const QString name = QStringLiteral("tag%1").arg(photo.tag);
        const samples::Bytes jpeg = samples::withSegment(
            samples::jpeg(scene.transformed(QTransform().rotate(photo.turned))), samples::exifSegment(std::uint16_t(photo.tag)));
        writeBytes(path("data/") + name + ".jpg", QByteArray(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size())));
        // Rows like "tag3,tag3.jpg": each record's Name is also its output file name.
        csv += (name + "," + name + ".jpg\n").toUtf8();
    }
    writeBytes(path("data/photos.csv"), csv);
    // The placeholder is itself a photo on its side: its turn is not the records'.
    const samples::Bytes placeholder = samples::withSegment(samples::jpeg(scene), samples::exifSegment(6));
    writeBytes(path("placeholder.jpg"), QByteArray(reinterpret_cast<const char*>(placeholder.data()), qsizetype(placeholder.size())));
    const QString doc = path("badge.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    klmrOk({"add", doc, "picture", "--picture", path("placeholder.jpg"), "--x", "5", "--y", "5", "--width", "30", "--height", "30"});
    ItemList document = readBack(doc);
    const std::int32_t pictureId = lastClipPicture(document);
    ASSERT_NE(pictureId, 0);
    const MergeTable table = *readMergeFile(path("data/photos.csv")).table;
    MergeSettings settings;
    settings.pictures = {{pictureId, QStringLiteral("Photo")}};
    // The pattern ${Name}.png writes out/tag1.png, out/tag3.png and so on.
    const MergeOutcome outcome = mergeToPictures(document, {table, settings, path("data"), {}, 1}, path("out/${Name}.png"), 96);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.warnings.isEmpty()) << outcome.warnings.join(u'\n').toStdString();

    // The scene's quarters at the middles of the clip's quarters (the 4:3 photo cut to the square).
    const QRgb wanted[] = {scene.pixel(16, 12), scene.pixel(48, 12), scene.pixel(16, 36), scene.pixel(48, 36)};
    for (const Stored& photo : photos) {
        const QImage card(path("out/tag") + QString::number(photo.tag) + ".png");
        ASSERT_FALSE(card.isNull()) << photo.tag;
        int k = 0;
        for (const double yMm : {12.5, 27.5})
            for (const double xMm : {12.5, 27.5}) {
                const QColor shown = card.pixelColor(int(xMm / 25.4 * 96), int(yMm / 25.4 * 96));
                const QColor expected = QColor::fromRgb(wanted[k++]);
                // A tolerance of 48 per channel allows for JPEG loss and scaling blur while
                // telling the quarters apart.
                EXPECT_TRUE(std::abs(shown.red() - expected.red()) < 48 && std::abs(shown.green() - expected.green()) < 48 &&
                            std::abs(shown.blue() - expected.blue()) < 48)
                    << "tag " << photo.tag << " at " << xMm << ", " << yMm << " mm: " << shown.name().toStdString();
            }
    }
}

// A barcode's data may hold fields: each record's card carries its own code, read back by an
// independent decoder from the pictures and from the vector PDF.
TEST_F(MergeOutput, ABarcodeTakesEachRecordsValue) {
    const QString doc = path("asset.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    // The QR data holds a field, so each record's card carries its own code.
    klmrOk({"add", doc, "barcode", "--type", "qr", "--data", "ITEM ${Code}", "--at", "5,5", "--size", "40,40"});
    // Semicolon-separated data. The expected "A-100" shows the separator is found from the file,
    // not assumed to be a comma.
    writeBytes(path("assets.csv"), "Code;Room\nA-100;North\nB-200;South\n");
    klmrOk({"merge", doc, path("assets.csv"), path("asset-${Code}.png")});
    klmrOk({"merge", doc, path("assets.csv"), path("assets.pdf")});
    const auto decoded = [](const QString& picture) {
        // -q and --raw print only the decoded data, one code per line.
        return pdftest::runTool(QStringLiteral("zbarimg"), {"-q", "--raw", picture}).trimmed();
    };
    EXPECT_EQ(decoded(path("asset-A-100.png")), QStringLiteral("ITEM A-100"));
    EXPECT_EQ(decoded(path("asset-B-200.png")), QStringLiteral("ITEM B-200"));
    // -singlefile writes sheet.png without a page number. The two records fit on its one page.
    pdftest::runTool(QStringLiteral("pdftoppm"), {"-r", "200", "-png", "-singlefile", path("assets.pdf"), path("sheet")});
    // Both codes come from one sheet picture, and their order is not relied on.
    const QStringList codes = decoded(path("sheet.png")).split(u'\n');
    EXPECT_TRUE(codes.contains(QStringLiteral("ITEM A-100"))) << codes.join(u'|').toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("ITEM B-200"))) << codes.join(u'|').toStdString();
}

TEST_F(MergeOutput, FileNamesThatLeaveTheFolderOrRepeatAreRefusedBeforeAnythingIsWritten) {
    const QString doc = path("badge.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    klmrOk({"add", doc, "text", "--x", "10", "--y", "20", "--text", "${Name}"});
    ItemList document = readBack(doc);
    const struct {
        const char* name;
        QByteArray csv;
        const char* pattern;
        const char* says;
    } cases[] = {
        {"a value with a folder", "Name\nAnn\n../../evil\n", "card-${Name}.png", "outside the output folder"},
        {"a value that is ..", "Name\nAnn\n..\n", "${Name}", "outside the output folder"},
        {"an empty name", "Name\nAnn\n\"\"\n", "${Name}", "outside the output folder"},
        {"a field in the folder", "Name\nAnn\n", "${Name}/card.png", "outside the output folder"},
        {"two records, one name", "Name\nAnn\nAnn\n", "card-${Name}.png", "both be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so isEmpty sees only this case's output.
        QTemporaryDir out;
        const MergeTable table = *readCsvText(QString::fromUtf8(c.csv), u',').table;
        const MergeOutcome outcome =
            mergeToPictures(document, {table, {}, out.path(), {}, 1}, QDir(out.path()).filePath(QString::fromLatin1(c.pattern)));
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.error.contains(QLatin1String(c.says))) << outcome.error.toStdString();
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << "nothing is written";
    }
}

// A failed job used to remove the pictures it had written, the user's own card-Alice.png among them,
// made before the job and replaced by it. Now nothing is replaced until every picture is written.
TEST_F(MergeOutput, AFailedJobLeavesTheUsersOwnPicturesOfTheSameNames) {
    const QString doc = path("badge.klmr");
    klmrOk({"new", doc, "--template", "Testco B-10"});
    klmrOk({"add", doc, "text", "--x", "10", "--y", "20", "--text", "Hello ${Name}"});
    // The third record's name is longer than the file system allows.
    writeBytes(path("people.csv"), "Name\nAlice\nBob\n" + QByteArray(300, 'L') + "\n");
    QDir(dir_.path()).mkpath("out");
    // Not a PNG: a file of record 1's output name, whose bytes must survive the failed job.
    writeBytes(path("out/card-Alice.png"), "the user's own card");

    const mergetest::KlmrRun failed = mergetest::klmrRun({"merge", doc, path("people.csv"), path("out/card-${Name}.png")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(failed.err.contains(QLatin1String("could not be written"))) << failed.err.toStdString();
    QFile mine(path("out/card-Alice.png"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("the user's own card"));
    // Hidden files are listed too, so no leftover temporary file or Bob's picture may remain
    // beside the user's file.
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"card-Alice.png"});

    writeBytes(path("people.csv"), "Name\nAlice\nBob\n");
    klmrOk({"merge", doc, path("people.csv"), path("out/card-${Name}.png")});
    // Once every picture is written, the user's file is replaced by a real image.
    EXPECT_FALSE(QImage(path("out/card-Alice.png")).isNull()) << "a job that succeeds replaces it";
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), (QStringList{"card-Alice.png", "card-Bob.png"}));
}

} // namespace
} // namespace kelmora
