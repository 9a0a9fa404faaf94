// battle_frame_bench.cpp -- one whole battle frame (logic and both fighters' poses) on the generated fighters, and
// headless matches through the shell's frame on the recording device, in frames per second
#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_local.h"
#include "movedata/movedata.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"
#include "shell/shell_local.h"
#include "support/battle_scene.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

#include "bench_setup.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <span>

namespace {

constexpr float STRIKE_DISTANCE = 450.0f;
constexpr int MATCH_FRAMES = 10000;

// Close in, then strike with a normal by a fixed rotation: a stand-in for
// the computer's choices, so that the frames hold hits, guards and rounds.
void Steer(int row, int frame)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    const Char_Work &o = g_Char_Work[static_cast<size_t>(1 - row)];
    if (g_Round_Phase != ROUND_FIGHT || (cw.state != STAND && cw.state != WALK && cw.state != SIT) || cw.busy_a != 0)
        return;
    if (std::fabs(o.pos_x - cw.pos_x) > STRIKE_DISTANCE) {
        const float dx = static_cast<float>(cw.facing) * cw.walk_speed;
        if (Move_Char_X(row, dx) == MOVE_FREE)
            cw.pos_x += dx;
        return;
    }
    constexpr int NORMALS[] = {S_ATT_1, D_ATT_1, S_ATT_1, D_ATT_2};
    Queue_Char_Action(row, NORMALS[(frame / 5 + row) % 4], BUTTON_LIGHT);
}

void Load_Fighters()
{
    Release_Char_Models();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[static_cast<size_t>(row)].char_id = row;
        g_Char_Work[static_cast<size_t>(row)].costume_state = -1;
        Load_Char_Models(row);
    }
}

// The battle frame alone: both generated fighters on the recording device,
// fighting; a decided round starts again at once.
void BM_Battle_Frame(benchmark::State &state)
{
    Scoped_Work_Dir dir;
    if (Copy_Demo_Data(dir.path()) != 1) {
        state.SkipWithError("no demo data");
        return;
    }
    Reset_Record_Gfx_Adapter();
    Set_Message_Box_Script("");
    g_Custom = {};
    g_Motion_Key = MOTION_KEY_FIRST;
    g_Image_Key = IMAGE_KEY_FIRST;
    g_D3d = Create_Record_Direct3D();
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device);
    Init_Move_Data();
    Init_Char_Tables();
    Set_Random_Seed(1);
    g_Game_Mode = GAME_MODE_VERSUS;
    g_Round_Count = 3;
    Load_Fighters();
    g_Scene = SCENE_BATTLE;
    Start_Battle();
    int frame = 0;
    for (auto _ : state) {
        if (g_Round_Phase != ROUND_FIGHT || g_Scene != SCENE_BATTLE) {
            state.PauseTiming();
            g_Scene = SCENE_BATTLE;
            for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS))
                cw.round_wins = 0;
            Init_Round();
            g_Round_Phase = ROUND_FIGHT;
            g_Ko_Timer = 0;
            state.ResumeTiming();
        }
        frame++;
        Steer(0, frame);
        Steer(1, frame);
        g_Hit_Stop = 0;
        Update_Battle();
        benchmark::DoNotOptimize(g_Char_Bone_Matrix[0][0]._41);
    }
    Release_Char_Models();
    g_Device->Release();
    g_Device = nullptr;
    g_D3d->Release();
    g_D3d = nullptr;
    g_Scene = SCENE_NONE;
}
BENCHMARK(BM_Battle_Frame);

// The arcade match the headless benchmarks play: MATCH_FRAMES frames
// through Run_Frame from the battle start, both rows with the computer and
// Steer; a finished match starts again from the battle start.
void Play_Match()
{
    Set_Random_Seed(1);
    g_Arcade_Stage = 1;
    g_Scene = SCENE_BATTLE_START;
    for (int frame = 0; frame < MATCH_FRAMES; frame++) {
        if (g_Scene != SCENE_BATTLE && g_Scene != SCENE_BATTLE_START)
            g_Scene = SCENE_BATTLE_START;
        Steer(0, frame);
        Steer(1, frame);
        Run_Frame();
    }
}

void Set_Up_Match()
{
    Init_Move_Data();
    Init_Char_Tables();
    g_Loop_Mode = 1;
    g_Draw_Frame = 1;
    g_Round_Count = 3;
    g_Game_Mode = GAME_MODE_ARCADE;
    g_Cpu_Control[0] = g_Cpu_Control[1] = 1;
}

void Close_Match()
{
    g_Scene = SCENE_NONE;
    Release_Input_Devices();
    Release_Test_Device();
    Test_Reset_Platform();
    Use_Virtual_Clock(0, 0);
    g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
}

// The demo data in dir, the game window and the input devices a match
// runs with. 0 (the benchmark skipped) without demo data.
int Open_Match(benchmark::State &state, const Scoped_Work_Dir &dir)
{
    if (Copy_Demo_Data(dir.path()) != 1) {
        state.SkipWithError("no demo data");
        return 0;
    }
    Open_Bench_Window();
    Init_Dx_Input();
    g_Motion_Key = MOTION_KEY_FIRST;
    g_Image_Key = IMAGE_KEY_FIRST;
    return 1;
}

// Whole matches while the benchmark runs, counted in frames per second.
void Time_Matches(benchmark::State &state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        Play_Match();
        frames += MATCH_FRAMES;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

/*
BM_Headless_Match

The frame a headless game runs, MATCH_FRAMES at a time: Run_Frame with the
input step, the controls, the battle frame and Draw_Battle with its HUD on
the recording device, under the demo data's graphics settings with the
start-up data, the fonts, fighters 5 and 19 and stage 0's mobs loaded.
With trace:1 the scene trace is on, as in a scripted run.
*/
void BM_Headless_Match(benchmark::State &state)
{
    Scoped_Work_Dir dir;
    if (!Open_Match(state, dir))
        return;
    Make_Bench_Record_Device();
    if (Load_Battle_Scene(BATTLE_SCENE_DEMO) != 1) {
        state.SkipWithError("the battle scene did not load");
        Release_Battle_Scene();
        Close_Match();
        return;
    }
    for (int height = 1; height < FONT_COUNT; height++)
        Create_Font(height);
    Set_Up_Match();
    const bool traced = state.range(0) == 1;
    if (traced) {
        Get_Platform_Env().scene_trace = dir.path() + "/scenes.txt";
        Open_Scene_Trace();
    }
    Time_Matches(state);
    Close_Scene_Trace();
    Get_Platform_Env().scene_trace.clear();
    Release_Battle_Scene();
    Close_Match();
}
BENCHMARK(BM_Headless_Match)->ArgName("trace")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

/*
BM_Headless_Match_Without_Assets

The same match with no start-up data and empty graphics settings: the
pictures, effects and stage are not loaded, so Draw_Battle finds next to
nothing to draw and the figure is close to the battle's logic with the
input step, the controls and the presentation tick.
*/
void BM_Headless_Match_Without_Assets(benchmark::State &state)
{
    Scoped_Work_Dir dir;
    if (!Open_Match(state, dir))
        return;
    Init_Dx_G();
    g_Custom = {};
    Set_Up_Match();
    Load_Fighters();
    Time_Matches(state);
    Release_Char_Models();
    Close_Match();
}
BENCHMARK(BM_Headless_Match_Without_Assets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
