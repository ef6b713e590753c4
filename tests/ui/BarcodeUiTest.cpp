// Barcodes in the program: Insert > Barcode and a click place one at its usual size, or in a dragged
// box, and select it with its panel; the panel's choices are each one undo step, and data the type
// cannot hold shows the library's reason; the Format menu's Barcode entries act on the selection.

#include "UiTestSupport.h"

#include "app/MainMenu.h"
#include "app/PaintSurface.h"
#include "arrange/PositionSizeBox.h"
#include "barcode/TBarcodebox.h"
#include "core/BarcodeTurn.h"
#include "core/ItemKinds.h"
#include "core/ListQueries.h"
#include "core/Modes.h"
#include "shell/ModeSwitcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <zint.h>

namespace kelmora {
namespace {

// Each test builds a fresh Desk: a new document with a pixel canvas of 800 by 600. Both snap steps
// are set to zero, so a click at (100,100) leaves the box at exactly left 100, as the tests check.
// The main window is made active so the synthetic mouse events reach the drawing surface.
struct Desk {
    uitest::MainWindowFixture f;
    TSandbox* window = nullptr;

    Desk() {
        window = f.documents().newDocument();
        uitest::makePixelCanvas(window, 800, 600);
        HeaderBody& h = window->document().header()->header;
        h.snapH = h.snapV = 0;
        f.window->activateWindow();
        // Mouse events sent before the window is active can miss the surface, so the fixture waits
        // for activation and records a failure if it never comes.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    }
    QWidget* surface() const { return window->documentView().surface(); }
    // Converts a document point to the surface's widget coordinates, so every test can give its
    // clicks and drags in document units.
    QPoint at(Point p) const { return window->toCanvas(p); }
    // Yields null whenever the current side panel is no TBarcodebox, hence the ASSERT_NE checks.
    // The tests fetch it again after each edit instead of keeping the earlier pointer.
    TBarcodebox* panel() const { return qobject_cast<TBarcodebox*>(f.window->modes().currentPanel()); }
    // Gathers the barcode items for which isLive holds, in document order, so index 0 is the first
    // one placed and index 1 the second. An insertion taken back by undo no longer counts.
    std::vector<const itemRec_t*> barcodes() const {
        std::vector<const itemRec_t*> out;
        for (const itemRec_t& item : window->document())
            if (item.body.kind == ikBarcode && isLive(item))
                out.push_back(&item);
        return out;
    }
};

TEST(BarcodeUi, AClickPlacesABarcodeAtItsUsualSizeAndADragFillsTheBox) {
    Desk d;
    // The menu command only arms the barcode tool; nothing is placed until the surface is clicked
    // or dragged.
    d.f.window->menu().insertBarcode->trigger();
    ASSERT_EQ(d.f.window->mode(), modes::BarcodeTool);
    // A plain click with no drag gives the usual size: a QR code whose left edge is at the click's
    // x.
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, d.at({100, 100}));
    ASSERT_EQ(d.barcodes().size(), 1u);
    const ItemBody& qr = d.barcodes()[0]->body;
    EXPECT_EQ(qr.barcodeSymbology, BARCODE_QRCODE);
    EXPECT_EQ(qr.boxLeft, 100);
    EXPECT_EQ(qr.boxWidth, qr.boxHeight) << "a 2-D symbol starts square";
    EXPECT_GT(qr.boxWidth, 80);
    // After placing, the tool hands over to the selection mode, whose panel shows the sample data.
    EXPECT_EQ(d.f.window->mode(), modes::BarcodesSelected);
    ASSERT_NE(d.panel(), nullptr);
    EXPECT_EQ(d.panel()->dataEdit()->toPlainText(), "https://example.com");

    // The tool is armed a second time, because the first placement left the tool mode.
    d.f.window->menu().insertBarcode->trigger();
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, d.at({300, 200}));
    QTest::mouseMove(d.surface(), d.at({500, 300}));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, d.at({500, 300}));
    ASSERT_EQ(d.barcodes().size(), 2u);
    const ItemBody& dragged = d.barcodes()[1]->body;
    EXPECT_EQ(dragged.boxLeft, 300);
    EXPECT_EQ(dragged.boxTop, 200);
    // The dragged box spans from (300,200) to (500,300): its width is 500 − 300 = 200 and its
    // height is 300 − 200 = 100.
    EXPECT_EQ(dragged.boxWidth, 200);
    EXPECT_EQ(dragged.boxHeight, 100);
}

TEST(BarcodeUi, EachPanelChoiceIsOneUndoStepAndRefusedDataShowsTheReason) {
    Desk d;
    d.f.window->menu().insertBarcode->trigger();
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, d.at({100, 100}));
    TBarcodebox* panel = d.panel();
    ASSERT_NE(panel, nullptr);

    // EAN-13 from the type list: the sample web address is no EAN-13, and the panel says why.
    const int ean = panel->typeList()->findText("EAN-13");
    // setCurrentIndex does not emit QComboBox::activated, which fires only on user interaction, so
    // the signal is emitted by hand to reach the panel's handler as a real pick would.
    panel->typeList()->setCurrentIndex(ean);
    emit panel->typeList()->activated(ean);
    panel = d.panel();
    ASSERT_EQ(d.barcodes().size(), 1u);
    // The type change is kept even though the current data is refused; the reason label is what
    // reports the refusal.
    EXPECT_EQ(d.barcodes()[0]->body.barcodeSymbology, BARCODE_EANX);
    EXPECT_TRUE(panel->reasonLabel()->isVisibleTo(panel));
    EXPECT_TRUE(panel->reasonLabel()->text().contains("Invalid character")) << panel->reasonLabel()->text().toStdString();

    // Typing into the data box changes nothing by itself; the Apply button commits the text as one
    // step.
    panel->dataEdit()->setPlainText("590123412345");
    panel->applyButton()->click();
    panel = d.panel();
    EXPECT_EQ(getText(*d.barcodes()[0]), u"590123412345");
    EXPECT_FALSE(panel->reasonLabel()->isVisibleTo(panel));

    // The check box acts at once, without Apply, and makes a third undo step.
    panel->showTextBox()->setChecked(false);
    EXPECT_EQ(d.barcodes()[0]->body.barcodeFlags & barcodeHideText, barcodeHideText);

    // Three steps back: the text shown again, the sample data, the QR code.
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(d.barcodes()[0]->body.barcodeFlags & barcodeHideText, 0);
    EXPECT_EQ(getText(*d.barcodes()[0]), u"590123412345");
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(getText(*d.barcodes()[0]), u"https://example.com");
    EXPECT_EQ(d.barcodes()[0]->body.barcodeSymbology, BARCODE_EANX);
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(d.barcodes()[0]->body.barcodeSymbology, BARCODE_QRCODE);
}

// The box is dragged out first, so its bottom-right corner is at (300,200), where the resize
// marker is grabbed.
TEST(BarcodeUi, ItsCornerResizesItAndUndoBringsTheOldSizeBack) {
    Desk d;
    d.f.window->menu().insertBarcode->trigger();
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, d.at({100, 100}));
    QTest::mouseMove(d.surface(), d.at({300, 200}));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, d.at({300, 200}));
    ASSERT_EQ(d.barcodes().size(), 1u);
    // Pressing before the repaint would find no marker at the corner, so the press would start a
    // new drag instead of a resize.
    QTest::qWait(400); // the markers come with the repaint
    QTest::mousePress(d.surface(), Qt::LeftButton, {}, d.at({300, 200}));
    QTest::mouseMove(d.surface(), d.at({340, 230}));
    // Two moves are made so the drag passes through an intermediate point. The final corner
    // (350,240) gives a width of 350 − 100 = 250 and a height of 240 − 100 = 140.
    QTest::mouseMove(d.surface(), d.at({350, 240}));
    QTest::mouseRelease(d.surface(), Qt::LeftButton, {}, d.at({350, 240}));
    ASSERT_EQ(d.barcodes().size(), 1u);
    // Only the right and bottom edges follow the corner; the left edge stays at 100.
    EXPECT_EQ(d.barcodes()[0]->body.boxLeft, 100);
    EXPECT_EQ(d.barcodes()[0]->body.boxWidth, 250);
    EXPECT_EQ(d.barcodes()[0]->body.boxHeight, 140);
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(d.barcodes()[0]->body.boxWidth, 200);
    EXPECT_EQ(d.barcodes()[0]->body.boxHeight, 100);
}

TEST(BarcodeUi, TheFormatMenuSwitchesTheQuietZoneOfTheSelection) {
    Desk d;
    d.f.window->menu().insertBarcode->trigger();
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, d.at({100, 100}));
    QMenu* barcodeMenu = nullptr;
    // Scans every top menu except Insert for a submenu titled "Barcode"; if there is more than
    // one, the last match wins.
    for (QAction* top : d.f.window->menuBar()->actions())
        if (top->menu())
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() && entry->text() == "Barcode" && top->menu() != d.f.window->menu().insert)
                    barcodeMenu = entry->menu();
    ASSERT_NE(barcodeMenu, nullptr);
    QAction* quiet = nullptr;
    for (QAction* entry : barcodeMenu->actions())
        if (entry->text() == "Quiet zone")
            quiet = entry;
    ASSERT_NE(quiet, nullptr);
    // The freshly placed barcode is still selected, so the command acts on it.
    quiet->trigger();
    EXPECT_EQ(d.barcodes()[0]->body.barcodeFlags & barcodeQuietZones, barcodeQuietZones);
}

TEST(BarcodeUi, ThePanelThePositionBoxAndTheFormatMenuTurnItEachAsOneUndoStep) {
    Desk d;
    d.f.window->menu().insertBarcode->trigger();
    QTest::mouseClick(d.surface(), Qt::LeftButton, {}, d.at({100, 100}));
    ASSERT_NE(d.panel(), nullptr);
    // Rotation is read in tenths of a degree, so 900 means 90.0°.
    const auto tenths = [&d] { return turnTenths(d.barcodes()[0]->body.rotation); };

    // A left turn from 0 gives 900. On a quarter turn the smoothing hint stays hidden.
    d.panel()->rotateLeftButton()->click();
    EXPECT_EQ(tenths(), 900);
    EXPECT_FALSE(d.panel()->turnHint()->isVisibleTo(d.panel()));

    // Any angle in the position box; off the quarter turns the panel says the bars are smoothed.
    auto* box = d.panel()->findChild<PositionSizeBox*>();
    ASSERT_NE(box, nullptr);
    QLineEdit* angle = box->field(PositionSizeBox::Angle);
    ASSERT_TRUE(angle->isVisibleTo(box));
    EXPECT_EQ(angle->text(), "90.0");
    // setText clears the modified flag, so the flag is set by hand before editingFinished is
    // emitted, as real typing would leave it.
    angle->setText("30");
    angle->setModified(true);
    emit angle->editingFinished();
    EXPECT_EQ(tenths(), 300);
    // The panel is rebuilt from the current mode so the hint reflects the new angle.
    d.panel()->rebuild(d.f.window->mode());
    EXPECT_TRUE(d.panel()->turnHint()->isVisibleTo(d.panel()));

    QMenu* barcodeMenu = nullptr;
    for (QAction* top : d.f.window->menuBar()->actions())
        if (top->menu() && top->menu() != d.f.window->menu().insert)
            for (QAction* entry : top->menu()->actions())
                if (entry->menu() && entry->text() == "Barcode")
                    barcodeMenu = entry->menu();
    ASSERT_NE(barcodeMenu, nullptr);
    // A right turn from 300 subtracts 900, giving −600, which comes out as 3000 (300.0°). The
    // angle is therefore kept within one full turn.
    for (QAction* entry : barcodeMenu->actions())
        if (entry->text() == "Rotate Right")
            entry->trigger();
    EXPECT_EQ(tenths(), 3000);

    // Each of the three turns (panel, position box, menu) undoes as one step; the redo then brings
    // back the panel's 900.
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(tenths(), 300);
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(tenths(), 900);
    d.f.window->menu().undo->trigger();
    EXPECT_EQ(tenths(), 0);
    d.f.window->menu().redo->trigger();
    EXPECT_EQ(tenths(), 900);
}

} // namespace
} // namespace kelmora
