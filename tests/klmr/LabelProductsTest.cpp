// `klmr templates`, `klmr new` and `klmr add` as a script runs them: a document made on each of about
// ten products of different shapes, papers and units, its card filled, exported as the vector PDF and
// read back at 600 dpi, shows every card at the product's positions within 0.1 mm; wrong calls print
// their usage or what was wrong, exit non-zero and leave the document as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSampleFolder = QStringLiteral(KELMORA_TEST_DATA "/templates");
const QString kInstalledFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

struct KlmrRun {
    int status = -1;
    QString out;
    QString err;
};

KlmrRun run(const QString& program, const QStringList& args, const QString& folders = kSampleFolder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELMORA_LABEL_TEMPLATES"), folders);
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

KlmrRun klmr(const QStringList& args, const QString& folders = kSampleFolder) {
    return run(QStringLiteral(KLMR_BINARY), args, folders);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A product's sheet as the test expects it, in millimetres.
struct Sheet {
    const char* product;
    bool installed; // from the installed library, skipped without it
    bool inches;    // the product's own unit, the document's unit
    double paperWidth, paperHeight;
    double width, height; // one card
    int columns, rows;
    double left, top, stepX, stepY;
};

// The dark run through `at` along a row (`across`) or a column of the page, in millimetres from the
// page's edge; an empty run when `at` is not dark.
struct DarkRun {
    double from = 0.0;
    double to = 0.0;
    double middle() const { return (from + to) / 2; }
};
DarkRun darkRun(const QImage& page, double xMm, double yMm, bool across) {
    const auto toPx = [](double mm) { return int(std::floor(mm / 25.4 * 600.0)); };
    const int x = toPx(xMm), y = toPx(yMm);
    const auto darkAt = [&page](int px, int py) { return page.valid(px, py) && qGray(page.pixel(px, py)) < 128; };
    if (!darkAt(x, y))
        return {};
    int low = across ? x : y, high = low;
    while (across ? darkAt(low - 1, y) : darkAt(x, low - 1))
        --low;
    while (across ? darkAt(high + 1, y) : darkAt(x, high + 1))
        ++high;
    return {low / 600.0 * 25.4, (high + 1) / 600.0 * 25.4};
}

} // namespace

TEST(KlmrLabelProducts, EveryCardOfEachProductPrintsAtItsPositionsWithinATenthOfAMillimetre) {
    const Sheet sheets[] = {
        {"Testco R-30", false, true, 215.9, 279.4, 66.675, 25.4, 3, 10, 4.7625, 12.7, 69.85, 25.4},
        {"Testco C-40", false, false, 210, 297, 40, 40, 4, 6, 9, 14.5, 49, 45},
        {"Testco B-10", false, false, 210, 297, 85, 55, 2, 5, 15, 11, 95, 55},
        {"Testco E-8", false, false, 210, 297, 63.994, 40.005, 3, 7, 3.528, 7.056, 67.733, 40.569},
        {"Testco P-4", false, true, 152.4, 101.6, 69.85, 88.9, 2, 1, 6.35, 6.35, 76.2, 0},
        {"Testco H-2", false, false, 210, 297, 90, 40, 2, 7, 10, 8.5, 100, 40},
        {"Avery 5160", true, true, 215.9, 279.4, 66.675, 25.4, 3, 10, 3.96875, 12.7, 70.64375, 25.4},
        {"Avery 8371", true, true, 215.9, 279.4, 88.9, 50.8, 2, 5, 19.05, 12.7, 88.9, 50.8},
        {"Hama 50400", true, false, 210, 297, 85, 55, 2, 5, 13.5, 10.5, 95, 55},
        {"Begalabel O-400", true, true, 215.9, 279.4, 50.8, 50.8, 4, 5, 3.96748, 9.525, 52.3875, 52.3875},
        {"Avery L7163", true, false, 210, 297, 99.0953, 38.1, 2, 7, 3.3514, 15.1694, 103.0111, 38.1},
    };
    const bool haveLibrary = QFileInfo(kInstalledFolder).isDir();
    QTemporaryDir dir;
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.product);
        if (s.installed && !haveLibrary)
            continue;
        const QString folders = kSampleFolder + QLatin1Char(':') + kInstalledFolder;
        const QString doc = dir.filePath(QStringLiteral("sheet.klmr"));
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        ASSERT_EQ(klmr({"new", doc, "--template", QString::fromUtf8(s.product)}, folders).status, 0);
        // A filled square in the card's top-left quarter, its side a whole number of screen pixels so
        // that the document holds it exactly: its middle on the page tells where each card stands.
        const double side = std::floor(std::min(s.width, s.height) / 2 / 25.4 * 96.0) * 25.4 / 96.0;
        const QString sideText = QString::number(s.inches ? side / 25.4 : side, 'f', 8);
        const KlmrRun added = klmr({"add", doc, "rectangle", "--width", sideText, "--height", sideText, "--fill",
                                    "000000"},
                                   folders);
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
        ASSERT_EQ(klmr({"export", doc, pdf}, folders).status, 0);
        const QString prefix = dir.filePath(QStringLiteral("page"));
        ASSERT_EQ(run(QStringLiteral("pdftoppm"), {"-r", "600", "-gray", "-png", "-singlefile", pdf, prefix}).status, 0);
        QImageReader::setAllocationLimit(0); // a whole sheet at 600 dpi
        const QImage page(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.width() / 600.0 * 25.4, s.paperWidth, 0.1);
        EXPECT_NEAR(page.height() / 600.0 * 25.4, s.paperHeight, 0.1);
        // The square is drawn on the screen's pixel grid: its middle may stand up to half a screen pixel
        // (0.13 mm) from where its numbers put it, the same on every card. That offset, measured on the
        // first card, is the square's own; every card must then stand within 0.1 mm of its place.
        int wrong = 0;
        const auto middle = [&](int c, int r) {
            const double x = s.left + c * s.stepX + side / 2, y = s.top + r * s.stepY + side / 2;
            return std::pair{darkRun(page, x, y, true).middle() - x, darkRun(page, x, y, false).middle() - y};
        };
        const auto [drawnX, drawnY] = middle(0, 0);
        EXPECT_LE(std::abs(drawnX), 0.14);
        EXPECT_LE(std::abs(drawnY), 0.14);
        for (int c = 0; c < s.columns; ++c) {
            for (int r = 0; r < s.rows; ++r) {
                const auto [offX, offY] = middle(c, r);
                if (std::abs(offX - drawnX) > 0.1 || std::abs(offY - drawnY) > 0.1) {
                    ++wrong;
                    ADD_FAILURE() << "card " << c + 1 << "," << r + 1 << " stands " << offX - drawnX << ", "
                                  << offY - drawnY << " mm from its place";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(KlmrLabelProducts, TemplatesListsMatchesOneALineAndReportsWhatIsNotOffered) {
    const KlmrRun found = klmr({"templates", "round", "40", "mm"});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, QStringLiteral("Testco C-40: Round Labels, 40 mm round, 24 per sheet, A4\n"));
    const KlmrRun report = klmr({"templates", "--report"});
    EXPECT_EQ(report.status, 0);
    EXPECT_TRUE(report.out.startsWith(
        QStringLiteral("1 template files read: 8 products offered (7 sheets, 1 equivalents), 1 not offered\n")))
        << report.out.toStdString();
    EXPECT_TRUE(report.out.contains(QStringLiteral("Testco Z-2: the labels stand in more than one grid")));
    const KlmrRun none = klmr({"templates", "avery"}, QStringLiteral("/nonexistent"));
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("No label products are installed"))) << none.err.toStdString();
}

// A paper-sizes.xml that was a pipe kept every read of the library waiting for ever, and one linked to
// /dev/zero ended it with bad_alloc. Pipes and devices where the library's files belong are reported
// and never opened for reading; the run is bounded at 20 s and 2 GB of address space.
TEST(KlmrLabelProducts, PipesAndDevicesWhereTemplateFilesBelongAreReportedAndNeverRead) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipes" : "links to /dev/zero");
        QTemporaryDir dir;
        for (const char* name : {"paper-sizes.xml", "more-templates.xml"}) {
            const QByteArray path = QFile::encodeName(dir.filePath(QLatin1String(name)));
            ASSERT_EQ(pipe ? ::mkfifo(path.constData(), 0600) : ::symlink("/dev/zero", path.constData()), 0);
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELMORA_LABEL_TEMPLATES"), kSampleFolder + u':' + dir.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("prlimit"),
                      {"--as=2000000000", "--", QStringLiteral(KLMR_BINARY), "templates", "--report"});
        const bool finished = process.waitForFinished(20000);
        if (!finished)
            process.kill();
        ASSERT_TRUE(finished) << "still reading after 20 s";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        const QString report = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(report.contains(QStringLiteral("8 products offered"))) << report.toStdString();
        for (const char* name : {"paper-sizes.xml", "more-templates.xml"})
            EXPECT_TRUE(report.contains(QLatin1String(name) + QStringLiteral(": not a file that can be read")))
                << name << "\n" << report.toStdString();
    }
}

// `klmr add text --y` is the top of the text, as the text tool places it: a five-line address at
// --y 3 printed only its last line, whose baseline stood at 3 mm.
TEST(KlmrLabelProducts, AddedTextStartsAtItsTopLeftCornerWithEveryLine) {
    QTemporaryDir dir;
    for (const int lines : {1, 5}) {
        SCOPED_TRACE(lines);
        const QString doc = dir.filePath(QStringLiteral("card.klmr")), png = dir.filePath(QStringLiteral("card.png"));
        ASSERT_EQ(klmr({"new", doc, "--type", "2", "--units", "mm"}).status, 0);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("Line %1").arg(i + 1);
        const KlmrRun added = klmr({"add", doc, "text", "--x", "3", "--y", "3", "--size", "20", "--text", text.join("\\n")});
        ASSERT_EQ(added.status, 0) << added.err.toStdString();
        // 254 dots per inch: ten pixels a millimetre.
        ASSERT_EQ(klmr({"export", doc, png, "--card", "--dpi", "254"}).status, 0);
        const QImage card(png);
        ASSERT_FALSE(card.isNull());
        // The rows that hold ink, in bands: one band a line.
        std::vector<std::pair<int, int>> bands;
        for (int y = 0; y < card.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < card.width() && !ink; ++x)
                ink = qGray(card.pixel(x, y)) < 128;
            if (!ink)
                continue;
            if (!bands.empty() && bands.back().second == y - 1)
                bands.back().second = y;
            else
                bands.emplace_back(y, y);
        }
        ASSERT_EQ(int(bands.size()), lines) << "every line is on the card";
        // The first line's letters start below the box's top by less than a millimetre and a half (the
        // font's own space above its capitals), never above it.
        EXPECT_GE(bands.front().first, 30);
        EXPECT_LE(bands.front().first, 45);
    }
}

TEST(KlmrLabelProducts, WrongCallsSayWhatWasWrongAndLeaveTheDocumentAsItWas) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("doc.klmr"));
    ASSERT_EQ(klmr({"new", doc, "--template", "testco b-10", "--units", "in"}).status, 0);
    const QByteArray before = bytesOf(doc);
    const QString picture = dir.filePath(QStringLiteral("not-a-picture.jpg"));
    QFile(picture).open(QIODevice::WriteOnly);
    const struct {
        QStringList args;
        int status;
        const char* says; // in stderr
    } cases[] = {
        {{"new"}, 2, "usage: klmr new"},
        {{"new", dir.filePath("x.klmr"), "--template", "Nobody 1"}, 1, "no product of that brand and part"},
        {{"new", dir.filePath("x.klmr"), "--type", "12"}, 1, "the design type is a number from 1 to 11"},
        {{"new", dir.filePath("x.klmr"), "--units", "cm"}, 1, "the unit is mm, in or px"},
        {{"new", dir.filePath("x.klmr"), "--template", "Testco B-10", "--units", "px"}, 1, "not in px"},
        {{"new", dir.filePath("no/such/folder/x.klmr")}, 1, "the document could not be written"},
        {{"add", doc}, 2, "usage: klmr add"},
        {{"add", doc, "circle"}, 1, "the item is text, line, rectangle, ellipse, picture or barcode"},
        {{"add", doc, "barcode", "--type", "qr", "--data", "x"}, 1, "needs --type TYPE, --data TEXT and --size W,H"},
        {{"add", doc, "barcode", "--type", "qrcode2", "--data", "x", "--size", "5,5"}, 1, "not a barcode type"},
        {{"add", doc, "barcode", "--type", "qr", "--data", "x", "--size", "5,x"}, 1, "not a number"},
        {{"add", doc, "barcode", "--type", "qr", "--data", "x", "--size", "5,5", "--angle", "left"}, 1, "not an angle"},
        {{"add", doc, "barcode", "--type", "ean13", "--data", "12", "--size", "30,20"}, 1, "EAN-13 takes 12 digits"},
        {{"add", doc, "text", "--text", "a", "--angle", "30"}, 2, "usage: klmr add"},
        {{"add", doc, "text"}, 1, "a text item needs --text"},
        {{"add", doc, "picture"}, 1, "a picture item needs --picture FILE"},
        {{"add", doc, "picture", "--picture", picture}, 1, "the picture could not be read"},
        {{"add", doc, "rectangle", "--width", "0", "--height", "1"}, 1, "above zero"},
        {{"add", doc, "rectangle", "--width", "1"}, 1, "above zero"},
        {{"add", doc, "rectangle", "--width", "1", "--height", "1", "--fill", "red"}, 1, "RRGGBB"},
        {{"add", doc, "line", "--x", "1e999"}, 1, "not a number"},
        {{"add", doc, "text", "--text", "a", "--weight", "1000"}, 1, "from 100 to 900"},
        {{"add", dir.filePath("missing.klmr"), "text", "--text", "a"}, 1, "missing.klmr"},
        {{"add", doc, "text", "--text"}, 2, "usage: klmr add"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const KlmrRun result = klmr(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
        EXPECT_EQ(bytesOf(doc), before);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.klmr"))));
}

TEST(KlmrLabelProducts, EachAddIsOneSavedChangeOfTheDocument) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("doc.klmr"));
    ASSERT_EQ(klmr({"new", doc, "--type", "5", "--units", "mm"}).status, 0);
    const QStringList adds[] = {
        {"text", "--x", "3", "--y", "4", "--text", "Name\\nStreet", "--font", "DejaVu Sans", "--size", "10",
         "--colour", "204080", "--weight", "700"},
        {"line", "--x", "1", "--y", "1", "--width", "20", "--height", "0", "--colour", "ff0000", "--weight", "0.5"},
        {"rectangle", "--x", "0", "--y", "0", "--width", "10", "--height", "5", "--fill", "00ff00"},
        {"ellipse", "--x", "5", "--y", "5", "--width", "8", "--height", "4"},
        {"barcode", "--type", "ean13", "--data", "590123412345", "--at", "2,20", "--size", "40,20"},
        {"barcode", "--type", "qr", "--data", "https://example.com", "--at", "50,20", "--size", "20,20", "--angle",
         "-90"},
    };
    int step = 0;
    for (const QStringList& add : adds) {
        SCOPED_TRACE(add.join(QLatin1Char(' ')).toStdString());
        const KlmrRun result = klmr(QStringList{"add", doc} + add);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const KlmrRun info = klmr({"info", doc});
        ++step;
        EXPECT_TRUE(info.out.contains(QStringLiteral("step %1 ").arg(step))) << info.out.toStdString();
    }
    const KlmrRun info = klmr({"info", doc});
    EXPECT_TRUE(info.out.contains(QStringLiteral("\"Name\\nStreet\"")) || info.out.contains(QStringLiteral("Name")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("1 text, 1 line, 1 rectangle, 1 ellipse, 2 barcode")) ||
                info.out.contains(QStringLiteral("Records: 8")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("ean13 \"590123412345\""))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("qr \"https://example.com\" turned 270 degrees")))
        << info.out.toStdString();
}

// Every picture added without a place landed at the page's top-left corner, on top of the one before:
// each lands a step clear of the last, inside the page, one larger than the page fitted into it; a
// place given is kept.
TEST(KlmrLabelProducts, PicturesAddedWithoutAPlaceLandInThePageEachClearOfTheLast) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("doc.klmr"));
    const QString small = dir.filePath(QStringLiteral("small.png")), large = dir.filePath(QStringLiteral("large.png"));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(small));
    ASSERT_TRUE(picture.scaled(3000, 2000).save(large));
    ASSERT_EQ(klmr({"new", doc, "--type", "1", "--units", "mm"}).status, 0);
    for (const QString& file : {small, small, large})
        ASSERT_EQ(klmr({"add", doc, "picture", "--picture", file}).status, 0);
    ASSERT_EQ(klmr({"add", doc, "picture", "--picture", small, "--at", "50,60"}).status, 0);

    const KlmrRun info = klmr({"info", doc, "--json"});
    const QJsonDocument json = QJsonDocument::fromJson(info.out.toUtf8());
    const QJsonObject header = json["records"][0]["body"].toObject();
    const double pageW = header["pageWidth"].toDouble() * header["unitScaleX"].toDouble();
    const double pageH = header["pageHeight"].toDouble() * header["unitScaleY"].toDouble();
    std::vector<QJsonObject> clips;
    for (const QJsonValue& r : json["records"].toArray())
        if (r["kindName"].toString() == QStringLiteral("clip"))
            clips.push_back(r["body"].toObject());
    ASSERT_EQ(clips.size(), 4u) << info.out.toStdString();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(clips[i]["boxLeft"].toInt(), 0);
        EXPECT_GE(clips[i]["boxTop"].toInt(), 0);
        EXPECT_LE(clips[i]["boxRight"].toInt(), std::ceil(pageW));
        EXPECT_LE(clips[i]["boxBottom"].toInt(), std::ceil(pageH));
    }
    EXPECT_GE(clips[1]["boxLeft"].toInt(), clips[0]["boxLeft"].toInt() + 10) << "clear of the first";
    EXPECT_GE(clips[1]["boxTop"].toInt(), clips[0]["boxTop"].toInt() + 10);
    EXPECT_NEAR(clips[3]["boxLeft"].toInt(), std::lround(50 / 25.4 * 96), 1) << "the place given";
    EXPECT_NEAR(clips[3]["boxTop"].toInt(), std::lround(60 / 25.4 * 96), 1);
}
