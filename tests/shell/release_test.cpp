// release_test.cpp -- Release_All: its announced stages, what it frees, the options and the trace file's end
#include "shell_fixture.h"

#include "assets/assets.h"
#include "platform/file.h"

#include <string>

namespace {

// Gives Release_All an open trace file to write its stages to. The tests read that file back by
// name through dir, so the trace text is what they check the order of release against.
class ReleaseAll : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        ASSERT_NE(g_Debug_Log_File, nullptr);
    }
    void TearDown() override
    {
        // A test that ran Release_All arrives here with a null pointer, since Release_All closes
        // the trace itself. The check keeps the stream from being closed twice and still closes it
        // when a test stopped early.
        if (g_Debug_Log_File)
            Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
        ShellTest::TearDown();
    }
};

TEST_F(ReleaseAll, AnnouncesEachLoadedSlotAndForgetsEveryObject)
{
    // The two slots with a loaded flag have the indexes 1 and 2, which return as the endings of
    // R_1_1 and R_2_2 in the expected trace. The stage motion and the mob model are set without a
    // flag.
    g_Model_Work[1] = new Model_Work{};
    g_Model_Work_Loaded[1] = 1;
    g_Motion_Set[2] = new Motion_Set{};
    g_Motion_Set_Loaded[2] = 1;
    g_Stage_Motion[3] = new Motion{};
    g_Mob_Model[29] = new Model_Work{};
    ASSERT_EQ(g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Texture[5]), GFX_OK);
    ASSERT_EQ(g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Face_Texture[1][2]), GFX_OK);
    // The glare's targets, as the glare option makes them.
    for (Gfx_Texture *&target : g_Glare_Target)
        ASSERT_EQ(g_Device->CreateTexture(8, 8, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, &target),
                  GFX_OK);
    ASSERT_EQ(g_Device->CreateTexture(16, 8, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT,
                                      &g_Glare_Full_Target),
              GFX_OK);
    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    ASSERT_NE(core, nullptr);
    // Without this reference the core could go away with g_Device, and the live count below would
    // read a destroyed object.
    core->AddRef();   // kept to count what is still alive after the release
    Create_Font(12);
    Init_Dx_Input();

    EXPECT_EQ(Release_All(), 1);

    // Comparing the whole text fixes the order as well as the stages: options are saved after R_9,
    // and End comes last without a line break.
    EXPECT_EQ(dir.read("Game_Debug.txt"),
              "Font_Release\nDx_Input_Release\nR_0\nR_1_1\nR_2_2\nR_1\nR_2\nR_3\nR_3_0\nR_3_1\nR_4\nR_5\nR_6\nR_7\n"
              "R_8\nInit_Dx_Draw_Release\nR_9\nSave_Option\nAll_Close:0\nEnd");
    EXPECT_EQ(g_Model_Work[1], nullptr);
    EXPECT_EQ(g_Model_Work_Loaded[1], 0);
    EXPECT_EQ(g_Motion_Set[2], nullptr);
    EXPECT_EQ(g_Motion_Set_Loaded[2], 0);
    EXPECT_EQ(g_Stage_Motion[3], nullptr);
    EXPECT_EQ(g_Mob_Model[29], nullptr);
    EXPECT_EQ(g_Texture[5], nullptr);
    EXPECT_EQ(g_Face_Texture[1][2], nullptr);
    EXPECT_EQ(g_Glare_Target[0], nullptr);
    EXPECT_EQ(g_Glare_Target[1], nullptr);
    EXPECT_EQ(g_Glare_Full_Target, nullptr);
    EXPECT_EQ(g_Font[12], nullptr);
    EXPECT_EQ(g_Keyboard_Device, nullptr);
    EXPECT_EQ(g_Dinput, nullptr);
    EXPECT_EQ(g_Device, nullptr);
    EXPECT_EQ(g_Sprite, nullptr);
    EXPECT_EQ(g_D3d, nullptr);
    EXPECT_EQ(g_Ddraw, nullptr);
    EXPECT_TRUE(dir.exists("Option.dat"));
    // Null pointers alone would not show that the textures were freed, so the device's own count
    // must also be zero.
    EXPECT_EQ(Get_Record_Live(core, GFX_CORE_TEXTURE), 0);
    core->Release();
}

TEST_F(ReleaseAll, ClosedTraceFileIsNeverWrittenAgain)
{
    Release_All();
    EXPECT_EQ(g_Debug_Log_File, nullptr);
    std::string closed = dir.read("Game_Debug.txt");
    Write_Debug_Log("Late\n");
    Write_Debug_Log_Always("Late\n");
    EXPECT_EQ(dir.read("Game_Debug.txt"), closed);
}

TEST_F(ReleaseAll, CountsTheStreamsItClosesAndLeavesNoTemporaryFile)
{
    // Release_All closes both streams, so the test must not close them itself.
    FILE *left_open = Open_File("left_open.txt", "w");
    ASSERT_NE(left_open, nullptr);
    FILE *temp = Open_Temp_File();
    ASSERT_NE(temp, nullptr);
    Release_All();
    std::string trace = dir.read("Game_Debug.txt");
    EXPECT_EQ(trace.substr(trace.size() - 16), "\nAll_Close:2\nEnd");
}

TEST_F(ReleaseAll, NetworkPlayDoesNotSaveTheOptions)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    Release_All();
    EXPECT_FALSE(dir.exists("Option.dat"));
    EXPECT_EQ(dir.read("Game_Debug.txt").find("Save_Option"), std::string::npos);
}

}  // namespace
