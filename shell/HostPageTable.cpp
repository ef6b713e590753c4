#include "shell/HostPageTable.h"

#include "settings/QtText.h"

#include <QFileInfo>

#include <algorithm>

namespace kelmora {

namespace {

QString nameOf(const QString& path) {
    return QFileInfo(path.trimmed()).completeBaseName();
}

} // namespace

HostPageInfo hostPageInfo(int code) {
    using S = PlacementSlot;
    const auto large = HostKind::Large;
    const auto small = HostKind::Small;
    switch (code) {
    case pages::LineWeights: return {small, Str::HostSave, Str::HostCancel, S::W, true};
    case pages::LinePatterns: return {large, Str::HostSave, Str::HostCancel, S::P, true};
    case pages::LineAngles: return {large, Str::HostSave, Str::HostCancel, S::A, true};
    case pages::GridNewFiles:
    case pages::GridCurrentFile: return {large, Str::HostSave, Str::HostCancel, S::G, true};
    case pages::TextAngles:
    case pages::FontSizes: return {large, Str::HostSave, Str::HostCancel, S::T, true};
    case pages::About: return {large, Str::HostWeb, Str::HostClose, S::B, true};
    case pages::InsertPicture:
    case pages::EditClip:
    case pages::NewClipFromClip: return {large, Str::HostInsert, Str::HostCancel, S::I, true};
    case pages::PageSetup: return {large, Str::HostApply, Str::HostCancel, S::S, true};
    case pages::PrintPreview: return {large, Str::HostPrint, Str::HostCancel, S::V, true};
    case pages::FirstTimeSetup: return {large, Str::SetupProceed, Str::SetupCancel, S::F, true};
    case pages::Shadows: return {small, Str::HostSave, Str::HostCancel, S::H, true};
    case pages::SpeedOptions: return {small, Str::HostApply, Str::HostCancel, S::D, true};
    case pages::PrintOptions: return {small, Str::HostPrint, Str::HostCancel, S::O, true};
    case pages::PreviewOptions: return {small, Str::HostPreview, Str::HostCancel, S::O, true};
    default: return {};
    }
}

QString hostPageCaption(int code, const QString& text) {
    switch (code) {
    case pages::LineWeights: return uiText(Str::PageLineWeights);
    case pages::LinePatterns: return uiText(Str::PageLinePatterns);
    case pages::LineAngles: return uiText(Str::PageLineAngles);
    case pages::GridNewFiles:
    case pages::GridCurrentFile:
        return text.trimmed().isEmpty() ? uiText(Str::PageGridAndSnap)
                                        : uiText(Str::PageGridAndSnap) + QStringLiteral(" - ") + text;
    case pages::TextAngles: return uiText(Str::PageTextAngles);
    case pages::FontSizes: return uiText(Str::PageFontSizes);
    case pages::About: return uiText(Str::PageAbout);
    case pages::InsertPicture:
    case pages::EditClip:
    case pages::NewClipFromClip: return nameOf(text);
    case pages::PageSetup: return uiText(Str::PagePageSetup) + QStringLiteral(" - ") + text;
    case pages::PrintPreview:
    case pages::SpeedOptions: return text;
    case pages::FirstTimeSetup: return uiText(Str::SetupCaption);
    case pages::Shadows: return uiText(Str::PageShadows);
    case pages::PrintOptions:
    case pages::PreviewOptions: return uiText(Str::PageOptions);
    default: return text;
    }
}

QRect defaultHostBounds(QSize frameExtra, QSize pageSize, QRect screen) {
    const int height = frameExtra.height() + pageSize.height() + kButtonBarHeight + kHostSplitterHeight;
    const int width = std::max(frameExtra.width() + pageSize.width(),
                               frameExtra.width() + kCancelButtonLeft + kHostButtonWidth + kConfirmButtonLeft);
    // Integer division truncates toward zero, as the centring wants.
    const int left = std::max(0, (screen.width() - width) / 2);
    const int top = std::max(0, (screen.height() - height) / 2);
    return {screen.left() + left, screen.top() + top, width, height};
}

QRect keptOnScreen(QRect bounds, QRect screen) {
    if (screen.isEmpty())
        return bounds;
    QRect r = bounds;
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

} // namespace kelmora
