#pragma once
// The numbers of the string table's texts for arranging the selection: align, distribute, the
// one-step stacking moves, the position and size fields, snapping to items and the names of undo
// steps (block 7100-7199). They live beside the table's own list so that adding one rebuilds only
// the table, not every file that shows a text.

#include "resources/StringTable.h"

namespace kelmora::arrangestr {

constexpr Str MenuAlign{7100};
constexpr Str AlignLeft{7101};
constexpr Str AlignCentre{7102};
constexpr Str AlignRight{7103};
constexpr Str AlignTop{7104};
constexpr Str AlignMiddle{7105};
constexpr Str AlignBottom{7106};
constexpr Str RelativeToSelection{7107};
constexpr Str RelativeToFirst{7108};
constexpr Str RelativeToPage{7109};
constexpr Str MenuDistribute{7110};
constexpr Str DistributeGapsAcross{7111};
constexpr Str DistributeGapsDown{7112};
constexpr Str DistributeCentresAcross{7113};
constexpr Str DistributeCentresDown{7114};
constexpr Str BringToFront{7115};
constexpr Str RaiseOneStep{7116};
constexpr Str LowerOneStep{7117};
constexpr Str SendToBack{7118};
constexpr Str MenuRelativeTo{7119};

constexpr Str FieldX{7120};
constexpr Str FieldY{7121};
constexpr Str FieldWidth{7122};
constexpr Str FieldHeight{7123};
constexpr Str FieldAngle{7124};
constexpr Str KeepProportions{7125};
constexpr Str PositionAndSize{7126};
constexpr Str NotALength{7127};
constexpr Str NotAnAngle{7128};
constexpr Str SizeTooSmall{7129};

constexpr Str SnapToItems{7130};
constexpr Str SnapToItemsHint{7131};
constexpr Str MoveOutOfRange{7132};

// "Undo %1" / "Redo %1" and the step names.
constexpr Str UndoNamed{7140};
constexpr Str RedoNamed{7141};
constexpr Str StepMove{7142};
constexpr Str StepResize{7143};
constexpr Str StepRotate{7144};
constexpr Str StepColour{7145};
constexpr Str StepInsert{7146};
constexpr Str StepDelete{7147};
constexpr Str StepOrder{7148};
constexpr Str StepGroup{7149};
constexpr Str StepUngroup{7150};
constexpr Str StepTyping{7151};
constexpr Str StepFont{7152};
constexpr Str StepFormat{7153};
constexpr Str StepGridlines{7154};
constexpr Str StepPicture{7155};

// klmr arrange.
constexpr Str KlmrArrangeSummary{7160};
constexpr Str OptionAlign{7161};
constexpr Str OptionAlignTo{7162};
constexpr Str OptionDistribute{7163};
constexpr Str OptionRaise{7164};
constexpr Str OptionLower{7165};
constexpr Str OptionFront{7166};
constexpr Str OptionBack{7167};
constexpr Str OptionItems{7168};
constexpr Str KlmrBadArrangeValue{7169};
constexpr Str KlmrNoSuchItem{7170};
constexpr Str KlmrArranged{7171};
constexpr Str KlmrNothingMoved{7172};
constexpr Str KlmrMoveOutOfRange{7173};

} // namespace kelmora::arrangestr
