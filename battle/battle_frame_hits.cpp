// battle_frame_hits.cpp -- what the battle frame makes of a touch: clashes of shots, then shots and attacks on the
// fighters, with guard, damage, combo scaling, gauge, hit-stop, sound and sparks
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "core/core.h"

#include <algorithm>
#include <cmath>

namespace {

// Handed to Step_Combo_Scale for the shot's owner on a barrier, a guard and a clean hit alike;
// attacks pass the move's own combo_step there instead.
constexpr float SHOT_COMBO_STEP = 0.07f;
constexpr float GUARD_AIR_RISE = 11.7647f;        // 200 / 17
constexpr float LAUNCH_GROUND = 28.5714f;         // 200 / 7
constexpr float LAUNCH_AIR = 33.0f;
constexpr float AIR_PRESSURE = 1.4f;              // the meter moves faster against an airborne guard
constexpr float COUNTER_FACTOR = 1.1f;
constexpr float TRADE_FACTOR = 0.95f;
constexpr float REPEAT_NORMAL_FACTOR = 0.6f;
constexpr float AUTO_CHAIN_FACTOR = 1.1f;
constexpr int READOUT_FRAMES = 25;
constexpr int HIT_MARK_FRAMES = 93;
constexpr int HIT_HOLD_FRAMES = 18;
constexpr int BARRIER_HIT_STOP_MS = 280;
constexpr int PARRY_HIT_STOP_MS = 200;
constexpr int SHORT_HIT_STOP_MS = 60;
constexpr float AURA_SCALE_A = 3.0f;
constexpr float AURA_SCALE_B = 6.0f;
constexpr int REFLECT_SLOT_CHAR = 12;
constexpr int PARRY_CHAR = 28;
constexpr int SCATTER_CHAR = 13;
constexpr int TETHER_CHAR = 1;                    // its slot-1 shot ends when it is struck
constexpr int BALL_CHAR = 17;
constexpr int BALL_KIND = 17;

constexpr int CHAIN_FLAGS_STRUCK = 6;             // a struck or guarding row loses chain flags 0-5

// Callers ask this again after every step that can end a shot, because SHOT_VANISH and SHOT_FREE
// do not count as live: a shot worn out by one clash takes no part in the next clash of the same
// frame.
bool Is_Live(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_LIVE_2;
}

// The sign of air_kind decides alone. AIR_CROUCH is compared inside ground branches below, so the
// ground kinds must stay at zero or less.
bool Is_Airborne(const Char_Work &cw)
{
    return cw.air_kind > 0;
}

// Combo booking passes the published state here, not d.state: the hit reaction has already
// rewritten d.state by the time the damage is booked, and a fresh hit would then look like part of
// a combo.
bool Is_Damage_State(int state)
{
    return state == DAM || state == S_DAM || state == J_DAM;
}

// Zero counts as spent: durability 2 less a clash power of 2 ends the shot. It goes to SHOT_VANISH
// rather than SHOT_FREE, and its fields stay readable, which the hit code relies on after charging
// a shot for its touch.
void Vanish_If_Spent(Obj_Work &s)
{
    if (s.durability <= 0.0)
        s.state = SHOT_VANISH;
}

// Runs on a barrier, a guard and a hit, but not on a parry or a reflected shot, which leave the
// row's chain flags as they were.
void Mark_Chain_Used(Char_Work &cw)
{
    std::fill_n(cw.chain_used.begin(), CHAIN_FLAGS_STRUCK, 1);
}

// A shot turned back by a reflector: copied into the take-over bank with
// its flight reversed and never below the floor.
void Take_Over_Shot(const Obj_Work &shot, int bank, int slot, int dir_for_angle)
{
    // The copy keeps its slot number and overwrites whatever that slot of the bank held. It also
    // inherits the live state, so callers must free the original after this call, not before, or
    // the copy would arrive already free.
    Obj_Work &copy = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    copy = shot;
    copy.dir = -copy.dir;
    copy.pos_y = std::max(copy.pos_y, 0.0f);
    // The angle follows the side passed by the caller, s.dir in a clash or the defender's facing
    // in a reflection, and not the reversed dir of the copy.
    if (copy.kind == 5)
        copy.angle = dir_for_angle == 1 ? 0.0f : 180.0f;
}

// A bank's owner is bank % 2, so banks row and row + 2 both belong to this row. Runs after a guard
// or a hit; the barrier, parry and reflect paths return earlier and leave the row's beams alive.
void Free_Beams_Of(int row)
{
    for (int bank : {row, row + 2})
        for (Obj_Work &s : g_Shot[static_cast<size_t>(bank)])
            if (s.beam == 1 && Is_Live(s))
                s.state = SHOT_FREE;
}

// A struck row's own shots that live only while it stands unhurt.
void End_Owner_Bound_Shots(int row)
{
    // The walk covers the row's own bank but not row + 2, so shots it has taken over carry on even
    // if they are owner-bound.
    for (Obj_Work &s : g_Shot[static_cast<size_t>(row)])
        if (s.owner_bound == 1 && Is_Live(s))
            s.state = SHOT_VANISH;
    if (g_Char_Work[static_cast<size_t>(row)].char_id == TETHER_CHAR)
        g_Shot[static_cast<size_t>(row)][1].state = SHOT_FREE;
}

// A stop already as long as the new one is left alone. When the new one wins, a running
// guard_flash_timer lifts short stops to the 60 ms length: a 40 ms hit then freezes for as many
// frames as a 60 ms one.
void Raise_Hit_Stop_For(int ms, const Char_Work &d)
{
    const int f = Ms_To_Frames(ms);
    if (g_Hit_Stop < f) {
        g_Hit_Stop = f;
        if (ms <= SHORT_HIT_STOP_MS && d.guard_flash_timer != 0)
            g_Hit_Stop = Ms_To_Frames(SHORT_HIT_STOP_MS);
    }
}

// The first group of conditions refuses a touch outright. ignore_immunity lifts hit_immune and the
// dodge word alone; attacks pass it when the attacker's guard_cancel is 1, shots never do. The
// live fields are read, so what an earlier touch wrote in the same frame already counts.
bool Is_Open(int row, const Frame_Hit_Words &words, bool ignore_immunity)
{
    const Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (d.invulnerable != 0 || d.state == DOWN || d.state == BOUND || d.lock_timer > 0 || d.hit_react != 0 ||
        d.downed != 0 || d.guard_cancel != 0)
        return false;
    if (ignore_immunity)
        return true;
    return d.hit_immune == 0 && words.dodge[static_cast<size_t>(row)] == 0;
}

/*
Enter_Barrier_Stance

A computer defender whose barrier caught a hit goes into the stance at
once; an airborne human only notes the flight it blocked in.
*/
void Enter_Barrier_Stance(int row, int level)
{
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (!Is_Computer(row)) {
        if (Is_Airborne(d) && d.air_kind != AIR_SCRIPT)
            d.guard_air_kind = d.air_kind;
        return;
    }
    // The level of the blocked hit picks the ground pose: a low one crouches, anything else
    // stands. State and air_kind are set as a pair, since later code tests the two separately.
    if (!Is_Airborne(d)) {
        d.state = level == HIT_LOW ? D_BG : ST_BG;
        d.air_kind = level == HIT_LOW ? AIR_CROUCH : AIR_STAND;
    } else {
        d.state = J_BG;
        // The flight is saved before the folding below, so guard_air_kind keeps the original kind
        // while air_kind gets the reduced one.
        d.guard_air_kind = d.air_kind;
        int k = d.air_kind;
        // Folds kinds 6, 7, 8 and 61, 71, 81 down to 1, 3, 11 or 31, mirrored by facing. With
        // facing 1, kind 6 becomes 3 and 7 becomes 1; with the other facing, 6 becomes 1 and 7
        // becomes 3. Other kinds pass through unchanged.
        if (d.facing == 1) {
            k = k == 6 ? 3 : k == 61 ? 31 : (k == 7 || k == 8) ? 1 : (k == 71 || k == 81) ? 11 : k;
        } else {
            k = k == 6 ? 1 : k == 61 ? 11 : (k == 7 || k == 8) ? 3 : (k == 71 || k == 81) ? 31 : k;
        }
        if (k == AIR_SCRIPT)
            k = AIR_JUMP_UP_FALL;
        d.air_kind = k;
    }
    // Clearing invulnerable, downed and hit_immune takes away three of the grounds on which
    // Is_Open refuses a touch. Setting attack_armed to 1 below closes the held-direction guards
    // and the computer's random guard in Guards_Shot, which want it at 0.
    d.guard_active = d.invulnerable = d.downed = d.hit_immune = 0;
    d.attack_armed = d.busy_b = d.busy_a = 1;
    d.clock = 0.0f;
    d.clock_speed = 0.0f;
    d.phase = 0;
    auto &aura = g_Mode_Aura[static_cast<size_t>(row)];
    aura[0].active = 1;
    aura[0].scale = AURA_SCALE_A;
    aura[1].active = 1;
    aura[1].scale = AURA_SCALE_B;
}

// Shared by shots and attacks. Setting words.guarded makes a later ordinary guard by this row, as
// long as the same words are passed along, count as absorbed: no chip damage and no balance push,
// but gauge instead. A clean hit sets the word back to 0.
void Barrier_Catch(int row, int result, Frame_Hit_Words &words, int level)
{
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    d.barrier_hit = 1;
    Raise_Hit_Stop(BARRIER_HIT_STOP_MS);
    if (result == 1) {
        Play_Se(SE_METAL37_A, SE_VOLUME_ARG);
        Play_Se(SE_METAL37_A, SE_VOLUME_ARG);
    }
    d.wake_timer = 2;
    words.guarded[static_cast<size_t>(row)] = 1;
    d.stance_move = 1;
    Enter_Barrier_Stance(row, level);
}

// The guard pose of an ordinary guard, in the air or on the ground.
void Enter_Guard(int row, int level)
{
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (Is_Airborne(d)) {
        d.air_kind = AIR_GUARD;
        // An airborne guard rises at this fixed speed whatever the launch value of the blocked
        // hit.
        d.vel_y = GUARD_AIR_RISE;
        d.state = J_GD;
    } else {
        const bool crouch = Is_Down_Held(row) || (Is_Computer(row) && d.air_kind == AIR_CROUCH);
        d.state = crouch ? S_GD : GD;
        if (crouch)
            d.air_kind = AIR_CROUCH;
        // For a computer row the hit level has the last word on the pose: a high hit gives GD even
        // from a crouch and a low one gives S_GD even when standing. Other levels keep the pose
        // chosen above.
        if (Is_Computer(row) && level == HIT_HIGH)
            d.state = GD;
        else if (Is_Computer(row) && level == HIT_LOW)
            d.state = S_GD;
    }
}

// A fresh hit restarts the count at 1 and leaves the readout alone. The readout moves once the new
// combo reaches the count shown: with 5 on show, hits 2 to 4 change nothing, while the fifth
// restarts its timer and takes it over.
void Book_Combo_Hit(Char_Work &a, bool continued)
{
    if (!continued) {
        a.combo_hits = 1;
        a.combo_damage = 0.0f;
        return;
    }
    a.combo_hits += 1;
    if (a.combo_hits >= a.combo_hits_shown) {
        a.combo_show_timer = 0;
        a.combo_show = 1;
        a.combo_hits_shown = a.combo_hits;
        a.combo_hits_max = std::max(a.combo_hits_max, static_cast<float>(a.combo_hits));
    }
}

// Must follow Book_Combo_Hit, which zeroes combo_damage on a fresh hit and would otherwise wipe
// this hit's share. The shown total follows only a continuing combo whose count has caught up with
// the readout; the running total and its maximum always move.
void Book_Combo_Damage(Char_Work &a, int published_d, float damage)
{
    a.combo_damage += damage;
    if (Is_Damage_State(published_d) && a.combo_hits_shown <= a.combo_hits)
        a.combo_damage_shown = a.combo_damage;
    a.combo_damage_max = std::max(a.combo_damage_max, a.combo_damage);
}

// Life is not clamped here and may go below zero; Attack_Hit lifts it back to zero for attackers
// with a KO floor. Each call restarts the trail delay and aims the trail at the new life.
void Take_Damage(Char_Work &d, float damage)
{
    d.life -= damage;
    d.trail_target = d.life;
    d.trail_delay = g_Life_Trail_Delay;
}

// ---------------------------------------------------------------------------
// Shots

bool Boxes_Overlap(const Obj_Work &a, const Obj_Work &b)
{
    // Positions are box centres and the sizes are half extents, so touching edges count: half
    // widths of 100 and 200 still meet at a distance of exactly 300.
    return std::fabs(a.pos_x - b.pos_x) <= a.half_w + b.half_w && std::fabs(a.pos_y - b.pos_y) <= a.half_h + b.half_h;
}

// Tests one shot against both banks of the other side. Resolve_Shots walks every bank, so a pair
// that survives can meet again from the other shot's turn and wear down a second time in the same
// frame. That is also how a class 0 shot facing a class 1 one pays: nothing happens on its own
// turn, but it loses durability on the other's.
void Clash_Boxes(int bank, int slot)
{
    Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    const int other = 1 - bank % 2;
    for (int j = 0; j < SHOT_SLOT_COUNT; j++) {
        for (int ob : {other, other + 2}) {
            Obj_Work &t = g_Shot[static_cast<size_t>(ob)][static_cast<size_t>(j)];
            // s is asked again on each pass because an earlier t may have ended it inside this
            // same loop.
            if (!Is_Live(t) || t.untouchable || !Is_Live(s) || !Boxes_Overlap(s, t))
                continue;
            // A class 2 shot turns one non-beam shot back into its own side's take-over bank and
            // is used up by it. With s vanished, none of the class rules below apply to this pair.
            if (s.clash_class == 2 && t.clash_class != 2 && t.beam == 0) {
                Take_Over_Shot(t, 2 + bank % 2, j, s.dir);
                t.state = SHOT_FREE;
                s.state = SHOT_VANISH;
            }
            // A class 0 shot is worn by any live s, while s pays here only if it is class 0 too.
            // Both powers are exchanged even when s runs out first: at durability 1 and power 1 on
            // each side, both vanish.
            if (t.clash_class == 0 && Is_Live(s)) {
                if (s.clash_class == 0) {
                    s.durability -= t.clash_power;
                    Vanish_If_Spent(s);
                }
                t.durability -= s.clash_power;
                Vanish_If_Spent(t);
            }
            if (t.clash_class == 1 && s.clash_class == 1) {
                t.durability -= s.clash_power;
                s.durability -= t.clash_power;
                Vanish_If_Spent(t);
                Vanish_If_Spent(s);
            }
            // Class 3 clears whatever it touches, regardless of the other's class or durability,
            // and loses nothing itself.
            if (s.clash_class == 3)
                t.state = SHOT_VANISH;
        }
    }
}

// The turn of a row struck in the air: it faces against the shot's flight.
// Only the barrier turns a row shown in its air stance (J_BG); an ordinary
// guard or a hit leaves it as it faced.
void Turn_Against_Shot(Char_Work &d, const Obj_Work &s, int published, bool barrier)
{
    if (published != J_DAM && published != J_GD && !(barrier && published == J_BG))
        return;
    // Facing and yaw go in opposite signs: a shot flying in direction 1 leaves the row at facing
    // -1 with a yaw of +90 degrees. The test above reads the published state, so a row launched
    // from the ground by this very hit is not turned.
    d.facing = -s.dir;
    d.yaw = static_cast<float>(s.dir) * 90.0f * FRAME_DEG_TO_RAD;
    d.model_yaw = d.yaw;
}

// Reflect_Shot moves the defender to phase 3, which fails the phase test here, so a second shot in
// the same frame is not turned back as well. Beams are never reflected.
bool Reflects_Shot(const Char_Work &d, int published, const Obj_Work &s)
{
    return published == SP_6 && d.obj_id == REFLECT_SLOT_CHAR && s.beam == 0 && d.phase <= 1;
}

// Tries the ways to guard in turn: a back dash at any hit level, a held or already shown ground
// guard, an air guard, and last the computer's random guard.
bool Guards_Shot(int row, const Obj_Work &s, const Char_Work &owner)
{
    const Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const int shown = g_Published_State[static_cast<size_t>(row)];
    if (d.state == BACK_DASH)
        return true;
    if (s.hit_level != HIT_UNBLOCKABLE && !Is_Airborne(d) && d.attack_armed == 0) {
        const bool down = Is_Down_Held(row) != 0;
        const bool back = Is_Back_Held(row) != 0 || shown == GD || shown == S_GD ||
                          (shown == BLEND && (d.sub_state == BLEND_GUARD_END || d.sub_state == BLEND_CROUCH_GUARD_END));
        // Mid shots can be guarded standing or crouching, high ones only without down held, low
        // ones only with it.
        if (back && (s.hit_level == HIT_MID || (s.hit_level == HIT_HIGH && !down) || (s.hit_level == HIT_LOW && down)))
            return true;
    }
    if (Is_Airborne(d) && d.attack_armed == 0 && d.ko == 0) {
        // The direction away from the owner is judged by the owner's facing, not by the shot's
        // flight: against an owner facing -1 the row must hold left. A row already shown in J_GD
        // needs no stick at all.
        const bool air_guard = shown == J_GD;
        if ((Is_Dir_Held(row, STICK_LEFT) || air_guard) && owner.facing == -1)
            return true;
        if ((Is_Dir_Held(row, STICK_RIGHT) || air_guard) && owner.facing == 1)
            return true;
    }
    // The roll stands last so that a random number is drawn only when the computer could guard at
    // all; moving it forward would change the sequence for later draws. Raising
    // g_Cpu_Guard_Threshold makes guards rarer.
    return Is_Computer(row) && shown != DASH && shown != DAM && shown != J_DAM && s.hit_level != HIT_UNBLOCKABLE &&
           d.ko == 0 && d.attack_armed == 0 && Random(g_Cpu_Guard_Mod) >= g_Cpu_Guard_Threshold;
}

void Shot_Barrier(int bank, int slot, int row, int result, Frame_Hit_Words &words)
{
    const Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    Char_Work &owner = g_Char_Work[static_cast<size_t>(bank % 2)];
    Barrier_Catch(row, result, words, s.hit_level);
    // The scale returns to 1 before Step_Combo_Scale below, so the step is taken from full scale
    // and not from what an earlier combo left.
    owner.combo_scale = 1.0f;
    owner.combo_hits = 0;
    Spawn_Hit_Effect(bank, 2);
    Play_Se(SE_GD, SE_VOLUME_ARG);
    Spawn_Particle_Burst(row);
    d.launch = s.launch;
    Step_Combo_Scale(owner, SHOT_COMBO_STEP);
    // A barrier costs no life; the shot's full damage feeds the defender's gauge instead, and only
    // while the round is being fought.
    if (g_Round_Phase == ROUND_FIGHT)
        Add_Gauge(row, s.damage / g_Gauge_Divisor);
    d.busy_b = d.busy_a = 1;
    d.attack_state = 0;
    Turn_Against_Shot(d, s, g_Published_State[static_cast<size_t>(row)], true);
    Mark_Chain_Used(d);
}

void Shot_Guard(int bank, int slot, int row, Frame_Hit_Words &words)
{
    const Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const int owner_row = bank % 2;
    Char_Work &owner = g_Char_Work[static_cast<size_t>(owner_row)];
    // Read before Enter_Guard rewrites air_kind, since the balance push at the end depends on how
    // the row stood when it was touched.
    const bool airborne = Is_Airborne(d);
    d.guard_active = 0;
    d.stance_move = 0;
    owner.combo_scale = 1.0f;
    owner.combo_hits = 0;
    g_Dummy_Guard_Timer = DUMMY_GUARD_FRAMES;
    Spawn_Hit_Effect(bank, 2);
    Play_Se(SE_GD, SE_VOLUME_ARG);
    Enter_Guard(row, s.hit_level);
    d.launch = s.launch;
    d.clock_speed = 0.0f;
    d.clock = 0.0f;
    d.phase = 0;
    d.slide_speed = 0.0f;
    // Taken before the scale is stepped, so the factor is still the 1 set above: guard damage of
    // 0.5 is raised to 1, and 3 stays 3.
    const float chip = std::max(1.0f, s.guard_damage * owner.combo_scale);
    Step_Combo_Scale(owner, SHOT_COMBO_STEP);
    const bool absorbed = words.guarded[static_cast<size_t>(row)] != 0;
    if (g_Round_Phase == ROUND_FIGHT) {
        if (!absorbed)
            Take_Damage(d, chip);
        else
            Add_Gauge(row, s.damage / g_Gauge_Divisor);
    }
    Apply_Revive_Rule(row);
    d.busy_b = d.busy_a = 1;
    d.attack_state = 0;
    Turn_Against_Shot(d, s, g_Published_State[static_cast<size_t>(row)], false);
    Mark_Chain_Used(d);
    // A hit absorbed by the barrier word leaves the meter alone. Otherwise 35 damage pushes by 35
    // over the divisor on the ground and by 49 over the divisor against an airborne guard.
    if (!absorbed)
        Push_Balance(owner_row, s.damage / g_Gauge_Divisor * (airborne ? AIR_PRESSURE : 1.0f));
}

void Shot_Hit(int bank, int slot, int row, Frame_Hit_Words &words)
{
    const Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const int owner_row = bank % 2;
    Char_Work &owner = g_Char_Work[static_cast<size_t>(owner_row)];
    const int shown = g_Published_State[static_cast<size_t>(row)];
    d.guard_active = 0;
    d.stance_move = 0;
    words.guarded[static_cast<size_t>(row)] = 0;
    g_Dummy_Guard_Timer = DUMMY_GUARD_FRAMES;
    End_Owner_Bound_Shots(row);
    Play_Se(SE_PAKO, SE_VOLUME_ARG);
    Spawn_Hit_Effect(bank, 6);
    if (s.hit_mark == 1) {
        d.hit_mark_shown = 1;
        d.hit_mark_kind = s.hit_mark_kind;
        d.hit_mark_timer = HIT_MARK_FRAMES;
    }
    Book_Combo_Hit(owner, Is_Damage_State(shown));
    // The floor of 1 comes before the factors, so a hit raised to 1 ends at 1.1 as a counter or
    // 0.95 as a trade.
    float damage = std::max(Get_Hit_Damage(owner_row, s.damage), 1.0f);
    // Attack states 1 and 2 count as a counter, 3 and 4 as a trade. Row 0 inside its open window
    // is spared the trade factor against shots in bank 1; such a hit goes through unscaled, while
    // Attack_Damage treats the same window as a counter.
    if (d.attack_state == 1 || d.attack_state == 2) {
        damage *= COUNTER_FACTOR;
        owner.counter_hit_timer = READOUT_FRAMES;
    } else if ((d.attack_state == 3 || d.attack_state == 4) && !(bank == 1 && words.row0_open_window)) {
        damage *= TRADE_FACTOR;
        owner.trade_hit_timer = READOUT_FRAMES;
    }
    Step_Combo_Scale(owner, SHOT_COMBO_STEP);
    // A row with frame_flag set still loses life and counts towards the combo, but keeps its
    // state, clock, turn and busy flags.
    if (d.frame_flag == 0) {
        d.clock_speed = 0.0f;
        d.phase = 0;
        d.clock = 0.0f;
        d.slide_speed = 0.0f;
        if (!Is_Airborne(d)) {
            if (s.launcher == 0) {
                d.state = d.air_kind == AIR_CROUCH ? S_DAM : DAM;
            } else if (s.launcher == 1) {
                d.air_phase = 0;
                d.clock = 0.0f;
                d.vel_y = s.launch * LAUNCH_GROUND;
                d.air_kind = AIR_LAUNCHED;
                d.state = J_DAM;
                d.launch_lock = 1;
                d.damage_divisor = 1.0f;
            }
        } else {
            d.air_hits += 1;
            d.air_phase = 0;
            if (d.state == J_DAM)
                d.clock = 0.0f;
            // A victim already in the air is thrown harder: a launch of 1.2 gives 39.6 here
            // against about 34.3 from the ground.
            d.vel_y = s.launch * LAUNCH_AIR;
            d.air_kind = AIR_LAUNCHED;
            d.state = J_DAM;
            d.launch_lock = 1;
            d.damage_divisor = 1.0f;
        }
    }
    d.launch = s.launch;
    if (g_Round_Phase == ROUND_FIGHT) {
        Take_Damage(d, damage);
        Book_Combo_Damage(owner, shown, damage);
    }
    if (d.frame_flag == 0) {
        d.busy_b = d.busy_a = d.attack_armed = 1;
        Turn_Against_Shot(d, s, shown, false);
    }
    Mark_Chain_Used(d);
    Ease_Balance(owner_row, s.damage / g_Gauge_Divisor);
}

// Leaves before any durability, damage or combo work. The copy goes to the defender's take-over
// bank, so from then on the reflected shot belongs to the defender and tests against its former
// owner.
void Reflect_Shot(int bank, int slot, int row)
{
    Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    Play_Se(SE_METAL40_A_2, SE_VOLUME_ARG);
    d.clock_speed = 0.0f;
    d.clock = 1.0f;
    d.phase = 3;
    Take_Over_Shot(s, 2 + row, slot, d.facing);
    s.state = SHOT_FREE;
    Play_Se(SE_GASHI, SE_VOLUME_ARG);
}

// Settles one touch in a fixed order: reflection, barrier, ordinary guard, clean hit. The shot's
// life is asked again at the top because Clash_Boxes, run just before, may have ended it.
void Shot_On_Fighter(int bank, int slot, Frame_Hit_Words &words)
{
    Obj_Work &s = g_Shot[static_cast<size_t>(bank)][static_cast<size_t>(slot)];
    const int row = 1 - bank % 2;
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (!Is_Live(s) || !Is_Open(row, words, false))
        return;
    if (Check_Shot_Hit(bank, slot) != 1 && Check_Beam_Hit(bank, slot) != 1)
        return;
    g_Refill_Delay = REFILL_DELAY_FRAMES;
    const int shown = g_Published_State[static_cast<size_t>(row)];
    if (Reflects_Shot(d, shown, s)) {
        Reflect_Shot(bank, slot, row);
        return;
    }
    // Each touch that is not reflected costs one point, guarded or not. A shot with durability 1
    // vanishes here yet still deals its effect, because nothing below asks whether it is live.
    s.durability -= 1.0;
    Vanish_If_Spent(s);
    g_Hit_Light_Off = 1;
    d.hit_by_shot = 1;
    d.pass_through = 0;
    const Char_Work &owner = g_Char_Work[static_cast<size_t>(bank % 2)];
    if (owner.obj_id == SCATTER_CHAR)
        g_Shot[static_cast<size_t>(bank)][1].timer = 1;
    // The barrier path returns early, so the shot's own hit-stop is not added to the one raised by
    // Barrier_Catch.
    if (const int barrier = Is_Guarding_Shot(bank, row, slot); barrier != 0) {
        Shot_Barrier(bank, slot, row, barrier, words);
        return;
    }
    if (Guards_Shot(row, s, owner))
        Shot_Guard(bank, slot, row, words);
    else
        Shot_Hit(bank, slot, row, words);
    Free_Beams_Of(row);
    Raise_Hit_Stop_For(s.hit_stop_ms, d);
}

// ---------------------------------------------------------------------------
// Attacks

// The turn of a guarded or struck defender; a move may turn its back.
void Turn_By_Attack(Char_Work &d, const Char_Work &a, const Move_Data &m, int published_d)
{
    // Unlike the turn against a shot, this reads the live state, so a row launched by this very
    // blow turns at once. Against an attacker facing 1, turn_flag 0 gives facing -1 and yaw +90
    // degrees; any other value gives facing 1 and yaw -90.
    if (d.state == J_DAM || d.state == J_GD || published_d == J_BG) {
        d.facing = m.turn_flag == 0 ? -a.facing : a.facing;
        d.yaw = static_cast<float>(a.facing) * (m.turn_flag == 0 ? 90.0f : -90.0f) * FRAME_DEG_TO_RAD;
        d.model_yaw = d.yaw;
    }
    if (a.face_attacker == 1) {
        // NOTE: the struck row faces the attacker here with its yaw at
        // facing x +90 degrees, the reverse of its usual pairing: it shows
        // its back, as the move's pull wants.
        d.facing = d.pos_x >= a.pos_x ? -1 : 1;
        d.yaw = static_cast<float>(d.facing) * 90.0f * FRAME_DEG_TO_RAD;
        d.model_yaw = d.yaw;
    }
}

// Used after a barrier or a guard to jump the attacker's move to a set clock; zero means the move
// has no jump. On a clean hit the same field makes React_To_Attack pin the defender instead.
void After_Hit_Jump(int attacker, const Move_Data &m)
{
    if (m.hit_jump_clock == 0)
        return;
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    a.slide_mode = 0;
    a.script_timer = 0;
    a.clock = static_cast<float>(m.hit_jump_clock);
    a.clock_speed = 0.0f;
    a.phase = (a.char_id == 3 || a.char_id == 7) ? 3 : 2;
}

// Called before the guard and hit paths fetch the move data, so the launch they read is the one
// set here: 5 when stance_ex is 1, otherwise 1.45.
void Apply_Rush_Launch(const Char_Work &a)
{
    if (a.attack_action == S_ATT_4)
        Set_Move_Launch(a.obj_id, S_ATT_4, a.stance_ex == 1 ? 5.0f : 1.45f);
}

// SP_3 answers high and mid blows, SP_4 low ones. Parry sets phase 3, which shuts this test until
// the phase comes back to 1 or less.
bool Is_Parried(const Char_Work &a, const Char_Work &d, int published_d)
{
    if (d.obj_id != PARRY_CHAR || d.phase > 1)
        return false;
    const bool high = a.atk_hit_level == HIT_HIGH || a.atk_hit_level == HIT_MID;
    return (published_d == SP_3 && high) || (published_d == SP_4 && a.atk_hit_level == HIT_LOW);
}

void Parry(int attacker)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(Opponent_Of(attacker))];
    d.hit_immune = 1;
    d.clock_speed = 0.0f;
    d.clock = 2.0f;
    d.phase = 3;
    a.busy_b = 0;
    // Moving attack_state away from 2 matters most: Attack_On_Fighter acts on 2 alone, so the
    // parried blow cannot connect again until it is armed anew.
    a.attack_state = g_Published_State[static_cast<size_t>(attacker)] > J_ATT_4 ? 4 : 3;
    Raise_Hit_Stop(PARRY_HIT_STOP_MS);
    Play_Se(SE_GASHI, SE_VOLUME_ARG);
}

// Takes the attacker out of attack_state 2 so that one arming lands once. A row already in a hurt
// or guard state is left alone, so its reaction flags survive. rearm_on_hit gives states above
// J_ATT_4 the same release of busy_b that the normals get. The comparison relies on the state
// values being ordered.
void Settle_Attacker(int attacker, const Move_Data &m)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    if (In_States(a.state, {DAM, S_DAM, J_DAM, GD, S_GD, J_GD}))
        return;
    if (a.state <= J_ATT_4) {
        a.busy_b = 0;
        a.attack_state = m.continue_on_hit == 1 ? 4 : 3;
    } else {
        a.attack_state = 4;
    }
    if (m.rearm_on_hit == 1) {
        a.busy_b = 0;
        a.attack_state = m.continue_on_hit == 1 ? 4 : 3;
    }
}

void Attack_Barrier(int attacker, int result, Frame_Hit_Words &words)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const int row = Opponent_Of(attacker);
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const Move_Data &m = Get_Move_Data(a.obj_id, a.attack_action);
    Barrier_Catch(row, result, words, a.atk_hit_level);
    a.combo_scale = 1.0f;
    a.combo_hits = 0;
    Spawn_Hit_Effect(attacker, 2);
    Play_Se(SE_GD, SE_VOLUME_ARG);
    Spawn_Particle_Burst(row);
    d.launch = m.launch;
    Step_Combo_Scale(a, m.combo_step);
    if (g_Round_Phase == ROUND_FIGHT)
        Add_Gauge(row, m.damage / g_Gauge_Divisor);
    d.busy_b = d.busy_a = 1;
    d.attack_state = 0;
    Turn_By_Attack(d, a, m, g_Published_State[static_cast<size_t>(row)]);
    Mark_Chain_Used(d);
    After_Hit_Jump(attacker, m);
}

// Relies on the action values rising from S_ATT_2 to S_ATT_3, so the higher bound has to be tested
// first.
int Guard_Sound(int action)
{
    if (action >= S_ATT_3)
        return SE_GD;
    if (action >= S_ATT_2)
        return SE_TM2_SLASH001R;
    return SE_TM2_SLASH002;
}

void Attack_Guard(int attacker, Frame_Hit_Words &words)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const int row = Opponent_Of(attacker);
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const bool airborne = Is_Airborne(d);
    g_Dummy_Guard_Timer = DUMMY_GUARD_FRAMES;
    d.guard_active = 0;
    d.stance_move = 0;
    a.guard_landed = 1;
    Apply_Rush_Launch(a);
    const Move_Data &m = Get_Move_Data(a.obj_id, a.attack_action);
    a.combo_scale = 1.0f;
    a.combo_hits = 0;
    Spawn_Hit_Effect(attacker, 2);
    Play_Se(Guard_Sound(a.attack_action), SE_VOLUME_ARG);
    Enter_Guard(row, a.atk_hit_level);
    d.launch = m.launch;
    float chip = a.atk_guard_damage * a.combo_scale;
    Step_Combo_Scale(a, m.combo_step);
    chip = std::max(chip, 0.0f);
    // Blows with hit_lock cost exactly 1 when guarded, whatever the move's figure. Other blows may
    // cost nothing, unlike guarded shots, whose floor is 1.
    if (a.hit_lock == 1)
        chip = 1.0f;
    const bool absorbed = words.guarded[static_cast<size_t>(row)] != 0;
    if (g_Round_Phase == ROUND_FIGHT) {
        if (!absorbed)
            Take_Damage(d, chip);
        else
            Add_Gauge(row, m.damage / g_Gauge_Divisor);
    }
    Apply_Revive_Rule(row);
    d.clock_speed = 0.0f;
    d.phase = 0;
    d.clock = 0.0f;
    d.slide_speed = 0.0f;
    d.busy_b = d.busy_a = 1;
    d.attack_state = 0;
    Turn_By_Attack(d, a, m, g_Published_State[static_cast<size_t>(row)]);
    Mark_Chain_Used(d);
    After_Hit_Jump(attacker, m);
    if (!absorbed)
        Push_Balance(attacker, m.damage / g_Gauge_Divisor * (airborne ? AIR_PRESSURE : 1.0f));
}

void Play_Hit_Sound(const Move_Data &m, int published_a)
{
    // Index 0, a negative one or one past the table falls through to the default sound, picked by
    // the published state.
    if (m.hit_sound > 0 && m.hit_sound < static_cast<int>(g_Hit_Sound_Se.size())) {
        const int se = g_Hit_Sound_Se[static_cast<size_t>(m.hit_sound)];
        Play_Se(se, SE_VOLUME_ARG);
        if (se == SE_HIT81)
            Play_Se(se, SE_VOLUME_ARG);
        return;
    }
    Play_Se(published_a >= S_ATT_3 ? SE_PAKO : published_a >= S_ATT_2 ? SE_HIT76_B : SE_HIT76_A, SE_VOLUME_ARG);
}

int Hit_Spark_Kind(const Move_Data &m, int published_a)
{
    if (m.hit_spark == 1)
        return 10;
    if (m.hit_spark == 2)
        return published_a >= SP_1 ? 11 : 12;
    if (published_a >= SP_1)
        return 6;
    if (published_a >= S_ATT_3)
        return 1;
    if (published_a >= S_ATT_2)
        return 4;
    return 5;
}

// Not a pure query: it records the normal used and starts the readout timers, so call it once per
// landed blow.
float Attack_Damage(int attacker, const Frame_Hit_Words &words)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const Char_Work &d = g_Char_Work[static_cast<size_t>(Opponent_Of(attacker))];
    float damage = Get_Hit_Damage(attacker, a.atk_damage);
    if (a.attack_action < SP_1) {
        // Only a normal used twice in a row is cut: 50 becomes 30 on the repeat, but A, B, A stays
        // at full damage because B replaced the record. Attack_Hit resets the record to -1 on a
        // fresh combo, so its first blow is never cut.
        if (a.attack_action == a.last_normal)
            damage *= REPEAT_NORMAL_FACTOR;
        a.last_normal = a.attack_action;
    }
    // Moves with no damage of their own are not lifted to 1.
    if (a.atk_damage != 0.0f)
        damage = std::max(damage, 1.0f);
    const bool open_window = attacker == 1 && words.row0_open_window;
    if (d.attack_state == 1 || d.attack_state == 2 || open_window) {
        damage *= COUNTER_FACTOR;
        a.counter_hit_timer = READOUT_FRAMES;
    } else if (d.attack_state == 3 || d.attack_state == 4) {
        damage *= TRADE_FACTOR;
        a.trade_hit_timer = READOUT_FRAMES;
    }
    // This floor comes after the factors: 2 points become 2.2 and then 3, or 6 for character 27.
    if (a.hit_lock == 1) {
        damage *= AUTO_CHAIN_FACTOR;
        damage = std::max(damage, a.char_id == 27 ? 6.0f : 3.0f);
    }
    if (Is_Super(a.attack_action))
        damage = std::max(damage, 3.0f);
    return damage;
}

// Characters 3, 7 and 19: their chains and first super leave a foe at 0, not below.
bool Has_Ko_Floor(const Char_Work &a)
{
    return (a.char_id == 3 || a.char_id == 7 || a.char_id == 19) && a.ko_floor_off == 0 &&
           (a.hit_lock == 1 || a.attack_action == O_D_1);
}

// Puts the defender on the ground and standing before React_To_Attack tests for flight, so a
// pinned row takes the ground reaction even if it was airborne. Horizontally it is the attacker
// who moves, back to BODY_HALF_WIDTH away, if it had come closer or gone past.
void Pin_Defender(Char_Work &a, Char_Work &d)
{
    a.slide_mode = 0;
    d.pos_y = 0.0f;
    d.air_kind = AIR_STAND;
    d.clock_speed = 0.0f;
    d.clock = 0.0f;
    d.phase = 0;
    d.state = DAM;
    d.slide_mode = 0;
    if (a.facing == 1 && d.pos_x - BODY_HALF_WIDTH <= a.pos_x)
        a.pos_x = d.pos_x - BODY_HALF_WIDTH;
    else if (a.facing == -1 && d.pos_x + BODY_HALF_WIDTH >= a.pos_x)
        a.pos_x = d.pos_x + BODY_HALF_WIDTH;
}

void React_To_Attack(int attacker, const Move_Data &m)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const int row = Opponent_Of(attacker);
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const int shown = g_Published_State[static_cast<size_t>(row)];
    if (a.pin_on_hit == 1 || m.hit_jump_clock != 0 || m.hit_jump_hold != 0)
        Pin_Defender(a, d);
    if (d.frame_flag != 0)
        return;
    d.clock_speed = 0.0f;
    d.clock = 0.0f;
    d.phase = 0;
    d.slide_speed = 0.0f;
    d.hold_frames = m.hold_frames;
    if (a.obj_id == BALL_CHAR && a.hit_lock == 1 && a.state == SP_10)
        d.hold_frames = 100;
    else if (a.obj_id == BALL_CHAR && a.hit_lock == 1 && a.state == SP_11)
        d.hold_frames = 20;
    // A non-zero launch_alt replaces the launch for the vertical speed here, while d.launch keeps
    // the plain m.launch set by Attack_Hit.
    const float launch = m.launch_alt != 0.0f ? m.launch_alt : m.launch;
    if (!Is_Airborne(d)) {
        if (m.launcher == 0 && a.force_launch == 0) {
            d.state = d.air_kind == AIR_CROUCH ? S_DAM : DAM;
        } else if (m.launcher == 1 || a.force_launch == 1) {
            d.vel_y = launch * LAUNCH_GROUND;
            d.air_kind = AIR_LAUNCHED;
            d.state = J_DAM;
            d.launch_lock = 1;
            d.damage_divisor = 1.0f;
            a.action_latch = 1;
        }
    } else {
        d.air_hits += 1;
        d.air_phase = 0;
        if (shown == J_DAM)
            d.clock = 0.0f;
        d.vel_y = launch * LAUNCH_AIR;
        d.air_kind = AIR_LAUNCHED;
        d.state = J_DAM;
        d.launch_lock = 1;
        d.damage_divisor = 1.0f;
        a.action_latch = 1;
    }
}

void Attack_Hit(int attacker, Frame_Hit_Words &words)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const int row = Opponent_Of(attacker);
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    const int shown_a = g_Published_State[static_cast<size_t>(attacker)];
    const int shown_d = g_Published_State[static_cast<size_t>(row)];
    words.guarded[static_cast<size_t>(row)] = 0;
    d.guard_active = 0;
    d.stance_move = 0;
    End_Owner_Bound_Shots(row);
    Apply_Rush_Launch(a);
    const Move_Data &m = Get_Move_Data(a.obj_id, a.attack_action);
    if (m.hit_mark_a == 1) {
        d.hit_mark_shown = 1;
        d.hit_mark_kind = m.hit_mark_b;
        d.hit_mark_timer = HIT_MARK_FRAMES;
    }
    d.launch = m.launch;
    Play_Hit_Sound(m, shown_a);
    Spawn_Hit_Effect(attacker, Hit_Spark_Kind(m, shown_a));

    // A charged rush neither counts nor hurts: it only throws the foe.
    const bool charged_rush = a.attack_action == S_ATT_4 && a.stance_ex == 1;
    if (!charged_rush) {
        const bool continued = Is_Damage_State(shown_d) || d.in_combo != 0;
        Book_Combo_Hit(a, continued);
        if (!continued)
            a.last_normal = -1;
        else if (a.combo_hits >= a.combo_hits_shown && a.combo_escapable == 1)
            a.combo_escapable = 2;
        const float damage = Attack_Damage(attacker, words);
        Step_Combo_Scale(a, m.combo_step);
        if (g_Round_Phase == ROUND_FIGHT) {
            Take_Damage(d, damage);
            // With 5 life left, a blow of 8 gives -3, which is lifted to 0 and flagged; the combo
            // total still books the full 8. Landing on exactly 0 does not set the flag.
            if (Has_Ko_Floor(a) && d.life < 0.0f) {
                d.life = 0.0f;
                d.ko_floored = 1;
            }
            Book_Combo_Damage(a, shown_d, damage);
        }
    }
    if (d.ko == 0)
        React_To_Attack(attacker, m);
    if (d.ko == 0 && d.frame_flag == 0) {
        d.busy_b = d.busy_a = d.attack_armed = 1;
        Turn_By_Attack(d, a, m, shown_d);
    }
    Mark_Chain_Used(d);
    Ease_Balance(attacker, m.damage / g_Gauge_Divisor);
    // Comes after Ease_Balance so that the meter ends at exactly zero.
    if (shown_a == BURST)
        g_Balance_Meter = 0.0f;
}

// Runs the same ladder as for shots, with a parry in place of the reflection. The hit test stands
// last in the condition, so it runs only for an armed blow against an open row.
void Attack_On_Fighter(int attacker, Frame_Hit_Words &words)
{
    Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const int row = Opponent_Of(attacker);
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (a.attack_state != 2 || !Is_Open(row, words, a.guard_cancel == 1) || Check_Attack_Hit(attacker) != 1)
        return;
    a.hit_hold_timer = HIT_HOLD_FRAMES;
    g_Refill_Delay = REFILL_DELAY_FRAMES;
    const int shown_d = g_Published_State[static_cast<size_t>(row)];
    if (Is_Parried(a, d, shown_d)) {
        Parry(attacker);
        return;
    }
    // Settled before the outcome is known, so the attacker has normally left attack_state 2 by the
    // time damage is worked out.
    Settle_Attacker(attacker, Get_Move_Data(a.obj_id, a.attack_action));
    d.hit_by_shot = 0;
    d.pass_through = 0;
    if (const int barrier = Is_Guarding_Attack(attacker, row); barrier != 0) {
        Attack_Barrier(attacker, barrier, words);
        return;
    }
    if (Check_Guard(attacker))
        Attack_Guard(attacker, words);
    else
        Attack_Hit(attacker, words);
    Free_Beams_Of(row);
    // The halved time is written back to the attacker, not just used once: 100 becomes 50 and
    // stays so until something sets it again.
    if (a.hit_lock == 1)
        a.atk_hit_stop_ms = static_cast<int>(static_cast<float>(a.atk_hit_stop_ms) * 0.5f);
    Raise_Hit_Stop_For(a.atk_hit_stop_ms, d);
}

// ---------------------------------------------------------------------------
// Character 17's ball

void Strike_Ball(int row, int bank)
{
    const Char_Work &r = g_Char_Work[static_cast<size_t>(row)];
    Obj_Work &ball = g_Shot[static_cast<size_t>(bank)][0];
    // Both the character and the state are asked, because a taken-over ball in bank row + 2 may be
    // struck by another character.
    const bool strong = r.obj_id == BALL_CHAR && r.state == O_D_1;
    ball.state = SHOT_LIVE;
    ball.dir = r.facing;
    ball.hit_mark = 0;
    ball.hit_mark_kind = 2;
    ball.hit_level = HIT_MID;
    ball.pos_z = 0.0f;
    ball.size = 7.0f;
    ball.anim = 0.0f;
    ball.half_w = ball.half_h = strong ? 250.0f : 200.0f;
    ball.launcher = strong ? 1 : 0;
    // An ordinary strike scales with the blow: 20 attack damage gives speed 100, 5 is held up to
    // 35 and 50 is held down to 200. The airborne lift below is taken from this speed, so it must
    // be set first.
    ball.speed = strong ? 200.0f : std::clamp(5.0f * r.atk_damage, 35.0f, 200.0f);
    if (Is_Airborne(r)) {
        ball.lift = 0.6f * ball.speed;
    } else {
        ball.pos_y += 10.0f;
        ball.lift = 0.0f;
    }
    ball.angle = 0.0f;
    ball.damage = strong ? 75.0f : 35.0f;
    ball.guard_damage = strong ? 15.0f : 3.0f;
    ball.launch = strong ? 2.0f : 1.2f;
    ball.hit_stop_ms = strong ? 300 : 100;
    ball.straight = 0;
    ball.fade = 1.0f;
}

}  // namespace

// One-sided: t may vanish, s is never worn. s may already be vanishing, so two class 1 shots, or a
// class 3 one, can still clear a target from that state; a class 0 target needs s to be live.
void Resolve_Beam_Clashes()
{
    for (int b = 0; b < SHOT_BANK_COUNT; b++) {
        const int other = 1 - b % 2;
        for (int i = 0; i < SHOT_SLOT_COUNT; i++) {
            Obj_Work &s = g_Shot[static_cast<size_t>(b)][static_cast<size_t>(i)];
            for (int ob : {other, other + 2}) {
                for (int j = 0; j < SHOT_SLOT_COUNT; j++) {
                    Obj_Work &t = g_Shot[static_cast<size_t>(ob)][static_cast<size_t>(j)];
                    if (!(Is_Live(s) || s.state == SHOT_VANISH) || !Is_Live(t))
                        continue;
                    if (Check_Beam_Hit_Shot(b, i, ob, j) != 1 || s.untouchable || t.untouchable)
                        continue;
                    const bool weak = t.beam == 0 && ((t.clash_class == 0 && Is_Live(s)) ||
                                                      (t.clash_class == 1 && s.clash_class == 1));
                    if (weak || s.clash_class == 3)
                        t.state = SHOT_VANISH;
                }
            }
        }
    }
}

// Each shot clashes first and then tries the fighter, so one worn out in the clash cannot hit. A
// copy placed in a higher bank is reached later in this same walk: a bank 0 shot reflected by row
// 1 lands in bank 3 and may strike row 0 in the same frame.
void Resolve_Shots(Frame_Hit_Words &words)
{
    for (int b = 0; b < SHOT_BANK_COUNT; b++) {
        for (int i = 0; i < SHOT_SLOT_COUNT; i++) {
            const Obj_Work &s = g_Shot[static_cast<size_t>(b)][static_cast<size_t>(i)];
            if (!Is_Live(s) || s.untouchable)
                continue;
            Clash_Boxes(b, i);
            Shot_On_Fighter(b, i, words);
        }
    }
}

void Strike_Balls()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &r = g_Char_Work[static_cast<size_t>(row)];
        for (int bank : {row, row + 2}) {
            const Obj_Work &ball = g_Shot[static_cast<size_t>(bank)][0];
            if (!Is_Live(ball) || ball.kind != BALL_KIND || r.attack_state != 2)
                continue;
            // During O_D_1 the ball character strikes the ball once, until ball_struck is cleared;
            // other attacks may strike it again.
            if (r.ball_struck == 1 && r.obj_id == BALL_CHAR && r.state == O_D_1)
                continue;
            if (Check_Attack_Hit_Shot(row, bank) != 1)
                continue;
            g_Char_Work[static_cast<size_t>(row)].ball_struck = 1;
            Strike_Ball(row, bank);
        }
    }
}

void Resolve_Attacks(Frame_Hit_Words &words)
{
    // The order shapes a double hit. If both rows are in attack_state 2, row 0 lands first and
    // scores a counter; it has by then been settled to 3 or 4, so row 1's answer counts as a trade
    // unless words.row0_open_window makes it a counter too. A guarding row 1 has its attack_state
    // cleared and cannot answer.
    for (int attacker = 0; attacker < FIGHTER_ROWS; attacker++)
        Attack_On_Fighter(attacker, words);
}
