// The program users start, `kelmora` itself, on an X display of its own and driven by the mouse and
// keyboard: a text typed into an open document, the program killed after its autosave, started again
// and the work recovered (or discarded) from the page it offers.

#include "ProgramUser.h"
#include "XDesktop.h"
#include "support/TestDocuments.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

namespace kelmora {
namespace {

const QString kMainTitle = QStringLiteral("Kelmora Photo Collage");

// Where the controls are: from the main window's corner, with an A4 document opened from the command
// line, the Insert panel's "Text" entry and a free place on that document's page; from the window's
// centre, where the recovery page stands, its buttons.
constexpr int kTextEntryX = 140, kTextEntryY = 92;
constexpr int kFreePageX = 700, kFreePageY = 200;
constexpr int kRecoverX = 133, kRecoverY = 68;
constexpr int kDiscardX = 218, kDiscardY = 68;

bool waitFor(const std::function<bool()>& condition, int ms = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(100);
    }
    return true;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop_.ready())
            GTEST_SKIP() << "Xvfb and xdotool are needed to drive the program";
        user_.showOn(desktop_.display());
        document_ = user_.file(QStringLiteral("postcard.klmr"));
        ItemList page;
        testdocs::addHeader(page);
        ASSERT_TRUE(writeDocument(QFile::encodeName(document_).toStdString(), page).ok());
        original_ = contentsOf(document_);
    }

    // What the desktop showed when a test failed, kept in the temporary folder for whoever looks.
    void TearDown() override {
        if (HasFailure() && desktop_.ready()) {
            const QString path = QDir::temp().filePath(QStringLiteral("kelmora-%1.png").arg(
                QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name())));
            if (desktop_.picture(path))
                std::cerr << "The desktop at the failure: " << path.toStdString() << '\n';
        }
        if (program_ && program_->state() != QProcess::NotRunning)
            signalAndWait(*program_, SIGKILL);
    }

    void startProgram(const QStringList& arguments) {
        program_ = user_.start(QStringLiteral(KELMORA_PROGRAM), arguments);
        EXPECT_TRUE(desktop_.waitForWindow(kMainTitle));
        // The first paint and the timers that start with the window.
        QThread::msleep(2500);
        window_ = desktop_.windowGeometry(kMainTitle);
        EXPECT_FALSE(window_.isEmpty());
    }

    bool click(int x, int y) { return desktop_.click(window_.left() + x, window_.top() + y); }
    bool clickFromCentre(int x, int y) { return desktop_.click(window_.center().x() + x, window_.center().y() + y); }

    // Opens the document, types a text onto its page with the text tool, and kills the program once
    // the autosave has written its copy. Returns the copy's records.
    std::vector<std::uint8_t> typeTextThenKill() {
        startProgram({document_});
        EXPECT_TRUE(click(kTextEntryX, kTextEntryY));
        QThread::msleep(300);
        EXPECT_TRUE(click(kFreePageX, kFreePageY));
        QThread::msleep(300);
        EXPECT_TRUE(desktop_.type(QStringLiteral("Sea")));
        EXPECT_TRUE(desktop_.key(QStringLiteral("Escape")));
        EXPECT_TRUE(waitFor([this] { return user_.copies().size() == 1; })) << "no recovery copy was written";
        // The copy is renamed into place whole; one more poll lets a write of the last keys land too.
        QThread::msleep(1500);
        signalAndWait(*program_, SIGKILL);
        const QStringList copies = user_.copies();
        EXPECT_EQ(copies.size(), 1);
        return copies.isEmpty() ? std::vector<std::uint8_t>{} : recordsOf(copies.front());
    }

    XDesktop desktop_;
    std::unique_ptr<QProcess> program_;
    QRect window_;
    ProgramUser user_;
    QString document_;
    QByteArray original_;
};

TEST_F(RealProgram, TypedTextIsRecoveredAfterAKillAndSaveWritesItToTheDocumentsFile) {
    const std::vector<std::uint8_t> copy = typeTextThenKill();
    ASSERT_FALSE(copy.empty());
    EXPECT_NE(copy, recordsOf(document_)) << "the copy holds the typed text";
    EXPECT_EQ(contentsOf(document_), original_) << "autosave never touches the file being edited";

    // Recover on the page the program offers; then the recovered window is saved with Ctrl+S.
    startProgram({});
    ASSERT_TRUE(clickFromCentre(kRecoverX, kRecoverY));
    // A busy machine may still be opening the recovered window when the keys come: Save is asked again
    // until the file is written (saving twice writes the same file).
    bool saved = false;
    for (int attempt = 0; attempt < 4 && !saved; ++attempt) {
        QThread::msleep(1000);
        ASSERT_TRUE(desktop_.focusWindow(kMainTitle));
        ASSERT_TRUE(desktop_.key(QStringLiteral("ctrl+s")));
        saved = waitFor([this] { return contentsOf(document_) != original_; }, 5000);
    }
    EXPECT_TRUE(saved) << "Save did not write the file";
    EXPECT_EQ(recordsOf(document_), copy);
}

TEST_F(RealProgram, DiscardRemovesTheCopyAndTheFileStaysAsItWasSaved) {
    ASSERT_FALSE(typeTextThenKill().empty());

    startProgram({});
    ASSERT_TRUE(clickFromCentre(kDiscardX, kDiscardY));
    EXPECT_TRUE(waitFor([this] { return user_.copies().isEmpty(); })) << "the copy stayed";
    EXPECT_EQ(contentsOf(document_), original_);
}

} // namespace
} // namespace kelmora
