// battle_control_bench.cpp -- one frame of the fighter controls: the human controls of row 0 and one computer decision of row 1
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_local.h"
#include "movedata/movedata.h"
#include "platform/clock.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "shell/shell_local.h"
#include "bench_setup.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr float BENCH_DISTANCE = 900.0f;   // middle range: the computer weighs its specials and normals

// The game window and the keyboard with a script that walks, taps and
// presses buttons on player 1; row 1 played by the computer at the hardest
// difficulty, so that it decides every frame.
struct Control_Bench {
    Control_Bench()
    {
        Open_Bench_Window();
        Init_Move_Data();
        g_Key_Up[0] = 17;
        g_Key_Down[0] = 31;
        g_Key_Left[0] = 30;
        g_Key_Right[0] = 32;
        g_Key_Light[0] = 36;
        g_Key_Strong[0] = 38;
        g_Key_Special[0] = 22;
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Difficulty = 3;
        g_Round_Phase = ROUND_FIGHT;
        g_Cpu_Control[0] = 0;
        g_Cpu_Control[1] = 1;
        Set_Random_Seed(1);
    }
    ~Control_Bench()
    {
        Stop_Input_Script();
        Release_Input_Devices();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
        g_Cpu_Control[1] = 0;
    }

    // Both rows back where a round starts them, standing and free.
    static void Reset_Rows()
    {
        const Char_Round_Start start = {1000.0f, 10.0f, 50.0f, 3, 0};
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            g_Char_Work[row] = Char_Work{};
            Reset_Char_Work_For_Battle(row);
            Reset_Char_Work_For_Round(row, start);
            Reset_Air_Actions(row);
        }
        g_Char_Work[1].pos_x = g_Char_Work[0].pos_x + BENCH_DISTANCE;
        g_Hit_Stop = 0;
    }

    void Start_Script()
    {
        std::string script;
        for (int i = 0; i < 200; i++)
            script += "key=D\n\nkey=D\nkey=D key=J\nkey=S key=L\nkey=A key=U\n";
        Start_Bench_Input(script);
    }
};

// The controls of one battle frame: both passes of the human control and
// the stances, and the computer's frame, from fresh rows each time so that
// every frame decides from the same kind of position.
void BM_Control_Frame(benchmark::State &state)
{
    Control_Bench bench;
    bench.Start_Script();
    for (auto _ : state) {
        state.PauseTiming();
        if (!Is_Input_Script_Running())
            bench.Start_Script();
        Begin_Platform_Frame();
        Control_Bench::Reset_Rows();
        state.ResumeTiming();
        Check_Mode_Input(0);
        Check_Button_Input(0);
        benchmark::DoNotOptimize(Update_Cpu_Player(1));
        Check_Button_Input(1);
        Check_Mode_Input(0);
    }
}
BENCHMARK(BM_Control_Frame);

// The computer's decision alone.
void BM_Cpu_Decision(benchmark::State &state)
{
    Control_Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        Control_Bench::Reset_Rows();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Update_Cpu_Player(1));
    }
}
BENCHMARK(BM_Cpu_Decision);

}  // namespace
