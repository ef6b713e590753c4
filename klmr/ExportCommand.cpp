#include "klmr/ExportCommand.h"

#include "klmr/CommandSupport.h"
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

// --smooth is for pictures only, --areas for PDF files only.
constexpr const char* kUsage =
    "usage: klmr export FILE OUT.{jpg,jpeg,bmp,ico,png,pdf} [--smooth] [--areas STRING] [--force]\n";

struct Options {
    std::string file;
    std::string out;
    std::string areas;
    bool haveAreas = false;
    bool smooth = false;
    bool force = false;
};

bool parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--areas") {
            if (i + 1 == args.size())
                return false;
            options.areas = args[++i];
            options.haveAreas = true;
        } else if (arg == "--smooth")
            options.smooth = true;
        else if (arg == "--force")
            options.force = true;
        else if (!arg.empty() && arg[0] == '-')
            return false;
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        return false;
    options.file = positional[0];
    options.out = positional[1];
    // Print areas and smoothing belong to one kind of output each.
    const bool pdf = pictureExtension(QString::fromStdString(options.out)) == QLatin1String("pdf");
    return pdf ? !options.smooth : !options.haveAreas;
}

// The extensions export writes: the pictures of SaveBitmapAs (a name without an extension gets a
// JPEG) and the vector PDF. Any other extension would be a JPEG under a misleading name.
constexpr const char* kWritableExtensions[] = {"jpg", "jpeg", "bmp", "ico", "png", "pdf"};

bool writableExtension(const std::string& out) {
    const QString extension = pictureExtension(QString::fromStdString(out));
    return extension.isEmpty() || std::any_of(std::begin(kWritableExtensions), std::end(kWritableExtensions),
                       [&extension](const char* known) { return extension == QLatin1String(known); });
}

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
    if (!parseOptions(args, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::optional<QString> out = outputName("export", options.out);
    if (!out)
        return 1;
    if (!writableExtension(options.out))
        return fail("export", options.out, std::string(str(Str::ExportUnknownExtension)) + writableExtensionList());
    ItemList document{ScreenResolution{}};
    if (!loadDocument("export", options.file, options.force, document))
        return 1;

    const auto gui = startGui();
    if (pictureExtension(*out) == QLatin1String("pdf"))
        return exportPdf(document, options, *out);
    const ExportBitmap bitmap = options.smooth ? exportSmoothBitmap(document) : exportExactBitmap(document);
    if (!bitmap.ok())
        return fail("export", options.file, str(Str::OutputTooLarge));

    const SaveResult saved = SaveBitmapAs(bitmap.image, *out);
    if (!saved.ok())
        return fail("export", options.out, saveFailureMessage(saved));
    std::printf("%s: %d x %d %s\n", options.out.c_str(), bitmap.image.width(), bitmap.image.height(),
                formatName(saved.format));
    return 0;
}

} // namespace kelmora::klmr
