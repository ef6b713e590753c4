// klmr: the command-line tool. Every subcommand prints one line on success, and one clear line on
// failure with a non-zero exit. Its help comes from the command table (klmr/CommandTable.h), as do
// its manual page and its bash completion.

#include "klmr/AddCommand.h"
#include "klmr/CollageCommand.h"
#include "klmr/ArrangeCommand.h"
#include "klmr/CommandTable.h"
#include "klmr/ExportCommand.h"
#include "klmr/InfoCommand.h"
#include "klmr/MergeCommand.h"
#include "klmr/PrintCommand.h"
#include "klmr/RenderCommand.h"
#include "klmr/TemplatesCommand.h"

#include "resources/InstallStrings.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Runner = int (*)(const std::vector<std::string>&);

struct CommandRunner {
    std::string_view name;
    Runner run;
};

// The commands of the table that do work; "help" is answered here.
constexpr CommandRunner kRunners[] = {
    {"info", kelmora::klmr::runInfo},
    {"render", kelmora::klmr::runRender},
    {"export", kelmora::klmr::runExport},
    {"print", kelmora::klmr::runPrint},
    {"templates", kelmora::klmr::runTemplates},
    {"new", kelmora::klmr::runNew},
    {"add", kelmora::klmr::runAdd},
    {"collage", kelmora::klmr::runCollage},
    {"merge", kelmora::klmr::runMerge},
    {"arrange", kelmora::klmr::runArrange},
};

int print(const std::string& text, std::FILE* to, int exitCode) {
    std::fputs(text.c_str(), to);
    return std::fflush(to) == 0 ? exitCode : 1;
}

int unknownCommand(const std::string& name) {
    std::fprintf(stderr, "klmr: %s \"%s\"\n", std::string(kelmora::str(kelmora::installstr::KlmrUnknownCommand)).c_str(),
                 name.c_str());
    return print(kelmora::klmr::toolUsage(), stderr, 2);
}

// A command's help from the table; `add` goes on with the barcode types, which come from the
// barcode library and so cannot stand in the table.
std::string helpOf(const kelmora::klmr::CommandSpec& command) {
    using namespace kelmora::klmr;
    return commandHelp(command) + (command.name == "add" ? barcodeTypeHelp() : std::string());
}

// `klmr help` and `klmr help COMMAND`.
int runHelp(const std::vector<std::string>& args) {
    using namespace kelmora::klmr;
    if (args.empty())
        return print(toolHelp(), stdout, 0);
    const CommandSpec* command = findCommand(args[0]);
    if (!command)
        return unknownCommand(args[0]);
    return print(helpOf(*command), stdout, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelmora::klmr;
    if (argc < 2)
        return print(toolUsage(), stderr, 2);
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (isHelpArgument(command))
        return print(toolHelp(), stdout, 0);
    if (command == versionOption().name)
        return print(toolVersion(), stdout, 0);
    const CommandSpec* spec = findCommand(command);
    if (spec && std::any_of(args.begin(), args.end(), [](const std::string& arg) { return isHelpArgument(arg); }))
        return print(helpOf(*spec), stdout, 0);
    if (command == "help")
        return runHelp(args);
    const auto runner = std::find_if(std::begin(kRunners), std::end(kRunners),
                                     [&command](const CommandRunner& r) { return r.name == command; });
    if (!spec || runner == std::end(kRunners))
        return unknownCommand(command);
    return runner->run(args);
}
