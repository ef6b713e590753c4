/*
 * Keeps the selection in a record the window holds per type, beside a copy of the header it was
 * set under; the getter returns it only while that copy and the live header show the same cards.
 */
#include "output/PrintAreaSelection.h"

#include "core/ItemList.h"
#include "pagesetup/PageSetupSession.h"
#include "shell/EditContext.h"

namespace kelmora {

namespace {

// Kept in the window beside its document.
struct PrintAreaState {
    std::string selection;
    HeaderBody cardsOf{}; // the header the selection was chosen on
};

} // namespace

std::string printAreaSelection(EditContext& window) {
    const PrintAreaState& state = window.state<PrintAreaState>();
    const itemRec_t* header = window.document().header();
    if (state.selection.empty() || !header || cardsChanged(state.cardsOf, header->header))
        return {};
    return state.selection;
}

void setPrintAreaSelection(EditContext& window, std::string selection) {
    PrintAreaState& state = window.state<PrintAreaState>();
    state.selection = std::move(selection);
    // With no header the old stamp stays, which is harmless: the getter returns empty whenever
    // there is no header.
    if (const itemRec_t* header = window.document().header())
        state.cardsOf = header->header;
}

} // namespace kelmora
