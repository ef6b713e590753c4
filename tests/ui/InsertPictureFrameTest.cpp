// The insert-picture frame on the real main window: Insert > Picture and File > Open bring a photo
// in, the mouse outlines clips, the frame's undo and redo, "Insert" places them on the page as one
// step, every picture format, a damaged file, and the double-click that edits a placed clip.

#include "UiTestSupport.h"

#include "app/PaintSurface.h"
#include "core/ItemKinds.h"
#include "core/Modes.h"
#include "edit/CanvasEditor.h"
#include "guidance/Linehelp.h"
#include "output/PrintAreaSelection.h"
#include "output/SpeedPage.h"
#include "pictures/ClipCanvas.h"
#include "pictures/InsertPicturePage.h"
#include "pictures/PictureCodecs.h"
#include "render/PicturePainter.h"
#include "SamplePictures.h"
#include "shell/HostPageTable.h"
#include "shell/HostWindow.h"
#include "shell/ModeSwitcher.h"
#include "shell/SidePanels.h"
#include "app/DocumentView.h"
#include "app/MainMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace kelmora {
namespace {

using namespace uitest;

// Pure full-strength colours, so exact pixel comparisons work for lossless formats. qRgb sets
// alpha to 0xFF, which matches the opaque alpha that shownAt forces.
constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
               kYellow = qRgb(255, 255, 0);

// quadrants builds a w×h picture of four flat quarters: red top-left, green top-right, blue
// bottom-left, yellow bottom-right. Tests outline or sample a point inside one quarter and compare
// the colour. For 400×300, the point (150,120) is red because 120 < 150 and 150 < 200.
QImage quadrants(int w, int h) {
    // RGB888 carries no alpha channel, so every pixel reads back opaque. The split uses integer
    // halves: with h = 5, rows 0 and 1 are the top half.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
    return image;
}

// Writes the raw sample bytes under name in the temporary directory and returns the full path. A
// failed open is only a non-fatal expectation, and the path is returned anyway.
QString writeFile(const QTemporaryDir& dir, const QString& name, const samples::Bytes& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is cast to qint64 because that is the size type QFile::write takes. The file
    // closes when QFile goes out of scope on return, before any test reads it.
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// Collects pointers to the document's records of one kind that are not hidden, in document order.
// The tests call it again after every action instead of keeping an earlier vector.
std::vector<itemRec_t*> live(TSandbox& window, std::int32_t kind) {
    std::vector<itemRec_t*> found;
    for (itemRec_t& r : window.document())
        if (r.body.kind == kind && !r.body.hidden)
            found.push_back(&r);
    return found;
}

// The frame the large host shows once its picture is decoded (after its 100 ms).
InsertPicturePage* shownFrame(MainWindowFixture& f, int code = pages::InsertPicture) {
    // Returns null unless the large host is visible and showing the requested page code.
    THostWindow& host = f.window->largeHost();
    if (host.pageCode() != code || !host.isVisible())
        return nullptr;
    // qobject_cast yields null when the hosted page is not an InsertPicturePage.
    auto* page = qobject_cast<InsertPicturePage*>(host.page());
    // Only the plain insert page is waited on. It polls every 20 ms for up to 2000 ms until the
    // frame holds a picture or the asker has recorded a question, so a damaged file does not cost
    // the whole wait. Other page codes return at once, which is why the edit test polls with QTRY.
    if (page && code == pages::InsertPicture)
        for (int waited = 0; waited < 2000 && page->frame().empty() && f.asker.asked.empty(); waited += 20)
            QTest::qWait(20);
    return page;
}

// A press and a release at one point with no move between them: one click. The outline tools take
// two such clicks as the clip's corners.
void clickAt(QWidget* widget, QPoint at) {
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// The colour at the middle of an item as the document window draws it, alone (the inserted clips
// overlap one another).
QRgb shownAt(TSandbox& window, const itemRec_t& item, double across = 0.5) {
    // Copies the canvas image only for its size and format, then blackens it. The item is drawn
    // alone, so overlapping clips never mix into the sampled pixel.
    QImage image = window.canvas().image.copy();
    image.fill(Qt::black);
    Canvas canvas(image);
    PaintPicture(canvas, window.view(), item, false);
    const ItemBody& b = item.body;
    // across is the fraction along both width and height: 0.5 is the centre. For a box at left 10,
    // top 20, 400×300, with across 0.75, the document point is (310, 245), then mapped to a canvas
    // pixel.
    const QPoint at = window.toCanvas({b.boxLeft + std::int32_t(across * b.boxWidth),
                                       b.boxTop + std::int32_t(across * b.boxHeight)});
    // Forcing the alpha byte on makes the result comparable with the qRgb constants whatever alpha
    // the painter left.
    return image.pixel(at) | 0xFF000000u;
}

// Insert > Picture from the real menu, a whole-picture insert at 100 %, and one undo that removes
// it.
TEST(InsertPictureFrame, InsertPictureOpensTheFrameAndInsertsTheWholePicture) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("beach.jpg"), samples::jpeg(quadrants(400, 300)));
    TSandbox* window = f.documents().newDocument();
    window->parentWidget()->resize(900, 700); // a window that shows the whole picture
    // The fixture's chooser answers the file dialog with this path instead of showing it.
    f.chooser.answers = {path};
    QAction* picture = nullptr;
    // The menu's insertItems are indexed like kInsertCommands, so the action for the command with
    // mode 0 sits at the same index.
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        if (kInsertCommands[i].mode == 0)
            picture = f.window->menu().insertItems[i];
    ASSERT_NE(picture, nullptr);
    picture->trigger();
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    // The host's title is the file name without its extension.
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("beach"));
    EXPECT_EQ(page->percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(page->canvas()->size(), QSize(400, 300));

    // The confirm button is the frame's Insert. It hides the host and places the clip.
    f.window->largeHost().confirmButton()->click();
    EXPECT_FALSE(f.window->largeHost().isVisible());
    // A whole-picture insert gives exactly one clip record and one picture record, linked by a
    // shared pictureId. At 100 % the clip's box equals the picture's 400×300 pixels.
    ASSERT_EQ(live(*window, ikClip).size(), 1u);
    ASSERT_EQ(live(*window, ikPicture).size(), 1u);
    const itemRec_t& clip = *live(*window, ikClip).front();
    EXPECT_EQ(clip.body.clipShape, clipWhole);
    EXPECT_EQ(clip.body.pictureId, live(*window, ikPicture).front()->body.pictureId);
    EXPECT_EQ(QSize(clip.body.boxWidth, clip.body.boxHeight), QSize(400, 300));
    // A single undo removes the clip, so the insert was recorded as one step.
    f.window->menu().undo->trigger();
    EXPECT_TRUE(live(*window, ikClip).empty());
}

TEST(InsertPictureFrame, TheMouseOutlinesClipsWithUndoAndRedoAndInsertPlacesThemAsOneStep) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("garden.bmp"), samples::bmp(quadrants(400, 300)));
    TSandbox* window = f.documents().newDocument();
    ASSERT_TRUE(f.window->insertPicture(window, path));
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    ClipCanvas* canvas = page->canvas();

    // Click, move, click: a rectangular clip in the red quarter.
    page->button(InsertPicturePage::btOutline)->click();
    clickAt(canvas, {20, 20});
    QTest::mouseMove(canvas, {150, 120});
    clickAt(canvas, {150, 120});
    ASSERT_EQ(page->frame().clips().size(), 1u);
    // Press, hold past the wait, drag, release: one in the yellow quarter.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {220, 170});
    // Holding past kOutlineHoldMs turns the press into a drag, so the release itself ends the clip
    // instead of waiting for a second click.
    QTest::qWait(kOutlineHoldMs + 100);
    QTest::mouseMove(canvas, {380, 280});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {380, 280});
    ASSERT_EQ(page->frame().clips().size(), 2u);
    // A press released at once and then Escape makes nothing.
    clickAt(canvas, {300, 30});
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_EQ(page->frame().clips().size(), 2u);
    EXPECT_EQ(page->canvas()->tool(), toolSelect);
    // A round clip in the blue quarter.
    page->button(InsertPicturePage::btOutlineRound)->click();
    // Two clicks with the round tool make the third clip.
    clickAt(canvas, {100, 225});
    clickAt(canvas, {140, 225});
    ASSERT_EQ(page->frame().clips().size(), 3u);
    EXPECT_TRUE(page->summary()->isVisible());

    // These are the frame's own undo and redo, not the document's. Redo is enabled only while
    // there is an undone clip to bring back.
    page->button(InsertPicturePage::btUndo)->click();
    EXPECT_EQ(page->frame().clips().size(), 2u);
    EXPECT_TRUE(page->button(InsertPicturePage::btRedo)->isEnabled());
    page->button(InsertPicturePage::btRedo)->click();
    EXPECT_EQ(page->frame().clips().size(), 3u);
    EXPECT_FALSE(page->button(InsertPicturePage::btRedo)->isEnabled());

    // All three clips are placed from one picture record, in the order they were outlined. The
    // red, yellow and blue samples below check both the order and the cut of each.
    f.window->largeHost().confirmButton()->click();
    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(live(*window, ikPicture).size(), 1u);
    EXPECT_EQ(shownAt(*window, *clips[0]), kRed);
    EXPECT_EQ(shownAt(*window, *clips[1]), kYellow);
    EXPECT_EQ(shownAt(*window, *clips[2]), kBlue);
    // One document undo removes all three clips, so Insert placed them as a single step.
    f.window->menu().undo->trigger();
    EXPECT_TRUE(live(*window, ikClip).empty());
}

TEST(InsertPictureFrame, TheFirstClipBringsItsHintsAndInsertingShowsTheClipPage) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("garden.bmp"), samples::bmp(quadrants(400, 300)));
    TSandbox* window = f.documents().newDocument();
    ASSERT_TRUE(f.window->insertPicture(window, path));
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    ClipCanvas* canvas = page->canvas();
    page->button(InsertPicturePage::btOutline)->click();
    // The hints stay hidden while only the tool is picked. They appear once the first clip exists.
    EXPECT_FALSE(page->hints()->isVisible());
    clickAt(canvas, {20, 20});
    clickAt(canvas, {150, 120});
    ASSERT_EQ(page->frame().clips().size(), 1u);
    ASSERT_TRUE(page->hints()->isVisible());
    EXPECT_EQ(page->hints()->pageCode(), 1076);
    EXPECT_FALSE(page->hints()->block(3)->isVisible());
    // "here": the pointer with the clip selected, to move or size it.
    QTest::mouseClick(page->hints()->block(2), Qt::LeftButton);
    EXPECT_EQ(canvas->tool(), toolSelect);
    EXPECT_EQ(canvas->selectedClip(), 0);
    // Don't show again hides the hints and clears the stored flag that the next assertion reads.
    page->hints()->dontShow()->click();
    EXPECT_FALSE(page->hints()->isVisible());
    EXPECT_EQ(f.window->params().state.hintFlags[39], 0);

    f.window->largeHost().confirmButton()->click();
    // Confirming starts the main window's hint timer. The test stops it and emits timeout itself,
    // so the next page appears without waiting out the interval.
    ASSERT_TRUE(f.window->hintTimer().isActive());
    f.window->hintTimer().stop();
    QMetaObject::invokeMethod(&f.window->hintTimer(), "timeout");
    ASSERT_EQ(f.window->mode(), 1077);
    auto* clipPage = qobject_cast<TLinehelp*>(f.window->modes().currentPanel());
    ASSERT_NE(clipPage, nullptr);
    // "Fine-tune" selects the inserted clip for its panel.
    QTest::mouseClick(clipPage->block(2), Qt::LeftButton);
    f.window->hintTimer().stop();
    QMetaObject::invokeMethod(&f.window->hintTimer(), "timeout");
    EXPECT_EQ(f.window->mode(), modes::PicturesSelected);
    ASSERT_EQ(window->document().selectedItems().size(), 1u);
    // The selected record is the very clip that was placed, not a copy.
    EXPECT_EQ(window->document().selectedItems()[0], live(*window, ikClip).front());
}

TEST(InsertPictureFrame, MirroredAndTurnedClipsShowWhatWasOutlined) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("turn.bmp"), samples::bmp(quadrants(300, 200)));
    // Opening a picture file creates a document window and shows the insert frame on that picture.
    TSandbox* window = f.documents().openDocument(path); // File > Open of a picture
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    page->button(InsertPicturePage::btOutline)->click();
    clickAt(page->canvas(), {170, 10});
    // Together with the click before it, the corners span x 170–280 and y 10–90 of the 300×200
    // picture: inside the green quarter (x ≥ 150, y < 100).
    clickAt(page->canvas(), {280, 90}); // green
    // Mirroring and then turning right swaps the picture's sides, 300×200 to 200×300. The clip
    // moves with the picture, so the placed clip still shows green.
    page->button(InsertPicturePage::btMirror)->click();
    page->button(InsertPicturePage::btRotateRight)->click();
    EXPECT_EQ(page->canvas()->size(), QSize(200, 300));
    f.window->largeHost().confirmButton()->click();
    ASSERT_EQ(live(*window, ikClip).size(), 1u);
    EXPECT_EQ(shownAt(*window, *live(*window, ikClip).front()), kGreen);
}

TEST(InsertPictureFrame, EveryFormatOpensAndADamagedFileWarns) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QImage picture = quadrants(64, 48);
    // One small sample per format. The GIF is paletted: 64×48 indices, all 1, into the palette
    // {blue, red}. The WMF and EMF samples are drawings generated at 64×48.
    const std::pair<const char*, samples::Bytes> files[] = {
        {"p.jpg", samples::jpeg(picture)}, {"p.gif", samples::gif(std::vector<std::uint8_t>(64 * 48, 1), 64, {kBlue, kRed})},
        {"p.bmp", samples::bmp(picture)},  {"p.ico", samples::ico(picture)},
        {"p.wmf", samples::wmf(64, 48, true)}, {"p.emf", samples::emf(64, 48)},
    };
    // Each file opens in its own document window through the same fixture. Confirming must place
    // exactly one clip there.
    for (const auto& [name, bytes] : files) {
        TSandbox* window = f.documents().openDocument(writeFile(dir, QString::fromLatin1(name), bytes));
        InsertPicturePage* page = shownFrame(f);
        ASSERT_NE(page, nullptr) << name;
        EXPECT_FALSE(page->frame().empty()) << name;
        f.window->largeHost().confirmButton()->click();
        EXPECT_EQ(live(*window, ikClip).size(), 1u) << name;
    }
    // None of the valid formats made the program ask or warn.
    EXPECT_TRUE(f.asker.asked.empty());

    // Five arbitrary bytes named .jpg: the frame still opens, with one warning and no picture.
    // Confirming the empty frame places nothing.
    TSandbox* window = f.documents().openDocument(writeFile(dir, QStringLiteral("bad.jpg"), {1, 2, 3, 4, 5}));
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(f.asker.asked.size(), 1u);
    EXPECT_EQ(f.asker.asked[0].text, QStringLiteral("This is not a valid file."));
    EXPECT_TRUE(page->frame().empty());
    f.window->largeHost().confirmButton()->click();
    EXPECT_TRUE(live(*window, ikClip).empty());
}

TEST(InsertPictureFrame, ADoubleClickOnAPlacedClipEditsIt) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("edit.bmp"), samples::bmp(quadrants(200, 100)));
    TSandbox* window = f.documents().newDocument();
    ASSERT_TRUE(f.window->insertPicture(window, path));
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    // Adds a clip directly, in picture pixels, without the mouse. The corners (10,10) and (60,40)
    // lie in the red quarter of 200×100.
    page->frame().addClip(false, {10, 10}, {60, 40});
    f.window->largeHost().confirmButton()->click();
    itemRec_t* placed = live(*window, ikClip).front();
    EXPECT_EQ(shownAt(*window, *placed), kRed);

    const ItemBody& b = placed->body;
    // The double-click is aimed at the centre of the placed clip's box, converted from document to
    // canvas coordinates.
    window->editor()->mouseDoubleClick(window->toCanvas({(b.boxLeft + b.boxRight) / 2, (b.boxTop + b.boxBottom) / 2}));
    // shownFrame does not wait for the edit page's picture, so the test polls for up to 2000 ms
    // until the host shows it.
    QTRY_VERIFY_WITH_TIMEOUT(shownFrame(f, pages::EditClip) != nullptr, 2000);
    InsertPicturePage* edit = shownFrame(f, pages::EditClip);
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("edit"));
    ASSERT_EQ(edit->frame().clips().size(), 1u);
    EXPECT_EQ(edit->canvas()->selectedClip(), 0);
    // Drag the clip's centre marker into the yellow quarter.
    const QPoint centre = edit->frame().toView({35, 25});
    QTest::mousePress(edit->canvas(), Qt::LeftButton, {}, centre);
    // The drag adds the view-space size of (110,50). The centre moves to (145,75), so the clip
    // spans x 120–170 and y 60–90, inside the yellow quarter (x ≥ 100, y ≥ 50).
    QTest::mouseMove(edit->canvas(), centre + edit->frame().toView({110, 50}));
    QTest::mouseRelease(edit->canvas(), Qt::LeftButton, {}, centre + edit->frame().toView({110, 50}));
    // Confirming an edit changes the placed clip in place: one clip and still one picture record.
    f.window->largeHost().confirmButton()->click();
    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(shownAt(*window, *clips[0]), kYellow);
    EXPECT_EQ(live(*window, ikPicture).size(), 1u);
}

// Insert > Insert new clip on a selected clip: the frame opens on its picture, and the clip outlined
// there joins the page beside the first, from the same picture source.
TEST(InsertPictureFrame, InsertNewClipCutsAFurtherClipFromTheSelectedClipsPicture) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("more.bmp"), samples::bmp(quadrants(200, 100)));
    TSandbox* window = f.documents().newDocument();
    ASSERT_TRUE(f.window->insertPicture(window, path));
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    // A red clip is placed first, so there is a picture clip on the page to start from.
    page->frame().addClip(false, {10, 10}, {60, 40});
    f.window->largeHost().confirmButton()->click();
    QAction* newClip = f.window->menu().insertNewClip;
    EXPECT_EQ(newClip->text(), QStringLiteral("Insert new clip"));

    // The clip just placed is selected: there is a picture to cut from. A click beside it leaves
    // nothing selected, and nothing to cut from.
    ASSERT_NE(selectedPictureClip(window->document()), nullptr);
    EXPECT_TRUE(newClip->isEnabled());
    const ItemBody& b = live(*window, ikClip).front()->body;
    const QPoint outside = window->toCanvas({b.boxRight + 40, b.boxBottom + 40});
    // A press and release well clear of the clip's box clears the selection, which disables Insert
    // new clip.
    window->editor()->mousePress(outside, Qt::LeftButton, {});
    window->editor()->mouseRelease(outside, Qt::LeftButton, {});
    EXPECT_EQ(selectedPictureClip(window->document()), nullptr);
    EXPECT_FALSE(newClip->isEnabled());
    // After selecting directly, commandsChanged is called so the action's enabled state is worked
    // out again from the new selection.
    window->document().setSelected(*live(*window, ikClip).front(), true);
    f.window->commandsChanged();
    ASSERT_TRUE(newClip->isEnabled());

    newClip->trigger();
    // The frame opens on the selected clip's picture under its own page code, with no clips yet.
    InsertPicturePage* more = shownFrame(f, pages::NewClipFromClip);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(f.window->largeHost().windowTitle(), QStringLiteral("more"));
    EXPECT_TRUE(more->frame().clips().empty());
    more->button(InsertPicturePage::btOutline)->click();
    // The corners (120,60) and (190,95) in picture pixels fall in the yellow quarter of the
    // 200×100 picture.
    clickAt(more->canvas(), more->frame().toView({120, 60}));
    clickAt(more->canvas(), more->frame().toView({190, 95})); // yellow
    f.window->largeHost().confirmButton()->click();

    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    ASSERT_EQ(clips.size(), 2u);
    // Both clips share a pictureId, and there is still only one picture record: the new clip
    // reuses the source instead of loading it again.
    EXPECT_EQ(clips[0]->body.pictureId, clips[1]->body.pictureId);
    EXPECT_EQ(live(*window, ikPicture).size(), 1u);
    EXPECT_EQ(shownAt(*window, *clips[0]), kRed);
    EXPECT_EQ(shownAt(*window, *clips[1]), kYellow);
}

// Drops local files on the document window the way a desktop drag does. The enter event must be
// accepted before the drop at the same point is sent, or the window would not take it.
void drop(TSandbox& window, const QStringList& paths, QPoint at = {50, 50}) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // QDragEnterEvent takes an integer point, while QDropEvent here is built from a QPointF.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &event);
}

// A single photo dropped opened the insert-picture frame and landed top-left after Insert; the guide
// says dropped photos land where they are let go. One or several, each is placed whole at once.
TEST(InsertPictureFrame, DroppedPhotosAreEachPlacedWholeWhereTheyAreLetGo) {
    MainWindowFixture f;
    QTemporaryDir dir;
    const QString first = writeFile(dir, QStringLiteral("one.jpg"), samples::jpeg(quadrants(120, 90)));
    const QString second = writeFile(dir, QStringLiteral("two.bmp"), samples::bmp(quadrants(80, 60)));
    TSandbox* window = f.documents().newDocument();

    // Document point (300,200) is turned into a canvas pixel on the paint surface and then into
    // window coordinates, because the events go to the window itself.
    const QPoint at = window->documentView().surface()->mapTo(window, window->toCanvas({300, 200}));
    drop(*window, {first}, at);
    // A dropped photo is placed at once, with no insert frame to confirm.
    EXPECT_EQ(shownFrame(f), nullptr) << "no frame to confirm";
    ASSERT_EQ(live(*window, ikClip).size(), 1u);
    const ItemBody& one = live(*window, ikClip).front()->body;
    // The clip's centre must lie within 2 document units of the drop point in each direction.
    EXPECT_NEAR((one.boxLeft + one.boxRight) / 2.0, 300, 2) << "centred on the drop point";
    EXPECT_NEAR((one.boxTop + one.boxBottom) / 2.0, 200, 2);
    window->undo();
    EXPECT_TRUE(live(*window, ikClip).empty());

    // notes.txt is never written. Of the three paths only the two pictures place clips, each from
    // its own picture record.
    drop(*window, {first, second, dir.filePath(QStringLiteral("notes.txt"))});
    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(live(*window, ikPicture).size(), 2u);
    EXPECT_NE(clips[0]->body.pictureId, clips[1]->body.pictureId);
    // 0.75 samples the bottom-right quarter of the BMP, whose colours are exact.
    EXPECT_EQ(shownAt(*window, *clips[1], 0.75), kYellow);
}

TEST(InsertPictureFrame, PicturesLargerThanThePageFitItAndDroppedOnesLandWhereTheyWereLetGo) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    // A small 300×200 page, smaller than the 400×300 photo inserted next.
    makePixelCanvas(window, 300, 200);

    // A photo larger than a small page, inserted through the frame at its 100 %: fitted into the page,
    // its shape kept.
    const QString large = writeFile(dir, QStringLiteral("camera.jpg"), samples::jpeg(quadrants(400, 300)));
    f.chooser.answers = {large};
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        if (kInsertCommands[i].mode == 0)
            f.window->menu().insertItems[i]->trigger();
    InsertPicturePage* page = shownFrame(f);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->percentLabel()->text(), QStringLiteral("100%"));
    f.window->largeHost().confirmButton()->click();
    ASSERT_EQ(live(*window, ikClip).size(), 1u);
    const itemRec_t& fitted = *live(*window, ikClip).back();
    // The fitted clip must stay inside the page's 0–300 by 0–200 area.
    EXPECT_GE(fitted.body.boxLeft, 0);
    EXPECT_GE(fitted.body.boxTop, 0);
    EXPECT_LE(fitted.body.boxRight, 300);
    EXPECT_LE(fitted.body.boxBottom, 200);
    // The 4:3 shape is kept within 0.02 of the ratio.
    EXPECT_NEAR(double(fitted.body.boxWidth) / fitted.body.boxHeight, 4.0 / 3.0, 0.02);
    // The whole picture, smaller (JPEG's colours are near, not exact).
    const QRgb topLeft = shownAt(*window, fitted, 0.25), bottomRight = shownAt(*window, fitted, 0.75);
    EXPECT_TRUE(qRed(topLeft) > 200 && qGreen(topLeft) < 60 && qBlue(topLeft) < 60);
    EXPECT_TRUE(qRed(bottomRight) > 200 && qGreen(bottomRight) > 200 && qBlue(bottomRight) < 60);

    // Two photos dropped on the middle of the page: the first centred on the drop point.
    const QString first = writeFile(dir, QStringLiteral("one.jpg"), samples::jpeg(quadrants(60, 40)));
    const QString second = writeFile(dir, QStringLiteral("two.bmp"), samples::bmp(quadrants(40, 30)));
    // (150,100) is the middle of the 300×200 page.
    const QPoint middle = window->documentView().surface()->mapTo(window, window->toCanvas({150, 100}));
    drop(*window, {first, second}, middle);
    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    // Three clips: the fitted photo and the two dropped ones. Only the first dropped clip,
    // clips[1], is checked for centring.
    ASSERT_EQ(clips.size(), 3u);
    const ItemBody& b = clips[1]->body;
    // The centre uses integer division, so a tolerance of 1 covers the rounding.
    EXPECT_NEAR((b.boxLeft + b.boxRight) / 2, 150, 1);
    EXPECT_NEAR((b.boxTop + b.boxBottom) / 2, 100, 1);
}

// Insert > Picture with `path` chosen, confirmed in the frame once its picture is shown.
void insertThroughFrame(MainWindowFixture& f, const QString& path) {
    f.chooser.answers = {path};
    for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
        if (kInsertCommands[i].mode == 0)
            f.window->menu().insertItems[i]->trigger();
    ASSERT_NE(shownFrame(f), nullptr);
    f.window->largeHost().confirmButton()->click();
}

// True when the box lies within area, edges included.
bool inside(const ItemBody& b, const Rect& area) {
    return b.boxLeft >= area.left && b.boxTop >= area.top && b.boxRight <= area.right && b.boxBottom <= area.bottom;
}

// Every inserted picture landed at the page's top-left corner, on top of the one before, out of sight
// when the window showed another part of the page: each lands in the part shown, clear of the last,
// and one larger than that part is fitted into it.
TEST(InsertPictureFrame, InsertedPicturesLandInThePartOfThePageShownEachClearOfTheLast) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    // A small window over a 3000×2000 page, scrolled to 900,700, so only a part well away from the
    // top-left corner is shown.
    window->parentWidget()->resize(420, 340);
    makePixelCanvas(window, 3000, 2000);
    DocumentView& view = window->documentView();
    view.horizontalScrollBar()->setValue(900);
    view.verticalScrollBar()->setValue(700);
    // The repaint is finished before mapping points, so the view's mapping reflects the scrolled
    // position.
    view.finishProgressiveRepaint();
    const QWidget* viewport = view.viewport();
    // Maps a viewport point to the paint surface, then to a canvas pixel, then to document
    // coordinates.
    const auto shownAtViewport = [&](QPoint at) {
        return window->toDocument(view.canvasPixelAt(view.surface()->mapFrom(viewport, at)));
    };
    const Point from = shownAtViewport({0, 0}), to = shownAtViewport({viewport->width(), viewport->height()});
    // The shown part of the page, in document coordinates, taken from the viewport's two opposite
    // corners. Both edges over 500 prove it is not the page's top-left corner.
    const Rect shown{from.x, from.y, to.x, to.y};
    ASSERT_GT(shown.left, 500);
    ASSERT_GT(shown.top, 500);

    const QString small = writeFile(dir, QStringLiteral("small.png"), samples::png(quadrants(60, 40)));
    insertThroughFrame(f, small);
    insertThroughFrame(f, small);
    const QString large = writeFile(dir, QStringLiteral("large.bmp"), samples::bmp(quadrants(800, 600)));
    // An 800×600 picture, larger than the shown part, must be fitted into it with its 4:3 shape
    // kept.
    insertThroughFrame(f, large);
    const std::vector<itemRec_t*> clips = live(*window, ikClip);
    ASSERT_EQ(clips.size(), 3u);
    for (const itemRec_t* clip : clips)
        EXPECT_TRUE(inside(clip->body, shown)) << clip->body.boxLeft << "," << clip->body.boxTop;
    const ItemBody &first = clips[0]->body, &second = clips[1]->body, &fitted = clips[2]->body;
    // The second small picture lands at least 10 units right of and below the first.
    EXPECT_GE(second.boxLeft - first.boxLeft, 10) << "clear of the last";
    EXPECT_GE(second.boxTop - first.boxTop, 10);
    EXPECT_LT(fitted.boxWidth, 800);
    EXPECT_NEAR(double(fitted.boxWidth) / fitted.boxHeight, 4.0 / 3.0, 0.02);
}

// A phone's portrait PNG (and HEIC) opened at 53 %, too large to see whole, where its JPEG was fitted
// to the frame: every format opens at the zoom its JPEG would, seen whole.
TEST(InsertPictureFrame, EveryFormatOpensFittedToTheFrameAsItsJpegDoes) {
    MainWindowFixture f;
    QTemporaryDir dir;
    f.documents().newDocument();
    // A tall 1200×2400 picture saved as JPEG, PNG and BMP, with the JPEG first in the list.
    const QImage portrait = quadrants(1200, 2400);
    const std::pair<const char*, samples::Bytes> files[] = {
        {"portrait.jpg", samples::jpeg(portrait)}, {"portrait.png", samples::png(portrait)},
        {"portrait.bmp", samples::bmp(portrait)},
    };
    // Filled from the first file, the JPEG. Every later format must open at the same zoom text.
    QString jpegPercent;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        f.chooser.answers = {writeFile(dir, QString::fromLatin1(name), bytes)};
        for (std::size_t i = 0; i < kInsertCommands.size(); ++i)
            if (kInsertCommands[i].mode == 0)
                f.window->menu().insertItems[i]->trigger();
        InsertPicturePage* page = shownFrame(f);
        ASSERT_NE(page, nullptr);
        if (jpegPercent.isEmpty())
            jpegPercent = page->percentLabel()->text();
        EXPECT_EQ(page->percentLabel()->text(), jpegPercent);
        // The canvas's parent is the frame's viewing area, and the whole canvas must fit inside
        // it.
        const QSize view = page->canvas()->parentWidget()->size();
        EXPECT_LE(page->canvas()->width(), view.width());
        EXPECT_LE(page->canvas()->height(), view.height());
        // Hiding the host instead of confirming inserts nothing and lets the next trigger open the
        // frame again.
        f.window->largeHost().hide();
    }
}

TEST(InsertPictureFrame, APhotoOpenedIntoTheEmptyWindowStartsWithItsSpeedOptionsAndPrintCardsAnew) {
    MainWindowFixture f;
    QTemporaryDir dir;
    TSandbox* window = f.documents().newDocument();
    // The empty document is given all-false speed options and a print-area selection before the
    // photo is opened into it.
    applySpeedOptions(*window, {false, false, false});
    setPrintAreaSelection(*window, "x x");
    const QString photo = writeFile(dir, QStringLiteral("beach.jpg"), samples::jpeg(quadrants(120, 90)));
    // Opening a photo while this window is empty reuses the window instead of making a new one.
    ASSERT_EQ(f.documents().openDocument(photo), window) << "the empty window is reused";
    // The reused window starts over with all speed options true and no print-area selection.
    EXPECT_EQ(speedOptionsOf(*window), (SpeedOptions{true, true, true}));
    EXPECT_TRUE(printAreaSelection(*window).empty());
    // The insert frame opened by the photo is closed without inserting.
    f.window->largeHost().hide();
}

} // namespace
} // namespace kelmora
