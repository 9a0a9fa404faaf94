// battle_control_throw.cpp -- the throw rules shared by the human control, the computer and the scripts; air action refills
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"
#include "core/core.h"

#include <algorithm>
#include <cmath>

namespace {

// Decides whether one fighter may throw the other and puts both into the throw or into its
// counter. The row passed in is the thrower, except in Decide_Cpu_Counter, where it is the row
// that would counter. Is_Throwable and Is_Catchable_Opponent only read. Check_Throw_Counter has to
// run before Start_Throw, because it looks at the opponent's state and phase, and Start_Throw puts
// that state to STAND. The last two functions refill a row's air actions and jumps.
constexpr int THROW_HIT_STOP_MS = 200;
constexpr int THROW_ESCAPE_FRAMES = 7;

constexpr int COUNTER_OBJ = 3;              // the object id whose SP_5 counters throws
// Highest phase at which the move still counters. Counter_Throw sets the phase to COUNTER_PHASE,
// which is above it, so the same SP_5 cannot counter a second time while it stays there.
constexpr int COUNTER_PHASE_LAST = 1;
constexpr int COUNTER_PHASE = 6;
constexpr float COUNTER_DISTANCE = 300.0f;  // the thrower lands this far in front of it
constexpr int COUNTER_HIT_STOP = 12;

// Odds of a computer row countering: yes when Random(n) is 0.
constexpr int COUNTER_ODDS_NORMAL = 10;     // difficulty 2
constexpr int COUNTER_ODDS_HARD = 5;        // difficulty 3 and above

// Air actions per landing by character (and CHAR_LEAPER's two, one after a
// stock cancel); everyone else has one.
constexpr int CHAR_TWO_AIR_ACTIONS = 7;
constexpr int CHAR_THREE_AIR_ACTIONS = 13;
constexpr int JUMPS_PER_LANDING = 2;

// The blends are tested as a range, so every sub-state numbered between the two ends counts as a
// stance; a new value placed between them would count too.
bool Is_Stance_State(const Char_Work &cw)
{
    return cw.state == ST_BG || cw.state == D_BG || cw.state == J_BG ||
           (cw.state == BLEND && cw.sub_state >= BLEND_STANCE_END && cw.sub_state <= BLEND_AIR_STANCE_END);
}

bool Is_Guard_Blend(const Char_Work &cw)
{
    return cw.state == BLEND && (cw.sub_state == BLEND_GUARD_END || cw.sub_state == BLEND_CROUCH_GUARD_END);
}

// The training dummy, switched to the computer, counts as computer-played.
bool Is_Cpu_Played(int row)
{
    return Is_Computer(row) || (Is_Training() && g_Dummy_Mode == 2 && row == 1);
}

// The countered thrower's pose runs from where it was into the opponent's
// J_DAM; both sets are the rows' own, not their model slots.
void Blend_Countered_Thrower(int row)
{
    const int other = Opponent_Of(row);
    // Without both motion sets the blend keys stay as they were; Counter_Throw still puts the row
    // into BLEND.
    if (!g_Motion_Set[row] || !g_Motion_Set_Loaded[row] || !g_Motion_Set[other] || !g_Motion_Set_Loaded[other])
        return;
    // The state is used as an index into the motions below, hence the range test first.
    Char_Work &cw = g_Char_Work[row];
    if (cw.state < 0 || cw.state >= MOTION_SET_SIZE)
        return;
    Motion *blend = &g_Motion_Set[row]->motions[BLEND];
    Sample_Blend_Pose_A(&g_Motion_Set[row]->motions[cw.state], 0, cw.clock, row);
    Sample_Blend_Pose_B(&g_Motion_Set[other]->motions[J_DAM], 0, 1.0f, row);
    Store_Blend_Pose_To_Key0(blend, row);
    if (blend->key_count >= 2)
        Store_Blend_Pose_To_Key1(blend, row);
}

// Puts the opponent into SP_5 with its clock held, and the thrower in front of it, turned towards
// it. With the opponent at x 100 facing -1, the thrower lands at 100 - 300 = -200 facing 1.
void Counter_Throw(int row)
{
    Char_Work &cw = g_Char_Work[row];
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    o.state = SP_5;
    o.clock_speed = 0.0f;
    o.clock = 1.0f;
    o.hit_immune = 1;
    o.phase = COUNTER_PHASE;
    o.hold_no_push = 1;
    o.hold_victim = 1;
    // The larger value wins, so a longer stop already running is not cut short: 20 stays 20, 5
    // becomes 12.
    g_Hit_Stop = std::max(g_Hit_Stop, COUNTER_HIT_STOP);
    Play_Se(SE_GASHI, SE_VOLUME_ARG);
    cw.facing = -o.facing;
    cw.yaw = static_cast<float>(cw.facing) * -90.0f * DEG_TO_RAD;
    cw.pos_x = o.pos_x + static_cast<float>(o.facing) * COUNTER_DISTANCE;
    cw.pos_y = 0.0f;
    cw.pos_z = 0.0f;
    Play_Se(SE_GASHI, SE_VOLUME_ARG);
    o.dir_history[0] = 0;
    cw.thrown = 1;
    cw.busy_a = cw.busy_b = cw.attack_armed = 1;
    cw.attack_state = 0;
    cw.hit_react = 0;
    for (Char_Work *r : {&cw, &o}) {
        r->in_throw = 1;
        r->invulnerable = 1;
        r->slide_mode = 0;
    }
    Reset_Facing_Angles();
    // Has to come before the lines below, since the blend starts from the motion and time still
    // held in state and clock.
    Blend_Countered_Thrower(row);
    cw.state = BLEND;
    cw.sub_state = BLEND_FLOAT;
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
}

}  // namespace

// Refuses while the opponent is in a stance move, guarding, still in its guard flash or blending
// into guard. A row out of range gives 0.
int Is_Throwable(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (o.stance_move == 1 || o.guard_active == 1 || o.guard_flash_timer > 0)
        return 0;
    return Is_Guard_Blend(o) ? 0 : 1;
}

// Random is drawn only at difficulty 2 and above and only for a row that is free and not in the
// air, so a busy row leaves the random sequence alone.
int Decide_Cpu_Counter(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work &cw = g_Char_Work[row];
    if (cw.busy_b != 0 || cw.air_kind > 0 || cw.busy_a != 0 || cw.attack_state != 0)
        return 0;
    if (Is_Training() && g_Dummy_Mode != 2)
        return 0;
    if (g_Difficulty >= 3)
        return Random(COUNTER_ODDS_HARD) == 0;
    if (g_Difficulty == 2)
        return Random(COUNTER_ODDS_NORMAL) == 0;
    return 0;
}

// Gives 1 when the throw may go on and 0 when it was countered, in which case both fighters are
// already placed. The opponent's guard is dropped either way.
int Check_Throw_Counter(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 1;
    const int other = Opponent_Of(row);
    Char_Work &o = g_Char_Work[other];
    o.guard_active = 0;
    if (o.obj_id != COUNTER_OBJ)
        return 1;
    // An opponent already in SP_5 counters without a draw, whoever plays it; from another state
    // only a computer-played one can, by its odds. The phase limit below holds for both.
    const bool counters = o.state == SP_5 || (Is_Cpu_Played(other) && Decide_Cpu_Counter(other));
    if (!counters || o.phase > COUNTER_PHASE_LAST)
        return 1;
    Counter_Throw(row);
    return 0;
}

// Tests the opponent's condition only. Distance, facing and guard_active are left to the caller,
// and the row is not range-checked.
bool Is_Catchable_Opponent(int row)
{
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    switch (o.state) {
    case DAM: case S_DAM: case GD: case S_GD: case DOWN: case BOUND: case BURST:
        return false;
    default:
        break;
    }
    return o.hit_react == 0 && o.air_kind <= 0 && !Is_Guard_Blend(o) && o.wake_timer <= 0;
}

// Makes no checks of its own, so range, catchability and the counter must be settled before the
// call.
void Start_Throw(int row)
{
    Char_Work &cw = g_Char_Work[row];
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    // A thrower nearer than THROW_RANGE is moved back to exactly that distance; one farther away
    // stays. If the range were 100, a thrower at 950 facing an opponent at 1000 would go to 900.
    if (cw.facing == 1 && o.pos_x - THROW_RANGE <= cw.pos_x)
        cw.pos_x = o.pos_x - THROW_RANGE;
    else if (cw.facing == -1 && cw.pos_x <= o.pos_x + THROW_RANGE)
        cw.pos_x = o.pos_x + THROW_RANGE;
    Play_Se(SE_GASHI, SE_VOLUME_ARG);
    // Read before the opponent is put to STAND below, which would wipe out the stance being
    // tested.
    cw.throw_strong = Is_Stance_State(o) ? 1 : 0;
    cw.dir_history.fill(0);
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.state = Throw;
    cw.attack_state = 1;
    o.state = STAND;
    o.busy_a = o.busy_b = o.attack_armed = 1;
    o.attack_state = 0;
    o.hit_react = 0;
    for (Char_Work *r : {&cw, &o}) {
        r->barrier_hit = 0;
        r->guard_active = 0;
        r->in_throw = 1;
        r->invulnerable = 1;
        r->slide_mode = 0;
        r->chain_used.fill(0);
    }
    cw.attack_armed = cw.busy_a = cw.busy_b = 1;
    cw.throw_escape_window = THROW_ESCAPE_FRAMES;
    cw.escape_latch = 1;
    Reset_Facing_Angles();
    Raise_Hit_Stop(THROW_HIT_STOP_MS);
    cw.req_action = -1;   // the throw replaces a request queued in the same step
}

// Full refill: CHAR_LEAPER gets two air actions here but one from Restore_Air_Actions, and the
// jumps are refilled even if air_kind says the row is airborne.
void Reset_Air_Actions(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->air_actions_left = 1;
    if (cw->char_id == CHAR_TWO_AIR_ACTIONS || cw->char_id == CHAR_LEAPER)
        cw->air_actions_left = 2;
    else if (cw->char_id == CHAR_THREE_AIR_ACTIONS)
        cw->air_actions_left = 3;
    cw->jumps_left = JUMPS_PER_LANDING;
}

void Restore_Air_Actions(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->air_actions_left = 1;
    if (cw->char_id == CHAR_TWO_AIR_ACTIONS)
        cw->air_actions_left = 2;
    else if (cw->char_id == CHAR_THREE_AIR_ACTIONS)
        cw->air_actions_left = 3;
    // A row still in the air gets 2 - 1 = 1 jump, so the one that took it off the ground stays
    // spent.
    cw->jumps_left = cw->air_kind <= 0 ? JUMPS_PER_LANDING : JUMPS_PER_LANDING - 1;
}
