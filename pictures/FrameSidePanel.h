#pragma once
// The side panel of the insert-picture frame: the "Clips" tab (what "Insert" places, the guidance,
// the summary of the clips outlined), the "Effects" tab (frame, frame colour, frame 3-D and shadow of
// the clips the frame inserts, kept as settings). The hints after the first clip are a guidance page
// beside the picture (the page's own business).

#include <QWidget>

class QComboBox;
class QLabel;
class QTabWidget;

namespace kelmora {

class ColourList;
class ShadowList;
class TParams;
class WeightList;

class FrameSidePanel : public QWidget {
    Q_OBJECT
public:
    FrameSidePanel(TParams& params, QWidget* parent);

    QTabWidget* tabs() const { return tabs_; }
    // "Insert" and its choice, shown while no clip is outlined.
    QWidget* insertBox() const { return insertBox_; }
    QComboBox* insertChoice() const { return insertChoice_; }
    QLabel* guidance() const { return guidance_; }
    QLabel* summary() const { return summary_; }
    WeightList* frameWidths() const { return frameWidths_; }
    ColourList* frameColours() const { return frameColours_; }
    QComboBox* frame3D() const { return frame3D_; }
    ShadowList* shadows() const { return shadows_; }

signals:
    // "Customize..." in one of the effect lists: its Customize page.
    void customizeRequested(int pageCode);

private:
    QWidget* makeClipsTab();
    QWidget* makeEffectsTab();
    // Frame Color and Frame 3-D only mean something while there is a frame.
    void frameChosen();

    TParams& params_;
    QTabWidget* tabs_;
    QWidget* insertBox_ = nullptr;
    QComboBox* insertChoice_ = nullptr;
    QLabel* guidance_ = nullptr;
    QLabel* summary_ = nullptr;
    WeightList* frameWidths_ = nullptr;
    ColourList* frameColours_ = nullptr;
    QComboBox* frame3D_ = nullptr;
    ShadowList* shadows_ = nullptr;
};

} // namespace kelmora
