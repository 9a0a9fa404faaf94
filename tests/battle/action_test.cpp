// action_test.cpp -- the action state machine on generated fighters: the frame a normal's window opens, how
// normals end, the automatic chain, the rush, the standing and running clocks, the step dash, the burst and the throw
#include "tests/battle/action_fixture.h"
#include "battle/battle_local.h"
#include "battle/battle_view.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace action_test;

class UpdateCharAction : public Action_Test {};

// Object id 0's S_ATT_1 as the move catalogue gives it, with the window of the case.
Move_Data &Give_Light_Normal_Window(float from, float until)
{
    Move_Data &m = Test_Move_Entry(0, S_ATT_1);
    m.hit_from = from;
    m.hit_until = until;
    m.hit_box = {350, 100, 150, 350};
    m.hit_stop_ms = 80;
    m.damage = 4.0f;
    m.launch = 1.05f;
    m.hit_level_1 = HIT_MID;
    m.hit_follows_joint = 1;
    m.hit_joint = 8;
    return m;
}

// The shared S_ATT_1 row steps the clock 0.06, 0.2, 0.42000002, 0.72 and
// pins it at 1.0 on frame 5; the recovery runs back from 0.94 on frame 6
// and reaches 0 on frame 16.
struct Window_Case {
    const char *name;
    float from;
    float until;
    int open_frame;
    int close_frame;
};

void PrintTo(const Window_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Window_Case WINDOW_CASES[] = {
    {"AtThePinnedClock", 0.98f, 1.0f, 5, 6},
    {"ThirdFrame", 0.42f, 0.5f, 3, 4},
    // In single precision the third frame's clock lies just past 0.42: the
    // window misses it and opens only in the recovery, from its end down.
    {"JustMissedOpensInRecovery", 0.3f, 0.42f, 6, 13},
};

class NormalWindow : public Action_Test, public testing::WithParamInterface<Window_Case> {};

TEST_P(NormalWindow, OpensOnItsFrameWithTheMoveValues)
{
    const Window_Case &c = GetParam();
    Give_Light_Normal_Window(c.from, c.until);
    Char_Work &cw = Row(1);
    ASSERT_EQ(Set_Char_Action(1, S_ATT_1, BUTTON_LIGHT), 1);

    const int open = Run_Until([&] { return cw.attack_state == 2; });
    EXPECT_EQ(open, c.open_frame);
    EXPECT_EQ(cw.atk_damage, 4.0f);
    EXPECT_EQ(cw.atk_hit_level, HIT_MID);
    EXPECT_EQ(cw.atk_hit_stop_ms, 80);
    EXPECT_EQ(cw.attack_action, S_ATT_1);
    EXPECT_EQ(open + Run_Until([&] { return cw.attack_state != 2; }), c.close_frame);
}

INSTANTIATE_TEST_SUITE_P(Clocks, NormalWindow, testing::ValuesIn(WINDOW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Recovery_Case {
    const char *name;
    int row;
    int action;
    int end_frame;
    int end_state;
    int end_air_kind;
};

void PrintTo(const Recovery_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Recovery_Case RECOVERY_CASES[] = {
    {"StandingLight", 0, S_ATT_1, 16, STAND, AIR_STAND},
    {"CrouchingLight", 0, D_ATT_1, 16, SIT, AIR_CROUCH},
    {"StandingMedium", 0, S_ATT_2, 19, STAND, AIR_STAND},
    {"CrouchingMedium", 0, D_ATT_2, 20, SIT, AIR_CROUCH},
};

class NormalRecovery : public Action_Test, public testing::WithParamInterface<Recovery_Case> {};

TEST_P(NormalRecovery, EndsInItsStanceWithTheAttackCleared)
{
    const Recovery_Case &c = GetParam();
    Char_Work &cw = Row(c.row);
    ASSERT_EQ(Set_Char_Action(c.row, c.action, BUTTON_LIGHT), 1);
    EXPECT_EQ(Run_Until([&] { return cw.state != c.action; }), c.end_frame);
    EXPECT_EQ(cw.state, c.end_state);
    EXPECT_EQ(cw.air_kind, c.end_air_kind);
    EXPECT_EQ(cw.clock, 0.0f);
    EXPECT_EQ(cw.phase, 0);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b + cw.attack_state, 0);
    for (int flag : cw.chain_used)
        EXPECT_EQ(flag, 0);
}

INSTANTIATE_TEST_SUITE_P(Normals, NormalRecovery, testing::ValuesIn(RECOVERY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A jumping normal whose row ends on landing keeps going until the flight
// brings the row down, then lands into the landing blend.
TEST_F(UpdateCharAction, JumpingNormalEndsByLanding)
{
    Char_Work &cw = Row(0);
    cw.air_kind = AIR_JUMP_UP;
    cw.vel_y = 50.0f;
    cw.state = JUMP;
    ASSERT_EQ(Set_Char_Action(0, J_ATT_1, BUTTON_LIGHT), 1);
    EXPECT_EQ(cw.air_kind, AIR_JUMP_UP);
    const int landed = Run_Until([&] { return cw.state != J_ATT_1; });
    ASSERT_GT(landed, 0);
    EXPECT_EQ(cw.state, BLEND);
    EXPECT_EQ(cw.sub_state, BLEND_LANDING);
    EXPECT_EQ(cw.pos_y, 0.0f);
}

// ---------------------------------------------------------------------------
// The automatic chain

struct Chain_Case {
    const char *name;
    int char_id;
    int last;
};

void PrintTo(const Chain_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Chain_Case CHAIN_CASES[] = {
    {"Char3EndsInSp3", 3, SP_3},
    {"Char17EndsInSp9", 17, SP_9},
    {"Char19EndsInOd3", 19, O_D_3},
    {"OthersEndInJAtt3", 14, J_ATT_3},
};

class AutomaticChain : public Action_Test, public testing::WithParamInterface<Chain_Case> {
protected:
    // What a script does to start the chain.
    void Start_Chain(int row)
    {
        ASSERT_EQ(Set_Char_Action(row, S_ATT_1, BUTTON_LIGHT), 1);
        Row(row).hit_lock = 1;
    }
};

TEST_P(AutomaticChain, RunsTheNormalsInOrderIntoTheFinisher)
{
    const Chain_Case &c = GetParam();
    Reset_Fighter(0, c.char_id);
    Row(0).pos_x = -1200.0f;
    Row(1).pos_x = 1200.0f;
    Char_Work &cw = Row(0);
    Start_Chain(0);

    std::vector<int> states = {cw.state};
    Run_Until([&] {
        if (cw.state != states.back()) {
            states.push_back(cw.state);
            // Every link starts armed, at clock 0, with the normals used up.
            EXPECT_EQ(cw.clock, 0.0f);
            EXPECT_EQ(cw.attack_state, 1);
            EXPECT_EQ(cw.attack_armed, 1);
            EXPECT_EQ(cw.chain_used[7], 1);
        }
        return cw.state == c.last;
    });
    const std::vector<int> expected = {S_ATT_1, D_ATT_1, S_ATT_2, D_ATT_2, S_ATT_3, D_ATT_3, c.last};
    EXPECT_EQ(states, expected);
}

INSTANTIATE_TEST_SUITE_P(Characters, AutomaticChain, testing::ValuesIn(CHAIN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(AutomaticChain, WalksInAtTwiceTheClockRate)
{
    Reset_Fighter(0, 3);
    Char_Work &cw = Row(0);
    Start_Chain(0);
    const float x = cw.pos_x;
    Run_Action_Frame();
    EXPECT_FLOAT_EQ(cw.clock, 0.12f);
    EXPECT_FLOAT_EQ(cw.clock_speed, 0.4f);   // five times the row's acceleration
    EXPECT_FLOAT_EQ(cw.pos_x, x + 40.0f);
}

// ---------------------------------------------------------------------------
// The button-4 rush: run-up to clock 1.0, six held frames, the swing
// through the window [1.9, 2.0], and the recovery.

struct Rush_Case {
    const char *name;
    int stance_ex;
    int rush_slow;
    int open_frame;
    int end_frame;
    float distance;
};

void PrintTo(const Rush_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Rush_Case RUSH_CASES[] = {
    {"Plain", 0, 0, 19, 42, 540.0f},
    {"StanceEx", 1, 0, 11, 44, 540.0f},
    {"Slow", 0, 1, 21, 44, 630.0f},
};

class Rush : public Action_Test, public testing::WithParamInterface<Rush_Case> {};

TEST_P(Rush, SwingsThroughItsWindowAndRecovers)
{
    const Rush_Case &c = GetParam();
    Char_Work &cw = Row(0);
    cw.pos_x = -2000.0f;
    Row(1).pos_x = 500.0f;
    cw.stance_ex = c.stance_ex;
    cw.rush_slow = c.rush_slow;
    ASSERT_EQ(Set_Char_Action(0, S_ATT_4, BUTTON_4), 1);

    EXPECT_EQ(Run_Until([&] { return cw.attack_state == 2; }), c.open_frame);
    EXPECT_EQ(cw.clock, 2.0f);
    EXPECT_EQ(cw.atk_damage, 30.0f);
    EXPECT_EQ(cw.atk_hit_stop_ms, 200);
    EXPECT_EQ(cw.attack_action, S_ATT_4);
    EXPECT_EQ(c.open_frame + Run_Until([&] { return cw.state == STAND; }), c.end_frame);
    EXPECT_FLOAT_EQ(cw.pos_x, -2000.0f + c.distance);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b + cw.attack_state + cw.stance_move, 0);
}

INSTANTIATE_TEST_SUITE_P(Stances, Rush, testing::ValuesIn(RUSH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Standing, walking and dashing clocks

TEST_F(UpdateCharAction, StandPlaysForwardAndBackAgain)
{
    Char_Work &cw = Row(0);
    EXPECT_EQ(Run_Until([&] { return cw.clock == 1.0f; }), 28);
    EXPECT_EQ(cw.phase, 1);
    EXPECT_EQ(28 + Run_Until([&] { return cw.clock == 0.0f; }), 56);
    EXPECT_EQ(cw.phase, 0);
    Run_Action_Frame();
    EXPECT_GT(cw.clock, 0.0f);
}

TEST_F(UpdateCharAction, StandWithFinishModeOneRestartsAtZero)
{
    Action_Timing &t = Test_Timing_Row(ROW0_CHAR, STAND);
    t = {};
    t.rate[0] = 0.1f;
    t.phase_end[0] = 2.0f;
    t.finish_mode = FINISH_AT_ONCE;
    Char_Work &cw = Row(0);
    EXPECT_EQ(Run_Until([&] { return cw.clock == 0.0f; }), 20);
    EXPECT_EQ(cw.phase, 0);
    Run_Action_Frame();
    EXPECT_FLOAT_EQ(cw.clock, 0.1f);
}

// A running dash of the looping kind: the start ramp to 1.0 in ten frames,
// then 0.2 a frame up to 6.0, where the cycle is re-keyed and starts over.
class RunningDash : public Action_Test {
protected:
    void SetUp() override
    {
        Action_Test::SetUp();
        Action_Timing &t = Test_Timing_Row(ROW0_CHAR, DASH);
        t = {};
        t.rate[0] = 0.2f;
        t.phase_end[0] = 6.0f;
        t.phase_end[1] = 1.0f;
        t.end_mode = END_REBLEND;
        Row(0).state = DASH;
    }
};

TEST_F(RunningDash, RampsUpThenLoopsWithFootstepsOnTheWay)
{
    Char_Work &cw = Row(0);
    EXPECT_EQ(Run_Until([&] { return g_Run_Started[0] == 1; }), 10);
    EXPECT_EQ(10 + Run_Until([&] { return g_Footstep_Step[0] == 1; }), 15);
    EXPECT_EQ(15 + Run_Until([&] { return g_Footstep_Step[0] == 2; }), 31);
    EXPECT_EQ(31 + Run_Until([&] { return cw.clock == 0.0f; }), 36);
    EXPECT_EQ(g_Footstep_Step[0], 0);
    EXPECT_EQ(cw.state, DASH);
    EXPECT_EQ(cw.phase, 0);
    // The loop goes on from 0 at the cycle's rate: the ramp is not run again.
    Run_Action_Frame();
    EXPECT_FLOAT_EQ(cw.clock, 0.2f);
    EXPECT_FLOAT_EQ(cw.dash_ramp, 1.0f);
}

// The blend keeps whole degrees of the rotation keys, reduced modulo 360.
float Blended_Angle(float degrees)
{
    return std::fmod(std::trunc(degrees), 360.0f) + 0.0f;
}

TEST_F(RunningDash, RekeysItsOwnMotionAtTheSeam)
{
    // Key 0 becomes the cycle's last pose (the last key, held past the
    // end of the keys), key 1 the key-1 pose.
    Motion &dash = Slot_Motion(0, DASH);
    ASSERT_GE(dash.key_count, 2);
    const int last = dash.key_count - 1;
    std::vector<float> want_0;
    std::vector<float> want_1;
    for (int b = 0; b < dash.bone_count; b++)
        for (int a = 0; a < 3; a++) {
            want_0.push_back(Blended_Angle(dash.bones[b].rotation_keys[last * 3 + a]));
            want_1.push_back(Blended_Angle(dash.bones[b].rotation_keys[1 * 3 + a]));
        }
    Run_Until([&] { return Row(0).clock == 0.0f; });
    std::vector<float> got_0;
    std::vector<float> got_1;
    for (int b = 0; b < dash.bone_count; b++)
        for (int a = 0; a < 3; a++) {
            got_0.push_back(dash.bones[b].rotation_keys[a]);
            got_1.push_back(dash.bones[b].rotation_keys[1 * 3 + a]);
        }
    EXPECT_EQ(got_0, want_0);
    EXPECT_EQ(got_1, want_1);
}

TEST_F(RunningDash, DropsDustEveryThirdFrame)
{
    Char_Work &cw = Row(0);
    for (int frame = 0; frame < 9; frame++)
        Run_Action_Frame();
    int active = 0;
    for (const Obj_Work &t : g_Effect_Trail[0]) {
        if (!t.active)
            continue;
        active++;
        EXPECT_EQ(t.pos_x, cw.pos_x - 200.0f);
        EXPECT_EQ(t.scale_end, 5.0f);
    }
    EXPECT_EQ(active, 3);
    EXPECT_FLOAT_EQ(cw.dash_ramp, 0.45f);
}

// The step dash strides 50 x the object id's factor until one key before
// its end, then shrinks the stride to what is left; the alternate forms
// read their own entry of the factor table.
struct Step_Dash_Case {
    const char *name;
    int char_id;
    int obj_id;
    int alt_form;
    float distance;
};

void PrintTo(const Step_Dash_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Step_Dash_Case STEP_DASH_CASES[] = {
    {"AlternateForm", 19, OBJ_ALT_19, 1, 780.00006f},
    {"PlainFactor", 20, 20, 0, 650.0f},
};

class StepDash : public Action_Test, public testing::WithParamInterface<Step_Dash_Case> {};

TEST_P(StepDash, StridesToTheEndAndStands)
{
    const Step_Dash_Case &c = GetParam();
    Reset_Fighter(0, c.char_id);
    Char_Work &cw = Row(0);
    // The form change a script makes.
    cw.alt_form = c.alt_form;
    cw.obj_id = c.obj_id;
    Action_Timing &t = Test_Timing_Row(c.obj_id, DASH);
    t = {};
    t.rate[0] = 0.2f;
    t.phase_end[0] = 3.0f;
    t.end_mode = END_HOLD;
    cw.pos_x = -1500.0f;
    Row(1).pos_x = 600.0f;
    cw.state = DASH;

    EXPECT_EQ(Run_Until([&] { return cw.state != DASH; }), 15);
    EXPECT_EQ(cw.state, STAND);
    EXPECT_NEAR(cw.pos_x, -1500.0f + c.distance, 0.01f);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 0);
    EXPECT_EQ(cw.free_timer, 10);
}

INSTANTIATE_TEST_SUITE_P(Factors, StepDash, testing::ValuesIn(STEP_DASH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(GetDashSpeed, CoversTheAlternateFormsAndRefusesOthers)
{
    EXPECT_EQ(Get_Dash_Speed(OBJ_ALT_04), 1.0f);
    EXPECT_EQ(Get_Dash_Speed(OBJ_ALT_10), 1.0f);
    EXPECT_EQ(Get_Dash_Speed(OBJ_ALT_19), 1.2f);
    EXPECT_EQ(Get_Dash_Speed(-1), 1.0f);
    EXPECT_EQ(Get_Dash_Speed(OBJ_ID_COUNT), 1.0f);
}

// ---------------------------------------------------------------------------
// The burst: its window opens at clock 1.0 (frame 12) and the motion plays on
// through key 2, or back when the body's burst has no key 2.

struct Burst_Case {
    const char *name;
    int air_kind;
    int end_state;
    int end_air_kind;
    float end_clock;
    int pose_action;   // whose pose key 2 of the burst becomes
    int pose_key;
};

void PrintTo(const Burst_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Burst_Case BURST_CASES[] = {
    {"Grounded", AIR_STAND, STAND, AIR_STAND, 0.0f, STAND, 0},
    {"FromAnAirGuard", AIR_GUARD, JUMP, AIR_JUMP_UP_FALL, 1.0f, JUMP, 1},
};

class Burst : public Action_Test, public testing::WithParamInterface<Burst_Case> {
protected:
    // The guard cancel of the human control puts the row into BURST.
    void Start_Guard_Cancel(int row)
    {
        Char_Work &cw = Row(row);
        cw.guard_cancel = 1;
        Clear_Reaction_Flags(row);
        cw.clock = cw.clock_speed = 0.0f;
        cw.phase = cw.action_latch = cw.attack_state = 0;
        cw.attack_armed = cw.busy_a = cw.busy_b = 1;
        cw.state = BURST;
        cw.chain_used.fill(0);
    }
};

TEST_P(Burst, OpensAtItsPeakAndReturnsThroughKeyTwo)
{
    const Burst_Case &c = GetParam();
    Char_Work &cw = Row(0);
    cw.air_kind = c.air_kind;
    cw.pos_y = c.air_kind > 0 ? 500.0f : 0.0f;
    Row(1).combo_scale = 0.5f;
    Start_Guard_Cancel(0);

    Run_Action_Frame();
    EXPECT_EQ(Row(1).combo_scale, 1.0f);
    EXPECT_EQ(cw.burst_ring, 2.0f);
    EXPECT_EQ(1 + Run_Until([&] { return cw.attack_state == 2; }), 12);
    EXPECT_EQ(cw.attack_action, BURST);
    EXPECT_EQ(cw.atk_hit_level, HIT_UNBLOCKABLE);
    const Motion &burst = Slot_Motion(0, BURST);
    const Motion &pose = Slot_Motion(0, c.pose_action);
    for (int b = 0; b < burst.bone_count; b++)
        for (int a = 0; a < 3; a++)
            EXPECT_FLOAT_EQ(burst.bones[b].rotation_keys[2 * 3 + a], pose.bones[b].rotation_keys[c.pose_key * 3 + a]);

    EXPECT_EQ(12 + Run_Until([&] { return cw.state != BURST; }), 37);
    EXPECT_EQ(cw.state, c.end_state);
    EXPECT_EQ(cw.air_kind, c.end_air_kind);
    EXPECT_EQ(cw.clock, c.end_clock);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b + cw.guard_cancel, 0);
}

INSTANTIATE_TEST_SUITE_P(Places, Burst, testing::ValuesIn(BURST_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// In an alternate form the burst plays on the companion body's set: a body
// whose burst has no key 2 plays it back, and neither set is written.
TEST_F(Burst, AlternateBodyWithoutKeyTwoPlaysBack)
{
    Load_Fighter(2, OBJ_ALT_19);
    Reset_Fighter(0, 19);
    Char_Work &cw = Row(0);
    cw.alt_form = 1;
    cw.obj_id = OBJ_ALT_19;
    Motion &own = Slot_Motion(0, BURST);
    Motion &body = Slot_Motion(2, BURST);
    ASSERT_GE(own.key_count, 3);
    body.key_count = 2;
    const float own_key2 = own.bones[3].rotation_keys[2 * 3 + 2];
    const float body_key1 = body.bones[3].rotation_keys[1 * 3 + 2];
    Start_Guard_Cancel(0);

    EXPECT_EQ(Run_Until([&] { return cw.state != BURST; }), 37);
    EXPECT_EQ(cw.state, STAND);
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(own.bones[3].rotation_keys[2 * 3 + 2], own_key2);
    EXPECT_EQ(body.bones[3].rotation_keys[1 * 3 + 2], body_key1);
    EXPECT_EQ(Trace().find("Move_B_Err"), std::string::npos);
    body.key_count = 3;
    figure_test::Free_Model_Slot(2);
}

// A blend target of one key cannot take the second pose: traced, no box.
TEST_F(UpdateCharAction, OneKeyBlendTargetIsTracedNotBoxed)
{
    Motion &blend = Slot_Motion(0, BLEND);
    const int keys = blend.key_count;
    blend.key_count = 1;
    Start_Landing_Blend(0, 0.007f);
    blend.key_count = keys;
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_NE(Trace().find("Move_B_Err\n"), std::string::npos);
    EXPECT_EQ(Row(0).state, BLEND);
}

// ---------------------------------------------------------------------------
// The throw: the opponent flies off at the peak (frame 9) and the thrower
// is back in STAND on frame 27.

struct Throw_Case {
    const char *name;
    float life;
    int strong;
    float damage;
    int readout;
};

void PrintTo(const Throw_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Throw_Case THROW_CASES[] = {
    {"FullLife", 1000.0f, 0, 40.0f, 0},
    {"HalfLife", 500.0f, 0, 34.0f, 0},
    {"HalfLifeStrong", 500.0f, 1, 47.6f, 62},
};

class ThrowAction : public Action_Test, public testing::WithParamInterface<Throw_Case> {
protected:
    // The throw as the human control starts it, on the opponent in front.
    void Start_Throw(int row)
    {
        Char_Work &cw = Row(row);
        Char_Work &o = Row(1 - row);
        cw.dir_history.fill(0);
        cw.clock = cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.state = Throw;
        cw.attack_state = 1;
        o.state = STAND;
        o.busy_a = o.busy_b = o.attack_armed = 1;
        o.attack_state = o.hit_react = 0;
        for (Char_Work *r : {&cw, &o}) {
            r->barrier_hit = r->guard_active = 0;
            r->in_throw = r->invulnerable = 1;
            r->slide_mode = 0;
            r->chain_used.fill(0);
        }
        cw.attack_armed = cw.busy_a = cw.busy_b = 1;
        cw.req_action = -1;
    }
};

TEST_P(ThrowAction, LaunchesTheOpponentAtThePeak)
{
    const Throw_Case &c = GetParam();
    Char_Work &cw = Row(0);
    Char_Work &o = Row(1);
    cw.life = c.life;
    cw.throw_strong = c.strong;
    Start_Throw(0);

    Run_Action_Frame();
    EXPECT_EQ(Run_Until([&] { return cw.phase == 1; }), 8);
    EXPECT_EQ(o.state, J_DAM);
    EXPECT_EQ(o.thrown, 1);
    EXPECT_EQ(o.launch_lock, 1);
    EXPECT_EQ(o.damage_divisor, 1.3f);
    EXPECT_EQ(cw.in_throw + o.in_throw, 0);
    EXPECT_FLOAT_EQ(o.life, TEST_LIFE - c.damage);
    EXPECT_EQ(o.trail_target, o.life);
    EXPECT_EQ(o.trail_delay, g_Life_Trail_Delay);
    EXPECT_EQ(cw.throw_show_timer, c.readout);
    EXPECT_EQ(g_Refill_Delay, 62);
    EXPECT_EQ(9 + Run_Until([&] { return cw.state == STAND; }), 27);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b + cw.invulnerable, 0);
}

INSTANTIATE_TEST_SUITE_P(Lives, ThrowAction, testing::ValuesIn(THROW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------

TEST_F(UpdateCharAction, ResetEndsTheActionAndLeavesTheFlightAlone)
{
    Char_Work &cw = Row(0);
    ASSERT_EQ(Set_Char_Action(0, S_ATT_2, BUTTON_MEDIUM), 1);
    cw.air_kind = AIR_SCRIPT;
    cw.pos_y = 300.0f;
    cw.hit_lock = 1;
    Run_Action_Frame();
    EXPECT_EQ(Reset_Char_Action(0), 1);
    EXPECT_EQ(cw.state, STAND);
    EXPECT_EQ(cw.clock, 0.0f);
    EXPECT_EQ(cw.clock_speed, 0.0f);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b + cw.attack_state, 0);
    EXPECT_EQ(cw.chain_used[0], 0);
    EXPECT_EQ(cw.free_timer, 10);
    EXPECT_EQ(cw.air_kind, AIR_SCRIPT);
    EXPECT_EQ(cw.pos_y, 300.0f);
    EXPECT_EQ(cw.hit_lock, 1);
}

TEST_F(UpdateCharAction, CancelWindowFollowsStateAndClock)
{
    const struct {
        int state;
        float clock;
        int in;
    } cases[] = {{J_ATT_2, 1.01f, 1}, {J_ATT_2, 1.0f, 0}, {S_ATT_1, 3.0f, 0}, {SP_2, 4.9f, 1}, {SP_2, 5.0f, 0},
                 {SP_4, 5.9f, 1}, {SP_6, 4.0f, 0}, {O_D_1, 5.5f, 1}, {O_D_2, 2.0f, 0}};
    for (const auto &c : cases) {
        Row(0).state = c.state;
        Row(0).clock = c.clock;
        EXPECT_EQ(Is_In_Cancel_Window(0), c.in) << c.state << " at " << c.clock;
    }
    EXPECT_EQ(Is_In_Cancel_Window(8), 0);
}

}  // namespace
