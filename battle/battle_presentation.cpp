// battle_presentation.cpp -- the battle frame's presentation state, stepped by battle code: what it takes
// before the frame is drawn (camera, banners, poses), and the ageing of every effect record after it
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int HOLDER_OBJ_IDS[] = {14, 21, 25};   // holders that pose their victim whatever its own flag
constexpr int HELD_BONES = 50;                   // bone matrices a held row takes from the holder's motion

constexpr float SPHERE_GROWTH = 2.0f;
constexpr float SPHERE_SIZE_MAX = 60.0f;

constexpr float BACKDROP_ZOOM_STEP = 0.15f;
constexpr float BACKDROP_ZOOM_END = 10.0f;
constexpr int BGM_INDEX = 0;

constexpr int FREEZE_STEP = 2;               // a super freeze of 25 ends after 13 drawn frames
constexpr float DASH_RING_END = 10.0f;
constexpr float SMOKE_END = 15.0f;
constexpr float DUST_STEP = 0.5f;
constexpr float DUST_END = 5.0f;
constexpr float TRAIL_STEP = 0.5f;
constexpr float TRAIL_DRIFT = 10.0f;
constexpr float SPARK_GROWTH = 1.16f;
constexpr float FLASH_END = 8.0f;
constexpr float HIT_PARTICLE_REACH = 30.0f;
constexpr float HIT_PARTICLE_SHRINK = 0.90909088f;
constexpr float PARTICLE_BOUNCE_TURN = 90.0f;
constexpr float PARTICLE_FADE = 0.1f;
constexpr float MODE_AURA_FADE[MODE_AURA_COUNT] = {0.25f, 0.5f};

// Shots that fade out in the drawing lose this much of their size a frame.
constexpr float VANISH_STEP = 0.125f;

constexpr float TRAIL_SPAWN_OFFSET = 100.0f;
constexpr float TRAIL_SPAWN_END = 10.0f;
constexpr float TRAIL_SPAWN_TURN = 5.0f;     // the trail's angle: five times the phase in degrees

// The growing kind-13 explosions: the box widens as the picture grows and
// flattens as 700 / size.
constexpr float EXPLOSION_HALF_W = 300.0f;
constexpr float EXPLOSION_HALF_H = 700.0f;
constexpr float EXPLOSION_END = 20.0f;
constexpr int EXPLOSION_FIRST_SLOT = 6;

constexpr float SLASH_HALF_W = 150.0f;
constexpr float SLASH_HALF_H = 50.0f;
constexpr float SLASH_SHRINK = 1.2f;
constexpr int ARC_LIFE = 20;                 // the kind-19 record 2 goes in its 21st frame
constexpr float PILLAR_HALF_W = 150.0f;
constexpr float RING_HALF_W = 100.0f;

struct Spark_Kind_End {
    int kind;
    float end;    // the spark ends once its scale reaches this
};
constexpr Spark_Kind_End SPARK_END[] = {
    {1, 8.0f}, {6, 8.0f}, {2, 8.0f}, {4, 6.0f}, {5, 3.0f}, {10, 4.0f}, {11, 6.0f}, {12, 6.0f}, {3, 10.0f},
};

bool Is_Live_Or_Vanishing(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_VANISH;
}

bool Is_Sphere_Active()
{
    for (const auto &bank : g_Shot) {
        const Obj_Work &s = bank[SPHERE_SLOT];
        if (s.kind == KIND_SPHERE && Is_Live_Or_Vanishing(s))
            return true;
    }
    return false;
}

// The frame draws (and so animates) the stage mobs, decided as the drawing
// decides it: before anything of the frame has aged.
bool Do_Mobs_Run()
{
    bool backdrop = Any_Fighter(&Char_Work::super_backdrop);
    bool stage_hidden = (Is_Sphere_Active() && !backdrop) || g_Custom.grey_clear == 1;
    bool mobs_allowed = !stage_hidden && !backdrop && !Any_Fighter(&Char_Work::hit_react);
    return mobs_allowed && g_Custom.no_shader == 0 && g_Custom.stage_objects == 1;
}

bool Is_Held_By(int row, int holder)
{
    const Char_Work &r = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[holder];
    bool by_object = false;
    for (int id : HOLDER_OBJ_IDS)
        by_object = by_object || o.obj_id == id;
    return (o.hold_victim == 1 && (r.borrow_pose == 1 || by_object)) || o.lend_pose == 1;
}

/*
Pose_Shown_Fighter

The pose the frame is drawn with, and the joints the next battle frame
reads. A held row is posed by the holder's motion and that pose is
written over its own current motion, so that every pass of the frame
draws it held.
*/
void Pose_Shown_Fighter(int row)
{
    const int slot = Get_Drawn_Slot(row);
    if (slot < 0)
        return;
    const Char_Work &cw = g_Char_Work[row];
    Motion *own = Get_Set_Motion(slot, cw.state);
    if (own)
        Char_Math(own, slot, cw.clock, row, g_Model_Work[slot], 1);
    const int holder = 1 - row;
    if (!Is_Held_By(row, holder))
        return;
    Motion *held = Get_Set_Motion(Get_Model_Slot(holder), cw.borrowed_motion);
    if (!held || held->loaded != 1)
        return;
    Char_Math(held, slot, cw.clock, row, g_Model_Work[slot], 1);
    if (own && own != held)
        std::copy_n(held->bone_matrix, HELD_BONES, own->bone_matrix);
}

void Tick_Stage_Mobs()
{
    for (int i = 0; i < STAGE_MOB_MAX; i++)
        if (g_Stage_Mob[i].active != 0)
            Update_Stage_Object(i);
}

// One trail record behind a flying kind-2 weapon, in the owner's row, as the
// weapon is drawn; taken-over weapons (banks 2 and 3) have no trail row.
// The frame then draws the new trail with the others.
void Spawn_Weapon_Trail(int bank, const Obj_Work &s)
{
    if (bank >= FIGHTER_ROWS)
        return;
    for (Obj_Work &t : g_Effect_Trail[bank]) {
        if (t.active != 0)
            continue;
        t.active = 1;
        t.pos_x = s.pos_x + TRAIL_SPAWN_OFFSET * static_cast<float>(s.dir);
        t.pos_y = s.pos_y;
        t.pos_z = s.pos_z;
        t.angle = TRAIL_SPAWN_TURN * (g_Anim_Phase / g_Deg_To_Rad);
        t.scale = 0.0f;
        t.scale_end = TRAIL_SPAWN_END;
        return;
    }
}

void Spawn_Weapon_Trails()
{
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        const Obj_Work &s = g_Shot[bank][0];
        if (s.kind == 2 && s.state == SHOT_LIVE)
            Spawn_Weapon_Trail(bank, s);
    }
}

// The knock-out-by-super picture grows on row 0's fade value whoever won;
// the music stays silent until it has grown past its end.
void Age_Ko_Backdrop()
{
    if (!Any_Fighter(&Char_Work::super_backdrop))
        return;
    Char_Work &row0 = g_Char_Work[0];
    row0.super_backdrop_fade = Get_Shown_Ko_Zoom();
    g_Sound.Set_Bgm_Volume(BGM_INDEX, 0.0f);
    if (row0.super_backdrop_fade > BACKDROP_ZOOM_END) {
        g_Sound.Set_Bgm_Volume(BGM_INDEX, g_Master_Volume);
        for (int row = 0; row < FIGHTER_ROWS; row++)
            g_Char_Work[row].super_backdrop = 0;
    }
}

void Grow_Spheres()
{
    if (Any_Fighter(&Char_Work::super_backdrop))
        return;
    for (auto &bank : g_Shot) {
        Obj_Work &s = bank[SPHERE_SLOT];
        if (s.kind != KIND_SPHERE || !Is_Live_Or_Vanishing(s))
            continue;
        s.size = Get_Shown_Sphere_Size(s);
        if (s.size >= SPHERE_SIZE_MAX) {
            s.size = SPHERE_SIZE_MAX;
            if (s.timer == 0)
                s.state = SHOT_FREE;
        }
    }
}

void Vanish_Step(Obj_Work &s)
{
    s.fade -= VANISH_STEP;
    if (s.fade <= 0.0f)
        s.state = SHOT_FREE;
}

// The shots drawn right after the fighters (kinds 0, 1, 2 and 29) that fade
// in this layer.
bool Fades_In_Layer_1(int slot, const Obj_Work &s)
{
    if (s.state != SHOT_VANISH)
        return false;
    switch (s.kind) {
    case 0:
    case 29:
        return slot <= 1;
    case 1:
    case 2:
        return slot == 0;
    default:
        return false;
    }
}

void Age_Shot_Layer_1(int slot, Obj_Work &s)
{
    if (Fades_In_Layer_1(slot, s))
        Vanish_Step(s);
}

// A size that is not above zero has no box: such an explosion ends.
void Grow_Explosion(Obj_Work &s, float factor)
{
    s.size *= factor;
    if (!(s.size > 0.0f)) {
        s.state = SHOT_FREE;
        return;
    }
    s.half_h = EXPLOSION_HALF_H / s.size;
    s.half_w = EXPLOSION_HALF_W * s.size;
    if (s.size >= EXPLOSION_END)
        s.state = SHOT_FREE;
}

void Shrink_Slash(Obj_Work &s)
{
    s.half_h = SLASH_HALF_H * s.size;
    s.half_w = SLASH_HALF_W * s.size;
    s.size -= SLASH_SHRINK;
    if (s.size <= 0.0f)
        s.state = SHOT_FREE;
}

void Grow_Ring(Obj_Work &s, float step, float end)
{
    s.size += step;
    if (s.size >= end) {
        s.size = end;
        s.state = SHOT_FREE;
    }
}

// Rings about x (records 0 and 3) are grown by the shot update while live;
// rings about y (records 1 and 4) set their width here and grow faster.
void Age_Ring(int slot, Obj_Work &s)
{
    if (slot == 0 || slot == 3) {
        if (s.state == SHOT_LIVE)
            Grow_Ring(s, 0.0f, 15.0f);
        else if (s.state == SHOT_VANISH)
            Grow_Ring(s, 1.0f, 15.0f);
    } else if (slot == 1 || slot == 4) {
        if (s.state == SHOT_LIVE)
            s.half_w = RING_HALF_W * s.size;
        if (Is_Live_Or_Vanishing(s))
            Grow_Ring(s, 1.5f, 14.0f);
    }
}

// The shots drawn late in the frame: their glow, rings and growing boxes.
void Age_Shot_Layer_2(int slot, Obj_Work &s)
{
    switch (s.kind) {
    case 1:
        if (slot <= 1 && s.state == SHOT_VANISH)
            Vanish_Step(s);
        break;
    case 4:
        if (slot <= 1 && s.state == SHOT_VANISH)
            Vanish_Step(s);
        else if (slot == 2 && s.state != SHOT_FREE)
            Shrink_Slash(s);
        break;
    case 11:
        if (slot <= 2 && s.state == SHOT_VANISH)
            Vanish_Step(s);
        break;
    case KIND_SPHERE:
        if (slot == 0 && Is_Live_Or_Vanishing(s))
            Grow_Explosion(s, 2.0f);
        else if (slot >= EXPLOSION_FIRST_SLOT && Is_Live_Or_Vanishing(s))
            Grow_Explosion(s, 1.4f);
        break;
    case 19:
        if (slot == 0 && s.state == SHOT_VANISH) {
            Vanish_Step(s);
        } else if (slot == 2 && Is_Live_Or_Vanishing(s)) {
            s.counter += 1;
            if (s.counter > ARC_LIFE)
                s.state = SHOT_FREE;
        }
        break;
    case 21:
        Age_Ring(slot, s);
        break;
    case 22:
    case 23:
    case 102:
        if (slot == 0 && s.state == SHOT_VANISH)
            Vanish_Step(s);
        break;
    case 24:
        if (slot == 0 && s.state == SHOT_LIVE)
            s.half_w = PILLAR_HALF_W * s.anim;
        break;
    default:
        break;
    }
}

template <typename Layer>
void Age_Shots(Layer layer)
{
    for (auto &bank : g_Shot)
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++)
            layer(slot, bank[slot]);
}

void Age_Smoke()
{
    for (auto &row : g_Effect_Obj) {
        for (int i = 0; i < SMOKE_RECORDS; i++) {
            Obj_Work &o = row[i];
            if (o.active != 1)
                continue;
            if (o.scale >= SMOKE_END)
                o.active = 0;
            else
                o.scale += 1.0f;
        }
    }
}

void Age_Landing_Dust()
{
    for (Obj_Work &d : g_Landing_Dust) {
        if (d.active != 1)
            continue;
        d.scale = Get_Shown_Dust_Scale(d);
        if (d.scale > DUST_END)
            d.active = 0;
    }
}

// The mark is counted down before it is drawn, and drawn in the frame
// that ends it: counting after the drawing shows the same frames.
void Age_Hit_Mark(Char_Work &cw)
{
    if (cw.hit_mark_shown != 1)
        return;
    if (cw.hit_mark_timer > 0)
        cw.hit_mark_timer -= 1;
    if (cw.hit_mark_timer <= 0)
        cw.hit_mark_shown = 0;
}

// The angle of a trail is used as radians here, whatever its spawner meant.
void Age_Trails()
{
    for (auto &row : g_Effect_Trail) {
        for (Obj_Work &t : row) {
            if (t.active != 1)
                continue;
            t.pos_x += TRAIL_DRIFT * std::sin(t.angle);
            t.scale += TRAIL_STEP;
            if (t.scale > t.scale_end)
                t.active = 0;
        }
    }
}

void Age_Dash_Ring(Char_Work &cw)
{
    if (cw.dash_ring_active != 1)
        return;
    cw.dash_ring_size = Get_Shown_Dash_Ring_Size(cw);
    if (cw.dash_ring_size >= DASH_RING_END)
        cw.dash_ring_active = 0;
}

float Get_Spark_End(int kind)
{
    for (const Spark_Kind_End &e : SPARK_END)
        if (e.kind == kind)
            return e.end;
    return 0.0f;
}

// A spark of a kind without an end size has no look either: it ends at
// once rather than hold its slot for ever.
void Age_Sparks(Char_Work &cw)
{
    for (int i = 0; i < SPARK_SLOT_COUNT; i++) {
        float end = Get_Spark_End(cw.spark_kind[i]);
        if (end == 0.0f) {
            cw.spark_kind[i] = 0;
            continue;
        }
        cw.spark_scale[i] *= SPARK_GROWTH;
        if (cw.spark_scale[i] >= end)
            cw.spark_kind[i] = 0;
    }
}

bool Is_Hit_Particle_Kind(int kind)
{
    return kind == 1 || kind == 2;
}

// The 50 particles of a burst share the life of the first. A particle of
// a kind other than 1 or 2 has no look and no end: it ends at once.
void Age_Hit_Particles(Char_Work &cw)
{
    for (int &kind : cw.hit_particle_kind)
        if (!Is_Hit_Particle_Kind(kind))
            kind = 0;
    if (!Is_Hit_Particle_Kind(cw.hit_particle_kind[0]))
        return;
    for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++) {
        if (!Is_Hit_Particle_Kind(cw.hit_particle_kind[i]))
            continue;
        const std::array<float, 2> moved = Get_Shown_Hit_Particle_Pos(cw, i);
        cw.hit_particle_pos[i][0] = moved[0];
        cw.hit_particle_pos[i][1] = moved[1];
        float &s = cw.hit_particle_scale[i];
        s *= HIT_PARTICLE_SHRINK;
        // Shrinking never reaches zero: it stops at the smallest denormal.
        if (!(s >= std::numeric_limits<float>::min()))
            cw.hit_particle_kind[i] = 0;
    }
}

void Age_Mode_Aura(Obj_Row<MODE_AURA_COUNT> &auras)
{
    for (int i = 0; i < MODE_AURA_COUNT; i++) {
        Obj_Work &a = auras[i];
        if (a.active != 1)
            continue;
        a.scale -= MODE_AURA_FADE[i];
        if (a.scale <= 0.0f)
            a.active = 0;
    }
}

void Age_Particles(Obj_Row<PARTICLE_COUNT> &particles)
{
    for (Obj_Work &p : particles) {
        if (p.active != 1)
            continue;
        p = Get_Shown_Particle(p);
        p.scale -= PARTICLE_FADE;
        if (p.scale <= 0.0f)
            p.active = 0;
    }
}

void Age_Hit_Flash(Char_Work &cw)
{
    if (cw.flash_kind[0] != 1)
        return;
    cw.flash_scale[0] *= SPARK_GROWTH;
    if (cw.flash_scale[0] >= FLASH_END)
        cw.flash_kind[0] = 0;
}

void Age_Fighter_Effects(int row)
{
    Char_Work &cw = g_Char_Work[row];
    Age_Dash_Ring(cw);
    Age_Sparks(cw);
    Age_Hit_Particles(cw);
    Age_Mode_Aura(g_Mode_Aura[row]);
    Age_Particles(g_Particle[row]);
    Age_Hit_Flash(cw);
}

}  // namespace

bool Any_Fighter(int Char_Work::*field)
{
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (g_Char_Work[static_cast<size_t>(row)].*field == 1)
            return true;
    return false;
}

void Pose_Battle_Fighters()
{
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Pose_Shown_Fighter(row);
}

int Get_Drawn_Slot(int row)
{
    const int slot = Get_Model_Slot(row);
    return slot >= 0 && slot < MODEL_SLOT_MAX && g_Motion_Set[slot] ? slot : -1;
}

Motion *Get_Set_Motion(int slot, int index)
{
    if (slot < 0 || slot >= MODEL_SLOT_MAX || !g_Motion_Set[slot] || index < 0 || index >= MOTION_SET_SIZE)
        return nullptr;
    return &g_Motion_Set[slot]->motions[index];
}

float Get_Shown_Ko_Zoom()
{
    return g_Char_Work[0].super_backdrop_fade + BACKDROP_ZOOM_STEP;
}

bool Is_Ko_Backdrop_Held()
{
    return Any_Fighter(&Char_Work::super_backdrop) && !(Get_Shown_Ko_Zoom() > BACKDROP_ZOOM_END);
}

float Get_Shown_Sphere_Size(const Obj_Work &s)
{
    return s.size + SPHERE_GROWTH;
}

float Get_Shown_Dust_Scale(const Obj_Work &dust)
{
    return dust.scale + DUST_STEP;
}

int Get_Shown_Freeze(const Char_Work &cw)
{
    return cw.freeze - FREEZE_STEP;
}

float Get_Shown_Dash_Ring_Size(const Char_Work &cw)
{
    return cw.dash_ring_size + 1.0f;
}

// The stored angle goes into sin and cos as it is.
std::array<float, 2> Get_Shown_Hit_Particle_Pos(const Char_Work &cw, int i)
{
    const float a = cw.hit_particle_angle[i];
    const float reach = HIT_PARTICLE_REACH * cw.hit_particle_scale[i] * cw.hit_particle_speed[i];
    return {cw.hit_particle_pos[i][0] + reach * std::sin(-a), cw.hit_particle_pos[i][1] + reach * std::cos(-a)};
}

// A particle that falls through the floor stays on it and turns.
Obj_Work Get_Shown_Particle(const Obj_Work &p)
{
    Obj_Work moved = p;
    const float g = p.angle * DEG_TO_RAD;
    moved.pos_x += std::sin(g) * static_cast<float>(p.dir) * p.speed;
    moved.pos_y += std::cos(g) * p.speed;
    if (moved.pos_y < 0.0f) {
        moved.pos_y = 0.0f;
        moved.angle -= PARTICLE_BOUNCE_TURN;
    }
    return moved;
}

Obj_Work Get_Second_Layer_Shot(int slot, const Obj_Work &s)
{
    Obj_Work met = s;
    Age_Shot_Layer_1(slot, met);
    return met;
}

/*
Advance_Battle_Presentation

The camera is computed before the frame is drawn, from where the fighters
stand after the battle update. The mobs run their clocks right before they
are posed, only in frames that draw them; a flying weapon leaves its trail
as it is drawn, and the trail is drawn in the same frame. The round intro
and the knock-out banner step before they are drawn, in shown frames only.
Last the fighters take the pose the frame is drawn with, held rows in
their holder's motion; its joints are those the next battle frame reads.
*/
void Advance_Battle_Presentation()
{
    Update_Battle_Camera();
    if (Do_Mobs_Run())
        Tick_Stage_Mobs();
    Spawn_Weapon_Trails();
    if (g_Draw_Frame == 1)
        Step_Round_Banners();
    Pose_Battle_Fighters();
}

/*
Age_Battle_Presentation

The steps follow the order in which the frame draws what they age, so that
each sees what the steps before it changed: the backdrop, the sphere, the
first shot layer, smoke and dust, the marks and freezes, the trails, each
fighter's effects, the second shot layer, and last the HUD's counters.
*/
void Age_Battle_Presentation()
{
    Age_Ko_Backdrop();
    Grow_Spheres();
    Age_Shots(Age_Shot_Layer_1);
    Age_Smoke();
    Age_Landing_Dust();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Age_Hit_Mark(g_Char_Work[row]);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (g_Char_Work[row].freeze > 0)
            g_Char_Work[row].freeze = Get_Shown_Freeze(g_Char_Work[row]);
    Age_Trails();
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Age_Fighter_Effects(row);
    Age_Shots(Age_Shot_Layer_2);
    Age_Hud_Counters();
}

void Present_Battle_Frame(int (*draw)())
{
    Advance_Battle_Presentation();
    if (draw)
        draw();
    Age_Battle_Presentation();
}
