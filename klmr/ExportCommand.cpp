#include "klmr/ExportCommand.h"

#include "klmr/CommandSupport.h"
#include "output/ExportPicture.h"
#include "output/SaveBitmap.h"
#include "pictures/PictureCodecs.h"
#include "resources/StringTable.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace kelmora::klmr {

namespace {

constexpr const char* kUsage = "usage: klmr export FILE OUT.{jpg,jpeg,bmp,ico,png} [--smooth] [--force]\n";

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

// The extensions SaveBitmapAs writes; a name without one gets a JPEG. Any other extension would be a
// JPEG under a misleading name.
constexpr const char* kWritableExtensions[] = {"jpg", "jpeg", "bmp", "ico", "png"};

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
    if (!writableExtension(options.out))
        return fail("export", options.out, std::string(str(Str::ExportUnknownExtension)) + writableExtensionList());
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
