#include "klmr/ExportCommand.h"

#include "klmr/CommandSupport.h"
#include "output/ExportPicture.h"
#include "output/SaveBitmap.h"
#include "resources/StringTable.h"

#include <QString>

#include <cstdio>

namespace kelmora::klmr {

namespace {

constexpr const char* kUsage = "usage: klmr export FILE OUT.{jpg,bmp,ico,png} [--smooth] [--force]\n";

struct Options {
    std::string file;
    std::string out;
    bool smooth = false;
    bool force = false;
};

bool parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (arg == "--smooth")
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
    return true;
}

const char* formatName(SaveFormat format) {
    switch (format) {
    case SaveFormat::Bmp:
        return "BMP";
    case SaveFormat::Icon:
        return "ICO";
    case SaveFormat::Png:
        return "PNG";
    case SaveFormat::Jpeg:
        break;
    }
    return "JPEG";
}

} // namespace

int runExport(const std::vector<std::string>& args) {
    Options options;
    if (!parseOptions(args, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ItemList document{ScreenResolution{}};
    if (!loadDocument("export", options.file, options.force, document))
        return 1;

    const auto gui = startGui();
    const ExportBitmap bitmap = options.smooth ? exportSmoothBitmap(document) : exportExactBitmap(document);
    if (!bitmap.ok())
        return fail("export", options.file, str(Str::OutputTooLarge));

    const SaveResult saved = SaveBitmapAs(bitmap.image, QString::fromStdString(options.out));
    if (!saved.ok())
        return fail("export", options.out, saveFailureMessage(saved));
    std::printf("%s: %d x %d %s\n", options.out.c_str(), bitmap.image.width(), bitmap.image.height(),
                formatName(saved.format));
    return 0;
}

} // namespace kelmora::klmr
