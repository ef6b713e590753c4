/*
 * Builds the text of the AppStream metainfo, the Debian package description and changelog, and
 * renders an SVG icon at each hicolor size. All wording comes from the UI string table through
 * uiText, and strings bound for XML pass through xml() first. wrapped() is the one line breaker,
 * used at 72 columns for the description and 76 for the changelog entry. No function keeps state,
 * so they can be called in any order.
 */
#include "packaging/DesktopFiles.h"

#include "resources/InstallStrings.h"
#include "settings/FileTypeRegistration.h"
#include "settings/QtText.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTimeZone>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace kelmora {

namespace {

// The sizes desktops and software centres look up first.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Escapes the UI text so that an ampersand, quote or angle bracket in a string cannot break the
// metainfo's markup.
QString xml(Str id) {
    return uiText(id).toHtmlEscaped();
}

// `type` is pasted straight after "<screenshot", so it is either empty or starts with a space; the
// image address is the homepage, then "docs/", then `picture`, which only works when the homepage
// ends in "/".
QString screenshot(const MetainfoFacts& facts, const char* type, const char* picture, Str caption) {
    return QStringLiteral("    <screenshot%1>\n"
                          "      <caption>%2</caption>\n"
                          "      <image>%3docs/%4</image>\n"
                          "    </screenshot>\n")
        .arg(QString::fromLatin1(type), xml(caption), facts.homepage, QString::fromLatin1(picture));
}

// The lines of `text` broken between words, none longer than `width` unless one word is.
QStringList wrapped(const QString& text, qsizetype width) {
    // Starts with one empty line so lines.last() always exists; empty or all-space text gives a
    // single empty line, and runs of spaces collapse because empty parts are skipped.
    QStringList lines{QString()};
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Breaks only when the current line already holds a word: at width 10, "aaaa bbbb cccc"
        // gives "aaaa bbbb" (4 + 1 + 4 = 9) and then "cccc", since 9 + 1 + 4 = 14; a word longer
        // than the width sits alone on its line.
        if (!lines.last().isEmpty() && lines.last().size() + 1 + word.size() > width)
            lines.append(QString());
        lines.last() += (lines.last().isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines;
}

} // namespace

QString metainfoFileName(const MetainfoFacts& facts) {
    return facts.componentId + QStringLiteral(".metainfo.xml");
}

QString metainfoText(const MetainfoFacts& facts) {
    // The launchable's desktop id is fileTypeClassName(), the same name main gives the desktop
    // entry it writes, so the two files refer to each other.
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<component type=\"desktop-application\">\n"
                                  "  <id>%1</id>\n"
                                  "  <metadata_license>CC0-1.0</metadata_license>\n"
                                  "  <project_license>GPL-3.0-or-later</project_license>\n"
                                  "  <name>%2</name>\n"
                                  "  <summary>%3</summary>\n"
                                  "  <description>\n"
                                  "    <p>%4</p>\n"
                                  "    <p>%5</p>\n"
                                  "  </description>\n"
                                  "  <launchable type=\"desktop-id\">%6.desktop</launchable>\n"
                                  "  <url type=\"homepage\">%7</url>\n"
                                  "  <categories>\n"
                                  "    <category>Graphics</category>\n"
                                  "    <category>Photography</category>\n"
                                  "  </categories>\n")
                       .arg(facts.componentId, xml(Str::AppTitle), xml(installstr::MetainfoSummary),
                            xml(installstr::MetainfoDescription1), xml(installstr::MetainfoDescription2),
                            fileTypeClassName(), facts.homepage);
    text += QStringLiteral("  <screenshots>\n");
    text += screenshot(facts, " type=\"default\"", "screenshot-100.png", installstr::MetainfoScreenshotMain);
    text += screenshot(facts, "", "guide/labels-100.png", installstr::MetainfoScreenshotLabels);
    text += screenshot(facts, "", "print-preview.png", installstr::MetainfoScreenshotPreview);
    text += QStringLiteral("  </screenshots>\n");
    // Lists both binaries and the documents' MIME type, and one release whose version and date are
    // copied unchanged from the facts.
    text += QStringLiteral("  <provides>\n"
                           "    <binary>kelmora</binary>\n"
                           "    <binary>klmr</binary>\n"
                           "    <mediatype>%1</mediatype>\n"
                           "  </provides>\n"
                           "  <content_rating type=\"oars-1.1\"/>\n"
                           "  <releases>\n"
                           "    <release version=\"%2\" date=\"%3\">\n"
                           "      <description>\n"
                           "        <p>%4</p>\n"
                           "      </description>\n"
                           "    </release>\n"
                           "  </releases>\n"
                           "</component>\n")
                .arg(kContentType, facts.version, facts.releaseDate, xml(installstr::MetainfoRelease010));
    return text;
}

QString packageDescriptionText() {
    // Summary on the first line, then each paragraph wrapped at 72 columns; the `first` flag keeps
    // the "." separator line out from before the first paragraph.
    QString text = uiText(installstr::MetainfoSummary) + QLatin1Char('\n');
    bool first = true;
    for (const Str paragraph : {installstr::MetainfoDescription1, installstr::MetainfoDescription2}) {
        if (!first)
            text += QStringLiteral(".\n");
        first = false;
        text += wrapped(uiText(paragraph), 72).join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return text;
}

QString changelogText(const MetainfoFacts& facts, const QString& maintainer) {
    // A fixed noon UTC makes the output depend only on the release date, and the C locale keeps
    // day and month names in English whatever locale the build machine uses.
    const QDateTime date(QDate::fromString(facts.releaseDate, Qt::ISODate), QTime(12, 0), QTimeZone::utc());
    // Continuation lines of the release note are indented four spaces to line up after "  * ", and
    // the trailer keeps two spaces between maintainer and date as Debian's format has it.
    return QStringLiteral("kelmora (%1) unstable; urgency=medium\n\n  * %2\n\n -- %3  %4\n")
        .arg(facts.version, wrapped(uiText(installstr::MetainfoRelease010), 76).join(QStringLiteral("\n    ")),
             maintainer,
             QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss +0000")));
}

bool writeIconSizes(const QString& svgPath, const QString& folder, const QString& context, const QString& name) {
    QSvgRenderer svg(svgPath);
    if (!svg.isValid())
        return false;
    for (const int size : kIconSizes) {
        // Each size starts from a transparent square, since a new QImage's pixels are not
        // initialised; render() then draws the whole SVG into that square.
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        svg.render(&painter);
        painter.end();
        // For size 48, folder "out/icons" and context "apps" this gives
        // "out/icons/hicolor/48x48/apps"; the size fills both %2.
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/%3").arg(folder).arg(size).arg(context);
        // Stops at the first folder or file that fails, and the sizes already written stay on
        // disk.
        if (!QDir().mkpath(dir) || !picture.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")))
            return false;
    }
    return true;
}

} // namespace kelmora
