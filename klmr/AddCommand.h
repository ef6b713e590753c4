#pragma once
// klmr add FILE KIND ...: one item added to a document as one saved change.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runAdd(const std::vector<std::string>& args);

} // namespace kelmora::klmr
