#pragma once
// klmr add FILE KIND ...: one item added to a document as one saved change.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runAdd(const std::vector<std::string>& args);
// The barcode types `--type` takes, for `klmr add --help`: a heading and the names in lines.
std::string barcodeTypeHelp();

} // namespace kelmora::klmr
