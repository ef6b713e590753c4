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

} // namespace kelmora
