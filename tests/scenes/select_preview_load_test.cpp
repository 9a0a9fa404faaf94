// select_preview_load_test.cpp -- the whole game walked through the character select on the test device with
// stencil shadows and screen-space edges: each preview loads on the loader thread while the other row is drawn
#include "shell/shell_fixture.h"

#include "assets/assets.h"
#include "platform/file.h"
#include "support/demo_data.h"
#include "support/split_lines.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lines of "Custom.dat": the shadow kind, the edge kind, small textures.
constexpr int CUSTOM_SHADOW_LINE = 11;
constexpr int CUSTOM_EDGE_LINE = 16;
constexpr int CUSTOM_SMALL_TEXTURES_LINE = 24;

// Return takes the title's arcade item. The select loads row 0's preview,
// then row 1's while row 0 is drawn; then player 1's cursor goes right onto
// the opponent's character and on, so that row 0 loads, among others, the
// very fighter that row 1 is showing in the same costume. The run ends with
// the script.
constexpr const char *SELECT_WALK = "5\nkey=RETURN\n6\nkey=G\n3\nkey=G\n3\nkey=G\n6\n";
constexpr int SELECT_WALK_FRAMES = 27;
// The model check tag of each preview load: row 0 on character 0, row 1 on
// 1, then row 0 on 1, 2 and 3.
const std::vector<std::string> PREVIEW_CHECKS = {"Ch:0", "Ch:1", "Ch:1", "Ch:2", "Ch:3"};

class SelectPreviewLoad : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        Use_Stencil_Set_With_Edges();
        Leave_Out_Pictures();
    }

    // The stencil set's shadow volumes (make_demo_data --stencil) with
    // screen-space edges in place of its black outlines; small textures
    // keep the start-up short.
    void Use_Stencil_Set_With_Edges()
    {
        const std::string custom = With_Custom_Entries(
            dir.read("Custom.dat"),
            {{CUSTOM_SHADOW_LINE, SHADOW_VOLUME}, {CUSTOM_EDGE_LINE, EDGE_POST}, {CUSTOM_SMALL_TEXTURES_LINE, 1}});
        ASSERT_FALSE(custom.empty());
        dir.write("Custom.dat", custom);
    }

    // The start-up table's pictures and the characters' pictures are left
    // out, all but the one the edge targets are made from: the select draws
    // its backdrop, cards and cells without them, the previews need none of
    // them, and decoding them under the thread sanitizer would be most of
    // the run.
    void Leave_Out_Pictures()
    {
        std::vector<std::string> names;
        for (const Startup_Texture &t : STARTUP_TEXTURES)
            names.push_back(t.name);
        for (int c = 0; c < CHAR_PICTURE_COUNT; c++)
            for (const char *format : {CHAR_PICTURE_NAME, CHAR_SEL_PICTURE_NAME}) {
                char name[64];
                std::snprintf(name, sizeof name, format, c);
                names.push_back(name);
            }
        for (const std::string &name : names)
            if (name != TARGET_PICTURE_NAME)
                Remove_File(Make_Stored_Name(name, ".dat").c_str());   // a picture may stand twice in the table
    }

    // The model check tags of the frame loop, one per model read.
    std::vector<std::string> Model_Checks() const
    {
        std::vector<std::string> checks;
        bool looping = false;
        for (const std::string &line : Split_Lines(dir.read("Game_Debug.txt"))) {
            looping = looping || line == "M_Loop_Start";
            if (looping && line.rfind("Ch:", 0) == 0)
                checks.push_back(line);
        }
        return checks;
    }
};

// Under the thread sanitizer this is the hand-over's test: no frame that
// starts a load may read or write what the loader thread is filling.
TEST_F(SelectPreviewLoad, EachRowLoadsWhileTheOtherIsDrawn)
{
    std::string error;
    ASSERT_TRUE(Start_Input_Script(SELECT_WALK, error)) << error;
    Get_Platform_Env().frames = SELECT_WALK_FRAMES;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", SW_SHOWNORMAL), 0);
    // Still on: the start-up made the edge targets, so the select ran its edge pre-pass.
    EXPECT_EQ(g_Custom.edge_type, EDGE_POST);
    EXPECT_EQ(g_Custom.shadow_mode, SHADOW_VOLUME);
    EXPECT_EQ(Model_Checks(), PREVIEW_CHECKS);
    const std::string trace = dir.read("Game_Debug.txt");
    EXPECT_EQ(trace.substr(trace.size() - 16), "\nAll_Close:0\nEnd");
}

}  // namespace
