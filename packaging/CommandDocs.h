#pragma once
// The manual pages kelmora.1 and klmr.1 and the bash completion of klmr, made from the programs' own
// tables of commands and options (klmr/CommandTable.h, app/ProgramOptions.h), so that they say what
// `--help` says.

#include <string>

namespace kelmora {

std::string klmrManual();
std::string kelmoraManual();
// Completes klmr's commands, each command's options, and files by the extensions its arguments take.
std::string klmrCompletion();

} // namespace kelmora
