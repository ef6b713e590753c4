/*
 * Builds a new collage document from photo files named on the command line. runCollage parses the
 * output name, the photos and the options, then resolves the page size through pageSize and
 * length, and refuses bad input before any photo is read. It then starts the application object,
 * reads the photos and creates a fresh illustrations document sized to the page. It lays the
 * photos out from a seed and inserts them. Photos that cannot be read or inserted are reported and
 * left out; the run fails only when no photo reads, nothing fits, or the document cannot be
 * written.
 */
#include "klmr/CollageCommand.h"

#include "collage/CollageDocument.h"
#include "core/DocumentFile.h"
#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "klmr/TemplatesCommand.h"
#include "resources/StringTable.h"

#include <QPageSize>
#include <QString>

#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

namespace kelmora::klmr {

namespace {

constexpr char kCommand[] = "collage";

// The optional fields stay empty until given, so their defaults are computed after parsing in
// whatever unit --units chose, wherever it appears among the arguments.
struct Options {
    std::string out;
    QStringList photos;
    std::string page = "A4";
    std::int32_t unit = unitMillimeters;
    std::optional<double> spacing, margin, corners;
    std::optional<std::uint32_t> seed;
};

// Accepts a finite decimal that is not negative, after trimming blanks. Zero passes here, so a
// caller that needs a positive value checks for it itself; "-1" and text that is not a number give
// nothing.
std::optional<double> length(const std::string& text) {
    bool ok = false;
    const double value = QString::fromStdString(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0.0 ? std::optional<double>(value) : std::nullopt;
}

// The page's width and height in `unit`: a paper name (A4, A3, A5, Letter, Legal) or W x H.
std::optional<QSizeF> pageSize(const std::string& text, std::int32_t unit) {
    const QString page = QString::fromStdString(text).trimmed();
    // Paper names are matched without regard to case, so "a4", "A4" and "Letter" all work.
    for (const auto& [name, id] : {std::pair{"a4", QPageSize::A4}, std::pair{"a3", QPageSize::A3},
                                   std::pair{"a5", QPageSize::A5}, std::pair{"letter", QPageSize::Letter},
                                   std::pair{"legal", QPageSize::Legal}}) {
        if (page.compare(QLatin1String(name), Qt::CaseInsensitive) != 0)
            continue;
        // Qt gives the named paper in millimetres; it is converted at 25.4 mm per inch, and for
        // pixels at 96 per inch. A4's 210 mm width becomes about 8.27 in or about 793.7 px, and
        // any other unit keeps millimetres.
        const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
        if (unit == unitInches)
            return mm / 25.4;
        if (unit == unitPixels)
            return mm / 25.4 * 96.0;
        return mm;
    }
    // Otherwise the text must be "W x H" with the x in either case, as in "100x150" or "100 X 150"
    // (length trims the blanks around each side). "100x" splits into "100" and an empty side that
    // length refuses, and "1x2x3" has three parts. Custom sizes are taken as already in the chosen
    // unit.
    const QStringList sides = page.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (sides.size() != 2)
        return std::nullopt;
    const auto width = length(sides[0].toStdString()), height = length(sides[1].toStdString());
    if (!width || !height || *width <= 0.0 || *height <= 0.0)
        return std::nullopt;
    return QSizeF(*width, *height);
}

} // namespace

int runCollage(const std::vector<std::string>& args) {
    Options o;
    // Options and their values may come in any order. The first argument that is not an option is
    // the output and every later one is a photo. A valued option with no value after it, or any
    // other argument starting with '-', prints the usage and returns 2.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--page" || arg == "--units" || arg == "--spacing" || arg == "--margin" || arg == "--corners" ||
            arg == "--seed") {
            if (i + 1 == args.size())
                return printCommandUsage(kCommand), 2;
            const std::string& value = args[++i];
            if (arg == "--page") {
                o.page = value;
            } else if (arg == "--units") {
                const auto unit = unitNamed(value);
                if (!unit)
                    return fail(kCommand, value, str(Str::KlmrBadUnits));
                o.unit = *unit;
            } else if (arg == "--seed") {
                // Seeds are limited to the non-negative int range, the same range the mask below
                // gives a random seed, so any seed printed in the summary can be passed back to
                // reproduce the layout.
                const auto seed = wholeNumber(value, 0, 2147483647);
                if (!seed)
                    return fail(kCommand, value, str(Str::KlmrBadNumber));
                o.seed = std::uint32_t(*seed);
            } else {
                const auto value_ = length(value);
                if (!value_)
                    return fail(kCommand, value, str(Str::KlmrBadNumber));
                (arg == "--spacing" ? o.spacing : arg == "--margin" ? o.margin : o.corners) = *value_;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return printCommandUsage(kCommand), 2;
        } else if (o.out.empty()) {
            o.out = arg;
        } else {
            o.photos << QString::fromStdString(arg);
        }
    }
    // Both an output name and at least one photo are required.
    if (o.out.empty() || o.photos.isEmpty())
        return printCommandUsage(kCommand), 2;
    const std::optional<QSizeF> page = pageSize(o.page, o.unit);
    if (!page)
        return fail(kCommand, o.page, str(Str::CollageBadPage));
    // The output name is checked before any photo is decoded, so a bad name fails at once.
    if (!outputName(kCommand, o.out))
        return 1;

    // The result is held to the end of the function so that the application object outlives
    // reading and insertion; startGui returns null when one already runs.
    const auto gui = startGui(); // picture decoding
    const CollagePhotos read = readCollagePhotos(collageFiles(o.photos));
    for (const QString& name : read.unreadable)
        std::fprintf(stderr, "klmr collage: %s: %s\n", name.toUtf8().constData(),
                     std::string(str(Str::CollageLeftOut)).c_str());
    // Every photo was unreadable, so the failure line has no WHAT part.
    if (read.photos.empty())
        return fail(kCommand, "", str(Str::CollageNoPhotos));

    // The callback sets the illustrations design's sheet from the parsed page. The sizes are
    // written as text with up to 8 significant digits, and landscape is chosen only when the width
    // exceeds the height, so a square page stays portrait.
    ItemList document = freshDocument(designIllustrations, [&](currentState_t& settings) {
        applyUnits(settings, o.unit);
        pageset_t& setup = settings.pageSets[designIllustrations - 1];
        setup.MeasuringUnit = o.unit;
        setup.Orientation = page->width() > page->height() ? orientationLandscape : orientationPortrait;
        miry_t& record = setup.unitRecord(o.unit);
        record.text(textPaperWidth) = QString::number(page->width(), 'g', 8);
        record.text(textPaperHeight) = QString::number(page->height(), 'g', 8);
    });
    // Defaults of 3 mm between the photos and 5 mm around them, in the document's unit.
    const double perMm = unitsPerMm(o.unit);
    CollageStyle style;
    style.spacing = o.spacing.value_or(3.0 * perMm);
    style.margin = o.margin.value_or(5.0 * perMm);
    style.cornerRadius = o.corners.value_or(0.0);
    // A random seed is masked into the same range that --seed accepts.
    const std::uint32_t seed = o.seed.value_or(std::random_device{}() & 0x7FFFFFFF);
    const CollageRequest request = collageRequest(document, read.photos, style, seed, 0);
    const CollageLayout layout = arrangeCollage(request);
    // An empty layout means the photos could not be placed on the page with this spacing and
    // margin, so the failure names the page.
    if (layout.empty())
        return fail(kCommand, o.page, str(Str::CollageNoRoom));
    // Photos that insertCollage could not place come back by name and are reported like unreadable
    // ones, without failing the run.
    const QStringList failed = insertCollage(document, read.photos, layout, style);
    for (const QString& name : failed)
        std::fprintf(stderr, "klmr collage: %s: %s\n", name.toUtf8().constData(),
                     std::string(str(Str::CollageLeftOut)).c_str());
    const WriteResult written = writeDocument(o.out, document);
    if (!written.ok())
        return fail(kCommand, o.out, std::string(str(Str::KlmrDocumentNotWritten)) +
                                         (written.error.empty() ? "" : ": " + written.error));
    // The count is the photos read minus those that failed. For example, 5 read with 1 failed in
    // two columns prints "OUT: 4 photos in 2 columns, seed N".
    std::printf("%s: %d photos in %d %s, seed %u\n", o.out.c_str(), int(read.photos.size()) - int(failed.size()),
                layout.lines, layout.byColumns ? "columns" : "rows", seed);
    // A failed flush of the summary turns into exit status 1, so a script can tell that the line
    // was lost.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kelmora::klmr
