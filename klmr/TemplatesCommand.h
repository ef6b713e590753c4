#pragma once
// klmr templates [WORDS...] [--report] and klmr new OUT.klmr: the label and card products of the
// template library, and new documents on their sheets.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runTemplates(const std::vector<std::string>& args);
int runNew(const std::vector<std::string>& args);

} // namespace kelmora::klmr
