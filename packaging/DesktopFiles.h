#pragma once
// The files by which the desktop knows an installed program: the applications menu's entry, the MIME
// type of the documents, the software centre's metainfo, and the icons at the usual sizes.

#include <QString>

namespace kelmora {

struct MetainfoFacts {
    QString componentId;  // reverse domain name
    QString homepage;     // the project's web address, ending in "/"; the screenshots are below it
    QString version;
    QString releaseDate;  // YYYY-MM-DD
};

QString metainfoText(const MetainfoFacts& facts);
// The file name the metainfo is installed under: "<componentId>.metainfo.xml".
QString metainfoFileName(const MetainfoFacts& facts);

// The Debian package's description: the summary on the first line, then the paragraphs wrapped below
// 80 columns, separated by a line of one dot.
QString packageDescriptionText();

// The changelog of the Debian package, in Debian's format: the release notes of the metainfo.
QString changelogText(const MetainfoFacts& facts, const QString& maintainer);

// Renders the SVG at `svgPath` as square PNG pictures of every size of the icon theme into
// `folder`/hicolor/NxN/`context`/`name`.png; false when any could not be made.
bool writeIconSizes(const QString& svgPath, const QString& folder, const QString& context, const QString& name);

} // namespace kelmora
