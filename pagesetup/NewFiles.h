#pragma once
// The application's New Files setups: how new documents get their page, and how the page setup's
// "Apply" for New Files changes the application's parameters.

#include "core/ItemList.h"
#include "core/ItemRecord.h"
#include "pagesetup/HeaderPageSetup.h"
#include "settings/Params.h"

namespace kelmora {

// The default grid density of each unit, from the application's defaults.
GridDensities defaultGridDensities(const defaults_t& defaults);

// Appends the header and the gridlines of a new document to `document` (an empty list): units, grid
// and canvas from the application's defaults, then the New Files setup of the design type of new
// documents, applied quietly. The document starts unmodified. Returns the header.
itemRec_t* createNewDocument(ItemList& document, const currentState_t& settings, std::int32_t docNumber);

// Makes `setups` the New Files setups and `designType` the design type of new documents. When the
// paper size of that type's setup reads in its unit, that unit becomes the application's unit and its
// default page takes the paper size. Open documents are not touched.
void applyNewFiles(currentState_t& settings, const pagesetArr_t& setups, DesignType designType);

} // namespace kelmora
