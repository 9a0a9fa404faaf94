// gl_battle_bench.cpp -- whole battle frames (the presentation steps around Draw_Battle, HUD and present) at
// 640 x 480 on OpenGL with the demo data: two fighters on stage 0 with its mobs, under the demo settings and
// under the stencil settings
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "battle/battle_view.h"
#include "gl_bench.h"
#include "platform/gl/gl_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/battle_scene.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

namespace {

// One frame is one repetition, so the statistics below are over frame
// times: the median and the 99th percentile against the 16.7 ms period,
// for the whole frame (real time) and for the main thread's CPU time.
constexpr int FRAMES = 600;

double Percentile(const std::vector<double> &v, double p)
{
    if (v.empty())
        return 0.0;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5));
    return sorted[at];
}

// The device and the loaded scene live across the repetitions of one set;
// the last set's objects go with the process (its window is gone by then).
struct Battle_Bench_Scene {
    Scoped_Work_Dir dir;
    Gfx_Direct3D *d3d = nullptr;
    int set = -1;
    bool ok = false;

    void Close()
    {
        if (g_Device)
            Release_Battle_Scene();
        Release_Object(g_Device);
        if (d3d)
            d3d->Release();
        d3d = nullptr;
        set = -1;
        ok = false;
    }

    bool Open(int wanted)
    {
        if (set == wanted)
            return ok;
        Close();
        set = wanted;
        d3d = Create_Gl_Direct3D();
        if (!d3d || !Copy_Demo_Data(dir.path()))
            return false;
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.BackBufferWidth = GL_BENCH_WIDTH;
        p.BackBufferHeight = GL_BENCH_HEIGHT;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = GFX_FMT_D24S8;
        p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
        if (Gfx_Failed(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Gl_Bench_Window, GFX_CREATE_HARDWARE_VERTEXPROCESSING,
                                         &p, &g_Device)))
            return false;
        ok = Load_Battle_Scene(static_cast<Battle_Scene_Set>(wanted)) == 1;
        if (ok) {
            Draw_Battle();   // uploads and program builds happen once, before timing
            Finish_Gl_Device(g_Device);
        }
        return ok;
    }
};

// CPU time of the calling thread in milliseconds: the main thread's share
// of a frame, without llvmpipe's rasterising threads.
double Thread_Cpu_Ms()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

Battle_Bench_Scene &Scene()
{
    static Battle_Bench_Scene scene;
    return scene;
}

void BM_Gl_Battle_Frame(benchmark::State &state)
{
    if (!Scene().Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no OpenGL 3.3 core context, no demo data or the scene did not load");
        return;
    }
    double main_ms = 0.0;
    for (auto _ : state) {
        const double start = Thread_Cpu_Ms();
        Present_Battle_Frame(Draw_Battle);
        Finish_Gl_Device(g_Device);
        main_ms += Thread_Cpu_Ms() - start;
    }
    // Per repetition (one frame), so its median and p99 come with the frame's.
    state.counters["main_thread_ms"] = main_ms;
}
BENCHMARK(BM_Gl_Battle_Frame)
    ->ArgName("set")
    ->Arg(BATTLE_SCENE_DEMO)
    ->Arg(BATTLE_SCENE_STENCIL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(FRAMES)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", [](const std::vector<double> &v) { return Percentile(v, 0.99); })
    ->ComputeStatistics("max", [](const std::vector<double> &v) { return Percentile(v, 1.0); });

}  // namespace
