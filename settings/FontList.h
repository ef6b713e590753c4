#pragma once
// The installed font families that the text panel offers.

#include <QFontDatabase>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace kelmora {

constexpr int kFontNameLength = 32;

struct installedFont_t {
    std::int32_t charset = 0; // character set code (0 Western, 2 Symbol, 128 Japanese, ...)
    std::int32_t flags = 0;   // always 0
    QString name;             // trimmed, at most kFontNameLength characters
};

// The character set code that best describes a family that covers `systems`.
std::int32_t charsetOfWritingSystems(const QList<QFontDatabase::WritingSystem>& systems);

// Every scalable family, in the order the font database lists them. Needs a QGuiApplication.
std::vector<installedFont_t> buildFontList();

} // namespace kelmora
