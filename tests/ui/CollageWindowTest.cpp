// The collage window on the real main window: photos of a folder read in the background (one that is
// no picture named once), Shuffle, more rows, a photo dragged onto another, and Insert > Collage putting
// the arrangement into the document as one undo step.

#include "UiTestSupport.h"

#include "RenderDocuments.h"
#include "SamplePictures.h"
#include "app/MainMenu.h"
#include "collage/CollageDialog.h"
#include "core/DocumentFile.h"
#include "core/ListQueries.h"
#include "settings/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelmora {
namespace {

using uitest::MainWindowFixture;

// Writes seven JPEGs of different shapes (portrait, landscape, very wide, square) into the folder,
// plus zz-notes.jpg, which holds only text. An ASSERT inside the lambda leaves only the lambda.
void writePhotos(const QTemporaryDir& dir) {
    const auto write = [&](const char* name, const samples::Bytes& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    const QSize shapes[] = {{300, 400}, {450, 300}, {800, 200}, {300, 300}, {480, 270}, {400, 600}, {640, 480}};
    int n = 0;
    for (const QSize& shape : shapes) {
        QImage image(shape, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(n * 50, 200, 200));
        // The hue uses n before the increment (0, 50, …, 300), while the names start at photo-1
        // because of ++n.
        write(qPrintable(QStringLiteral("photo-%1.jpg").arg(++n)), samples::jpeg(image));
    }
    QFile broken(dir.filePath("zz-notes.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a photo");
}

// Counts the live clip items. Each comparison adds 0 or 1.
int liveClips(const ItemList& document) {
    int clips = 0;
    for (const itemRec_t& r : document)
        clips += r.body.kind == ikClip && isLive(r);
    return clips;
}

TEST(CollageWindow, ArrangesThePhotosOfAFolderAndInsertsThemAsOneUndoStep) {
    MainWindowFixture f;
    QTemporaryDir dir;
    writePhotos(dir);
    const QString path = dir.filePath("page.klmr");
    // An A4 page in millimetres is written to a file and opened, so the window's unit and size
    // come from the file.
    ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitMillimeters, {{textPaperWidth, "210"}, {textPaperHeight, "297"}}});
    ASSERT_TRUE(writeDocument(path.toStdString(), doc).ok());
    TSandbox* window = f.documents().openDocument(path);
    ASSERT_NE(window, nullptr);

    bool checked = false;
    // The insert command runs the dialog modally, so the checks are queued to run from inside its
    // event loop. An ASSERT failure returns only from this lambda, which is why `checked` is
    // asserted once the command returns.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CollageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->addPhotos({dir.path()});
        // Reading happens in the background. After waiting, processEvents lets queued work run
        // before the counts are read.
        dialog->waitForPhotos();
        QCoreApplication::processEvents();
        ASSERT_EQ(dialog->photos().size(), 7u);
        // The unreadable file gives one message that names it, and it is left out of the seven
        // photos.
        ASSERT_EQ(f.asker.asked.size(), 1u);
        EXPECT_TRUE(f.asker.asked[0].text.contains("zz-notes.jpg")) << f.asker.asked[0].text.toStdString();
        EXPECT_EQ(dialog->layout().placements.size(), 7u);

        const std::uint32_t seed = dialog->seed();
        dialog->shuffle();
        EXPECT_NE(dialog->seed(), seed);
        const int lines = dialog->layout().lines;
        // The button adds one row to the arrangement.
        QTest::mouseClick(dialog->moreButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->layout().lines, lines + 1);

        const int first = dialog->layout().placements[0].photo, second = dialog->layout().placements[1].photo;
        const CollageRect frame = dialog->layout().placements[0].frame;
        // The swap exchanges the photos only; the first frame stays where it was.
        dialog->swapPhotos(0, 1);
        EXPECT_EQ(dialog->layout().placements[0].photo, second);
        EXPECT_EQ(dialog->layout().placements[1].photo, first);
        EXPECT_EQ(dialog->layout().placements[0].frame, frame) << "the arrangement stays";
        // Rounded corners: off until ticked, then the radius in the document's unit.
        EXPECT_FALSE(dialog->cornerRadiusBox()->isEnabled());
        EXPECT_EQ(dialog->style().cornerRadius, 0.0);
        dialog->roundedCornersBox()->click();
        EXPECT_TRUE(dialog->cornerRadiusBox()->isEnabled());
        // A radius of 2.5 is checked after insertion as 250 on every clip.
        dialog->cornerRadiusBox()->setValue(2.5);
        EXPECT_EQ(dialog->style().cornerRadius, 2.5);
        EXPECT_EQ(dialog->layout().placements[0].frame, frame) << "corners change no frame";

        // A margin that leaves no room says so, and there is nothing to insert.
        dialog->marginBox()->setValue(150.0);
        EXPECT_TRUE(dialog->layout().empty());
        EXPECT_EQ(dialog->status()->text(), uiText(Str::CollageNoRoom));
        EXPECT_FALSE(dialog->insertButton()->isEnabled());
        // Going back to a margin of 5 restores the earlier frame, and the swapped photo is still
        // in place.
        dialog->marginBox()->setValue(5.0);
        EXPECT_EQ(dialog->layout().placements[0].frame, frame);
        EXPECT_EQ(dialog->layout().placements[0].photo, second) << "the swap outlives the changes";
        checked = true;
        // Clicking Insert closes the modal dialog, so the trigger call below can return.
        QTest::mouseClick(dialog->insertButton(), Qt::LeftButton);
    });
    // This call blocks in the dialog until the queued lambda clicks Insert.
    f.window->menu().insertCollage->trigger();
    ASSERT_TRUE(checked);
    EXPECT_EQ(liveClips(window->document()), 7);
    for (const itemRec_t& r : window->document())
        if (r.body.kind == ikClip && isLive(r))
            EXPECT_EQ(r.body.cornerRadius, 250);
    // A single undo removes all seven clips, so the insertion was recorded as one step.
    f.window->menu().undo->trigger();
    EXPECT_EQ(liveClips(window->document()), 0) << "one undo takes the collage back";
}

// With items selected, the window offers to fill the area they take; the page stays the first choice.
TEST(CollageWindow, FillsTheSelectedItemsAreaWhenChosen) {
    MainWindowFixture f;
    QTemporaryDir dir;
    writePhotos(dir);
    const ItemList doc = rendertest::pageDocument(
        {designIllustrations, unitPixels, {{textPaperWidth, "800"}, {textPaperHeight, "1000"}}});
    const CollageRect selection{100, 150, 400, 300};
    // The dialog is built directly on a document with a selection rectangle at (100,150), 400 wide
    // and 300 high. No main window is involved.
    CollageDialog dialog(doc, nullptr, selection);
    dialog.addPhotos({dir.path()});
    dialog.waitForPhotos();
    QCoreApplication::processEvents();
    ASSERT_NE(dialog.fillBox(), nullptr);
    // Index 0 is the whole page; the selection's area is the second choice.
    EXPECT_EQ(dialog.fillBox()->currentIndex(), 0);
    // Computes the bounding box of all frames. The left and top start at 1e9 and the right and
    // bottom at 0, so the first frame sets each of them.
    const auto frames = [&] {
        CollageRect bounds{1e9, 1e9, 0, 0};
        double right = 0, bottom = 0;
        for (const CollagePlacement& p : dialog.layout().placements) {
            bounds.x = std::min(bounds.x, p.frame.x);
            bounds.y = std::min(bounds.y, p.frame.y);
            right = std::max(right, p.frame.right());
            bottom = std::max(bottom, p.frame.bottom());
        }
        bounds.width = right - bounds.x;
        bounds.height = bottom - bounds.y;
        return bounds;
    };
    // On the 1000-high page the collage is taller than 600, which the 300-high selection could not
    // hold.
    EXPECT_GT(frames().height, 600) << "the page";
    dialog.fillBox()->setCurrentIndex(1);
    ASSERT_FALSE(dialog.layout().empty());
    const CollageRect inside = frames();
    EXPECT_GE(inside.x, selection.x);
    EXPECT_GE(inside.y, selection.y);
    // A tolerance of 1e-6 allows for floating-point rounding at the selection's far edges.
    EXPECT_LE(inside.right(), selection.right() + 1e-6);
    EXPECT_LE(inside.bottom(), selection.bottom() + 1e-6);
    // A dialog built with no selection has no fill choice at all.
    EXPECT_EQ(CollageDialog(doc).fillBox(), nullptr) << "no selection, no choice";
}

} // namespace
} // namespace kelmora
