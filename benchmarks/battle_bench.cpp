// battle_bench.cpp -- one kinematics frame of the battle (both fighters' flight, walking steps and facing), and
// one action frame of both fighters in a normal attack
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "render/render.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float WALK = 10.0f;

void Reset_Fighters()
{
    Set_Random_Seed(1);
    const Char_Round_Start start = {1000.0f, WALK, 50.0f, 0, 0};
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[row].char_id = 0;
        Reset_Char_Work_For_Battle(row);
        Reset_Char_Work_For_Round(row, start);
    }
    g_Camera_Span = CAMERA_SPAN_REST;
}

// Row 0 jumps forward over and over; row 1 walks toward it.
void Start_Jump()
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = JUMP;
    cw.air_kind = AIR_JUMP_FORWARD;
    cw.vel_y = 50.0f;
    cw.pos_x = -560.0f;
    g_Char_Work[1].pos_x = 560.0f;
}

void Walk_Forward(int row)
{
    Char_Work &cw = g_Char_Work[row];
    const float dx = std::sin(-cw.yaw) * cw.walk_speed;
    if (Move_Char_X_Basic(row, dx) == MOVE_FREE) {
        cw.pos_x += dx;
        cw.pos_z += std::cos(-cw.yaw) * cw.walk_speed;
    }
}

void BM_KinematicsFrame(benchmark::State &state)
{
    Init_Move_Data();
    Reset_Fighters();
    Start_Jump();
    for (auto _ : state) {
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Update_Jump(row);
            if (g_Char_Work[row].air_kind == AIR_STAND)
                Walk_Forward(row);
            Update_Facing(row);
        }
        if (g_Char_Work[0].air_kind <= AIR_STAND)
            Start_Jump();
        benchmark::DoNotOptimize(g_Char_Work[0].pos_x);
        benchmark::DoNotOptimize(g_Char_Work[1].pos_x);
    }
}
BENCHMARK(BM_KinematicsFrame);

// Both fighters run their light normal: clock, windows and recovery, and
// a fresh start (with its facing turn) whenever it ends.
void BM_ActionFrame(benchmark::State &state)
{
    Init_Move_Data();
    Reset_Fighters();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Set_Char_Action(row, S_ATT_1, BUTTON_LIGHT);
    for (auto _ : state) {
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Update_Char_Action(row);
            if (g_Char_Work[row].state != S_ATT_1)
                Set_Char_Action(row, S_ATT_1, BUTTON_LIGHT);
        }
        benchmark::DoNotOptimize(g_Char_Work[0].clock);
        benchmark::DoNotOptimize(g_Char_Work[1].clock);
    }
}
BENCHMARK(BM_ActionFrame);

}  // namespace
