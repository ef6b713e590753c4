#pragma once
// `klmr info FILE [--json] [--force]`: lists a document's records.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runInfo(const std::vector<std::string>& args);

} // namespace kelmora::klmr
