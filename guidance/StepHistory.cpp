/*
 * Keeps a history of the modes the user picks, as numbered steps with a cursor, currentCount_,
 * that counts the steps up to the current one. recordStep drops the steps past the cursor before
 * adding one, and saves the line, shape and text settings with each step. restoreStepSettings puts
 * those settings back, but keeps the present value for a list entry that no longer exists. back,
 * forward and their Available checks skip steps whose document is closed or whose selection no
 * longer selects anything, asking through the Query callbacks.
 */
#include "guidance/StepHistory.h"

#include "core/Modes.h"
#include "settings/BuiltInLists.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kelmora {

StepLineSettings lineSettingsOf(const currentState_t& s) {
    return {s.lineColor,     s.lineWidth, s.lineWidthTab, s.linePattern, s.linePatternTab,
            s.lineDirection, s.lineDirectionTab, s.lineFill, s.lineOutline, s.lineOutlineTab};
}

StepShapeSettings shapeSettingsOf(const currentState_t& s) {
    return {s.polycolor, s.polywidth, s.polytab, s.polyfill};
}

StepTextSettings textSettingsOf(const currentState_t& s) {
    // The font name is cut to kStepFontNameLength characters.
    return {s.tcolor, s.tsize,  s.tsizetab, s.tbold, s.toptions, s.tfont.left(kStepFontNameLength),
            s.tcharset, s.tangle, s.tangletab};
}

bool isRecordedMode(int mode) {
    return mode == modes::Pointer || mode == modes::MixedSelection ||
           (mode >= modes::LineTool && mode <= modes::TextSelected) || mode == 400 ||
           mode == modes::PicturesSelected || isGuidanceMode(mode);
}

namespace {

// The same tool with the same settings is one step however often it is picked.
bool sameToolStep(const Step& step, int mode, const currentState_t& state) {
    // Only the line, shape and text tools merge with the previous step. Any other mode, even the
    // same one picked again, becomes a new step.
    if (step.mode != mode)
        return false;
    if (mode == modes::LineTool)
        return step.line == lineSettingsOf(state);
    if (isShapeTool(mode))
        return step.line == lineSettingsOf(state) && step.shape == shapeSettingsOf(state);
    if (mode == modes::TextTool)
        return step.text == textSettingsOf(state);
    return false;
}

// Whether a weight in millimetres is one of the weight list's rows: built in, or a user's entry
// that is still there.
bool weightListed(double mm, const custThickness_t& weights) {
    // Doubles are compared exactly, so a weight counts only if it equals an entry's value.
    if (std::any_of(kLineWeights.begin(), kLineWeights.end(), [mm](const NamedValue& w) { return w.value == mm; }))
        return true;
    return std::any_of(weights.begin(), weights.end(),
                       [mm](const custThicknessRec_t& w) { return w.present != 0 && w.widthMm == mm; });
}

bool lineAngleListed(double degrees, const custDirection_t& angles) {
    if (std::any_of(kLineDirections.begin(), kLineDirections.end(),
                    [degrees](const NamedValue& d) { return d.value == degrees; }))
        return true;
    // The entry is taken by value, so parseAngleOrSize works on a copy. A user's angle counts only
    // if it is present, parses, and equals `degrees`.
    return std::any_of(angles.begin(), angles.end(), [degrees](custDirectionRec_t a) {
        return a.present != 0 && parseAngleOrSize(a, DirectionKind::Angle) && a.value == degrees;
    });
}

} // namespace

void restoreStepSettings(const Step& step, currentState_t& s, const CustomLists& lists) {
    if (step.mode == modes::LineTool) {
        const StepLineSettings& l = step.line;
        // Colour and fill are always restored. Weight, pattern, angle and outline are restored
        // only when their list entry still exists; otherwise the current settings stay.
        s.lineColor = l.lineColor;
        if (weightListed(l.lineWidth, lists.weights)) {
            s.lineWidth = l.lineWidth;
            s.lineWidthTab = l.lineWidthTab;
        }
        // Patterns up to 5 are built in; the others name an entry of the user's list.
        const int entry = l.linePatternTab;
        // Example: pattern 7 with tab 3 is gone when lists.patterns[2].count is 0 or less, or when
        // the tab lies outside 1..kCustomEntryCount.
        const bool customGone = l.linePattern > 5 && (entry < 1 || entry > kCustomEntryCount ||
                                                      lists.patterns[std::size_t(entry - 1)].count <= 0);
        if (!customGone) {
            s.linePattern = l.linePattern;
            s.linePatternTab = l.linePatternTab;
        }
        if (lineAngleListed(l.lineDirection, lists.lineAngles)) {
            s.lineDirection = l.lineDirection;
            s.lineDirectionTab = l.lineDirectionTab;
        }
        s.lineFill = l.lineFill;
        // An outline of 0 is the list's "None".
        if (l.lineOutline == 0.0 || weightListed(l.lineOutline, lists.weights)) {
            s.lineOutline = l.lineOutline;
            s.lineOutlineTab = l.lineOutlineTab;
        }
    } else if (isShapeTool(step.mode)) {
        // Shape and text settings are restored whole, with no list checks.
        s.polycolor = step.shape.polycolor;
        s.polywidth = step.shape.polywidth;
        s.polytab = step.shape.polytab;
        s.polyfill = step.shape.polyfill;
    } else if (step.mode == modes::TextTool) {
        const StepTextSettings& t = step.text;
        s.tcolor = t.tcolor;
        s.tsize = t.tsize;
        s.tsizetab = t.tsizetab;
        s.tbold = t.tbold;
        s.toptions = t.toptions;
        s.tfont = t.tfont;
        s.tcharset = t.tcharset;
        s.tangle = t.tangle;
        s.tangletab = t.tangletab;
    }
}

void StepHistory::recordStep(int mode, bool dontRecord, std::int32_t document, std::int32_t selectionTag,
                             const currentState_t& state) {
    if (dontRecord || !isRecordedMode(mode))
        return;
    if (currentCount_ > 0 && sameToolStep(steps_[std::size_t(currentCount_ - 1)], mode, state))
        return;
    // Steps past the cursor, those stepped back over, are discarded before the new one is added.
    steps_.resize(std::size_t(currentCount_));
    Step step;
    step.mode = mode;
    step.current = true;
    // Numbers only grow along the list, so the largest is the last one's.
    step.number = steps_.empty() ? 1 : steps_.back().number + 1;
    step.document = document;
    // A step without a document never keeps a selection tag.
    step.selectionTag = document == -1 ? -1 : selectionTag;
    // All three settings sets are saved whatever the mode; restoreStepSettings picks by the step's
    // mode.
    step.line = lineSettingsOf(state);
    step.shape = shapeSettingsOf(state);
    step.text = textSettingsOf(state);
    steps_.push_back(std::move(step));
    ++currentCount_;
}

bool StepHistory::canApply(const Step& step, const Query& query) const {
    // A step of a document that has been closed belongs to no window any more: it is never brought
    // back on whatever document is active now.
    if (step.document != -1 && !(query.documentOpen && query.documentOpen(step.document)))
        return false;
    // Other modes need only an open document, or no document at all.
    if (!isSelectionMode(step.mode))
        return true;
    // A selection step applies only if its document's tag still selects items; without the
    // callback it never applies.
    return step.document != -1 && query.tagSelectsItems && query.tagSelectsItems(step.document, step.selectionTag);
}

std::optional<Step> StepHistory::back(const Query& query) {
    // Example with three steps and currentCount_ 3: steps[2] loses current, the cursor becomes 2,
    // and steps[1] is returned if it applies; otherwise the search goes on to steps[0]. Reaching 0
    // returns nothing, and the cursor stays where the search stopped.
    while (currentCount_ > 0) {
        steps_[std::size_t(--currentCount_)].current = false;
        if (currentCount_ == 0)
            return std::nullopt;
        const Step& step = steps_[std::size_t(currentCount_ - 1)];
        if (canApply(step, query))
            return step;
    }
    return std::nullopt;
}

std::optional<Step> StepHistory::forward(const Query& query) {
    while (currentCount_ < int(steps_.size())) {
        // Every step passed is marked current, skipped ones too, and the first one that applies is
        // returned.
        Step& step = steps_[std::size_t(currentCount_++)];
        step.current = true;
        if (canApply(step, query))
            return step;
    }
    return std::nullopt;
}

namespace {

// Many steps share one document and tag: each pair is asked once per look.
bool anyApplicable(const std::vector<Step>& steps, std::size_t from, std::size_t to,
                   const StepHistory::Query& query, const StepHistory& history) {
    std::map<std::pair<std::int32_t, std::int32_t>, bool> asked;
    for (std::size_t i = from; i < to; ++i) {
        const Step& step = steps[i];
        // Steps outside selection modes use -2 as the tag, so their stored tag never splits the
        // cache.
        const auto key = std::make_pair(step.document, isSelectionMode(step.mode) ? step.selectionTag : -2);
        auto found = asked.find(key);
        if (found == asked.end())
            found = asked.emplace(key, history.canApply(step, query)).first;
        if (found->second)
            return true;
    }
    return false;
}

} // namespace

bool StepHistory::backAvailable(const Query& query) const {
    // backAvailable scans the steps up to the cursor; forwardAvailable scans the steps after it.
    return anyApplicable(steps_, 0, std::size_t(currentCount_), query, *this);
}

bool StepHistory::forwardAvailable(const Query& query) const {
    return anyApplicable(steps_, std::size_t(currentCount_), steps_.size(), query, *this);
}

} // namespace kelmora
