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

    // The running program, for the current user.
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
QString desktopEntryText(const QString& programPath);

// Performs the three writes in order, each whatever became of the others; 0 when all succeeded,
// else the code of the last one that failed.
std::int32_t writeFileTypeRegistration(const RegistrationTarget& target);

} // namespace kelmora
