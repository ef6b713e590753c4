// klmr's help, version and usage lines, run as the built binary: every command's help is its row of
// the command table, whichever way it is asked for.

#include "klmr/CommandTable.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

using namespace kelmora::klmr;

namespace {

// Result of one run. A run that timed out or did not end normally keeps exitCode at -1 and both
// streams empty, so the exit-code expectations fail instead of passing by accident.
struct KlmrRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Arguments go to the built binary as a QStringList with no shell in between. The wait is bounded
// at 30 s, so a hung binary yields the empty default result rather than stalling the suite.
KlmrRun runKlmr(const QStringList& arguments) {
    QProcess klmr;
    klmr.start(QStringLiteral(KLMR_BINARY), arguments);
    if (!klmr.waitForFinished(30000) || klmr.exitStatus() != QProcess::NormalExit)
        return {};
    return {klmr.exitCode(), klmr.readAllStandardOutput().toStdString(), klmr.readAllStandardError().toStdString()};
}

} // namespace

// Each of the three spellings must give exit 0, stdout equal to toolHelp() byte for byte, and an
// empty stderr.
TEST(KlmrHelp, TheToolPrintsItsHelpAndVersion) {
    for (const char* asked : {"--help", "-h", "help"}) {
        const KlmrRun run = runKlmr({QString::fromLatin1(asked)});
        EXPECT_EQ(run.exitCode, 0) << asked;
        EXPECT_EQ(run.out, toolHelp()) << asked;
        EXPECT_EQ(run.err, "") << asked;
    }
    // The trailing space in "klmr NAME " makes a name count only as a whole word. A name that
    // merely begins another, longer name does not satisfy the check.
    for (const CommandSpec& command : commandTable())
        EXPECT_NE(toolHelp().find("klmr " + std::string(command.name) + " "), std::string::npos) << command.name;

    // The version alone on the first line, for scripts; then the licence, as GNU tools state it.
    const KlmrRun version = runKlmr({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // KELMORA_VERSION is spliced into the literal at compile time, so the test and the binary must
    // be built from the same version definition.
    EXPECT_TRUE(version.out.starts_with("klmr " KELMORA_VERSION "\n")) << version.out;
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"),
              std::string::npos)
        << version.out;
    EXPECT_NE(version.out.find("There is NO WARRANTY"), std::string::npos) << version.out;
}

// Each command is asked for its help three ways, the last with -h after a file argument. All three
// must give exactly commandHelp(command) and exit 0.
TEST(KlmrHelp, EveryCommandHasItsHelpFromTheTable) {
    for (const CommandSpec& command : commandTable()) {
        // The QString is built from data() and size(), so it takes the name's length as given.
        const QString name = QString::fromLatin1(command.name.data(), command.name.size());
        const std::string expected = commandHelp(command);
        for (const QStringList& asked : {QStringList{QStringLiteral("help"), name},
                                         QStringList{name, QStringLiteral("--help")},
                                         QStringList{name, QStringLiteral("some.klmr"), QStringLiteral("-h")}}) {
            const KlmrRun run = runKlmr(asked);
            EXPECT_EQ(run.exitCode, 0) << asked.join(' ').toStdString();
            // `klmr add --help` goes on with the barcode types it takes.
            if (command.name == "add") {
                // Only a prefix match is possible for add, because its help is followed by the
                // barcode type list.
                EXPECT_TRUE(run.out.starts_with(expected)) << asked.join(' ').toStdString();
                EXPECT_NE(run.out.find("qr datamatrix code128 gs1-128 code39 ean13 ean8 upca upce itf14 pdf417 aztec"),
                          std::string::npos)
                    << run.out;
            } else {
                EXPECT_EQ(run.out, expected) << asked.join(' ').toStdString();
            }
        }
        // Every option of the table is in the help with its description.
        for (const OptionSpec& option : command.options) {
            EXPECT_NE(expected.find(std::string(option.name)), std::string::npos) << command.name;
            EXPECT_NE(expected.find(std::string(kelmora::str(option.description))), std::string::npos)
                << option.name;
        }
    }
}

// Each case must leave stdout empty and end stderr with a usage text. That is the tool's usage
// when usageOf is empty, else the named command's. Most bad calls exit 2, but render with a file
// and nothing more exits 1 and still prints render's usage.
TEST(KlmrHelp, BadArgumentsGiveTheCommandsUsage) {
    const struct {
        QStringList arguments;
        std::string usageOf; // empty: the tool's usage
        int exitCode;
    } cases[] = {
        {{}, "", 2},
        {{QStringLiteral("frobnicate")}, "", 2},
        {{QStringLiteral("help"), QStringLiteral("frobnicate")}, "", 2},
        {{QStringLiteral("info")}, "info", 2},
        {{QStringLiteral("info"), QStringLiteral("a.klmr"), QStringLiteral("--colour")}, "info", 2},
        {{QStringLiteral("export"), QStringLiteral("a.klmr")}, "export", 2},
        {{QStringLiteral("print"), QStringLiteral("a.klmr"), QStringLiteral("--dpi")}, "print", 2},
        {{QStringLiteral("render"), QStringLiteral("a.klmr")}, "render", 1},
    };
    for (const auto& c : cases) {
        const KlmrRun run = runKlmr(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_EQ(run.out, "") << what;
        // findCommand's result is dereferenced without a check, so every non-empty usageOf must
        // name a command in the table.
        const std::string usage = c.usageOf.empty() ? toolUsage() : commandUsage(*findCommand(c.usageOf));
        EXPECT_TRUE(run.err.ends_with(usage)) << what << ": " << run.err;
    }
}
