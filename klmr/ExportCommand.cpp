/*
 * Writes a document out as a picture or as a vector PDF. parseOptions accepts --areas only for a
 * .pdf output and --smooth, --card and --dpi only for pictures, treating a mismatch as a usage
 * error. runExport checks the output name and extension before loading the document, then starts
 * the application object that rendering needs. A PDF goes to exportPdf; otherwise a bitmap of the
 * whole sheet, or one built from the ExportChoice, is saved by SaveBitmapAs, and the format it
 * reports is printed.
 */
#include "klmr/ExportCommand.h"

#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "output/ExportPicture.h"
#include "output/SaveBitmap.h"
#include "output/VectorPdf.h"
#include "pictures/PictureCodecs.h"
#include "resources/StringTable.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kelmora::klmr {

namespace {


// haveAreas and haveChoice record that an option was given at all. parseOptions can then refuse it
// for the wrong output even when its value is empty, and runExport knows whether to use the
// choice.
struct Options {
    std::string file;
    std::string out;
    std::string areas;
    bool haveAreas = false;
    bool smooth = false;
    bool force = false;
    // Picture choices; a resolution left out keeps the screen's whole sheet.
    ExportChoice choice;
    bool haveChoice = false;
};

// Usage makes runExport print the usage and return 2; Failed means the parser already printed its
// line, so runExport returns 1.
enum class Parse { Ok, Usage, Failed };

Parse parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--dpi") {
            if (i + 1 == args.size())
                return Parse::Usage;
            // A resolution outside the export range is a Failed parse with its own message, not a
            // usage error.
            const auto ppi = wholeNumber(args[++i], kExportMinPpi, kExportMaxPpi);
            if (!ppi) {
                fail("export", args[i], str(Str::ExportBadResolution));
                return Parse::Failed;
            }
            options.choice.ppi = *ppi;
            options.haveChoice = true;
        } else if (arg == "--card") {
            options.choice.extent = ExportExtent::Card;
            options.haveChoice = true;
        } else if (arg == "--areas") {
            if (i + 1 == args.size())
                return Parse::Usage;
            options.areas = args[++i];
            options.haveAreas = true;
        } else if (arg == "--smooth")
            options.smooth = true;
        else if (arg == "--force")
            options.force = true;
        else if (!arg.empty() && arg[0] == '-')
            return Parse::Usage;
        else
            positional.push_back(arg);
    }
    // Exactly two positionals, FILE then OUT, are required; options may sit anywhere among them.
    if (positional.size() != 2)
        return Parse::Usage;
    options.file = positional[0];
    options.out = positional[1];
    // Print areas belong to the PDF, smoothing, one card and a resolution to pictures.
    const bool pdf = pictureExtension(QString::fromStdString(options.out)) == QLatin1String("pdf");
    // For example, "out.pdf --smooth" and "out.png --areas 1" both give Usage. A name with no
    // extension is not a PDF, so --areas is refused for it.
    const bool fits = pdf ? !options.smooth && !options.haveChoice : !options.haveAreas;
    return fits ? Parse::Ok : Parse::Usage;
}

// The extensions export writes: the pictures of SaveBitmapAs (a name without an extension gets a
// JPEG) and the vector PDF. Any other extension would be a JPEG under a misleading name.
constexpr const char* kWritableExtensions[] = {"jpg", "jpeg", "bmp", "ico", "png", "pdf"};

bool writableExtension(const std::string& out) {
    const QString extension = pictureExtension(QString::fromStdString(out));
    // An empty extension passes, since such a name is saved as a JPEG.
    return extension.isEmpty() || std::any_of(std::begin(kWritableExtensions), std::end(kWritableExtensions),
                       [&extension](const char* known) { return extension == QLatin1String(known); });
}

// Gives " .jpg, .jpeg, .bmp, .ico, .png, .pdf", appended straight after the unknown-extension
// message.
std::string writableExtensionList() {
    std::string list;
    for (const char* extension : kWritableExtensions)
        list += std::string(list.empty() ? " ." : ", .") + extension;
    return list;
}

const char* formatName(SaveFormat format) {
    switch (format) {
    case SaveFormat::Bmp:
        return "BMP";
    case SaveFormat::Icon:
        return "ICO";
    case SaveFormat::Png:
        return "PNG";
    case SaveFormat::Pdf:
        return "PDF";
    case SaveFormat::Jpeg:
        // Jpeg breaks out to the shared return, so any value not named above also reads "JPEG".
        break;
    }
    return "JPEG";
}

// The vector PDF of the document with the cards of `--areas`; a picture that could not be decoded is
// reported on stderr and the PDF written without it.
int exportPdf(const ItemList& document, const Options& options, const QString& out) {
    VectorPdfOptions pdf;
    pdf.selection = options.areas;
    const VectorPdfResult result = writeVectorPdf(document, out, pdf);
    // Warnings are printed against the input document before success is checked, so they appear
    // even when the PDF is not written.
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "klmr export: %s: %s\n", options.file.c_str(), warning.c_str());
    if (!result.ok()) {
        std::string message(str(Str::PdfNotWritten));
        if (!result.error.empty())
            message += " (" + result.error + ")";
        return fail("export", options.out, message);
    }
    std::printf("%s: PDF\n", options.out.c_str());
    return 0;
}

} // namespace

int runExport(const std::vector<std::string>& args) {
    Options options;
    switch (parseOptions(args, options)) {
    case Parse::Ok:
        break;
    case Parse::Usage:
        printCommandUsage("export");
        return 2;
    case Parse::Failed:
        return 1;
    }
    const std::optional<QString> out = outputName("export", options.out);
    if (!out)
        return 1;
    if (!writableExtension(options.out))
        return fail("export", options.out, std::string(str(Str::ExportUnknownExtension)) + writableExtensionList());
    ItemList document{ScreenResolution{}};
    if (!loadDocument("export", options.file, options.force, document))
        return 1;

    // Started after a successful load and before the PDF branch, because both branches render with
    // it.
    const auto gui = startGui();
    if (pictureExtension(*out) == QLatin1String("pdf"))
        return exportPdf(document, options, *out);
    // --card is refused for a document that has no single card to export.
    if (options.choice.extent == ExportExtent::Card && !exportsOneCard(document))
        return fail("export", options.file, str(Str::ExportNotCardDesign));
    // Without --card or --dpi, the File menu's "Exact" and "Smooth" of the whole sheet.
    const ExportBitmap bitmap = !options.haveChoice ? options.smooth ? exportSmoothBitmap(document)
                                                                     : exportExactBitmap(document)
                                                    : exportBitmap(document, options.choice, options.smooth);
    // A bitmap that could not be built is reported as output too large.
    if (!bitmap.ok())
        return fail("export", options.file, str(Str::OutputTooLarge));

    const SaveResult saved = SaveBitmapAs(bitmap.image, *out);
    if (!saved.ok())
        return fail("export", options.out, saveFailureMessage(saved));
    // For example, "out.png: 1200 x 800 PNG".
    std::printf("%s: %d x %d %s\n", options.out.c_str(), bitmap.image.width(), bitmap.image.height(),
                formatName(saved.format));
    return 0;
}

} // namespace kelmora::klmr
