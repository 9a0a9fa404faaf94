// render_effects.cpp -- the battle frame's shadows, sphere, weapon, smoke, dust and beams, and its phases
#include "render/render_battle_local.h"

#include <algorithm>

#include "anim/anim.h"
#include "battle/battle_view.h"
#include "platform/gfx/mesh.h"

constinit float g_Wave_Phase = 0.0f;
constinit float g_Effect_Pulse = EFFECT_PULSE_START;

namespace {

// Mesh rows and pictures of the start-up loader.
constexpr int ROW_SMOKE = 15;         // "X_Data\kemuri.x"
constexpr int ROW_WEAPON_9 = 6;       // "X_Data\Char_3_Wep.x"
constexpr int ROW_SPHERE = 43;        // "X_Data\Char_13_X_1.x"
constexpr int TEX_SHADOW = 1;
constexpr int TEX_DUST = 10;
constexpr int TEX_SPHERE = 106;

constexpr float EFFECT_PULSE_STEP = 0.25f;
constexpr float EFFECT_PULSE_TOP = 2.5f;
constexpr float EFFECT_PULSE_DROP = 1.5f;

// The blob shadow shrinks as its fighter rises and is gone at 2000.
constexpr float SHADOW_SCALE = 5.5f;
constexpr float SHADOW_SHRINK = 0.0005f;
constexpr float SHADOW_HEIGHT = 1.0f;   // just above the floor

constexpr float SPHERE_YAW = 90.0f;
constexpr float SPHERE_SPIN = 3.0f;     // turns three times as fast as the wave phase

constexpr int WEAPON_CHAR = 9;
constexpr double SMOKE_ANGLE = 180.0;
constexpr double DUST_ANGLE = -90.0;

// Beams: a band from beam_start out to BEAM_END along the beam's axis.
constexpr uint32_t BEAM_COLOR = 0xFFFFFFD4;
constexpr int BEAM_SLOTS = 2;           // slots 0 and 1 of each bank may be beams
constexpr uint32_t BEAM_ALPHA_REF = 128;

void Draw_Beam(int bank, const Obj_Work &s)
{
    g_Device->SetTexture(0, nullptr);
    const Gfx_Vector3 joint = Get_Joint_Pos(bank % FIGHTER_ROWS, s.origin_bone);
    Gfx_Matrix rotation, translation, world;
    Matrix_Rotation_Z(&rotation, s.angle);
    Matrix_Translation(&translation, joint.x, joint.y, joint.z);
    g_Device->SetTransform(GFX_TS_WORLD, Matrix_Multiply(&world, &rotation, &translation));
    g_Device->SetTexture(0, Get_Texture_Entry(s.beam_texture));
    g_Device->SetFVF(QUAD_VERTEX_FVF);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CCW);
    const float w = static_cast<float>(s.beam_start);
    const float l = static_cast<float>(s.beam_half_width);
    Quad_Vertex fan[4];
    Set_Quad_Vertex(&fan[0], w, -l, 0.0f, BEAM_COLOR, 1.0f, 1.0f);
    Set_Quad_Vertex(&fan[1], w, l, 0.0f, BEAM_COLOR, 1.0f, 0.0f);
    Set_Quad_Vertex(&fan[2], BEAM_END, l, 0.0f, BEAM_COLOR, 0.0f, 0.0f);
    Set_Quad_Vertex(&fan[3], BEAM_END, -l, 0.0f, BEAM_COLOR, 0.0f, 1.0f);
    g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, sizeof(Quad_Vertex));
}

}  // namespace

void Advance_Wave_Phase()
{
    g_Wave_Phase += WAVE_PHASE_STEP;
    if (g_Wave_Phase >= WAVE_PHASE_WRAP)
        g_Wave_Phase -= WAVE_PHASE_WRAP;
}

void Advance_Effect_Pulse()
{
    g_Effect_Pulse += EFFECT_PULSE_STEP;
    if (g_Effect_Pulse > EFFECT_PULSE_TOP)
        g_Effect_Pulse -= EFFECT_PULSE_DROP;
}

bool Is_Sphere_Active()
{
    for (const auto &bank : g_Shot) {
        const Obj_Work &s = bank[SPHERE_SLOT];
        if (s.kind == KIND_SPHERE && Is_Shot_Shown(s))
            return true;
    }
    return false;
}

void Draw_Blob_Shadows()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const float s = std::max(0.0f, SHADOW_SCALE * (1.0f - SHADOW_SHRINK * g_Char_Work[static_cast<size_t>(row)].pos_y));
        const Gfx_Vector3 root = Get_Joint_Pos(row, ROOT);
        Draw_Mesh_Slot(ROW_BOARD, root.x, SHADOW_HEIGHT, root.z, s, s, s, 0.0, MESH_AXIS_Y, TEX_SHADOW, BLEND_DARKEN,
                       g_Default_Material);
    }
}

/*
Draw_Sphere_Shots

Every kind-13 record sets clockwise culling, as the stage passes after it
expect; only slot 1 carries the sphere. It grows before it is drawn, and
it is drawn once more in the frame the knock-out backdrop ends; its growth
and end are the battle's.
*/
void Draw_Sphere_Shots()
{
    if (Is_Ko_Backdrop_Held())
        return;
    for (const auto &bank : g_Shot) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            const Obj_Work &s = bank[static_cast<size_t>(slot)];
            if (s.kind != KIND_SPHERE)
                continue;
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
            if (slot != SPHERE_SLOT || !Is_Shot_Shown(s))
                continue;
            const float yaw = SPHERE_YAW - SPHERE_SPIN * g_Wave_Phase * static_cast<float>(s.dir) / g_Deg_To_Rad;
            const float size = Get_Shown_Sphere_Size(s);
            Draw_Mesh_Slot_Ypr(ROW_SPHERE, s.pos_x, s.pos_y, s.pos_z, size, size, size, 0.0f, yaw, 0.0f, TEX_SPHERE,
                               BLEND_ALPHA);
        }
    }
}

// The weapon hangs from bone 21 while the body pass hides the hand's own copy.
void Draw_Char_9_Weapon()
{
    const Mesh_Slot *slot = Get_Mesh_Slot(ROW_WEAPON_9);
    if (!g_Device || !slot || !slot->mesh)
        return;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        if (g_Char_Work[static_cast<size_t>(row)].char_id != WEAPON_CHAR || !Is_In_Cancel_Window(row))
            continue;
        g_Device->SetTransform(GFX_TS_WORLD, &g_Bone21_Matrix[static_cast<size_t>(row)]);
        for (uint32_t i = 0; i < slot->material_count; i++) {
            g_Device->SetMaterial(&slot->materials[i]);
            g_Device->SetTexture(0, slot->textures ? slot->textures[i] : nullptr);
            slot->mesh->DrawSubset(i);
        }
        g_Device->SetTexture(0, nullptr);
    }
}

void Draw_Smoke_Objects()
{
    for (const auto &row : g_Effect_Obj) {
        for (int i = 0; i < SMOKE_RECORDS; i++) {
            const Obj_Work &o = row[static_cast<size_t>(i)];
            if (o.active != 1)
                continue;
            Draw_Mesh_Slot(ROW_SMOKE, o.pos_x, o.pos_y, o.pos_z, o.scale, o.scale, o.scale, SMOKE_ANGLE, MESH_AXIS_Y,
                           TEXMODE_OWN, BLEND_ADD, g_Default_Material);
        }
    }
}

// The dust stays where its fighter stands, on the floor; it grows before it is drawn.
void Draw_Landing_Dust()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Obj_Work &d = g_Landing_Dust[static_cast<size_t>(row)];
        if (d.active != 1)
            continue;
        const float a = Get_Shown_Dust_Scale(d);
        Draw_Mesh_Slot(ROW_BILLBOARD, g_Char_Work[static_cast<size_t>(row)].pos_x, 0.0f, 0.0f, a, a, a, DUST_ANGLE,
                       MESH_AXIS_X, TEX_DUST, BLEND_MODULATE_ALPHA, g_Default_Material);
    }
}

/*
Draw_Beams

A beam starts at a joint of its owner (bank b belongs to row b mod 2, so a
beam taken over by the other side still starts at its first owner) and
turns about z by its angle in radians.
*/
void Draw_Beams()
{
    if (!g_Device)
        return;
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    Set_Glow_Blend(BEAM_ALPHA_REF);
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        for (int slot = 0; slot < BEAM_SLOTS; slot++) {
            const Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
            if (s.beam == 1 && Is_Shot_Shown(s))
                Draw_Beam(bank, s);
        }
    }
}
