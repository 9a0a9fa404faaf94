// battle_globals.cpp -- battle words shared by several steps of the battle frame
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

constinit float g_Stage_Edge = 4000.0f;
constinit std::array<Stage_Mob, STAGE_MOB_MAX> g_Stage_Mob = {};   // the stage's background figures
constinit float g_Anim_Phase = 0.0f;
constinit int g_Round_Index = 0;
constinit int g_Hit_Light_Off = 0;

constinit std::array<int, FIGHTER_ROWS> g_Published_State = {};
// Until the first battle frame sets them: the frame's own starting odds.
constinit int g_Cpu_Guard_Mod = 10;
constinit int g_Cpu_Guard_Threshold = 1;
constexpr float g_Gauge_Divisor = 3.0f;
constinit int g_Frame_Cycle3 = 0;
constinit int g_Refill_Delay = 0;
constinit int g_Attack_Frames = 0;
