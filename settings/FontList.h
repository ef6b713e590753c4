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

// The installed family a text whose font is named `name` is drawn with: `name` itself when the list
// holds it, else the family the font database puts in its place (an "Arial" of a saved document is
// drawn with a look-alike on a machine without it), else the list's first family; empty only for an
// empty list. Needs a QGuiApplication.
QString installedFamilyFor(const QString& name, const std::vector<installedFont_t>& fonts);

} // namespace kelmora
