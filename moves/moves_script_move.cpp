// moves_script_move.cpp -- what the scripts move and spawn: forward steps, jumps and landings, shots, trails,
// the move effect, the swing ribbon, held input and sounds
#include "moves/moves_script.h"

#include "platform/gfx/gfx_math.h"
#include "core/core.h"
#include "sound/sound.h"
#include "battle/battle.h"

#include <cmath>

namespace {

// Gives the move scripts their building blocks for motion, spawned objects and held input. Steps
// turn a distance into x and z through the fighter's yaw, and a jump goes from Start_Script_Jump
// through Rise and Fall to Land, sharing pos_y and vel_y. Shots, trails and the move effect are
// written into existing records instead of being allocated. The rising kick helpers combine these
// pieces into one frame of climb or descent.
constexpr int MOVE_EFFECT_RECORD = 1;       // record 0 of g_Effect_Obj is the bounce dust
constexpr float RIBBON_WIDTH = 2.0f;

Obj_Work g_Scratch_Shot = {};

}  // namespace

// ---------------------------------------------------------------------------
// Steps and jumps

int Test_Step(Script_Frame &s, float d)
{
    return Move_Char_X(s.row, std::sin(-s.me.yaw) * d);
}

// Moves along the yaw without asking Test_Step. At a yaw of -90 degrees a step of 2 adds 2 to x
// and nothing to z; a negative d goes backwards.
void Apply_Step(Script_Frame &s, float d)
{
    s.me.pos_x += std::sin(-s.me.yaw) * d;
    s.me.pos_z += std::cos(-s.me.yaw) * d;
}

// Only the edge the fighter faces counts. With an edge of 100 and a room of 10, facing 1 is near
// above x = 90 and the other facing below x = -90.
bool Is_Near_Edge_Ahead(const Script_Frame &s)
{
    if (s.f == 1)
        return s.me.pos_x > g_Stage_Edge - EDGE_ROOM;
    return s.me.pos_x < EDGE_ROOM - g_Stage_Edge;
}

int Step_Forward(Script_Frame &s, float d)
{
    const int result = Test_Step(s, d);
    if (result == MOVE_FREE)
        Apply_Step(s, d);
    return result;
}

void Start_Script_Jump(Script_Frame &s, float vel_y)
{
    s.me.air_kind = AIR_SCRIPT;
    s.me.vel_y = vel_y;
}

// The speed shrinks by the factor on each call, so the factor must be below 1 for the rise to end.
// At the top vel_y is set to exactly FALL_START_SPEED, which gives each fall the same start, and 1
// is returned.
int Rise(Script_Frame &s, float factor)
{
    Char_Work &me = s.me;
    me.pos_y += me.vel_y;
    me.vel_y *= factor;
    if (me.vel_y >= FALL_START_SPEED)
        return 0;
    me.vel_y = FALL_START_SPEED;
    return 1;
}

// vel_y stays positive on the way down and is subtracted, so a factor above 1 speeds up the fall.
void Fall(Script_Frame &s, float factor)
{
    s.me.pos_y -= s.me.vel_y;
    s.me.vel_y *= factor;
}

// The fighter must be below 0 to land; exactly 0 still counts as airborne.
int Land(Script_Frame &s, float blend_speed)
{
    if (s.me.pos_y >= 0.0f)
        return 0;
    Start_Landing_Blend(s.row, blend_speed);
    return 1;
}

// ---------------------------------------------------------------------------
// Shots and effects

Obj_Work &Start_Shot(Script_Frame &s, int slot, float x, float y, float z)
{
    Obj_Work *shot = Get_Shot(s.row, slot);
    // Without a slot the shot goes into a shared scratch record, so callers can write through the
    // reference without a check. The next such call wipes that record. A real slot is not wiped
    // and keeps the fields not set below.
    if (!shot) {
        g_Scratch_Shot = {};
        shot = &g_Scratch_Shot;
    }
    shot->kind = s.me.obj_id;
    shot->state = SHOT_LIVE;
    shot->dir = s.f;
    shot->anim = 0.0f;
    shot->pos_x = x;
    shot->pos_y = y;
    shot->pos_z = z;
    return *shot;
}

Obj_Work &Spawn_Shot(Script_Frame &s, int slot, float x, float y, float z, const Shot_Spec &spec)
{
    Obj_Work &shot = Start_Shot(s, slot, x, y, z);
    shot.size = spec.size;
    shot.half_w = spec.half_w;
    shot.half_h = spec.half_h;
    shot.speed = spec.speed;
    shot.damage = spec.damage;
    shot.guard_damage = spec.guard_damage;
    shot.hit_level = spec.hit_level;
    shot.launcher = spec.launcher;
    shot.hit_stop_ms = spec.hit_stop_ms;
    shot.hit_mark = spec.hit_mark;
    // A KEEP bit leaves the field as the slot already had it, which may be the value of an earlier
    // shot.
    if (!(spec.keep & KEEP_HIT_MARK_KIND))
        shot.hit_mark_kind = spec.hit_mark_kind;
    shot.launch = spec.launch;
    if (!(spec.keep & KEEP_STRAIGHT))
        shot.straight = spec.straight;
    if (!(spec.keep & KEEP_DURABILITY))
        shot.durability = spec.durability;
    if (!(spec.keep & KEEP_FADE))
        shot.fade = spec.fade;
    return shot;
}

void Set_Super_Shot(Obj_Work &shot, int timer)
{
    shot.timer = timer;
    shot.counter = 0;
    shot.no_gauge = 1;
}

// Takes the first inactive record of the fighter's row. When all are active nothing is overwritten
// and 0 is returned.
int Spawn_Trail(Script_Frame &s, float x, float y, float z)
{
    for (Obj_Work &t : g_Effect_Trail[static_cast<size_t>(s.row)]) {
        if (t.active != 0)
            continue;
        t.active = 1;
        t.pos_x = x;
        t.pos_y = y;
        t.pos_z = z;
        t.angle = s.me.yaw;
        t.scale = 0.0f;
        t.scale_end = TRAIL_SCALE_END;
        return 1;
    }
    return 0;
}

int Spawn_Trail(Script_Frame &s)
{
    return Spawn_Trail(s, s.me.pos_x, s.me.pos_y, s.me.pos_z);
}

void Spawn_Move_Effect(Script_Frame &s, float x, float z)
{
    // Each fighter has one record for this effect, so a new spawn restarts one still running.
    // pos_y is left as it was.
    Obj_Work &e = g_Effect_Obj[static_cast<size_t>(s.row)][MOVE_EFFECT_RECORD];
    e.active = 1;
    e.pos_x = x;
    e.pos_z = z;
    e.scale = 0.0f;
}

void Request_Swing_Ribbon(Script_Frame &s)
{
    s.me.arc_trace = RIBBON_WIDTH;
    s.me.arc_trace_bone = F_L;     // the ribbon trails the left foot
    s.me.ribbon_angle = s.f == 1 ? 0.0f : PI;
    s.me.ribbon_flag = 0;
}

// One frame of the climb: forward applies up to clock 3.0 and back after it. When Rise reports the
// top, the phase advances, but the clock step and window test still run in that frame.
void Climb_Rising_Kick(Script_Frame &s, float forward, float back, float r)
{
    Char_Work &me = s.me;
    Request_Swing_Ribbon(s);
    if (me.clock >= 2.1f)
        me.hit_immune = 0;
    Step_Forward(s, me.clock <= 3.0f ? forward : back);
    if (Rise(s)) {
        me.phase += 1;
        Run_On(s);
    }
    Step_Clock(s, r, 0.001f);
    Test_Window(s, CLOCKED_WINDOW_1);
}

void Descend_Rising_Kick(Script_Frame &s, float back)
{
    Step_Forward(s, back);
    Fall(s);
    Step_Clock(s, 0.1f, 0.0001f);
    Cap_Clock(s, 5.0f);
    Close_Window(s);
    // Land comes after Fall so that it tests this frame's height.
    Land(s);
}

void Play_Script_Se(int n)
{
    Play_Se(n, SE_VOLUME_ARG);
}

// ---------------------------------------------------------------------------
// Held input

int Is_Held(const Script_Frame &s, int input)
{
    switch (input) {
    case HELD_UP: return Is_Dir_Held(s.row, STICK_UP);
    case HELD_DOWN: return Is_Dir_Held(s.row, STICK_DOWN);
    case HELD_LEFT: return Is_Dir_Held(s.row, STICK_LEFT);
    case HELD_RIGHT: return Is_Dir_Held(s.row, STICK_RIGHT);
    case HELD_LIGHT:
    case HELD_MEDIUM:
    case HELD_STRONG:
    case HELD_SPECIAL:
    // The button number comes from the distance to HELD_LIGHT, which gives 1, so the HELD_ button
    // values must keep the order of the button numbers.
    case HELD_H: return Is_Button_Pressed(s.row, input - HELD_LIGHT + 1);
    default: return 0;
    }
}

// Gives 0 for a computer fighter whatever the input, so scripts must decide its holds in another
// way.
int Is_Human_Held(const Script_Frame &s, int input)
{
    return !Is_Computer(s.row) && Is_Held(s, input);
}
