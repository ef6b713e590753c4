#include "klmr/PrintCommand.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "core/ItemRecord.h"
#include "output/OutputLayout.h"
#include "output/PrintEngine.h"
#include "core/DesignTypeCodes.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <optional>

namespace kelmora::klmr {

namespace {

constexpr int kMinDpi = 36;
constexpr int kMaxDpi = 2400;
constexpr int kMaxCopies = 999;

struct Options {
    std::string file;
    std::string pdf;
    std::string areas;
    int dpi = 300;
    int copies = 1;
    bool force = false;
};

enum class Parse { Ok, Usage, Failed };

Parse parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    bool havePdf = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force") {
            options.force = true;
            continue;
        }
        if (arg == "--pdf" || arg == "--areas" || arg == "--dpi" || arg == "--copies") {
            if (i + 1 == args.size())
                return Parse::Usage;
            const std::string& value = args[++i];
            if (arg == "--pdf") {
                options.pdf = value;
                havePdf = true;
            } else if (arg == "--areas") {
                options.areas = value;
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
        if (!arg.empty() && arg[0] == '-')
            return Parse::Usage;
        positional.push_back(arg);
    }
    if (positional.size() != 1)
        return Parse::Usage;
    options.file = positional[0];
    if (!havePdf || options.pdf.empty()) {
        fail("print", options.file, str(Str::PrintNeedsPdf));
        return Parse::Failed;
    }
    return Parse::Ok;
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
    const std::optional<QString> pdf = outputName("print", options.pdf);
    if (!pdf)
        return 1;
    ItemList document{ScreenResolution{}};
    if (!loadDocument("print", options.file, options.force, document))
        return 1;

    // Only a sheet of cards has areas to leave out; say so rather than print everything in silence.
    const itemRec_t* header = document.header();
    if (!options.areas.empty() && header && !designsOneCard(header->header.designType))
        std::fprintf(stderr, "klmr print: %s: %.*s\n", options.file.c_str(), int(str(Str::PrintAreasIgnored).size()),
                     str(Str::PrintAreasIgnored).data());

    const auto gui = startGui();
    PrintRequest request;
    request.title = QFileInfo(QString::fromStdString(options.file)).fileName();
    request.selection = options.areas;
    const PrintResult result =
        printToPdf(document, *pdf, {options.dpi, options.copies}, request);
    if (!result.ok())
        return fail("print", result.status == PrintStatus::NotRendered ? options.file : options.pdf,
                    printFailureMessage(result));
    std::printf("%s: printed at %d pixels per inch, %d %s\n", options.pdf.c_str(), options.dpi,
                options.copies, options.copies == 1 ? "copy" : "copies");
    return 0;
}

} // namespace kelmora::klmr
