#pragma once
// The request by which a second start of the program, or the desktop, hands a file to the running
// program: the text [open("FILE")] sent to its local server "KELMORATOOLBOX".
//
// FILE is written as it is, except that a backslash, a double quote and a line break are escaped with
// a backslash (\\, \", \n, \r): only then can every name a user can have travel in one line between
// two quotes. A request of the plain form reads the same as before, since a name without those
// characters is sent unchanged and a backslash before any other character stays as it is.

#include <QString>

#include <optional>

namespace kelmora {

// The file named by a request: the text after its first double quote, up to the next double quote
// that is not escaped, with the escapes undone. The request ends at its first line break.
QString fileNameFromOpenRequest(const QString& request);

// The request for `path`.
QString openRequestFor(const QString& path);

// The file a command line names, its first argument that is not an option ("kelmora FILE" or
// "kelmora -open FILE"), as an absolute path: the running program may have been started in another
// folder. Empty when there is none.
QString fileFromCommandLine(const QStringList& positionalArguments);

// The first of the program's arguments (argv after the program's own name) whose bytes are not text in
// the system's encoding, as it reads; nothing when all are text. Qt's arguments() would carry such a
// name as another one, so the program refuses it rather than open or save the file of that other name.
std::optional<QString> argumentNotText(int argc, const char* const* argv);

} // namespace kelmora
