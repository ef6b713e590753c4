#pragma once
// klmr collage OUT.klmr PHOTOS...: a new document with the photos arranged on its page.

#include <string>
#include <vector>

namespace kelmora::klmr {

int runCollage(const std::vector<std::string>& args);

} // namespace kelmora::klmr
