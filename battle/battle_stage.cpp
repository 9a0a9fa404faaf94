// battle_stage.cpp -- the stage's background figures
#include "battle/battle.h"

constinit std::array<Stage_Mob, STAGE_MOB_MAX> g_Stage_Mob = {};
