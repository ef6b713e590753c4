/*
 * Converts text between the core's UTF-16 strings and QString, and prepares text for display. The
 * UTF-16 conversions copy 16-bit code units unchanged. inertText replaces bidirectional control
 * characters with their visible code. uiText decodes a string table entry from UTF-8.
 */
#include "settings/QtText.h"

namespace kelmora {

QString toQString(std::u16string_view text) {
    // Both sides hold 16-bit UTF-16 code units, so the units are copied as they are: surrogate
    // pairs and unpaired surrogates pass through without decoding.
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

namespace {

// The marks and embeddings that change the order in which the text around them is shown.
bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString inertText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (isBidiControl(c.unicode()))
            shown += QStringLiteral("<U+%1>").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

QString uiText(Str id) {
    const std::string_view text = str(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace kelmora
