#pragma once
// `klmr merge FILE.klmr DATA OUT [--start-card N] [--rows A-B] [--no-names] [--dpi N] [--force]`: one card
// per record of DATA (CSV, TSV or vCard). OUT.pdf is the vector PDF of every sheet; a picture name
// with fields (`OUT-${Name}.png`) writes one picture per record. --rows puts out records A to B only,
// so that a long job can be split across machines and the parts joined afterwards.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runMerge(const std::vector<std::string>& args);

} // namespace kelmora::klmr
