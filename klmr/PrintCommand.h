#pragma once
// `klmr print FILE --pdf OUT.pdf [--areas STRING] [--dpi N] [--copies N] [--force]`: prints the document
// through the print engine into a PDF file whose sheet is the document's paper, at N pixels per inch
// (300 unless told). --areas is the print area selection, one character per card row by row, "x" for a
// card that is not printed. The job title is the file's name, as a window's caption would be.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runPrint(const std::vector<std::string>& args);

} // namespace kelmora::klmr
