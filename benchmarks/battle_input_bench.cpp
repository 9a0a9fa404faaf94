// battle_input_bench.cpp -- the battle's input step and command recognition for both fighters, per frame
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_local.h"
#include "movedata/movedata.h"
#include "platform/clock.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "shell/shell.h"
#include "shell/shell_local.h"
#include "bench_setup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The game window, the keyboard and two scripted pads set up by
// Init_Dx_Input, both rows human and facing each other.
struct Input_Bench {
    Input_Bench()
    {
        Open_Bench_Window();
        g_Pad_Index[0] = 0;
        g_Pad_Index[1] = 1;
        g_Key_Down[0] = 31;
        g_Key_Right[0] = 32;
        g_Game_Mode = GAME_MODE_VERSUS;
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            g_Char_Work[row] = Char_Work{};
            g_Char_Work[row].facing = row == 0 ? 1 : -1;
            g_Cpu_Control[row] = 0;
        }
    }
    ~Input_Bench()
    {
        Stop_Input_Script();
        Release_Input_Devices();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }

    // A script that repeats half circles on the keys of player 1 and the
    // pad of player 2, so that the history moves every frame.
    void Start_Motions()
    {
        std::string script;
        for (int i = 0; i < 500; i++)
            script += "key=S pad2.y=1000\n"
                      "key=S key=D pad2.x=-1000 pad2.y=1000\n"
                      "key=D pad2.x=-1000\n"
                      "pad2.x=1000\n";
        script += "pads=2\n";
        Start_Bench_Input(script);
    }
};

// A whole input step: devices, both histories, both rows' flags, the throw
// escape and the back-press detector.
void BM_Update_Input(benchmark::State &state)
{
    Input_Bench bench;
    bench.Start_Motions();
    for (auto _ : state) {
        if (!Is_Input_Script_Running())
            bench.Start_Motions();
        Begin_Platform_Frame();
        benchmark::DoNotOptimize(Update_Input());
    }
}
BENCHMARK(BM_Update_Input);

// Recognition alone, for both rows: one with a full history whose newest
// entries match several motions, one whose history matches none, so that
// every pattern is compared to the end.
void BM_Check_Command_Input(benchmark::State &state)
{
    Input_Bench bench;
    g_Char_Work[0].dir_history = {6, 3, 2, 1, 4, 5, 6, 3, 2, 1, 4, 5, 6, 3, 2};
    g_Char_Work[1].dir_history = {8, 7, 8, 9, 8, 7, 8, 9, 8, 7, 8, 9, 8, 7, 8};
    for (auto _ : state) {
        for (int row = 0; row < FIGHTER_ROWS; row++)
            benchmark::DoNotOptimize(Check_Command_Input(row));
    }
}
BENCHMARK(BM_Check_Command_Input);

}  // namespace
