#pragma once
// The command line of kelmora, the desktop program: one table of its options, from which Qt's parser
// is built (and with it `kelmora --help`) and the manual page kelmora.1 is made at build time, so the
// two never disagree.
//
//   kelmora [FILE]                       opens FILE (a document or a picture)
//   kelmora -open FILE                   the same; the desktop entry starts the program this way
//   kelmora --screenshot OUT FILE        the pictures of the documentation
//   kelmora --help | --version           print and end, without a window

#include "resources/StringTable.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace kelmora {

struct ProgramOptionSpec {
    std::string_view name;  // without dashes; the parser takes "-name" and "--name" alike
    std::string_view value; // the value's name; empty for a switch
    Str description;
    std::string_view shortName = {}; // one letter, "-h"; empty when there is none
};

const std::vector<ProgramOptionSpec>& programOptionTable();
// The positional argument FILE and its description.
inline constexpr std::string_view kProgramFileArgument = "FILE";

struct ProgramCommandLine {
    bool help = false;
    bool version = false;
    bool screenshot = false;
    QString screenshotPrefix;
    QStringList files;  // the arguments that are not options
    QString error;      // the parser's message when the command line is not understood
};

// `arguments` as QCoreApplication::arguments() gives them, the program first. Needs no application
// object, so --help and --version are answered before the window system is opened.
ProgramCommandLine parseProgramCommandLine(const QStringList& arguments);

// The arguments of main() as the parser takes them, before an application object exists.
QStringList programArguments(int argc, char* argv[]);

// What --help prints; needs a QCoreApplication (for the program's name).
QString programHelpText();
// "kelmora VERSION".
QString programVersionText();

} // namespace kelmora
