// battle_shots_bench.cpp -- moving a full shot table, and the battle state checksum
#include <benchmark/benchmark.h>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

constexpr float FAR_AWAY = 1.0e9f;
constexpr int REFILL_EVERY = 4096;

void Clear_All()
{
    for (Char_Work &cw : g_Char_Work)
        cw = {};
    Clear_Battle_Objects();
    g_Camera_Target = {};
    g_Char_Bone_Matrix = {};
}

Obj_Work Live_Shot(int kind)
{
    Obj_Work s = {};
    s.kind = kind;
    s.state = SHOT_LIVE;
    s.dir = 1;
    s.fade = 1.0f;
    s.durability = 1.0;
    return s;
}

/*
Fill_Shot_Table

All 80 shots live, of the kinds whose rules cost the most, and none that
leaves within a few thousand frames: a thrown weapon standing still in
slot 0 (a cosine and a sine a frame), a striking field in slot 1,
satellites flying back toward a joint a long way off in slots 3-5 (an
angle, a cosine and a sine), and standing explosions, which spin as
straight movers, everywhere else.
*/
void Fill_Shot_Table()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[row].facing = row == 0 ? 1 : -1;
        g_Char_Bone_Matrix[row][0]._41 = FAR_AWAY;
        g_Char_Bone_Matrix[row][0]._42 = FAR_AWAY;
    }
    for (auto &bank : g_Shot) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            Obj_Work s = Live_Shot(13);
            s.straight = 1;
            if (slot == 0) {
                s = Live_Shot(4);
                s.angle = 45.0f;
            } else if (slot == 1) {
                s = Live_Shot(0);
                s.durability = 1.0e12;
            } else if (slot >= 3 && slot <= 5) {
                s = Live_Shot(4);
                s.state = SHOT_RETURN;
            }
            bank[slot] = s;
        }
    }
}

void BM_Update_Shots_Full(benchmark::State &state)
{
    Clear_All();
    Fill_Shot_Table();
    int64_t frames = 0;
    for (auto _ : state) {
        Update_Shots();
        benchmark::DoNotOptimize(g_Shot[3][19]);
        if (++frames % REFILL_EVERY == 0) {
            state.PauseTiming();
            Fill_Shot_Table();
            state.ResumeTiming();
        }
    }
    Clear_All();
}
BENCHMARK(BM_Update_Shots_Full);

// What a replay pays per frame to compare its state.
void BM_Battle_State_Checksum(benchmark::State &state)
{
    Clear_All();
    Fill_Shot_Table();
    for (auto _ : state)
        benchmark::DoNotOptimize(Battle_State_Checksum());
    Clear_All();
}
BENCHMARK(BM_Battle_State_Checksum);

}  // namespace
