// settings_custom_test.cpp -- "Custom.dat": entries, fixed values, the rules, the range
// checks, and the screen size and scale
#include "shell/settings_reset.h"

#include "shell/shell.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

// A file in the usual shape, one "label:value" line per entry, every entry 0
// unless set. Values are characters, so a case can also write what is no digit.
std::string Custom_File(std::initializer_list<std::pair<int, const char *>> set)
{
    // Entries are told apart by their position in the file, so every line is written, even for the
    // entries a case leaves out. For example {11, "3"} turns the twelfth line into "entry11:3".
    // The entry number is used as an index unchecked and must lie below CUSTOM_ENTRY_COUNT.
    std::string values[CUSTOM_ENTRY_COUNT];
    for (std::string &v : values)
        v = "0";
    for (const auto &[entry, value] : set)
        values[entry] = value;
    std::string text;
    for (int i = 0; i < CUSTOM_ENTRY_COUNT; i++)
        text += "entry" + std::to_string(i) + ":" + values[i] + "\n";
    return text;
}

// Reads a loaded setting by its position in the file. The pointers stand in file order, so moving
// one would make the tests compare the wrong field. n is not checked.
int Entry(int n)
{
    const int *fields[CUSTOM_ENTRY_COUNT] = {
        &g_Custom.resolution_index, &g_Custom.reserved_1, &g_Custom.reserved_2, &g_Custom.reserved_3,
        &g_Custom.no_shader, &g_Custom.frame_skip_mode, &g_Custom.grey_clear, &g_Custom.reserved_7,
        &g_Custom.software_vp, &g_Custom.no_outline, &g_Custom.antialias, &g_Custom.shadow_mode,
        &g_Custom.depth_no_stencil, &g_Custom.refresh_60, &g_Custom.loop_mode, &g_Custom.single_light,
        &g_Custom.edge_type, &g_Custom.reserved_17, &g_Custom.reserved_18, &g_Custom.plain_stage,
        &g_Custom.depth16, &g_Custom.vsync, &g_Custom.bump, &g_Custom.texture_32bit,
        &g_Custom.small_textures, &g_Custom.glare, &g_Custom.post_edge, &g_Custom.halo_shader,
        &g_Custom.stage_objects, &g_Custom.swing_bones,
    };
    return *fields[n];
}

// Each value is the entry's position in the file and must agree with the pointer table in Entry:
// E_SHADOW is 11 and shadow_mode is the pointer at index 11. The enum is unscoped so that its
// names convert to the int keys of the case lists.
enum : int {
    E_RES = 0, E_RESERVED_3 = 3, E_NO_SHADER = 4, E_FRAME_SKIP = 5, E_RESERVED_7 = 7, E_NO_OUTLINE = 9,
    E_ANTIALIAS = 10, E_SHADOW = 11, E_DEPTH_NO_STENCIL = 12, E_REFRESH = 13, E_LOOP = 14, E_EDGE = 16,
    E_RESERVED_17 = 17, E_RESERVED_18 = 18, E_PLAIN_STAGE = 19, E_DEPTH16 = 20, E_VSYNC = 21, E_BUMP = 22,
    E_GLARE = 25, E_POST_EDGE = 26, E_STAGE_OBJECTS = 28, E_SWING = 29,
};

struct Custom_Case {
    const char *name;
    std::string text;
    // Lists just the entries a case is about; the others are not compared.
    std::vector<std::pair<int, int>> expect;   // entry, value after loading
};

// The expected values are those after the rules have run, so they may differ from the digit in the
// file. Shadow 2 is the one mode that survives, and a 16-bit depth buffer, no shader or a plain
// stage each turn it into SHADOW_BLOB too. Post edge with antialias gives EDGE_HULL and drops the
// glare, while post edge alone keeps both. At the reading limit, 2046 blanks put the ':' at
// character 2047 and its digit outside, so entry 0 falls back to 2; with 2045 blanks the 5 is
// character 2047 and counts.
const Custom_Case CUSTOM_CASES[] = {
    {"FirstTwoColonsWhateverBetween", "abc:1 some text, 7 and more\nxyz:2", {{0, 1}, {1, 2}}},
    {"TwoDigitValueGivesFirstDigit", ":12", {{0, 1}}},
    {"ShadowMapBecomesBlob", Custom_File({{E_SHADOW, "3"}}), {{E_SHADOW, SHADOW_BLOB}}},
    {"ShadowSpriteBecomesBlob", Custom_File({{E_SHADOW, "1"}}), {{E_SHADOW, SHADOW_BLOB}}},
    {"ShadowVolumeKept", Custom_File({{E_SHADOW, "2"}}), {{E_SHADOW, SHADOW_VOLUME}, {E_NO_OUTLINE, 0}}},
    {"ShadowAboveMapBecomesBlob", Custom_File({{E_SHADOW, "9"}}), {{E_SHADOW, SHADOW_BLOB}}},
    {"Depth16DropsVolumeAndOutline", Custom_File({{E_SHADOW, "2"}, {E_DEPTH16, "1"}}),
     {{E_SHADOW, SHADOW_BLOB}, {E_NO_OUTLINE, 1}, {E_DEPTH16, 1}}},
    {"PostEdgeWithAntialiasEndsHull", Custom_File({{E_POST_EDGE, "1"}, {E_ANTIALIAS, "1"}, {E_GLARE, "1"}}),
     {{E_EDGE, EDGE_HULL}, {E_GLARE, 0}}},
    {"PostEdgeAlone", Custom_File({{E_POST_EDGE, "1"}, {E_GLARE, "1"}}), {{E_EDGE, EDGE_POST}, {E_GLARE, 1}}},
    {"NoShaderDropsVolumeAndEdges", Custom_File({{E_NO_SHADER, "1"}, {E_SHADOW, "2"}, {E_POST_EDGE, "1"}}),
     {{E_SHADOW, SHADOW_BLOB}, {E_EDGE, EDGE_HULL}}},
    {"PlainStageDropsVolumeAndMobs", Custom_File({{E_PLAIN_STAGE, "1"}, {E_SHADOW, "2"}, {E_STAGE_OBJECTS, "1"}}),
     {{E_SHADOW, SHADOW_BLOB}, {E_STAGE_OBJECTS, 0}}},
    {"SwingBonesTwoOff", Custom_File({{E_SWING, "2"}}), {{E_SWING, 0}}},
    {"SwingBonesOneOn", Custom_File({{E_SWING, "1"}}), {{E_SWING, 1}}},
    {"FixedEntriesIgnoreTheFile",
     Custom_File({{E_RESERVED_3, "9"}, {E_FRAME_SKIP, "9"}, {E_RESERVED_7, "0"}, {E_DEPTH_NO_STENCIL, "9"},
                  {E_LOOP, "0"}, {E_RESERVED_17, "0"}, {E_RESERVED_18, "5"}, {E_BUMP, "1"}}),
     {{E_RESERVED_3, 0}, {E_FRAME_SKIP, 0}, {E_RESERVED_7, 1}, {E_DEPTH_NO_STENCIL, 0}, {E_LOOP, 1},
      {E_RESERVED_17, 1}, {E_RESERVED_18, 1}, {E_BUMP, 0}}},
    // Switches tested for 1 hold 0-1 after the rules: another value reads as off,
    // as the rules already took it.
    {"OutOfRangeSwitchesOff",
     Custom_File({{E_NO_SHADER, "2"}, {E_SHADOW, "2"}, {E_ANTIALIAS, "3"}, {E_GLARE, "1"}, {E_EDGE, "7"},
                  {E_STAGE_OBJECTS, "4"}}),
     {{E_NO_SHADER, 0}, {E_SHADOW, SHADOW_VOLUME}, {E_ANTIALIAS, 0}, {E_GLARE, 1}, {E_EDGE, EDGE_HULL},
      {E_STAGE_OBJECTS, 0}}},
    {"NonZeroSwitchesKeepTheirDigit", Custom_File({{E_VSYNC, "5"}, {E_REFRESH, "3"}}), {{E_VSYNC, 5}, {E_REFRESH, 3}}},
    // Not a digit: the entry reads as its fallback.
    {"LetterIsFallback", Custom_File({{E_SHADOW, "x"}, {E_EDGE, "-"}}), {{E_SHADOW, SHADOW_BLOB}, {E_EDGE, EDGE_HULL}}},
    {"LineBreakAfterColonIsFallback", "res:\nnext:1", {{0, 2}, {1, 1}}},
    {"ColonAtTheEnd", "res:4\nreserved:", {{0, 4}, {1, 0}}},
    {"MoreThanThirtyEntriesIgnored", Custom_File({}) + "extra:9\nextra:9\n", {{E_SWING, 0}}},
    {"ShiftJisLabels", "\x89\xf0\x91\x9c\x93\x78:5\n\x97\x5c\x94\xf5:3\n", {{0, 5}, {1, 3}}},
    {"WindowsLineEnds", "a:3\r\nb:1\r\n", {{0, 3}, {1, 1}}},
    // Only the first 2047 characters are read: a ':' beyond them is not seen.
    {"ReadStopsAt2047", std::string(2046, ' ') + ":5", {{0, 2}}},
    {"ValueAt2047Read", std::string(2045, ' ') + ":5", {{0, 5}}},
    {"EmptyFileAllFallbacks", "", {{0, 2}, {E_SHADOW, 0}, {E_EDGE, 0}, {E_RESERVED_7, 1}, {E_LOOP, 1}}},
};

class LoadCustom : public testing::TestWithParam<Custom_Case> {
protected:
    // The settings are globals, so without the reset a row could pass on values left by the row
    // before it.
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

TEST_P(LoadCustom, SetsEntries)
{
    dir_.write("Custom.dat", GetParam().text);
    // Loading succeeds for every row, even for an empty file, where each entry takes its fallback.
    ASSERT_EQ(Load_Custom(), 1);
    for (const auto &[entry, value] : GetParam().expect)
        EXPECT_EQ(Entry(entry), value) << "entry " << entry;
    // These checks hold for all rows, including those that set E_NO_SHADER to 1: that entry leaves
    // both globals at 1.
    EXPECT_EQ(g_Shader_Skinning, 1);
    EXPECT_EQ(g_Shader_Path, 1);
    EXPECT_EQ(g_Depth16_Request, g_Custom.depth16);
    // Compares addresses, not values: g_Resolution_Index must be another name for the field, so
    // that a change to one shows in the other. A copy with the same number would fail.
    EXPECT_EQ(&g_Resolution_Index, &g_Custom.resolution_index);
    EXPECT_EQ(g_Loop_Mode, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadCustom, testing::ValuesIn(CUSTOM_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

struct Screen_Case {
    const char *name;
    // Text and not a number, so that a row can also hold a character that is no digit.
    const char *resolution;
    int aspect_fixed;
    int index;
    // The scales are relative to 640 x 480: 1360 x 765 gives 1360 / 640 = 2.125 and 765 / 480 =
    // 1.59375.
    float width, height, scale_x, scale_y, text_scale_x;
    int wide;
};

// The aspect flag shows only in the text's horizontal scale on a wide screen. At 1920 x 1080 it is
// 2.25, the vertical scale, with the flag set, and 3.0, the full horizontal scale, without it. In
// the 4:3 rows both scales are equal, so the flag could make no difference there.
const Screen_Case SCREEN_CASES[] = {
    {"Smallest", "0", 1, 0, 320, 240, 0.5f, 0.5f, 0.5f, 0},
    {"Default", "2", 1, 2, 640, 480, 1.0f, 1.0f, 1.0f, 0},
    {"LastFourByThree", "5", 1, 5, 1280, 960, 2.0f, 2.0f, 2.0f, 0},
    {"FirstWideFixedAspect", "6", 1, 6, 1280, 720, 2.0f, 1.5f, 1.5f, 1},
    {"WideFixedAspect", "9", 1, 9, 1920, 1080, 3.0f, 2.25f, 2.25f, 1},
    {"WideFreeAspect", "9", 0, 9, 1920, 1080, 3.0f, 2.25f, 3.0f, 1},
    {"OddWide", "7", 1, 7, 1360, 765, 2.125f, 1.59375f, 1.59375f, 1},
    {"NotADigitFallsBackTo640", "?", 1, 2, 640, 480, 1.0f, 1.0f, 1.0f, 0},
};

class LoadCustomScreen : public testing::TestWithParam<Screen_Case> {
protected:
    void SetUp() override { Reset_Settings_Globals(); }
    Scoped_Work_Dir dir_;
};

TEST_P(LoadCustomScreen, SetsSizeAndScale)
{
    const Screen_Case &c = GetParam();
    dir_.write("Custom.dat", Custom_File({{E_RES, c.resolution}}));
    // Must be set before Load_Custom, which works out the text scale from it, and after the reset
    // in SetUp.
    g_Aspect_Fixed = static_cast<uint8_t>(c.aspect_fixed);
    ASSERT_EQ(Load_Custom(), 1);
    EXPECT_EQ(g_Resolution_Index, c.index);
    EXPECT_FLOAT_EQ(g_Screen_Width, c.width);
    EXPECT_FLOAT_EQ(g_Screen_Height, c.height);
    EXPECT_FLOAT_EQ(g_Scale_X, c.scale_x);
    EXPECT_FLOAT_EQ(g_Scale_Y, c.scale_y);
    EXPECT_FLOAT_EQ(g_Text_Scale_X, c.text_scale_x);
    // The text's vertical scale follows the screen in every row, whatever the aspect flag says.
    EXPECT_FLOAT_EQ(g_Text_Scale_Y, c.scale_y);
    EXPECT_EQ(g_Wide_Screen, c.wide);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, LoadCustomScreen, testing::ValuesIn(SCREEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(LoadCustomDepth16, RequestFollowsTheCheckedValue)
{
    Reset_Settings_Globals();
    Scoped_Work_Dir dir;
    // A depth16 of 2 is not 1 and so reads as off. The request must then be 0 and not the 2 from
    // the file, and the shadow volume stays, whereas a depth16 of 1 would have replaced it with
    // SHADOW_BLOB.
    dir.write("Custom.dat", Custom_File({{E_DEPTH16, "2"}, {E_SHADOW, "2"}}));
    ASSERT_EQ(Load_Custom(), 1);
    EXPECT_EQ(g_Custom.depth16, 0);
    EXPECT_EQ(g_Depth16_Request, 0);
    EXPECT_EQ(g_Custom.shadow_mode, SHADOW_VOLUME);
}

}  // namespace
