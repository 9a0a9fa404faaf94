// render_battle_values.cpp -- values of the battle core that the drawing reads, defined here until the battle owns them
#include "render/render.h"

constinit float g_Stage_Edge = 4000.0f;
constinit float g_Anim_Phase = 0.0f;
constinit int g_Round_Index = 0;
