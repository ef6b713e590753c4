// The page table: where links and boxes lead, and the texts built from templates.

#include "core/ItemKinds.h"
#include "core/Modes.h"
#include "guidance/GuidancePages.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

// All 42 hint switches turned on; a test clears single entries to see which links change.
std::array<std::uint8_t, 42> allOn() {
    std::array<std::uint8_t, 42> flags{};
    flags.fill(1);
    return flags;
}

TEST(GuidancePages, MadePagesLeadToTheirToolFineTuningAndMovePage) {
    struct Case {
        // Per page: its number, the request of link 1 (tool) and link 2 (selected mode), the move
        // page of link 3, and the switch that governs that link.
        int page, tool, selected, movePage, moveSwitch;
    };
    const Case cases[] = {
        {1024, 98, 99, 1025, 2},    {1043, 100, 200, 1044, 10}, {1049, 103, 203, 1050, 16},
        {1053, 199, 299, 1054, 20}, {1055, 105, 206, 1056, 22}, {1059, 109, 209, 1060, 26},
        {1062, 110, 210, 1063, 29}, {1065, 108, 208, 1066, 32}, {1071, 112, 212, 1072, 38},
        {1035, 300, 301, 1036, 5},  {1077, 400, 401, 1078, 42},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, 42> flags = allOn();
        // The third argument is the polyshape value; 1 is used wherever the page text does not
        // depend on it.
        auto page = guidancePage(c.page, flags, 1);
        ASSERT_TRUE(page) << c.page;
        EXPECT_EQ(page->linkRequest[1], c.tool) << c.page;
        // The text's "Fine-tune this text" goes back to the text being typed, with its own panel.
        EXPECT_EQ(page->linkRequest[2], c.page == guidance::TextMadePage ? guidance::PreviousMode : c.selected)
            << c.page;
        EXPECT_EQ(page->linkRequest[3], c.movePage) << c.page;
        EXPECT_TRUE(page->linksSelectItem);
        // Switches are numbered from 1, so switch n is flags[n - 1]; with it off, link 3 leads to
        // the selected mode instead of the move page.
        flags[std::size_t(c.moveSwitch - 1)] = 0;
        EXPECT_EQ(guidancePage(c.page, flags, 1)->linkRequest[3], c.selected) << c.page;
    }
    // Ticking the box: the tool again, except that text goes on being typed and clips stay.
    EXPECT_EQ(guidancePage(1043, allOn(), 1)->checkedRequest, modes::TriangleTool);
    EXPECT_EQ(guidancePage(1035, allOn(), 1)->checkedRequest, guidance::PreviousMode);
    EXPECT_EQ(guidancePage(1077, allOn(), 1)->checkedRequest, 0);
}

TEST(GuidancePages, BoxesOfTopicAndProgressPages) {
    const std::pair<int, int> cases[] = {{1028, guidance::PreviousMode}, {1029, guidance::PreviousMode},
                                         {1042, guidance::PreviousMode}, {1038, modes::Pointer},
                                         {1061, 109},                    {1064, 110},
                                         {1070, 111},                    {1073, 112},
                                         {1074, 297},                    {1075, 298},
                                         {1050, guidance::SelectedOrPointer}};
    for (const auto& [code, request] : cases)
        EXPECT_EQ(guidancePage(code, allOn(), 1)->checkedRequest, request) << code;
    // Page 1050's box asks for the selected mode or the pointer; this is the selected mode it
    // names.
    EXPECT_EQ(guidancePage(1050, allOn(), 1)->selectedMode, modes::CirclesSelected);
    // Page 1074 has hint switch 27; page 1067 has none and gives 0.
    EXPECT_EQ(hintSwitchOf(1074), 27);
    EXPECT_EQ(hintSwitchOf(1067), 0);
    // Page 1030 gives back an empty result.
    EXPECT_FALSE(guidancePage(1030, allOn(), 1));
}

TEST(GuidancePages, TemplatesTakeTheKindsWord) {
    const auto text = [](int code, GuidanceBlock b, std::int32_t polyshape = 1) {
        // Picks one block of a page by the enum's index; polyshape defaults to 1.
        return guidancePage(code, allOn(), polyshape)->blocks[std::size_t(b)];
    };
    EXPECT_EQ(text(1045, GuidanceBlock::A).text, "Click where you want to start another square, or...");
    EXPECT_EQ(text(1045, GuidanceBlock::B).link, "Start next square");
    EXPECT_EQ(text(1071, GuidanceBlock::E).text,
              "Click on Move this oblong to adjust the position of this oblong. Then, move the oblong by "
              "dragging its center point, or change the shape by moving the end points.");
    EXPECT_EQ(text(1066, GuidanceBlock::B).text, "To change the size of the arc, drag one of its end points.");
    EXPECT_EQ(text(1069, GuidanceBlock::B).text, "To change the outline of the curve, drag one of the middle points.");
    EXPECT_EQ(text(1078, GuidanceBlock::A).text, "To move the clip, drag its center point.");
    EXPECT_EQ(text(1064, GuidanceBlock::B).text, "Press the Enter key to end the solid at the last turning point.");
    // An open spline can also be closed.
    EXPECT_EQ(text(1061, GuidanceBlock::E, 0).text,
              "Press 'C' to close the spline and exit. Press the Esc key to erase this spline.");
    EXPECT_EQ(text(1061, GuidanceBlock::E, 1).text, "Press the Esc key to erase this spline.");
    // Block E of page 1076 is marked as not shown.
    EXPECT_FALSE(guidancePage(1076, allOn(), 1)->showsBlockE);
}

TEST(GuidancePages, ToolsAskForTheirPages) {
    // Each lookup gives 0 when the tool has no such page or the page has no tool.
    EXPECT_EQ(madePageOfTool(modes::LineTool), 1024);
    EXPECT_EQ(madePageOfTool(modes::OblongTool), 1071);
    EXPECT_EQ(madePageOfTool(modes::Pointer), 0);
    EXPECT_EQ(firstPointPageOfTool(modes::CurveTool), 1070);
    EXPECT_EQ(firstPointPageOfTool(modes::TriangleTool), 0);
    EXPECT_EQ(toolOfProgressPage(1073), modes::OblongTool);
    EXPECT_EQ(toolOfProgressPage(1074), 0);
}

} // namespace
} // namespace kelmora
