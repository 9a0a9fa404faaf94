// demo_settings_test.cpp -- the settings files of the demo data set load back as shipped
#include "shell/settings_reset.h"

#include "scenes/scenes.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const char *const SETTINGS_FILES[] = {
    "Custom.dat", "Option.dat", "Pass.dat", "Pad Config.dat", "Keyboard Config.dat", "Net_Custom.dat",
};

class DemoSettings : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Settings_Globals();
        // The generator runs again over a complete set with a damaged file
        // in it, and replaces that file.
        ASSERT_EQ(Copy_Demo_Data(dir_.path()), 1);
        dir_.write("Custom.dat", "broken");
        ASSERT_EQ(Run_Program({MAKE_DEMO_DATA_BINARY, dir_.path()}), 0);
        for (const char *name : SETTINGS_FILES)
            ASSERT_TRUE(dir_.exists(name)) << name;
    }
    Scoped_Work_Dir dir_;
};

TEST_F(DemoSettings, LoadAsADesktopDefault)
{
    EXPECT_EQ(Load_Pass(), 1);
    EXPECT_EQ(Load_Net_Custom(), 1);
    EXPECT_EQ(Load_Option(), 1);
    EXPECT_EQ(Load_Custom(), 1);
    EXPECT_EQ(Load_Pad_Config(), 1);
    EXPECT_EQ(Load_Keyboard_Config(), 1);

    EXPECT_EQ(g_Resolution_Index, 2);
    EXPECT_FLOAT_EQ(g_Screen_Width, 640.0f);
    EXPECT_FLOAT_EQ(g_Screen_Height, 480.0f);
    EXPECT_EQ(g_Custom.shadow_mode, SHADOW_BLOB);
    EXPECT_EQ(g_Custom.edge_type, EDGE_HULL);
    EXPECT_EQ(g_Custom.no_shader, 0);
    EXPECT_EQ(g_Custom.antialias, 0);
    EXPECT_EQ(g_Custom.depth16, 0);

    EXPECT_EQ(g_Difficulty, 2);
    EXPECT_EQ(g_Round_Count, 3);
    EXPECT_FLOAT_EQ(g_Master_Volume, 0.5f);

    for (int i = 10; i <= 13; i++) {
        EXPECT_EQ(g_Roster_Unlocked[i], 0) << i;
        EXPECT_EQ(g_Roster_Locked[i], 1) << i;
    }

    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 5; s++)
            EXPECT_EQ(g_Pad_Button[p][s], s);
    EXPECT_EQ(g_Pad_Index[0], 0);
    EXPECT_EQ(g_Pad_Index[1], 1);

    EXPECT_EQ(g_Net_Mode, NET_MODE_OFF);
    EXPECT_EQ(g_Net_Delay, 2);
    EXPECT_EQ(std::string(g_Net_Port_Text), "10000");
}

// Both players on one keyboard: eighteen different keys, none of them a key
// that the game reads for itself (Esc, Space, the function keys, or A, S,
// Home and End, which the stage drawing reads).
TEST_F(DemoSettings, KeyboardIsSharedByTwoPlayers)
{
    ASSERT_EQ(Load_Keyboard_Config(), 1);
    const std::set<int> reserved = {1, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 30, 31, 199, 207};
    std::set<int> used;
    for (const int *keys : {g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right, g_Key_Light, g_Key_Medium,
                            g_Key_Strong, g_Key_Special, g_Key_H_Attack})
        for (int p = 0; p < 2; p++) {
            EXPECT_GT(keys[p], 0);
            EXPECT_EQ(reserved.count(keys[p]), 0u) << keys[p];
            used.insert(keys[p]);
        }
    EXPECT_EQ(used.size(), 18u);
    EXPECT_EQ(g_Key_Up[1], 200);
    EXPECT_EQ(g_Key_Down[1], 208);
    EXPECT_EQ(g_Key_Left[1], 203);
    EXPECT_EQ(g_Key_Right[1], 205);
}

// What the game saves at shutdown is byte for byte what was shipped.
TEST_F(DemoSettings, SaveWritesTheShippedFilesUnchanged)
{
    const std::string option = dir_.read("Option.dat");
    const std::string pass = dir_.read("Pass.dat");
    ASSERT_EQ(Load_Option(), 1);
    ASSERT_EQ(Load_Pass(), 1);
    ASSERT_EQ(Save_Option(), 1);
    ASSERT_EQ(Save_Pass(), 1);
    EXPECT_EQ(dir_.read("Option.dat"), option);
    EXPECT_EQ(dir_.read("Pass.dat"), pass);
}

// The second set: stencil shadow volumes and black outlines, everything
// else as the desktop default; written over the same folder, it replaces
// only the graphics settings.
TEST_F(DemoSettings, StencilSetTurnsOnVolumesAndOutlines)
{
    const std::string option = dir_.read("Option.dat");
    ASSERT_EQ(Run_Program({MAKE_DEMO_DATA_BINARY, "--stencil", dir_.path()}), 0);
    EXPECT_EQ(dir_.read("Option.dat"), option);
    ASSERT_EQ(Load_Custom(), 1);
    EXPECT_EQ(g_Custom.shadow_mode, SHADOW_VOLUME);
    EXPECT_EQ(g_Custom.edge_type, EDGE_OUTLINE);
    EXPECT_EQ(g_Resolution_Index, 2);
    EXPECT_EQ(g_Custom.no_shader, 0);
    EXPECT_EQ(g_Custom.stage_objects, 1);
    EXPECT_NE(Run_Program({MAKE_DEMO_DATA_BINARY, "--stencil"}), 0);
}

}  // namespace
