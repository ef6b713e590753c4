/*
 * Builds Qt's command-line parser from programOptionTable, parses main's arguments into a
 * ProgramCommandLine, and produces the help and version texts. buildParser is the one place where
 * the table becomes options, so parsing and help output use the same definitions.
 */
#include "app/ProgramOptions.h"

#include "resources/InstallStrings.h"

#include <QCommandLineParser>

namespace kelmora {

namespace {

QString text(Str id) {
    const std::string_view t = str(id);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QString latin(std::string_view s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The parser of the table. "-open" is one option, as the desktop entry writes it, not five letters.
void buildParser(QCommandLineParser& parser) {
    // With this mode, "-open" is read as the option "open" rather than as the letters o, p, e, n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(text(Str::AboutDescription));
    for (const ProgramOptionSpec& spec : programOptionTable()) {
        QStringList names{latin(spec.name)};
        if (!spec.shortName.empty())
            names.prepend(latin(spec.shortName));
        QCommandLineOption option(names, text(spec.description));
        if (!spec.value.empty())
            option.setValueName(latin(spec.value));
        parser.addOption(option);
    }
    // The third argument is the syntax shown in help, "[FILE]", marking the file as optional.
    parser.addPositionalArgument(latin(kProgramFileArgument), text(installstr::KelmoraArgumentFile),
                                 QStringLiteral("[%1]").arg(latin(kProgramFileArgument)));
}

} // namespace

const std::vector<ProgramOptionSpec>& programOptionTable() {
    // Each entry gives the name, the value name (empty for a switch), the description, and an
    // optional one-letter name.
    static const std::vector<ProgramOptionSpec> table = {
        {"open", "", installstr::KelmoraOptionOpen},
        {"screenshot", "OUT", installstr::KelmoraOptionScreenshot},
        {"help", "", installstr::OptionHelp, "h"},
        {"version", "", installstr::OptionVersion, "v"},
    };
    return table;
}

ProgramCommandLine parseProgramCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    buildParser(parser);
    ProgramCommandLine result;
    // The parser goes on past an unknown option, so "--help" is seen wherever it stands.
    if (!parser.parse(arguments))
        result.error = parser.errorText();
    result.help = parser.isSet(QStringLiteral("help"));
    result.version = parser.isSet(QStringLiteral("version"));
    result.screenshot = parser.isSet(QStringLiteral("screenshot"));
    // Empty when --screenshot is absent.
    result.screenshotPrefix = parser.value(QStringLiteral("screenshot"));
    result.files = parser.positionalArguments();
    return result;
}

QStringList programArguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString programHelpText() {
    QCommandLineParser parser;
    buildParser(parser);
    return parser.helpText();
}

QString programVersionText() {
    return QString::fromStdString(versionText("kelmora", KELMORA_VERSION));
}

} // namespace kelmora
