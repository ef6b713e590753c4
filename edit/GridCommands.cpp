/*
 * Turns the Grid, Anchors and Snap menu choices and the two toolbar buttons into pairs of header
 * flags, and resets gridlines to equal distances. applyGridChoice and gridChoiceOf convert between
 * a GridChoice and the flag pair that flagsOf selects. chooseGrid and pressGridButton apply a
 * choice to a window's document, mark it edited and refresh the window. resetGridAxes runs
 * resetGridlines once per chosen axis. installGridCommands puts these into the workbench's command
 * hooks and registers the two "Grid and Snap" pages.
 */
#include "edit/GridCommands.h"

#include "shell/EditContext.h"
#include "shell/Workbench.h"
#include "edit/GridAnchors.h"
#include "edit/GridSnapPage.h"
#include "guidance/GuidancePages.h"
#include "settings/QtText.h"
#include "shell/HostPage.h"
#include "shell/HostPageTable.h"
#include "shell/Messages.h"

namespace kelmora {

namespace {

// Picks one of the header's six flags: with vertical false it is the H flag of the menu's pair,
// with vertical true the V flag.
std::uint8_t* flagsOf(HeaderBody& h, GridMenu menu, bool vertical) {
    switch (menu) {
    case GridMenu::Grid:
        return vertical ? &h.showGridlinesV : &h.showGridlinesH;
    case GridMenu::Anchors:
        return vertical ? &h.showAnchorsV : &h.showAnchorsH;
    case GridMenu::Snap:
        return vertical ? &h.snapV : &h.snapH;
    }
    return nullptr;
}

bool takesHorizontal(GridChoice c) {
    return c == GridChoice::Horizontal || c == GridChoice::Both;
}

bool takesVertical(GridChoice c) {
    return c == GridChoice::Vertical || c == GridChoice::Both;
}

AnchorSize anchorSizeFor(const EditContext& window) {
    const Appearance& a = window.params().appearance;
    return anchorSizeOf(a.anchorSize, a.anchorOffset);
}

} // namespace

// Both flags are written on every call: Horizontal sets only H, Vertical only V, Both sets the two
// and None clears the two.
void applyGridChoice(HeaderBody& header, GridMenu menu, GridChoice choice) {
    *flagsOf(header, menu, false) = takesHorizontal(choice) ? 1 : 0;
    *flagsOf(header, menu, true) = takesVertical(choice) ? 1 : 0;
}

// The reverse of applyGridChoice: H alone reads as Horizontal and V alone as Vertical. The cast
// lets flagsOf serve both directions; here the flags are only read.
GridChoice gridChoiceOf(const HeaderBody& header, GridMenu menu) {
    HeaderBody& h = const_cast<HeaderBody&>(header);
    const bool x = *flagsOf(h, menu, false) != 0;
    const bool y = *flagsOf(h, menu, true) != 0;
    return x && y ? GridChoice::Both
           : x    ? GridChoice::Horizontal
           : y    ? GridChoice::Vertical
                  : GridChoice::None;
}

void chooseGrid(EditContext& window, GridMenu menu, GridChoice choice) {
    itemRec_t* header = window.document().header();
    if (!header)
        return;
    applyGridChoice(header->header, menu, choice);
    // The grid is saved with the document: a change of it is a change of the file.
    window.documentEdited();
    // Snap flags get no full repaint, but the overlay is updated after every menu choice.
    if (menu != GridMenu::Snap)
        window.repaintAll();
    window.updateOverlay();
}

void pressGridButton(EditContext& window, GridMenu menu, bool on) {
    chooseGrid(window, menu, on ? GridChoice::Both : GridChoice::None);
}

// Returns before asking when there is no header or no axis is chosen. Horizontal resets the X
// anchor list and Vertical the Y list. With Both there are two separate undo steps, and the window
// is refreshed once, only when at least one of them changed something.
bool resetGridAxes(EditContext& window, GridChoice axes, bool ask) {
    ItemList& document = window.document();
    if (!document.header() || axes == GridChoice::None)
        return false;
    // Only an explicit No cancels; any other answer goes on to the reset.
    if (ask &&
        messageAsker().ask(uiText(Str::AppTitle), uiText(Str::GridResetQuestion), QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
        return false;
    const double zoom = window.view().screenZoom();
    bool changed = false;
    if (takesHorizontal(axes))
        changed |= resetGridlines(document, GridAxis::X, zoom, anchorSizeFor(window), window.editHooks());
    if (takesVertical(axes))
        changed |= resetGridlines(document, GridAxis::Y, zoom, anchorSizeFor(window), window.editHooks());
    if (changed) {
        window.documentEdited();
        window.repaintAll();
        window.updateOverlay();
    }
    return changed;
}

// The page factories capture the workbench by reference, so the workbench must outlive its page
// table.
void installGridCommands(Workbench& workbench) {
    MainCommandHooks& hooks = workbench.commands();
    // Guidance is requested after the flags have changed. Gridlines or anchors switched on in
    // either direction ask for their page, while snap asks only when it is set to Both.
    hooks.gridChoice = [](EditContext& window, GridMenu menu, GridChoice choice) {
        chooseGrid(window, menu, choice);
        // Switching a grid, its anchors or a two-way snap on explains how they work.
        if (menu == GridMenu::Grid && choice != GridChoice::None)
            window.requestGuidance(guidance::GridPage);
        else if (menu == GridMenu::Anchors && choice != GridChoice::None)
            window.requestGuidance(guidance::AnchorsPage);
        else if (menu == GridMenu::Snap && choice == GridChoice::Both)
            window.requestGuidance(guidance::SnapPage);
    };
    hooks.gridReset = [](EditContext& window, GridChoice axes) { resetGridAxes(window, axes); };
    hooks.gridButton = [](EditContext& window, bool on) { pressGridButton(window, GridMenu::Grid, on); };
    hooks.snapButton = [](EditContext& window, bool on) {
        pressGridButton(window, GridMenu::Snap, on);
        // Every press that turns the button on asks for the snap page, even when snap was already
        // Both.
        if (on)
            window.requestGuidance(guidance::SnapPage);
    };
    // The page for new files is built with no window.
    workbench.pages().add(pages::GridNewFiles, [&workbench](const HostPageArgs&, QWidget* parent) -> HostPage* {
        return new TGridSnapPage(workbench.params(), nullptr, parent);
    });
    workbench.pages().add(pages::GridCurrentFile, [&workbench](const HostPageArgs& args, QWidget* parent) -> HostPage* {
        EditContext* window = workbench.findDocument(args.number);
        // No page is made when the numbered document is not open or has no header record.
        if (!window || !window->document().header())
            return nullptr;
        return new TGridSnapPage(workbench.params(), window, parent);
    });
}

} // namespace kelmora
