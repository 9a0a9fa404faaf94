// shell_window.cpp -- the window procedure: activation, closing, the function keys and the chat line
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "net/net.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "sound/sound.h"

#include <algorithm>

namespace {

constexpr uintptr_t WINDOW_TIMER_ID = 1;
constexpr int CLOSE_POLL_MS = 100;   // the close handshake with the game thread
constexpr int KEY_PALETTE_LIGHT = 'L';

/*
Handle_Activate

A fullscreen game becomes windowed on every change of activation. While a
scene is loading the switch is held back for Run_Frame to make once the
load is over: the load clears its flag on the thread that runs the frames,
which may be this very thread inside a message box of the loader, so
waiting for it here could wait for ever. In network play the frames run on
the game thread, which owns the device: the switch is left to it as well.
*/
void Handle_Activate(uintptr_t wparam)
{
    if (g_Display_Mode == DISPLAY_FULLSCREEN && g_Scene != SCENE_NONE) {
        if (g_Loading_Busy == 1 || g_Loop_Mode == 0)
            g_Screen_Switch_Pending = 1;
        else
            Toggle_Screen_Mode();
    }
    g_App_Active = High_Word(wparam) == 0 ? 1 : 0;
    if (g_Display_Mode == DISPLAY_WINDOWED && g_Keyboard_Device) {
        if (wparam != 0)
            g_Keyboard_Device->Acquire();
        else
            g_Keyboard_Device->Unacquire();
    }
}

}  // namespace

/*
Stop_Game_Thread

The close handshake: the thread is asked to stop (unless it stopped by
itself already) and waited for, and only then this machine's session is
closed, so that nothing uses the session while it goes. The network
thread's waits end as soon as the stop is asked.
*/
void Stop_Game_Thread()
{
    int run = GAME_THREAD_RUN;
    g_Game_Thread_State.compare_exchange_strong(run, GAME_THREAD_STOP);
    while (g_Game_Thread_State != GAME_THREAD_STOPPED)
        Sleep_Ms(CLOSE_POLL_MS);
    if (g_Net_Mode == NET_MODE_DIRECTPLAY)
        Net_Close_Session();
    if (g_Thread_Handle) {
        if (g_Thread_Handle->joinable())
            g_Thread_Handle->join();
        delete g_Thread_Handle;
        g_Thread_Handle = nullptr;
    }
}

namespace {

void Handle_Close(Window_Handle window)
{
    if (g_Net_Mode == NET_MODE_DIRECTPLAY && g_Net_Close_Allowed == 0)
        return;
    if (g_Loop_Mode == 0)
        Stop_Game_Thread();
    g_Scene = SCENE_NONE;
    Destroy_Window(window);
}

// F1: back to the title; the next frame runs the title's set-up.
void Reset_To_Title()
{
    g_Scene = SCENE_RESET;
    g_Char_Work[0].char_id = 0;
    g_Char_Work[1].char_id = 1;
    g_Pre_Battle_Entered = 0;
    g_Char_Work[0].hit_react = 0;
    g_Char_Work[1].hit_react = 0;
    for (int *latch : {g_Menu_Up_Latch, g_Menu_Down_Latch, g_Menu_Left_Latch, g_Menu_Right_Latch, g_Button1_Latch,
                       g_Button2_Latch, g_Button3_Latch, g_Button4_Latch})
        latch[0] = latch[1] = 0;
}

void Change_Master_Volume(float step)
{
    g_Master_Volume = std::clamp(g_Master_Volume + step, 0.0f, MASTER_VOLUME_MAX);
    g_Master_Volume_Saved = g_Master_Volume;
    g_Sound.Set_Play_Volume(g_Master_Volume);
    g_Volume_Popup_Timer = VOLUME_POPUP_FRAMES;
    g_Sound.Set_Bgm_Volume(0, g_Master_Volume);
    g_Sound.Set_Se_Volume(g_Master_Volume);
}

void Handle_Key_Down(Window_Handle window, int vk)
{
    switch (vk) {
    case VK_ESCAPE:
        if (!Is_Pre_Battle_Locked() && g_Loading_Busy != 1)
            Post_Message(window, WM_CLOSE, 0, 0);
        break;
    case VK_F1:
        if (g_Palette_Mode != 1 && g_Net_Mode == NET_MODE_OFF && !Is_Pre_Battle_Locked() && g_Loading_Busy != 1 &&
            g_Pause != -1)
            Reset_To_Title();
        break;
    case VK_F2:
        if (g_Palette_Mode != 1)
            g_Dummy_Mode = g_Dummy_Mode + 1 >= DUMMY_MODE_COUNT ? 0 : g_Dummy_Mode + 1;
        break;
    case VK_F7:
        Change_Master_Volume(-MASTER_VOLUME_STEP);
        break;
    case VK_F8:
        Change_Master_Volume(MASTER_VOLUME_STEP);
        break;
    case VK_F11:
        g_Brightness = std::max(g_Brightness - 1, BRIGHTNESS_MIN);
        break;
    case VK_F12:
        g_Brightness = std::min(g_Brightness + 1, BRIGHTNESS_MAX);
        break;
    default:
        break;
    }
}

void Handle_Key_Up(int vk)
{
    if (vk == VK_F5)
        g_Debug_Display = -g_Debug_Display;
    else if (vk == KEY_PALETTE_LIGHT && g_Palette_Mode == 1)
        g_Palette_Light_Preset = (g_Palette_Light_Preset + 1) % PALETTE_LIGHT_PRESETS;
}

/*
Take_Chat_Line

The input method's result becomes the own chat line, cut to the line's
capacity. A length the input method cannot give (negative) is an empty line.
*/
void Take_Chat_Line(Window_Handle window)
{
    if (g_Net_Mode < NET_MODE_WINSOCK)
        return;
    if (!Is_Pre_Battle_Locked() && g_Loading_Busy != 1 && g_Screen_Toggle_Busy != 1)
        return;
    Imm_Context context = Imm_Get_Context(window);
    long length = Imm_Get_Composition_String(context, GCS_RESULTSTR, nullptr, 0);
    long copied = 0;
    {
        // The network thread sends the line and the overlay draws it.
        std::lock_guard<std::mutex> hold(g_Chat_Lock);
        if (length > 0) {
            unsigned room = static_cast<unsigned>(std::min<long>(length, NET_CHAT_SIZE - 1));
            copied = Imm_Get_Composition_String(context, GCS_RESULTSTR, g_Chat_Out, room);
        }
        g_Chat_Out[std::clamp<long>(copied, 0, NET_CHAT_SIZE - 1)] = '\0';
    }
    Imm_Release_Context(window, context);
    g_Chat_Out_Timer = CHAT_OUT_TIMER_FRAMES;
    g_Net_Chat_Pending = 1;
}

}  // namespace

int Is_Pre_Battle_Locked()
{
    return g_Scene == SCENE_PRE_BATTLE && g_Team_Mode == 0;
}

intptr_t Handle_Window_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    switch (msg) {
    case WM_CREATE:
        g_Timer_Id = static_cast<int>(Set_Timer(window, WINDOW_TIMER_ID, 0, nullptr));
        return 0;
    case WM_DESTROY:
        Kill_Timer(window, static_cast<uintptr_t>(g_Timer_Id));
        Post_Quit_Message(0);
        return 0;
    case WM_ACTIVATE:
        Handle_Activate(wparam);
        return 0;
    case WM_CLOSE:
        Handle_Close(window);
        return 0;
    case WM_KEYDOWN:
        Handle_Key_Down(window, static_cast<int>(wparam));
        return 0;
    case WM_KEYUP:
        Handle_Key_Up(static_cast<int>(wparam));
        return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_NOTIFY:
        return 0;
    case WM_IME_ENDCOMPOSITION:
        Take_Chat_Line(window);
        return 0;
    default:
        return Def_Window_Proc(window, msg, wparam, lparam);
    }
}
