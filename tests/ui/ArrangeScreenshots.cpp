// The pictures of arranging in docs/: a mixed selection with the position and size fields and the
// Align buttons on its panel, and Format > Align open.
//   arrange_screenshots DOCS_FOLDER   (under a real X server, e.g. xvfb-run)

#include "ScreenshotSupport.h"

#include "app/DocumentWindows.h"
#include "app/Sandbox.h"
#include "arrange/ArrangeCommands.h"
#include "core/ListEditing.h"
#include "core/Modes.h"
#include "finetune/FormatMenu.h"
#include "resources/ArrangeStrings.h"
#include "settings/QtText.h"

#include <QAction>
#include <QMenuBar>

using namespace kelmora;

namespace {

itemRec_t* add(TSandbox& window, std::int32_t kind, Point a, Point b, std::int32_t fill) {
    ItemList& doc = window.document();
    itemRec_t* item = createNewItem(doc, kind, window.editHooks());
    setDefiningPoints(*item, a, b, doc.screen());
    item->body.penWidth = 2;
    item->body.lineColor = 0x804020;
    item->body.fillColor = fill;
    item->points = {PointNode{a, a}, PointNode{{b.x, a.y}, {b.x, a.y}}, PointNode{b, b}, PointNode{{a.x, b.y}, {a.x, b.y}}};
    item->body.shapeStyle = 2;
    doc.setSelected(*item, true);
    return item;
}

QAction* submenuAction(QMenu& menu, Str caption) {
    for (QAction* action : menu.actions())
        if (action->menu() && action->text() == uiText(caption))
            return action;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    RegistryStore store;
    auto main = screenshots::showMainWindow(store);
    TSandbox* window = main->documents().newDocument();
    screenshots::settle(300);
    // Three boxes of different sizes, lined up on their tops and spaced evenly from the menu.
    add(*window, ikRectangle, {60, 90}, {180, 170}, 0x70C0F0);
    add(*window, ikRectangle, {240, 140}, {300, 260}, 0x90E090);
    add(*window, ikRectangle, {420, 60}, {560, 130}, 0x6080F0);
    main->setMode(modes::MixedSelection, false);
    FormatMenu& format = main->formatMenu();
    QAction* align = submenuAction(format, arrangestr::MenuAlign);
    QAction* distribute = submenuAction(format, arrangestr::MenuDistribute);
    for (QAction* a : align->menu()->actions())
        if (a->text() == uiText(arrangestr::AlignTop))
            a->trigger();
    for (QAction* a : distribute->menu()->actions())
        if (a->text() == uiText(arrangestr::DistributeGapsAcross))
            a->trigger();
    screenshots::settle(600);
    bool ok = screenshots::saveWindow(*main, folder + "/arrange-panel.png");

    // Format > Align open, as the user sees it.
    format.popup(main->mapToGlobal(main->menuBar()->actionGeometry(format.menuAction()).bottomLeft()));
    screenshots::settle(300);
    format.setActiveAction(align);
    align->menu()->popup(format.mapToGlobal(format.actionGeometry(align).topRight()));
    screenshots::settle(400);
    ok = screenshots::saveWindow(*main, folder + "/arrange-align-menu.png") && ok;
    align->menu()->hide();
    format.hide();
    for (TSandbox* document : main->documents().windows())
        if (itemRec_t* header = document->document().header())
            header->header.modified = 0;
    return ok ? 0 : 1;
}
