// battle_hit_bench.cpp -- the hit tests of one battle frame with every shot slot live
#include <benchmark/benchmark.h>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_local.h"
#include "platform/gfx/gfx_math.h"
#include "movedata/movedata.h"

namespace {

// Character 6 has the most body points: every test walks 31 joints.
constexpr int WIDE_CHAR = 6;
constexpr float SKY = 5000.0f;         // where the shots fly: above both fighters, out of every box

bool Is_Live(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_LIVE_2;
}

/*
Set_Up_Frame

Two fighters 4000 apart, each with a column of joints; row 0 bursts (its
box breaks every shot it overlaps, so it looks at all 40 opposing slots),
row 1 swings the shared S_ATT_4 at its chest. All 80 shots are live and
none touches anything, so no test stops early: slots 0 and 1 of the two
own banks are beams pointing up and away, the rest boxes in the sky.
*/
void Set_Up_Frame()
{
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    Clear_Battle_Objects();
    g_Char_Bone_Matrix = {};
    g_Char_Bone_Matrix_Prev = {};
    g_Round_Phase = ROUND_FIGHT;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.char_id = WIDE_CHAR;
        cw.obj_id = WIDE_CHAR;
        cw.pos_x = row == 0 ? -2000.0f : 2000.0f;
        cw.facing = row == 0 ? 1 : -1;
        cw.attack_state = 2;
        cw.attack_action = cw.state = row == 0 ? BURST : S_ATT_4;
        cw.clock = 1.95f;
        for (int j = 0; j < BONE_MAX; j++) {
            g_Char_Bone_Matrix[row][j]._41 = cw.pos_x + static_cast<float>(j % 5) * 20.0f;
            g_Char_Bone_Matrix[row][j]._42 = static_cast<float>(j) * 35.0f;
        }
        g_Char_Bone_Matrix_Prev[row] = g_Char_Bone_Matrix[row];
        g_Bone1_Offset_Matrix[row] = g_Char_Bone_Matrix[row][1];
    }
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            Obj_Work &s = g_Shot[bank][slot];
            s.state = SHOT_LIVE;
            s.dir = bank % 2 == 0 ? 1 : -1;
            s.pos_x = static_cast<float>(slot) * 100.0f - 1000.0f;
            s.pos_y = SKY;
            s.half_w = s.half_h = 100.0f;
            s.damage = 20.0f;
            if (bank < 2 && slot < 2) {
                s.beam = 1;
                s.origin_bone = 8;
                s.angle = bank == 0 ? PI * 0.75f : PI * 0.25f;
                s.beam_half_width = 200;
            }
        }
    }
}

// The hit tests of one frame in the frame's order: breaking shots, beam
// clashes, shots against bodies, attacks against slot 0, attacks against bodies.
int Run_Hit_Tests()
{
    int hits = 0;
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Check_Attack_Breaks_Shots(row);
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        const int target = 1 - bank % 2;
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            if (!Is_Live(g_Shot[bank][slot]))
                continue;
            for (int other : {target, target + 2})
                for (int j = 0; j < SHOT_SLOT_COUNT; j++)
                    if (Is_Live(g_Shot[other][j]))
                        hits += Check_Beam_Hit_Shot(bank, slot, other, j);
        }
    }
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++)
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++)
            hits += Check_Shot_Hit(bank, slot) || Check_Beam_Hit(bank, slot);
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        hits += Check_Attack_Hit_Shot(row, row);
        hits += Check_Attack_Hit_Shot(row, row + 2);
    }
    for (int row = 0; row < FIGHTER_ROWS; row++)
        hits += Check_Attack_Hit(row);
    return hits;
}

void BM_Hit_Tests_Full_Banks(benchmark::State &state)
{
    Init_Move_Data();
    Set_Up_Frame();
    if (Run_Hit_Tests() != 0) {
        state.SkipWithError("the frame's shots and boxes should touch nothing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Run_Hit_Tests());
    Set_Up_Frame();
    Clear_Battle_Objects();
    for (Char_Work &cw : g_Char_Work)
        cw = {};
}
BENCHMARK(BM_Hit_Tests_Full_Banks);

}  // namespace
