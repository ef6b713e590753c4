/*
 * Registers the program's document type with the user's freedesktop desktop: a shared-mime-info
 * package, a desktop entry that only associates the type with the program, and two SVG icons under
 * the user's data home, then a run of update-mime-database. RegistrationTarget::forThisUser
 * gathers the paths, the tool and the icon bytes; writeFileTypeRegistration writes each file
 * through QSaveFile and returns a failure code. Nothing is written when an installed share folder
 * already holds the entry and package.
 */
#include "settings/FileTypeRegistration.h"

#include "settings/QtText.h"

#include "resources/InstallStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace kelmora {

namespace {

// Long enough for a slow disk; a tool that hangs must not hang the start of the program.
constexpr int kMimeToolTimeoutMs = 30000;

// QSaveFile replaces `path` only on commit; after a short write, cancelWriting makes the commit
// discard the temporary file and keep the old one.
bool writeFileAtomically(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

// Gives the tool 30 s to start and 30 s more to finish; after a timeout it is killed and waited
// for. Success needs a normal exit with code 0.
bool runMimeDatabaseTool(const RegistrationTarget& target) {
    QProcess tool;
    // The program keeps no log; the exit code says all we need.
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(target.mimeDatabaseTool, {target.dataHome + QStringLiteral("/mime")});
    if (!tool.waitForStarted(kMimeToolTimeoutMs))
        return false;
    if (!tool.waitForFinished(kMimeToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// An argument of a desktop entry's Exec line: quoted when it holds a reserved character, then escaped
// as a string value, with "%" doubled so it is not taken for a field code.
QString execArgument(const QString& argument) {
    // Example: a$b becomes "a\$b", then "a\\$b" once backslashes are doubled; 50% needs no quotes
    // and becomes 50%%.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString quoted = argument;
    if (std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); })) {
        quoted.clear();
        for (const QChar c : argument) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted;
}

} // namespace

// Without a QCoreApplication the program path comes from resolving /proc/self/exe;
// mimeDatabaseTool is empty when update-mime-database is not on the search path, and an unreadable
// icon resource stays empty.
RegistrationTarget RegistrationTarget::forThisUser() {
    RegistrationTarget target;
    target.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    target.programPath = QCoreApplication::instance()
                             ? QCoreApplication::applicationFilePath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    target.mimeDatabaseTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    target.installedDataDir =
        findInstalledDataDir(target.programPath, QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
    // The icons are resources of the desktop program; a program without them registers none.
    for (auto [path, icon] : {std::pair{QStringLiteral(":/icons/kelmora.svg"), &target.appIcon},
                              std::pair{QStringLiteral(":/icons/klmr-document.svg"), &target.documentIcon}}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *icon = file.readAll();
    }
    return target;
}

QString RegistrationTarget::appIconPath() const {
    return dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + fileTypeClassName() + QStringLiteral(".svg");
}

QString RegistrationTarget::documentIconPath() const {
    return dataHome + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + documentIconName() + QStringLiteral(".svg");
}

QString documentIconName() {
    QString name = kContentType;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return name;
}

// The program must sit in a folder named bin whose ../share exists, is one of the desktop's data
// folders (compared after resolving links) and already holds the entry and package; e.g. /usr/bin
// gives /usr/share, anything else an empty text.
QString findInstalledDataDir(const QString& programPath, const QStringList& desktopDataDirs) {
    const QDir binDir = QFileInfo(programPath).absoluteDir();
    if (binDir.dirName() != QStringLiteral("bin"))
        return {};
    const QString share = QFileInfo(binDir.absoluteFilePath(QStringLiteral("../share"))).canonicalFilePath();
    if (share.isEmpty())
        return {};
    const bool desktopReadsIt = std::any_of(desktopDataDirs.begin(), desktopDataDirs.end(), [&share](const QString& dir) {
        return QFileInfo(dir).canonicalFilePath() == share;
    });
    const QString name = fileTypeClassName();
    const bool filesThere =
        QFileInfo::exists(share + QStringLiteral("/applications/") + name + QStringLiteral(".desktop")) &&
        QFileInfo::exists(share + QStringLiteral("/mime/packages/") + name + QStringLiteral(".xml"));
    return desktopReadsIt && filesThere ? share : QString();
}

QString RegistrationTarget::mimePackagePath() const {
    return dataHome + QStringLiteral("/mime/packages/") + fileTypeClassName() + QStringLiteral(".xml");
}

QString RegistrationTarget::desktopEntryPath() const {
    return dataHome + QStringLiteral("/applications/") + fileTypeClassName() + QStringLiteral(".desktop");
}

QString fileTypeClassName() {
    QString name = kProductName;
    name.replace(QLatin1Char(' '), QLatin1Char('.'));
    return name;
}

// The description is HTML-escaped because it lands inside XML.
QString mimePackageText() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>%2</comment>\n"
                          "    <glob pattern=\"*%3\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(kContentType, uiText(Str::FileTypeDescription).toHtmlEscaped(), kFileExtension);
}

// One multi-argument arg call fills %1 to %4 by number in a single pass, so %4 may stand before %3
// and a "%%" in the program text is not read as a placeholder.
QString desktopEntryText(const QString& programPath) {
    // GLib checks that the Exec line's program exists before it undoes the "%%" escape, so a path with
    // a "%" in it would never be found: env, which is always there, starts it instead.
    const QString program = programPath.contains(QLatin1Char('%'))
                                ? QStringLiteral("env ") + execArgument(programPath)
                                : execArgument(programPath);
    // Only an association: the entry opens files and stays out of the application menus.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 -open %f\n"
                          "Icon=%4\n"
                          "MimeType=%3;\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n")
        .arg(uiText(Str::AppTitle), program, kContentType, fileTypeClassName());
}

// Names the program as kelmora, to be found on the search path, and lists it in the menus.
QString menuDesktopEntryText() {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "GenericName=%2\n"
                          "Comment=%3\n"
                          "Keywords=%4\n"
                          "Exec=kelmora -open %f\n"
                          "Icon=%5\n"
                          "MimeType=%6;\n"
                          "Categories=Graphics;Photography;\n"
                          "StartupWMClass=kelmora\n"
                          "Terminal=false\n")
        .arg(uiText(Str::AppTitle), uiText(installstr::MenuGenericName), uiText(Str::AboutDescription),
             uiText(installstr::MenuKeywords), fileTypeClassName(), kContentType);
}

// Returns 0 on success or when an installed copy registers the type. Every step runs even after a
// failure, and each failure overwrites the result, so the last failing step's code is returned;
// the tool runs only when it was found.
std::int32_t writeFileTypeRegistration(const RegistrationTarget& target) {
    std::int32_t result = 0;
    if (!target.installedDataDir.isEmpty())
        return result;
    if (!writeFileAtomically(target.mimePackagePath(), mimePackageText()))
        result = kMimePackageFailed;
    if (!writeFileAtomically(target.desktopEntryPath(), desktopEntryText(target.programPath)))
        result = kDesktopEntryFailed;
    // An icon is written only when its resource was read.
    for (auto [path, icon] : {std::pair{target.appIconPath(), &target.appIcon},
                              std::pair{target.documentIconPath(), &target.documentIcon}})
        if (!icon->isEmpty() && !writeFileAtomically(path, QString::fromUtf8(*icon)))
            result = kDesktopEntryFailed;
    if (!target.mimeDatabaseTool.isEmpty() && !runMimeDatabaseTool(target))
        result = kMimeDatabaseFailed;
    return result;
}

} // namespace kelmora
