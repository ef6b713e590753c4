#pragma once
// The request by which a second start of the program, or the desktop, hands a file to the running
// program: the text [open("FILE")] sent to its local server "KELMORATOOLBOX".

#include <QString>

#include <optional>

namespace kelmora {

// The file named by a request: its first line, without everything up to and including the first
// double quote and without everything from the next double quote on.
QString fileNameFromOpenRequest(const QString& request);

// The request for `path`; nothing when the name holds a double quote or a line break, which the
// receiving side would cut at and so open another file than the one asked for.
std::optional<QString> openRequestFor(const QString& path);

// The file a command line names: "kelmora FILE" or "kelmora -open FILE"; empty when there is none.
QString fileFromCommandLine(const QStringList& arguments);

} // namespace kelmora
