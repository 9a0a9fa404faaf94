// battle_globals.cpp -- battle words shared by several steps of the battle frame
#include "battle/battle.h"

constinit float g_Stage_Edge = 4000.0f;
constinit float g_Anim_Phase = 0.0f;
constinit int g_Round_Index = 0;
constinit int g_Ko_Timer = 0;
constinit float g_Balance_Meter = 0.0f;
constinit int g_Stage_Gimmick = 0;
