// shell_frame_bench.cpp -- the shell's own cost per frame: input polling, the frame step and a pass of the loop
#include "battle/battle.h"
#include "platform/clock.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"
#include "shell/shell_local.h"
#include "support/work_dir.h"
#include "bench_setup.h"

#include <benchmark/benchmark.h>

namespace {

// The game window with its own procedure, the keyboard and two pads set up
// by Init_Dx_Input, the stand-in device, and the virtual clock, in a
// scratch folder (making the device writes "Log.txt" there).
struct Shell_Bench {
    Scoped_Work_Dir dir;

    Shell_Bench()
    {
        Open_Bench_Window();
        Test_Attach_Pads(2);
        g_Pad_Index[0] = 0;
        g_Pad_Index[1] = 1;
        g_Key_Left[0] = 30;
        g_Key_Right[0] = 32;
        Init_Dx_Input();
        Init_Dx_G();
        g_Loop_Mode = 1;
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Scene = SCENE_BATTLE_START;
        Run_Frame();
    }
    ~Shell_Bench()
    {
        g_Scene = SCENE_NONE;
        Release_Input_Devices();
        Release_Test_Device();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }
};

// What every input step of a scene does first: both devices polled, both sticks read.
void BM_Poll_Input_And_Sticks(benchmark::State &state)
{
    Shell_Bench bench;
    Test_Press_Scan_Code(30);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Poll_Input());
        Read_Held_Directions(0);
        Read_Held_Directions(1);
        benchmark::DoNotOptimize(g_Stick_Dir);
    }
}
BENCHMARK(BM_Poll_Input_And_Sticks);

// One battle frame as the frame step runs it, with the stand-in battle steps.
void BM_Run_Frame_Battle(benchmark::State &state)
{
    Shell_Bench bench;
    for (auto _ : state) {
        Run_Frame();
    }
}
BENCHMARK(BM_Run_Frame_Battle);

// One pass of the loop that runs a due frame (the window's timer messages included).
void BM_Step_Frame_Loop_Due_Frame(benchmark::State &state)
{
    Shell_Bench bench;
    int64_t frames = 0;
    for (auto _ : state) {
        Advance_Virtual_Clock(16);
        while (Step_Frame_Loop() != LOOP_FRAME) {
        }
        frames++;
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_Step_Frame_Loop_Due_Frame);

// A function key through the window procedure (F12 at its limit: no change after the first).
void BM_Handle_Function_Key(benchmark::State &state)
{
    Shell_Bench bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(Handle_Window_Message(g_Main_Window, WM_KEYDOWN, VK_F12, 0));
}
BENCHMARK(BM_Handle_Function_Key);

}  // namespace
