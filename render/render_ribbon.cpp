// render_ribbon.cpp -- swing ribbons: the history of one joint's positions drawn as a widening band
#include "render/render_battle_local.h"

#include "anim/anim.h"
#include "battle/battle_script_api.h"
#include "platform/gfx/gfx_math.h"

#include <cmath>

constinit std::array<std::array<std::array<float, 3>, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Point = {};
constinit std::array<std::array<float, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Width = {};
constinit std::array<std::array<float, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Angle = {};
constinit std::array<int, FIGHTER_ROWS> g_Ribbon_Count = {};
constinit std::array<int, FIGHTER_ROWS> g_Ribbon_Full = {};

namespace {

constexpr int TEX_RIBBON = 75;               // "Gra\Gurad.png"
constexpr uint32_t RIBBON_COLOR = 0xFFFFFFD4;
constexpr uint32_t RIBBON_ALPHA_REF = 128;
constexpr float RIBBON_WIDEN = 20.0f;        // each new point is 20 x the request wider than the one before
constexpr float QUARTER_TURN = 1.57f;

// The band's cross-section turns with the path (or with the direction
// from the fighter); stored in degrees, measured the other way round.
float To_Ribbon_Degrees(float radians)
{
    return radians * (-1.0f / g_Deg_To_Rad);
}

void Reset_Ribbon(int row, const Gfx_Vector3 &joint)
{
    for (int k = 0; k < RIBBON_POINTS; k++) {
        g_Ribbon_Point[row][k] = {joint.x, joint.y, joint.z};
        g_Ribbon_Width[row][k] = 0.0f;
        g_Ribbon_Angle[row][k] = 0.0f;
    }
    g_Ribbon_Count[row] = 0;
    g_Ribbon_Full[row] = 0;
}

void Set_Ribbon_States()
{
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    g_Device->SetTexture(0, nullptr);
    Gfx_Matrix identity;
    g_Device->SetTransform(GFX_TS_WORLD, Matrix_Identity(&identity));
    g_Device->SetTexture(0, Get_Texture_Entry(TEX_RIBBON));
    g_Device->SetFVF(QUAD_VERTEX_FVF);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Glow_Blend(RIBBON_ALPHA_REF);
}

/*
Add_Ribbon_Point

The newest point takes the joint; once all ten are in use the history
scrolls toward the oldest, and the newest point keeps its width, so a
steady request makes the band uniformly wide.
*/
void Add_Ribbon_Point(int row, const Gfx_Vector3 &joint, float width)
{
    auto &point = g_Ribbon_Point[row];
    auto &widths = g_Ribbon_Width[row];
    auto &angles = g_Ribbon_Angle[row];
    const bool was_full = g_Ribbon_Full[row] != 0;
    if (was_full) {
        for (int k = 0; k + 1 < RIBBON_POINTS; k++) {
            point[k] = point[k + 1];
            widths[k] = widths[k + 1];
            angles[k] = angles[k + 1];
        }
        g_Ribbon_Count[row] = RIBBON_POINTS - 1;
    }
    const int n = g_Ribbon_Count[row];
    if (n >= 1 && !was_full)
        widths[n] = RIBBON_WIDEN * width + widths[n - 1];
    point[n] = {joint.x, joint.y, joint.z};
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    for (int k = 1; k < RIBBON_POINTS; k++) {
        const float a = cw.ribbon_flag == 1
                            ? Get_Angle(0.0f, 0.0f, point[k][0] - cw.pos_x, point[k][1] - cw.pos_y)
                            : Get_Angle(point[k - 1][0], point[k - 1][1], point[k][0], point[k][1]);
        angles[k] = To_Ribbon_Degrees(a);
    }
    g_Ribbon_Count[row] += 1;
    if (g_Ribbon_Count[row] >= RIBBON_POINTS) {
        g_Ribbon_Full[row] += 1;
        g_Ribbon_Count[row] = RIBBON_POINTS - 1;
    }
}

// The band's edge at point k: the point moved across by its width in x and y.
Gfx_Vector3 Ribbon_Edge(int row, int k, float side)
{
    const float a = g_Ribbon_Angle[row][k] * DEG_TO_RAD;
    const float w = g_Ribbon_Width[row][k];
    const auto &p = g_Ribbon_Point[row][k];
    return {p[0] + side * std::sin(a) * w, p[1] + side * std::cos(a) * w, p[2]};
}

// One quad per segment, each mapping the whole picture from the older point to the newer.
void Draw_Ribbon_Band(int row)
{
    const float t = g_Char_Work[static_cast<size_t>(row)].ribbon_angle;
    const float su = std::sin(t + QUARTER_TURN), cu = std::cos(t + QUARTER_TURN);
    const float st = std::sin(t), ct = std::cos(t);
    for (int i = 1; i <= g_Ribbon_Count[row]; i++) {
        const Gfx_Vector3 a = Ribbon_Edge(row, i - 1, -1.0f), b = Ribbon_Edge(row, i - 1, 1.0f);
        const Gfx_Vector3 c = Ribbon_Edge(row, i, 1.0f), d = Ribbon_Edge(row, i, -1.0f);
        Quad_Vertex fan[4];
        Set_Quad_Vertex(&fan[0], a.x, a.y, a.z, RIBBON_COLOR, su, cu);
        Set_Quad_Vertex(&fan[1], b.x, b.y, b.z, RIBBON_COLOR, su, ct);
        Set_Quad_Vertex(&fan[2], c.x, c.y, c.z, RIBBON_COLOR, st, ct);
        Set_Quad_Vertex(&fan[3], d.x, d.y, d.z, RIBBON_COLOR, st, cu);
        g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, sizeof(Quad_Vertex));
    }
}

// A frame without a request (or with a joint the pose has not got) starts
// the history again at the joint, so the next ribbon grows from there.
void Draw_Swing_Ribbon(int row)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    const bool bone_ok = cw.arc_trace_bone >= 0 && cw.arc_trace_bone < BONE_MAX;
    const Gfx_Vector3 joint = Get_Joint_Pos(row, cw.arc_trace_bone);
    if (cw.arc_trace == 0.0f || !bone_ok) {
        Reset_Ribbon(row, joint);
        return;
    }
    Set_Ribbon_States();
    if (g_Hit_Stop <= 0)
        Add_Ribbon_Point(row, joint, cw.arc_trace);
    if (g_Ribbon_Count[row] >= 1)
        Draw_Ribbon_Band(row);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    g_Device->SetTexture(0, nullptr);
}

}  // namespace

void Draw_Swing_Ribbons()
{
    if (!g_Device)
        return;
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Draw_Swing_Ribbon(row);
}
