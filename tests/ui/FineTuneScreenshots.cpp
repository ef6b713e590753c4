// The documentation's pictures of the fine-tune panels, each with a real selection in a document: a
// line, a circle, a text, a line and a circle together, and a picture. Run under an X server
// (xvfb-run): finetune_screenshots docs/finetune

#include "RenderDocuments.h"
#include "SamplePictures.h"
#include "ScreenshotSupport.h"
#include "app/DocumentView.h"
#include "app/DocumentWindows.h"
#include "app/MainWindow.h"
#include "app/Sandbox.h"
#include "core/ItemKinds.h"
#include "core/ListEditing.h"
#include "core/Modes.h"
#include "edit/InsertToolsGeometry.h"
#include "pictures/InsertPicturePage.h"
#include "settings/Params.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

// Builds one document with a red line, a filled circle, a bold text and a photo, then saves one
// screenshot per selection. It returns 2 when the prefix argument is missing, 1 when setup fails
// or any save fails, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace kelmora;
    QApplication app(argc, argv);
    // The prefix names every output: a prefix of "docs/finetune" gives "docs/finetune-line.png",
    // "docs/finetune-shape.png" and so on.
    if (argc < 2) {
        std::fprintf(stderr, "usage: finetune_screenshots OUT_PREFIX\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    // The JPEG only has to exist until placeWholePicture has read it; the folder is removed with
    // the object at the end of main.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("seaside.jpg"));
    {
        const samples::Bytes bytes = samples::jpeg(rendertest::samplePhoto(320, 240));
        QFile file(photo);
        // The program stops here, before any window is shown, if the photo cannot be written.
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    RegistryStore store; // in memory: the user's settings stay untouched
    const std::unique_ptr<TForm1> shown = screenshots::showMainWindow(store);
    TForm1& window = *shown;
    TSandbox* document = window.documents().newDocument();
    if (QWidget* frame = document->parentWidget())
        frame->showMaximized();
    screenshots::settle(300);
    ItemList& doc = document->document();
    // Makes an item from two defining points and sets its pen from the item's width in millimetres
    // times pixels per millimetre, rounded and at least 1. For example, 0.5 mm at 3.78 px/mm gives
    // 1.89 + 0.5 = 2.39, so the pen is 2.
    const auto add = [&](std::int32_t kind, Point p1, Point p2) {
        itemRec_t* item = createNewItem(doc, kind, document->editHooks());
        setDefiningPoints(*item, p1, p2, doc.screen());
        item->body.penWidth = std::max(1, int(item->body.lineWidth * doc.screen().pxPerMmX() + 0.5));
        return item;
    };
    // The line's width and pen are set by hand after add, so the pen computed from the default
    // width is replaced by 8.
    itemRec_t* line = add(ikLine, {60, 60}, {300, 120});
    line->body.lineColor = 0x0000FF; // red
    line->body.lineWidth = 2.0;
    line->body.penWidth = 8;
    itemRec_t* circle = add(ikCircle, {420, 140}, {500, 140});
    circle->body.lineColor = 0x800000; // navy
    circle->body.fillColor = 0x00FFFF; // yellow
    circle->body.lineWidth = 1.0;
    circle->body.penWidth = 4;
    // The circle's nodes are rebuilt around (460, 140) with the second point 80 px away, and its
    // defining points follow them. The box comes last because creationBox reads the item as it now
    // stands.
    circle->points = circleNodes({460, 140}, {540, 140});
    setDefiningPoints(*circle, {460, 140}, {540, 140}, doc.screen());
    storeShapeBox(*circle, creationBox(*circle, BoxGrowth{4, 4}), doc.screen());
    itemRec_t* text = add(ikText, {60, 260}, {300, 260});
    setText(*text, u"Kelmora");
    text->body.fontSize = 36;
    text->body.fontWeight = 700;
    text->body.textColor = 0x008000;
    text->body.justification = 1;
    setFontName(text->body, u"DejaVu Sans");
    // A non-empty result from placeWholePicture means the picture was not placed.
    if (!placeWholePicture(*document, photo, {}, window.params().state).isEmpty())
        return 1;
    itemRec_t* picture = nullptr;
    // The loop keeps the last visible clip in document order.
    for (itemRec_t& r : doc)
        if (r.body.kind == ikClip && !r.body.hidden)
            picture = &r;
    if (!picture)
        return 1;
    // This moves the picture by {360, 240} so it stays clear of the other items.
    shiftItem(*picture, {360, 240}, doc.screen());
    picture->body.saturation = 160;
    document->repaintAll();
    // The progressive repaint is finished here so the picture is fully drawn before the first
    // capture.
    document->documentView().finishProgressiveRepaint();

    bool ok = true;
    // Each shot replaces the selection, switches to the matching selection mode and waits 400 ms
    // before saving. Because `&& ok` comes after the save, every shot is still taken after an
    // earlier one fails.
    const auto shot = [&](std::initializer_list<itemRec_t*> items, int mode, const char* name) {
        doc.deselectAll();
        for (itemRec_t* item : items)
            doc.setSelected(*item, true);
        window.setMode(mode, false);
        document->repaintAll();
        screenshots::settle(400);
        ok = screenshots::saveWindow(window, prefix + QStringLiteral("-%1.png").arg(QLatin1String(name))) && ok;
    };
    shot({line}, modes::LinesSelected, "line");
    shot({circle}, modes::CirclesSelected, "shape");
    shot({text}, modes::TextSelected, "text");
    shot({line, circle}, modes::MixedSelection, "mixed");
    shot({picture}, modes::PicturesSelected, "picture");
    // The document is marked unmodified before the window is destroyed on return.
    doc.header()->header.modified = 0;
    return ok ? 0 : 1;
}
