// script_grab_test.cpp -- a grab on the frame of the scripts: the catch with the pose exchange, the hold and
// the release, the miss, and the counter, each ending with every hold field clear
#include "tests/moves/script_fixture.h"

#include <ostream>
#include <string>

namespace {

using script_sweep::Has_Hold_Field;
using script_sweep::Run_Sweep_Frame;
using script_test::g_Test_Body;
using script_test::Script_Test;

constexpr int HOLD_JOINT = 7;
constexpr int COUNTER_HOLD_FRAMES = 6;
constexpr int GRAB_DAMAGE = 65;

/*
A command grab of the test's own, in the usual shape: phase 0 winds up to
clock 1 and tries the catch at its end; a miss plays phase 9 and ends; a
catch holds the victim at my joint 7 through phases 1 and 2, driving its
clock one behind mine, and releases it at clock 3; phase 3 recovers.
*/
void Grab_Phases(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        if (!Run_Phase(s, 0.25f, 0.0f, 1.0f))
            break;
        switch (Test_Catch(s)) {
        case CATCH_MISSED:
            Pin_Clock(s, 0.0f);
            s.me.phase = 9;
            break;
        case CATCH_COUNTERED: return;
        default:
            Catch_Victim(s, 49);
            Lend_Motion(s, SP_9, 0);
            Hold_Victim_At(s, HOLD_JOINT, 50.0f, -700.0f);
            break;
        }
        break;
    case 1:
    case 2:
        Hold_Victim_At(s, HOLD_JOINT, 50.0f, -700.0f);
        if (Run_Phase(s, 0.25f, 0.0f, static_cast<float>(s.me.phase + 1)) && s.me.phase == 3)
            Release_Victim(s, {.victim_motion = SP_9, .release_time = 2.0f, .launch = 2.0f, .vel_y = 50.0f,
                               .damage = GRAB_DAMAGE, .scaled = false});
        s.op.clock = s.me.clock - 1.0f;
        break;
    case 3:
        if (Run_Phase(s, 0.25f, 0.0f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    case 9:
        if (Run_Phase_To(s, 0.25f, 0.0f, 1.0f, 9))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// The counter stance the throw ran into holds the thrower for a few frames
// and lets it go launched, as the counter's owner does.
void Counter_Phases(Script_Frame &s)
{
    if (s.me.phase != 6)
        return;
    Char_Special_Statics &v = Script_Vars(s);
    if (++v.n[0] < COUNTER_HOLD_FRAMES)
        return;
    v.n[0] = 0;
    Char_Work &op = s.op;
    op.state = J_DAM;
    op.air_kind = AIR_LAUNCHED;
    op.air_phase = 0;
    op.vel_y = 80.0f;
    op.launch = 2.5f;
    op.launch_lock = 1;
    op.clock = 0.0f;
    op.clock_speed = 0.0f;
    op.phase = 0;
    s.me.hold_victim = 0;
    s.me.hold_no_push = 0;
    s.me.in_throw = 0;
    op.in_throw = 0;
    s.me.invulnerable = 0;
    op.invulnerable = 0;
    s.me.hit_immune = 0;
    Reset_Char_Action(s.row);
}

void Grab_Body(Script_Frame &s)
{
    if (s.me.state == SP_5)
        Counter_Phases(s);
    else
        Grab_Phases(s);
}

class ScriptGrab : public Script_Test {
protected:
    void SetUp() override
    {
        Script_Test::SetUp();
        g_Test_Body = Grab_Body;
        Entry(SP_2).reach = 500.0f;
        Row(0).pos_x = -200.0f;
        Row(1).pos_x = 200.0f;
        for (int row = 0; row < FIGHTER_ROWS; row++)
            script_sweep::Pose_Row(row);
    }

    static bool Any_Hold_Field() { return Has_Hold_Field(g_Char_Work[0]) || Has_Hold_Field(g_Char_Work[1]); }

    // Frames until both rows are back on their feet and free.
    static int Run_Until_Both_Stand()
    {
        return Run_Frames_Until([] { return g_Char_Work[0].state == STAND && g_Char_Work[1].state == STAND; },
                                action_test::FRAME_LIMIT);
    }
};

// The catch: the victim turned and passive, both rows in the throw, the
// victim posed from my SP_9, whose first key now holds the victim's
// standing pose. While held the victim's own action does not run. The
// release launches it into its reaction with the damage dealt and every
// hold field cleared; both get back on their feet.
TEST_F(ScriptGrab, CatchHoldsAndReleases)
{
    // The victim stands a little differently from my SP_9's first key.
    const Motion &lent = Slot_Motion(0, SP_9);
    float *stand_key = Slot_Motion(1, STAND).bones[3].rotation_keys;
    const float saved_key = stand_key[0];
    stand_key[0] += 7.0f;
    ASSERT_NE(lent.bones[3].rotation_keys[0], stand_key[0]);
    Start(0, SP_2);
    ASSERT_EQ(Run_Frames_Until([] { return g_Char_Work[0].hold_victim == 1; }, 10), 4);
    const Char_Work &me = Row(0);
    const Char_Work &op = Row(1);
    EXPECT_EQ(me.phase, 1);
    EXPECT_EQ(me.hold_no_push, 1);
    EXPECT_EQ(me.lend_pose, 0);
    EXPECT_EQ(op.borrow_pose, 1);
    EXPECT_EQ(op.borrowed_motion, SP_9);
    EXPECT_EQ(me.in_throw + op.in_throw, 2);
    EXPECT_EQ(me.invulnerable + op.invulnerable, 2);
    EXPECT_EQ(op.thrown, 1);
    EXPECT_EQ(op.state, STAND);
    EXPECT_EQ(op.facing, -me.facing);
    EXPECT_EQ(lent.bones[3].rotation_keys[0], stand_key[0]);
    stand_key[0] = saved_key;

    // Held: the victim's clock is the one the script gives it.
    for (int frame = 0; frame < 3; frame++) {
        Run_Sweep_Frame();
        if (me.hold_victim == 1) {
            EXPECT_EQ(op.clock, me.clock - 1.0f);
        }
    }
    ASSERT_EQ(Run_Frames_Until([] { return g_Char_Work[0].phase == 3; }, 10) > 0, true);
    EXPECT_FALSE(Any_Hold_Field());
    EXPECT_EQ(op.state, BLEND);
    EXPECT_EQ(op.sub_state, BLEND_FLOAT);
    EXPECT_EQ(op.life, action_test::TEST_LIFE - GRAB_DAMAGE);
    EXPECT_EQ(op.launch, 2.0f);
    EXPECT_EQ(op.damage_divisor, 1.2f);
    EXPECT_EQ(op.facing, me.facing);
    EXPECT_EQ(me.invulnerable, 0);
    EXPECT_EQ(g_Refill_Delay, REFILL_DELAY_FRAMES);

    EXPECT_GT(Run_Until_Both_Stand(), 0);
    EXPECT_FALSE(Any_Hold_Field());
    EXPECT_EQ(op.invulnerable, 0);
    EXPECT_EQ(op.thrown, 0);
}

// Without the victim's motion set the pose exchange is left out; the grab
// holds and releases all the same.
TEST_F(ScriptGrab, CatchWithoutTheVictimsMotionsStillHolds)
{
    g_Motion_Set_Loaded[1] = 0;
    Start(0, SP_2);
    const int caught = Run_Frames_Until([] { return g_Char_Work[0].hold_victim == 1; }, 10);
    const int released = Run_Frames_Until([] { return g_Char_Work[0].phase == 3; }, 10);
    g_Motion_Set_Loaded[1] = 1;
    EXPECT_EQ(caught, 4);
    EXPECT_GT(released, 0);
    EXPECT_EQ(Row(1).borrow_pose, 0);
    EXPECT_FALSE(Any_Hold_Field());
    EXPECT_EQ(Row(1).state, BLEND);
}

struct Miss_Case {
    const char *name;
    void (*set_up)(Char_Work &victim);
};

void PrintTo(const Miss_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Miss_Case MISS_CASES[] = {
    {"OutOfReach", [](Char_Work &v) { v.pos_x = 301.0f; }},   // 501 away
    {"Airborne", [](Char_Work &v) {
         v.state = JUMP;
         v.air_kind = AIR_JUMP_UP;
         v.pos_y = 200.0f;
         v.vel_y = 20.0f;
     }},
    {"Guarding", [](Char_Work &v) { v.guard_flash_timer = 5; }},
    {"InAGuardState", [](Char_Work &v) { v.state = GD; }},
    {"InBurst", [](Char_Work &v) { v.state = BURST; }},
    {"InAStance", [](Char_Work &v) { v.stance_move = 1; }},
    {"JustGotUp", [](Char_Work &v) { v.wake_timer = 15; }},
    {"AlreadyThrown", [](Char_Work &v) { v.thrown = 1; }},
    {"Locked", [](Char_Work &v) { v.lock_timer = 20; }},
};

class ScriptGrabMiss : public ScriptGrab, public testing::WithParamInterface<Miss_Case> {};

// A refused catch plays the miss and ends; nothing of the grab is ever set
// and the victim is left as it was.
TEST_P(ScriptGrabMiss, MissPlaysOutWithoutTouchingTheVictim)
{
    GetParam().set_up(Row(1));
    Start(0, SP_2);
    for (int frame = 0; frame < 4; frame++) {
        Run_Sweep_Frame();
        EXPECT_FALSE(Any_Hold_Field()) << frame;
    }
    EXPECT_EQ(Row(0).phase, 9);
    EXPECT_EQ(Run_Frames_Until([] { return g_Char_Work[0].state == STAND; }, 10), 4);
    EXPECT_FALSE(Any_Hold_Field());
    EXPECT_EQ(Row(1).life, action_test::TEST_LIFE);
    EXPECT_NE(Row(1).state, BLEND);
    EXPECT_EQ(Row(0).invulnerable + Row(1).invulnerable, 0);
}

INSTANTIATE_TEST_SUITE_P(Reasons, ScriptGrabMiss, testing::ValuesIn(MISS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A grab into the counter stance of object id 3: the counter takes both
// rows, the grab does nothing more, and the thrower (held meanwhile) goes
// on once the counter lets it go.
TEST_F(ScriptGrab, CounteredGrabLeavesBothRowsToTheCounter)
{
    Row(1).obj_id = 3;
    Row(1).state = SP_5;
    Row(1).phase = 0;
    Start(0, SP_2);
    for (int frame = 0; frame < 4; frame++)
        Run_Sweep_Frame();
    const Char_Work &me = Row(0);
    const Char_Work &op = Row(1);
    EXPECT_EQ(me.state, BLEND);
    EXPECT_EQ(me.sub_state, BLEND_FLOAT);
    EXPECT_EQ(me.thrown, 1);
    EXPECT_EQ(me.hold_victim + me.hold_no_push + me.lend_pose, 0);
    EXPECT_EQ(op.borrow_pose, 0);
    EXPECT_EQ(op.state, SP_5);
    EXPECT_EQ(op.phase, 6);
    EXPECT_EQ(op.hold_victim, 1);
    EXPECT_EQ(op.life, action_test::TEST_LIFE);

    // Held by the counter, the thrower's blend does not run.
    const float clock = me.clock;
    Run_Sweep_Frame();
    EXPECT_EQ(me.clock, clock);
    EXPECT_GT(Run_Until_Both_Stand(), 0);
    EXPECT_FALSE(Any_Hold_Field());
}

}  // namespace
