#pragma once
// What the two host windows know about each page they can show: which host, the caption, the button
// captions and the slot whose remembered placement the page uses; and the placement rules.

#include "resources/StringTable.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <span>
#include <cstdint>

namespace kelmora {

namespace pages {
constexpr int LineWeights = 9;
constexpr int LinePatterns = 10;
constexpr int LineAngles = 11;
constexpr int GridNewFiles = 26;
constexpr int GridCurrentFile = 27;
constexpr int TextAngles = 40;
constexpr int FontSizes = 41;
constexpr int About = 45;
constexpr int InsertPicture = 51;
constexpr int EditClip = 503;
constexpr int NewClipFromClip = 510;
constexpr int PageSetup = 54;
constexpr int PrintPreview = 57;
constexpr int FirstTimeSetup = 60;
constexpr int Shadows = 63;
constexpr int SpeedOptions = 64;
constexpr int PrintOptions = 66;
constexpr int PreviewOptions = 67;
} // namespace pages

enum class HostKind { Large, Small };

// The slots of remembered placements; pages of one slot share it.
enum class PlacementSlot { W, P, A, G, T, B, I, S, V, F, H, D, O, Count };

// How a page's host caption is made from its fixed caption and its text argument (a file, a document
// name or a caption of the caller's).
enum class CaptionRule {
    Fixed,             // the fixed caption
    FixedAndText,      // "Caption - text"
    FixedAndAnyText,   // "Caption - text", or the fixed caption alone without a text
    FileName,          // the file's name without folder and extension
    Text,              // the text as given
};

struct HostPageInfo {
    int code = 0;
    HostKind host = HostKind::Large;
    Str confirm = Str::HostSave;
    Str cancel = Str::HostCancel;
    PlacementSlot slot = PlacementSlot::W;
    CaptionRule captionRule = CaptionRule::Text;
    Str caption = Str::AppTitle; // for the rules that show it
    bool known = false;          // false: a code outside the table ("Save" / "Cancel")
};

// Every page the hosts can show, one row each. A new page adds its code above and its row here.
std::span<const HostPageInfo> hostPageTable();
HostPageInfo hostPageInfo(int code);
// The host caption of page `code`; `text` is the page's file, document name or caption argument.
QString hostPageCaption(int code, const QString& text);

// A remembered placement: the host's last normal-state bounds while it showed a page of the slot,
// in frame (outer) coordinates.
struct PagePlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t maximized = 0;
    std::uint8_t placed = 0;
};

using PlacementTable = std::array<PagePlacement, static_cast<int>(PlacementSlot::Count)>;

// The button bar under the page.
constexpr int kButtonBarHeight = 36;
constexpr int kHostSplitterHeight = 3;
constexpr int kHostButtonWidth = 118;
constexpr int kHostButtonHeight = 20;
constexpr int kConfirmButtonLeft = 11;
constexpr int kCancelButtonLeft = 147;
constexpr int kHostButtonTop = 8;

// The centred default bounds for a page of `pageSize`: `frameExtra` is the outer size less the client
// size of the host, `screen` the screen it is centred on.
QRect defaultHostBounds(QSize frameExtra, QSize pageSize, QRect screen);

// `bounds` moved (and shrunk if need be) so that it lies on `screen`: a placement remembered on a
// screen that is gone must not leave the host out of reach.
QRect keptOnScreen(QRect bounds, QRect screen);

} // namespace kelmora
