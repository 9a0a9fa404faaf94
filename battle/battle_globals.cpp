// battle_globals.cpp -- battle words shared by several steps of the battle frame
#include "battle/battle.h"

constinit float g_Stage_Edge = 4000.0f;
constinit float g_Anim_Phase = 0.0f;
constinit int g_Frame_Cycle3 = 0;
constinit int g_Refill_Delay = 0;
constinit int g_Attack_Frames = 0;
