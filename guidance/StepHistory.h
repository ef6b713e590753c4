#pragma once
// The Back and forward history of the modes the user has been in, like a browser's. Each mode change
// records a step with the active document, the tag of its selection and the line, shape and text
// settings of that moment; Back and forward walk the steps and say which one to bring back. Whether a
// step can still be brought back (its document open, its selection still there) is asked through a
// query that only reads, so that looking never changes a document.

#include "settings/CustomLists.h"
#include "settings/Params.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelmora {

struct StepLineSettings {
    std::int32_t lineColor = 0;
    double lineWidth = 0.0;
    std::int32_t lineWidthTab = 0;
    std::int32_t linePattern = 0;
    std::int32_t linePatternTab = 0;
    double lineDirection = -1.0;
    std::int32_t lineDirectionTab = 0;
    std::int32_t lineFill = -2;
    double lineOutline = 0.0;
    std::int32_t lineOutlineTab = 0;
    friend bool operator==(const StepLineSettings&, const StepLineSettings&) = default;
};

// The shape tools keep their own colour, outline and fill; a step into a shape tool brings them back
// rather than overwriting them with the line tool's.
struct StepShapeSettings {
    std::int32_t polycolor = 0;
    double polywidth = 0.0;
    std::int32_t polytab = 0;
    std::int32_t polyfill = -1;
    friend bool operator==(const StepShapeSettings&, const StepShapeSettings&) = default;
};

struct StepTextSettings {
    std::int32_t tcolor = 0;
    std::int32_t tsize = 12;
    std::int32_t tsizetab = 4;
    std::int32_t tbold = 400;
    textOptions_t toptions;
    QString tfont; // up to 32 characters
    std::int32_t tcharset = 0;
    std::int32_t tangle = -10;
    std::int32_t tangletab = 0;
    friend bool operator==(const StepTextSettings&, const StepTextSettings&) = default;
};

constexpr int kStepFontNameLength = 32;

StepLineSettings lineSettingsOf(const currentState_t& state);
StepShapeSettings shapeSettingsOf(const currentState_t& state);
StepTextSettings textSettingsOf(const currentState_t& state);

struct Step {
    int mode = 0;
    bool current = false;
    std::int64_t number = 0;
    std::int32_t document = -1;
    std::int32_t selectionTag = -1;
    StepLineSettings line;
    StepShapeSettings shape;
    StepTextSettings text;
};

// Whether a mode is kept in the history at all (20, 59, 98..301, 400, 401, 1024..1080).
bool isRecordedMode(int mode);

// Brings the settings of a step back into the parameters: the line tool's for 98, the shape tools'
// for 100..199, the text tool's for 300; other modes leave the settings alone. Each list setting of
// the line tool (weight, pattern, direction, outline) comes back only when its value is still in its
// list: a custom entry taken out of `lists` since leaves that setting as it is now.
void restoreStepSettings(const Step& step, currentState_t& state, const CustomLists& lists);

class StepHistory {
public:
    // What the history needs to know of the open documents, without changing any.
    struct Query {
        std::function<bool(std::int32_t document)> documentOpen;
        std::function<bool(std::int32_t document, std::int32_t tag)> tagSelectsItems;
    };

    // A new mode: nothing when `dontRecord`, or when the current step is the same tool with the same
    // settings; otherwise the forward steps go and a new current step is appended.
    void recordStep(int mode, bool dontRecord, std::int32_t document, std::int32_t selectionTag,
                    const currentState_t& state);

    // The step Back brings back, or none: then the pointer. Steps that cannot be applied are skipped.
    std::optional<Step> back(const Query& query);
    // The step forward brings back, or none.
    std::optional<Step> forward(const Query& query);

    bool canApply(const Step& step, const Query& query) const;
    // Whether the Back and forward arrows have anything to do.
    bool backAvailable(const Query& query) const;
    bool forwardAvailable(const Query& query) const;

    const std::vector<Step>& steps() const { return steps_; }
    // The newest step with its current flag set; -1 when none.
    int currentIndex() const { return currentCount_ - 1; }

private:
    std::vector<Step> steps_;
    // The steps with their current flag set are always the first currentCount_ of the list.
    int currentCount_ = 0;
};

} // namespace kelmora
