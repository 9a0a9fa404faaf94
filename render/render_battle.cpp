// render_battle.cpp -- one battle frame as the battle left it: the clear, and the stage, mobs, fighters, shots
// and effects in their fixed order by the graphics options, then the glare and the HUD
#include "render/render_battle_local.h"

#include "anim/anim.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "core/core.h"

#include <algorithm>

namespace {

constexpr int LAYER_CHAR_A = 4;                  // characters with a second toon layer over the body
constexpr int LAYER_CHAR_B = 12;
constexpr double JOINT_MESH_ANGLE = 90.0;
constexpr uint32_t CLEAR_OPAQUE = 0xFF000000u;
constexpr std::array<float, 3> SPHERE_CLEAR = {255.0f, 0.0f, 0.0f};

// What the drawing decides once, after BeginScene.
struct Battle_Frame {
    bool stage_hidden;
    bool mobs_allowed;
    bool any_backdrop;    // a fighter's knock-out backdrop runs
    bool any_hit_react;
};

Battle_Frame Get_Battle_Frame()
{
    Battle_Frame f = {};
    f.any_backdrop = Any_Fighter(&Char_Work::super_backdrop);
    f.any_hit_react = Any_Fighter(&Char_Work::hit_react);
    f.stage_hidden = (Is_Sphere_Active() && !f.any_backdrop) || g_Custom.grey_clear == 1;
    f.mobs_allowed = !f.stage_hidden && !f.any_backdrop && !f.any_hit_react;
    return f;
}

bool Is_Shadow_Volume()
{
    return g_Custom.shadow_mode == SHADOW_VOLUME;
}

// The motion of the row's current action, which every pass draws.
Motion *Get_Row_Motion(int row)
{
    return Get_Set_Motion(Get_Drawn_Slot(row), g_Char_Work[static_cast<size_t>(row)].state);
}

uint32_t Get_Clear_Channel(float value)
{
    return static_cast<uint32_t>(static_cast<int>(value)) & 0xFFu;
}

/*
Clear_Battle_Frame

The stencil is cleared only when the depth buffer has stencil bits; a
device without a depth buffer gets its colour cleared alone.
*/
void Clear_Battle_Frame()
{
    const std::array<float, 3> saved = g_Clear_Color;
    if (Is_Sphere_Active())
        g_Clear_Color = SPHERE_CLEAR;
    const uint32_t colour = CLEAR_OPAQUE + (Get_Clear_Channel(g_Clear_Color[0]) << 16) +
                            (Get_Clear_Channel(g_Clear_Color[1]) << 8) + Get_Clear_Channel(g_Clear_Color[2]);
    g_Device->Clear(0, nullptr, Get_Frame_Clear_Flags(), colour, 1.0f, 0);
    if (Is_Shadow_Volume() && g_Stencil_Available)
        g_Device->Clear(0, nullptr, GFX_CLEAR_STENCIL, 0, 1.0f, 0);
    g_Clear_Color = saved;
}

Model_Work *Get_Stage_Model()
{
    return g_Stage_Type >= 0 && g_Stage_Type < STAGE_MAX ? g_Stage_Model[g_Stage_Type] : nullptr;
}

Skinned_Draw_Args Stage_Args(int slot)
{
    return {0, 1, 0.0f, 1.0f, slot, 0, nullptr};
}

void Draw_Stage_Body()
{
    Model_Work *stage = Get_Stage_Model();
    if (g_Custom.plain_stage == 1)
        Draw_Stage_Fixed(stage, Stage_Args(FX_TOON));
    else
        Draw_Stage_Toon(stage, Stage_Args(FX_TOON));
}

// The fighter entry points share one shape: each row with a motion set,
// its current motion, slot, clock, row and model.
template <typename Entry>
void For_Each_Fighter(Entry entry)
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const int slot = Get_Drawn_Slot(row);
        if (slot < 0)
            continue;
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        entry(Get_Set_Motion(slot, cw.state), slot, cw.clock, row, g_Model_Work[slot]);
    }
}

// Each active mob whose type has a motion and a model, posed at its clock.
template <typename Pass>
void For_Each_Mob(Pass pass)
{
    for (int i = 0; i < STAGE_MOB_MAX; i++) {
        const Stage_Mob &mob = g_Stage_Mob[static_cast<size_t>(i)];
        if (mob.active == 0 || mob.mob_type < 0 || mob.mob_type >= MOB_MAX)
            continue;
        Motion *motion = g_Mob_Motion[mob.mob_type];
        Model_Work *model = g_Mob_Model[mob.mob_type];
        if (!motion)
            continue;
        Char_Math_Obj(motion, i, mob.clock, i, model);
        pass(i, mob, motion, model);
    }
}

Skinned_Draw_Args Mob_Args(int mob, const Motion *motion, float edge_add, float divisor, int slot)
{
    return {mob, motion->bone_count, edge_add, divisor, slot, 0, motion->bone_matrix};
}

bool Are_Mobs_Drawn(const Battle_Frame &f)
{
    return f.mobs_allowed && g_Custom.stage_objects == 1;
}

// The mobs' own clocks run before the frame is drawn; here they are posed and drawn.
void Draw_Fighters_And_Mobs(const Battle_Frame &f)
{
    For_Each_Fighter(Char_DS);
    if (!Are_Mobs_Drawn(f))
        return;
    For_Each_Mob([](int i, const Stage_Mob &, Motion *motion, Model_Work *model) {
        Draw_Obj_Toon(model, Mob_Args(i, motion, 0.0f, 1.0f, FX_TOON));
    });
}

// Without shaders a fighter is a small mesh at each of its joints.
void Draw_Joint_Meshes()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Motion *motion = Get_Row_Motion(row);
        const int bones = motion ? std::min(motion->bone_count, BONE_MAX) : 0;
        for (int b = 0; b < bones; b++) {
            const Gfx_Vector3 joint = Get_Joint_Pos(row, b);
            Draw_Mesh_Slot(JOINT_MESH_ROW + row, joint.x, joint.y, joint.z, JOINT_MESH_SCALE, JOINT_MESH_SCALE,
                           JOINT_MESH_SCALE, JOINT_MESH_ANGLE, MESH_AXIS_X, TEXMODE_OWN, BLEND_ALPHA,
                           g_Default_Material);
        }
        if (bones > 0)
            g_Device->SetTexture(0, nullptr);
    }
}

void Draw_Shadow_Volumes(const Battle_Frame &f)
{
    For_Each_Fighter([](Motion *motion, int slot, float clock, int row, Model_Work *model) {
        if (model && model->shadow_mesh)
            Draw_Char_Shadow_Volume_Pass(motion, slot, clock, row, model);
    });
    if (Are_Mobs_Drawn(f))
        For_Each_Mob([](int i, const Stage_Mob &, Motion *motion, Model_Work *model) {
            if (model && model->shadow_mesh)
                Draw_Obj_Shadow_Volume(model, Mob_Args(i, motion, 0.0f, 1.0f, FX_SHADOW_VOLUME));
        });
    Model_Work *stage = Get_Stage_Model();
    if (!f.stage_hidden && stage && stage->shadow_mesh)
        Draw_Stage_Shadow_Volume(stage, Stage_Args(FX_SHADOW_VOLUME));
}

void Draw_Lit_Passes(const Battle_Frame &f)
{
    For_Each_Fighter(Draw_Char_Lit_Pass);
    if (Are_Mobs_Drawn(f))
        For_Each_Mob([](int i, const Stage_Mob &, Motion *motion, Model_Work *model) {
            Draw_Obj_Nomal(model, Mob_Args(i, motion, 0.0f, 1.0f, FX_SHADOW_VOLUME));
        });
    if (!f.stage_hidden)
        Draw_Stage_Nomal(Get_Stage_Model(), Stage_Args(FX_SHADOW_VOLUME));
}

void Draw_Outlines(const Battle_Frame &f)
{
    For_Each_Fighter(Draw_Char_Outline_Pass);
    if (!Are_Mobs_Drawn(f))
        return;
    For_Each_Mob([](int i, const Stage_Mob &mob, Motion *motion, Model_Work *model) {
        if (mob.no_outline == 0)
            Draw_Obj_Toon(model, Mob_Args(i, motion, OUTLINE_EDGE_ADD, OUTLINE_COLOUR_DIVISOR, FX_TOON));
    });
}

// Stencil shadows: the volumes count into the stencil, the lit re-draws
// shade what they cover, then the outlines go over both.
void Draw_Volume_Shadows(const Battle_Frame &f)
{
    Draw_Shadow_Volumes(f);
    Draw_Lit_Passes(f);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Draw_Outlines(f);
    if (!f.any_hit_react)
        Draw_Stage_Backdrop(BACKDROP_SECOND);
}

void Draw_Edge_Id(int row)
{
    const int slot = Get_Drawn_Slot(row);
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    Char_ED1(Get_Set_Motion(slot, cw.state), slot, cw.clock, row);
}

// The first half of the frame: the backdrop, the stage, the shadows and
// every skinned model.
void Draw_Models(const Battle_Frame &f)
{
    const bool shaders = g_Custom.no_shader == 0;
    Draw_Stage_Backdrop(BACKDROP_MAIN);
    if (g_Custom.shadow_mode == SHADOW_BLOB && shaders && !f.stage_hidden)
        Draw_Stage_Body();

    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    if (g_Custom.shadow_mode == SHADOW_BLOB && shaders)
        Draw_Blob_Shadows();
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    if (Is_Shadow_Volume() && shaders && g_Stencil_Available)
        g_Device->Clear(0, nullptr, GFX_CLEAR_STENCIL, 0, 1.0f, 0);
    Draw_Sphere_Shots();

    if (!shaders) {
        Draw_Joint_Meshes();
    } else if (g_Custom.shadow_mode == SHADOW_BLOB) {
        Draw_Fighters_And_Mobs(f);
    } else if (Is_Shadow_Volume()) {
        Draw_Fighters_And_Mobs(f);
        if (!f.stage_hidden)
            Draw_Stage_Body();
    }
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    if (Is_Shadow_Volume() && shaders)
        Draw_Volume_Shadows(f);
}

// The second half: shots, the second layers, ribbons and every effect.
void Draw_Shots_And_Effects()
{
    Draw_Char_9_Weapon();
    Draw_Shots();
    Draw_Smoke_Objects();
    if (Is_Shadow_Volume())
        Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
    if (g_Custom.edge_type == EDGE_POST)
        Draw_Edge_Composite();
    if (g_Custom.no_shader != 1) {
        Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
        For_Each_Fighter([](Motion *motion, int slot, float clock, int row, Model_Work *model) {
            const int id = g_Char_Work[static_cast<size_t>(row)].char_id;
            if (id == LAYER_CHAR_A || id == LAYER_CHAR_B)
                Char_AS(motion, slot, clock, row, model);
        });
        Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    }
    Draw_Swing_Ribbons();
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Draw_Landing_Dust();
    Advance_Effect_Pulse();
    Draw_Fighter_Effects();
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Draw_Effects();
    Draw_Beams();
}

}  // namespace

int Draw_Battle()
{
    Advance_Wave_Phase();
    if (!g_Device)
        return 1;
    Invalidate_State_Caches();
    if (g_Hit_Light_Off)
        g_Device->LightEnable(HIT_LIGHT, 0);
    Set_Battle_View();
    if (g_Custom.edge_type == EDGE_POST)
        Draw_Edge_Prepass(Draw_Edge_Id);
    const bool glare = g_Custom.glare == 1;
    if (glare)
        Begin_Glare_Target();
    Clear_Battle_Frame();
    g_Device->BeginScene();
    const Battle_Frame frame = Get_Battle_Frame();

    Draw_Models(frame);
    Draw_Shots_And_Effects();
    if (glare)
        Draw_Glare();

    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    g_Device->SetTexture(0, nullptr);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Draw_Battle_Hud();
    return 1;
}
