// shell_fixture.h -- the game window on the in-process backend, with the shell's words put back to their start values
#pragma once

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "net/net.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/record/record_gfx.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"
#include "shell/shell_local.h"
#include "platform/env.h"
#include "platform/msgbox.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Where the virtual clock starts in these tests, unless a test says otherwise.
inline constexpr uint64_t TEST_CLOCK_START_MS = 100000;

// The words of the shell and of the stand-ins it drives, as at program start
// (with the window shown and the title running unless a test changes it).
inline void Reset_Shell_State()
{
    g_Scene = SCENE_NONE;
    g_Game_Mode = GAME_MODE_ARCADE;
    g_Net_Mode = NET_MODE_OFF;
    g_Frame_Start_Ms = 0;
    g_Next_Frame_Ms = 0;
    g_Next_Fps_Sample_Ms = 0;
    g_Frames_Drawn = 0;
    g_Fps = 0;
    g_Draw_Frame = 1;
    g_Frame_Skip_Counter = 0;
    g_Pause = 1;
    g_Pause_Button_Prev = 0;
    g_Screen_Toggle_Busy = 0;
    g_Device_Busy = 0;
    g_Device_Lost = 0;
    g_Quit_Request = 0;
    g_App_Active = 0;
    g_Hud_Flash_Done = 0;
    g_Game_Thread_State = GAME_THREAD_RUN;
    g_Screen_Switch_Pending = 0;

    g_Main_Window = nullptr;
    g_Display_Mode = DISPLAY_WINDOWED;
    g_Master_Volume = 0.1f;
    g_Master_Volume_Saved = 0.1f;
    g_Dummy_Mode = 0;
    g_Volume_Popup_Timer = 0;
    g_Brightness = 0;
    g_Debug_Display = -1;
    g_Palette_Light_Preset = 0;
    g_Palette_Mode = 0;

    g_Custom = {};
    g_Loop_Mode = 1;
    g_Game_Speed = 0;
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    g_Scale_X = 1.0f;
    g_Scale_Y = 1.0f;

    g_Pad_Index[0] = 0;
    g_Pad_Index[1] = 1;
    for (int *keys : {g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right, g_Key_Light, g_Key_Medium, g_Key_Strong,
                      g_Key_Special, g_Key_H_Attack})
        keys[0] = keys[1] = 0;
    std::memset(g_Key_State, 0, sizeof g_Key_State);
    std::memset(g_Pad_State, 0, sizeof g_Pad_State);
    std::memset(g_Stick_Dir, 0, sizeof g_Stick_Dir);
    g_Pad_Enum_Player = 0;
    g_Pad_Enum_Count = 0;

    g_Round_Phase = ROUND_FIGHT;
    g_Hit_Stop = 0;
    for (int *words : {g_Cpu_Control, g_Button1_Latch, g_Button2_Latch, g_Button3_Latch, g_Button4_Latch,
                       g_Button5_Latch, g_Menu_Up_Latch, g_Menu_Down_Latch, g_Menu_Left_Latch, g_Menu_Right_Latch})
        words[0] = words[1] = 0;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.in_throw = 0;
        cw.lock_timer = 0;
        cw.freeze = 0;
        cw.hit_react = 0;
        cw.char_id = row;
    }
    g_Loading_Busy = 0;
    g_Loader_Busy = 0;
    g_Loader_Player = -1;
    g_Team_Mode = 0;
    g_Pre_Battle_Entered = 0;

    g_Net_Started = 0;
    g_Net_Frames_To_Run = 0;
    g_Net_Frame_Count = 0;
    g_Net_Close_Allowed = 0;
    std::memset(g_Net_Input, 0, sizeof g_Net_Input);
    std::memset(g_Chat_Out, 0, sizeof g_Chat_Out);
    g_Chat_Out_Timer = 0;
    g_Net_Chat_Pending = 0;
}

/*
ShellTest

A fresh platform on the virtual clock, the game's window class with its
real window procedure, the window created and shown (so it is active), and
the stand-in device made. Tests that need the input devices call
Init_Dx_Input themselves after attaching pads. Every test runs in a scratch
folder of its own: making the device writes "Log.txt" into the working
folder, and Release_All the trace file.
*/
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        Reset_Record_Gfx_Adapter();
        Use_Virtual_Clock(1, TEST_CLOCK_START_MS);
        Reset_Shell_State();
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Handle_Window_Message, nullptr, IDC_ARROW,
                        WINDOW_CLASS_NAME};
        ASSERT_NE(Register_Class_Ex(&wc), 0u);
        g_Main_Window = Create_Window_Ex(0, WINDOW_CLASS_NAME, WINDOW_TITLE, WS_POPUP, 0, 0, 640, 480, nullptr,
                                         nullptr, nullptr, nullptr);
        ASSERT_NE(g_Main_Window, nullptr);
        Show_Window(g_Main_Window, SW_SHOWNORMAL);
        ASSERT_EQ(Init_Dx_G(), 1);
    }

    void TearDown() override
    {
        Release_Input_Devices();
        Release_Test_Device();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
        Reset_Shell_State();
    }

    // The input devices set up anew on a script that also attaches two pads.
    void Start_Two_Pad_Script(const std::string &script)
    {
        Release_Input_Devices();
        std::string error;
        ASSERT_TRUE(Start_Input_Script(script + "\npads=2\n", error)) << error;
        ASSERT_TRUE(Init_Dx_Input());
    }

    // Hands the key messages that wait to the window procedure.
    void Pump_Key_Messages()
    {
        Window_Message m{};
        while (Peek_Message(&m, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE))
            Dispatch_Message(&m);
    }

    void Tap_Key(int vk)
    {
        Test_Press_Key(vk);
        Test_Release_Key(vk);
        Pump_Key_Messages();
    }

    // Frames the device presented since it was made.
    static uint32_t Presents()
    {
        Gfx_Core_Device *core = Get_Record_Device(g_Device);
        return core ? core->Stats().presents : 0;
    }

    int Close_Is_Queued()
    {
        Window_Message m{};
        return Peek_Message(&m, g_Main_Window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
    }

    // Made before SetUp and removed after TearDown.
    Scoped_Work_Dir dir;
};

/*
WinMainTest

The whole game run in-process by WinMain on the test backend and the
virtual clock, in a scratch copy of the demo data; a message box answers
"no" unless the test says otherwise, and the environment the test changes
is put back.
*/
class WinMainTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        Test_Reset_Platform();
        Use_Virtual_Clock(1, TEST_CLOCK_START_MS);
        Reset_Shell_State();
        saved_env = Get_Platform_Env();
        Set_Message_Box_Script("no");
    }

    void TearDown() override
    {
        Get_Platform_Env() = saved_env;
        Stop_Input_Script();
        Set_Message_Box_Script("");
        Release_Input_Devices();
        Release_Test_Device();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
        Reset_Shell_State();
    }

    Scoped_Work_Dir dir;
    Platform_Env saved_env;
};
