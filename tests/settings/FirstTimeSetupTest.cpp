// The first-time setup and the file type registration, written into a temporary data folder.

#include "settings/FirstTimeSetup.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <variant>

using namespace kelmora;

namespace {

// A 96 dots-per-inch screen, which gives the 96 / 25.4 pixels per millimetre checked after setup.
const ScreenResolution kScreen{96.0, 96.0};

// Returns an empty string when the file cannot be opened, so a missing file fails the contains and
// startsWith checks that follow.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Creates the parent folders first. Tests also use it to put a regular file where the code under
// test needs a folder.
void writeText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The stored result of the file type registration; the tests expect 0 after every write succeeded.
std::optional<std::int32_t> ddeins(const RegistryStore& store) {
    return store.readInteger(kSettingsKey, kRegistrationResultValue);
}

// Gives each test its own temporary home. dataHome is a folder under it that nothing creates in
// advance, so whether it exists afterwards shows whether anything was written.
class Registration : public ::testing::Test {
protected:
    Registration() {
        target_.dataHome = home_.filePath(QStringLiteral(".local/share"));
        // These tests never create this path; it only appears in the desktop entry's Exec line.
        target_.programPath = QStringLiteral("/opt/kelmora/bin/kelmora");
    }

    // A dot decimal separator, as in the list tests, keeps loading independent of the locale.
    ParamsOptions options() const {
        ParamsOptions o;
        o.decimalSeparator = QLatin1Char('.');
        return o;
    }

    QTemporaryDir home_;
    RegistrationTarget target_;
};

} // namespace

// setupCompleted holds only when sub is stored as an integer, as 100, 164 or 999 are here, and pac
// is the integer 7. A text form of either, a pac of 6, or a missing value all mean not completed.
TEST(SetupCompleted, NeedsAnIntegerSubAndPacSeven) {
    using Value = std::variant<std::monostate, int, const char*>;
    const struct {
        Value sub;
        Value pac;
        bool completed;
    } cases[] = {
        {{}, {}, false}, {{}, 7, false}, {164, 6, false},   {164, {}, false},  {100, 7, true},
        {164, 7, true},  {999, 7, true}, {"164", 7, false}, {164, "7", false},
    };
    for (const auto& c : cases) {
        RegistryStore store;
        // monostate writes nothing, an int writes an integer and a string writes text. The failure
        // message prints the variant index: 0 missing, 1 integer, 2 text.
        const auto put = [&store](const QString& name, const Value& value) {
            if (const int* n = std::get_if<int>(&value))
                store.writeInteger(kSettingsKey, name, *n);
            else if (const char* const* text = std::get_if<const char*>(&value))
                store.writeString(kSettingsKey, name, QLatin1String(*text));
        };
        put(kSetupVersionValue, c.sub);
        put(kSetupDoneValue, c.pac);
        EXPECT_EQ(setupCompleted(store), c.completed) << c.sub.index() << " " << c.pac.index();
    }
}

// Starts at step 1 with no unit chosen. Checking one box unchecks the other and unchecking one
// checks the other, so after each click here exactly one of unit 2 or unit 3 is chosen.
TEST(SetupUnitChoice, TheTwoBoxesActAsAPair) {
    SetupUnitChoice choice;
    EXPECT_EQ(choice.setupStep, 1);
    EXPECT_EQ(choice.chosenUnit, 0);
    choice.millimetersClicked(true);
    EXPECT_EQ(choice.chosenUnit, 2);
    EXPECT_FALSE(choice.inches);
    choice.inchesClicked(true);
    EXPECT_EQ(choice.chosenUnit, 3);
    EXPECT_FALSE(choice.millimeters);
    choice.inchesClicked(false);
    EXPECT_EQ(choice.chosenUnit, 2);
    EXPECT_TRUE(choice.millimeters);
    choice.millimetersClicked(false);
    EXPECT_EQ(choice.chosenUnit, 3);
    EXPECT_TRUE(choice.inches);
}

// Without a unit, proceed leaves the state as it was, stores no done marker and creates no data
// folder.
TEST_F(Registration, ProceedWithoutAUnitWritesNothing) {
    RegistryStore store;
    TParams params(store, kScreen, options());
    const currentState_t before = params.state;
    EXPECT_EQ(proceed(SetupUnitChoice{}, params, target_), ProceedResult::NoUnitChosen);
    EXPECT_EQ(params.state, before);
    EXPECT_FALSE(store.exists(kSettingsKey, kSetupDoneValue));
    EXPECT_FALSE(QFileInfo::exists(target_.dataHome));
}

// After finishing with millimetres, unit 2 and its scale of 96 / 25.4 go to the defaults, the
// weight and pattern lists and every page set except design type 9, which keeps the 1 set before.
// Then units, sub 164 and pac 7 are stored, the result is 0, and the MIME package and desktop
// entry appear under dataHome.
TEST_F(Registration, FinishingWritesSettingsMarkersAndTheFileType) {
    RegistryStore store;
    TParams params(store, kScreen, options());
    params.state.pageSets[8].MeasuringUnit = 1;
    SetupUnitChoice choice;
    choice.millimetersClicked(true);
    ASSERT_EQ(proceed(choice, params, target_), ProceedResult::Finished);

    EXPECT_EQ(params.state.defaults.units, 2);
    EXPECT_DOUBLE_EQ(params.state.defaults.unitScaleX, 96.0 / 25.4);
    // A weight or pattern entry the user fills in next is in millimetres too.
    EXPECT_EQ(params.lists.weights[0].unit, 2);
    EXPECT_EQ(params.lists.patterns[11].unit, 2);
    for (int type = 1; type <= kDesignTypeCount; ++type)
        EXPECT_EQ(params.state.pageSets[type - 1].MeasuringUnit, type == 9 ? 1 : 2) << type;
    EXPECT_EQ(store.readInteger(kSettingsKey, QStringLiteral("units")), 2);
    EXPECT_EQ(store.readInteger(kSettingsKey, kSetupVersionValue), 164);
    EXPECT_EQ(store.readInteger(kSettingsKey, kSetupDoneValue), 7);
    EXPECT_EQ(ddeins(store), 0);
    EXPECT_TRUE(setupCompleted(store));

    EXPECT_EQ(fileTypeClassName(), QStringLiteral("Kelmora.Toolbox"));
    const QString package = readText(target_.dataHome + QStringLiteral("/mime/packages/Kelmora.Toolbox.xml"));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-kelmora\">")))
        << package.toStdString();
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.klmr\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Kelmora Photo Collage document</comment>")));
    const QString entry =
        readText(target_.dataHome + QStringLiteral("/applications/Kelmora.Toolbox.desktop"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/opt/kelmora/bin/kelmora -open %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-kelmora;\n")));

    // Every write succeeded, so later starts leave the desktop alone.
    QDir(target_.dataHome).removeRecursively();
    // With a stored result of 0, refresh writes nothing, as the removed data folder staying absent
    // shows.
    EXPECT_EQ(refreshFileTypeRegistration(store, target_), 0);
    EXPECT_FALSE(QFileInfo::exists(target_.dataHome));
    EXPECT_EQ(ddeins(store), 0);
}

// Each case blocks one write, either with a file where a folder belongs or with /bin/false as the
// update tool. The returned code is stored as the result, while the setup is still recorded as
// completed. An empty tool is not run and is not a failure.
TEST_F(Registration, AFailedWriteIsRecordedAndRepeatedAtEveryStart) {
    const struct {
        const char* blocked; // a regular file where a folder must be created
        const char* tool;    // update-mime-database stand-in; empty: not installed
        std::int32_t code;
    } cases[] = {
        {"mime/packages", "", 32},
        {"mime", "", 32},
        {"applications", "", 36},
        {nullptr, "/bin/false", 37},
    };
    for (const auto& c : cases) {
        // The whole home is wiped and dataHome recreated, so each case starts without files from
        // the case before.
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(target_.dataHome);
        target_.mimeDatabaseTool = QString::fromUtf8(c.tool);
        const QString blocker =
            c.blocked ? target_.dataHome + QLatin1Char('/') + QLatin1String(c.blocked) : QString();
        if (c.blocked)
            writeText(blocker, "in the way");

        RegistryStore store;
        TParams params(store, kScreen, options());
        // finishSetup is called directly with unit 3, without going through the unit boxes.
        EXPECT_EQ(finishSetup(params, 3, target_), c.code) << c.code;
        EXPECT_EQ(ddeins(store), c.code);
        EXPECT_TRUE(setupCompleted(store)); // the failure is not the setup's

        // Next start, with the obstacle gone: everything is written, and the code stays so that the
        // start after that writes the registration again.
        if (c.blocked)
            QFile::remove(blocker);
        // With the blocker gone and no tool, refresh writes both files yet keeps the stored code.
        // Removing the desktop entry and refreshing again checks that the next start writes it
        // once more.
        target_.mimeDatabaseTool.clear();
        EXPECT_EQ(refreshFileTypeRegistration(store, target_), c.code);
        EXPECT_TRUE(QFileInfo::exists(target_.mimePackagePath())) << c.code;
        EXPECT_TRUE(QFileInfo::exists(target_.desktopEntryPath())) << c.code;
        EXPECT_EQ(ddeins(store), c.code);
        QFile::remove(target_.desktopEntryPath());
        refreshFileTypeRegistration(store, target_);
        EXPECT_TRUE(QFileInfo::exists(target_.desktopEntryPath())) << c.code;
    }
}

// A failing refresh replaces the older stored code: here 31 becomes 36, from a blocked
// applications folder.
TEST_F(Registration, RefreshKeepsTheNewestFailure) {
    RegistryStore store;
    store.writeInteger(kSettingsKey, kRegistrationResultValue, 31);
    writeText(target_.dataHome + QStringLiteral("/applications"), "in the way");
    EXPECT_EQ(refreshFileTypeRegistration(store, target_), 36);
    EXPECT_EQ(ddeins(store), 36);

    // A result stored as text is not taken as a code, so refresh does nothing and returns 0.
    store.writeString(kSettingsKey, kRegistrationResultValue, QStringLiteral("31"));
    EXPECT_EQ(refreshFileTypeRegistration(store, target_), 0); // not an integer: nothing to repeat
}

// The settings folder is a regular file, so every store write fails. finishSetup returns the code
// of the last failed write, kDoneMarkerWriteFailed.
TEST_F(Registration, TheSetupsOwnWritesCarryCodesOneToThree) {
    // The settings folder is blocked: "units", "sub" and "pac" fail in turn and the last code stays.
    const QString settingsFolder = home_.filePath(QStringLiteral("config/kelmora"));
    writeText(settingsFolder, "in the way");
    RegistryStore store(settingsFolder + QStringLiteral("/settings.json"));
    TParams params(store, kScreen, options());
    EXPECT_EQ(finishSetup(params, 2, target_), kDoneMarkerWriteFailed);
    EXPECT_EQ(params.state.defaults.units, 2); // kept in memory for the save at exit

    // A store that cannot be opened at all skips those writes without a code.
    const QString folderAsFile = home_.filePath(QStringLiteral("config/settings-folder"));
    QDir().mkpath(folderAsFile);
    RegistryStore unavailable(folderAsFile);
    TParams other(unavailable, kScreen, options());
    EXPECT_EQ(finishSetup(other, 2, target_), 0);
}

// Icons are written only when given. The app icon is saved under the file type class name in
// hicolor/scalable/apps, the document icon under the MIME type with its slash as a dash in
// mimetypes, and the desktop entry names the app icon.
TEST_F(Registration, TheIconsGoIntoTheUsersHicolorThemeUnderTheNamesTheDesktopLooksFor) {
    target_.mimeDatabaseTool.clear();
    // Without icons (a program without the desktop program's resources) no theme folder is made.
    EXPECT_EQ(writeFileTypeRegistration(target_), 0);
    EXPECT_FALSE(QFileInfo::exists(target_.dataHome + QStringLiteral("/icons")));

    target_.appIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    target_.documentIcon = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\"/>";
    EXPECT_EQ(writeFileTypeRegistration(target_), 0);
    EXPECT_EQ(target_.appIconPath(),
              target_.dataHome + QStringLiteral("/icons/hicolor/scalable/apps/Kelmora.Toolbox.svg"));
    EXPECT_EQ(target_.documentIconPath(),
              target_.dataHome + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-kelmora.svg"));
    EXPECT_EQ(readText(target_.appIconPath()).toUtf8(), target_.appIcon);
    EXPECT_EQ(readText(target_.documentIconPath()).toUtf8(), target_.documentIcon);
    EXPECT_TRUE(readText(target_.desktopEntryPath()).contains(QStringLiteral("\nIcon=Kelmora.Toolbox\n")));

    // A theme folder that cannot be made is reported like the desktop entry it belongs to.
    QDir(target_.dataHome + QStringLiteral("/icons")).removeRecursively();
    writeText(target_.dataHome + QStringLiteral("/icons"), "in the way");
    // A file at icons blocks the theme folder and gives 36, the same code as a blocked
    // applications folder.
    EXPECT_EQ(writeFileTypeRegistration(target_), 36);
}

// Runs the real update-mime-database when it is installed. It must generate the per-type file
// under mime/application that holds the glob.
TEST_F(Registration, TheUpdateToolRefreshesTheUsersMimeDatabase) {
    target_.mimeDatabaseTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (target_.mimeDatabaseTool.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    EXPECT_EQ(writeFileTypeRegistration(target_), 0);
    const QString generated = readText(target_.dataHome + QStringLiteral("/mime/application/x-kelmora.xml"));
    EXPECT_TRUE(generated.contains(QStringLiteral("*.klmr"))) << generated.toStdString();
}

// A plain path stays bare and a space makes it quoted. A % is doubled and the command gets an env
// prefix. A $ in quotes takes a backslash, which the entry's string escaping doubles, so "\\\\$"
// is the two backslashes before $ in the file.
TEST(RegistrationTarget, DesktopEntryQuotesAwkwardProgramPaths) {
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/kelmora", "Exec=/usr/bin/kelmora -open %f"},
        {"/opt/My Apps/kelmora", "Exec=\"/opt/My Apps/kelmora\" -open %f"},
        {"/opt/100%/kelmora", "Exec=env /opt/100%%/kelmora -open %f"},
        {"/opt/a$b/kelmora", "Exec=\"/opt/a\\\\$b/kelmora\" -open %f"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(desktopEntryText(QString::fromUtf8(c.path)).contains(QLatin1String(c.exec)))
            << desktopEntryText(QString::fromUtf8(c.path)).toStdString();
}

// GLib's launcher refused an entry whose program path holds a "%": it looked for the program under
// the escaped name. Each entry here is started by the desktop's own launcher.
TEST(RegistrationTarget, TheDesktopLauncherStartsProgramsOnAwkwardPaths) {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("launched.txt"));
    const QString document = dir.filePath(QStringLiteral("my card.klmr"));
    for (const char* folder : {"plain", "100%", "a b \"q\" $x 'y' \\z %f `t` ~;&|<>*?#()"}) {
        const QString program = dir.filePath(QString::fromUtf8(folder)) + QStringLiteral("/kelmora");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(program).absolutePath()));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // printf '%s\n' puts $0 and each argument on its own line, so the log shows whether the
        // path, -open and the document with its space arrived as separate, unchanged arguments.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$KELMORA_LAUNCH_LOG\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString entry = dir.filePath(QStringLiteral("kelmora.desktop"));
        QFile desktop(entry);
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly | QIODevice::Truncate));
        desktop.write(desktopEntryText(program).toUtf8());
        desktop.close();
        // Removing the previous log keeps a stale one from passing the check.
        QFile::remove(log);

        QProcess launch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELMORA_LAUNCH_LOG"), log);
        launch.setProcessEnvironment(environment);
        launch.start(gio, {QStringLiteral("launch"), entry, document});
        ASSERT_TRUE(launch.waitForFinished(10000));
        EXPECT_EQ(launch.exitCode(), 0) << folder << ": " << launch.readAllStandardError().toStdString();
        // Allows for the script writing after gio has returned, waiting up to 100 x 20 ms for the
        // log to be non-empty.
        for (int i = 0; i < 100 && QFileInfo(log).size() == 0; ++i)
            QThread::msleep(20);
        EXPECT_EQ(readText(log), program + QStringLiteral("\n-open\n") + document + QLatin1Char('\n')) << folder;
    }
}

// forThisUser reads XDG_DATA_HOME when called. The variable is restored before any check, so no
// outcome leaves it changed for later tests.
TEST(RegistrationTarget, ForThisUserFollowsXdgDataHome) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const RegistrationTarget target = RegistrationTarget::forThisUser();
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(target.dataHome, dir.path());
    EXPECT_EQ(target.desktopEntryPath(),
              dir.filePath(QStringLiteral("applications/Kelmora.Toolbox.desktop")));
    // The program path must be absolute and name an existing file.
    EXPECT_TRUE(QFileInfo(target.programPath).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(target.programPath));
}

// An installation's own files serve only where the desktop reads them; elsewhere the program registers
// itself for the user.
TEST(RegistrationTarget, AnInstalledProgramIsKnownByItsPrefix) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("usr"));
    const QString share = prefix + QStringLiteral("/share");
    const QString program = prefix + QStringLiteral("/bin/kelmora");
    writeText(program, "#!/bin/sh\n");
    writeText(share + QStringLiteral("/applications/Kelmora.Toolbox.desktop"), "[Desktop Entry]\n");
    const QString mimePackage = share + QStringLiteral("/mime/packages/Kelmora.Toolbox.xml");
    writeText(mimePackage, "<mime-info/>\n");
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));

    EXPECT_EQ(findInstalledDataDir(program, {elsewhere, share + QLatin1Char('/')}), share);
    EXPECT_EQ(findInstalledDataDir(program, {elsewhere}), QString()) << "a prefix the desktop does not read";
    EXPECT_EQ(findInstalledDataDir(dir.filePath(QStringLiteral("build/app/kelmora")), {share}), QString())
        << "a build folder";
    ASSERT_TRUE(QFile::remove(mimePackage));
    EXPECT_EQ(findInstalledDataDir(program, {share}), QString()) << "an installation without its MIME package";
}

// With installedDataDir set, registration writes nothing under dataHome and reports 0, even with
// an icon given. proceed still stores the setup markers and a result of 0, so later refreshes have
// nothing to repeat.
TEST_F(Registration, AnInstalledProgramWritesNothingForTheUser) {
    target_.installedDataDir = QStringLiteral("/usr/share");
    target_.appIcon = "<svg/>";
    EXPECT_EQ(writeFileTypeRegistration(target_), 0);
    EXPECT_FALSE(QFileInfo::exists(target_.dataHome));

    // The first-time setup still records itself, with nothing left to write again at later starts.
    RegistryStore store;
    TParams params(store, kScreen, options());
    SetupUnitChoice choice;
    choice.millimetersClicked(true);
    EXPECT_EQ(proceed(choice, params, target_), ProceedResult::Finished);
    EXPECT_TRUE(setupCompleted(store));
    EXPECT_EQ(ddeins(store), 0);
    EXPECT_FALSE(QFileInfo::exists(target_.dataHome));
}
