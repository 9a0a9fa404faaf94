// battle_action_burst.cpp -- the guard-cancel burst and the common throw on the motion clock
#include "battle/battle_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "sound/sound.h"

namespace {

constexpr float BURST_RING_GROWTH = 2.0f;
constexpr float BURST_STEP = 0.04f;
constexpr float BURST_ACCEL = 0.01f;
constexpr float BURST_RETURN_STEP = 0.03f;
constexpr float BURST_RETURN_ACCEL = 0.001f;
// The clock counts motion keys, so 2.0 is the pose in key BURST_RETURN_KEY; the two constants have
// to change together.
constexpr float BURST_END_CLOCK = 2.0f;
// A burst motion with a third key plays on into it (the pose the burst
// returns to, written when the window opens); one without plays back.
constexpr int BURST_RETURN_KEY = 2;
constexpr float BURST_AIR_FALL_SPEED = 10.0f;

constexpr float THROW_STEP = 0.05f;
constexpr float THROW_ACCEL = 0.02f;
constexpr float THROW_RETURN_DECEL = 0.001f;
constexpr float THROWN_LAUNCH = 1.0f;
constexpr float THROWN_RISE_SPEED = 25.0f;
constexpr float THROWN_DAMAGE_DIVISOR = 1.3f;
constexpr float THROW_POWER_STRONG = 1.4f;
constexpr float THROW_POWER = 1.0f;
constexpr float THROW_DAMAGE = 40.0f;
constexpr float THROW_LOW_LIFE_CUT = 0.3f;   // a thrower near 0 life deals 30 % less
constexpr int THROW_READOUT_FRAMES = 62;

// The burst motion of the set the row is drawn with, when it has the key
// the burst returns through.
Motion *Get_Burst_Return_Motion(int row)
{
    Motion *burst = Get_Slot_Motion(row, BURST);
    // Key 2 exists only from three keys up. Write_Burst_Return_Key and Burst_Return both decide
    // through this test, so a key is written exactly when the clock will play into it.
    if (!burst || burst->key_count <= BURST_RETURN_KEY)
        return nullptr;
    return burst;
}

// The pose the burst ends in (standing, or falling in the air) becomes
// the burst's return key.
void Write_Burst_Return_Key(int row, const Char_Work &cw)
{
    Motion *burst = Get_Burst_Return_Motion(row);
    if (!burst)
        return;
    // A burst motion was found, so the row's set is loaded and the pose comes from that same set.
    // The key is written anew for each burst, since one may end on the ground and the next in the
    // air.
    Motion *pose = cw.air_kind <= 0 ? Get_Slot_Motion(row, STAND) : Get_Slot_Motion(row, JUMP);
    const float t = cw.air_kind <= 0 ? 0.0f : 1.0f;
    Sample_Blend_Pose_A(pose, 1, t, row);
    Store_Pose_Key_Checked(burst, row, BURST_RETURN_KEY);
}

void Burst_Release(int row, Char_Work &cw)
{
    // A clock of exactly 0 marks the first frame, so a burst has to be entered with its clock at 0
    // or these resets are missed.
    if (cw.clock == 0.0f) {
        cw.burst_ring = 0.0f;
        cw.in_combo = 0;
        g_Char_Work[Opponent_Of(row)].combo_scale = 1.0f;
    }
    cw.burst_ring += BURST_RING_GROWTH;
    cw.clock += cw.clock_speed + BURST_STEP;
    cw.clock_speed += BURST_ACCEL;
    if (cw.clock < 1.0f)
        return;
    cw.clock_speed = 0.0f;
    cw.clock = 1.0f;
    Open_Hit_Window(cw, Get_Move_Data(cw.obj_id, BURST), BURST);
    // The hit window just opened lasts until the row's next update, where Burst_Return sets
    // attack_state to 0.
    cw.phase = 1;
    Write_Burst_Return_Key(row, cw);
}

void End_Burst(Char_Work &cw)
{
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.guard_cancel = 0;
    cw.phase = 0;
    Clear_Attack_And_Busy(cw);
    if (cw.air_kind <= 0) {
        cw.air_kind = AIR_STAND;
        cw.state = STAND;
        return;
    }
    // Clock 1.0 is the JUMP pose that Write_Burst_Return_Key sampled, so the fall goes on from the
    // pose the burst ended in.
    cw.clock = 1.0f;
    cw.vel_y = BURST_AIR_FALL_SPEED;
    cw.air_kind = AIR_JUMP_UP_FALL;
    cw.state = JUMP;
}

// Both branches cover one clock unit at the same pace, from 1 up to 2 or from 1 down to 0, and
// take 25 frames.
void Burst_Return(int row, Char_Work &cw)
{
    cw.attack_state = 0;
    bool finished;
    if (Get_Burst_Return_Motion(row)) {
        cw.clock += cw.clock_speed + BURST_RETURN_STEP;
        cw.clock_speed += BURST_RETURN_ACCEL;
        finished = cw.clock >= BURST_END_CLOCK;
    } else {
        cw.clock = cw.clock + cw.clock_speed - BURST_RETURN_STEP;
        cw.clock_speed -= BURST_RETURN_ACCEL;
        finished = cw.clock <= 0.0f;
    }
    if (finished)
        End_Burst(cw);
}

// The opponent flies off the throw at its peak and takes the damage.
void Release_Throw(int row, Char_Work &cw)
{
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    o.launch = THROWN_LAUNCH;
    o.thrown = 1;
    o.air_phase = 0;
    o.vel_y = THROWN_RISE_SPEED;
    o.air_kind = AIR_LAUNCHED;
    o.state = J_DAM;
    o.clock_speed = 0.0f;
    o.phase = 0;
    o.clock = 0.0f;
    o.launch_lock = 1;
    o.damage_divisor = THROWN_DAMAGE_DIVISOR;
    cw.in_throw = 0;
    o.in_throw = 0;
    cw.throw_power = cw.throw_strong == 1 ? THROW_POWER_STRONG : THROW_POWER;
    // At full life a plain throw deals 40 and a strong one 56; at half life the factor is 1 - 0.3
    // * 0.5 = 0.85, giving 34 and 47.6.
    const float damage = cw.throw_power * THROW_DAMAGE * (1.0f - THROW_LOW_LIFE_CUT * (1.0f - cw.life / cw.life_max));
    o.life -= damage;
    Count_Combo(row, damage, 0.0f);
    // The exact comparison holds because throw_power was just set from one of the two constants;
    // only a strong throw starts the readout.
    if (cw.throw_power != THROW_POWER) {
        cw.throw_show_timer = THROW_READOUT_FRAMES;
        cw.throw_show_power = cw.throw_power;
    }
    g_Refill_Delay = REFILL_DELAY_FRAMES;
    // Has to follow the subtraction, so that the trail's target is the reduced life.
    o.trail_target = o.life;
    o.trail_delay = g_Life_Trail_Delay;
}

// With the speed starting at 0 the clock reaches 0.96 after 8 frames and passes 1.0 on the 9th.
// Phase 1 then keeps Release_Throw from running twice.
void Throw_Lift(int row, Char_Work &cw)
{
    if (cw.clock == 0.0f)
        g_Char_Work[Opponent_Of(row)].state = STAND;
    cw.clock += cw.clock_speed + THROW_STEP;
    cw.clock_speed += THROW_ACCEL;
    if (cw.clock < 1.0f)
        return;
    cw.clock_speed = 0.0f;
    cw.clock = 1.0f;
    cw.phase = 1;
    Play_Se(SE_PAKO, SE_VOLUME_ARG);
    Release_Throw(row, cw);
}

// Plays the motion back from 1 to 0 in 18 frames. The thrower's invulnerable and in_combo flags
// are cleared only at the end, not at the release.
void Throw_Recover(Char_Work &cw)
{
    cw.attack_state = 0;
    cw.clock = cw.clock + cw.clock_speed - THROW_STEP;
    cw.clock_speed -= THROW_RETURN_DECEL;
    if (cw.clock > 0.0f)
        return;
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.phase = 0;
    cw.state = STAND;
    Clear_Attack_And_Busy(cw);
}

}  // namespace

// A phase other than 0 or 1 leaves the row untouched, its clock standing still.
void Update_Burst_Action(int row, Char_Work &cw)
{
    if (cw.phase == 0)
        Burst_Release(row, cw);
    else if (cw.phase == 1)
        Burst_Return(row, cw);
}

void Update_Throw_Action(int row, Char_Work &cw)
{
    if (cw.phase == 0)
        Throw_Lift(row, cw);
    else if (cw.phase == 1)
        Throw_Recover(cw);
}
