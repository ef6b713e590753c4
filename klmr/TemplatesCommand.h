#pragma once
// klmr templates [WORDS...] [--report] and klmr new OUT.klmr: the label and card products of the
// template library, and new documents on their sheets.

#include "core/ItemList.h"
#include "pagesetup/PageSetupTypes.h"
#include "settings/Params.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmora::klmr {

// The unit a --units value names: mm, in or px.
std::optional<std::int32_t> unitNamed(const std::string& name);

// A new document of `designType` with a fresh installation's settings, never the user's, after
// `prepare` has changed them (its unit, its page setup).
ItemList freshDocument(DesignType designType, const std::function<void(currentState_t& settings)>& prepare);

int runTemplates(const std::vector<std::string>& args);
int runNew(const std::vector<std::string>& args);

} // namespace kelmora::klmr
