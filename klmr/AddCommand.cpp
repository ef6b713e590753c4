/*
 * Adds one item to a saved document. parse fills an Options from the arguments and reports
 * failures. runAdd loads the file and turns the place and size from the document's unit into
 * pixels through the header's unit scales. It then hands off to addPicture, addBarcode or addDrawn
 * by kind and writes the file last, so every failure returns before anything is written.
 * barcodeTypeHelp lists the names that --type takes, wrapped for the help text.
 */
#include "klmr/AddCommand.h"

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeSymbol.h"
#include "barcode/BarcodeTypes.h"
#include "core/BarcodeTurn.h"
#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"
#include "core/DocumentFile.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/ListQueries.h"
#include "edit/InsertToolsGeometry.h"
#include "render/TextRule.h"
#include "pictures/PictureCodecs.h"
#include "pictures/PictureFrame.h"
#include "render/PaintPipeline.h"
#include "render/TextRenderer.h"
#include "resources/InstallStrings.h"
#include "resources/StringTable.h"
#include "settings/Params.h"
#include "settings/QtText.h"
#include "settings/RegistryStore.h"

#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

namespace kelmora::klmr {

namespace {

constexpr const char* kCommand = "add";

enum class Kind { Text, Line, Rectangle, Ellipse, Picture, Barcode };

struct Options {
    std::string file;
    Kind kind = Kind::Text;
    double x = 0.0, y = 0.0;
    bool placeGiven = false; // --x, --y or --at
    // Absent counts as zero in runAdd, which leaves a picture at its own size and makes a
    // rectangle or ellipse fail.
    std::optional<double> width, height;
    std::string text, font = "Arial", picture;
    int size = 12;
    std::int32_t colour = 0;
    // For text this is a font weight from 100 to 900; for the other kinds it is a line width from
    // 0 to 100. parse checks both ranges.
    std::optional<double> weight;
    // Absent gives a rectangle or ellipse fill of -1 and leaves a barcode's background as
    // insertBarcode set it.
    std::optional<std::int32_t> fill;
    bool round = false;
    std::string barcodeType, data;
    std::optional<double> angle; // barcodes only: degrees, counter-clockwise
};

// The whole string must be used, so "12px" fails. NaN, infinities and magnitudes above 1e6 ("1e7")
// fail too, and a throw from stod (no digits, out of range) becomes nothing.
std::optional<double> number(const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(value) || std::abs(value) > 1e6)
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

// "A,B" as two numbers.
std::optional<std::pair<double, double>> numberPair(const std::string& text) {
    // Splits at the first comma only: "1,2,3" fails, because "2,3" is not a whole number.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    const auto a = number(text.substr(0, comma));
    const auto b = number(text.substr(comma + 1));
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

// RRGGBB (an optional leading #) as the documents' 0x00BBGGRR.
std::optional<std::int32_t> colour(std::string text) {
    // "#FF8000" gives rgb 0xFF8000: red 0xFF moves to the low byte, green 0x80 stays and blue 0x00
    // moves up, giving 0x0080FF.
    if (!text.empty() && text[0] == '#')
        text.erase(0, 1);
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    // Six checked hex digits always fit, so stoul cannot throw here.
    const unsigned long rgb = std::stoul(text, nullptr, 16);
    return std::int32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// 0: parsed; 1: failed with its line printed; 2: usage.
int parse(const std::vector<std::string>& args, Options& o) {
    // --round is the only option with no value. Every other "--" word takes the next argument, and
    // one left without a value means usage.
    static const std::map<std::string, Kind> kKinds = {{"text", Kind::Text},
                                                       {"line", Kind::Line},
                                                       {"rectangle", Kind::Rectangle},
                                                       {"ellipse", Kind::Ellipse},
                                                       {"picture", Kind::Picture},
                                                       {"barcode", Kind::Barcode}};
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--round") {
            o.round = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 == args.size())
            return 2;
        const std::string& value = args[++i];
        if (arg == "--x" || arg == "--y" || arg == "--width" || arg == "--height" || arg == "--weight") {
            const auto n = number(value);
            if (!n)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadNumber));
            // Only --x, --y and --at count as a place; a picture without one is placed by
            // placeNewPictures.
            o.placeGiven = o.placeGiven || arg == "--x" || arg == "--y";
            if (arg == "--x")
                o.x = *n;
            else if (arg == "--y")
                o.y = *n;
            else if (arg == "--width")
                o.width = *n;
            else if (arg == "--height")
                o.height = *n;
            else
                o.weight = *n;
        } else if (arg == "--at" || (arg == "--size" && value.find(',') != std::string::npos)) {
            const auto pair = numberPair(value);
            if (!pair)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadNumber));
            if (arg == "--at") {
                o.x = pair->first;
                o.y = pair->second;
                o.placeGiven = true;
            } else {
                o.width = pair->first;
                o.height = pair->second;
            }
        } else if (arg == "--type") {
            o.barcodeType = value;
        } else if (arg == "--data") {
            o.data = value;
        } else if (arg == "--angle") {
            const auto n = number(value);
            if (!n)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadBarcodeAngle));
            o.angle = *n;
        } else if (arg == "--size") {
            const auto n = wholeNumber(value, 1, 1000);
            if (!n)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadNumber));
            o.size = *n;
        } else if (arg == "--colour" || arg == "--fill") {
            const auto c = colour(value);
            if (!c)
                return fail(kCommand, arg + " " + value, str(Str::KlmrBadColour));
            (arg == "--colour" ? o.colour : o.fill.emplace()) = *c;
        } else if (arg == "--text") {
            o.text = value;
        } else if (arg == "--font") {
            o.font = value;
        } else if (arg == "--picture") {
            o.picture = value;
        } else {
            return 2;
        }
    }
    // Exactly FILE and KIND must remain once the options are taken out.
    if (positional.size() != 2)
        return 2;
    o.file = positional[0];
    const auto kind = kKinds.find(positional[1]);
    if (kind == kKinds.end())
        return fail(kCommand, positional[1], str(Str::KlmrBadItemKind));
    o.kind = kind->second;
    // A line's end may lie left of or above its start, so only the other kinds refuse a zero or
    // negative width or height.
    if ((o.width && *o.width <= 0.0 && o.kind != Kind::Line) || (o.height && *o.height <= 0.0 && o.kind != Kind::Line))
        return fail(kCommand, "", str(Str::KlmrBadItemSize));
    if (o.kind == Kind::Text && o.text.empty())
        return fail(kCommand, "", str(Str::KlmrTextMissing));
    if (o.kind == Kind::Barcode && (o.barcodeType.empty() || o.data.empty() || !o.width || !o.height))
        return fail(kCommand, "", str(Str::KlmrBarcodeMissing));
    // An angle on any other kind is a usage error, not a failure with its own line.
    if (o.kind != Kind::Barcode && o.angle)
        return 2; // the other kinds take no angle here
    if (o.kind == Kind::Barcode && !barcodeTypeByName(o.barcodeType))
        return fail(kCommand, o.barcodeType, str(Str::KlmrBadBarcodeType));
    if (o.kind == Kind::Picture && o.picture.empty())
        return fail(kCommand, "", str(Str::KlmrPictureMissing));
    if (o.kind == Kind::Text && o.weight && (*o.weight < 100 || *o.weight > 900))
        return fail(kCommand, std::to_string(*o.weight), str(Str::KlmrBadWeight));
    if (o.kind != Kind::Text && o.weight && (*o.weight < 0 || *o.weight > 100))
        return fail(kCommand, std::to_string(*o.weight), str(Str::KlmrBadNumber));
    return 0;
}

// The document pixel of a point given in the document's unit from the card's (the canvas's) top-left
// corner, which is document point (0, 0) wherever the canvas stands on the screen.
Point toPixels(const HeaderBody& h, double x, double y) {
    // With a unit scale of 10, x = 1.24 gives 12.4 and so pixel 12.
    return {roundHalfEven(x * h.unitScaleX), roundHalfEven(y * h.unitScaleY)};
}

// The two characters backslash and n, as typed on a command line, become kLineSeparator. A lone
// backslash, or one at the end, is kept as it is.
std::u16string textWithLines(const std::string& text) {
    std::u16string result;
    const std::u16string whole = QString::fromStdString(text).toStdU16String();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == u'\\' && i + 1 < whole.size() && whole[i + 1] == u'n') {
            result += kLineSeparator;
            ++i;
        } else {
            result += whole[i];
        }
    }
    return result;
}

// False when the picture is not added; `why` then names a drawing refused as too complex.
bool addPicture(ItemList& document, const Options& o, Point topLeft, Point size, std::string_view& why) {
    PictureFrame frame;
    const PictureStatus status = frame.openFile(QString::fromStdString(o.picture), QSize(1600, 1600), QSize(0, 0));
    // Only a refusal as too complex fills `why`; any other failure leaves it empty, and runAdd
    // then reports the picture as not read.
    if (status != PictureStatus::decoded || frame.empty()) {
        why = status == PictureStatus::tooComplex ? pictureWarning(status) : std::string_view();
        return false;
    }
    // References left out only warn on stderr; the picture is still added.
    if (frame.referencesLeftOut() > 0)
        std::fprintf(stderr, "klmr add: %s: %s\n", o.picture.c_str(),
                     uiText(Str::PictureReferencesLeftOut).arg(frame.referencesLeftOut()).toUtf8().constData());
    const QSize full = frame.orientedFullSize();
    // Fits inside the requested box and keeps the shape: a full size of 400x200 in a box of
    // 100x100 takes min(0.25, 0.5) = 0.25 and shows 100x50.
    if (size.x > 0 && size.y > 0)
        frame.setZoom(std::min(double(size.x) / full.width(), double(size.y) / full.height()));
    if (o.round) {
        const QSize shown = frame.orientedFullSize();
        // The round clip is a circle on the middle with radius half the shorter side: at 300x200
        // its centre is (150, 100) and its edge point (250, 100).
        const std::int32_t r = std::min(shown.width(), shown.height()) / 2;
        frame.addClip(true, {shown.width() / 2, shown.height() / 2}, {shown.width() / 2 + r, shown.height() / 2});
    }
    std::mt19937 random(std::random_device{}());
    std::vector<itemRec_t*> placed;
    // Failure here also returns with `why` empty.
    if (frame.insert(document, newPictureId({&document}, random), ClipEffects{}, &placed) != InsertOutcome::inserted ||
        placed.empty())
        return false;
    itemRec_t& clip = *placed.front();
    // Given a size, the centre is that of the requested box; otherwise it is the centre of the
    // picture's own box hung from topLeft.
    const Point at = size.x > 0 && size.y > 0 ? Point{topLeft.x + size.x / 2, topLeft.y + size.y / 2}
                                              : Point{topLeft.x + clip.body.boxWidth / 2, topLeft.y + clip.body.boxHeight / 2};
    if (size.x > 0 && size.y > 0)
        fitPictureInto(clip, {topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y}, document.screen());
    centrePictureOn(clip, at, document.screen());
    // Without a place the picture goes where the window's Insert would put it on a page shown whole:
    // clear of the last picture, not on top of it at the corner.
    if (!o.placeGiven) {
        const QSize page = documentCanvasExtent(document, 1.0);
        placeNewPictures(document, placed, {0, 0, page.width(), page.height()}, kNewPictureStep);
    }
    deselectAll(document);
    return true;
}

void addDrawn(ItemList& document, const Options& o, Point topLeft, Point size) {
    const ScreenResolution& screen = document.screen();
    RegistryStore store;
    // The stored settings read through RegistryStore give the line and shape defaults that
    // applyLineSettings and applyShapeSettings start from. The options then override colour, fill
    // and weight.
    TParams params(store, screen);
    const std::int32_t kind = o.kind == Kind::Text       ? ikText
                              : o.kind == Kind::Line      ? ikLine
                              : o.kind == Kind::Rectangle ? ikRectangle
                                                          : ikEllipse;
    itemRec_t* item = createNewItem(document, kind);
    document.setHistoryState(*item, 1);
    ItemBody& b = item->body;
    b.replaces = 0;
    const Point bottomRight{topLeft.x + size.x, topLeft.y + size.y};
    switch (o.kind) {
    case Kind::Text: {
        b.fontSize = o.size;
        b.textColor = o.colour;
        b.fontWeight = o.weight ? std::int32_t(*o.weight) : 400;
        b.justification = 1;
        // The font name is cut to 32 characters.
        setFontName(b, QString::fromStdString(o.font).left(32).toStdU16String());
        setText(*item, textWithLines(o.text));
        b.textAngle = 0;
        // Text with no --width has size 0, so the second point is kept at least one pixel to the
        // right.
        setDefiningPoints(*item, topLeft, {topLeft.x + std::max(1, size.x), topLeft.y}, screen);
        b.textAngle = 0;
        LayoutText(*item, screen);
        refitTextBox(*item, screen);
        // The points are the last line's baseline; --x and --y are the top-left corner of the box
        // around every line, as the text tool makes it.
        const Rect box = MeasureText(*item, screen).textBox;
        shiftItem(*item, {topLeft.x - box.left, topLeft.y - box.top}, screen);
        // The text is laid out again after the shift, so its layout matches the moved points.
        LayoutText(*item, screen);
        break;
    }
    case Kind::Line:
        applyLineSettings(document, *item, params);
        b.lineColor = o.colour;
        if (o.weight)
            b.lineWidth = *o.weight;
        // For a line, size may be negative or zero; with no width or height both points are
        // topLeft.
        setDefiningPoints(*item, topLeft, bottomRight, screen);
        break;
    case Kind::Rectangle:
    case Kind::Ellipse: {
        applyShapeSettings(*item, params.state, o.kind == Kind::Rectangle ? 2 : 0, screen);
        b.lineColor = o.colour;
        b.fillColor = o.fill.value_or(-1);
        if (o.weight)
            b.lineWidth = b.outlineWidth = *o.weight;
        if (o.kind == Kind::Rectangle) {
            // The rectangle is built from three corners: top-left, top-right and bottom-right.
            item->points = rectangleNodes(topLeft, {bottomRight.x, topLeft.y}, bottomRight);
            b.angle = -1.0;
        } else {
            const Point centre{topLeft.x + size.x / 2, topLeft.y + size.y / 2};
            // Centre, right middle and bottom middle: topLeft (0, 0) and size 100x60 give (50,
            // 30), (100, 30) and (50, 60), before normaliseEllipse.
            item->points = {nodeAt(centre), nodeAt({bottomRight.x, centre.y}), nodeAt({centre.x, bottomRight.y})};
            normaliseEllipse(item->points);
            b.angle = angleOf(item->points[0].vertex, item->points[1].vertex);
            b.diagonal = roundHalfEven(2.0 * distance(item->points[0].vertex, item->points[1].vertex));
        }
        // The box grows by 1 and by half the handle size.
        const BoxGrowth growth{1, params.appearance.handleSize / 2};
        storeShapeBox(*item, creationBox(*item, growth), screen);
        if (o.kind == Kind::Ellipse) {
            // Angle and diagonal are taken again from the points as they stand after
            // storeShapeBox.
            b.angle = angleOf(item->points[0].vertex, item->points[1].vertex);
            b.diagonal = roundHalfEven(2.0 * distance(item->points[0].vertex, item->points[1].vertex));
        }
        break;
    }
    case Kind::Picture:
    case Kind::Barcode:
        break;
    }
    deselectAll(document);
}

// Empty when the barcode is added; otherwise why its data makes no symbol (the document is then not
// saved: a script must not take a crossed box for its barcode).
std::string addBarcode(ItemList& document, const Options& o, Point topLeft, Point size) {
    itemRec_t* item = insertBarcode(document, *barcodeTypeByName(o.barcodeType),
                                    QString::fromStdString(o.data).toStdU16String(), topLeft,
                                    {topLeft.x + size.x, topLeft.y + size.y});
    const auto symbol = encodeBarcode(barcodeOptionsOf(item->body), barcodeEncodedData(*item));
    // The item is already in the document in memory when encoding fails; runAdd then returns
    // before writing, so the file keeps no crossed box.
    if (!symbol->ok())
        return symbol->reason;
    item->body.textColor = o.colour;
    if (o.fill)
        item->body.barcodeBackground = *o.fill;
    if (o.angle) {
        // fmod keeps the sign: 450 becomes 90 and -90 stays -90, then turns into radians.
        item->body.rotation = barcodeTurn(std::fmod(*o.angle, 360.0) * kPi / 180.0);
        // The box is rebuilt from the turned corners.
        updateBoxFromCorners(*item);
    }
    deselectAll(document);
    return {};
}

} // namespace

int runAdd(const std::vector<std::string>& args) {
    Options o;
    if (const std::optional<int> exit = parseExit(parse(args, o), kCommand))
        return *exit;
    // The app is started before loading, since fonts and picture decoding need it.
    const auto app = startGui(); // fonts and picture decoding
    ItemList document(ScreenResolution{96.0, 96.0});
    if (!loadDocument(kCommand, o.file, false, document))
        return 1;
    const itemRec_t* header = document.header();
    const HeaderBody& h = header->header;
    const Point topLeft = toPixels(h, o.x, o.y);
    // Size is the difference of two rounded pixels, not a rounded product. At scale 10, x 1.24
    // with width 2.5 gives 12 and 37, so a size of 25.
    const Point far = toPixels(h, o.x + o.width.value_or(0.0), o.y + o.height.value_or(0.0));
    const Point size{far.x - topLeft.x, far.y - topLeft.y};
    if (o.kind == Kind::Picture) {
        std::string_view why;
        if (!addPicture(document, o, topLeft, size, why))
            return fail(kCommand, o.picture, why.empty() ? str(Str::KlmrPictureNotRead) : why);
    } else if (o.kind == Kind::Barcode) {
        // A barcode is at least one pixel each way.
        if (const std::string refused = addBarcode(document, o, topLeft, {std::max(1, size.x), std::max(1, size.y)});
            !refused.empty())
            return fail(kCommand, o.data, refused);
    } else {
        Point drawn = size;
        if (o.kind == Kind::Rectangle || o.kind == Kind::Ellipse) {
            // Rectangles and ellipses need both a width and a height; parse lets them be missing.
            if (!o.width || !o.height)
                return fail(kCommand, "", str(Str::KlmrBadItemSize));
            drawn = {std::max(1, size.x), std::max(1, size.y)};
        }
        addDrawn(document, o, topLeft, drawn);
    }
    const WriteResult written = writeDocument(o.file, document);
    if (!written.ok())
        return fail(kCommand, o.file, std::string(str(Str::KlmrDocumentNotWritten)) +
                                          (written.error.empty() ? "" : ": " + written.error));
    std::printf("%s: %s\n", o.file.c_str(), std::string(str(Str::KlmrItemAdded)).c_str());
    // A failed flush of the confirmation makes the exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string barcodeTypeHelp() {
    std::string text = "\n" + std::string(str(installstr::KlmrBarcodeTypesHeading)) + "\n";
    std::string line = " ";
    for (const BarcodeType& type : barcodeTypes()) {
        // Each line starts with one space and every name adds a space before it. A name that would
        // take the line past 78 characters starts a new line instead.
        if (line.size() + 1 + type.name.size() > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + type.name;
    }
    return text + line + "\n";
}

} // namespace kelmora::klmr
