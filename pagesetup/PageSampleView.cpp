/*
 * Shows a PageSample in a centred, frameless scroll area holding one SampleTile. showSetup stores
 * the setup and type. recompute then builds the sample for the viewport's size, hands it to the
 * tile, and resizes and shows the tile, or hides it when nothing reads. Resizes redo this once a
 * type is set, so scaled samples keep fitting.
 */
#include "pagesetup/PageSampleView.h"

#include <QPaintEvent>
#include <QPainter>

namespace kelmora {

// The tile paints only the part the scroll area exposes.
class SampleTile : public QWidget {
public:
    explicit SampleTile(QWidget* parent) : QWidget(parent) {}
    PageSample sample;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        paintPageSample(painter, sample, event->rect());
    }
};

TPageSampleView::TPageSampleView(QWidget* parent) : QScrollArea(parent), tile_(new SampleTile(this)) {
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setWidget(tile_);
    // The tile keeps the sample's size, so a larger picture brings scroll bars.
    setWidgetResizable(false);
    tile_->hide();
}

QWidget* TPageSampleView::tileWidget() const {
    return tile_;
}

void TPageSampleView::showSetup(const pageset_t& setup, DesignType type) {
    setup_ = setup;
    type_ = type;
    recompute();
}

void TPageSampleView::recompute() {
    sample_ = pageSample(setup_, type_, viewport()->size());
    tile_->sample = sample_;
    if (!sample_.visible) {
        tile_->hide();
        return;
    }
    tile_->resize(sample_.tile);
    tile_->show();
    tile_->update();
}

void TPageSampleView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (type_ != 0)
        recompute();
}

} // namespace kelmora
