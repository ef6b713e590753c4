#pragma once
// The line panel: the settings of new lines with the line tool (98), the selected lines otherwise (99).
// "Fill Color" and "Outline Weight" belong to lines wide enough to show them (3 pixels or more); the
// outline also needs a fill that is not "Solid".

#include "finetune/FineTunePanel.h"

namespace kelmora {

class AngleList;
class ColourList;
class PatternList;
class ShadowList;
class WeightList;

class TLinebox : public FineTunePanel {
    Q_OBJECT
public:
    TLinebox(FineTuneShared& target, QWidget* parent);

    ColourList* colourList() const { return colour_; }
    WeightList* weightList() const { return weight_; }
    PatternList* patternList() const { return pattern_; }
    AngleList* directionList() const { return direction_; }
    ColourList* fillList() const { return fill_; }
    WeightList* outlineList() const { return outline_; }
    QComboBox* surfaceList() const { return surface_; }
    ShadowList* shadowList() const { return shadow_; }
    QLabel* thinLineGuide() const { return guide_; }

protected:
    void build() override;

private:
    void showEntries();
    void applyVisibility();
    // The list entry marked current by its Customize page becomes the setting for new lines.
    void takeMarkedEntries(int pageCode);
    void listsReloaded(int pageCode) override { takeMarkedEntries(pageCode); }
    void colourChosen(int row);
    void weightChosen(int row);
    void patternChosen(int row);
    void directionChosen(int row);
    void fillChosen(int row);
    void outlineChosen(int row);

    ColourList* colour_;
    WeightList* weight_;
    PatternList* pattern_;
    AngleList* direction_;
    ColourList* fill_;
    WeightList* outline_;
    QComboBox* surface_;
    ShadowList* shadow_;
    QLabel* fillLabel_;
    QLabel* outlineLabel_;
    QLabel* guide_;
};

} // namespace kelmora
