#pragma once
// Tells the desktop that .klmr files are ours, so that opening one hands it to the running program.
//
// The registration is three writes below the user's own data folder, each carrying the result codes of
// the parts of the association it stands for; when a write fails, the last of its codes is the result:
//
//   write                                          codes  what it carries
//   mime/packages/Kelmora.Toolbox.xml              30-32  *.klmr is application/x-kelmora, described as
//                                                         "Kelmora Photo Collage document"
//   applications/Kelmora.Toolbox.desktop           33-36  the command "<program> -open %f" (through env when
//                                                         the path holds a "%"), which hands the
//                                                         file to the running program's open request
//                                                         [open("FILE")] on its local server
//   update-mime-database mime (only when installed)  37   the desktop's MIME database learns .klmr
//
// An installed program needs none of it: installed under a prefix whose share folder the desktop reads
// (/usr, /usr/local, ~/.local, or any folder of $XDG_DATA_DIRS), with its desktop entry and MIME
// package there, the program writes nothing into the user's folders; the package (or the install)
// brought those files, and the MIME database is updated by the package's triggers. Run from a build
// folder, or installed under a prefix the desktop does not read, it registers for the user as above.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kelmora {

inline const QString kProductName = QStringLiteral("Kelmora Toolbox");
inline const QString kFileExtension = QStringLiteral(".klmr");
inline const QString kContentType = QStringLiteral("application/x-kelmora");
// The local server of the running program, the topic and the request it answers.
inline const QString kOpenServerName = QStringLiteral("KELMORATOOLBOX");
inline const QString kOpenTopic = QStringLiteral("DdeServerConv1");
inline const QString kOpenRequest = QStringLiteral("[open(\"%1\")]");

constexpr std::int32_t kMimePackageFailed = 32;
constexpr std::int32_t kDesktopEntryFailed = 36;
constexpr std::int32_t kMimeDatabaseFailed = 37;

// Where the registration goes and what it points at.
struct RegistrationTarget {
    QString dataHome;         // $XDG_DATA_HOME, else ~/.local/share
    QString programPath;      // full path of the program's executable
    QString mimeDatabaseTool; // update-mime-database; empty when it is not installed
    // The program's icon and the documents' icon (SVG); an empty one is not installed.
    QByteArray appIcon;
    QByteArray documentIcon;
    // The share folder of the installation whose files serve instead (see findInstalledDataDir); empty
    // when the program registers itself.
    QString installedDataDir;

    // The running program, for the current user; installedDataDir is set when it runs installed.
    static RegistrationTarget forThisUser();
    QString mimePackagePath() const;
    QString desktopEntryPath() const;
    // In the hicolor theme of the user's data folder: the program's icon under the desktop entry's
    // icon name, the documents' icon under the name of their content type.
    QString appIconPath() const;
    QString documentIconPath() const;
};

// The product name with every blank replaced by a dot: "Kelmora.Toolbox".
QString fileTypeClassName();

QString mimePackageText();
// The association the program writes for the user: it opens files and stays out of the menus.
QString desktopEntryText(const QString& programPath);
// The applications menu's entry that an installation brings, starting the program by its name.
QString menuDesktopEntryText();
// The name of the documents' icon in the icon theme: "application-x-kelmora".
QString documentIconName();

// The share folder of the installation the program at `programPath` belongs to, when the desktop reads
// it: the program is <prefix>/bin/NAME, and <prefix>/share is one of `desktopDataDirs` (the user's data
// folder and $XDG_DATA_DIRS) and holds the program's desktop entry and MIME package. Empty otherwise.
QString findInstalledDataDir(const QString& programPath, const QStringList& desktopDataDirs);

// Performs the three writes in order, each whatever became of the others; 0 when all succeeded,
// else the code of the last one that failed. Nothing to write for an installed program: 0.
std::int32_t writeFileTypeRegistration(const RegistrationTarget& target);

} // namespace kelmora
