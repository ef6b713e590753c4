/*
 * Runs a card merge from the command line: parse reads flags, value options and exactly three
 * names, then runMerge checks the output name, loads the document, reads the data file with the
 * document's merge settings, builds a MergeJob and hands it to the vector PDF or the picture
 * writer according to OUT's extension. --no-names, --start-card and --rows override what the
 * document stores. Warnings go to stderr even when the merge then fails, and the exit code is 0, 1
 * for any failure, or 2 for usage.
 */
#include "klmr/MergeCommand.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "merge/MergeOutput.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <optional>

namespace kelmora::klmr {

namespace {

constexpr const char* kCommand = "merge";

struct Options {
    std::string file, data, out, rows;
    std::optional<int> startCard;
    // Overridden by --dpi, which accepts 36..2400.
    int dpi = 300;
    bool noNames = false;
    bool force = false;
};

// Converts a string table entry to QString as UTF-8 using its length, so the entry need not end in
// a null.
QString qtext(Str id) {
    return QString::fromUtf8(str(id).data(), qsizetype(str(id).size()));
}

// 0: parsed; 1: failed with its line printed; 2: usage.
int parse(const std::vector<std::string>& args, Options& o) {
    // A value option takes the next argument whatever it is, so "--rows --force" sets rows to
    // "--force"; a value option with nothing after it is a usage error.
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force" || arg == "--no-names") {
            (arg == "--force" ? o.force : o.noNames) = true;
            continue;
        }
        if (arg == "--start-card" || arg == "--rows" || arg == "--dpi") {
            if (i + 1 == args.size())
                return 2;
            const std::string& value = args[++i];
            if (arg == "--rows") {
                o.rows = value;
            } else if (arg == "--dpi") {
                const auto dpi = wholeNumber(value, 36, 2400);
                if (!dpi)
                    return fail(kCommand, value, str(Str::PrintBadResolution));
                o.dpi = *dpi;
            } else {
                const auto card = wholeNumber(value, 1, 10000);
                if (!card)
                    return fail(kCommand, value, str(Str::MergeKlmrBadStart));
                o.startCard = *card;
            }
            continue;
        }
        // A lone "-" is kept as a name; any other argument starting with '-' is unknown and a
        // usage error.
        if (arg.size() > 1 && arg[0] == '-')
            return 2;
        positional.push_back(arg);
    }
    if (positional.size() != 3)
        return 2;
    o.file = positional[0];
    o.data = positional[1];
    o.out = positional[2];
    return 0;
}

bool isPdf(const QString& name) {
    return QFileInfo(name).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
}

bool isPictureName(const QString& name) {
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == u"png" || suffix == u"jpg" || suffix == u"jpeg" || suffix == u"bmp";
}

void printWarnings(const QStringList& warnings) {
    for (const QString& warning : warnings)
        std::fprintf(stderr, "klmr merge: %s\n", warning.toLocal8Bit().constData());
}

} // namespace

int runMerge(const std::vector<std::string>& args) {
    Options o;
    // parseExit turns parse's code into an exit status; no value means carry on.
    if (const std::optional<int> exit = parseExit(parse(args, o), kCommand))
        return *exit;
    const std::optional<QString> out = outputName(kCommand, o.out);
    if (!out)
        return 1;
    // Only .pdf and .png, .jpg, .jpeg, .bmp are accepted, case-insensitively, and this is checked
    // before the document is loaded.
    if (!isPdf(*out) && !isPictureName(*out))
        return fail(kCommand, o.out, str(Str::MergeKlmrBadOutput));
    // Held in a named variable so it lives until return, through the rendering below.
    const auto app = startGui(); // fonts and pictures
    ItemList document(ScreenResolution{96.0, 96.0});
    if (!loadDocument(kCommand, o.file, o.force, document))
        return 1;
    // Without stored settings the defaults apply; --no-names is applied before the data is read,
    // so it changes how the first row is parsed.
    MergeSettings settings = documentMerge(document).value_or(MergeSettings{});
    if (o.noNames)
        settings.firstRowNames = false;
    const QString dataPath = QString::fromLocal8Bit(o.data);
    const MergeReadResult read = readMergeFile(dataPath, {settings.firstRowNames});
    if (!read.ok())
        return fail(kCommand, o.data, read.error.toStdString());
    const MergeTable& table = *read.table;

    // The data file's folder goes with the job, and an explicit --start-card wins over the
    // document's own start card.
    MergeJob job{table, settings, QFileInfo(dataPath).absolutePath(), {}, o.startCard.value_or(settings.startCard)};
    if (!o.rows.empty()) {
        QString why;
        // The range is checked against the table's record count; why receives the reason on
        // failure.
        const auto rows = recordRange(QString::fromStdString(o.rows), table.size(), &why);
        if (!rows)
            return fail(kCommand, "--rows", why.toStdString());
        job.rows = *rows;
    }
    const int perSheet = cardsPerSheet(document);
    // The start card must lie on the first sheet: with 10 cards per sheet, 11 is refused.
    if (job.startCard > perSheet)
        return fail(kCommand, std::to_string(job.startCard), str(Str::MergeKlmrBadStart));

    const MergeOutcome outcome =
        isPdf(*out) ? mergeToVectorPdf(document, job, *out, o.dpi) : mergeToPictures(document, job, *out, o.dpi);
    printWarnings(outcome.warnings);
    if (!outcome.ok)
        return fail(kCommand, o.out, outcome.error.toStdString());
    // Empty rows means every record was merged, so the table's size is reported.
    const qsizetype records = job.rows.empty() ? table.size() : qsizetype(job.rows.size());
    const QString done = isPdf(*out) ? qtext(Str::MergeKlmrPdfWritten).arg(outcome.pages).arg(records)
                                     : qtext(Str::MergeKlmrPicturesWritten).arg(outcome.files);
    std::printf("%s: %s\n", o.out.c_str(), done.toLocal8Bit().constData());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kelmora::klmr
