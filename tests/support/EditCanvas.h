#pragma once
// What a document window lends a canvas editor, without the window: the document, its canvas tile at
// 100 % from the page's corner (so canvas pixels are document coordinates), the settings on a store of
// their own and the edit hooks. The editing tests' host window and the editing benchmarks build on it.

#include "core/EditHooks.h"
#include "core/ItemList.h"
#include "render/PaintPipeline.h"
#include "render/RenderView.h"
#include "settings/Params.h"
#include "settings/RegistryStore.h"

#include <QRect>

#include <utility>

namespace kelmora::testdocs {

struct EditCanvas {
    explicit EditCanvas(ItemList doc) : document(std::move(doc)), params(store, document.screen()) {
        view.zoom = 1.0;
        view.screen = document.screen();
        view.document = &document;
        tile = makeCanvasTile(document, 1.0, {0, 0});
        view.origin = tile.origin;
        repaintAll();
    }
    EditCanvas(const EditCanvas&) = delete;
    EditCanvas& operator=(const EditCanvas&) = delete;

    // The page background under the document rectangle, then the items over it.
    void repaintDocumentRect(const Rect& rect) {
        PaintPipeline pipeline(tile, view);
        pipeline.PaintPageBackground(
            QRect(view.toCanvas({rect.left, rect.top}), view.toCanvas({rect.right, rect.bottom}))
                .normalized());
        pipeline.RepaintRect(rect);
    }
    void repaintAll() { PaintPipeline(tile, view).RepaintAll(true); }

    RegistryStore store;
    ItemList document;
    TParams params;
    RenderView view;
    CanvasTile tile;
    EditHooks hooks;
};

} // namespace kelmora::testdocs
