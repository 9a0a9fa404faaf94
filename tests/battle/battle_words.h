// battle_words.h -- the battle frame's own words besides the fighter rows, back at their start values
#pragma once

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "render/render.h"
#include "shell/shell.h"

/*
Reset_Battle_Words

What the battle frame reads and writes besides the two rows, as a fresh
run leaves it: the random numbers seeded, no shots or effects, the script
values empty, the frame counters, per-row frame words and button latches
at zero, the camera at rest.
*/
inline void Reset_Battle_Words()
{
    Set_Random_Seed(1);
    Reset_Table_Random();
    Clear_Battle_Objects();
    g_Char_Special_Statics = {};
    g_Hit_Stop = 0;
    g_Frame_Cycle3 = 0;
    g_Refill_Delay = 0;
    g_Attack_Frames = 0;
    g_Anim_Phase = 0.0f;
    g_Hit_Pos = {};
    g_Hit_Angle = 0.0f;
    g_Published_State = {};
    g_Run_Started = {};
    g_Footstep_Step = {};
    g_Rehit_Cycle = {};
    g_Hit2_Latch = {};
    g_Hit3_Latch = {};
    g_Rush_Frames = {};
    g_Camera_Span = CAMERA_SPAN_REST;
    g_Camera_Shake = 0;
    for (int p = 0; p < FIGHTER_ROWS; p++)
        g_Button1_Latch[p] = g_Button2_Latch[p] = g_Button3_Latch[p] = g_Button4_Latch[p] = g_Button5_Latch[p] = 0;
}
