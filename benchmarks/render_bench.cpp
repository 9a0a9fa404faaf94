// render_bench.cpp -- the render-state caches: a repeated set, a changed set, the per-frame resets
#include <benchmark/benchmark.h>

#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "bench_setup.h"

namespace {

// A recording device in g_Device for the length of one benchmark.
class Bench_Render_Device {
public:
    Bench_Render_Device()
    {
        Make_Bench_Record_Device();
        Invalidate_State_Caches();
    }
    ~Bench_Render_Device()
    {
        g_Device->Release();
        g_Device = nullptr;
        g_D3d->Release();
        g_D3d = nullptr;
    }
};

// The common case of the draw passes: the state already holds the value.
void BM_Set_Render_State_Cached_Same(benchmark::State &state)
{
    Bench_Render_Device device;
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    for (auto _ : state)
        benchmark::DoNotOptimize(Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE));
}
BENCHMARK(BM_Set_Render_State_Cached_Same);

// Every set changes the value and reaches the device.
void BM_Set_Render_State_Cached_Changed(benchmark::State &state)
{
    Bench_Render_Device device;
    uint32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Set_Render_State_Cached(GFX_RS_ALPHAREF, value));
        value ^= 1;
    }
}
BENCHMARK(BM_Set_Render_State_Cached_Changed);

// The same state set straight on the device, for comparison.
void BM_Set_Render_State_Direct(benchmark::State &state)
{
    Bench_Render_Device device;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_Device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_TRUE));
}
BENCHMARK(BM_Set_Render_State_Direct);

void BM_Set_Texture_Stage_State_Cached_Same(benchmark::State &state)
{
    Bench_Render_Device device;
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    for (auto _ : state)
        benchmark::DoNotOptimize(Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_MODULATE));
}
BENCHMARK(BM_Set_Texture_Stage_State_Cached_Same);

// Run at the start of every title and battle frame.
void BM_Invalidate_State_Caches(benchmark::State &state)
{
    for (auto _ : state) {
        Invalidate_State_Caches();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Invalidate_State_Caches);

// Run at the start of every win-screen frame.
void BM_Reset_Render_State_Cache(benchmark::State &state)
{
    Bench_Render_Device device;
    for (auto _ : state)
        Reset_Render_State_Cache();
}
BENCHMARK(BM_Reset_Render_State_Cache);

void BM_Set_View_State(benchmark::State &state)
{
    Bench_Render_Device device;
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    for (auto _ : state) {
        Invalidate_State_Caches();
        benchmark::DoNotOptimize(Set_View_State());
    }
}
BENCHMARK(BM_Set_View_State);

}  // namespace
