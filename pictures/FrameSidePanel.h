#pragma once
// The side panel of the insert-picture frame: the "Clips" tab (what "Insert" places, the guidance,
// the summary of the clips outlined), the "Effects" tab (frame, frame colour, frame 3-D and shadow of
// the clips the frame inserts, kept as settings) and, after the first clip while its hint switch is
// on, the hints panel about outlining in their place.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;

namespace kelmora {

class ColourList;
class ShadowList;
class TParams;
class WeightList;

// The hint switch of the outlining hints (switch 40, counted from 1).
constexpr int kClipHintSwitch = 39;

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
    QWidget* hints() const { return hints_; }
    QLabel* hintBlock(int block) const { return hintBlocks_[block]; }
    QCheckBox* dontShowAgain() const { return dontShow_; }

    // The hints in place of the tabs, when their switch is on; false when it is off.
    bool showHints();
    void showTabs();
    bool hintsShown() const;

signals:
    // "here" in the hints: the last clip, selected with the pointer.
    void moveLastClipRequested();

private:
    QWidget* makeClipsTab();
    QWidget* makeEffectsTab();
    QWidget* makeHints();
    // Frame Color and Frame 3-D only mean something while there is a frame.
    void frameChosen();

    TParams& params_;
    QStackedWidget* stack_;
    QTabWidget* tabs_;
    QWidget* insertBox_ = nullptr;
    QComboBox* insertChoice_ = nullptr;
    QLabel* guidance_ = nullptr;
    QLabel* summary_ = nullptr;
    WeightList* frameWidths_ = nullptr;
    ColourList* frameColours_ = nullptr;
    QComboBox* frame3D_ = nullptr;
    ShadowList* shadows_ = nullptr;
    QWidget* hints_ = nullptr;
    QLabel* hintBlocks_[3] = {};
    QCheckBox* dontShow_ = nullptr;
};

} // namespace kelmora
