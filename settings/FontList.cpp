/*
 * Builds the text panel's list from the font database's scalable families, giving each a character
 * set code chosen from the scripts it covers. It also maps a saved font name to a family on that
 * list. buildFontList calls charsetOfWritingSystems once for each family. installedFamilyFor
 * searches the list that buildFontList returned, so it compares names in the trimmed, shortened
 * form stored there.
 */
#include "settings/FontList.h"

#include <QFont>
#include <QFontInfo>

#include <utility>

namespace kelmora {

std::int32_t charsetOfWritingSystems(const QList<QFontDatabase::WritingSystem>& systems) {
    using WS = QFontDatabase::WritingSystem;
    // Symbol fonts first; then the East Asian scripts, since such families nearly always carry Latin
    // letters as well but are made for their own script; then Latin; then the other alphabets.
    static const std::pair<WS, std::int32_t> order[] = {
        {WS::Symbol, 2},
        {WS::Japanese, 128},
        {WS::Korean, 129},
        {WS::SimplifiedChinese, 134},
        {WS::TraditionalChinese, 136},
        {WS::Latin, 0},
        {WS::Greek, 161},
        {WS::Cyrillic, 204},
        {WS::Hebrew, 177},
        {WS::Arabic, 178},
        {WS::Thai, 222},
        {WS::Vietnamese, 163},
    };
    // The first entry in the order that the family covers wins. A family with Japanese and Latin
    // gets 128, not 0, and one that covers none of these gets 0.
    for (const auto& [system, charset] : order)
        if (systems.contains(system))
            return charset;
    return 0;
}

std::vector<installedFont_t> buildFontList() {
    std::vector<installedFont_t> fonts;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family))
            continue;
        installedFont_t font;
        font.name = family.trimmed().left(kFontNameLength);
        font.charset = charsetOfWritingSystems(QFontDatabase::writingSystems(family));
        fonts.push_back(font);
    }
    return fonts;
}

QString installedFamilyFor(const QString& name, const std::vector<installedFont_t>& fonts) {
    const auto listed = [&](const QString& family) -> const installedFont_t* {
        for (const installedFont_t& font : fonts)
            if (font.name.compare(family, Qt::CaseInsensitive) == 0)
                return &font;
        return nullptr;
    };
    if (const installedFont_t* font = listed(name))
        return font->name;
    // The substitute family is cut to kFontNameLength like the stored names; otherwise a long
    // family name could never match an entry.
    if (const installedFont_t* font = listed(QFontInfo(QFont(name)).family().left(kFontNameLength)))
        return font->name;
    return fonts.empty() ? QString() : fonts.front().name;
}

} // namespace kelmora
