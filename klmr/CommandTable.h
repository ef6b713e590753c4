#pragma once
// The one table of klmr's commands: their synopses, what they do, their arguments and options. The help
// that `klmr --help` and `klmr COMMAND --help` print, the usage line a command prints on bad arguments,
// the manual page klmr.1 and the bash completion are all made from it, so they never disagree. A new
// command adds its row here and its runner in klmr/main.cpp. Standard C++ and the string table only:
// the build's generator of the manual pages and the completion links it without the engine.

#include "resources/StringTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelmora::klmr {

struct OptionSpec {
    std::string_view name;  // "--zoom"
    std::string_view value; // what follows it ("Z"); empty for a switch
    Str description;
    // A value that names a file: the extensions the completion offers (without dots).
    std::vector<std::string_view> fileExtensions = {};
};

// A positional argument: its name in the synopsis and the extensions of the files the completion
// offers for it.
struct ArgumentSpec {
    std::string_view name;
    std::vector<std::string_view> fileExtensions;
};

struct CommandSpec {
    std::string_view name;
    Str summary;
    // What follows "klmr NAME" on each usage line; one line keeps the usage printed on bad arguments
    // to the one line every failure gets.
    std::vector<std::string_view> synopses;
    std::vector<ArgumentSpec> arguments;
    std::vector<OptionSpec> options; // --help is every command's own, not listed here
};

const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(std::string_view name);

// The options every command and the tool itself know.
const OptionSpec& helpOption();
const OptionSpec& versionOption();
// True for "--help" and "-h".
bool isHelpArgument(std::string_view argument);

// "usage: klmr NAME SYNOPSIS" lines, as printed on bad arguments.
std::string commandUsage(const CommandSpec& command);
// The usage of the command of that name, on stderr.
void printCommandUsage(std::string_view name);
// The usage, the summary and every option with its description.
std::string commandHelp(const CommandSpec& command);
// The usage of every command, the list of commands and how to ask for a command's options.
std::string toolUsage();
std::string toolHelp();
// "klmr VERSION".
std::string toolVersion();
std::string_view programVersion();

} // namespace kelmora::klmr
