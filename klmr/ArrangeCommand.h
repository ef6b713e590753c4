#pragma once
// `klmr arrange FILE`: aligns, distributes or restacks items of a document (all of its drawn items, or
// those numbered with --items in drawing order, 1 the bottom one) as one saved change.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runArrange(const std::vector<std::string>& args);

} // namespace kelmora::klmr
