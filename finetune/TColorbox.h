#pragma once
// The picture panel (401): colour adjustments of the selected pictures on three bars, their frame,
// frame colour, shadow and 3-D frame, mirror, flip and turns, and the way back into the insert-picture
// frame to change the clip or cut a new one from the same picture.

#include "finetune/FineTunePanel.h"

#include <array>

class QSlider;
class QToolButton;

namespace kelmora {

class ColourList;
class ShadowList;
class WeightList;

// The bars' range and the text under a bar at `position`: "Normal", "-50%", "50%".
constexpr int kPictureBarMin = -128;
constexpr int kPictureBarMax = 512;
constexpr int kPictureBarTick = 32;
QString pictureBarText(int position);
// The lightness bar shows twice a positive stored lightness; a released bar stores half of it.
int lightnessBarPosition(std::int32_t stored);
std::int32_t lightnessOfBar(int position);

class TColorbox : public FineTunePanel {
    Q_OBJECT
public:
    enum Bar { Saturation, Contrast, Lightness, BarCount };

    TColorbox(FineTuneShared& target, QWidget* parent);

    QSlider* bar(Bar which) const { return bars_[std::size_t(which)]; }
    QLabel* barText(Bar which) const { return barTexts_[std::size_t(which)]; }
    WeightList* frameList() const { return frame_; }
    ColourList* frameColourList() const { return frameColour_; }
    QComboBox* frame3DList() const { return frame3D_; }
    QComboBox* cornersList() const { return corners_; }
    ShadowList* shadowList() const { return shadow_; }
    QToolButton* mirrorButton() const { return mirror_; }
    QToolButton* flipButton() const { return flip_; }
    QToolButton* rotateLeftButton() const { return rotateLeft_; }
    QToolButton* rotateRightButton() const { return rotateRight_; }
    QToolButton* editClipButton() const { return editClip_; }
    QLabel* editLink() const { return editLink_; }
    QLabel* newClipLink() const { return newLink_; }
    // A bar was released: it is written to every selected picture.
    void barReleased(Bar which);
    // "Edit this clip" (page 52) and "Insert new clip" (page 53).
    void openClipFrame(bool newClip);

protected:
    void build() override;

private:
    void frameRules();

    std::array<QSlider*, BarCount> bars_{};
    std::array<QLabel*, BarCount> barTexts_{};
    WeightList* frame_;
    ColourList* frameColour_;
    QComboBox* frame3D_;
    QComboBox* corners_;
    ShadowList* shadow_;
    QToolButton* mirror_;
    QToolButton* flip_;
    QToolButton* rotateLeft_;
    QToolButton* rotateRight_;
    QToolButton* editClip_;
    QLabel* editLink_;
    QLabel* newLink_;
};

} // namespace kelmora
