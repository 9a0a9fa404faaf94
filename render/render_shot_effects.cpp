// render_shot_effects.cpp -- the second layer of shot drawing: glows, rings, waves and growing blasts late in the frame
#include "render/render_battle_local.h"

#include <cmath>

#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "battle/battle_view.h"

constinit std::array<int, SHOT_BANK_COUNT> g_Shot_Flame_Frame = {};

namespace {

constexpr int ROW_WHIRLWIND = 45;     // "X_Data\Tatumaki.x"
constexpr int TEX_WAVE = 43;          // "Gra\Picture2.png"
constexpr int TEX_SLASH = 67;         // "Gra\Eff_12.png"
constexpr int TEX_GLOW = 70;          // "Gra\Eff_13.png"
constexpr int TEX_WAVE_2 = 87;        // "Gra\Picture2_1.png"
constexpr int TEX_SHOT_4 = 88;        // "Gra\Char_4.png"
constexpr int TEX_BLAST = 89;         // "Gra\Eff_13_0.png"
constexpr int TEX_CHAR_EFF = 90;      // "Gra\Char_Eff_0.png"
constexpr int TEX_RING = 92;          // "Gra\Eff_21.png"
constexpr int TEX_FLAME_HIGH = 93;    // "Gra\fire_3.PNG"
constexpr int TEX_FLAME_LOW = 94;     // "Gra\fire_4.PNG"

constexpr float ORBIT_RADIUS = 500.0f;
constexpr int FLAME_FLICKER_TOP = 8;
constexpr int FLAME_LOW_FRAMES = 4;   // the low flame shows while the counter is 4 or less
constexpr float SLASH_BACK = 150.0f;
constexpr float SLASH_REACH = 100.0f;
constexpr float PILLAR_HEIGHT = 1000.0f;
constexpr float PILLAR_JITTER = 0.05f;

struct Shot_Draw {
    const Obj_Work &s;
    float a;      // fade
    float d;      // direction
};

// A picture on the board at the shot with all three turns given.
void Draw_Picture(const Obj_Work &s, float sx, float sy, float sz, float pitch, float yaw, float roll, int texture,
                  int blend)
{
    Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, s.pos_x, s.pos_y, s.pos_z, sx, sy, sz, pitch, yaw, roll, texture, blend);
}

void Draw_Picture(const Obj_Work &s, float scale, float pitch, float yaw, float roll, int texture, int blend)
{
    Draw_Picture(s, scale, scale, scale, pitch, yaw, roll, texture, blend);
}

// Facing the way the shot flies, with a random roll.
void Draw_Jitter_Picture(const Shot_Draw &d, float scale, int texture, int blend)
{
    const float roll = static_cast<float>(Draw_Random(RANDOM_TURN));
    Draw_Picture(d.s, scale * d.a, 0.0f, (d.d + 1.0f) * 90.0f, roll, texture, blend);
}

// Four small glows circling the big one, two in each of two planes.
void Draw_Orbit(const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    const float k = 3.0f * d.a;
    const float theta = 3.0f * Get_Phase_Degrees();
    for (float turn : {0.0f, 180.0f}) {
        const float t = (theta + turn) * DEG_TO_RAD;
        Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, s.pos_x + ORBIT_RADIUS * std::sin(t), s.pos_y + ORBIT_RADIUS * std::cos(t),
                           s.pos_z + ORBIT_RADIUS * std::cos(t), k, k, k, 0.0f, 0.0f, 0.0f, TEX_GLOW,
                           BLEND_MODULATE_ALPHA);
    }
    for (float turn : {0.0f, 180.0f}) {
        const float t = (theta + turn) * DEG_TO_RAD;
        Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, s.pos_x + ORBIT_RADIUS * std::cos(t), s.pos_y + ORBIT_RADIUS * std::cos(t),
                           s.pos_z + ORBIT_RADIUS * std::sin(t), k, k, k, 0.0f, 0.0f, 0.0f, TEX_GLOW,
                           BLEND_MODULATE_ALPHA);
    }
}

// Kind 1: record 0 a glowing ball with a dark rim, record 1 a turning star
// of five pictures with four glows circling it while live.
void Draw_Kind_1(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if (slot == 0) {
        if (s.state == SHOT_LIVE) {
            const float roll = static_cast<float>(Draw_Random(RANDOM_TURN));
            const float yaw = (d.d + 1.0f) * 90.0f;
            Draw_Picture(s, 5.0f * d.a, 0.0f, yaw, roll, TEX_GLOW, BLEND_DARKEN);
            Draw_Picture(s, 5.0f * d.a, 0.0f, yaw, roll, TEX_GLOW, BLEND_MODULATE_ALPHA);
            Draw_Picture(s, 5.0f * d.a, 0.0f, yaw, roll, TEX_GLOW, BLEND_MODULATE_ALPHA);
        } else if (s.state == SHOT_VANISH) {
            Draw_Jitter_Picture(d, 5.0f, TEX_GLOW, MESH_BLEND_DARKEN_ADD);
        }
        return;
    }
    if (slot != 1 || !Is_Shot_Shown(s))
        return;
    const float k = 7.0f * d.a;
    const float spin = 5.0f * Get_Phase_Degrees() * d.d;
    Draw_Picture(s, k, 0.0f, 90.0f + spin, 0.0f, TEX_GLOW, BLEND_DARKEN);
    Draw_Picture(s, k, 0.0f, 90.0f + spin, 0.0f, TEX_GLOW, BLEND_MODULATE_ALPHA);
    Draw_Picture(s, k, 0.0f, spin, 0.0f, TEX_GLOW, BLEND_MODULATE_ALPHA);
    Draw_Picture(s, k, spin, 0.0f, 0.0f, TEX_GLOW, BLEND_MODULATE_ALPHA);
    Draw_Picture(s, k, 0.0f, 0.0f, spin, TEX_GLOW, BLEND_MODULATE_ALPHA);
    if (s.state == SHOT_LIVE)
        Draw_Orbit(d);
}

// Kind 4's slash shrinks from where it was thrown (the battle shrinks it and
// sets its box after the frame); records 0 and 1 are its knives.
void Draw_Kind_4(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if (slot <= 1) {
        if (Is_Shot_Shown(s))
            Draw_Jitter_Picture(d, 1.5f, TEX_SHOT_4, BLEND_ALPHA);
        return;
    }
    if (slot != 2 || s.state == SHOT_FREE)
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Draw_Mesh_Slot(ROW_BILLBOARD, s.pos_x - SLASH_BACK * d.d + SLASH_REACH * d.d * s.size, s.pos_y + 1.0f, s.pos_z,
                   s.size, s.size, s.size, 90.0 - 90.0 * d.d, MESH_AXIS_Y, TEX_SLASH, BLEND_ADD, g_Default_Material);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

void Draw_Kind_11(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if ((slot == 0 || slot == 1) && Is_Shot_Shown(s)) {
        Draw_Jitter_Picture(d, 3.5f, slot == 0 ? TEX_WAVE : TEX_WAVE_2, BLEND_ALPHA);
    } else if (slot == 2 && s.state == SHOT_LIVE) {
        Draw_Jitter_Picture(d, 3.5f, TEX_WAVE, BLEND_ALPHA);
        Draw_Jitter_Picture(d, 3.5f, TEX_WAVE_2, BLEND_ALPHA);
    } else if (slot == 2 && s.state == SHOT_VANISH) {
        Draw_Jitter_Picture(d, 3.5f, TEX_WAVE_2, BLEND_ALPHA);
        Draw_Jitter_Picture(d, 3.5f, TEX_WAVE, BLEND_ALPHA);
    }
}

// The blast of record 0 and the spinning blasts of records 6-19: wide and
// flat as they grow (the battle grows them after the frame and frees them at
// their end size).
void Draw_Kind_13(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if ((slot != 0 && slot < 6) || !Is_Shot_Shown(s) || !(s.size > 0.0f))
        return;
    const float roll = slot == 0 ? 0.0f : s.spin;
    Draw_Picture(s, 5.0f * s.size, 5.0f / s.size, 5.0f, 0.0f, (d.d + 1.0f) * 90.0f, roll, TEX_BLAST, BLEND_ALPHA);
}

// Rings about x (records 0 and 3) and about y (records 1 and 4); their
// growth and end belong to the shot update and the battle's ageing.
void Draw_Kind_21(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    const bool about_x = slot == 0 || slot == 3;
    const bool about_y = slot == 1 || slot == 4;
    if ((!about_x && !about_y) || !Is_Shot_Shown(s))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Draw_Mesh_Slot(ROW_BOARD, s.pos_x, s.pos_y, s.pos_z, s.size, s.size, s.size, about_x ? 90.0 : 90.0 - 90.0 * d.d,
                   about_x ? MESH_AXIS_X : MESH_AXIS_Y, TEX_RING, BLEND_ADD, g_Default_Material);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// Every kind-23 record of the bank, in any state, moves the bank's flicker.
void Draw_Kind_23(int bank, int slot, const Shot_Draw &d)
{
    int &flicker = g_Shot_Flame_Frame[static_cast<size_t>(bank)];
    flicker += 1;
    if (flicker > FLAME_FLICKER_TOP)
        flicker = 0;
    if (slot != 0 || !Is_Shot_Shown(d.s))
        return;
    const int texture = flicker <= FLAME_LOW_FRAMES ? TEX_FLAME_LOW : TEX_FLAME_HIGH;
    Draw_Picture(d.s, 3.5f * d.a, 0.0f, 90.0f - 90.0f * d.d, 0.0f, texture, BLEND_ADD);
}

// A pillar whose width wavers; it is not freed here when it vanishes.
void Draw_Kind_24(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if (slot != 0 || !Is_Shot_Shown(s))
        return;
    const float w = s.anim + PILLAR_JITTER * static_cast<float>(Draw_Random(50));
    Draw_Picture(s, w, PILLAR_HEIGHT, s.anim, 0.0f, (d.d + 1.0f) * 90.0f, 0.0f, TEX_WAVE, BLEND_ALPHA);
}

// Each picture draws its height's jitter before its width's.
void Draw_Kind_102(int slot, const Shot_Draw &d)
{
    const Obj_Work &s = d.s;
    if (slot != 0)
        return;
    const float yaw = 90.0f * d.d - 90.0f;
    if (s.state == SHOT_LIVE) {
        for (int blend : {BLEND_DARKEN, BLEND_MODULATE_ALPHA, BLEND_MODULATE_ALPHA}) {
            const float sy = (3.5f + 0.1f * static_cast<float>(Draw_Random(10))) * d.a;
            const float sx = (4.5f + 0.1f * static_cast<float>(Draw_Random(10))) * d.a;
            Draw_Picture(s, sx, sy, 4.5f * d.a, 0.0f, yaw, 0.0f, TEX_CHAR_EFF, blend);
        }
    } else if (s.state == SHOT_VANISH) {
        const float sy = 3.5f + 0.1f * static_cast<float>(Draw_Random(10));
        const float sx = (4.5f + 0.1f * static_cast<float>(Draw_Random(10))) * d.a;
        Draw_Picture(s, sx, sy, 4.5f * d.a, 0.0f, yaw, 0.0f, TEX_CHAR_EFF, MESH_BLEND_DARKEN_ADD);
    }
}

void Draw_Shot_Effect(int bank, int slot, const Obj_Work &s)
{
    const Shot_Draw d = {s, s.fade, static_cast<float>(s.dir)};
    switch (s.kind) {
    case 1:
        Draw_Kind_1(slot, d);
        break;
    case 4:
        Draw_Kind_4(slot, d);
        break;
    case 10:
        if (slot == 0 && Is_Shot_Shown(s))
            Draw_Picture(s, 5.0f, 0.0f, 90.0f - 90.0f * d.d, 0.0f, TEX_CHAR_EFF, BLEND_MODULATE_ALPHA);
        break;
    case 11:
        Draw_Kind_11(slot, d);
        break;
    case 13:
        Draw_Kind_13(slot, d);
        break;
    case 19:
        if (slot == 0 && Is_Shot_Shown(s))
            Draw_Mesh_Slot_Ypr(ROW_WHIRLWIND, s.pos_x, s.pos_y, s.pos_z, 10.0f * d.a, 5.0f * d.a, 5.0f * d.a, 0.0f,
                               -90.0f * d.d, 2.0f * Get_Phase_Degrees(), TEXMODE_OWN, BLEND_MODULATE_ALPHA);
        break;
    case 21:
        Draw_Kind_21(slot, d);
        break;
    case 22:
        if (slot == 0 && Is_Shot_Shown(s))
            Draw_Jitter_Picture(d, 2.0f, TEX_WAVE, BLEND_ALPHA);
        break;
    case 23:
        Draw_Kind_23(bank, slot, d);
        break;
    case 24:
        Draw_Kind_24(slot, d);
        break;
    default:
        Draw_Kind_102(slot, d);
        break;
    }
}

bool Has_Shot_Effect(int kind)
{
    switch (kind) {
    case 1:
    case 4:
    case 10:
    case 11:
    case 13:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
    case OBJ_ALT_10:
        return true;
    default:
        return false;
    }
}

}  // namespace

/*
Draw_Effects

Every kind of this layer but the rings turns culling off when one of its
records is met, whatever the record's slot and state; the rings set their
own. A shot is drawn as the first layer left it in this frame (a fading
kind-1 glow has lost a step there). The vanish steps, growth, boxes and
life counts that go with these pictures are the battle's, after the frame.
*/
void Draw_Effects()
{
    if (!g_Device)
        return;
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            const Obj_Work &record = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
            if (!Has_Shot_Effect(record.kind))
                continue;
            if (record.kind != 21)
                Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
            Draw_Shot_Effect(bank, slot, Get_Second_Layer_Shot(slot, record));
        }
    }
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}
