#pragma once
// The guidance panel TLinehelp: the page of a guidance mode (1024..1080) in five blocks, keywords in
// bold, each block's link underlined (blue while the mouse is over its block), and the
// "Don't show this help page again." switch tied to the page's hint switch. A click on a block with a
// link, or on the box, becomes a request that the main window carries out after its hint delay.

#include "guidance/GuidancePages.h"
#include "shell/SidePanels.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;

namespace kelmora {

class TParams;

// What the panel hands on: the page's link or box asks for `request` (a mode, or one of the
// guidance:: codes) from block `block` (-1: the box).
struct LinehelpActions {
    std::function<void(const GuidancePage& page, int block, int request)> request;
    // The page's switch changed (the Help > Hints menu shows it).
    std::function<void()> hintsChanged;
};

class TLinehelp : public SidePanel {
    Q_OBJECT
public:
    TLinehelp(TParams& params, LinehelpActions actions, QWidget* parent);

    void rebuild(int mode) override { showGuidancePage(mode); }
    // Fills the panel with page `code`; a code that is no page leaves it empty.
    void showGuidancePage(int code);
    int pageCode() const { return page_.code; }
    const GuidancePage& page() const { return page_; }

    // Block 0..3 = A, B, C, E.
    QLabel* block(int index) const { return blocks_[std::size_t(index)]; }
    QCheckBox* dontShow() const { return dontShow_; }
    QLabel* dontShowText() const { return dontShowText_; }
    bool highlighted(int index) const { return highlighted_[std::size_t(index)]; }

    // The hover and click handlers of the blocks (the event filter calls them; so can the tests).
    void hoverBlock(int index);
    void clickBlock(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawBlock(int index);
    void boxToggled(bool checked);

    TParams& params_;
    LinehelpActions actions_;
    GuidancePage page_;
    std::array<QLabel*, 4> blocks_{};
    std::array<bool, 4> highlighted_{};
    QCheckBox* dontShow_;
    QLabel* dontShowText_;
    bool filling_ = false;
};

// The text of a block as the panel shows it: HTML with the keywords bold at their first occurrence
// and the link underlined, blue when `highlighted`.
QString guidanceBlockHtml(const GuidanceText& text, bool highlighted);

} // namespace kelmora
