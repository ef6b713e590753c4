#pragma once
// The right-hand area of the page setup window while a design type's dimensions are shown: the sample
// tile centred in it, with scroll bars when a picture in pixels is larger than the area.

#include "pagesetup/PageSample.h"

#include <QScrollArea>

namespace kelmora {

class SampleTile;

class TPageSampleView : public QScrollArea {
    Q_OBJECT
public:
    explicit TPageSampleView(QWidget* parent = nullptr);

    // Works the sample out again for `setup` and repaints it.
    void showSetup(const pageset_t& setup, DesignType type);
    const PageSample& sample() const { return sample_; }
    // The tile as it is painted on the screen.
    QWidget* tileWidget() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void recompute();

    pageset_t setup_;
    DesignType type_ = 0;
    PageSample sample_;
    SampleTile* tile_;
};

} // namespace kelmora
