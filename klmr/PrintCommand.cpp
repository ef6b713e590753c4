/*
 * Prints a document to a PDF file from the command line. parseOptions reads flags, value options
 * and exactly one file name and requires a non-empty --pdf; runPrint then checks the output name,
 * loads the document, warns when --areas will be ignored, converts --offset from the document's
 * unit, starts the GUI and calls printToPdf, or printAlignmentSheetToPdf for --test-sheet. A
 * render failure is reported against the document, any other failure against the PDF.
 */
#include "klmr/PrintCommand.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "core/ItemRecord.h"
#include "output/OutputLayout.h"
#include "output/PrintEngine.h"
#include "core/DesignTypeCodes.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QStringList>
#include <QString>

#include <cmath>
#include <cstdio>
#include <optional>

namespace kelmora::klmr {

namespace {

// Limits checked while parsing; the defaults are 300 pixels per inch and one copy.
constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 2400;
constexpr int kMaxCopies = 999;

struct Options {
    std::string file;
    std::string pdf;
    std::string areas;
    int dpi = 300;
    int copies = 1;
    std::string offset; // X,Y in the document's unit
    bool testSheet = false;
    bool force = false;
};

// Failed means the message is already printed, so the caller only returns 1.
enum class Parse { Ok, Usage, Failed };

Parse parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    bool havePdf = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force" || arg == "--test-sheet") {
            (arg == "--force" ? options.force : options.testSheet) = true;
            continue;
        }
        // Each value option takes the next argument whatever it looks like; a missing value is a
        // usage error, and a repeated option keeps its last value.
        if (arg == "--pdf" || arg == "--areas" || arg == "--dpi" || arg == "--copies" || arg == "--offset") {
            if (i + 1 == args.size())
                return Parse::Usage;
            const std::string& value = args[++i];
            if (arg == "--pdf") {
                options.pdf = value;
                havePdf = true;
            } else if (arg == "--areas") {
                options.areas = value;
            } else if (arg == "--offset") {
                options.offset = value;
            } else if (arg == "--dpi") {
                const auto dpi = wholeNumber(value, kMinDpi, kMaxDpi);
                if (!dpi) {
                    fail("print", value, str(Str::PrintBadResolution));
                    return Parse::Failed;
                }
                options.dpi = *dpi;
            } else {
                const auto copies = wholeNumber(value, 1, kMaxCopies);
                if (!copies) {
                    fail("print", value, str(Str::PrintBadCopies));
                    return Parse::Failed;
                }
                options.copies = *copies;
            }
            continue;
        }
        // Every other argument starting with '-', even "-" alone, is a usage error; an empty
        // argument counts as a file name.
        if (!arg.empty() && arg[0] == '-')
            return Parse::Usage;
        positional.push_back(arg);
    }
    if (positional.size() != 1)
        return Parse::Usage;
    options.file = positional[0];
    // A missing or empty --pdf fails with its own message rather than the usage text.
    if (!havePdf || options.pdf.empty()) {
        fail("print", options.file, str(Str::PrintNeedsPdf));
        return Parse::Failed;
    }
    return Parse::Ok;
}

// "X,Y" in the document's unit as millimetres; nothing when it does not read or is too far.
std::optional<PrintOffset> parseOffset(const std::string& text, const ItemList& document) {
    // Exactly one comma is needed, so "5" and "1,2,3" give nothing; each part is trimmed and must
    // read fully as a number.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool rightOk = false, downOk = false;
    const double right = parts[0].trimmed().toDouble(&rightOk), down = parts[1].trimmed().toDouble(&downOk);
    if (!rightOk || !downOk)
        return std::nullopt;
    // Each value is converted from the document's unit; true marks the rightward one.
    const PrintOffset offset{offsetFromUnit(right, document, true), offsetFromUnit(down, document, false)};
    // An offset that reads but is out of isUsableOffset's bounds is refused like unreadable text.
    if (!isUsableOffset(offset.rightMm) || !isUsableOffset(offset.downMm))
        return std::nullopt;
    return offset;
}

} // namespace

int runPrint(const std::vector<std::string>& args) {
    Options options;
    switch (parseOptions(args, options)) {
    case Parse::Usage:
        printCommandUsage("print");
        return 2;
    case Parse::Failed:
        return 1;
    case Parse::Ok:
        break;
    }
    // The output name is checked before the document is loaded, so a bad name fails without
    // reading the file.
    const std::optional<QString> pdf = outputName("print", options.pdf);
    if (!pdf)
        return 1;
    ItemList document{ScreenResolution{}};
    if (!loadDocument("print", options.file, options.force, document))
        return 1;

    // Only a sheet of cards has areas to leave out; say so rather than print everything in silence.
    const itemRec_t* header = document.header();
    // The warning needs a header; without one nothing is said. The areas are still passed on in
    // the request below.
    if (!options.areas.empty() && header && !designsOneCard(header->header.designType))
        std::fprintf(stderr, "klmr print: %s: %.*s\n", options.file.c_str(), int(str(Str::PrintAreasIgnored).size()),
                     str(Str::PrintAreasIgnored).data());

    PrintRequest request;
    // Parsed after loading because its unit comes from the document.
    if (!options.offset.empty()) {
        const std::optional<PrintOffset> offset = parseOffset(options.offset, document);
        if (!offset)
            return fail("print", options.offset, str(Str::PrintBadOffset));
        request.offset = *offset;
    }
    // Started only after every input has been checked; gui lives until return.
    const auto gui = startGui();
    request.title = QFileInfo(QString::fromStdString(options.file)).fileName();
    request.selection = options.areas;
    const PdfOptions pdfOptions{options.dpi, options.copies};
    // The test sheet's caption is built from the requested offset.
    const PrintResult result =
        options.testSheet
            ? printAlignmentSheetToPdf(document, *pdf, pdfOptions, request, alignmentSheetCaption(request.offset))
            : printToPdf(document, *pdf, pdfOptions, request);
    // NotRendered is reported against the document file; every other failure against the PDF name.
    if (!result.ok())
        return fail("print", result.status == PrintStatus::NotRendered ? options.file : options.pdf,
                    printFailureMessage(result));
    std::printf("%s: printed at %d pixels per inch, %d %s\n", options.pdf.c_str(), options.dpi,
                options.copies, options.copies == 1 ? "copy" : "copies");
    return 0;
}

} // namespace kelmora::klmr
