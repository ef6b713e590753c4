/*
 * Holds the one static table of commands and renders all of klmr's help text from it. commandTable
 * builds the rows on its first call and returns the same vector after that, so the pointers
 * findCommand returns stay valid. Usage lines, each command's help and the tool's help are
 * assembled from each row's synopses, summary and options, and descriptions are looked up in the
 * string table at print time. --help and --version sit outside the table and are added only where
 * a help text lists them.
 */
#include "klmr/CommandTable.h"

#include "resources/ArrangeStrings.h"
#include "resources/InstallStrings.h"
#include "resources/ScreenStrings.h"

#include <algorithm>
#include <cstdio>

namespace kelmora::klmr {

namespace {

// kForce and kAreas are shared by several rows. kHelp and kVersion are in no row: commandHelp and
// toolHelp add them.
const OptionSpec kForce{"--force", "", installstr::OptionForce};
const OptionSpec kAreas{"--areas", "STRING", installstr::OptionAreas};
const OptionSpec kHelp{"--help", "", installstr::OptionHelp};
const OptionSpec kVersion{"--version", "", installstr::OptionVersion};

// The document argument most commands start with; completion offers .klmr files for it.
const ArgumentSpec kDocument{"FILE", {"klmr"}};

// The name followed by its value placeholder, such as "--zoom Z"; a switch such as "--force" is
// just its name.
std::string optionLabel(const OptionSpec& option) {
    std::string label(option.name);
    if (!option.value.empty())
        label += " " + std::string(option.value);
    return label;
}

// "  LABEL   DESCRIPTION" lines with the descriptions in one column.
std::string optionLines(const std::vector<OptionSpec>& options) {
    // First pass: the width of the widest label sets where the description column starts.
    std::size_t width = 0;
    for (const OptionSpec& option : options)
        width = std::max(width, optionLabel(option).size());
    std::string text;
    for (const OptionSpec& option : options) {
        const std::string label = optionLabel(option);
        // Each label is padded to the widest plus three spaces. With labels "--zoom Z" (8
        // characters) and "--smooth-screen" (15), the first gets 10 spaces and the second 3, so
        // both descriptions start in the same column.
        text += "  " + label + std::string(width - label.size() + 3, ' ') + std::string(str(option.description)) + "\n";
    }
    return text;
}

// The first line of a usage text starts with "usage:", the later ones are indented below it.
void appendUsageLines(std::string& text, const CommandSpec& command) {
    // The first line is recognised by the text still being empty. toolUsage appends every command
    // to one string, so only its very first line says "usage: " and every later one is indented to
    // match.
    for (const std::string_view synopsis : command.synopses)
        text += std::string(text.empty() ? "usage: " : "       ") + "klmr " + std::string(command.name) + " " +
                std::string(synopsis) + "\n";
}

} // namespace

const std::vector<CommandSpec>& commandTable() {
    // A function-local static, built once on first use; rows are listed in the order that
    // toolUsage and toolHelp print them.
    static const std::vector<CommandSpec> table = {
        {"info", installstr::KlmrInfoSummary, {"FILE [--json] [--force]"}, {kDocument},
         {{"--json", "", installstr::OptionJson}, kForce}},
        {"render", installstr::KlmrRenderSummary,
         {"FILE OUT.png [--zoom Z] [--ratio R] [--smooth-screen] [--tile X,Y] [--force]"},
         {kDocument, {"OUT.png", {"png"}}},
         {{"--zoom", "Z", installstr::OptionZoom},
          {"--ratio", "R", screenstr::OptionRatio},
          {"--smooth-screen", "", screenstr::OptionSmoothScreen},
          {"--tile", "X,Y", installstr::OptionTile},
          kForce}},
        {"export", installstr::KlmrExportSummary,
         // One line: a command's usage on bad arguments is one line. --smooth, --card and --dpi are
         // for pictures only, --areas for PDF files only.
         {"FILE OUT.{jpg,jpeg,bmp,ico,png,pdf} [--smooth] [--card] [--dpi N] [--areas STRING] [--force]"},
         {kDocument, {"OUT", {"jpg", "jpeg", "bmp", "ico", "png", "pdf"}}},
         {{"--smooth", "", installstr::OptionSmooth},
          {"--card", "", installstr::OptionCard},
          {"--dpi", "N", installstr::OptionExportDpi},
          kAreas,
          kForce}},
        {"print", installstr::KlmrPrintSummary, {"FILE --pdf OUT.pdf [--areas STRING] [--dpi N] [--copies N] [--offset X,Y] [--test-sheet] [--force]"},
         {kDocument},
         {{"--pdf", "OUT.pdf", installstr::OptionPdf, {"pdf"}},
          kAreas,
          {"--dpi", "N", installstr::OptionDpi},
          {"--copies", "N", installstr::OptionCopies},
          {"--offset", "X,Y", installstr::OptionPrintOffset},
          {"--test-sheet", "", installstr::OptionTestSheet},
          kForce}},
        {"templates", installstr::KlmrTemplatesSummary, {"[WORDS...] [--report]"}, {{"WORDS", {}}},
         {{"--report", "", installstr::OptionReport}}},
        {"new", installstr::KlmrNewSummary, {"OUT.klmr [--template \"BRAND PART\"] [--type N] [--units mm|in|px]"},
         {{"OUT.klmr", {"klmr"}}},
         {{"--template", "\"BRAND PART\"", installstr::OptionTemplate},
          {"--type", "N", installstr::OptionDesignType},
          {"--units", "mm|in|px", installstr::OptionUnits}}},
        {"add", installstr::KlmrAddSummary,
         {"FILE text|line|rectangle|ellipse|picture|barcode [--x X] [--y Y] [--at X,Y] [--width W] [--height H] "
          "[--text T] [--font F] [--size PT|W,H] [--colour RRGGBB] [--weight W] [--fill RRGGBB] [--picture FILE] "
          "[--round] [--type TYPE] [--data TEXT] [--angle DEG]"},
         {kDocument, {"KIND", {}}},
         {{"--x", "X", installstr::OptionItemX},
          {"--y", "Y", installstr::OptionItemY},
          {"--width", "W", installstr::OptionItemWidth},
          {"--height", "H", installstr::OptionItemHeight},
          {"--text", "T", installstr::OptionItemText},
          {"--font", "F", installstr::OptionItemFont},
          {"--size", "PT|W,H", installstr::OptionItemSize},
          {"--colour", "RRGGBB", installstr::OptionItemColour},
          {"--weight", "W", installstr::OptionItemWeight},
          {"--fill", "RRGGBB", installstr::OptionItemFill},
          {"--picture", "FILE", installstr::OptionItemPicture, {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp"}},
          {"--round", "", installstr::OptionItemRound},
          {"--at", "X,Y", installstr::OptionItemAt},
          {"--type", "TYPE", installstr::OptionItemType},
          {"--data", "TEXT", installstr::OptionItemData},
          {"--angle", "DEG", installstr::OptionItemAngle}}},
        {"collage", installstr::KlmrCollageSummary,
         {"OUT.klmr PHOTOS... [--page A4|WxH] [--units mm|in|px] [--spacing N] [--margin N] [--corners R] [--seed N]"},
         {{"OUT.klmr", {"klmr"}}, {"PHOTOS", {"jpg", "jpeg", "png", "gif", "bmp", "tif", "tiff", "webp", "heic", "heif", "svg"}}},
         {{"--page", "A4|WxH", installstr::OptionPage},
          {"--units", "mm|in|px", installstr::OptionCollageUnits},
          {"--spacing", "N", installstr::OptionSpacing},
          {"--margin", "N", installstr::OptionMargin},
          {"--corners", "R", installstr::OptionCorners},
          {"--seed", "N", installstr::OptionSeed}}},
        {"merge", installstr::KlmrMergeSummary,
         {"FILE DATA OUT.pdf|'OUT-${Name}.png' [--start-card N] [--rows A-B] [--no-names] [--dpi N] [--force]"},
         {kDocument, {"DATA", {"csv", "tsv", "tab", "txt", "vcf"}}, {"OUT", {"pdf", "png", "jpg", "jpeg", "bmp"}}},
         {{"--start-card", "N", installstr::OptionStartCard},
          {"--rows", "A-B", installstr::OptionRows},
          {"--no-names", "", installstr::OptionNoNames},
          {"--dpi", "N", installstr::OptionMergeDpi},
          kForce}},
        {"arrange", arrangestr::KlmrArrangeSummary,
         {"FILE --align EDGE [--to selection|first|page] | --distribute HOW | --raise | --lower | --front | --back "
          "[--items N,N...]"},
         {kDocument},
         {{"--align", "left|center|right|top|middle|bottom", arrangestr::OptionAlign},
          {"--to", "selection|first|page", arrangestr::OptionAlignTo},
          {"--distribute", "gaps-across|gaps-down|centers-across|centers-down", arrangestr::OptionDistribute},
          {"--raise", "", arrangestr::OptionRaise},
          {"--lower", "", arrangestr::OptionLower},
          {"--front", "", arrangestr::OptionFront},
          {"--back", "", arrangestr::OptionBack},
          {"--items", "N,N...", arrangestr::OptionItems}}},
        {"help", installstr::KlmrHelpSummary, {"COMMAND"}, {{"COMMAND", {}}}, {}},
    };
    return table;
}

// A linear search by exact name; an unknown name gives null.
const CommandSpec* findCommand(std::string_view name) {
    const auto& table = commandTable();
    const auto found =
        std::find_if(table.begin(), table.end(), [name](const CommandSpec& command) { return command.name == name; });
    return found == table.end() ? nullptr : &*found;
}

const OptionSpec& helpOption() {
    return kHelp;
}

const OptionSpec& versionOption() {
    return kVersion;
}

bool isHelpArgument(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

std::string commandUsage(const CommandSpec& command) {
    std::string text;
    appendUsageLines(text, command);
    return text;
}

// An unknown name prints nothing.
void printCommandUsage(std::string_view name) {
    if (const CommandSpec* command = findCommand(name))
        std::fputs(commandUsage(*command).c_str(), stderr);
}

std::string commandHelp(const CommandSpec& command) {
    // A copy, so kHelp is listed last in this help without being added to the table's row.
    std::vector<OptionSpec> options = command.options;
    options.push_back(kHelp);
    return commandUsage(command) + "\n" + std::string(str(command.summary)) + "\n\n" +
           std::string(str(installstr::KlmrOptionsHeading)) + "\n" + optionLines(options);
}

std::string toolUsage() {
    std::string text;
    for (const CommandSpec& command : commandTable())
        appendUsageLines(text, command);
    // The tool's own options close the usage after every command's lines.
    return text + "       klmr --help | --version\n";
}

std::string toolHelp() {
    // The same column rule as optionLines, applied to command names: the longest name plus three
    // spaces.
    std::size_t width = 0;
    for (const CommandSpec& command : commandTable())
        width = std::max(width, command.name.size());
    std::string commands;
    for (const CommandSpec& command : commandTable())
        commands += "  " + std::string(command.name) + std::string(width - command.name.size() + 3, ' ') +
                    std::string(str(command.summary)) + "\n";
    // Order: usage, description, commands with their summaries, the tool's two options, then the
    // hint on asking for a command's help.
    return toolUsage() + "\n" + std::string(str(installstr::KlmrDescription)) + "\n\n" +
           std::string(str(installstr::KlmrCommandsHeading)) + "\n" + commands + "\n" +
           std::string(str(installstr::KlmrOptionsHeading)) + "\n" + optionLines({kHelp, kVersion}) + "\n" +
           std::string(str(installstr::KlmrHelpHint)) + "\n";
}

std::string_view programVersion() {
    // KELMORA_VERSION must be defined as a string when this file is compiled.
    return KELMORA_VERSION;
}

std::string toolVersion() {
    return versionText("klmr", programVersion());
}

} // namespace kelmora::klmr
