// loaders_bench.cpp -- the start-up loader's pictures, meshes and effects read from the demo data set
#include "assets/assets.h"
#include "platform/gfx/effect.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// The demo data set, copied once into a temporary folder that becomes the
// working folder, and a recording device as g_Device.
class Loader_Setup {
public:
    // dir_ is constructed before this body runs, so the working folder already exists when the
    // data is copied into it. ok_ ends up true only if both the copy and the device creation
    // succeed.
    Loader_Setup()
    {
        ok_ = Copy_Demo_Data(dir_.path()) == 1;
        d3d_ = Create_Record_Direct3D();
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        // The && keeps CreateDevice from running after a failed copy; g_Device is then left as it
        // was, so a benchmark must test ok() before it loads anything.
        ok_ = ok_ && Gfx_Succeeded(
                         d3d_->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device));
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Custom = {};
    }
    bool ok() const { return ok_; }

private:
    Scoped_Work_Dir dir_;
    Gfx_Direct3D *d3d_ = nullptr;
    bool ok_ = false;
};

// Built on the first call and kept until the program exits, so the copy and the device are paid
// for once, ahead of the timed loops. A failed set-up is kept too: later callers see ok() false
// and skip.
Loader_Setup &Setup()
{
    static Loader_Setup setup;
    return setup;
}

// The texture table of the start-up loader (93 pictures, own sizes).
void BM_Load_Startup_Texture_Table(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    std::vector<Gfx_Texture *> textures(TEXTURE_COUNT, nullptr);
    for (auto _ : state) {
        // Rows land by their own index, not by their place in the table, so each index must be
        // below TEXTURE_COUNT; operator[] does not check it.
        for (const Startup_Texture &t : STARTUP_TEXTURES)
            Load_Texture(t.name, &textures[static_cast<size_t>(t.index)], 0, t.format, 0);
    }
    for (Gfx_Texture *t : textures) {
        if (t)
            t->Release();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(STARTUP_TEXTURES)));
}
BENCHMARK(BM_Load_Startup_Texture_Table)->Unit(benchmark::kMillisecond);

// The 30 character cards at 512 (A4R4G4B4, dithered) and the 30 select tiles.
void BM_Load_Char_Pictures(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    // Cards fill the first half and select tiles the second: with 30 characters, number 5 has its
    // card in slot 5 and its tile in slot 35.
    std::vector<Gfx_Texture *> textures(STARTUP_CHAR_PICTURES * 2, nullptr);
    g_Texture_Dither = 1;
    for (auto _ : state) {
        for (int i = 0; i < STARTUP_CHAR_PICTURES; i++) {
            char name[64];
            std::snprintf(name, sizeof(name), CHAR_PICTURE_NAME, i);
            Load_Texture(name, &textures[static_cast<size_t>(i)], 512, GFX_FMT_A4R4G4B4, 0);
            std::snprintf(name, sizeof(name), CHAR_SEL_PICTURE_NAME, i);
            Load_Texture(name, &textures[static_cast<size_t>(STARTUP_CHAR_PICTURES + i)], 0, GFX_FMT_A4R4G4B4, 0);
        }
    }
    // The flag is global, so it goes back to 0 before another benchmark in the same process loads
    // textures.
    g_Texture_Dither = 0;
    for (Gfx_Texture *t : textures) {
        if (t)
            t->Release();
    }
    state.SetItemsProcessed(state.iterations() * STARTUP_CHAR_PICTURES * 2);
}
BENCHMARK(BM_Load_Char_Pictures)->Unit(benchmark::kMillisecond);

// The 27 static mesh rows with their textures.
void BM_Load_Startup_Meshes(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    for (auto _ : state) {
        for (const Startup_Mesh &m : STARTUP_MESHES)
            Load_Mesh(m.bump, m.name, m.row);
    }
    // The loop above keeps no pointers, only row numbers, so the clean-up sweeps the whole slot
    // range.
    for (int row = 0; row < MESH_SLOT_MAX; row++)
        Release_Mesh_Slot(row);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(STARTUP_MESHES)));
}
BENCHMARK(BM_Load_Startup_Meshes)->Unit(benchmark::kMillisecond);

// The ten effect files.
void BM_Load_Effects(benchmark::State &state)
{
    if (!Setup().ok()) {
        state.SkipWithError("no demo data");
        return;
    }
    for (auto _ : state) {
        for (const Startup_Effect &e : STARTUP_EFFECTS)
            Load_Effect(e.name, e.slot);
    }
    // A reference to the pointer, so that the null below is written into g_Effect itself; a copy
    // would leave the global holding a released effect.
    for (Gfx_Effect *&e : g_Effect) {
        if (e)
            e->Release();
        e = nullptr;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(STARTUP_EFFECTS)));
}
BENCHMARK(BM_Load_Effects)->Unit(benchmark::kMillisecond);

}  // namespace
