#pragma once
// `klmr` run as a separate program on the test label library, as the merge tests build their documents
// and run their jobs.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kelmora::mergetest {

struct KlmrRun {
    int status = -1; // the exit code; -1 when it crashed or did not finish
    QString out, err;
};

inline KlmrRun klmrRun(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELMORA_LABEL_TEMPLATES"), QStringLiteral(KELMORA_TEST_DATA "/templates"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KLMR_BINARY), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A run that must succeed.
inline void klmrOk(const QStringList& args) {
    const KlmrRun run = klmrRun(args);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace kelmora::mergetest
