// battle_effects_bench.cpp -- the effect drawing of one battle frame with every effect table full, on the recording device
#include <benchmark/benchmark.h>

#include <cstring>

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "platform/gfx/mesh.h"
#include "platform/record/record_gfx.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "bench_setup.h"

namespace {

// Times the CPU side of drawing one frame of battle effects with the effect tables filled by hand
// instead of by play. A scoped device object puts the graphics objects into the program's globals,
// the fill functions write the fighter, effect and shot tables, and the timed loop runs the draw
// passes over them. The device has to exist before the first draw and until the draw count has
// been read. The tables are filled once per run, so whatever a pass changes in them carries into
// the next frame.
constexpr int EFFECT_MESH_ROWS[] = {0, 3, 4, 6, 15, 42, 43, 44, 45, 51, 52};
constexpr uint32_t BOARD_FACES = 2;

// A recording device with the effect meshes (two-face boards), a picture
// in every texture entry and the sprite, in the globals for one benchmark.
class Bench_Effect_Device {
public:
    Bench_Effect_Device()
    {
        // The device comes first, because the sprite, meshes and textures below are all created
        // from g_Device.
        Make_Bench_Record_Device();
        Create_Sprite(g_Device, &g_Sprite);
        for (int row : EFFECT_MESH_ROWS)
            Make_Board(row);
        // Each pointer is overwritten without a release, so the table must hold no live textures
        // on entry.
        for (Gfx_Texture *&t : g_Texture)
            g_Device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t);
        Invalidate_State_Caches();
    }
    // Releases in reverse dependency: the objects made from the device, then the device, then the
    // interface that created it.
    ~Bench_Effect_Device()
    {
        for (int row : EFFECT_MESH_ROWS)
            Release_Mesh_Slot(row);
        for (Gfx_Texture *&t : g_Texture)
            Release_Object(t);
        Release_Object(g_Sprite);
        Release_Object(g_Device);
        Release_Object(g_D3d);
    }

private:
    static void Make_Board(int row)
    {
        Mesh_Slot &slot = g_Mesh_Slot[static_cast<size_t>(row)];
        Create_Mesh_FVF(BOARD_FACES, 4, GFX_MESH_MANAGED, MESH_SLOT_FVF, g_Device, &slot.mesh);
        uint16_t *indices = nullptr;
        slot.mesh->LockIndexBuffer(0, reinterpret_cast<void **>(&indices));
        // Two triangles sharing the edge between vertices 1 and 2, so four vertices serve six
        // 16-bit indices.
        const uint16_t board[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(indices, board, sizeof board);
        slot.mesh->UnlockIndexBuffer();
        // One subset, attribute 0, covers faces 0 to 1 and vertices 0 to 3, which matches the
        // single material below.
        const Gfx_Attribute_Range range = {0, 0, BOARD_FACES, 0, 4};
        slot.mesh->SetAttributeTable(&range, 1);
        slot.material_count = 1;
        slot.materials = new Gfx_Material[1];
        slot.materials[0] = {{1.0f, 1.0f, 1.0f, 1.0f}, {}, {}, {}, 0};
        slot.textures = new Gfx_Texture *[1];
        slot.textures[0] = nullptr;
    }
};

Obj_Work Live_Effect(float scale)
{
    Obj_Work o = {};
    o.active = 1;
    o.state = 1;
    o.scale = scale;
    o.size = scale;
    return o;
}

void Fill_Fighter_Effects(int row)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    // Clears the whole record first, so a field not set below holds no value from an earlier
    // benchmark.
    cw = {};
    cw.facing = row == 0 ? 1 : -1;
    cw.pos_x = row == 0 ? -560.0f : 560.0f;
    cw.hit_mark_shown = 1;
    cw.hit_mark_kind = 2;
    cw.freeze = 11;
    cw.dash_ring_active = 1;
    cw.dash_ring_size = 3.0f;
    cw.arc_trace = 2.0f;
    cw.arc_trace_bone = 7;
    const int spark_kinds[] = {1, 2, 3, 4, 5, 6, 10, 11, 12};
    for (int i = 0; i < SPARK_SLOT_COUNT; i++) {
        // The nine kinds repeat along the slots: slot 8 gets 12 and a slot 9 would get 1 again.
        cw.spark_kind[static_cast<size_t>(i)] = spark_kinds[i % 9];
        cw.spark_scale[static_cast<size_t>(i)] = 1.5f;
    }
    for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++) {
        cw.hit_particle_kind[static_cast<size_t>(i)] = 1 + i % 2;
        cw.hit_particle_scale[static_cast<size_t>(i)] = 1.0f;
    }
    cw.flash_kind[0] = 1;
    cw.flash_scale[0] = 1.0f;
    for (Obj_Work &o : g_Particle[static_cast<size_t>(row)])
        o = Live_Effect(1.0f);
    for (Obj_Work &o : g_Effect_Trail[static_cast<size_t>(row)])
        o = Live_Effect(1.0f);
    for (Obj_Work &o : g_Mode_Aura[static_cast<size_t>(row)])
        o = Live_Effect(2.0f);
    for (Obj_Work &o : g_Aura_Particle[static_cast<size_t>(row)])
        o = Live_Effect(1.0f);
    g_Effect_Obj[static_cast<size_t>(row)][0] = Live_Effect(3.0f);
    g_Effect_Obj[static_cast<size_t>(row)][1] = Live_Effect(3.0f);
    g_Landing_Dust[static_cast<size_t>(row)] = Live_Effect(2.0f);
}

// Every shot record live, the kinds of both layers spread over the banks,
// with beams in slots 0 and 1.
void Fill_Shots()
{
    const int kinds[] = {0, 1, 2, 4, 10, 11, 13, 19, 21, 22, 23, 24, 29, OBJ_ALT_10};
    int n = 0;
    for (auto &bank : g_Shot) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            Obj_Work &s = bank[static_cast<size_t>(slot)];
            s = {};
            // n runs on across the banks, so the fifteenth shot is back at kind 0 and a bank
            // starts where the previous one stopped.
            s.kind = kinds[n++ % 14];
            s.state = SHOT_LIVE;
            s.fade = 1.0f;
            s.size = 2.0f;
            s.anim = 1.0f;
            s.dir = 1;
            s.beam = slot < 2;
            s.beam_start = 100;
            s.beam_half_width = 50;
        }
    }
}

void Fill_Effect_Tables()
{
    Fill_Fighter_Effects(0);
    Fill_Fighter_Effects(1);
    // Has to follow the fill of row 1, which resets the whole record including char_id.
    g_Char_Work[1].char_id = 12;
    Fill_Shots();
    g_Stage_Type = 0;
    g_Hit_Stop = 0;
}

// The effect drawing of Draw_Battle in its order, in one scene.
void Draw_Frame_Effects()
{
    g_Device->BeginScene();
    Invalidate_State_Caches();
    Advance_Wave_Phase();
    Draw_Stage_Backdrop(BACKDROP_MAIN);
    Draw_Blob_Shadows();
    Draw_Sphere_Shots();
    Draw_Char_9_Weapon();
    Draw_Shots();
    Draw_Smoke_Objects();
    Draw_Swing_Ribbons();
    Draw_Landing_Dust();
    Advance_Effect_Pulse();
    Draw_Fighter_Effects();
    Draw_Effects();
    Draw_Beams();
    g_Device->EndScene();
}

void BM_Draw_Battle_Effects_Full_Tables(benchmark::State &state)
{
    Bench_Effect_Device device;
    Fill_Effect_Tables();
    Set_Random_Seed(1);
    for (auto _ : state) {
        Draw_Frame_Effects();
        benchmark::ClobberMemory();
    }
    // The device's total covers every iteration, so it is divided by their number; 500 draws in 10
    // iterations give 50. The read needs the device still alive.
    state.counters["draws_per_frame"] =
        static_cast<double>(Get_Record_Device(g_Device)->Stats().draw_calls_total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Draw_Battle_Effects_Full_Tables)->Unit(benchmark::kMicrosecond);

}  // namespace
