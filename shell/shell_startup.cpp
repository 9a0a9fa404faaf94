// shell_startup.cpp -- the program entry: start-up in its fixed order, the frame loop, and shutdown
#include "shell/shell.h"
#include "shell/shell_local.h"

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "net/net.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/file.h"
#include "platform/gfx/device.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "sound/sound.h"
#include "moves/moves.h"

namespace {

constexpr int TIMER_PERIOD_MS = 1;
constexpr int LOADER_WAIT_MS = 16;
constexpr int NET_KEY_DELAY_DOWN = 209;   // Page Down
constexpr int NET_KEY_SPARE = 201;        // Page Up
constexpr int START_ROUND_COUNT = 3;
constexpr int START_SKILL_COUNT = 5;

constexpr const char *NET_QUESTION[2][2] = {
    // client, server
    {"｢Winsock & クライアント｣でネット接続します", "｢Winsock & サーバー｣でネット接続します"},
    {"｢DirectPlay & クライアント｣でネット接続します", "｢DirectPlay & サーバー｣でネット接続します"},
};

// The window rectangle of the configured resolution, centred on the desktop
// (at a negative offset when the desktop is smaller).
Window_Rect Centred_Window_Rect()
{
    Window_Rect r{};
    r.left = static_cast<int>((Get_System_Metrics(SM_CXSCREEN) - g_Screen_Width) * 0.5f);
    r.top = static_cast<int>((Get_System_Metrics(SM_CYSCREEN) - g_Screen_Height) * 0.5f);
    r.right = static_cast<int>(r.left + g_Screen_Width);
    r.bottom = static_cast<int>(r.top + g_Screen_Height);
    return r;
}

void Place_Window(Window_Rect r, int show_cmd)
{
    Adjust_Window_Rect(&r, WS_POPUP, 0);
    Move_Window(g_Main_Window, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
    Show_Window(g_Main_Window, show_cmd);
    Update_Window(g_Main_Window);
}

int Ask_Network_Start()
{
    if ((g_Net_Mode != NET_MODE_WINSOCK && g_Net_Mode != NET_MODE_DIRECTPLAY) || g_Palette_Mode == 1)
        return 1;
    const char *text = NET_QUESTION[g_Net_Mode - 1][g_Net_Is_Server == 1 ? 1 : 0];
    return Message_Box(nullptr, text, "", MB_YESNO | MB_TOPMOST) != IDNO;
}

// 0 when the player cancelled.
int Ask_Screen_Mode()
{
    if (g_Palette_Mode == 1) {
        g_Display_Mode = DISPLAY_WINDOWED;
        return 1;
    }
    int answer = Message_Box(nullptr, START_QUESTION_TEXT, START_QUESTION_CAPTION, MB_YESNOCANCEL | MB_TOPMOST);
    if (answer == IDYES)
        g_Display_Mode = DISPLAY_FULLSCREEN;
    else if (answer == IDNO)
        g_Display_Mode = DISPLAY_WINDOWED;
    else if (answer == IDCANCEL)
        return 0;
    return 1;
}

int Create_Main_Window(Instance_Handle instance)
{
    const char *title = WINDOW_TITLE;
    uint32_t style = WS_POPUP;
    if (g_Palette_Mode == 1) {
        title = PALETTE_WINDOW_TITLE;
        style = g_Display_Mode == DISPLAY_WINDOWED ? WS_OVERLAPPEDWINDOW : WS_POPUP;
    }
    g_Main_Window = Create_Window_Ex(0, WINDOW_CLASS_NAME, title, style, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    return g_Main_Window != nullptr;
}

// The IME composition window goes to the bottom strip of the virtual screen.
void Place_Ime_Window()
{
    Imm_Context context = Imm_Get_Context(g_Main_Window);
    Imm_Set_Composition_Window(context, 0, static_cast<int>(IME_WINDOW_Y * g_Scale_Y));
    Imm_Release_Context(g_Main_Window, context);
}

/*
Run_Network_Loop

Network play: the frames run on the game thread and this thread only
handles messages. The device goes with the frames and comes back once the
game thread has ended, before shutdown releases it here.
*/
int Run_Network_Loop()
{
    static constinit int s_thread_ids = 0;
    Leave_Device_Thread(g_Device);
    g_Thread_Handle = new std::thread(Run_Game_Thread, nullptr);
    g_Game_Thread_Id = ++s_thread_ids;
    Window_Message msg{};
    for (;;) {
        if (Get_Message(&msg, nullptr, 0, 0) <= 0)
            break;
        Translate_Message(&msg);
        Dispatch_Message(&msg);
        if (g_Quit_Request != 1)
            continue;
        if (!g_Thread_Handle || !Is_Window(g_Main_Window))
            break;
        // The session ended the game (a lost peer, a refused message, a
        // server that could not host): it closes as the window's close
        // would, and the loop ends on the WM_QUIT that follows.
        Stop_Game_Thread();
        g_Scene = SCENE_NONE;
        Destroy_Window(g_Main_Window);
    }
    if (g_Thread_Handle)
        Stop_Game_Thread();
    Enter_Device_Thread(g_Device);
    return static_cast<int>(msg.wparam);
}

void Shut_Down()
{
    // A preview still loading finishes before anything it uses is released.
    while (g_Loader_Busy.load(std::memory_order_acquire) != 0)
        Sleep_Ms(LOADER_WAIT_MS);
    Join_Motion_Loader();
    Write_Debug_Log("M_Loop_End\n");
    if (g_Quit_Request == 1)
        Post_Message(g_Main_Window, WM_CLOSE, 0, 0);
    if (g_Palette_Mode == 1)
        Destroy_Window(g_Palette_Dialog);
    End_Timer_Period(TIMER_PERIOD_MS);
    g_Sound.Release_Dx_Audio();
    // Nothing to uninitialise here; the tag keeps the trace of the shutdown whole.
    Write_Debug_Log("CoUninit\n");
    Release_All();
    Save_Pass();
    Close_Scene_Trace();
}

}  // namespace

void Init_Master_Volume_Copy()
{
    g_Master_Volume_Saved = g_Master_Volume;
}

/*
WinMain

Every early exit before the frame loop returns 0 and writes nothing: no
settings file is saved on those paths. The trace file is emptied at every
start, so its last tag tells where a run stopped.
*/
int WinMain(Instance_Handle instance, Instance_Handle, const char *, int show_cmd)
{
    Init_Char_Scripts();
    Init_Master_Volume_Copy();
    Load_Pass();
    g_Instance = instance;
    // The palette changer is a mode of the same program, chosen at start.
    if (Get_Platform_Env().palette)
        g_Palette_Mode = 1;
    // A second copy shares the working folder, so it must find the running
    // copy before it opens (and empties) the trace file the running copy
    // is still writing. Start-up forces network play off below, so the
    // check is the one the network-off path makes.
    if (Find_Running_Copy(WINDOW_CLASS_NAME))
        return 0;
    if (g_Debug_Log_On == 1)
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
    // Emptied now, so that a start that fails leaves its own trace, not the last run's.
    Open_Scene_Trace();

    Write_Debug_Log("Start\n");
    Write_Debug_Log("Net_Load\n");
    Load_Net_Custom();
    // Network play is off as delivered; QUILLANE_NET=1 keeps what the file asks for.
    if (!Get_Platform_Env().net)
        g_Net_Mode = NET_MODE_OFF;

    // There is no component runtime to start on this platform; the tag stays
    // so that traces read the same everywhere.
    Write_Debug_Log("Com_Load\n");

    if (!Ask_Network_Start())
        return 0;

    Window_Class wc{};
    wc.size = sizeof wc;
    wc.style = CS_CLASSDC;
    wc.proc = Handle_Window_Message;
    wc.instance = instance;
    wc.cursor = IDC_ARROW;
    wc.class_name = WINDOW_CLASS_NAME;

    Write_Debug_Log("Option_Load\n");
    g_Round_Count = START_ROUND_COUNT;
    g_Round_Count_Saved = START_ROUND_COUNT;
    g_Skill_Count = START_SKILL_COUNT;
    if (g_Net_Mode == NET_MODE_OFF)
        Load_Option();
    if (!Load_Custom())
        return 0;

    if (!Register_Class_Ex(&wc))
        return 0;
    if (!Ask_Screen_Mode())
        return 0;
    if (!Create_Main_Window(instance))
        return 0;
    Window_Rect rect = Centred_Window_Rect();
    Place_Window(rect, show_cmd);

    Write_Debug_Log("Pad_Load\n");
    Load_Pad_Config();
    Load_Keyboard_Config();

    Write_Debug_Log("Init_Dx_Input\n");
    Init_Dx_Input();

    if (!Init_Dx_G()) {
        Release_All();
        return 0;
    }
    if (g_Display_Mode == DISPLAY_WINDOWED) {
        Place_Window(rect, show_cmd);
        Set_Window_Long(g_Main_Window, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
        Set_Window_Pos(g_Main_Window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }

    Set_View_State();
    for (int height = 1; height < FONT_COUNT; height++)
        Create_Font(height);

    g_Net_Key_Delay_Down = NET_KEY_DELAY_DOWN;
    g_Net_Key_Spare = NET_KEY_SPARE;

    Write_Debug_Log("Init_Dx_Audio\n");
    g_Sound.Init_Dx_Audio();

    Write_Debug_Log("Init_Data\n");
    Set_Start_Fighters();
    Init_Data();

    Place_Ime_Window();
    Begin_Timer_Period(TIMER_PERIOD_MS);

    Write_Debug_Log("M_Loop_Start\n");
    if (g_Net_Mode >= NET_MODE_WINSOCK)
        g_Loop_Mode = 0;

    Seed_Random();
    Reset_Table_Random();

    if (g_Palette_Mode == 1)
        g_Scene = SCENE_PALETTE;

    int result = 0;
    if (g_Loop_Mode == 0) {
        result = Run_Network_Loop();
    } else {
        while (Step_Frame_Loop() != LOOP_QUIT) {
        }
        result = static_cast<int>(Get_Last_Message_Param());
    }

    Shut_Down();
    return result;
}
