// battle_standin.cpp -- stand-ins for the battle frame's steps until the battle core is built
#include "battle/battle.h"

#include <mutex>

constinit int g_Round_Phase = ROUND_INTRO;
constinit int g_Cpu_Control[2] = {};
constinit int g_Stage_Type = 0;
constinit int g_Button1_Latch[2] = {};
constinit int g_Button2_Latch[2] = {};
constinit int g_Button3_Latch[2] = {};
constinit int g_Button4_Latch[2] = {};
constinit int g_Button5_Latch[2] = {};

namespace {

// The log stays short: a frame notes a handful of calls and tests take them
// every frame; a run that never takes them keeps only the latest.
constexpr size_t STANDIN_LOG_MAX = 4096;

constinit std::mutex s_log_lock;
std::string s_log;

}  // namespace

void Note_Standin_Call(const char *name)
{
    std::lock_guard<std::mutex> lock(s_log_lock);
    if (s_log.size() > STANDIN_LOG_MAX)
        s_log.clear();
    if (!s_log.empty())
        s_log += ' ';
    s_log += name;
}

std::string Take_Standin_Calls()
{
    std::lock_guard<std::mutex> lock(s_log_lock);
    std::string calls;
    calls.swap(s_log);
    return calls;
}

// The fight begins at once: there are no intro banners yet.
int Start_Battle()
{
    Note_Standin_Call("Start_Battle");
    g_Round_Phase = ROUND_FIGHT;
    g_Hit_Stop = 0;
    return 1;
}

// No window until the action state machine owns the clock windows.
bool Is_In_Cancel_Window(int)
{
    return false;
}

int Check_Mode_Input(int)
{
    Note_Standin_Call("Check_Mode_Input");
    return 1;
}

int Check_Button_Input(int)
{
    Note_Standin_Call("Check_Button_Input");
    return 1;
}

int Check_Intro_Input()
{
    Note_Standin_Call("Check_Intro_Input");
    return 1;
}

int Update_Cpu_Player(int row)
{
    Note_Standin_Call(row == 0 ? "Update_Cpu_Player(0)" : "Update_Cpu_Player(1)");
    return 0;
}

int Update_Battle()
{
    Note_Standin_Call("Update_Battle");
    return 1;
}
