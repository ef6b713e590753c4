// The installed fonts the text panel offers, read from the real font database.

#include "app/FontList.h"
#include "app/Params.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace kelmora;

namespace {

// The font database needs an application object; it lives for the rest of the test run.
void ensureGuiApplication() {
    // An application made earlier in the run, by this test or another, is reused.
    if (QGuiApplication::instance())
        return;
    // A platform set in the environment is kept; otherwise the offscreen platform lets the test
    // run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // These are static because QGuiApplication keeps references to argc and argv, so they must
    // outlive it.
    static int argc = 1;
    static char name[] = "app_settings_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace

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
    // The last case, an empty list, expects 0. The streamed charset names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(charsetOfWritingSystems(c.systems), c.charset) << c.charset;
}

TEST(FontList, ListsTheInstalledScalableFamilies) {
    ensureGuiApplication();
    RegistryStore store;
    TParams params(store, ScreenResolution{});
    params.buildFontList();
    // With no fonts, the test stops here so the message gives the cause, rather than failing later
    // on foundLatinFamily.
    ASSERT_FALSE(params.fonts.empty())
        << "no fonts installed (scripts/setup.sh installs DejaVu and Liberation)";
    bool foundLatinFamily = false;
    for (const installedFont_t& font : params.fonts) {
        EXPECT_FALSE(font.name.isEmpty());
        EXPECT_LE(font.name.size(), kFontNameLength) << font.name.toStdString();
        EXPECT_EQ(font.name, font.name.trimmed());
        EXPECT_EQ(font.flags, 0);
        // Only a DejaVu Sans or Liberation Sans family with charset 0 sets the flag, and once it
        // is true it stays true.
        if (font.name.startsWith(QStringLiteral("DejaVu Sans")) ||
            font.name.startsWith(QStringLiteral("Liberation Sans")))
            foundLatinFamily = foundLatinFamily || font.charset == 0;
    }
    EXPECT_TRUE(foundLatinFamily);
}
