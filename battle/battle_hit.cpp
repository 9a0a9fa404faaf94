// battle_hit.cpp -- attack boxes anchored at joints, the struck fighter's body points, and the attack-on-body test
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "movedata/movedata.h"

constinit std::array<float, 2> g_Hit_Pos = {};
constinit float g_Hit_Angle = 0.0f;

namespace {

constexpr int COMMON_BODY_POINTS = 17;
constexpr int WIDE_BODY_CHAR = 6;      // the one character whose extra joints count as body
constexpr int WIDE_BODY_POINTS = 31;

constexpr std::array<int, CHAR_ID_COUNT> Make_Hit_Bone_Count()
{
    std::array<int, CHAR_ID_COUNT> counts = {};
    for (int &n : counts)
        n = COMMON_BODY_POINTS;
    counts[WIDE_BODY_CHAR] = WIDE_BODY_POINTS;
    return counts;
}

// A dashing fighter can be struck at the floor below the middle of its feet.
constexpr float FLOOR_Y = 0.0f;

// The spark of a directed hit stands across the joint's path.
constexpr float HIT_ANGLE_TURN = 1.57f;

bool Is_Joint(int joint)
{
    return joint >= 0 && joint < BONE_MAX;
}

bool Is_Attack_Action(int action)
{
    return action >= S_ATT_1 && action <= O_D_5;
}

bool Is_Window_Open(int mode, float from, float until, float clock)
{
    return mode == 1 && from <= clock && clock <= until;
}

// The rectangle as the box: left and right along x, top and bottom along y.
Attack_Box Plain_Box(const Move_Rect &r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// The rectangle spread around the joint: -left .. +right in the facing
// direction and -bottom .. +top in height, from the joint's offset to the
// fighter's position (truncated to whole units).
int Anchored_Box(int row, int joint, const Move_Rect &r, Attack_Box &box)
{
    float jx, jy;
    if (!Get_Joint_Point(row, joint, jx, jy))
        return 0;
    const Char_Work &cw = g_Char_Work[row];
    const int dx = static_cast<int>((jx - cw.pos_x) * static_cast<float>(cw.facing));
    const int dy = static_cast<int>(jy - cw.pos_y);
    box = {dx - r.left, dy - r.bottom, dx + r.right, dy + r.top};
    return 1;
}

// The joint's direction of motion since the previous battle frame.
void Set_Joint_Angle(int row, int joint, float *hit_angle)
{
    if (!hit_angle || !Is_Joint(joint))
        return;
    const Gfx_Matrix &prev = g_Char_Bone_Matrix_Prev[row][joint];
    const Gfx_Matrix &now = g_Char_Bone_Matrix[row][joint];
    *hit_angle = Get_Angle(prev._41, prev._42, now._41, now._42) + HIT_ANGLE_TURN;
}

// One of the extra windows replaces the box while the current state's entry
// has it open; the attack's own entry says whether it is anchored.
struct Extra_Window {
    int Move_Data::*mode;
    float Move_Data::*from;
    float Move_Data::*until;
    Move_Rect Move_Data::*rect;
    int Move_Data::*follows_joint;
    int Move_Data::*joint;
};

constexpr Extra_Window EXTRA_WINDOWS[] = {
    {&Move_Data::hit2_mode, &Move_Data::hit2_from, &Move_Data::hit2_until, &Move_Data::hit2_box,
     &Move_Data::hit2_follows_joint, &Move_Data::hit2_joint},
    {&Move_Data::hit3_mode, &Move_Data::hit3_from, &Move_Data::hit3_until, &Move_Data::hit3_box,
     &Move_Data::hit3_follows_joint, &Move_Data::hit3_joint},
};

// A point on the floor between the feet of a dashing fighter: the x range
// is tested at their middle and the floor height, the hit point has their mean height.
int Hits_Dash_Point(int victim, const Char_Work &attacker, const Attack_Box &box, float &hx, float &hy)
{
    float ax, ay, bx, by;
    if (!Get_Joint_Point(victim, F_L, ax, ay) || !Get_Joint_Point(victim, F_R, bx, by))
        return 0;
    const float px = (ax + bx) * 0.5f;
    float lo, hi;
    if (!Get_Attack_Box_X(attacker, box, lo, hi))
        return 0;
    if (px < lo || px > hi)
        return 0;
    if (FLOOR_Y < attacker.pos_y + static_cast<float>(box.y_lo) || FLOOR_Y > attacker.pos_y + static_cast<float>(box.y_hi))
        return 0;
    hx = px;
    hy = (ay + by) * 0.5f;
    return 1;
}

bool Is_In_Box(const Char_Work &cw, const Attack_Box &box, float px, float py)
{
    float lo, hi;
    if (!Get_Attack_Box_X(cw, box, lo, hi))
        return false;
    return px >= lo && px <= hi && py >= cw.pos_y + static_cast<float>(box.y_lo) &&
           py <= cw.pos_y + static_cast<float>(box.y_hi);
}

// The first body point of the victim inside the box: its joints in order,
// the point on bone 1, and the floor point while it dashes.
int Find_Body_Point(int victim, const Char_Work &attacker, const Attack_Box &box, float &hx, float &hy)
{
    const int n = Get_Body_Point_Count(victim);
    for (int j = 0; j < n; j++) {
        float px, py;
        if (Get_Joint_Point(victim, j, px, py) && Is_In_Box(attacker, box, px, py)) {
            hx = px;
            hy = py;
            return 1;
        }
    }
    const Gfx_Matrix &offset = g_Bone1_Offset_Matrix[victim];
    if (Is_In_Box(attacker, box, offset._41, offset._42)) {
        hx = offset._41;
        hy = offset._42;
        return 1;
    }
    if (g_Char_Work[victim].state == DASH)
        return Hits_Dash_Point(victim, attacker, box, hx, hy);
    return 0;
}

}  // namespace

constinit const std::array<int, CHAR_ID_COUNT> g_Hit_Bone_Count = Make_Hit_Bone_Count();

int Get_Joint_Point(int row, int joint, float &x, float &y)
{
    if (!Is_Fighter_Row(row) || !Is_Joint(joint))
        return 0;
    const Gfx_Matrix &m = g_Char_Bone_Matrix[row][joint];
    x = m._41;
    y = m._42;
    return 1;
}

int Get_Body_Point_Count(int row)
{
    if (!Is_Fighter_Row(row))
        return 0;
    const int char_id = g_Char_Work[row].char_id;
    if (char_id < 0 || char_id >= CHAR_ID_COUNT)
        return 0;
    return g_Hit_Bone_Count[char_id];
}

void Mark_Body_Hit(int row, float x, float y)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->hit_lock = 0;
    cw->hit_react = 0;
    g_Hit_Pos = {x, y};
}

int Get_Attack_Box_X(const Char_Work &cw, const Attack_Box &box, float &lo, float &hi)
{
    if (cw.facing == 1) {
        lo = cw.pos_x + static_cast<float>(box.x_lo);
        hi = cw.pos_x + static_cast<float>(box.x_hi);
        return 1;
    }
    if (cw.facing == -1) {
        lo = cw.pos_x - static_cast<float>(box.x_hi);
        hi = cw.pos_x - static_cast<float>(box.x_lo);
        return 1;
    }
    return 0;
}

/*
Build_Attack_Box

The attack's entry (attack_action) gives the boxes; the entry of the state
the fighter is in decides whether an extra window is open, so a script that
changes state mid-attack moves to the windows of its new state. With both
extra windows open the third one wins.
*/
int Build_Attack_Box(int row, Attack_Box &box, float *hit_angle)
{
    if (!Is_Fighter_Row(row))
        return 0;
    const Char_Work &cw = g_Char_Work[row];
    if (!Is_Attack_Action(cw.attack_action))
        return 0;
    const Move_Data &a = Get_Move_Data(cw.obj_id, cw.attack_action);
    const Move_Data &s = Get_Move_Data(cw.obj_id, cw.state);

    box = Plain_Box(a.hit_box);
    if (a.hit_follows_joint == 1) {
        if (!Anchored_Box(row, a.hit_joint, a.hit_box, box))
            return 0;
        Set_Joint_Angle(row, a.hit_joint, hit_angle);
    }
    for (const Extra_Window &w : EXTRA_WINDOWS) {
        if (!Is_Window_Open(s.*w.mode, s.*w.from, s.*w.until, cw.clock))
            continue;
        box = Plain_Box(a.*w.rect);
        if (a.*w.mode == 1 && a.*w.follows_joint == 1 && !Anchored_Box(row, a.*w.joint, a.*w.rect, box))
            return 0;
        Set_Joint_Angle(row, a.*w.joint, hit_angle);
    }
    return 1;
}

/*
Check_Attack_Hit

The gauge is paid here, before and whatever the guard decision that
follows; a hit of the automatic chain (the attacker's hit_lock) pays none.
*/
int Check_Attack_Hit(int row)
{
    if (!Is_Fighter_Row(row))
        return 0;
    const Char_Work &attacker = g_Char_Work[row];
    if (!Is_Attack_Action(attacker.attack_action))
        return 0;
    g_Hit_Angle = 0.0f;
    Attack_Box box;
    if (!Build_Attack_Box(row, box, &g_Hit_Angle))
        return 0;
    const int victim = 1 - row;
    float hx, hy;
    if (!Find_Body_Point(victim, attacker, box, hx, hy))
        return 0;
    const Move_Data &a = Get_Move_Data(attacker.obj_id, attacker.attack_action);
    if (g_Round_Phase == ROUND_FIGHT && a.no_gauge == 0 && attacker.hit_lock == 0)
        Add_Gauge(row, a.damage / g_Gauge_Divisor);
    Mark_Body_Hit(victim, hx, hy);
    return 1;
}
