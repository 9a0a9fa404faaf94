// battle_fixture.h -- a cleared battle: fighters, objects, mobs, camera, joints, settings and random seed
#pragma once

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "render/render.h"
#include "shell/shell.h"

namespace battle_test {

inline void Set_Joint0(int row, float x, float y)
{
    g_Char_Bone_Matrix[row][0]._41 = x;
    g_Char_Bone_Matrix[row][0]._42 = y;
}

inline void Clear_Battle_State()
{
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    Clear_Battle_Objects();
    g_Stage_Mob = {};
    g_Camera_Target = {};
    g_Char_Bone_Matrix = {};
    g_Char_Bone_Matrix_Prev = {};
    g_Bone1_Offset_Matrix = {};
    g_Anim_Phase = 0.0f;
    g_Hit_Stop = 0;
    g_Stage_Type = 0;
    g_Published_State = {};
    g_Cpu_Guard_Mod = 10;
    g_Cpu_Guard_Threshold = 1;
    g_Hit_Pos = {};
    g_Hit_Angle = 0.0f;
    g_Round_Phase = ROUND_FIGHT;
    g_Ko_Timer = 0;
    g_Balance_Meter = 0.0f;
    g_Round_Banner_Alpha = 0.0f;
    g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    g_Ko_Banner_Frames = 0;
    g_Ko_Banner_Grow = 0.0f;
    Set_Random_Seed(1);
}

// Two fighters facing each other at -560 and +560, joint 0 at hip height,
// camera at x 0, every table empty. Rows 2 and 3 carry values no rule may
// read: a rule that takes a bank's row instead of its owner shows at once.
inline void Reset_Battle_State()
{
    Clear_Battle_State();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.pos_x = row == 0 ? -560.0f : 560.0f;
        cw.facing = row == 0 ? 1 : -1;
        cw.obj_id = 4;
        Set_Joint0(row, cw.pos_x, 500.0f);
    }
    for (int row = FIGHTER_ROWS; row < 4; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.pos_x = 99999.0f;
        cw.pos_y = 99999.0f;
        cw.facing = 7;
        cw.obj_id = 77;
        cw.shot_stock = 500;
    }
}

// Keeps the settings the battle's presentation reads, and gives them back.
class Battle_Test : public testing::Test {
protected:
    void SetUp() override
    {
        saved_custom = g_Custom;
        g_Custom = {};
        g_Custom.stage_objects = 1;
        Reset_Battle_State();
    }

    void TearDown() override
    {
        g_Custom = saved_custom;
        Clear_Battle_State();
    }

    Custom_Settings saved_custom = {};
};

}  // namespace battle_test
