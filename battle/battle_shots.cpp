// battle_shots.cpp -- the object tables and the per-frame movement of the shots
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "movedata/movedata.h"
#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cmath>

// Zeroed static storage: every record starts free.
constinit std::array<Obj_Row<SHOT_SLOT_COUNT>, SHOT_BANK_COUNT> g_Shot = {};
constinit std::array<Obj_Row<EFFECT_TRAIL_COUNT>, FIGHTER_ROWS> g_Effect_Trail = {};
constinit std::array<Obj_Row<EFFECT_OBJ_COUNT>, FIGHTER_ROWS> g_Effect_Obj = {};
constinit std::array<Obj_Row<PARTICLE_COUNT>, FIGHTER_ROWS> g_Particle = {};
constinit std::array<Obj_Row<MODE_AURA_COUNT>, FIGHTER_ROWS> g_Mode_Aura = {};
constinit std::array<Obj_Row<AURA_PARTICLE_COUNT>, FIGHTER_ROWS> g_Aura_Particle = {};

static_assert(POSE_ROWS >= FIGHTER_ROWS, "every shot owner has joint matrices");

namespace {

// A shot's kind is the obj_id of the fighter that fired it (KIND_SPHERE
// is with the records, where the drawing reads it too).
constexpr int KIND_FIELD = 0;        // slot 1: a striking field riding above its fighter
constexpr int KIND_PULSE = 1;        // slot 1: pulses in place
constexpr int KIND_WEAPON = 4;       // slots 0-1: sub-shots; slots 3-5: satellites
constexpr int KIND_WAVE = 10;        // slot 0
constexpr int KIND_RISING = 11;      // slot 1
constexpr int KIND_TIMED = 12;       // slots 0-1
constexpr int KIND_ARC = 19;         // slots 0-1
constexpr int KIND_BLAST = 21;       // slots 0 and 3
constexpr int KIND_FLAME = 23;       // slot 0
constexpr int KIND_PILLAR = 24;      // slot 0
constexpr int KIND_SWOOP = 29;       // slot 0

constexpr float OFF_SCREEN_SPAN = 2000.0f;   // from the camera's x to the edge of the screen

constexpr float SPIN_STEP = 30.0f;
constexpr float SPIN_WRAP = 360.0f;
constexpr float TURN_STEP = 0.1f;
constexpr float TURN_WRAP = 6.28f;

constexpr float FIELD_HEIGHT = 550.0f;
constexpr float FIELD_HALF_W = 600.0f;
constexpr float FIELD_HALF_H = 300.0f;
constexpr int FIELD_PULSE_MS = 80;           // the box shows on one frame of five
constexpr int FIELD_WEAR_MS = 500;           // a point of durability goes every 31 frames

constexpr int SATELLITE_FIRST_SLOT = 3;
constexpr int SATELLITE_LAST_SLOT = 5;
constexpr int SATELLITE_HOLD_FRAMES = 5;
constexpr float RETURN_SPEED = 40.0f;
constexpr float RETURN_CATCH = 100.0f;       // closer than this on both axes: back in the hand

constexpr int EXPLOSION_SLOT_OFFSET = 5;     // explosion n goes to slot counter + 5
constexpr int EXPLOSION_SCATTER = 400;       // +-200 around the opponent's joint 0
constexpr float SWOOP_TOP = 1350.0f;
constexpr float SWOOP_BOTTOM = 100.0f;
constexpr float SWOOP_DRAG = 0.85f;
constexpr float SWOOP_STOP = 5.0f;
constexpr float SWOOP_CLIMB = 0.0f;          // spin values that pick the vertical mode
constexpr float SWOOP_SINK = 2.0f;

// Sub-shot headings in degrees by satellite slot 3-5, for the first and the
// second sub-shot, when the sub-shot flies toward +x and otherwise.
struct Sub_Shot_Angle {
    float plus;
    float minus;
};
constexpr Sub_Shot_Angle SUB_SHOT_ANGLE[3][2] = {
    {{-50.0f, 230.0f}, {-45.0f, 225.0f}},
    {{-40.0f, 220.0f}, {-35.0f, 215.0f}},
    {{-50.0f, 230.0f}, {-45.0f, 225.0f}},
};

struct Shot_Place {
    int bank;
    int slot;
    int owner;    // row bank % 2: taken-over shots follow the fighter that took them
    float cx;     // camera x at the start of the update
};

float Deg_Cos(float deg)
{
    return std::cos(deg * PI / 180.0f);
}

float Deg_Sin(float deg)
{
    return std::sin(deg * PI / 180.0f);
}

void Turn_Spin(float &spin)
{
    spin -= SPIN_STEP;
    if (spin <= -SPIN_WRAP)
        spin += SPIN_WRAP;
}

void Turn_Angle(float &angle)
{
    angle += TURN_STEP;
    if (angle >= TURN_WRAP)
        angle -= TURN_WRAP;
}

void Pulse_Anim(float &anim)
{
    anim += 0.5f;
    if (anim >= 2.0f)
        anim = 0.0f;
}

// Only the side the shot flies toward counts.
bool Is_Off_Screen(const Obj_Work &s, float cx)
{
    return (s.dir == 1 && s.pos_x > cx + OFF_SCREEN_SPAN) || (s.dir == -1 && s.pos_x < cx - OFF_SCREEN_SPAN);
}

void Free_If_Off_Screen(Obj_Work &s, float cx)
{
    if (Is_Off_Screen(s, cx))
        s.state = SHOT_FREE;
}

bool Is_Live_Or_Vanishing(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_VANISH;
}

void Get_Joint0(int row, float &x, float &y)
{
    const Gfx_Matrix &m = g_Char_Bone_Matrix[row][ROOT];
    x = m._41;
    y = m._42;
}

void Move_Straight(Obj_Work &s, const Shot_Place &p)
{
    Turn_Spin(s.angle);
    s.anim += 2.0f;
    if (s.anim >= 10.0f)
        s.anim = 0.0f;
    Turn_Angle(s.angle);
    s.pos_x += static_cast<float>(s.dir) * s.speed;
    Free_If_Off_Screen(s, p.cx);
}

void Ride_Field(Obj_Work &s, const Shot_Place &p)
{
    const Char_Work &row = g_Char_Work[p.owner];
    Pulse_Anim(s.anim);
    s.dir = row.facing;
    s.pos_x = row.pos_x;
    s.pos_y = row.pos_y + FIELD_HEIGHT;
    s.pos_z = row.pos_z;
    s.half_w = s.counter == 0 ? FIELD_HALF_W : 0.0f;
    s.half_h = s.counter == 0 ? FIELD_HALF_H : 0.0f;
    s.counter += 1;
    if (s.counter >= Ms_To_Frames(FIELD_PULSE_MS))
        s.counter = 0;
    s.timer -= 1;
    if (s.timer < 0) {
        s.timer = Ms_To_Frames(FIELD_WEAR_MS);
        s.durability -= 1.0;
        if (s.durability <= 0.0)
            s.state = SHOT_VANISH;
    }
}

// Sub-shots and the thrown weapon in slots 0 and 1 leave 2000 units from
// the camera on either side.
void Fly_Weapon(Obj_Work &s, const Shot_Place &p)
{
    s.pos_x += Deg_Cos(s.angle) * s.speed;
    s.pos_y += Deg_Sin(s.angle) * s.speed;
    if (s.pos_x > p.cx + OFF_SCREEN_SPAN || s.pos_x < p.cx - OFF_SCREEN_SPAN)
        s.state = SHOT_FREE;
}

void Spawn_Sub_Shot(const Shot_Place &p, const Obj_Work &sat, int sub_slot)
{
    const Char_Work &row = g_Char_Work[p.owner];
    const Sub_Shot_Angle &a = SUB_SHOT_ANGLE[p.slot - SATELLITE_FIRST_SLOT][sub_slot];
    Obj_Work &n = g_Shot[p.bank][sub_slot];
    n.state = SHOT_LIVE;
    n.dir = row.facing;
    n.hit_mark = 0;
    n.pos_x = sat.pos_x;
    n.pos_y = sat.pos_y;
    n.pos_z = 0.0f;
    n.angle = n.dir == 1 ? a.plus : a.minus;
    n.kind = row.obj_id;
    n.hit_level = HIT_MID;
    n.launcher = 0;
    n.hit_stop_ms = 100;
    n.size = 7.0f;
    n.anim = 0.0f;
    n.half_w = 130.0f;
    n.half_h = 130.0f;
    n.clash_power = 0.5;
    n.durability = 1.0;
    n.speed = 90.0f;
    n.damage = 20.0f;
    n.guard_damage = 2.0f;
    n.launch = 1.8f;
    n.fade = 1.0f;
}

// Each sub-shot spends one of the owner's shot stock; with none left the
// satellite goes on without firing.
void Fire_Sub_Shot(const Shot_Place &p, const Obj_Work &sat, int sub_slot)
{
    Char_Work &row = g_Char_Work[p.owner];
    if (row.shot_stock <= 0)
        return;
    row.shot_stock -= 1;
    Play_Se(SE_GUN24, SE_VOLUME_ARG);
    Play_Se(SE_GUN24, SE_VOLUME_ARG);
    Spawn_Sub_Shot(p, sat, sub_slot);
}

void Hold_Satellite(Obj_Work &s, const Shot_Place &p)
{
    Turn_Spin(s.spin);
    if (s.timer > 0) {
        s.timer -= 1;
        return;
    }
    s.state = SHOT_RETURN;
    Fire_Sub_Shot(p, s, 1);
}

// A thrown weapon of the row is still away: in its own bank or in the bank
// of the shots it took over.
bool Is_Satellite_Out(int owner)
{
    for (int bank : {owner, owner + FIGHTER_ROWS})
        for (int slot = SATELLITE_FIRST_SLOT; slot <= SATELLITE_LAST_SLOT; slot++) {
            const Obj_Work &w = g_Shot[bank][slot];
            if (w.kind == KIND_WEAPON && w.state != SHOT_FREE)
                return true;
        }
    return false;
}

/*
Return_Satellite

The row holds its weapon again (special_lock cleared, the weapon drawn)
only once no thrown weapon of it is left in the air.
*/
void Return_Satellite(Obj_Work &s, const Shot_Place &p)
{
    float jx, jy;
    Get_Joint0(p.owner, jx, jy);
    Turn_Spin(s.spin);
    s.angle = Get_Angle(s.pos_x, s.pos_y, jx, jy) / g_Deg_To_Rad + 180.0f;
    s.pos_x -= Deg_Cos(s.angle) * RETURN_SPEED;
    s.pos_y -= Deg_Sin(s.angle) * RETURN_SPEED;
    if (std::fabs(s.pos_x - jx) < RETURN_CATCH && std::fabs(s.pos_y - jy) < RETURN_CATCH) {
        s.state = SHOT_FREE;
        if (!Is_Satellite_Out(p.owner))
            g_Char_Work[p.owner].special_lock = 0;
    }
}

/*
Update_Satellite

A satellite flies out until its speed runs out, fires, hovers five frames,
fires again and flies back to its owner's hand. The frame in which it stops
also runs the first hover step.
*/
void Update_Satellite(Obj_Work &s, const Shot_Place &p)
{
    if (s.state == SHOT_LIVE) {
        Turn_Spin(s.spin);
        s.pos_x += Deg_Cos(s.angle) * s.speed;
        s.pos_y += Deg_Sin(s.angle) * s.speed;
        if (s.speed > 0.0f)
            s.speed -= 1.0f;
        if (s.speed > 0.0f)
            return;
        s.state = SHOT_LIVE_2;
        s.timer = SATELLITE_HOLD_FRAMES;
        Fire_Sub_Shot(p, s, 0);
        Hold_Satellite(s, p);
    } else if (s.state == SHOT_LIVE_2) {
        Hold_Satellite(s, p);
    } else if (s.state == SHOT_RETURN) {
        Return_Satellite(s, p);
    }
}

void Update_Weapon(Obj_Work &s, const Shot_Place &p)
{
    if (p.slot <= 1 && s.state == SHOT_LIVE)
        Fly_Weapon(s, p);
    if (p.slot >= SATELLITE_FIRST_SLOT && p.slot <= SATELLITE_LAST_SLOT)
        Update_Satellite(s, p);
}

void Spawn_Explosion(const Shot_Place &p, int slot)
{
    const Char_Work &row = g_Char_Work[p.owner];
    float jx, jy;
    Get_Joint0(1 - p.owner, jx, jy);
    Obj_Work &e = g_Shot[p.bank][slot];
    e.state = SHOT_LIVE;
    e.dir = row.facing;
    e.hit_mark = 0;
    e.hit_mark_kind = 2;
    // Two draws, x first.
    e.pos_x = jx + static_cast<float>(Random(EXPLOSION_SCATTER) - EXPLOSION_SCATTER / 2);
    e.pos_y = jy + static_cast<float>(Random(EXPLOSION_SCATTER) - EXPLOSION_SCATTER / 2);
    e.kind = row.obj_id;
    e.hit_level = HIT_MID;
    e.launcher = 1;
    e.pos_z = 0.0f;
    e.size = 1.0f;
    e.anim = 0.0f;
    e.half_w = 500.0f;
    e.half_h = 500.0f;
    e.spin = static_cast<float>(Random(360));
    e.straight = 1;
    e.clash_class = 1;
    e.speed = 0.0f;
    e.no_gauge = 1;
    e.damage = 30.0f;
    e.timer = 0;
    e.counter = 0;
    e.guard_damage = 3.0f;
    e.hit_stop_ms = 70;
    e.launch = 1.2f;
    e.durability = 1.0;
    e.fade = 1.0f;
}

// While it fades, the sphere drops one explosion a frame into slots 6, 7, ...
// and goes once the next slot would lie past the bank. A counter that
// points before the bank ends the sphere as well.
void Scatter_Explosions(Obj_Work &s, const Shot_Place &p)
{
    s.counter += 1;
    int n = s.counter + EXPLOSION_SLOT_OFFSET;
    if (n < 0 || n >= SHOT_SLOT_COUNT) {
        s.state = SHOT_FREE;
        return;
    }
    Spawn_Explosion(p, n);
}

void Fly_Arc(Obj_Work &s)
{
    s.timer -= 1;
    s.pos_y += Deg_Sin(s.spin) * s.speed;
    if (s.timer <= 0)
        s.state = SHOT_VANISH;
    if (s.pos_y <= 0.0f) {
        s.state = SHOT_FREE;
        s.pos_y = 0.0f;
    }
}

void Fly_Swoop(Obj_Work &s, const Shot_Place &p)
{
    s.pos_x += static_cast<float>(s.dir) * s.speed;
    if (s.spin == SWOOP_CLIMB) {
        s.pos_y += s.speed;
        if (s.pos_y > SWOOP_TOP)
            s.pos_y = SWOOP_TOP;
    }
    if (s.spin == SWOOP_SINK) {
        s.pos_y -= s.speed;
        if (s.pos_y < SWOOP_BOTTOM)
            s.pos_y = SWOOP_BOTTOM;
    }
    s.speed *= SWOOP_DRAG;
    if (s.speed < SWOOP_STOP) {
        s.speed = 0.0f;
        s.counter -= 1;
        if (s.counter < 0)
            s.state = SHOT_VANISH;
    }
    Free_If_Off_Screen(s, p.cx);
}

// Each kind has its own rules after the common straight flight; a rule
// looks at the state as the rules before it left it.
void Update_Shot_Kind(Obj_Work &s, const Shot_Place &p)
{
    const int slot = p.slot;
    switch (s.kind) {
    case KIND_FIELD:
        if (slot == 1 && s.state == SHOT_LIVE)
            Ride_Field(s, p);
        break;
    case KIND_PULSE:
        if (slot == 1 && s.state == SHOT_LIVE)
            Pulse_Anim(s.anim);
        break;
    case KIND_WEAPON:
        Update_Weapon(s, p);
        break;
    case KIND_WAVE:
        if (slot == 0 && s.state != SHOT_FREE) {
            s.pos_x += static_cast<float>(s.dir) * s.speed;
            Free_If_Off_Screen(s, p.cx);
        }
        break;
    case KIND_RISING:
        if (slot == 1 && s.state == SHOT_LIVE) {
            Turn_Angle(s.angle);
            s.pos_x += static_cast<float>(s.dir) * s.speed;
            s.pos_y += s.speed * 0.5f;
            Free_If_Off_Screen(s, p.cx);
        }
        break;
    case KIND_TIMED:
        if (slot <= 1 && Is_Live_Or_Vanishing(s)) {
            s.timer -= 1;
            if (s.timer < 0)
                s.state = SHOT_FREE;
        }
        break;
    case KIND_SPHERE:
        if (slot == 1 && s.state == SHOT_VANISH && s.timer == 1)
            Scatter_Explosions(s, p);
        break;
    case KIND_ARC:
        if (slot <= 1 && s.state == SHOT_LIVE)
            Fly_Arc(s);
        break;
    case KIND_BLAST:
        if ((slot == 0 || slot == 3) && s.state == SHOT_LIVE) {
            s.half_w = s.size * 100.0f;
            s.half_h = s.half_w;
            s.size += 1.0f;
        }
        break;
    case KIND_FLAME:
        if (slot == 0 && s.state == SHOT_LIVE) {
            s.timer -= 1;
            if (s.timer < 0)
                s.state = SHOT_VANISH;
        }
        break;
    case KIND_PILLAR:
        if (slot == 0 && Is_Live_Or_Vanishing(s)) {
            s.anim += 0.15f;
            if (s.anim >= 3.0f)
                s.state = SHOT_FREE;
        }
        break;
    case KIND_SWOOP:
        if (slot == 0 && s.state == SHOT_LIVE)
            Fly_Swoop(s, p);
        break;
    default:
        break;
    }
}

}  // namespace

Obj_Work *Get_Shot(int bank, int slot)
{
    if (bank < 0 || bank >= SHOT_BANK_COUNT || slot < 0 || slot >= SHOT_SLOT_COUNT)
        return nullptr;
    return &g_Shot[bank][slot];
}

int Clear_Battle_Objects()
{
    g_Shot = {};
    g_Effect_Trail = {};
    g_Effect_Obj = {};
    g_Particle = {};
    g_Mode_Aura = {};
    g_Aura_Particle = {};
    g_Landing_Dust = {};
    return 1;
}

void Update_Shots()
{
    const float cx = g_Camera_Target[0];
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
            Obj_Work &s = g_Shot[bank][slot];
            if (s.state == SHOT_FREE)
                continue;
            const Shot_Place p = {bank, slot, bank % FIGHTER_ROWS, cx};
            if (s.straight == 1 && s.state == SHOT_LIVE)
                Move_Straight(s, p);
            Update_Shot_Kind(s, p);
        }
    }
}
