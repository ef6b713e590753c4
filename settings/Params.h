#pragma once
// The application's parameters: every user preference and every piece of shared run-time state that
// is not part of a document. The main window creates one TParams at start; it fills itself with the
// built-in defaults, then with what the store holds, and writes everything back when it is destroyed.

#include "core/Geometry.h"
#include "pagesetup/DefaultPagesets.h"
#include "pagesetup/PageSetupTypes.h"
#include "settings/CustomLists.h"
#include "settings/FontList.h"
#include "settings/NumberText.h"
#include "settings/RegistryStore.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelmora {

constexpr int kHintCount = 42;
constexpr int kReopenCount = 16;

// The four page texts of a unit's default page, as typed.
struct strRect_t {
    QString left;
    QString top;
    QString width;
    QString height;
    friend bool operator==(const strRect_t&, const strRect_t&) = default;
};

// Grid and page defaults of one unit. The numbers are parsed from the texts the user typed.
struct defaultsRec_t {
    double gridX = 0.0;
    double gridY = 0.0;
    double pageLeft = 0.0;
    double pageTop = 0.0;
    double pageWidth = 0.0;
    double pageHeight = 0.0;
    QString gridXText;
    QString gridYText;
    strRect_t pageText;
    friend bool operator==(const defaultsRec_t&, const defaultsRec_t&) = default;
};

// Copied into every new document's header.
struct defaults_t {
    std::int32_t units = 3; // 1 pixels, 2 millimetres, 3 inches
    double unitScaleX = 1.0;
    double unitScaleY = 1.0;
    std::int32_t angles = 1; // 1 degrees, 2 radians
    std::uint8_t showGridlinesH = 0;
    std::uint8_t showGridlinesV = 0;
    std::uint8_t snapH = 0;
    std::uint8_t snapV = 0;
    std::uint8_t showAnchorsH = 1;
    std::uint8_t showAnchorsV = 1;
    defaultsRec_t mm;
    defaultsRec_t inches;
    defaultsRec_t pixels;
    friend bool operator==(const defaults_t&, const defaults_t&) = default;
};

// The defaults record of unit 1 (pixels), 2 (millimetres) or 3 (inches).
defaultsRec_t& defaultsOfUnit(defaults_t& defaults, std::int32_t unit);
const defaultsRec_t& defaultsOfUnit(const defaults_t& defaults, std::int32_t unit);

// Recent files, [0] = entry 1 = the most recent.
using reopenarr_t = std::array<QString, kReopenCount>;

struct textOptions_t {
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t justification = 1; // 1 left, 2 centre, 3 right
    friend bool operator==(const textOptions_t&, const textOptions_t&) = default;
};

struct shadowBytes_t {
    std::uint8_t elevation = 0;
    std::uint8_t fade = 0;
    std::uint8_t lightness = 0;
    friend bool operator==(const shadowBytes_t&, const shadowBytes_t&) = default;
};

struct currentState_t {
    std::int32_t dpiX = 96;
    std::int32_t dpiY = 96;
    double pxPerMmX = 96 / kMmPerInch;
    double pxPerMmY = 96 / kMmPerInch;

    // New lines.
    std::int32_t lineColor = 0;
    double lineWidth = 0.0; // millimetres
    std::int32_t linePattern = 0;
    std::int32_t lineFill = -2;
    double lineDirection = -1.0; // degrees; -1 none
    double lineOutline = 0.0;    // millimetres
    double zoom = 1.0;
    defaults_t defaults;
    std::int32_t lineWidthTab = 0;
    std::int32_t linePatternTab = 0;
    std::int32_t lineDirectionTab = 0;
    std::int32_t lineOutlineTab = 0;

    // Folders and last files.
    QString docdir;
    QString picidr;
    QString expdir;
    QString lastOpened;
    QString lastPicture;
    std::int32_t expndx = 1;
    // The Export dialog's last choices: pixels per inch (72..1200) and one card (1) or the sheet (0).
    std::int32_t expppi = 96;
    std::int32_t expcard = 0;
    // Moving and drawing snap to the edges and centres of other items (1) or not (0).
    std::int32_t snapItems = 1;
    // View > Smooth Screen: the canvas anti-aliased (1) or pixel-exact (0).
    std::int32_t smoothScreen = 0;

    // New text.
    std::int32_t tcolor = 0;
    QString tfont = QStringLiteral("Arial");
    std::int32_t tcharset = 0;
    std::int32_t tsize = 12;
    std::int32_t tbold = 400;
    textOptions_t toptions;
    std::uint8_t fontQuality = 2;
    std::int32_t tangle = -10; // tenths of a degree; negative follows the mouse
    std::int32_t tangletab = 0;
    std::int32_t tdir = -1;
    std::int32_t tsizetab = 4;

    // New shapes.
    std::int32_t polycolor = 0;
    std::int32_t polyfill = -1;
    double polywidth = 0.0;
    std::int32_t polytab = 0;
    std::int32_t polysides = 5;
    std::int32_t polyshape = 0;
    std::int32_t polystate = 0;
    std::int32_t bpolyshape = 0;
    std::int32_t bpolystate = 0;
    double curveTension = 0.27614237;

    // Pictures, page setups, clips, shadows and 3-D.
    std::int32_t picndx = 1;
    pagesetArr_t pageSets;
    std::int32_t pspage = 1; // design type of new documents
    std::uint8_t keepNumbers = 0;
    std::int32_t clframe = 0;
    std::int32_t clshadw = 0;
    std::int32_t frcolor = 0;
    double frwidth = 0.0;
    shadowBytes_t shpict;
    shadowBytes_t shtext;
    shadowBytes_t shpoly;
    std::int32_t lgtdir = 0;
    std::int32_t frplas = 0;
    std::int32_t liplas = 0;
    std::int32_t txplas = 0;
    std::int32_t poplas = 0;

    std::array<std::uint8_t, kHintCount> hintFlags{};
    reopenarr_t reopen;
    std::int32_t untitledCount = 0;

    friend bool operator==(const currentState_t&, const currentState_t&) = default;
};

// Makes `units` the unit of new documents (with its pixels per unit) and of every design type's page
// setup except "Digital Images", which keeps its own.
void applyUnits(currentState_t& state, std::int32_t units);

// Sizes and fonts of the canvas decorations and the panels.
struct Appearance {
    std::int32_t handleSize = 8; // selection handles, square
    std::int32_t anchorSize = 7; // gridline anchor markers, square
    std::int32_t anchorOffset = 4;
    QString uiFontName = QStringLiteral("Verdana");
    std::int32_t uiFontSize = 8;
    // Background of panels and pages, and of frames, bars and splitters (0x00BBGGRR); taken from the
    // desktop's palette so the program fits the user's theme.
    std::int32_t panelColor = 0xF0F0F0;
    std::int32_t frameColor = 0xF0F0F0;
};

// The built-in setup of a design type in a unit (the page setup model's defaultPageset).
using PageSetupDefaults = std::function<pageset_t(DesignType type, std::int32_t unit)>;

struct ParamsOptions {
    // The system's; fractions are written with it.
    QChar decimalSeparator = systemDecimalSeparator();
    // The built-in setup of a design type in the settings' unit, before the stored setups are read.
    PageSetupDefaults pageSetupDefaults = defaultPageset;
};

class TParams {
public:
    // Creates the parameters in this order: built-in defaults, the stored settings, the custom lists.
    TParams(RegistryStore& store, const ScreenResolution& screen, ParamsOptions options = {});
    // Saves the custom lists, the settings and the dialog colours.
    ~TParams();
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;

    void loadSettings();
    void saveSettings();
    void loadCustomLists();
    void saveCustomLists();
    void loadDialogColours();
    void saveDialogColours();
    // Fills `fonts` from the installed scalable font families. Needs a QGuiApplication.
    void buildFontList();

    RegistryStore& store() { return store_; }
    QChar decimalSeparator() const { return decimalSeparator_; }

    currentState_t state;
    CustomLists lists;
    std::vector<installedFont_t> fonts;
    Appearance appearance;

private:
    void setDefaults(const ScreenResolution& screen, const PageSetupDefaults& pageSetupDefaults);

    RegistryStore& store_;
    QChar decimalSeparator_;
};

} // namespace kelmora
