// klmr: the command-line tool. Every subcommand prints one line on success, and one clear line on
// failure with a non-zero exit.

#include "klmr/ExportCommand.h"
#include "klmr/InfoCommand.h"
#include "klmr/PrintCommand.h"
#include "klmr/RenderCommand.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void printUsage(std::FILE* to) {
    std::fputs("usage: klmr info FILE [--json] [--force]\n"
               "       klmr render FILE OUT.png [--zoom Z] [--tile X,Y] [--force]\n"
               "       klmr export FILE OUT.{jpg,jpeg,bmp,ico,png} [--smooth] [--card] [--dpi N] [--force]\n"
               "       klmr export FILE OUT.pdf [--areas STRING] [--force]\n"
               "       klmr print FILE --pdf OUT.pdf [--areas STRING] [--dpi N] [--copies N] [--force]\n",
               to);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "info")
        return kelmora::klmr::runInfo(args);
    if (command == "render")
        return kelmora::klmr::runRender(args);
    if (command == "export")
        return kelmora::klmr::runExport(args);
    if (command == "print")
        return kelmora::klmr::runPrint(args);
    if (command == "--help" || command == "-h" || command == "help") {
        printUsage(stdout);
        return 0;
    }
    std::fprintf(stderr, "klmr: unknown command \"%s\"\n", command.c_str());
    printUsage(stderr);
    return 2;
}
