#pragma once
// The page setup window's working state apart from its widgets: the working copy of the eleven setups
// that the panels edit, the design type being edited, and what "Apply" does with them for the current
// file or for New Files.

#include "settings/Params.h"
#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "pagesetup/HeaderPageSetup.h"
#include "pagesetup/PageSetupTypes.h"

#include <cstdint>

namespace kelmora {

// The longest dimension text a box takes: longer texts are no measurement anyone types, and every
// keystroke parses, compares and draws them.
constexpr int kMaxDimensionTextLength = 32;

struct PageSetupSession {
    pagesetArr_t working;       // the eleven setups the panels edit
    DesignType type = 0;        // the design type being edited; 0 until one is chosen
    std::int32_t docNumber = 0; // the document of "Current File"; 0 for New Files
};

// The working copy for New Files (`docNumber` 0), opening on the dimensions of Illustrations; or for
// document `docNumber` with its header `header`, overlaid with the document's own setup and opening on
// its design type, or on the design type menu (type 0) for a document made before design types existed.
PageSetupSession openPageSetup(const currentState_t& settings, const itemRec_t* header, std::int32_t docNumber);

// Whether a header's sheet is laid out in other cards than before: another design type, other rows or
// columns, or other folds. A print area selection made for the old cards would cross out the wrong ones.
bool cardsChanged(const HeaderBody& before, const HeaderBody& after);

// "Apply" for the current file: the session's setup of its design type is written into `document` (not
// quietly: modified, canvas, gridlines, `refresh`). Returns whether the sheet's cards changed. Nothing
// happens, and false is returned, before a design type was chosen.
bool applyToDocument(ItemList& document, const PageSetupSession& session, const GridDensities& densities,
                     const WindowRefresh& refresh = {});

// "Apply" for New Files: the working copy becomes the New Files setups, the session's type the design
// type of new documents.
void applyToNewFiles(currentState_t& settings, const PageSetupSession& session);

} // namespace kelmora
