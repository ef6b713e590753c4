#include "settings/QtText.h"

namespace kelmora {

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

QString uiText(Str id) {
    const std::string_view text = str(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace kelmora
