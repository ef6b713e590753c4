#pragma once
// The poppler tools the PDF tests read their files with: a tool's standard output, and a page
// rendered to a picture.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelmora::pdftest {

inline QString runTool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's first page at `dpi`, rendered into `stem`.png.
inline QImage pdfPage(const QString& pdf, int dpi, const QString& stem) {
    runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

} // namespace kelmora::pdftest
