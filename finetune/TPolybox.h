#pragma once
// The shape panel: the settings of a shape tool's new shapes (100..199), the selected shapes
// otherwise (200..299). Its shape list changes with the mode: spikes of stars, sides of polygons,
// the open, closed and filled forms of splines and curves, and the kinds a square, circle or pie can
// become.

#include "finetune/FineTunePanel.h"

#include <vector>

class QToolButton;

namespace kelmora {

class ColourList;
class ShadowList;
class WeightList;

class TPolybox : public FineTunePanel {
    Q_OBJECT
public:
    TPolybox(FineTuneShared& target, QWidget* parent);

    ColourList* colourList() const { return colour_; }
    ColourList* fillList() const { return fill_; }
    WeightList* outlineList() const { return outline_; }
    QComboBox* shapeList() const { return shape_; }
    QLabel* shapeLabel() const { return shapeLabel_; }
    QComboBox* surfaceList() const { return surface_; }
    ShadowList* shadowList() const { return shadow_; }
    QToolButton* mirrorButton() const { return mirror_; }
    QToolButton* flipButton() const { return flip_; }
    QToolButton* rotateLeftButton() const { return rotateLeft_; }
    QToolButton* rotateRightButton() const { return rotateRight_; }

protected:
    void build() override;

private:
    // The shape list of the mode: its label, its entries and what each entry stands for.
    void fillShapeList();
    int shownShapeRow() const;
    void shapeChosen(int row);
    void followSelection();
    void applyRules();

    ColourList* colour_;
    ColourList* fill_;
    WeightList* outline_;
    QComboBox* shape_;
    QComboBox* surface_;
    ShadowList* shadow_;
    QLabel* fillLabel_;
    QLabel* outlineLabel_;
    QLabel* shapeLabel_;
    QWidget* buttons_;
    QLabel* guide_;
    QToolButton* mirror_;
    QToolButton* flip_;
    QToolButton* rotateLeft_;
    QToolButton* rotateRight_;
    int shapeListMode_ = -1;
};

// The sides and spikes a polygon or star can have.
extern const std::array<int, 12> kSideChoices;

} // namespace kelmora
