// request_test.cpp -- requests for actions on generated fighters: what queueing and starting refuse, what a
// start sets up, the stance a request takes at once, and a request that lapses
#include "tests/battle/action_fixture.h"
#include "platform/gfx/gfx_math.h"
#include "battle/battle_local.h"

#include <ostream>
#include <string>

namespace {

using namespace action_test;


// Row 0 is put into the case's situation by setup; each of the three
// calls then runs on a fresh copy of that situation.
struct Refusal_Case {
    const char *name;
    int char_id;
    void (*setup)(Char_Work &cw);
    int action;
    int queued;       // Queue_Char_Action
    int any_stance;   // Queue_Char_Action_Any_Stance
    int started;      // Set_Char_Action
};

void PrintTo(const Refusal_Case &c, std::ostream *os)
{
    *os << c.name;
}

// A special of the row's own with the given place and shot rule.
void Give_Special(const Char_Work &cw, int usable_in, int one_shot = 0, int action = SP_1)
{
    Move_Data &m = Test_Move_Entry(cw.obj_id, action);
    m.usable_in = usable_in;
    m.one_shot = one_shot;
    m.shot_slot = 2;
}

const Refusal_Case REFUSAL_CASES[] = {
    {"Free", ROW0_CHAR, [](Char_Work &) {}, S_ATT_1, 1, 1, 1},
    {"RequestPending", ROW0_CHAR, [](Char_Work &) { Queue_Char_Action(0, S_ATT_2, BUTTON_MEDIUM); }, S_ATT_1, 0, 0, 1},
    {"SuperShortOfGauge", ROW0_CHAR, [](Char_Work &cw) { cw.gauge = 99.9f; }, O_D_1, 0, 0, 1},
    {"SuperFullGauge", ROW0_CHAR, [](Char_Work &cw) { cw.gauge = 100.0f; }, O_D_1, 1, 1, 1},
    {"AutomaticChain", ROW0_CHAR, [](Char_Work &cw) { cw.hit_lock = 1; }, S_ATT_2, 0, 0, 0},
    {"JustJumpedLight", ROW0_CHAR,
     [](Char_Work &cw) {
         cw.jump_start_timer = 5;
         cw.air_kind = AIR_JUMP_UP;
     },
     J_ATT_1, 0, 0, 0},
    {"JustJumpedButtonFour", ROW0_CHAR,
     [](Char_Work &cw) {
         cw.jump_start_timer = 5;
         cw.air_kind = AIR_JUMP_UP;
     },
     J_ATT_4, 1, 1, 1},
    {"JumpSquat", ROW0_CHAR,
     [](Char_Work &cw) {
         cw.state = BLEND;
         cw.sub_state = BLEND_JUMP_SQUAT;
     },
     S_ATT_1, 0, 1, 0},
    {"GroundMoveInTheAir", ROW0_CHAR,
     [](Char_Work &cw) {
         Give_Special(cw, USABLE_GROUND);
         cw.air_kind = AIR_JUMP_FORWARD;
     },
     SP_1, 0, 1, 0},
    {"AirMoveOnTheGround", ROW0_CHAR, [](Char_Work &cw) { Give_Special(cw, USABLE_AIR); }, SP_1, 0, 1, 0},
    {"OwnShotStillLive", ROW0_CHAR,
     [](Char_Work &cw) {
         Give_Special(cw, USABLE_BOTH, 1);
         g_Shot[0][2].state = SHOT_LIVE;
     },
     SP_1, 0, 0, 0},
    {"LiveShotOfTheOtherRow", ROW0_CHAR,
     [](Char_Work &cw) {
         Give_Special(cw, USABLE_BOTH, 1);
         g_Shot[1][2].state = SHOT_LIVE;
     },
     SP_1, 1, 1, 1},
    // no_cancel of the action running refuses 9-41, not the supers; the
    // stance variant reads it from the requested move instead.
    {"RunningMoveNoCancel", ROW0_CHAR,
     [](Char_Work &cw) {
         Set_Char_Action(0, S_ATT_2, BUTTON_MEDIUM);
         Test_Move_Entry(cw.obj_id, S_ATT_2).no_cancel = 1;
     },
     S_ATT_3, 0, 1, 0},
    {"RunningMoveNoCancelSuper", ROW0_CHAR,
     [](Char_Work &cw) {
         Set_Char_Action(0, S_ATT_2, BUTTON_MEDIUM);
         Test_Move_Entry(cw.obj_id, S_ATT_2).no_cancel = 1;
         cw.gauge = 100.0f;
     },
     O_D_1, 1, 1, 1},
    {"AfterJumpCancel", ROW0_CHAR,
     [](Char_Work &cw) {
         Test_Move_Entry(cw.obj_id, S_ATT_1).no_after_jump_cancel = 1;
         cw.jump_cancel_timer = 5;
     },
     S_ATT_1, 0, 1, 0},
    {"WeaponAway", 4,
     [](Char_Work &cw) {
         Give_Special(cw, USABLE_BOTH);
         cw.special_lock = 1;
     },
     SP_1, 0, 1, 1},
    {"WeaponAwayOtherSpecial", 4,
     [](Char_Work &cw) {
         Give_Special(cw, USABLE_BOTH, 0, SP_8);
         cw.special_lock = 1;
     },
     SP_8, 1, 1, 1},
    {"FollowUpIsNoAttack", 22, [](Char_Work &cw) { cw.state = SP_4; }, WALK, 0, 1, 1},
    {"NoSuchAction", ROW0_CHAR, [](Char_Work &) {}, ACTION_MAX, 0, 0, 0},
    {"NegativeAction", ROW0_CHAR, [](Char_Work &) {}, -1, 0, 0, 0},
};

class Requests : public Action_Test, public testing::WithParamInterface<Refusal_Case> {
protected:
    void Prepare(const Refusal_Case &c)
    {
        Reset_Action_World();
        Reset_Fighter(0, c.char_id);
        Reset_Fighter(1, ROW1_CHAR);
        c.setup(Row(0));
    }
};

TEST_P(Requests, RefuseAndLeaveTheRowAlone)
{
    const Refusal_Case &c = GetParam();
    const struct {
        const char *call;
        int (*run)(int row, int action, int level);
        int expected;
    } calls[] = {{"Queue_Char_Action", Queue_Char_Action, c.queued},
                 {"Queue_Char_Action_Any_Stance", Queue_Char_Action_Any_Stance, c.any_stance},
                 {"Set_Char_Action", Set_Char_Action, c.started}};
    for (const auto &call : calls) {
        SCOPED_TRACE(call.call);
        Prepare(c);
        const uint64_t before = Battle_State_Checksum();
        EXPECT_EQ(call.run(0, c.action, BUTTON_HEAVY), call.expected);
        if (call.expected == 0) {
            EXPECT_EQ(Battle_State_Checksum(), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Situations, Requests, testing::ValuesIn(REFUSAL_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A queued request puts the row in its stance at once.
struct Stance_Case {
    const char *name;
    int char_id;
    int state;
    int air_kind;
    int action;
    int any_stance;
    int air_kind_after;
};

void PrintTo(const Stance_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Stance_Case STANCE_CASES[] = {
    {"CrouchingNormalCrouches", ROW0_CHAR, STAND, AIR_STAND, D_ATT_2, 0, AIR_CROUCH},
    {"StandingNormalStands", ROW0_CHAR, SIT, AIR_CROUCH, S_ATT_1, 0, AIR_STAND},
    {"SpecialStandsUpACrouch", ROW0_CHAR, SIT, AIR_CROUCH, SP_1, 0, AIR_STAND},
    {"SpecialKeepsTheFlight", ROW0_CHAR, JUMP, AIR_JUMP_FORWARD, SP_1, 0, AIR_JUMP_FORWARD},
    {"JumpingNormalKeepsTheFlight", ROW0_CHAR, JUMP, AIR_JUMP_FORWARD, J_ATT_2, 0, AIR_JUMP_FORWARD},
    {"AnyStanceLands", ROW0_CHAR, JUMP, AIR_JUMP_FORWARD, SP_1, 1, AIR_STAND},
    {"FollowUpOfChar22Falls", 22, SP_4, AIR_STAND, SP_1, 0, AIR_JUMP_UP_FALL},
};

class RequestStance : public Action_Test, public testing::WithParamInterface<Stance_Case> {};

TEST_P(RequestStance, IsTakenWhenQueued)
{
    const Stance_Case &c = GetParam();
    Reset_Fighter(0, c.char_id);
    Char_Work &cw = Row(0);
    Give_Special(cw, USABLE_BOTH);
    cw.state = c.state;
    cw.air_kind = c.air_kind;
    const int queued = c.any_stance ? Queue_Char_Action_Any_Stance(0, c.action, BUTTON_LIGHT)
                                    : Queue_Char_Action(0, c.action, BUTTON_LIGHT);
    ASSERT_EQ(queued, 1);
    EXPECT_EQ(cw.air_kind, c.air_kind_after);
    EXPECT_EQ(cw.req_action, c.action);
    EXPECT_EQ(cw.req_state, c.state);
    EXPECT_EQ(cw.req_level, BUTTON_LIGHT);
}

INSTANTIATE_TEST_SUITE_P(Actions, RequestStance, testing::ValuesIn(STANCE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// What a start sets up besides the state: the normals used up, the
// button latch of the level, and the direction history of a special.
struct Start_Case {
    const char *name;
    int action;
    int level;
    std::array<int, CHAIN_FLAG_COUNT> chain_used;
    int latch;   // 1-4: the button whose latch is set; 0 none
    int history_cleared;
};

void PrintTo(const Start_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Start_Case START_CASES[] = {
    {"Light", S_ATT_1, BUTTON_LIGHT, {1, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 0},
    {"CrouchingMedium", D_ATT_2, BUTTON_MEDIUM, {1, 1, 0, 0, 1, 1, 0, 0, 0}, 2, 0},
    {"JumpingHeavy", J_ATT_3, BUTTON_HEAVY, {1, 1, 1, 0, 1, 1, 1, 0, 0}, 3, 0},
    {"ButtonFour", S_ATT_4, BUTTON_SPECIAL, {0, 0, 0, 1, 0, 0, 0, 1, 0}, 4, 0},
    {"CrouchingButtonFour", D_ATT_4, BUTTON_4, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"Special", SP_2, BUTTON_LIGHT, {1, 1, 1, 0, 1, 1, 1, 0, 0}, 1, 1},
};

class SetCharAction : public Action_Test, public testing::WithParamInterface<Start_Case> {};

TEST_P(SetCharAction, UsesUpTheNormalsAndLatchesTheButton)
{
    const Start_Case &c = GetParam();
    Char_Work &cw = Row(0);
    cw.dir_history.fill(6);
    cw.clock = 0.7f;
    cw.guard_active = 1;
    ASSERT_EQ(Set_Char_Action(0, c.action, c.level), 1);
    EXPECT_EQ(cw.state, c.action);
    EXPECT_EQ(cw.clock, 0.0f);
    EXPECT_EQ(cw.attack_state, 1);
    EXPECT_EQ(cw.attack_armed + cw.busy_a + cw.busy_b, 3);
    EXPECT_EQ(cw.guard_active, 0);
    EXPECT_EQ(cw.chain_used, c.chain_used);
    const int latches[] = {g_Button1_Latch[0], g_Button2_Latch[0], g_Button3_Latch[0], g_Button4_Latch[0]};
    for (int b = 0; b < 4; b++)
        EXPECT_EQ(latches[b], c.latch == b + 1 ? 1 : 0) << "button " << b + 1;
    EXPECT_EQ(cw.dir_history[0], c.history_cleared ? 0 : 6);
}

INSTANTIATE_TEST_SUITE_P(Actions, SetCharAction, testing::ValuesIn(START_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(SetCharAction, SuperEmptiesTheGaugeAndFreezesTheBattle)
{
    Char_Work &cw = Row(0);
    cw.gauge = 100.0f;
    ASSERT_EQ(Queue_Char_Action(0, O_D_1, BUTTON_HEAVY), 1);
    ASSERT_EQ(Start_Queued_Action(0), 1);
    EXPECT_EQ(cw.state, O_D_1);
    EXPECT_EQ(cw.gauge, 0.0f);
    EXPECT_EQ(cw.freeze, 25);
    EXPECT_EQ(cw.hit_react, 1);
    EXPECT_EQ(cw.super_cut, (std::array<int, SUPER_CUT_COUNT>{0, 256, 256, 0, 0}));
    EXPECT_EQ(cw.req_action, -1);
}

// A ground normal turns to the opponent first; an air normal keeps its
// facing. The drawn yaw follows the facing either way.
TEST_F(SetCharAction, GroundNormalsTurnToTheOpponent)
{
    const struct {
        int action;
        int facing;
        float model_yaw;
    } cases[] = {{S_ATT_1, -1, HALF_PI}, {D_ATT_4, -1, HALF_PI}, {J_ATT_1, 1, -HALF_PI}};
    for (const auto &c : cases) {
        Reset_Fighter(0, ROW0_CHAR);
        Char_Work &cw = Row(0);
        cw.pos_x = 900.0f;   // past the opponent at 560, still facing +x
        ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_LIGHT), 1);
        EXPECT_EQ(cw.facing, c.facing) << c.action;
        EXPECT_EQ(cw.model_yaw, c.model_yaw) << c.action;
    }
}

// A request waits for the next battle frame; it starts only if the row is
// still in the state it was made from. Here the request is made during a
// light normal, and the row may be struck before the next frame begins.
struct Lapse_Case {
    const char *name;
    int struck;
    int started;
    int state_after;
};

void PrintTo(const Lapse_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Lapse_Case LAPSE_CASES[] = {
    {"StillInItsState", 0, 1, D_ATT_1},
    {"StruckMeanwhile", 1, 0, DAM},
};

class StartQueuedAction : public Action_Test, public testing::WithParamInterface<Lapse_Case> {};

TEST_P(StartQueuedAction, StartsOnlyFromTheStateItWasMadeIn)
{
    const Lapse_Case &c = GetParam();
    Char_Work &cw = Row(0);
    ASSERT_EQ(Set_Char_Action(0, S_ATT_1, BUTTON_LIGHT), 1);
    for (int frame = 0; frame < 3; frame++)
        Run_Action_Frame();
    ASSERT_EQ(Queue_Char_Action(0, D_ATT_1, BUTTON_LIGHT), 1);
    EXPECT_EQ(cw.air_kind, AIR_CROUCH);
    if (c.struck) {
        // What the battle frame's hit does to a grounded row.
        cw.clock_speed = cw.clock = 0.0f;
        cw.phase = 0;
        cw.state = DAM;
    }
    EXPECT_EQ(Start_Queued_Action(0), c.started);
    EXPECT_EQ(cw.state, c.state_after);
    EXPECT_EQ(cw.req_action, -1);
    // Nothing is left to start on the frame after.
    EXPECT_EQ(Start_Queued_Action(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, StartQueuedAction, testing::ValuesIn(LAPSE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
