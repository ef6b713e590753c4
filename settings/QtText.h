#pragma once
// Conversions between the core's texts (UTF-16, and UTF-8 from the string table) and QString.

#include "resources/StringTable.h"

#include <QString>
#include <string>
#include <string_view>

namespace kelmora {

QString toQString(std::u16string_view text);
std::u16string toU16(const QString& text);
// A string table entry as a QString.
QString uiText(Str id);
// Text from a file (a title, a file name) as it is to be shown: a bidirectional control character is
// shown as its code, "<U+202E>", so that it cannot turn the text around it (a name that reads as
// another name).
QString inertText(const QString& text);

} // namespace kelmora
