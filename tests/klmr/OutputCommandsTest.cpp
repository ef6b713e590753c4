// `klmr export` and `klmr print`, run as a script would run them: the built binary on documents written
// by the real writer, its pictures and PDFs read back (PDF pages through pdftoppm).

#include "OutputDocuments.h"
#include "support/GuiApplication.h"
#include "support/TestDocuments.h"

#include "core/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace kelmora;

namespace {

// Each test builds a fresh Files fixture in a temporary directory, runs the binary through klmr(),
// and checks the exit status, the exact stdout and stderr text, and the files left behind.
// Pictures are checked by sampling single pixels with inked() at points worked out from the
// fixture's known card and label layout. PDFs are turned into PNGs or text with pdftoppm, pdfinfo
// and pdftotext, then sampled the same way. labelsShownInPdf condenses the six label places of the
// label sheet into a short string, so the crossing-out and damaged-sheet cases can compare a whole
// page in one check.
struct KlmrRun {
    int status = -1;
    QString out;
    QString err;
};

// Starts the binary and waits up to 60 s for it; stdout and stderr are read only after it has
// ended.
KlmrRun klmr(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(KLMR_BINARY), args);
    process.waitForFinished(60000);
    // The exit code means something only on a normal exit, so a crash becomes -1; no case expects
    // -1, so a crash fails the status check.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A pixel counts as ink when its average channel is below 200. White (765) and light anti-aliased
// edges are not ink; 180,180,180 sums to 540 and is.
bool inked(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return qRed(p) + qGreen(p) + qBlue(p) < 3 * 200;
}

// Postcards 150 × 100 pixels, two rows and two columns on a 400 × 300 sheet, each with a block.
// Labels 150 × 150 pixels, two rows of three on 600 × 400, each with a block.
struct Files {
    // Members are initialised in declaration order, so dir must stay above the paths that call
    // dir.filePath. Every output goes inside it and is removed with the fixture.
    QTemporaryDir dir;
    QString postcards = dir.filePath("postcards.klmr");
    QString labels = dir.filePath("labels.klmr");
    QString illustration = dir.filePath("illustration.klmr");

    // The GUI application is set up before any document is built.
    Files() {
        testdocs::ensureGuiApplication();
        ItemList cards = outputtest::postcardSheet();
        // The block runs from 40,30 to 110,70 inside each 150 × 100 card. So each card's centre
        // (75, 50) is inked and its corner (5, 5) is not, as the export test checks.
        outputtest::addBlock(cards, 40, 30, 110, 70);
        // Fatal assertions cannot be used in a constructor, so a failed write is only recorded;
        // the later run then reports the missing file.
        EXPECT_TRUE(writeDocument(postcards.toStdString(), cards).ok());

        ItemList sheet = outputtest::labelSheet();
        EXPECT_TRUE(writeDocument(labels.toStdString(), sheet).ok());
        // A 200 × 100 page with no cards, used where a command must refuse a design that is not a
        // sheet of cards.
        ItemList page = outputtest::pixelPage(designIllustrations, {{textPaperWidth, "200"}, {textPaperHeight, "100"}});
        EXPECT_TRUE(writeDocument(illustration.toStdString(), page).ok());
    }

};

} // namespace

// The cases cover upper- and mixed-case extensions and a name with no extension, which is expected
// to come out as JPEG.
TEST(KlmrExport, EveryCardOfTheSheetInTheFormatOfTheExtension) {
    Files files;
    struct Case {
        const char* name;
        QStringList extra;
        const char* format;
        // The leading bytes every file of that format starts with, so the format is checked
        // independently of the tool's own report.
        QByteArray magic;
    };
    const Case cases[] = {
        {"sheet.JPG ", {}, "JPEG", "\xFF\xD8"}, {"sheet.jpg", {"--smooth"}, "JPEG", "\xFF\xD8"},
        {"sheet.Bmp", {}, "BMP", "BM"},         {"sheet.png", {"--smooth"}, "PNG", "\x89PNG"},
        {"sheet", {}, "JPEG", "\xFF\xD8"},
    };
    for (const Case& c : cases) {
        const QString out = files.dir.filePath(c.name);
        const KlmrRun run = klmr(QStringList{"export", files.postcards, out} + c.extra);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err.toStdString();
        // stdout names the sheet's pixel size and the format chosen from the extension.
        EXPECT_TRUE(run.out.contains(QStringLiteral("400 x 300 %1").arg(c.format))) << run.out.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.name;
        const QImage image = QImage::fromData(bytes);
        ASSERT_EQ(image.size(), QSize(400, 300)) << c.name;
        // All four cards: export passes no print area selection.
        for (const QPoint card : {QPoint(20, 30), QPoint(210, 30), QPoint(20, 150), QPoint(210, 150)}) {
            // Card origins are at x 20 or 210 and y 30 or 150; for example, the last card's centre
            // is (285, 200), inside its block from (250, 180) to (320, 220).
            EXPECT_TRUE(inked(image, card.x() + 75, card.y() + 50)) << c.name;
            EXPECT_FALSE(inked(image, card.x() + 5, card.y() + 5)) << c.name;
        }
    }
}

TEST(KlmrExport, OneCardAtAChosenResolution) {
    Files files;
    const QString postcard = files.dir.filePath("postcard.klmr");
    ItemList cards = outputtest::postcardA4Millimetres();
    ASSERT_TRUE(writeDocument(postcard.toStdString(), cards).ok());
    const QString out = files.dir.filePath("card.png");
    // --card exports a single card, not the sheet. The pixel size is the document's millimetre
    // size scaled by dpi / 25.4 and rounded.
    const KlmrRun run = klmr({"export", postcard, out, "--card", "--dpi", "300"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), (out + ": 1748 x 1240 PNG\n").toStdString());
    const QImage card(out);
    ASSERT_EQ(card.size(), QSize(1748, 1240));
    // The millimetre document has blocks near two opposite corners of the card and nothing in the
    // middle.
    EXPECT_TRUE(inked(card, 150, 75)) << "the block at the card's top left";
    EXPECT_TRUE(inked(card, 1700, 1200)) << "the block in its bottom right corner";
    EXPECT_FALSE(inked(card, 900, 600));

    // The whole sheet at a resolution, and smoothed.
    const QString sheet = files.dir.filePath("sheet.jpg");
    // Without --card the whole sheet is written, here at half the card's resolution and smoothed.
    const KlmrRun whole = klmr({"export", postcard, sheet, "--dpi", "150", "--smooth"});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    EXPECT_EQ(QImage(sheet).size(), QSize(1754, 1240));
}

TEST(KlmrPrint, LabelSheetWithTwoCardsCrossedOut) {
    Files files;
    const QString pdf = files.dir.filePath("labels.pdf");
    // --areas gives one character per label, row by row. Here 'x' crosses out the first and the
    // sixth label, and the four spaces keep the rest.
    const KlmrRun run =
        klmr({"print", files.labels, "--pdf", pdf, "--areas", "x    x", "--dpi", "150", "--copies", "2"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // A successful print must also be silent on stderr.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    const QString details = QString::fromUtf8(info.readAllStandardOutput());
    // The PDF title comes from the document's file name; two copies make two pages.
    EXPECT_TRUE(details.contains(QRegularExpression("Title:\\s+labels.klmr"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QRegularExpression("Pages:\\s+2"))) << details.toStdString();

    // Only page 1 is rendered, so exactly one page*.png is written. Its name carries a page-number
    // suffix, hence the pattern below.
    QProcess::execute("pdftoppm",
                      {"-r", "96", "-f", "1", "-l", "1", "-png", pdf, files.dir.filePath("page")});
    const QStringList pages = QDir(files.dir.path()).entryList({"page*.png"});
    ASSERT_EQ(pages.size(), 1);
    const QImage page(files.dir.filePath(pages[0]));
    // At 96 dpi one image pixel matches one document pixel of the 600 × 400 sheet.
    ASSERT_EQ(page.size(), QSize(600, 400));
    int labels = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            labels += inked(page, 30 + column * 180 + 75, 30 + row * 190 + 75);
    // Six labels minus the two crossed out.
    EXPECT_EQ(labels, 4);
    EXPECT_FALSE(inked(page, 30 + 75, 30 + 75)) << "first label crossed out";
    EXPECT_FALSE(inked(page, 30 + 2 * 180 + 75, 30 + 190 + 75)) << "last label crossed out";
}

// --offset moves the printed page in the document's unit (pixels here); --test-sheet prints the
// alignment sheet; an offset that does not read or is too far is refused before anything is written.
TEST(KlmrPrint, OffsetMovesThePageAndTheTestSheetPrints) {
    Files files;
    const QString moved = files.dir.filePath("moved.pdf");
    // A positive x moves right and a negative y moves up.
    const KlmrRun run = klmr({"print", files.labels, "--pdf", moved, "--dpi", "96", "--offset", "20,-10"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // -singlefile writes moved.png with no page-number suffix.
    QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", moved, files.dir.filePath("moved")});
    const QImage page(files.dir.filePath("moved.png"));
    ASSERT_EQ(page.size(), QSize(600, 400));
    // The first label's block from (55, 55) to (155, 155), moved 20 right and 10 up.
    EXPECT_TRUE(inked(page, 76, 46));
    EXPECT_FALSE(inked(page, 70, 50));
    EXPECT_TRUE(inked(page, 173, 143));

    const QString sheet = files.dir.filePath("sheet.pdf");
    const KlmrRun test = klmr({"print", files.labels, "--pdf", sheet, "--test-sheet"});
    ASSERT_EQ(test.status, 0) << test.err.toStdString();
    QProcess text;
    text.start("pdftotext", {sheet, "-"});
    text.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Print alignment test sheet"));

    // One number, words, a move beyond the 600-pixel page, and three numbers. Each must give
    // status 1 and no file.
    for (const char* bad : {"20", "a,b", "1000,0", "1,2,3"}) {
        SCOPED_TRACE(bad);
        const QString never = files.dir.filePath("never.pdf");
        const KlmrRun refused = klmr({"print", files.labels, "--pdf", never, "--offset", bad});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains("The offset must be two numbers")) << refused.err.toStdString();
        EXPECT_FALSE(QFile::exists(never));
    }
}

namespace {

// The six labels of the label sheet's vector PDF rendered at 96 dpi, row by row: '#' for a label
// drawn, '-' for one left out; "size" when the page is not the sheet's 600 x 400.
std::string labelsShownInPdf(const QString& pdf) {
    // The name is the PDF's without ".pdf", plus "-shown". The old PNG is removed first, so a
    // failed pdftoppm cannot leave an earlier render to be read.
    const QString png = pdf.chopped(4) + QStringLiteral("-shown");
    QFile::remove(png + QStringLiteral(".png"));
    QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    // A missing PNG loads as an empty image and also returns "size".
    if (page.size() != QSize(600, 400))
        return "size";
    std::string shown;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            shown += inked(page, 30 + column * 180 + 75, 30 + row * 190 + 75) ? '#' : '-';
    return shown;
}

} // namespace

// The vector PDF from the command line: the crossed-out labels left out; a picture that cannot be
// decoded is said on stderr and its place left empty, the rest written.
TEST(KlmrExport, VectorPdfLeavesOutCrossedCardsAndWarnsOfABrokenPicture) {
    Files files;
    const QString pdf = files.dir.filePath("labels.pdf");
    const KlmrRun run = klmr({"export", files.labels, pdf, "--areas", "x    x"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Export to .pdf reports only the format, with no pixel size.
    EXPECT_EQ(run.out, pdf + ": PDF\n");
    // The first and last labels are left out, as "x    x" asks.
    EXPECT_EQ(labelsShownInPdf(pdf), "-####-");

    ItemList broken = outputtest::pixelPage(designIllustrations, {{textPaperWidth, "400"}, {textPaperHeight, "300"}});
    itemRec_t* source = createItem(broken, ikPicture);
    // The picture's id 9 is the one the clip below refers to through its last argument.
    source->body.pictureId = 9;
    // The warning checked below expects these bytes not to decode as a picture.
    source->stream = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>(64, 0x5A));
    // The point checked as empty, (110, 85), is the middle of 20..200 by 20..150.
    itemRec_t& clip = rendertest::addClip(broken, {20, 20}, {200, 150}, 0, 0.0, 9);
    clip.body.srcX2 = clip.body.srcY2 = 100;
    // The block's centre (300, 100) shows that the rest of the page is still drawn.
    outputtest::addBlock(broken, 250, 50, 350, 150);
    const QString brokenFile = files.dir.filePath("broken.klmr");
    ASSERT_TRUE(writeDocument(brokenFile.toStdString(), broken).ok());
    const QString brokenPdf = files.dir.filePath("broken.pdf");
    const KlmrRun warned = klmr({"export", brokenFile, brokenPdf});
    // An undecodable picture is a warning on stderr, not a failure.
    ASSERT_EQ(warned.status, 0) << warned.err.toStdString();
    EXPECT_TRUE(warned.err.contains("A picture could not be decoded")) << warned.err.toStdString();
    QProcess::execute("pdftoppm", {"-r", "96", "-png", "-singlefile", brokenPdf, files.dir.filePath("broken")});
    const QImage brokenPage(files.dir.filePath("broken.png"));
    ASSERT_EQ(brokenPage.size(), QSize(400, 300));
    EXPECT_FALSE(inked(brokenPage, 110, 85)) << "the picture's place is empty";
    EXPECT_TRUE(inked(brokenPage, 300, 100)) << "the rest is drawn";
}

// Damaged card sheets once made the vector PDF allocate until it failed (a negative column gap on
// 100,000 x 100,000 cards) or loop for ever (2^31 x 2^31 cards of no size). A step of zero or less is
// one place along its axis, and cards off the page are never visited.
TEST(KlmrExport, VectorPdfOfADamagedCardSheetEndsAtOnce) {
    Files files;
    struct Case {
        const char* name;
        void (*damage)(HeaderBody&);
        // The same six-character form that labelsShownInPdf returns.
        const char* shown; // the six label places, row by row
    };
    const Case cases[] = {
        {"negative column gap",
         [](HeaderBody& h) {
             h.pageCount1 = h.pageCount2 = 100000;
             // With the column step at zero or less, each row has one place, so only column 0 of
             // each row is drawn: "#--#--".
             h.pageValue[9] = -200;
         },
         "#--#--"},
        {"cards of no size",
         [](HeaderBody& h) {
             // The cards have no size, so nothing is drawn, and the export must still end.
             h.pageCount1 = h.pageCount2 = INT32_MAX;
             h.pageValue[2] = h.pageValue[3] = h.pageValue[8] = h.pageValue[9] = 0;
         },
         "------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemList sheet = outputtest::labelSheet();
        // The header is damaged in memory before writing, so the binary reads the damaged values
        // from the file.
        c.damage(sheet.header()->header);
        const QString file = files.dir.filePath("damaged.klmr"), pdf = files.dir.filePath("damaged.pdf");
        ASSERT_TRUE(writeDocument(file.toStdString(), sheet).ok());
        const KlmrRun run = klmr({"export", file, pdf});
        // A damaged sheet is still exported with status 0.
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(labelsShownInPdf(pdf), c.shown);
    }
}

// render used to end in silence, and --areas on a design without cards was dropped without a word.
TEST(KlmrOutput, EveryCommandSaysWhatItDid) {
    Files files;
    const QString page = files.dir.filePath("page.klmr");
    ItemList illustration = testdocs::documentWithEveryKind(false);
    ASSERT_TRUE(writeDocument(page.toStdString(), illustration).ok());
    const QString png = files.dir.filePath("page.png");
    KlmrRun run = klmr({"render", page, png, "--zoom", "0.5"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // render reports the output's pixel size and the zoom used.
    EXPECT_EQ(run.out.toStdString(), (png + ": 397 x 561 PNG at zoom 0.5\n").toStdString());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    const QString pdf = files.dir.filePath("page.pdf");
    run = klmr({"print", page, "--pdf", pdf, "--areas", "x", "--dpi", "36"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The warning is the whole of stderr, yet the PDF is still written and stdout has its single
    // report line.
    EXPECT_EQ(run.err, "klmr print: " + page + ": --areas is ignored: this design is not a sheet of cards.\n");
    EXPECT_EQ(run.out.count('\n'), 1) << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// A screen of ratio 2 at zoom 1 is the canvas at zoom 2, pixel for pixel, in tiles of 1600 logical
// pixels; Smooth Screen draws the same page with its edges smoothed.
TEST(KlmrOutput, RenderAtAPixelRatioAndSmooth) {
    Files files;
    const QString page = files.dir.filePath("page.klmr");
    ItemList illustration = testdocs::documentWithEveryKind(false);
    ASSERT_TRUE(writeDocument(page.toStdString(), illustration).ok());
    const QString atRatio = files.dir.filePath("ratio.png"), atZoom = files.dir.filePath("zoom.png");
    const QString smooth = files.dir.filePath("smooth.png");
    KlmrRun run = klmr({"render", page, atRatio, "--zoom", "1", "--ratio", "2"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Ratio 2 at zoom 1 is reported as zoom 2.
    EXPECT_EQ(run.out.toStdString(), (atRatio + ": 1587 x 2245 PNG at zoom 2\n").toStdString());
    ASSERT_EQ(klmr({"render", page, atZoom, "--zoom", "2"}).status, 0);
    ASSERT_EQ(klmr({"render", page, smooth, "--zoom", "1", "--ratio", "2", "--smooth-screen"}).status, 0);
    const QImage sharp(atRatio), plain(atZoom), smoothed(smooth);
    // The zoom-2 render is only 1600 pixels high against 2245 for the ratio render.
    ASSERT_EQ(plain.size(), QSize(1587, 1600));
    // The ratio render, cut to the zoom render's size, must match it pixel for pixel.
    EXPECT_EQ(sharp.copy(QRect(QPoint(), plain.size())), plain);
    ASSERT_EQ(smoothed.size(), sharp.size());
    // Smoothing blends the edges (many pixels between the exact ones) and keeps the flat areas as
    // they are (most pixels).
    int changed = 0, sampled = 0;
    // Every second pixel in each direction, which is a quarter of the image.
    for (int y = 0; y < sharp.height(); y += 2)
        for (int x = 0; x < sharp.width(); x += 2, ++sampled)
            changed += sharp.pixel(x, y) != smoothed.pixel(x, y);
    // Smoothing must change more than 1000 sampled pixels but under a quarter of the sample.
    EXPECT_GT(changed, 1000);
    EXPECT_LT(changed, sampled / 4);
}

// Status 2 is expected for a malformed command line (usage) and 1 for a refused value or file.
// Every case must write exactly one line to stderr.
TEST(KlmrOutput, BadArgumentsAndFilesGetOneClearLine) {
    Files files;
    const QString missing = files.dir.filePath("missing.klmr");
    const QString noFolder = files.dir.filePath("no-such-folder/out");
    const QString pdf = files.dir.filePath("out.pdf");
    const QString empty = files.dir.filePath("empty.klmr");
    const QString text = files.dir.filePath("notes.klmr");
    const QString pipe = files.dir.filePath("pipe.klmr");
    // The temporary QFile creates an empty file and closes it at once.
    QFile(empty).open(QIODevice::WriteOnly);
    QFile notes(text);
    notes.open(QIODevice::WriteOnly);
    // 1000 bytes of text that are no document.
    notes.write(QByteArray(1000, 'a'));
    notes.close();
    // A named pipe. The tool must refuse it rather than block reading it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString picture = files.dir.filePath("picture");
    struct Case {
        QStringList args;
        int status;
        const char* fragment;
    };
    const Case cases[] = {
        // A name the tool cannot write used to get a JPEG; files that are no documents gave a blank
        // picture with status 0, and a pipe blocked for ever.
        {{"export", files.postcards, picture + ".gif"},
         1,
         "Cannot write this type of picture. The file name must end in one of: .jpg, .jpeg, .bmp, .ico, .png, "
         ".pdf\n"},
        {{"export", files.postcards, picture + ".pdf", "--smooth"}, 2, "usage: klmr export"},
        {{"export", files.postcards, picture + ".pdf", "--card"}, 2, "usage: klmr export"},
        {{"export", files.postcards, picture + ".png", "--dpi"}, 2, "usage: klmr export"},
        {{"export", files.postcards, picture + ".png", "--dpi", "71"}, 1, "from 72 to 1200"},
        {{"export", files.postcards, picture + ".png", "--dpi", "1201"}, 1, "from 72 to 1200"},
        {{"export", files.postcards, picture + ".png", "--dpi", "3e2"}, 1, "from 72 to 1200"},
        {{"export", files.illustration, picture + ".png", "--card"}, 1, "not a card design"},
        {{"export", files.postcards, picture + ".jpg", "--areas", "x"}, 2, "usage: klmr export"},
        {{"export", files.postcards, picture + ".pdf", "--areas"}, 2, "usage: klmr export"},
        {{"export", files.postcards, noFolder + ".pdf"}, 1, "The PDF file could not be written."},
        {{"export", empty, picture + ".jpg"}, 1, "empty.klmr: Not a valid Kelmora file.\n"},
        {{"render", empty, picture + ".png"}, 1, "empty.klmr: Not a valid Kelmora file.\n"},
        {{"render", files.illustration, picture + ".png", "--ratio", "0.5"}, 1, "pixel ratio must be a number from 1 to 8"},
        {{"render", files.illustration, picture + ".png", "--ratio", "9"}, 1, "pixel ratio must be a number from 1 to 8"},
        {{"render", files.illustration, picture + ".png", "--ratio", "2x"}, 1, "pixel ratio must be a number from 1 to 8"},
        {{"render", files.illustration, picture + ".png", "--ratio"}, 1, "usage: klmr render"},
        {{"print", text, "--pdf", pdf, "--force"}, 1, "notes.klmr: Not a valid Kelmora file.\n"},
        {{"export", "/dev/null", picture + ".bmp"}, 1, "Not a file that can be opened"},
        {{"render", pipe, picture + ".png"}, 1, "Not a file that can be opened"},
        {{"export"}, 2, "usage: klmr export FILE OUT"},
        {{"export", files.postcards}, 2, "usage: klmr export"},
        {{"export", files.postcards, "a.jpg", "--sharp"}, 2, "usage: klmr export"},
        {{"export", missing, "a.jpg"}, 1, "Cannot find the file."},
        {{"export", files.dir.path(), "a.jpg"}, 1, "Cannot read the file."},
        {{"export", files.postcards, noFolder + ".jpg"}, 1, "Cannot write the file."},
        {{"print", files.postcards}, 1, "--pdf OUT.pdf"},
        {{"print", files.postcards, "--pdf"}, 2, "usage: klmr print"},
        {{"print", files.postcards, "--pdf", pdf, "--areas"}, 2, "usage: klmr print"},
        {{"print", "--pdf", pdf}, 2, "usage: klmr print"},
        {{"print", files.postcards, "--pdf", pdf, "--dpi", "0"}, 1, "The resolution must be"},
        {{"print", files.postcards, "--pdf", pdf, "--dpi", "3000"}, 1, "The resolution must be"},
        {{"print", files.postcards, "--pdf", pdf, "--dpi", "72.5"}, 1, "The resolution must be"},
        {{"print", files.postcards, "--pdf", pdf, "--copies", "0"}, 1, "The number of copies must be"},
        {{"print", files.postcards, "--pdf", pdf, "--copies", "-2"}, 1, "The number of copies must be"},
        {{"print", missing, "--pdf", pdf}, 1, "Cannot find the file."},
        {{"print", files.postcards, "--pdf", noFolder + ".pdf"},
         1,
         "The printer did not start the document."},
    };
    // The arguments are joined into one string for the failure messages.
    for (const Case& c : cases) {
        const std::string args = c.args.join(' ').toStdString();
        const KlmrRun run = klmr(c.args);
        EXPECT_EQ(run.status, c.status) << args << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.fragment))) << args << "\n" << run.err.toStdString();
        // Exactly one newline: one line, with nothing before or after it.
        EXPECT_EQ(run.err.count('\n'), 1) << args << "\n" << run.err.toStdString();
    }
    // Several print cases name this PDF, and every one of them must be refused before writing.
    EXPECT_FALSE(QFile::exists(pdf)) << "no PDF from a refused command";
    EXPECT_TRUE(QDir(files.dir.path()).entryList({"picture*"}).isEmpty()) << "no picture from a refused command";
    // No command may create the missing folder it was asked to write into.
    EXPECT_FALSE(QDir(files.dir.path()).exists("no-such-folder"));
}
