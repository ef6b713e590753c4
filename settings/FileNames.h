#pragma once
// File names as the system spells them: bytes, which Qt handles as text. A name whose bytes are not
// text in the system's encoding (a Latin-1 "café" on a UTF-8 system) reads as text with a replacement
// character, and that text leads back to another name: a file of that other name would be opened or
// overwritten, and two such names would become one. Such names are refused, never changed.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelmora {

// The text of a name given as bytes (a command-line argument); nothing when the text does not give
// the same bytes back.
std::optional<QString> fileNameFromBytes(const QByteArray& bytes);

// Whether `path`, a name that came as text (a file dialog, a request of another program), may stand
// for a file whose name is not text: its folder holds a name that reads as the same text but is
// spelled otherwise. Such a path is ambiguous and must not be opened or written.
bool nameMayStandForAnother(const QString& path);

} // namespace kelmora
