// The installed fonts the text panel offers, read from the real font database.

#include "settings/FontList.h"
#include "settings/Params.h"

#include "support/GuiApplication.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace kelmora;

// Each case gives the writing systems of a family and the character set code expected for them.
// When Latin is mixed with Japanese or Chinese, the Asian code wins (128, 134). Latin with Greek
// and Cyrillic gives 0, and an empty list also falls back to 0.
TEST(FontList, CharacterSetFollowsTheFamilysScripts) {
    using WS = QFontDatabase::WritingSystem;
    const struct {
        QList<WS> systems;
        std::int32_t charset;
    } cases[] = {
        {{WS::Latin, WS::Greek, WS::Cyrillic}, 0},
        {{WS::Symbol}, 2},
        {{WS::Latin, WS::Japanese}, 128},
        {{WS::Latin, WS::SimplifiedChinese, WS::TraditionalChinese}, 134},
        {{WS::Cyrillic}, 204},
        {{WS::Hebrew}, 177},
        {{WS::Thai}, 222},
        {{}, 0},
    };
    // The expected code labels a failure, since the writing systems do not print.
    for (const auto& c : cases)
        EXPECT_EQ(charsetOfWritingSystems(c.systems), c.charset) << c.charset;
}

TEST(FontList, ListsTheInstalledScalableFamilies) {
    // The font database needs a GUI application object before buildFontList can read it.
    testdocs::ensureGuiApplication();
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    params.buildFontList();
    ASSERT_FALSE(params.fonts.empty())
        << "no fonts installed (scripts/setup.sh installs DejaVu and Liberation)";
    bool foundLatinFamily = false;
    for (const installedFont_t& font : params.fonts) {
        EXPECT_FALSE(font.name.isEmpty());
        EXPECT_LE(font.name.size(), kFontNameLength) << font.name.toStdString();
        EXPECT_EQ(font.name, font.name.trimmed());
        EXPECT_EQ(font.flags, 0);
        // Only a DejaVu Sans or Liberation Sans family has to come out with charset 0; other
        // families pass the per-font checks alone.
        if (font.name.startsWith(QStringLiteral("DejaVu Sans")) ||
            font.name.startsWith(QStringLiteral("Liberation Sans")))
            foundLatinFamily = foundLatinFamily || font.charset == 0;
    }
    EXPECT_TRUE(foundLatinFamily);
}
