// Build-time tool: turns the Markdown user guide into the HTML page that Help > User Guide opens.
// `kelmora_guide_html IN.md OUT.html`; the pictures the guide names stay beside it.

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: kelmora_guide_html IN.md OUT.html\n");
        return 2;
    }
    QFile in(arguments[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(in.readAll()), QTextDocument::MarkdownDialectGitHub);
    QString html = document.toHtml();
    // A readable column in a browser, whatever the window's width, in the browser's own text size.
    const qsizetype body = html.indexOf(QStringLiteral("<body style=\""));
    if (body >= 0) {
        const qsizetype end = html.indexOf(QLatin1Char('>'), body);
        QString tag = html.mid(body, end - body);
        tag.replace(QRegularExpression(QStringLiteral(" ?font-size:[^;]*;")), QString());
        tag.replace(QStringLiteral("<body style=\""), QStringLiteral("<body style=\"max-width: 60em; margin: auto;"));
        html.replace(body, end - body, tag);
    }
    QFile out(arguments[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
        return 1;
    }
    return 0;
}
