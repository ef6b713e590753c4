#pragma once
// The Customize Shadows page (63): the twelve named shadows with their elevation, fade and lightness,
// whether each is offered in the shadow lists, and the direction of the light for every design. Save
// takes the shadows and the light into the settings and gives the light to every open document.

#include "customize/CustomListPage.h"
#include "settings/Params.h"

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QSlider;

namespace kelmora {

class EditContext;
class Workbench;

class TShadow : public CustomListPage {
    Q_OBJECT
public:
    // The light direction saved here is given to every open document of `workbench`.
    TShadow(Workbench& workbench, QWidget* parent);
    bool confirm() override;

    // 0 elevation, 1 fade, 2 lightness.
    QSlider* slider(int i) const { return sliders_[std::size_t(i)]; }
    QLabel* sliderLabel(int i) const { return sliderLabels_[std::size_t(i)]; }
    QCheckBox* showBox() const { return showBox_; }
    QCheckBox* lightBox(int direction) const { return lightBoxes_[std::size_t(direction)]; }
    QLabel* sample() const { return sample_; }
    const custShadow_t& working() const { return working_; }
    int lightDirection() const { return light_; }

protected:
    void showRow(int row) override;
    void nameTyped(int row, const QString& trimmed) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storeSliders();
    void touch(custShadowRec_t& shadow);
    void showSample();
    void showCaption();

    Workbench& workbench_;
    TParams& params_;
    custShadow_t working_;
    int light_;
    std::array<QSlider*, 3> sliders_{};
    std::array<QLabel*, 3> sliderLabels_{};
    QCheckBox* showBox_;
    std::array<QCheckBox*, 4> lightBoxes_{};
    QButtonGroup* lightGroup_;
    QLabel* sample_;
};

// "None" at 0, otherwise the percentage of 255.
QString shadowSliderText(int position);

// Gives every open document whose light comes from elsewhere the light of `direction`: a change of the
// file, so it is marked modified, and it is painted anew.
void applyLightDirection(const std::vector<EditContext*>& documents, int direction);

} // namespace kelmora
