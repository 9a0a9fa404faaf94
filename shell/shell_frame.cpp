// shell_frame.cpp -- the paced frame loop, the frame step with its scene dispatcher and the
// battle frame, and the game thread of network play
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "net/net.h"
#include "platform/clock.h"
#include "platform/gfx/device.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "sound/sound.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <thread>

namespace {

constexpr uint64_t FPS_SAMPLE_MS = 1000;
constexpr int LOADER_SETTLE_POLL_MS = 1;

// Frame-skip mode 2 still draws a frame that starts this late.
constexpr uint64_t FRAME_SKIP_LATE_MS = 16;
constexpr int FRAME_SKIP_CYCLE = 3;

enum Frame_Skip_Mode : int {
    FRAME_SKIP_NONE = 0,
    FRAME_SKIP_ALTERNATE = 1,
    FRAME_SKIP_WHEN_LATE = 2,
    FRAME_SKIP_TWO_OF_THREE = 3,
};

// wParam of the last message the main thread's loop took.
constinit uintptr_t s_last_message_param = 0;

int Period_After_Frame()
{
    return g_Scene == SCENE_BATTLE ? Get_Battle_Frame_Period(g_Game_Speed) : MENU_FRAME_PERIOD_MS;
}

void Sample_Frame_Rate(uint64_t now)
{
    if (now < g_Next_Fps_Sample_Ms)
        return;
    g_Next_Fps_Sample_Ms = now + FPS_SAMPLE_MS;
    g_Fps = g_Frames_Drawn;
    g_Frames_Drawn = 0;
}

void Apply_Frame_Skip(uint64_t now)
{
    switch (g_Frame_Skip_Mode) {
    case FRAME_SKIP_ALTERNATE:
        g_Draw_Frame = -g_Draw_Frame;
        break;
    case FRAME_SKIP_WHEN_LATE:
        g_Draw_Frame = now <= g_Next_Frame_Ms + FRAME_SKIP_LATE_MS ? 1 : -1;
        break;
    case FRAME_SKIP_TWO_OF_THREE:
        g_Draw_Frame = g_Frame_Skip_Counter == 0 ? 1 : -1;
        g_Frame_Skip_Counter = (g_Frame_Skip_Counter + 1) % FRAME_SKIP_CYCLE;
        break;
    default:
        break;
    }
}

// Scenes 2 to 6 run in network play only on frames the exchange released.
int Net_Gate_Open()
{
    return g_Net_Mode == NET_MODE_OFF || (g_Net_Started == 1 && g_Net_Frames_To_Run > 0);
}

int Is_Screen_Switch_Blocked()
{
    return Is_Pre_Battle_Locked() || g_Loading_Busy == 1 || g_Screen_Toggle_Busy == 1 ||
           g_Palette_Mode == 1;
}

/*
Settle_Select_Loader

The select's loader thread runs on real time, so the frame on which a
preview is ready (and the select may leave) depends on the machine's
speed. Where frames must come out the same on every run, the frame that
started a load waits for it: on the virtual clock, which runs frames back
to back (a scripted run would otherwise meet its presses in other scenes
from one run to the next), and in network play (the two machines would
leave the select on different frames and fall out of step). The load
still runs on its thread; it only ends with the frame that began it.
*/
void Settle_Select_Loader()
{
    if (!Is_Virtual_Clock() && g_Net_Mode == NET_MODE_OFF)
        return;
    while (g_Loader_Busy.load(std::memory_order_acquire) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(LOADER_SETTLE_POLL_MS));
}

void Switch_Screen_Mode()
{
    g_Screen_Toggle_Busy = 1;
    Toggle_Screen_Mode();
    g_Screen_Toggle_Busy = 0;
}

int Cpu_May_Act(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    return cw.in_throw == 0 && g_Round_Phase >= ROUND_FIGHT && cw.lock_timer == 0;
}

/*
Run_Battle_Frame

The frame in which the pause switches on or off runs in full; while paused
only the input step runs and nothing is drawn, so the last picture stays.
*/
void Run_Battle_Frame()
{
    Update_Input();

    int pressed = Is_Pause_Pressed() || (Get_Async_Key_State(VK_SPACE) & 1);
    if (pressed) {
        if (g_Net_Mode == NET_MODE_OFF) {
            Play_Se(SE_KINN, SE_VOLUME_ARG);
            g_Pause = -g_Pause;
        }
    } else if (g_Pause == -1) {
        return;
    }

    Run_Human_Control();

    if (g_Game_Mode == GAME_MODE_ARCADE) {
        for (int row = 0; row < FIGHTER_ROWS; row++)
            if (Is_Computer(row) && Cpu_May_Act(row))
                Update_Cpu_Player(row);
    }
    if (g_Dummy_Mode == 2 && g_Game_Mode == GAME_MODE_TRAINING && Cpu_May_Act(1))
        Update_Cpu_Player(1);

    if (g_Hit_Stop > 0)
        g_Hit_Stop--;
    else if (g_Char_Work[0].freeze <= 0 && g_Char_Work[1].freeze <= 0)
        Update_Battle();

    // A battle frame that changed the scene is not drawn. The battle ages its
    // effects after the drawing, so each is drawn with the values it has.
    if (g_Scene == SCENE_BATTLE)
        Present_Battle_Frame(Draw_Battle);
}

void Dispatch_Scene()
{
    switch (g_Scene) {
    case SCENE_RESET:
        g_Scene = SCENE_TITLE;
        Init_Title();
        break;
    case SCENE_TITLE:
        Update_Title();
        if (g_Scene == SCENE_OPTIONS)
            g_Game_Mode = 0;   // the options cursor starts on the first line
        break;
    case SCENE_BATTLE_START:
        if (!Net_Gate_Open())
            break;
        g_Scene = SCENE_BATTLE;
        Start_Battle();
        g_Hud_Flash_Done = 0;
        break;
    case SCENE_BATTLE:
        if (Net_Gate_Open())
            Run_Battle_Frame();
        break;
    case SCENE_SELECT_START:
        if (!Net_Gate_Open())
            break;
        g_Scene = SCENE_SELECT;
        Init_Char_Select();
        break;
    case SCENE_SELECT:
        if (Net_Gate_Open())
            Update_Char_Select();
        break;
    case SCENE_PRE_BATTLE:
        if (Net_Gate_Open())
            Update_Pre_Battle();
        break;
    case SCENE_OPTIONS:
        Update_Option_Screen();
        break;
    case SCENE_CONTINUE:
        Update_Continue();
        break;
    case SCENE_CONTINUE_END:
        Update_Arcade_End();
        break;
    case SCENE_RESULT:
        Update_Win_Screen();
        break;
    case SCENE_PALETTE:
        Update_Palette_Changer();
        break;
    default:
        break;
    }
}

}  // namespace

/*
Run_Human_Control

The round phase is looked at before each control and after the last; once
it is below ROUND_FIGHT the controls not yet run are skipped and the intro
input runs instead.
*/
void Run_Human_Control()
{
    int intro = g_Round_Phase < ROUND_FIGHT;
    if (!intro) {
        Check_Mode_Input(0);
        intro = g_Round_Phase < ROUND_FIGHT;
    }
    if (!intro) {
        Check_Button_Input(0);
        intro = g_Round_Phase < ROUND_FIGHT;
    }
    if (intro)
        Check_Intro_Input();
}

int Get_Battle_Frame_Period(int game_speed)
{
    if (game_speed < 0 || game_speed >= static_cast<int>(std::size(FRAME_PERIOD_MS)))
        return MENU_FRAME_PERIOD_MS;
    return FRAME_PERIOD_MS[game_speed];
}

bool Is_Pause_Pressed()
{
    return Is_Pad_Button_Held(0, PAD_PAUSE_BUTTON) && g_Pause_Button_Prev == 0;
}

void Store_Pause_Button()
{
    g_Pause_Button_Prev = static_cast<uint8_t>(Is_Pad_Button_Held(0, PAD_PAUSE_BUTTON));
}

/*
Run_Frame

The device is looked at before anything is asked of it: a missing device
object or a device that is being switched skips the whole frame. A device
that needs a reset only has the sprite object told; the reset itself
belongs to the screen switch. F4 and a screen switch held back from an
activation take the whole frame.
*/
int Run_Frame()
{
    if (g_Device && g_Device->TestCooperativeLevel() == GFX_ERR_DEVICE_NOT_RESET && g_Sprite) {
        g_Sprite->OnLostDevice();
        g_Sprite->OnResetDevice();
    }
    // A switch that found the device lost leaves it busy; try the reset
    // again each frame until the device answers.
    if (g_Device_Lost == 1)
        Recover_Lost_Device();
    if (!g_D3d || !g_Device || !g_Sprite || g_Device_Busy == 1)
        return 0;

    if (g_Screen_Switch_Pending && g_Loading_Busy == 0) {
        g_Screen_Switch_Pending = 0;
        if (g_Display_Mode == DISPLAY_FULLSCREEN && g_Scene != SCENE_NONE) {
            Switch_Screen_Mode();
            return 1;
        }
    }

    if (Get_Key_State(VK_F4) < 0) {
        if (!Is_Screen_Switch_Blocked())
            Switch_Screen_Mode();
        return 1;
    }

    // The count goes out in every message; it starts again at 0 rather than overflow.
    if (g_Net_Mode != NET_MODE_OFF)
        g_Net_Frame_Count = g_Net_Frame_Count < INT_MAX ? g_Net_Frame_Count + 1 : 0;
    if (g_Draw_Frame == 1 && g_Loop_Mode == 1)
        g_Frames_Drawn++;

    const int scene_before = g_Scene;
    Dispatch_Scene();
    Settle_Select_Loader();
    Write_Scene_Trace(scene_before);

    Store_Pause_Button();
    return 1;
}

/*
Step_Frame_Loop

Messages come first: every waiting one is handled before the next frame.
Times are 64-bit milliseconds of a monotonic clock, so the due test never
sees a wrap, and a late frame simply makes the next one due a period after
its own start.
*/
int Step_Frame_Loop()
{
    Window_Message msg{};
    if (Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        int got = Get_Message(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0)
                s_last_message_param = msg.wparam;
            return LOOP_QUIT;
        }
        s_last_message_param = msg.wparam;
        Translate_Message(&msg);
        Dispatch_Message(&msg);
        return g_Quit_Request == 1 ? LOOP_QUIT : LOOP_WAITED;
    }

    if (g_App_Active == 0)
        return Wait_Message() ? LOOP_WAITED : LOOP_QUIT;

    uint64_t now = Get_Time_Ms();
    g_Frame_Start_Ms = now;
    Sample_Frame_Rate(now);
    if (now < g_Next_Frame_Ms) {
        Sleep_Ms(1);
        return LOOP_WAITED;
    }
    Apply_Frame_Skip(now);
    Begin_Platform_Frame();
    Run_Frame();
    // The period follows the scene the frame ended in.
    g_Next_Frame_Ms = g_Frame_Start_Ms + static_cast<uint64_t>(Period_After_Frame());
    return LOOP_FRAME;
}

/*
Get_Frame_Wait_Ms

The due time is compared before anything is subtracted: a frame that ran
past its period waits nothing, where an unsigned difference would have
asked for a sleep of nearly 2^64 ms.
*/
int Get_Frame_Wait_Ms(uint64_t frame_start, int period, uint64_t now, int directplay)
{
    if (period <= 0)
        return 0;
    uint64_t due = frame_start + static_cast<uint64_t>(period);
    if (now >= due)
        return 0;
    // A clock reading before the frame's start never makes a longer wait than a period.
    uint64_t wait = std::min<uint64_t>(due - now, static_cast<uint64_t>(period));
    if (directplay)
        wait -= 1;
    return static_cast<int>(wait);
}

uintptr_t Get_Last_Message_Param()
{
    return s_last_message_param;
}

/*
Run_Game_Thread

Network play runs its frames here while the main thread handles messages.
The window procedure stops it by setting GAME_THREAD_STOP and waits for
GAME_THREAD_STOPPED. The wait after a frame is signed, so a late frame
waits nothing instead of a near-endless unsigned wait. The device the main
thread let go is drawn with from here, and let go again before the stop
is reported, so that the main thread can take it back.
*/
void Run_Game_Thread(void *)
{
    Enter_Device_Thread(g_Device);
    // The session draws its start-up screen and traces the battle's state
    // through what the layers above it hand down.
    Set_Net_Hooks({Draw_Net_Frame, Battle_State_Checksum});
    while (g_Game_Thread_State == GAME_THREAD_RUN) {
        if (g_Net_Init_Done == 0 && g_Net_Mode >= NET_MODE_WINSOCK) {
            Net_Init();
            g_Net_Init_Done = 1;
        }
        if (g_Game_Thread_State != GAME_THREAD_RUN)
            break;
        if (g_Net_Mode >= NET_MODE_WINSOCK) {
            // Waits for the peer, in real time also on the virtual clock.
            while (g_Net_Started != 1 && g_Game_Thread_State == GAME_THREAD_RUN)
                Net_Wait_Ms(1);
            while (g_Net_Frames_To_Run == 0 && g_Game_Thread_State == GAME_THREAD_RUN)
                Net_Wait_Ms(1);
        }
        if (g_Game_Thread_State != GAME_THREAD_RUN)
            break;

        g_Frame_Start_Ms = Get_Time_Ms();
        Sample_Frame_Rate(g_Frame_Start_Ms);
        if (g_Draw_Frame == 1)
            g_Frames_Drawn++;
        if (g_Frame_Skip_Mode == FRAME_SKIP_ALTERNATE)
            g_Draw_Frame = -g_Draw_Frame;

        Begin_Platform_Frame();
        Run_Frame();
        int left = g_Net_Frames_To_Run;
        while (left > 0 && !g_Net_Frames_To_Run.compare_exchange_weak(left, left - 1)) {
        }

        int wait = Get_Frame_Wait_Ms(g_Frame_Start_Ms, Period_After_Frame(), Get_Time_Ms(),
                                     g_Net_Mode == NET_MODE_DIRECTPLAY);
        if (wait > 0)
            Sleep_Ms(wait);
    }
    Leave_Device_Thread(g_Device);
    g_Game_Thread_State = GAME_THREAD_STOPPED;
}
