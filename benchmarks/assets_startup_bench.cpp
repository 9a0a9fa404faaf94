// assets_startup_bench.cpp -- Init_Data on the generated data set, and the load of one fighter's pack and model
#include "assets/assets.h"
#include "battle/battle_records.h"
#include "platform/clock.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

#include <benchmark/benchmark.h>


namespace {

// The demo data set in a temporary folder that becomes the working folder,
// a recording device and the sound system on the null device.
class Startup_Setup {
public:
    Startup_Setup()
    {
        ok_ = Copy_Demo_Data(dir_.path()) == 1;
        Use_Virtual_Clock(1, 0);
        g_Custom = {};
        g_Custom.texture_32bit = 1;
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        g_D3d = Create_Record_Direct3D();
        g_Present_Params = {};
        g_Present_Params.Windowed = 1;
        g_Present_Params.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        g_Present_Params.EnableAutoDepthStencil = 1;
        g_Present_Params.AutoDepthStencilFormat = GFX_FMT_D24S8;
        ok_ = ok_ && Gfx_Succeeded(g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING,
                                                       &g_Present_Params, &g_Device));
        ok_ = ok_ && g_Sound.Init_Dx_Audio();
    }
    bool ok() const { return ok_; }

private:
    Scoped_Work_Dir dir_;
    bool ok_ = false;
};

Startup_Setup &Setup()
{
    static Startup_Setup setup;
    return setup;
}

template <class Table>
void Release_Table(Table &objects)
{
    for (auto *&object : objects)
        Release_Object(object);
}

// The start-up loader as the game runs it once: ten stage packs and models,
// 27 meshes, 93 pictures, 60 character pictures, targets and the cube map,
// 56 sounds, the ramps and the effects. Each run replaces the last one's
// objects (the stage entries by the loader itself, the rest released here).
void BM_Init_Data(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    for (auto _ : state) {
        Init_Data();
        state.PauseTiming();
        for (int row = 0; row < MESH_SLOT_MAX; row++)
            Release_Mesh_Slot(row);
        Release_Table(g_Texture);
        Release_Table(g_Char_Picture);
        Release_Table(g_Char_Sel_Picture);
        Release_Table(g_Toon_Texture);
        Release_Table(g_Effect);
        Release_Object(g_Screen_Capture);
        Release_Object(g_Cube_Texture);
        Release_Object(g_White_Texture);
        Release_Object(g_Screen_Quad_Vb);
        Release_Object(g_Screen_Quad_Ib);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Init_Data)->Unit(benchmark::kMillisecond);

// One fighter as the select screen's loader thread reads it: the 61-motion
// pack and its model with the face picture and the palette.
void BM_Load_Char_Motion_Mot(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    for (auto _ : state) {
        Load_Char_Motion_Mot(9, "Obj_Data_Qv\\Obj_9\\Motion.mot", 0, false);
        state.PauseTiming();
        Delete_Model(g_Model_Work[0]);
        delete g_Motion_Set[0];
        g_Motion_Set[0] = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load_Char_Motion_Mot)->Unit(benchmark::kMillisecond);

}  // namespace
