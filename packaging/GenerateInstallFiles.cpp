// Writes the files an installation brings beside the programs, made from the program's own tables and
// string table at build time: the manual pages, the bash completion of klmr, the menu's desktop entry,
// the MIME package, the metainfo, the Debian package's description and changelog, and the icons as PNG pictures.
// Usage: kelmora_install_files OUT_FOLDER ICON_FOLDER COMPONENT_ID HOMEPAGE VERSION RELEASE_DATE MAINTAINER

#include "packaging/CommandDocs.h"
#include "packaging/DesktopFiles.h"
#include "settings/FileTypeRegistration.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

bool writeText(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    std::fprintf(stderr, "kelmora_install_files: cannot write %s\n", qUtf8Printable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace kelmora;
    if (argc != 8) {
        std::fputs("usage: kelmora_install_files OUT_FOLDER ICON_FOLDER COMPONENT_ID HOMEPAGE VERSION RELEASE_DATE "
                   "MAINTAINER\n",
                   stderr);
        return 2;
    }
    // Rendering the icons needs the application object, never a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString icons = QString::fromLocal8Bit(argv[2]);
    const MetainfoFacts facts{QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                              QString::fromLocal8Bit(argv[5]), QString::fromLocal8Bit(argv[6])};
    const QString maintainer = QString::fromLocal8Bit(argv[7]);
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    const QString name = fileTypeClassName();
    const bool written =
        writeText(out.filePath(QStringLiteral("klmr.1")), QByteArray::fromStdString(klmrManual())) &&
        writeText(out.filePath(QStringLiteral("kelmora.1")), QByteArray::fromStdString(kelmoraManual())) &&
        writeText(out.filePath(QStringLiteral("klmr.bash")), QByteArray::fromStdString(klmrCompletion())) &&
        writeText(out.filePath(name + QStringLiteral(".desktop")), menuDesktopEntryText().toUtf8()) &&
        writeText(out.filePath(name + QStringLiteral(".xml")), mimePackageText().toUtf8()) &&
        writeText(out.filePath(metainfoFileName(facts)), metainfoText(facts).toUtf8()) &&
        writeText(out.filePath(QStringLiteral("package-description.txt")), packageDescriptionText().toUtf8()) &&
        writeText(out.filePath(QStringLiteral("changelog")), changelogText(facts, maintainer).toUtf8()) &&
        writeIconSizes(icons + QStringLiteral("/kelmora.svg"), out.filePath(QStringLiteral("icons")),
                       QStringLiteral("apps"), name) &&
        writeIconSizes(icons + QStringLiteral("/klmr-document.svg"), out.filePath(QStringLiteral("icons")),
                       QStringLiteral("mimetypes"), documentIconName());
    return written ? 0 : 1;
}
