// winmain_test.cpp -- WinMain run in-process on the test backend, in a generated data folder
#include "shell_fixture.h"

#include <cstdio>
#include <string>

namespace {

// Runs WinMain inside the test process and checks what it leaves behind: its return value, the
// shell's globals, the trace and the saved settings. Option.dat is removed once the fixture has
// copied the demo data, so finding it later means the run saved it.
class WinMainInProcess : public WinMainTest {
protected:
    void SetUp() override
    {
        WinMainTest::SetUp();
        std::remove("Option.dat");
    }
};

TEST_F(WinMainInProcess, RunsItsFramesAndShutsDown)
{
    Get_Platform_Env().frames = 30;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", SW_SHOWNORMAL), 0);
    EXPECT_EQ(Get_Platform_Frame_Count(), 30);
    EXPECT_EQ(g_Scene, SCENE_NONE);
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(g_Net_Key_Delay_Down, 209);
    EXPECT_EQ(g_Net_Key_Spare, 201);
    EXPECT_EQ(g_Debug_Log_File, nullptr);
    EXPECT_TRUE(dir.exists("Option.dat"));
    std::string trace = dir.read("Game_Debug.txt");
    // The last 16 characters are two line breaks, the 11 of All_Close:0 and the three of End,
    // which has no break after it.
    EXPECT_EQ(trace.substr(trace.size() - 16), "\nAll_Close:0\nEnd");
}

TEST_F(WinMainInProcess, WindowThatCannotBeMadeEndsStartUpWithoutSaving)
{
    // Every window of the desktop is taken, so the game window cannot be made.
    Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Def_Window_Proc, nullptr, IDC_ARROW, "Other"};
    ASSERT_NE(Register_Class_Ex(&wc), 0u);
    int made = 0;
    while (Create_Window_Ex(0, "Other", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr))
        made++;
    // With no window made, the loop would have stopped for another reason than a full desktop.
    ASSERT_GT(made, 0);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", SW_SHOWNORMAL), 0);
    EXPECT_EQ(g_Main_Window, nullptr);
    EXPECT_FALSE(dir.exists("Option.dat"));
    std::string trace = dir.read("Game_Debug.txt");
    EXPECT_EQ(trace, "Start\nNet_Load\nCom_Load\nOption_Load\n");
}

}  // namespace
