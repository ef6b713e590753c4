/*
 * Describes each dialog page the hosts can show. Each page has its own row giving its host size,
 * confirm and cancel button texts, placement slot, caption rule and caption string. Lookups scan
 * the table by page code, and the caption of a host window is built from its row's rule and the
 * text the page was opened with. Two geometry helpers place a host: the first centres a default
 * size on the screen, and the second pulls a remembered rectangle back inside the screen.
 */
#include "shell/HostPageTable.h"

#include "settings/QtText.h"

#include <QFileInfo>

#include <algorithm>

namespace kelmora {

namespace {

// Takes the name without folder and last extension, so " /a/b.tar.gz" gives "b.tar".
QString nameOf(const QString& path) {
    return QFileInfo(path.trimmed()).completeBaseName();
}

} // namespace

namespace {

using S = PlacementSlot;
using R = CaptionRule;
constexpr HostKind large = HostKind::Large;
constexpr HostKind small = HostKind::Small;

// The lookups return the first row with a given code, so a code listed twice would hide its later
// row.
constexpr HostPageInfo kPages[] = {
    {pages::LineWeights, small, Str::HostSave, Str::HostCancel, S::W, R::Fixed, Str::PageLineWeights, true},
    {pages::LinePatterns, large, Str::HostSave, Str::HostCancel, S::P, R::Fixed, Str::PageLinePatterns, true},
    {pages::LineAngles, large, Str::HostSave, Str::HostCancel, S::A, R::Fixed, Str::PageLineAngles, true},
    {pages::GridNewFiles, large, Str::HostSave, Str::HostCancel, S::G, R::FixedAndAnyText, Str::PageGridAndSnap, true},
    {pages::GridCurrentFile, large, Str::HostSave, Str::HostCancel, S::G, R::FixedAndAnyText, Str::PageGridAndSnap,
     true},
    {pages::TextAngles, large, Str::HostSave, Str::HostCancel, S::T, R::Fixed, Str::PageTextAngles, true},
    {pages::FontSizes, large, Str::HostSave, Str::HostCancel, S::T, R::Fixed, Str::PageFontSizes, true},
    {pages::About, large, Str::HostWeb, Str::HostClose, S::B, R::Fixed, Str::PageAbout, true},
    {pages::InsertPicture, large, Str::HostInsert, Str::HostCancel, S::I, R::FileName, Str::AppTitle, true},
    {pages::EditClip, large, Str::HostInsert, Str::HostCancel, S::I, R::FileName, Str::AppTitle, true},
    {pages::NewClipFromClip, large, Str::HostInsert, Str::HostCancel, S::I, R::FileName, Str::AppTitle, true},
    {pages::PageSetup, large, Str::HostApply, Str::HostCancel, S::S, R::FixedAndText, Str::PagePageSetup, true},
    {pages::PrintPreview, large, Str::HostPrint, Str::HostCancel, S::V, R::Text, Str::AppTitle, true},
    {pages::FirstTimeSetup, large, Str::SetupProceed, Str::SetupCancel, S::F, R::Fixed, Str::SetupCaption, true},
    {pages::Shadows, small, Str::HostSave, Str::HostCancel, S::H, R::Fixed, Str::PageShadows, true},
    {pages::SpeedOptions, small, Str::HostApply, Str::HostCancel, S::D, R::Text, Str::AppTitle, true},
    {pages::PrintOptions, small, Str::HostPrint, Str::HostCancel, S::O, R::Fixed, Str::PageOptions, true},
    {pages::PreviewOptions, small, Str::HostPreview, Str::HostCancel, S::O, R::Fixed, Str::PageOptions, true},
};

} // namespace

std::span<const HostPageInfo> hostPageTable() {
    return kPages;
}

HostPageInfo hostPageInfo(int code) {
    for (const HostPageInfo& row : kPages)
        if (row.code == code)
            return row;
    // An unknown code gets a default row that carries only its code.
    HostPageInfo unknown;
    unknown.code = code;
    return unknown;
}

QString hostPageCaption(int code, const QString& text) {
    const HostPageInfo row = hostPageInfo(code);
    switch (row.captionRule) {
    case CaptionRule::Fixed: return uiText(row.caption);
    // The separator is appended even when text is empty.
    case CaptionRule::FixedAndText: return uiText(row.caption) + QStringLiteral(" - ") + text;
    case CaptionRule::FixedAndAnyText:
        // The separator and text are added only when the text is not blank.
        return text.trimmed().isEmpty() ? uiText(row.caption) : uiText(row.caption) + QStringLiteral(" - ") + text;
    case CaptionRule::FileName: return nameOf(text);
    case CaptionRule::Text: return text;
    }
    // This is reached only for a captionRule value outside the enumerators.
    return text;
}

QRect defaultHostBounds(QSize frameExtra, QSize pageSize, QRect screen) {
    const int height = frameExtra.height() + pageSize.height() + kButtonBarHeight + kHostSplitterHeight;
    // The width is at least what the frame needs for the two buttons and their gaps, even for a
    // narrow page.
    const int width = std::max(frameExtra.width() + pageSize.width(),
                               frameExtra.width() + kCancelButtonLeft + kHostButtonWidth + kConfirmButtonLeft);
    // Integer division truncates toward zero, as the centring wants.
    const int left = std::max(0, (screen.width() - width) / 2);
    // A host larger than the screen gets 0 rather than a negative offset. For example, a screen
    // 1920 wide and a host 500 wide give left (1920 − 500) / 2 = 710.
    const int top = std::max(0, (screen.height() - height) / 2);
    // The offsets are relative to the screen's own corner, which may not be at 0,0.
    return {screen.left() + left, screen.top() + top, width, height};
}

QRect keptOnScreen(QRect bounds, QRect screen) {
    // An empty screen rectangle leaves the bounds as they were.
    if (screen.isEmpty())
        return bounds;
    QRect r = bounds;
    // Shrinking first makes the rectangle fit, so the moves below always land it fully inside. For
    // example, on a screen spanning 0..1919, x = 1800 with width 300 ends at 2099 and moves to x =
    // 1620.
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    // The left and top moves come after the right and bottom ones, so the top-left corner wins
    // whenever the two would disagree.
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

} // namespace kelmora
