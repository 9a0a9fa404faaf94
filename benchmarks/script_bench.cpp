// script_bench.cpp -- one script frame of a special for both fighters, through the action update and the
// dispatcher
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "moves/moves_script.h"
#include "render/render.h"
#include "shell/shell.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int BENCH_CHAR = 0;

// A special of the usual shape: a stepping wind-up, a strike with its
// window and an after-image each frame, a shot at the strike's end and a
// recovery back to STAND.
void Special_Body(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 10.0f);
        Run_Phase(s, 0.08f, 0.025f, 1.0f);
        Test_Window(s);
        break;
    case 1:
        Spawn_Trail(s);
        Step_Forward(s, 20.0f);
        if (Run_Phase(s, 0.05f, 0.03f, 2.0f)) {
            const Shot_Spec spec = {.size = 7.0f, .half_w = 350.0f, .half_h = 200.0f, .speed = 30.0f,
                                    .damage = 30.0f, .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 0,
                                    .hit_stop_ms = 100, .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.2f,
                                    .straight = 1, .durability = 1.0, .fade = 1.0f};
            Spawn_Shot(s, 0, s.me.pos_x + static_cast<float>(s.f) * 100.0f, 550.0f, s.me.pos_z, spec);
            s.me.attack_state = 0;
        }
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

int Special_Script(int row)
{
    return Run_Script(row, Special_Body);
}

void Reset_Fighters()
{
    Set_Random_Seed(1);
    const Char_Round_Start start = {1000.0f, 10.0f, 50.0f, 0, 0};
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[row].char_id = BENCH_CHAR;
        Reset_Char_Work_For_Battle(row);
        Reset_Char_Work_For_Round(row, start);
    }
    g_Camera_Span = CAMERA_SPAN_REST;
    Clear_Battle_Objects();
}

// Both fighters play the special over and over; a fighter that ended it
// starts it again from its place, its shot gone.
void BM_ScriptFrame(benchmark::State &state)
{
    Init_Move_Data();
    const auto saved = g_Char_Special_Route;
    g_Char_Special_Route[BENCH_CHAR] = {{Special_Script, 0}, {}};
    Reset_Fighters();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Set_Char_Action(row, SP_1, BUTTON_SPECIAL);
    int64_t script_frames = 0;
    for (auto _ : state) {
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            script_frames += g_Char_Work[row].state == SP_1;
            Update_Char_Action(row);
            if (g_Char_Work[row].state != SP_1) {
                g_Char_Work[row].pos_x = row == 0 ? -560.0f : 560.0f;
                g_Shot[static_cast<size_t>(row)][0].state = SHOT_FREE;   // the move waits for its shot
                Set_Char_Action(row, SP_1, BUTTON_SPECIAL);
            }
        }
        for (Obj_Work &t : g_Effect_Trail[0])
            t.active = 0;
        for (Obj_Work &t : g_Effect_Trail[1])
            t.active = 0;
        benchmark::DoNotOptimize(g_Char_Work[0].clock);
        benchmark::DoNotOptimize(g_Char_Work[1].clock);
    }
    g_Char_Special_Route = saved;
    // 2.0 when every update of both rows ran the script.
    state.counters["scripts_per_frame"] =
        benchmark::Counter(static_cast<double>(script_frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScriptFrame);

}  // namespace
