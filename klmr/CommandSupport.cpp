/*
 * Gives every subcommand the same failure path: helpers that can fail print one "klmr COMMAND:
 * ..." line through fail, and the caller returns 1, or 2 after printing a usage text. A document
 * is read with the --force answer to the bad-signature question, and its read status becomes a
 * string-table message. A windowless application object is started only when none runs.
 */
#include "klmr/CommandSupport.h"
#include "klmr/CommandTable.h"

#include "resources/StringTable.h"
#include "settings/FileNames.h"

#include <QString>

#include <cstdio>

namespace kelmora::klmr {

namespace {

// Installed as Qt's message handler, so only critical and fatal messages reach stderr, with a klmr
// prefix; all other messages are dropped.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "klmr: %s\n", message.toLocal8Bit().constData());
}

} // namespace

// The %.*s forms print string_views, which need not end in a null. For example, fail("export",
// "a.png", "x") prints "klmr export: a.png: x".
int fail(std::string_view command, const std::string& what, std::string_view message) {
    std::fprintf(stderr, "klmr %.*s: %s%s%.*s\n", int(command.size()), command.data(), what.c_str(),
                 what.empty() ? "" : ": ", int(message.size()), message.data());
    return 1;
}

std::string readFailure(const ReadResult& result) {
    switch (result.status) {
    case ReadStatus::EmptyName:
    case ReadStatus::NotFound:
        return std::string(str(Str::CannotFindFile));
    case ReadStatus::Refused:
        return std::string(str(Str::NotValidFileUseForce));
    case ReadStatus::NotADocument:
        return std::string(str(Str::NotADocumentFile));
    case ReadStatus::NotRegularFile:
        return std::string(str(Str::NotRegularFile));
    // Ok falls in with IoError, so it too gets the read-error text, with the error detail in
    // parentheses when there is one.
    case ReadStatus::Ok:
    case ReadStatus::IoError: {
        std::string message(str(Str::CannotReadFile));
        if (!result.error.empty())
            message += " (" + result.error + ")";
        return message;
    }
    }
    return {};
}

bool loadDocument(std::string_view command, const std::string& file, bool force, ItemList& document) {
    ReadCallbacks callbacks;
    // The answer to the bad-signature question is simply the --force flag.
    callbacks.confirmBadSignature = [force] { return force; };
    const ReadResult result = readDocument(file, document, callbacks);
    if (result.ok())
        return true;
    fail(command, file, readFailure(result));
    return false;
}

std::optional<QString> outputName(std::string_view command, const std::string& name) {
    std::optional<QString> text = fileNameFromBytes(QByteArray(name.data(), qsizetype(name.size())));
    if (!text)
        fail(command, name, str(Str::FileNameNotText));
    return text;
}

std::unique_ptr<QGuiApplication> startGui() {
    if (QGuiApplication::instance())
        return nullptr;
    qInstallMessageHandler(quietQtMessages);
    // An explicit QT_QPA_PLATFORM is kept; only an unset one becomes offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "klmr";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    // Ten digits hold every int, so the seeds `klmr collage` prints can be given back.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Ten digits cannot overflow a long long, and the range is checked before the cast, so
    // "4294967296" is refused instead of wrapping into an int.
    const long long value = std::stoll(text);
    if (value < low || value > high)
        return std::nullopt;
    return int(value);
}

std::optional<int> parseExit(int parsed, std::string_view command) {
    if (parsed == 0)
        return std::nullopt;
    if (parsed == 2) {
        printCommandUsage(command);
        return 2;
    }
    return 1;
}

} // namespace kelmora::klmr
