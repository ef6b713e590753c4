#pragma once
// A user of their own for the tests that run a program in its own process: HOME with the settings of a
// finished first-time setup and a short autosave interval, and a runtime folder for the program's
// socket. Programs start on the offscreen platform, or on an X display when one is given.

#include "core/DocumentFile.h"
#include "recovery/AutosaveSettings.h"
#include "settings/FirstTimeSetup.h"
#include "settings/RegistryStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace kelmora {

class ProgramUser {
public:
    explicit ProgramUser(int autosaveSeconds = 1) {
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
            environment_.remove(QString::fromLatin1(name));
        environment_.insert(QStringLiteral("HOME"), home_.path());
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The settings file is where the program looks for it under this HOME.
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home_.path()));
        {
            RegistryStore store(RegistryStore::defaultFilePath());
            store.writeInteger(kSettingsKey, kSetupVersionValue, kSetupVersion);
            store.writeInteger(kSettingsKey, kSetupDoneValue, kSetupDoneMarker);
            AutosaveSettings settings;
            settings.intervalSeconds = autosaveSeconds;
            writeAutosaveSettings(store, settings);
        }
        qputenv("HOME", savedHome);
    }

    // The programs started from now on show their windows on this X display.
    void showOn(const QString& display) {
        environment_.insert(QStringLiteral("DISPLAY"), display);
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    std::unique_ptr<QProcess> start(const QString& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment_);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        return process;
    }

    // The next line the program prints (waits up to 30 s).
    static QString waitForLine(QProcess& program) {
        for (int i = 0; i < 300 && !program.canReadLine(); ++i)
            program.waitForReadyRead(100);
        return QString::fromLocal8Bit(program.readLine()).trimmed();
    }

    // The recovery copies (N.klmr) anywhere under HOME's recovery folder, damaged ones included.
    QStringList copies() const {
        QStringList found;
        QDirIterator it(home_.path(), {QStringLiteral("*.klmr")}, QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/recovery/")) && QFileInfo(path).isFile() && path.endsWith(QStringLiteral(".klmr")))
                found << path;
        }
        return found;
    }
    QString file(const QString& name) const { return home_.filePath(name); }

private:
    QTemporaryDir home_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
};

// A document's records as the file format writes them, the window's number aside (it is the window's,
// not the document's): two files with equal records give equal bytes.
inline std::vector<std::uint8_t> recordsOf(const QString& path) {
    ItemList list;
    EXPECT_TRUE(readDocument(QFile::encodeName(path).toStdString(), list).ok()) << path.toStdString();
    if (itemRec_t* header = list.header())
        header->header.docNumber = 0;
    std::vector<std::uint8_t> bytes;
    writeDocumentBytes(list, bytes);
    return bytes;
}

inline void signalAndWait(QProcess& program, int signalNumber) {
    ::kill(pid_t(program.processId()), signalNumber);
    ASSERT_TRUE(program.waitForFinished(10000));
}

} // namespace kelmora
