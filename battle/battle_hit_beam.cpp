// battle_hit_beam.cpp -- beams: a band from a joint of the owner, against bodies and against other shots
#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float PROBE_HALF_DEPTH = 1000.0f; // a test point is probed along z from +this to -this
// A point this far outside the corners' extent cannot pass the exact test,
// whatever the rounding: most points are turned away before it.
constexpr float BOUNDS_SLACK = 1.0f;

// The bands a beam clashes with: fixed by its slot, whatever its own fields say.
struct Clash_Band {
    int origin_joint;
    int start;
    int half_width;
};
constexpr Clash_Band CLASH_BANDS[] = {
    {8, -200, 200},   // slot 0
    {7, 0, 500},      // slot 1
};

// The band as two triangles of world points, with the plane of each.
struct Beam_Triangle {
    Gfx_Vector3 corner[3];
    Gfx_Plane plane;
};
struct Beam_Band {
    Beam_Triangle tri[2];
    float x_lo, x_hi, y_lo, y_hi;   // the corners' extent, widened by BOUNDS_SLACK
};

// The translation row of T(u, v, 0) x world, summed term by term as the
// matrix product sums it, so the corners come out the same to the last bit.
Gfx_Vector3 To_World(float u, float v, const Gfx_Matrix &w)
{
    return {u * w._11 + v * w._21 + 0.0f * w._31 + 1.0f * w._41,
            u * w._12 + v * w._22 + 0.0f * w._32 + 1.0f * w._42,
            u * w._13 + v * w._23 + 0.0f * w._33 + 1.0f * w._43};
}

/*
Make_Beam_Band

The band lies in the owner's joint frame turned by the beam's angle: from
start to BEAM_END along the axis and half_width either side of it. Only the
joint's position is taken, not its turn.
*/
int Make_Beam_Band(int owner, int joint, float angle, int start, int half_width, Beam_Band &band)
{
    if (owner < 0 || owner >= POSE_ROWS || joint < 0 || joint >= BONE_MAX)
        return 0;
    const Gfx_Matrix &origin = g_Char_Bone_Matrix[owner][joint];
    Gfx_Matrix turn, move, world;
    Matrix_Rotation_Z(&turn, angle);
    Matrix_Translation(&move, origin._41, origin._42, origin._43);
    Matrix_Multiply(&world, &turn, &move);
    const float s = static_cast<float>(start);
    const float h = static_cast<float>(half_width);
    band.tri[0].corner[0] = To_World(s, h, world);
    band.tri[0].corner[1] = To_World(s, -h, world);
    band.tri[0].corner[2] = To_World(BEAM_END, -h, world);
    band.tri[1].corner[0] = To_World(BEAM_END, h, world);
    band.tri[1].corner[1] = To_World(s, h, world);
    band.tri[1].corner[2] = To_World(BEAM_END, -h, world);
    band.x_lo = band.x_hi = band.tri[0].corner[0].x;
    band.y_lo = band.y_hi = band.tri[0].corner[0].y;
    for (Beam_Triangle &t : band.tri) {
        Plane_From_Points(&t.plane, &t.corner[0], &t.corner[1], &t.corner[2]);
        for (const Gfx_Vector3 &c : t.corner) {
            band.x_lo = std::min(band.x_lo, c.x);
            band.x_hi = std::max(band.x_hi, c.x);
            band.y_lo = std::min(band.y_lo, c.y);
            band.y_hi = std::max(band.y_hi, c.y);
        }
    }
    band.x_lo -= BOUNDS_SLACK;
    band.x_hi += BOUNDS_SLACK;
    band.y_lo -= BOUNDS_SLACK;
    band.y_hi += BOUNDS_SLACK;
    return 1;
}

/*
In_Triangle

The point is carried along z onto the triangle's plane; it is inside when
the three corners turn the same way around it (edges count). A flat
triangle (a band of no width) has no plane and covers nothing.
*/
bool In_Triangle(const Beam_Triangle &tri, float px, float py)
{
    const Gfx_Vector3 near_end = {px, py, PROBE_HALF_DEPTH};
    const Gfx_Vector3 far_end = {px, py, -PROBE_HALF_DEPTH};
    Gfx_Vector3 q;
    if (!Plane_Intersect_Line(&q, &tri.plane, &near_end, &far_end))
        return false;
    Gfx_Vector3 qa, qb, qc, p1, p2, p3;
    Vec3_Subtract(&qa, &tri.corner[0], &q);
    Vec3_Subtract(&qb, &tri.corner[1], &q);
    Vec3_Subtract(&qc, &tri.corner[2], &q);
    Vec3_Cross(&p1, &qa, &qc);
    Vec3_Cross(&p2, &qb, &qa);
    Vec3_Cross(&p3, &qc, &qb);
    return Vec3_Dot(&p1, &p2) >= 0.0f && Vec3_Dot(&p1, &p3) >= 0.0f;
}

bool Near_Band(const Beam_Band &band, float px, float py)
{
    return px >= band.x_lo && px <= band.x_hi && py >= band.y_lo && py <= band.y_hi;
}

}  // namespace

/*
Check_Beam_Hit

A beam starts at a joint of the fighter who owns its bank (b % 2): a beam
taken over into bank 2 or 3 still starts at its new owner, and never reads
joints of a row that has none. Every joint against the first triangle, then
every joint against the second.
*/
int Check_Beam_Hit(int bank, int slot)
{
    const Obj_Work *s = Get_Shot(bank, slot);
    if (!s || s->beam != 1)
        return 0;
    Beam_Band band;
    if (!Make_Beam_Band(bank % 2, s->origin_bone, s->angle, s->beam_start, s->beam_half_width, band))
        return 0;
    const int victim = 1 - bank % 2;
    const int n = Get_Body_Point_Count(victim);
    for (const auto &tri : band.tri) {
        for (int j = 0; j < n; j++) {
            float px, py;
            if (!Get_Joint_Point(victim, j, px, py) || !Near_Band(band, px, py) || !In_Triangle(tri, px, py))
                continue;
            Pay_Shot_Gauge(bank, *s);
            Mark_Body_Hit(victim, px, py);
            return 1;
        }
    }
    return 0;
}

int Check_Beam_Hit_Shot(int bank, int slot, int other_bank, int other_slot)
{
    const Obj_Work *s = Get_Shot(bank, slot);
    const Obj_Work *t = Get_Shot(other_bank, other_slot);
    if (!s || !t || s->beam != 1 || slot < 0 || slot >= static_cast<int>(std::size(CLASH_BANDS)))
        return 0;
    const Clash_Band &shape = CLASH_BANDS[slot];
    Beam_Band band;
    if (!Make_Beam_Band(bank % 2, shape.origin_joint, s->angle, shape.start, shape.half_width, band))
        return 0;
    const float corners[4][2] = {
        {t->pos_x - t->half_w, t->pos_y + t->half_h},
        {t->pos_x - t->half_w, t->pos_y - t->half_h},
        {t->pos_x + t->half_w, t->pos_y - t->half_h},
        {t->pos_x + t->half_w, t->pos_y + t->half_h},
    };
    for (const auto &tri : band.tri)
        for (const auto &c : corners)
            if (Near_Band(band, c[0], c[1]) && In_Triangle(tri, c[0], c[1]))
                return 1;
    return 0;
}
