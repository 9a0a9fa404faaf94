// gl_skin_bench.cpp -- frames of one demo fighter at 640 x 480 on OpenGL: toon-shaded with its outline hull,
// its stencil shadow volume and the lit re-draws, on the stage floor
#include <benchmark/benchmark.h>

#include "gl_bench.h"
#include "platform/gl/gl_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/skin_scene.h"
#include "support/work_dir.h"

namespace {

constexpr int FIGHTER_CHAR = 19;

// Loads one fighter's scene, draws it once untimed, then times whole frames through Present and
// Finish_Gl_Device.
void BM_Gl_Frame_Fighter_Toon_Outline_Stencil_Shadow(benchmark::State &state)
{
    // Declared first so that it is destroyed last, after the scene and device that use the copied
    // data have been released.
    Scoped_Work_Dir dir;
    Gfx_Direct3D *d3d = Create_Gl_Direct3D();
    if (!d3d || !Copy_Demo_Data(dir.path())) {
        // Either half of the test may have failed, so d3d can still be null here.
        if (d3d)
            d3d->Release();
        state.SkipWithError("no OpenGL 3.3 core context or no demo data");
        return;
    }
    Gfx_Present_Params p = {};
    p.Windowed = 1;
    p.BackBufferWidth = GL_BENCH_WIDTH;
    p.BackBufferHeight = GL_BENCH_HEIGHT;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GFX_FMT_D24S8;
    p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
    // The device goes into the global g_Device because Draw_Skin_Scene is not handed one.
    if (Gfx_Failed(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Gl_Bench_Window, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                     &g_Device))) {
        d3d->Release();
        state.SkipWithError("no device");
        return;
    }
    // The global screen size has to match the back buffer and is set before the scene is loaded.
    g_Screen_Width = static_cast<float>(GL_BENCH_WIDTH);
    g_Screen_Height = static_cast<float>(GL_BENCH_HEIGHT);
    Skin_Scene scene = {};
    // A failed load doesn't return early: it falls through to the releases below, which is why the
    // scene starts zeroed.
    if (!Load_Skin_Scene(&scene, FIGHTER_CHAR)) {
        state.SkipWithError("the scene did not load");
    } else {
        auto frame = [&] {
            Draw_Skin_Scene(scene, true, true);
            g_Device->Present(nullptr, nullptr, nullptr, nullptr);
            Finish_Gl_Device(g_Device);
        };
        frame();   // uploads and program builds happen once, before timing
        for (auto _ : state)
            frame();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    // Release runs in reverse order of creation: scene, device, Direct3D object.
    Release_Skin_Scene(&scene);
    Release_Object(g_Device);
    d3d->Release();
}
BENCHMARK(BM_Gl_Frame_Fighter_Toon_Outline_Stencil_Shadow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
