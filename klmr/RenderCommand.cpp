/*
 * Renders one canvas tile of a document to a PNG file for the `render` subcommand. parseOptions
 * fills an Options from the arguments and checks each value before anything is opened. runRender
 * then checks the output name and loads the document. It scales the zoom by the pixel ratio,
 * places the requested tile, and paints it through a PaintPipeline, either smoothly or in one full
 * repaint. Each failure prints one line and returns 1; success prints the file's name, the image's
 * size and the zoom used.
 */
#include "klmr/RenderCommand.h"

#include "core/ItemRecord.h"
#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "render/EffectHooks.h"
#include "render/PaintPipeline.h"
#include "render/SmoothScreen.h"
#include "resources/ScreenStrings.h"
#include "resources/StringTable.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace kelmora::klmr {

namespace {

// These are the upper limits: a zoom is accepted above 0 up to kMaxZoom, and a ratio from 1 up to
// kMaxRatio.
constexpr double kMaxZoom = 100.0;
constexpr double kMaxRatio = 8.0;

struct Options {
    std::string file;
    std::string out;
    std::optional<double> zoom;
    double ratio = 1.0;  // the screen's device pixel ratio
    bool smooth = false; // Smooth Screen
    // Stays 0,0, the top-left tile, when --tile is not given.
    QPoint tile;        // column and row of the tile
    bool force = false; // answer Yes to "Not a valid Kelmora file. Attempt to open it anyway?"
};

// Puts the subcommand's name in front of every failure line.
int fail(const std::string& what, std::string_view message) {
    return klmr::fail("render", what, message);
}

std::optional<double> parseZoom(const std::string& text) {
    try {
        std::size_t used = 0;
        // `used` counts the characters stod consumed, so requiring the whole text rejects trailing
        // text such as "2x". The exceptions stod throws for non-numbers and out-of-range values
        // end in nullopt.
        const double zoom = std::stod(text, &used);
        if (used == text.size() && std::isfinite(zoom) && zoom > 0.0 && zoom <= kMaxZoom)
            return zoom;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<double> parseRatio(const std::string& text) {
    try {
        std::size_t used = 0;
        const double ratio = std::stod(text, &used);
        if (used == text.size() && std::isfinite(ratio) && ratio >= 1.0 && ratio <= kMaxRatio)
            return ratio;
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<int> parseIndex(const std::string& text) {
    // At most six digits, so the largest index is 999999 and stoi cannot overflow; signs, spaces
    // and empty text are refused.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

std::optional<QPoint> parseTile(const std::string& text) {
    // "3,2" gives column 3, row 2. All text after the first comma is the row, so "1,2,3" fails
    // there.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto x = parseIndex(text.substr(0, comma));
    const auto y = parseIndex(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

bool endsWithPng(const std::string& name) {
    // The length test refuses a name that is only ".png"; the extension is matched without regard
    // to case.
    return QString::fromStdString(name).endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) &&
           name.size() > 4;
}

// Reads the arguments; on a fault prints its one line and returns false.
bool parseOptions(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force") {
            options.force = true;
        } else if (arg == "--smooth-screen") {
            options.smooth = true;
        } else if (arg == "--zoom" || arg == "--tile" || arg == "--ratio") {
            if (i + 1 == args.size()) {
                printCommandUsage("render");
                return false;
            }
            // The next argument is taken as the value even when it starts with a dash.
            const std::string& value = args[++i];
            if (arg == "--ratio") {
                const auto ratio = parseRatio(value);
                if (!ratio) {
                    fail(value, str(screenstr::RenderBadRatio));
                    return false;
                }
                options.ratio = *ratio;
            } else if (arg == "--zoom") {
                options.zoom = parseZoom(value);
                if (!options.zoom) {
                    fail(value, str(Str::RenderBadZoom));
                    return false;
                }
            } else {
                const auto tile = parseTile(value);
                if (!tile) {
                    fail(value, str(Str::RenderBadTile));
                    return false;
                }
                options.tile = *tile;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            printCommandUsage("render");
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // Options may stand anywhere, but exactly two plain arguments must remain: the document, then
    // the PNG.
    if (positional.size() != 2) {
        printCommandUsage("render");
        return false;
    }
    options.file = positional[0];
    options.out = positional[1];
    if (!endsWithPng(options.out)) {
        fail(options.out, str(Str::RenderNotPng));
        return false;
    }
    return true;
}

} // namespace

int runRender(const std::vector<std::string>& args) {
    Options options;
    if (!parseOptions(args, options))
        return 1;

    // The destination is checked before the document is read, so a bad output name fails early.
    const std::optional<QString> out = outputName("render", options.out);
    if (!out)
        return 1;
    ItemList document{ScreenResolution{}};
    if (!loadDocument("render", options.file, options.force, document))
        return 1;

    // Kept in a named variable so that what startGui returns lives until the function ends.
    const auto gui = startGui();
    RenderView view;
    // On a screen with a pixel ratio the canvas has ratio × the pixels: the zoom times the ratio, in
    // tiles of 1600 logical pixels.
    view.zoom = (options.zoom ? *options.zoom : documentZoom(document)) * options.ratio;
    view.pixelRatio = options.ratio;
    view.screen = document.screen();
    view.document = &document;

    const QSize extent = documentCanvasExtent(document, view.zoom);
    const int limit = tileLimitFor(options.ratio);
    // Tile X,Y starts X and Y times `limit` device pixels from the canvas's corner. A tile whose
    // origin lies at or past the right or bottom edge is refused.
    const QPoint origin(options.tile.x() * limit, options.tile.y() * limit);
    if (origin.x() >= extent.width() || origin.y() >= extent.height()) {
        const std::string tile = std::to_string(options.tile.x()) + "," + std::to_string(options.tile.y());
        return fail(tile, str(Str::RenderBadTile));
    }

    CanvasTile tile = makeCanvasTile(document, view.zoom, origin, view.background, options.ratio);
    installSurfaceRenderers();
    PaintPipeline pipeline(tile, view, standardPaintHooks());
    // --smooth-screen paints through smoothRepaint over the whole tile image; otherwise one full
    // repaint is done.
    if (options.smooth)
        smoothRepaint(pipeline, tile.image.rect(), false);
    else
        pipeline.RepaintAll(false);

    if (!tile.image.save(*out, "PNG"))
        return fail(options.out, str(Str::CannotWriteFile));
    // The zoom printed is view.zoom, which already includes the ratio: --zoom 1.5 --ratio 2
    // reports 3.
    std::printf("%s: %d x %d PNG at zoom %g\n", options.out.c_str(), tile.image.width(), tile.image.height(),
                view.zoom);
    return 0;
}

} // namespace kelmora::klmr
