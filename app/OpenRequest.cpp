/*
 * Turns a file path into the one-line open request that the running program receives, reads the
 * path back out of such a request, and picks the file to open from the command line.
 * openRequestFor escapes backslash, double quote, CR and LF and puts the result into kOpenRequest.
 * fileNameFromOpenRequest stops at the first line break, reads from the first quote and undoes
 * exactly those escapes, so a path survives the round trip. argumentNotText finds a raw argument
 * that fileNameFromBytes rejects.
 */
#include "app/OpenRequest.h"

#include "settings/FileNames.h"
#include "settings/FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kelmora {

QString fileNameFromOpenRequest(const QString& request) {
    qsizetype end = request.size();
    for (qsizetype i = 0; i < request.size(); ++i)
        if (request[i] == QLatin1Char('\n') || request[i] == QLatin1Char('\r')) {
            end = i;
            break;
        }
    const qsizetype firstQuote = request.indexOf(QLatin1Char('"'));
    // With no quote before the line end, reading starts at 0, so a bare name with no quotes is
    // taken whole.
    qsizetype i = firstQuote >= 0 && firstQuote < end ? firstQuote + 1 : 0;
    QString name;
    for (; i < end && request[i] != QLatin1Char('"'); ++i) {
        const QChar c = request[i];
        const QChar next = i + 1 < end ? request[i + 1] : QChar();
        // Only these four escapes are undone, so `a\x` stays `a\x`, while `a\"b` gives a"b and
        // `a\\` gives a single backslash.
        if (c == QLatin1Char('\\') && (next == QLatin1Char('\\') || next == QLatin1Char('"'))) {
            name += next;
            ++i;
        } else if (c == QLatin1Char('\\') && (next == QLatin1Char('n') || next == QLatin1Char('r'))) {
            name += next == QLatin1Char('n') ? QLatin1Char('\n') : QLatin1Char('\r');
            ++i;
        } else {
            name += c;
        }
    }
    return name;
}

QString openRequestFor(const QString& path) {
    QString escaped;
    escaped.reserve(path.size());
    for (const QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            escaped += QLatin1Char('\\');
        if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += c;
    }
    return kOpenRequest.arg(escaped);
}

QString fileFromCommandLine(const QStringList& positionalArguments) {
    if (positionalArguments.isEmpty() || positionalArguments.first().isEmpty())
        return {};
    // A relative argument is made absolute against this process's current folder, and "." and ".."
    // are removed.
    return QDir::cleanPath(QFileInfo(positionalArguments.first()).absoluteFilePath());
}

std::optional<QString> argumentNotText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (!fileNameFromBytes(QByteArray(argv[i])))
            return QFile::decodeName(argv[i]);
    return std::nullopt;
}

} // namespace kelmora
