// skin_bench.cpp -- one demo fighter through every skinned pass a battle frame with stencil shadows runs
// (recording device: the program's side of the passes, parameters and state caches, without pixels)
#include <benchmark/benchmark.h>

#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/skin_scene.h"
#include "support/work_dir.h"

namespace {

constexpr int FIGHTER_CHAR = 19;   // costume parts, alpha tests and edge groups of its own

void BM_Fighter_Skinned_Passes(benchmark::State &state)
{
    Scoped_Work_Dir dir;
    Gfx_Direct3D *d3d = Create_Record_Direct3D();
    Gfx_Present_Params p = {};
    p.Windowed = 1;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = GFX_FMT_D24S8;
    if (!Copy_Demo_Data(dir.path()) ||
        Gfx_Failed(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device))) {
        d3d->Release();
        state.SkipWithError("no demo data or device");
        return;
    }
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    Skin_Scene scene = {};
    if (!Load_Skin_Scene(&scene, FIGHTER_CHAR)) {
        state.SkipWithError("the scene did not load");
    } else {
        for (auto _ : state) {
            g_Device->BeginScene();
            Invalidate_State_Caches();
            Char_DS(scene.motion, 0, 0.0f, 0, scene.fighter);
            Draw_Char_Shadow_Volume_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
            Draw_Char_Lit_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
            Draw_Char_Outline_Pass(scene.motion, 0, 0.0f, 0, scene.fighter);
            g_Device->EndScene();
        }
        state.counters["materials"] = scene.fighter->material_count;
    }
    Release_Skin_Scene(&scene);
    Release_Object(g_Device);
    d3d->Release();
}
BENCHMARK(BM_Fighter_Skinned_Passes)->Unit(benchmark::kMicrosecond);

}  // namespace
