// The step history: which mode changes become steps, and what Back and forward bring back.

#include "core/Modes.h"
#include "guidance/StepHistory.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmora {
namespace {

// Open documents and the tags that still select items in them.
struct Documents {
    std::set<std::int32_t> open;
    std::set<std::pair<std::int32_t, std::int32_t>> selectable;
    StepHistory::Query query() const {
        return {[this](std::int32_t d) { return open.count(d) > 0; },
                [this](std::int32_t d, std::int32_t t) { return selectable.count({d, t}) > 0; }};
    }
};

std::vector<int> modesOf(const StepHistory& h) {
    std::vector<int> out;
    for (const Step& s : h.steps())
        out.push_back(s.mode);
    return out;
}

TEST(StepHistory, TheSameToolWithTheSameSettingsIsOneStep) {
    StepHistory h;
    currentState_t state;
    h.recordStep(modes::LineTool, false, 7, 1, state);
    h.recordStep(modes::LineTool, false, 7, 1, state);
    state.lineColor = 0xFF;
    h.recordStep(modes::LineTool, false, 7, 1, state);
    h.recordStep(modes::TextTool, false, 7, 1, state);
    h.recordStep(modes::TextTool, false, 7, 1, state);
    state.tsize = 30;
    h.recordStep(modes::TextTool, false, 7, 1, state);
    h.recordStep(modes::Pointer, false, 7, 1, state);
    h.recordStep(modes::Pointer, false, 7, 1, state);
    // Not kept: the history buttons' own steps, and modes outside the history (typing, editing text).
    h.recordStep(modes::CircleTool, true, 7, 1, state);
    h.recordStep(modes::TextTyping, false, 7, 1, state);
    EXPECT_EQ(modesOf(h), (std::vector<int>{98, 98, 300, 300, 20, 20}));
    EXPECT_EQ(h.steps().back().number, 6);
}

TEST(StepHistory, BackSkipsWhatCannotBeBroughtBackAndANewStepDropsTheForwardOnes) {
    Documents docs;
    docs.open = {1, 2};
    docs.selectable = {{1, 50}};
    StepHistory h;
    currentState_t state;
    h.recordStep(modes::Pointer, false, 1, 10, state);
    h.recordStep(modes::CirclesSelected, false, 1, 50, state); // still selectable
    h.recordStep(modes::LinesSelected, false, 1, 60, state);   // its lines are gone
    h.recordStep(modes::LineTool, false, 3, -1, state);        // a document since closed
    h.recordStep(modes::Pointer, false, -1, -1, state);        // no document at all
    const StepHistory::Query q = docs.query();

    EXPECT_EQ(h.back(q)->mode, modes::CirclesSelected);
    EXPECT_EQ(h.currentIndex(), 1);
    EXPECT_TRUE(h.forwardAvailable(q));
    EXPECT_EQ(h.back(q)->mode, modes::Pointer);
    EXPECT_FALSE(h.back(q)) << "past the oldest step";
    EXPECT_EQ(h.currentIndex(), -1);
    EXPECT_FALSE(h.backAvailable(q));

    EXPECT_EQ(h.forward(q)->mode, modes::Pointer);
    EXPECT_EQ(h.forward(q)->mode, modes::CirclesSelected);
    EXPECT_EQ(h.forward(q)->mode, modes::Pointer) << "the lines and the closed document are skipped";
    EXPECT_FALSE(h.forward(q));

    // From the circles step a new mode replaces everything after it.
    ASSERT_EQ(h.back(q)->mode, modes::CirclesSelected);
    h.recordStep(modes::TextTool, false, 2, -1, state);
    EXPECT_EQ(modesOf(h), (std::vector<int>{20, 203, 300}));
    EXPECT_FALSE(h.forwardAvailable(q));
}

TEST(StepHistory, StepsKeepTheSettingsOfTheirTool) {
    StepHistory h;
    currentState_t state;
    state.lineColor = 0x0000FF;
    state.polycolor = 0x00FF00;
    state.polyfill = -2;
    state.tfont = QString(40, QLatin1Char('F'));
    h.recordStep(modes::CircleTool, false, -1, -1, state);
    const Step step = h.steps().back();
    EXPECT_EQ(step.text.tfont.size(), kStepFontNameLength);

    CustomLists lists;
    currentState_t now;
    now.lineColor = 0x123456;
    restoreStepSettings(step, now, lists);
    EXPECT_EQ(now.polycolor, 0x00FF00);
    EXPECT_EQ(now.polyfill, -2);
    EXPECT_EQ(now.lineColor, 0x123456) << "a shape step leaves the line tool's own settings";

    // A line step with the user's pattern 2: brought back while the entry exists, else left as it is.
    state.linePattern = 6;
    state.linePatternTab = 2;
    h.recordStep(modes::LineTool, false, -1, -1, state);
    for (const int count : {2, 0}) {
        lists.patterns[1].count = count;
        currentState_t later;
        restoreStepSettings(h.steps().back(), later, lists);
        EXPECT_EQ(later.lineColor, 0x0000FF);
        EXPECT_EQ(later.linePattern, count ? 6 : 0) << count;
        EXPECT_EQ(later.linePatternTab, count ? 2 : 0) << count;
    }
}

TEST(StepHistory, BackRestoresACustomWeightAngleOrOutlineOnlyWhileItsEntryExists) {
    // The user's weight C (0.7 mm) and line angle B (30 degrees), chosen for the line tool.
    CustomLists lists;
    lists.weights[2] = {0.7, 3, 2, QStringLiteral("Weight C"), QStringLiteral("0.7"), 1, 0};
    lists.lineAngles[1] = {30.0, 1, QStringLiteral("Angle B"), QStringLiteral("30"), 1, 0};
    currentState_t state;
    state.lineWidth = 0.7;
    state.lineWidthTab = 9;
    state.lineDirection = 30.0;
    state.lineDirectionTab = 7;
    state.lineOutline = 0.7;
    state.lineOutlineTab = 10;
    StepHistory h;
    h.recordStep(modes::LineTool, false, -1, -1, state);

    for (const bool entriesKept : {true, false}) {
        CustomLists now = lists;
        if (!entriesKept) {
            now.weights[2].present = 0;
            now.lineAngles[1].present = 0;
        }
        currentState_t later; // the built-in "Thin", "Any angle" and no outline
        restoreStepSettings(h.steps().back(), later, now);
        const currentState_t fresh;
        EXPECT_EQ(later.lineWidth, entriesKept ? 0.7 : fresh.lineWidth) << entriesKept;
        EXPECT_EQ(later.lineWidthTab, entriesKept ? 9 : fresh.lineWidthTab) << entriesKept;
        EXPECT_EQ(later.lineDirection, entriesKept ? 30.0 : fresh.lineDirection) << entriesKept;
        EXPECT_EQ(later.lineDirectionTab, entriesKept ? 7 : fresh.lineDirectionTab) << entriesKept;
        EXPECT_EQ(later.lineOutline, entriesKept ? 0.7 : fresh.lineOutline) << entriesKept;
        EXPECT_EQ(later.lineOutlineTab, entriesKept ? 10 : fresh.lineOutlineTab) << entriesKept;
    }
}

} // namespace
} // namespace kelmora
