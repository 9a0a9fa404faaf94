// battle_standin.cpp -- stand-ins for the battle frame's steps until the battle core is built
#include "battle/battle.h"

#include <mutex>

constinit int g_Round_Phase = ROUND_INTRO;
constinit int g_Stage_Type = 0;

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

int Update_Battle()
{
    Note_Standin_Call("Update_Battle");
    return 1;
}
