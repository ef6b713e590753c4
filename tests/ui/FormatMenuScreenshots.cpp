// The pictures of the Format menu in docs/: a line, a rectangle and a text restyled from the menu
// (colour, weight, fill, font size, shadow), and the menu open over them.
//   format_menu_screenshots DOCS_FOLDER   (under a real X server, e.g. xvfb-run)

#include "ScreenshotSupport.h"

#include "app/DocumentWindows.h"
#include "app/Sandbox.h"
#include "core/ListEditing.h"
#include "core/Modes.h"
#include "customize/CustomListWidgets.h"
#include "finetune/FormatMenu.h"
#include "settings/BuiltInLists.h"
#include "settings/QtText.h"

#include <QAction>
#include <QMenuBar>

using namespace kelmora;

namespace {

// Creates an item, gives it a 1 px pen and leaves it selected, so the three items added in main
// end up selected together.
itemRec_t* add(TSandbox& window, std::int32_t kind, Point a, Point b) {
    ItemList& doc = window.document();
    itemRec_t* item = createNewItem(doc, kind, window.editHooks());
    setDefiningPoints(*item, a, b, doc.screen());
    item->body.penWidth = 1;
    if (kind == ikText) {
        setText(*item, u"Greetings");
        item->body.fontSize = 14;
        item->body.justification = 1;
        setFontName(item->body, u"DejaVu Sans");
    }
    if (kind == ikRectangle) {
        // The rectangle's corners start at a and run through (b.x, a.y), b and (a.x, b.y). With a
        // = (120, 240) and b = (380, 400) that gives (120,240), (380,240), (380,400), (120,400).
        item->points = {PointNode{a, a}, PointNode{{b.x, a.y}, {b.x, a.y}}, PointNode{b, b}, PointNode{{a.x, b.y}, {a.x, b.y}}};
        item->body.fillColor = kFillClear;
        item->body.shapeStyle = 2;
    }
    doc.setSelected(*item, true);
    return item;
}

// Returns the first action whose text matches exactly, or nullptr when none does.
QAction* named(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the pictures go to the current folder.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    RegistryStore store;
    auto main = screenshots::showMainWindow(store);
    TSandbox* window = main->documents().newDocument();
    screenshots::settle(300);
    add(*window, ikLine, {60, 60}, {360, 200});
    add(*window, ikRectangle, {120, 240}, {380, 400});
    add(*window, ikText, {80, 470}, {300, 470});
    // The mixed-selection mode is used because a line, a rectangle and a text are all selected.
    main->setMode(modes::MixedSelection, false);
    FormatMenu& format = main->formatMenu();
    // The colour dialog is replaced by a function that returns a fixed colour, so the colour
    // command gets (200, 30, 60) without a modal dialog. The next runner gives the fill its colour
    // in the same way.
    setColourDialogRunner([](const QColor&, QWidget*) { return QColor(200, 30, 60); });
    format.color->trigger();
    setColourDialogRunner([](const QColor&, QWidget*) { return QColor(255, 220, 120); });
    format.fillOther->trigger();
    // Entries are looked up by their interface text through uiText, so the lookup matches the
    // labels as the menu shows them.
    named(format.weight, uiText(Str::WeightWide))->trigger();
    named(format.size, "36")->trigger();
    format.bold->trigger();
    named(format.shadow, uiText(Str::ShadowMedium))->trigger();
    screenshots::settle(500);
    // The first picture shows the restyled items with the menu closed.
    bool ok = screenshots::saveWindow(*main, folder + "/format-applied.png");

    // The menu open, as the user sees it.
    format.popup(main->mapToGlobal(main->menuBar()->actionGeometry(format.menuAction()).bottomLeft()));
    screenshots::settle(400);
    ok = screenshots::saveWindow(*main, folder + "/format-menu.png") && ok;
    // The menu is hidden after the capture.
    format.hide();
    // Every open document is marked unmodified, not just the one drawn in.
    for (TSandbox* document : main->documents().windows())
        if (itemRec_t* header = document->document().header())
            header->header.modified = 0;
    return ok ? 0 : 1;
}
