// render_shots.cpp -- the first layer of shot drawing: kinds 0, 1, 2, 4 and 29 right after the fighters
#include "render/render_battle_local.h"

namespace {

constexpr int ROW_WEAPON_4 = 42;      // "X_Data\Char4_Wep.x"
constexpr int ROW_WEAPON_2 = 44;      // "X_Data\C2_Wep.x"
constexpr int TEX_SHOT_0 = 66;        // "Gra\Eff_6.png"
constexpr int TEX_SHOT_1 = 70;        // "Gra\Eff_13.png"
constexpr int TEX_SHOT_0_RING = 76;   // "Gra\Eff_15.png"
constexpr int TEX_SHOT_29 = 96;       // "Gra\Eff_29_0.PNG"

constexpr float BILLBOARD_PITCH = 90.0f;   // the board faces the camera
constexpr float BILLBOARD_YAW = 90.0f;
constexpr float WEAPON_4_SCALE = 5.0f;
constexpr float WEAPON_2_SCALE = 5.0f;
constexpr float SHOT_29_SPREAD = 120.0f;   // the two small pictures above and below the big one
constexpr int WEAPON_4_FIRST = 3;
constexpr int WEAPON_4_LAST = 5;

/*
Draw_Billboard

The shot's picture on the board, scaled by its fade (which the vanish step
runs down after the frame), turned about y by yaw degrees.
*/
void Draw_Billboard(const Obj_Work &s, float y, float scale, float yaw, int texture, int blend)
{
    const float k = scale * s.fade;
    Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, s.pos_x, y, s.pos_z, k, k, k, BILLBOARD_PITCH, yaw, 0.0f, texture, blend);
}

float Spin_Yaw(const Obj_Work &s, float turns)
{
    return BILLBOARD_YAW + turns * Get_Phase_Degrees() * static_cast<float>(s.dir);
}

void Draw_Shot_0(int slot, const Obj_Work &s)
{
    if (slot == 0 && Is_Shot_Shown(s))
        Draw_Billboard(s, s.pos_y, 5.0f, Spin_Yaw(s, 1.0f), TEX_SHOT_0, MESH_BLEND_DARKEN_ADD);
    else if (slot == 1 && Is_Shot_Shown(s))
        Draw_Billboard(s, s.pos_y, 7.0f, Spin_Yaw(s, 5.0f), TEX_SHOT_0_RING, BLEND_ADD);
    // Every kind-0 record, drawn or not, leaves the alpha test off.
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, 0);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
}

void Draw_Shot_1(int slot, const Obj_Work &s)
{
    if (slot != 0)
        return;
    if (s.state == SHOT_LIVE)
        Draw_Billboard(s, s.pos_y, 5.0f, Spin_Yaw(s, 1.0f), TEX_SHOT_1, BLEND_MODULATE_ALPHA);
    else if (s.state == SHOT_VANISH)
        Draw_Billboard(s, s.pos_y, 5.0f, Spin_Yaw(s, 1.0f), TEX_SHOT_1, MESH_BLEND_DARKEN_ADD);
}

// The thrown weapon tumbles end over end toward where it flies; the battle
// spawns its trail records before the frame is drawn.
void Draw_Shot_2(int slot, const Obj_Work &s)
{
    if (slot != 0 || !Is_Shot_Shown(s))
        return;
    const float k = WEAPON_2_SCALE * s.fade;
    Draw_Mesh_Slot_Ypr(ROW_WEAPON_2, s.pos_x, s.pos_y, s.pos_z, k, k, k, 0.0f, -90.0f * static_cast<float>(s.dir),
                       5.0f * Get_Phase_Degrees(), TEXMODE_OWN, BLEND_ALPHA);
}

// The weapon keeps its size whatever its fade; it spins about z by its own angle.
void Draw_Shot_4(int slot, const Obj_Work &s)
{
    if (slot < WEAPON_4_FIRST || slot > WEAPON_4_LAST || s.state == SHOT_FREE)
        return;
    Draw_Mesh_Slot(ROW_WEAPON_4, s.pos_x, s.pos_y, s.pos_z, WEAPON_4_SCALE, WEAPON_4_SCALE, WEAPON_4_SCALE, s.spin,
                   MESH_AXIS_Z, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

void Draw_Shot_29(int slot, const Obj_Work &s)
{
    if (slot == 0 && Is_Shot_Shown(s)) {
        Draw_Billboard(s, s.pos_y, 4.0f, Spin_Yaw(s, 6.0f), TEX_SHOT_29, MESH_BLEND_DARKEN_ADD);
        return;
    }
    if (slot != 1 || !Is_Shot_Shown(s))
        return;
    Draw_Billboard(s, s.pos_y, 7.0f, Spin_Yaw(s, 12.0f), TEX_SHOT_29, MESH_BLEND_DARKEN_ADD);
    if (s.state != SHOT_LIVE)
        return;
    Draw_Billboard(s, s.pos_y + SHOT_29_SPREAD, 4.0f, Spin_Yaw(s, -8.0f), TEX_SHOT_29, MESH_BLEND_DARKEN_ADD);
    Draw_Billboard(s, s.pos_y - SHOT_29_SPREAD, 4.0f, Spin_Yaw(s, -8.0f), TEX_SHOT_29, MESH_BLEND_DARKEN_ADD);
}

}  // namespace

/*
Draw_Shots

Each record of a kind this layer knows turns culling off first, whatever
its slot and state, so the routine leaves culling as the last such record
set it.
*/
void Draw_Shots()
{
    if (!g_Device)
        return;
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    for (const auto &bank : g_Shot) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            const Obj_Work &s = bank[static_cast<size_t>(slot)];
            if (s.kind != 0 && s.kind != 1 && s.kind != 2 && s.kind != 4 && s.kind != 29)
                continue;
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
            switch (s.kind) {
            case 0:
                Draw_Shot_0(slot, s);
                break;
            case 1:
                Draw_Shot_1(slot, s);
                break;
            case 2:
                Draw_Shot_2(slot, s);
                break;
            case 4:
                Draw_Shot_4(slot, s);
                break;
            default:
                Draw_Shot_29(slot, s);
                break;
            }
        }
    }
}
