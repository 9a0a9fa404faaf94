// draw_battle_bench.cpp -- Draw_Battle alone (no battle logic) on the recording device: the headless game's
// drawing of a battle frame, two demo fighters on stage 0 with its mobs, under the demo and the stencil settings
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"
#include "support/battle_scene.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

namespace {

void BM_Draw_Battle_Record_Only(benchmark::State &state)
{
    Scoped_Work_Dir dir;
    if (!Copy_Demo_Data(dir.path())) {
        state.SkipWithError("no demo data");
        return;
    }
    Open_Bench_Window();
    Make_Bench_Record_Device();
    if (Load_Battle_Scene(static_cast<Battle_Scene_Set>(state.range(0))) != 1) {
        state.SkipWithError("the battle scene did not load");
    } else {
        for (auto _ : state)
            Draw_Battle();
    }
    Release_Battle_Scene();
    Release_Test_Device();
    Test_Reset_Platform();
    Use_Virtual_Clock(0, 0);
}
BENCHMARK(BM_Draw_Battle_Record_Only)
    ->ArgName("set")
    ->Arg(BATTLE_SCENE_DEMO)
    ->Arg(BATTLE_SCENE_STENCIL)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
