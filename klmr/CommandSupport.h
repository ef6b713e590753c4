#pragma once
// What the subcommands that draw a document share: reading the document with the --force answer to the
// bad-signature question, the one line that says why a file could not be read, and the application
// object that fonts and pictures need (never a window).

#include "core/DocumentFile.h"
#include "core/ItemList.h"

#include <QGuiApplication>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora::klmr {

// Prints "klmr COMMAND: WHAT: MESSAGE" (or without WHAT when it is empty) on stderr; returns 1.
int fail(std::string_view command, const std::string& what, std::string_view message);

// What a command ends with when its arguments were parsed to `parsed`: nothing for 0 (go on), 2 after
// printing the command's usage for 2, 1 for anything else (the parser said what was wrong).
std::optional<int> parseExit(int parsed, std::string_view command);

// The reason a document could not be read, from the string table.
std::string readFailure(const ReadResult& result);

// A whole decimal number in [low, high]; nothing else (no sign, no blanks, no fraction).
std::optional<int> wholeNumber(const std::string& text, int low, int high);

// Reads `file` into `document`; `force` opens a file with a bad signature anyway. On failure prints
// its one line for `command` and returns false.
bool loadDocument(std::string_view command, const std::string& file, bool force, ItemList& document);

// The name of a file to write, as Qt takes it. A name whose bytes are not text in the system's
// encoding would be written under another name: it is refused with its line for `command`.
std::optional<QString> outputName(std::string_view command, const std::string& name);

// Starts the application object unless one runs (offscreen unless QT_QPA_PLATFORM says otherwise), and
// keeps the platform's chatter off stderr so a script reads only our line.
std::unique_ptr<QGuiApplication> startGui();

} // namespace kelmora::klmr
