/*
 * Builds the text of two roff manual pages (klmr and kelmora) and a bash completion script for
 * klmr from the program's command and option tables. Each page is a string that sections are
 * appended to, in order. Every piece of table or string text passes through roff so it cannot be
 * read as markup, and optionItem renders each option as a tagged paragraph. The completion script
 * gets one case branch per command, holding its options, the options that take a value, and, for
 * each positional argument, either the word commands or an extension pattern for _filedir. The
 * functions share no state.
 */
#include "packaging/CommandDocs.h"

#include "app/ProgramOptions.h"
#include "klmr/CommandTable.h"
#include "resources/InstallStrings.h"

namespace kelmora {

using namespace kelmora::klmr;

namespace {

// Text for roff: backslashes and minus signs escaped, and no line starting with a control character.
std::string roff(std::string_view text) {
    // "\e" prints a backslash and "\-" a minus sign rather than a hyphen, so "a-b\c" becomes
    // "a\-b\ec".
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // A roff line beginning with '.' or '\'' is read as a request; the zero-width "\&" keeps it as
    // text. Only the first character of the whole text is checked.
    if (!out.empty() && (out[0] == '.' || out[0] == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string roff(Str id) {
    return roff(str(id));
}

std::string header(std::string_view name) {
    // The .TH date field is left as "", and the fourth field carries the program's version.
    return ".TH " + std::string(name) + " 1 \"\" \"Kelmora " + std::string(programVersion()) +
           "\" \"User Commands\"\n";
}

std::string optionItem(std::string_view name, std::string_view value, Str description) {
    // A switch in bold; an option with a value as "--name VALUE", the value in italics.
    const std::string label = value.empty() ? ".B " + roff(name) : ".BI \"" + roff(name) + " \" " + roff(value);
    return ".TP\n" + label + "\n" + roff(description) + "\n";
}

// The same copyright and licence as `--version` prints, in both manual pages.
std::string copyrightSection() {
    return ".SH COPYRIGHT\n" + roff(installstr::ProgramCopyright) + "\n.PP\n" + roff(installstr::ProgramLicence) + "\n";
}

} // namespace

std::string klmrManual() {
    std::string page = header("KLMR");
    // The C++ literal "\\-" gives roff "\-", the minus that separates a page's name from its
    // one-line description.
    page += ".SH NAME\nklmr \\- " + roff(installstr::KlmrNameLine) + "\n.SH SYNOPSIS\n.nf\n";
    // Between .nf and .fi each synopsis of each command stays on its own line, with "klmr name" in
    // bold and the rest in the normal font.
    for (const CommandSpec& command : commandTable())
        for (const std::string_view synopsis : command.synopses)
            page += "\\fBklmr " + roff(command.name) + "\\fR " + roff(synopsis) + "\n";
    page += "\\fBklmr\\fR \\-\\-help | \\-\\-version\n.fi\n";
    page += ".SH DESCRIPTION\n" + roff(installstr::KlmrDescription) + "\n.SH COMMANDS\n";
    // Each command gets a subsection that repeats its synopses, then its summary, its own options
    // and finally the help option, which is appended to every command's list.
    for (const CommandSpec& command : commandTable()) {
        page += ".SS " + roff(command.name) + "\n.nf\n";
        for (const std::string_view synopsis : command.synopses)
            page += "\\fBklmr " + roff(command.name) + "\\fR " + roff(synopsis) + "\n";
        page += ".fi\n.PP\n" + roff(command.summary) + "\n";
        for (const OptionSpec& option : command.options)
            page += optionItem(option.name, option.value, option.description);
        page += optionItem(helpOption().name, "", helpOption().description);
    }
    page += ".SH OPTIONS\n";
    page += optionItem(helpOption().name, "", helpOption().description);
    page += optionItem(versionOption().name, "", versionOption().description);
    page += ".SH EXIT STATUS\n" + roff(installstr::KlmrExitStatus) + "\n";
    page += copyrightSection();
    page += ".SH SEE ALSO\n.BR kelmora (1)\n";
    return page;
}

std::string kelmoraManual() {
    std::string page = header("KELMORA");
    page += ".SH NAME\nkelmora \\- " + roff(installstr::KelmoraNameLine) + "\n.SH SYNOPSIS\n";
    // The file argument appears in italics and in brackets, as optional.
    page += ".B kelmora\n[\\fIOPTIONS\\fR] [\\fI" + roff(kProgramFileArgument) + "\\fR]\n";
    page += ".SH DESCRIPTION\n" + roff(Str::AboutDescription) + "\n.PP\n\\fI" + roff(kProgramFileArgument) +
            "\\fR: " + roff(installstr::KelmoraArgumentFile) + "\n.SH OPTIONS\n";
    for (const ProgramOptionSpec& option : programOptionTable()) {
        // "--name" as the help shows it; "-name" works as well (the desktop entry writes "-open").
        const std::string shortName = option.shortName.empty() ? "" : "-" + std::string(option.shortName) + ", ";
        page += optionItem(shortName + "--" + std::string(option.name), option.value, option.description);
    }
    page += ".SH FILES\n" + roff(installstr::KelmoraFilesSection) + "\n";
    page += copyrightSection();
    page += ".SH SEE ALSO\n.BR klmr (1)\n";
    return page;
}

namespace {

// Joins the words with the separator; an empty list gives an empty string, and {"pdf", "png"} with
// "|" gives "pdf|png".
std::string words(const std::vector<std::string_view>& list, std::string_view separator) {
    std::string out;
    for (const std::string_view word : list)
        out += (out.empty() ? "" : std::string(separator)) + std::string(word);
    return out;
}

} // namespace

// The completion: commands after "klmr", each command's options, the files an option or a positional
// argument takes by their extensions, nothing for free values.
std::string klmrCompletion() {
    // These names are offered for the first word and for any argument named COMMAND.
    std::vector<std::string_view> names;
    for (const CommandSpec& command : commandTable())
        names.push_back(command.name);
    std::string script =
        "# bash completion for klmr, made from its command table when the program was built.\n"
        "_klmr()\n{\n"
        "    local cur prev words cword\n"
        "    _init_completion || return\n\n"
        "    local commands='" + words(names, " ") + "'\n"
        "    if ((cword == 1)); then\n"
        "        COMPREPLY=($(compgen -W \"$commands " + std::string(helpOption().name) + " " +
        std::string(versionOption().name) + "\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n\n"
        "    local options valued files=()\n"
        "    case ${words[1]} in\n";
    // The valued list lets the script skip an option's value word when it counts positional
    // arguments, and stop completing after an option whose value is free text.
    for (const CommandSpec& command : commandTable()) {
        std::vector<std::string_view> options;
        std::vector<std::string_view> valued;
        for (const OptionSpec& option : command.options) {
            options.push_back(option.name);
            if (!option.value.empty())
                valued.push_back(option.name);
        }
        options.push_back(helpOption().name);
        script += "        " + std::string(command.name) + ")\n";
        script += "            options='" + words(options, " ") + "'\n";
        script += "            valued='" + words(valued, " ") + "'\n";
        std::string files;
        // An argument named COMMAND takes a command's name; the others take files.
        for (const ArgumentSpec& argument : command.arguments)
            files += argument.name == "COMMAND" ? std::string(" commands")
                                                : " '" + words(argument.fileExtensions, "|") + "'";
        // substr drops the leading space: arguments COMMAND and one with extensions {"klm"} give
        // files=(commands 'klm').
        script += "            files=(" + files.substr(files.empty() ? 0 : 1) + ")\n";
        script += "            ;;\n";
    }
    script += "        *)\n            return\n            ;;\n    esac\n\n";
    script += "    case $prev in\n";
    // An option with file extensions completes files by them; the $valued test limits this to
    // options the current command takes with a value.
    for (const CommandSpec& command : commandTable())
        for (const OptionSpec& option : command.options)
            if (!option.fileExtensions.empty())
                script += "        " + std::string(option.name) + ")\n            [[ \" $valued \" == *\" $prev \"* ]] && { _filedir '" +
                          words(option.fileExtensions, "|") + "'; return; }\n            ;;\n";
    // The script's remainder completes options after a dash. Otherwise it counts the positional
    // index, skipping each valued option's next word, and completes command names or files by the
    // pattern, offering nothing past the last argument.
    script += "    esac\n"
              "    # Any other option's value is free text.\n"
              "    [[ \" $valued \" == *\" $prev \"* ]] && return\n\n"
              "    if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n\n"
              "    # Which positional argument this is: the words before it less options and their values.\n"
              "    local i position=0\n"
              "    for ((i = 2; i < cword; i++)); do\n"
              "        if [[ ${words[i]} == -* ]]; then\n"
              "            [[ \" $valued \" == *\" ${words[i]} \"* ]] && ((i++))\n"
              "        else\n"
              "            ((position++))\n"
              "        fi\n"
              "    done\n"
              "    ((position < ${#files[@]})) || return\n"
              "    if [[ ${files[position]} == commands ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
              "    else\n"
              "        _filedir \"${files[position]}\"\n"
              "    fi\n"
              "} &&\n"
              "    complete -F _klmr klmr\n";
    return script;
}

} // namespace kelmora
