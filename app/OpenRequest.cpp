#include "app/OpenRequest.h"

#include "settings/FileTypeRegistration.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelmora {

QString fileNameFromOpenRequest(const QString& request) {
    QString name = request;
    const qsizetype lineEnd = name.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineEnd >= 0)
        name.truncate(lineEnd);
    const qsizetype firstQuote = name.indexOf(QLatin1Char('"'));
    if (firstQuote >= 0)
        name.remove(0, firstQuote + 1);
    const qsizetype nextQuote = name.indexOf(QLatin1Char('"'));
    if (nextQuote >= 0)
        name.truncate(nextQuote);
    return name;
}

std::optional<QString> openRequestFor(const QString& path) {
    if (path.contains(QLatin1Char('"')) || path.contains(QLatin1Char('\n')) ||
        path.contains(QLatin1Char('\r')))
        return std::nullopt;
    return kOpenRequest.arg(path);
}

QString fileFromCommandLine(const QStringList& arguments) {
    // arguments[0] is the program itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("-open"))
            continue;
        return arguments[i];
    }
    return {};
}

} // namespace kelmora
