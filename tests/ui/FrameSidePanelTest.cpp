// The side panel of the insert-picture frame on the real main window: the Effects tab sets the frame,
// frame colour, 3-D frame and shadow of the clips the frame inserts, and the hints about outlining
// take the panel's place after the first clip while their switch is on.

#include "UiTestSupport.h"

#include "SamplePictures.h"
#include "core/ItemKinds.h"
#include "customize/CustomListWidgets.h"
#include "pictures/ClipCanvas.h"
#include "pictures/FrameSidePanel.h"
#include "pictures/InsertPicturePage.h"
#include "shell/HostPageTable.h"
#include "shell/HostWindow.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kelmora {
namespace {

using namespace uitest;

// A frame on a 200 x 150 bitmap, decoded, in a new document.
InsertPicturePage* openFrame(MainWindowFixture& f, const QTemporaryDir& dir, TSandbox*& window) {
    const QString path = dir.filePath(QStringLiteral("photo.bmp"));
    const samples::Bytes bytes = samples::bmp(samples::quarters(200, 150));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    window = f.documents().newDocument();
    if (!f.window->insertPicture(window, path))
        return nullptr;
    auto* page = qobject_cast<InsertPicturePage*>(f.window->largeHost().page());
    if (page)
        page->decodeNow();
    return page;
}

// What a user's choice in a pull-down list does: the row shown, then its activation.
void choose(QComboBox* list, int row) {
    list->setCurrentIndex(row);
    emit list->activated(row);
}

void outline(ClipCanvas* canvas, QPoint from, QPoint to) {
    for (const QPoint at : {from, to}) {
        QTest::mousePress(canvas, Qt::LeftButton, {}, at);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
    }
}

const itemRec_t* onlyClip(TSandbox& window) {
    const itemRec_t* found = nullptr;
    for (const itemRec_t& r : window.document())
        if (r.body.kind == ikClip && !r.body.hidden) {
            if (found)
                return nullptr;
            found = &r;
        }
    return found;
}

TEST(FrameSidePanel, EffectsChosenOnTheTabDressTheInsertedClipsOnly) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = nullptr;
    InsertPicturePage* page = openFrame(f, dir, window);
    ASSERT_NE(page, nullptr);
    FrameSidePanel* panel = page->sidePanel();
    EXPECT_EQ(panel->tabs()->tabText(0), QStringLiteral("Clips"));
    EXPECT_EQ(panel->tabs()->tabText(1), QStringLiteral("Effects"));
    panel->tabs()->setCurrentIndex(1);

    // No frame yet: "None" shown, colour and 3-D greyed; "Customize..." is the eighth entry.
    EXPECT_EQ(panel->frameWidths()->currentIndex(), 0);
    EXPECT_EQ(panel->frameWidths()->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(panel->frameWidths()->customizeRow(), 7);
    EXPECT_FALSE(panel->frameColours()->isEnabled());
    EXPECT_FALSE(panel->frame3D()->isEnabled());

    choose(panel->frameWidths(), 2); // "Medium", 0.5 mm
    EXPECT_TRUE(panel->frameColours()->isEnabled());
    EXPECT_TRUE(panel->frame3D()->isEnabled());
    const int colourRow = 3;
    const std::optional<Colour> colour = panel->frameColours()->colourAt(colourRow);
    ASSERT_TRUE(colour);
    choose(panel->frameColours(), colourRow);
    choose(panel->frame3D(), 1); // "Round"
    choose(panel->shadows(), 2); // "Medium"
    f.window->largeHost().confirmButton()->click();

    const itemRec_t* clip = onlyClip(*window);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->body.framed, 1);
    EXPECT_DOUBLE_EQ(clip->body.lineWidth, 0.5);
    EXPECT_EQ(clip->body.lineColor, *colour);
    EXPECT_EQ(clip->body.surface, 127);
    EXPECT_EQ(clip->body.shadowElevation, 50);
    EXPECT_EQ(clip->body.shadowFade, 20);
    EXPECT_EQ(clip->body.shadowLightness, 110);

    // The next frame shows the settings; turning the frame off greys colour and 3-D again and leaves
    // the clip already placed as it is.
    TSandbox* second = nullptr;
    page = openFrame(f, dir, second);
    ASSERT_NE(page, nullptr);
    panel = page->sidePanel();
    EXPECT_EQ(panel->frameWidths()->currentIndex(), 2);
    EXPECT_EQ(panel->frame3D()->currentIndex(), 1);
    EXPECT_EQ(panel->shadows()->currentIndex(), 2);
    choose(panel->frameWidths(), 0);
    EXPECT_FALSE(panel->frameColours()->isEnabled());
    EXPECT_FALSE(panel->frame3D()->isEnabled());
    f.window->largeHost().confirmButton()->click();
    ASSERT_NE(onlyClip(*second), nullptr);
    EXPECT_EQ(onlyClip(*second)->body.framed, 0);
    EXPECT_EQ(onlyClip(*window)->body.framed, 1);
}

} // namespace
} // namespace kelmora
