// A barcode record as a file holds it (the 448-byte body of a marked text record, then its data as
// UTF-16) drawn onto a canvas: whatever the symbology, options, box and data say, the painter draws the
// barcode, a crossed box or nothing, and never crashes or runs away.

#include "barcode/BarcodePainter.h"
#include "core/BarcodeTurn.h"
#include "core/ItemKinds.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The human-readable text needs the font database of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kelmora;
    if (size < kBodySize)
        return 0;
    itemRec_t item(data);
    item.body.kind = ikBarcode; // as the reader makes a marked text record, with its turn
    takeBarcodeTurnFromFile(item.body);
    if (item.body.rotation != 0.0)
        updateBoxFromCorners(item);
    std::u16string text((size - kBodySize) / 2, u'\0');
    std::copy_n(data + kBodySize, text.size() * 2, reinterpret_cast<std::uint8_t*>(text.data()));
    setText(item, text);

    QImage target(240, 160, QImage::Format_RGB32);
    target.fill(Qt::white);
    Canvas canvas(target);
    RenderView view;
    // The zoom from a byte the record does not use, so small and large drawings both get explored.
    view.zoom = 0.25 + (data[8] % 16) * 0.25;
    paintBarcode(canvas, view, item);
    return 0;
}
