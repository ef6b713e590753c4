#include "klmr/InfoCommand.h"

#include <cstdio>

namespace kelmora::klmr {

int runInfo(const std::vector<std::string>& args) {
    (void)args;
    std::fprintf(stderr, "klmr info: not built yet\n");
    return 1;
}

} // namespace kelmora::klmr
