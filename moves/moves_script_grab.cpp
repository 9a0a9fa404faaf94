// moves_script_grab.cpp -- joints, direct damage, and grabs: the catch, the pose the victim borrows from the
// thrower, the hold and the release
#include "moves/moves_script.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "core/core.h"

#include <cmath>

namespace {

// Carries a grab from the catch attempt to the release, writing both fighters' state from the
// thrower's side. Run_Grab_Start times the attempt and calls the move's own catch test;
// Catch_Victim binds the pair, Lend_Motion fits a motion of the thrower's set to the victim's
// skeleton, and Run_Grab_Hold and Hold_Victim_At drive the victim's clock and position.
// Release_Victim blends the victim into its reaction, deals the damage and clears the throw, hold
// and pose flags that the earlier steps set.
constexpr float VICTIM_TURN_DEGREES = 90.0f;
constexpr float RELEASE_DAMAGE_DIVISOR = 1.2f;
constexpr int POSE_SLOT = 0;    // the blend slot that carries the victim's skeleton

// The motion of fighter row's own model slot, or nullptr when that set is
// not loaded or the motion is outside it.
Motion *Get_Row_Motion(int row, int action)
{
    const int slot = Get_Model_Slot(row);
    if (slot < 0 || action < 0 || action >= MOTION_SET_SIZE || !g_Motion_Set[slot] || !g_Motion_Set_Loaded[slot])
        return nullptr;
    return &g_Motion_Set[slot]->motions[action];
}

// Keys 0 and 1 of the target := the blend slot's poses A and B. A motion
// of one key has no key 1: the write is traced, never made.
void Store_Pose_Keys(Motion *target, int blend_slot)
{
    Store_Blend_Pose_To_Key0(target, blend_slot);
    if (target->key_count < 2) {
        Write_Debug_Log("Move_B_Err\n");
        return;
    }
    Store_Blend_Pose_To_Key1(target, blend_slot);
}

// BURST is never grabbed; the reaction states unless the grab takes them.
bool Is_Refused_State(int state, const Catch_Test &t)
{
    switch (state) {
    case BURST: return true;
    case DAM:
    case S_DAM:
    case GD:
    case S_GD:
    case DOWN:
    case BOUND: return t.states == 1;
    case J_GD: return t.states == 1 && t.air_guard == 1;
    default: return false;
    }
}

// With air 0 an airborne victim is refused, with air 1 both fighters must be airborne, and other
// values skip the height test.
bool Is_Height_Refused(const Script_Frame &s, const Catch_Test &t)
{
    switch (t.air) {
    case 0: return s.op.air_kind >= 1;
    case 1: return s.op.air_kind < 1 || s.me.air_kind < 1;
    default: return false;
    }
}

// A negative t.reach selects the reach of the move's own entry. With front set, the victim must
// lie on the side the thrower faces: with f = -1, me at 5 and the victim at 3, dx is -2 and the
// product 2 passes. Equal x also counts as in front.
bool Is_In_Reach(const Script_Frame &s, const Catch_Test &t)
{
    const float reach = t.reach < 0.0f ? Move_Entry(s).reach : t.reach;
    const float dx = s.op.pos_x - s.me.pos_x;
    if (std::fabs(dx) > reach)
        return false;
    return t.front == 0 || static_cast<float>(s.f) * dx >= 0.0f;
}

bool Is_Catchable(const Script_Frame &s, const Catch_Test &t)
{
    const Char_Work &op = s.op;
    if (Is_Throwable(s.row) != 1)
        return false;
    if ((t.thrown == 1 && op.thrown != 0) || (t.lock == 1 && op.lock_timer > 0) || op.wake_timer >= 1)
        return false;
    if (Is_Height_Refused(s, t) || Is_Refused_State(op.state, t))
        return false;
    // The limit is measured to the victim's root joint, not to its pos_y, so it follows the
    // animated body. A limit of 0 or less turns the test off.
    if (t.height > 0.0f && std::fabs(s.me.pos_y - Get_Joint_Pos(1 - s.row, ROOT).y) > t.height)
        return false;
    return Is_In_Reach(s, t);
}

}  // namespace

// Takes the translation row of the joint's bone matrix. A row or joint out of range gives the
// origin, which a caller cannot tell from a real position.
Joint_Pos Get_Joint_Pos(int row, int joint)
{
    if (row < 0 || row >= POSE_ROWS || joint < 0 || joint >= BONE_MAX)
        return {0.0f, 0.0f, 0.0f};
    const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(row)][static_cast<size_t>(joint)];
    return {m._41, m._42, m._43};
}

void Deal_Direct_Damage(Script_Frame &s, float x, float y, int amount, bool scaled)
{
    // The hit position is a global, so it is set before the effect is spawned.
    g_Hit_Pos = {x, y};
    Spawn_Hit_Effect(s.row, DIRECT_HIT_EFFECT);
    Apply_Damage(s.row, amount, scaled, 0.0f);
    g_Refill_Delay = REFILL_DELAY_FRAMES;
}

// The counter check comes last, so a victim that is out of reach or refused gives CATCH_MISSED and
// never CATCH_COUNTERED.
int Test_Catch(Script_Frame &s, const Catch_Test &t)
{
    if (!Is_Catchable(s, t))
        return CATCH_MISSED;
    if (t.counter == 1 && Check_Throw_Counter(s.row) != 1)
        return CATCH_COUNTERED;
    return CATCH_MADE;
}

void Catch_Victim(Script_Frame &s, int sound, int victim_state)
{
    Char_Work &op = s.op;
    // The victim is turned to face the thrower: with f = 1 its facing becomes -1 and its yaw +90
    // degrees, stored in radians.
    op.facing = -s.f;
    op.yaw = static_cast<float>(s.f) * VICTIM_TURN_DEGREES * DEG_TO_RAD;
    Play_Script_Se(sound);
    op.thrown = 1;
    op.state = victim_state;
    op.busy_a = 1;
    op.busy_b = 1;
    op.attack_armed = 1;
    op.attack_state = 0;
    op.hit_react = 0;
    for (Char_Work *cw : {&s.me, &s.op}) {
        cw->in_throw = 1;
        cw->invulnerable = 1;
        cw->slide_mode = 0;
    }
    Reset_Facing_Angles();
    // The victim's new state has to start at its beginning, so the clock and phase left by the
    // interrupted state are cleared.
    op.clock = 0.0f;
    op.clock_speed = 0.0f;
    op.phase = 0;
}

/*
Lend_Motion

The victim plays a motion of my set re-targeted to its own skeleton: my
copy of victim_motion takes the victim's bone hierarchy, and its keys 0
and 1 become the victim's standing pose and my key 1, so that the victim
runs from where it stood into my motion.
*/
void Lend_Motion(Script_Frame &s, int victim_motion, int lend)
{
    const int victim = 1 - s.row;
    Motion *target = Get_Row_Motion(s.row, victim_motion);
    Motion *victim_shape = Get_Row_Motion(victim, s.me.state);
    Motion *victim_stand = Get_Row_Motion(victim, STAND);
    if (target && victim_shape && victim_stand) {
        // The hierarchy passes through POSE_SLOT, so it must be saved from the victim's motion
        // before it is restored into the target. The two poses below use the blend slot of the
        // thrower's row instead.
        Save_Bone_Count(victim_shape, POSE_SLOT);
        Save_Bone_Parents(victim_shape, POSE_SLOT);
        Restore_Bone_Parents(target, POSE_SLOT);
        Sample_Blend_Pose_A(victim_stand, 1, 0.0f, s.row);
        // Pose B is read from the target itself, so both samples must be taken before
        // Store_Pose_Keys overwrites its keys.
        Sample_Blend_Pose_B(target, 1, 1.0f, s.row);
        Store_Pose_Keys(target, s.row);
    }
    // These flags are set even if a motion was missing and no keys were written. Exactly one of
    // lend_pose and borrow_pose is raised here; Release_Victim clears both.
    s.op.borrowed_motion = victim_motion;
    s.me.hold_victim = 1;
    s.me.hold_no_push = 1;
    if (lend == 1)
        s.me.lend_pose = 1;
    else
        s.op.borrow_pose = 1;
}

void Request_Catch(Script_Frame &s)
{
    if (!At_Start(s))
        return;
    s.me.phase = 10;
    s.me.grab_pending = 1;
}

// Returns 1 only on the call in which the catch succeeds. Phase 0 merely files the request, so the
// test runs on a later call, in phase 10. A miss goes through phase 9, stepping forward until the
// clock reaches 1.0, and then back to phase 10 to slow down and reset.
int Run_Grab_Start(Script_Frame &s, int (*catch_test)(Script_Frame &s), float miss_step)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Request_Catch(s);
        return 0;
    case 10:
        if (me.grab_pending == 1) {
            // Cleared before the test, so one request is tested once. Later calls in phase 10,
            // also after a countered catch, fall through to the slowdown.
            me.grab_pending = 0;
            const int result = catch_test(s);
            if (result == CATCH_MISSED) {
                Pin_Clock(s, 0.0f);
                me.phase = 9;
            }
            return result == CATCH_MADE;
        }
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        return 0;
    case 9:
        Step_Forward(s, miss_step);
        Run_Phase_To(s, 0.02f, 0.04f, 1.0f, 10);
        return 0;
    default: return 0;
    }
}

// Plays the hold in three legs, ending at clock 1.0, 2.0 and 3.0 and leading to phases 2, 7 and 8.
// A phase other than 1 or 2 runs the last leg, and only the end of that leg returns 1.
int Run_Grab_Hold(Script_Frame &s)
{
    Char_Work &me = s.me;
    const float r = me.phase == 1 ? 0.05f : me.phase == 2 ? 0.06f : 0.07f;
    const float e = me.phase == 1 ? 1.0f : me.phase == 2 ? 2.0f : 3.0f;
    const int next = me.phase == 1 ? 2 : me.phase == 2 ? 7 : 8;
    const int ended = Run_Phase_To(s, r, 0.0f, e, next);
    // The victim runs one key behind the thrower: at thrower clock 2.5 it is at 1.5.
    s.op.clock = me.clock - 1.0f;
    return ended && next == 8;
}

// dx counts along the thrower's facing, so one positive offset means forward on both sides. The
// position is overwritten, not added to, so the victim follows a moving joint only if this is
// called again as the joint moves.
void Hold_Victim_At(Script_Frame &s, int joint, float dx, float dy)
{
    const Joint_Pos j = Get_Joint_Pos(s.row, joint);
    s.op.pos_x = j.x + static_cast<float>(s.f) * dx;
    s.op.pos_y = j.y + dy;
    s.op.pos_z = 0.0f;
}

void Release_Victim(Script_Frame &s, const Release_Spec &r)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    const int victim = 1 - s.row;
    // thrown stays 1 after the release, so a catch test with its thrown flag set still refuses
    // this victim.
    op.thrown = 1;
    op.air_phase = 0;
    op.launch = r.launch;
    op.air_kind = r.air_kind;
    op.vel_y = r.vel_y;
    op.launch_lock = 1;
    op.damage_divisor = RELEASE_DAMAGE_DIVISOR;
    op.clock = 0.0f;
    op.clock_speed = 0.0f;
    op.phase = 0;
    me.in_throw = 0;
    op.in_throw = 0;
    Motion *from = Get_Row_Motion(s.row, r.victim_motion);
    Motion *into = Get_Row_Motion(victim, r.reaction);
    Motion *blend = Get_Row_Motion(victim, BLEND);
    if (from && into && blend) {
        // The blend runs from the thrower's motion at release_time into the victim's own reaction
        // at 1.0. Both poses go into the victim's BLEND motion, the state it enters below.
        Sample_Blend_Pose_A(from, 0, r.release_time, victim);
        Sample_Blend_Pose_B(into, 0, 1.0f, victim);
        Store_Pose_Keys(blend, victim);
    }
    op.state = BLEND;
    op.sub_state = r.sub_state;
    if (r.turn == 1) {
        // model_yaw needs the old facing, so it is computed before facing is replaced. After a
        // catch with f = 1 the old facing is -1: model_yaw becomes +90 degrees, facing 1 and yaw
        // -90 degrees.
        op.model_yaw = static_cast<float>(op.facing) * -VICTIM_TURN_DEGREES * DEG_TO_RAD;
        op.facing = s.f;
        op.yaw = static_cast<float>(s.f) * -VICTIM_TURN_DEGREES * DEG_TO_RAD;
    }
    me.invulnerable = 0;
    Apply_Damage(s.row, r.damage, r.scaled, 0.0f);
    g_Refill_Delay = REFILL_DELAY_FRAMES;
    me.hold_victim = 0;
    me.hold_no_push = 0;
    me.lend_pose = 0;
    op.borrow_pose = 0;
}
