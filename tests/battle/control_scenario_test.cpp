// control_scenario_test.cpp -- scripted frames fed to the battle: dashes, throws and their escape, cancels, jumps, air dashes
#include "control_fixture.h"


namespace {

using control_test::ControlTest;

// ---------------------------------------------------------------------------
// Double taps on the ground

struct Tap_Case {
    const char *name;
    int char_id;
    const char *script;     // row 0, facing +x
    int frames;             // the script's length
    int state;              // after the script
    float vel_y;            // checked for a back step
};

const Tap_Case TAP_CASES[] = {
    {"ForwardRuns", 0, "key=D\n2\nkey=D", 4, DASH, 0.0f},
    {"ForwardHeldKeepsRunning", 0, "key=D\n2\n5 key=D", 8, DASH, 0.0f},
    {"BackStepsAtOnce", 0, "key=A\n2\nkey=A", 4, BACK_DASH, 66.0f},
    // Character 43 has no back step of its own: the dash trigger makes it in the same call.
    {"BackStepOfTheNoBackStepCharacter", 43, "key=A\n2\nkey=A", 4, BACK_DASH, 66.0f},
    // Eight frames after the release the first tap is forgotten: a walk, not a run.
    {"LateSecondTapWalks", 0, "key=D\n9\nkey=D", 11, BLEND, 0.0f},
    // Right then left is no double tap.
    {"OtherDirectionIsNoTap", 0, "key=D\n2\nkey=A", 4, BLEND, 0.0f},
};

class ControlTap : public ControlTest, public testing::WithParamInterface<Tap_Case> {};

TEST_P(ControlTap, StartsTheRunOrBackStepOnTheSecondTap)
{
    const Tap_Case &c = GetParam();
    Row(0).char_id = c.char_id;
    Start(c.script);
    Frame(c.frames - 1);
    // The last frame up to the controls, before the flight moves the row.
    Begin_Platform_Frame();
    Update_Input();
    Check_Mode_Input(0);
    Check_Button_Input(0);
    EXPECT_EQ(Row(0).state, c.state);
    if (c.state == BACK_DASH) {
        EXPECT_EQ(Row(0).vel_y, c.vel_y);
        EXPECT_EQ(Row(0).air_kind, AIR_BACK_STEP);
    }
    if (c.state == BLEND) {
        EXPECT_EQ(Row(0).sub_state, BLEND_TO_WALK);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlTap, testing::ValuesIn(TAP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ControlTest, RunMovesAtThreeWalksAndStopsWhenForwardIsLetGo)
{
    Start("key=D\n2\n4 key=D\n3");
    Frame(4);
    ASSERT_EQ(Row(0).state, DASH);
    const float x = Row(0).pos_x;
    Frame();
    EXPECT_FLOAT_EQ(Row(0).pos_x - x, 3.0f * fighter_test::TEST_WALK);
    Frame(3);
    EXPECT_EQ(Row(0).state, BLEND);
    EXPECT_EQ(Row(0).sub_state, BLEND_TO_STAND);
}

// ---------------------------------------------------------------------------
// The throw: forward and strong within 400 of a free, grounded opponent

struct Throw_Case {
    const char *name;
    float distance;
    const char *script;
    int air_kind;           // the thrower's, before the frame
    bool thrown;
};

const Throw_Case THROW_CASES[] = {
    {"AtItsRange", 400.0f, "key=D key=L", AIR_STAND, true},
    {"NearerIsSetBack", 250.0f, "key=D key=L", AIR_STAND, true},
    {"JustOutOfRange", 401.0f, "key=D key=L", AIR_STAND, false},
    {"WithoutForward", 300.0f, "key=L", AIR_STAND, false},
    {"FromACrouch", 300.0f, "key=S key=D key=L", AIR_CROUCH, false},
};

class ControlThrow : public ControlTest, public testing::WithParamInterface<Throw_Case> {};

TEST_P(ControlThrow, ThrowsOnlyWithinReachAndSnapsTheDistance)
{
    const Throw_Case &c = GetParam();
    Row(0).pos_x = Row(1).pos_x - c.distance;
    Row(0).air_kind = c.air_kind;
    if (c.air_kind == AIR_CROUCH)
        Row(0).state = SIT;
    Start(c.script);
    Begin_Platform_Frame();
    Update_Input();
    Check_Mode_Input(0);
    Check_Button_Input(0);
    EXPECT_EQ(Row(0).state == Throw, c.thrown);
    if (c.thrown) {
        EXPECT_FLOAT_EQ(Row(1).pos_x - Row(0).pos_x, 400.0f);
        EXPECT_EQ(Row(0).throw_escape_window, 7);
        EXPECT_EQ(Row(0).in_throw, 1);
        EXPECT_EQ(Row(1).in_throw, 1);
        EXPECT_EQ(Row(0).req_action, -1);
        EXPECT_EQ(g_Hit_Stop, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlThrow, testing::ValuesIn(THROW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ControlTest, GuardingOpponentCannotBeThrown)
{
    Row(0).pos_x = Row(1).pos_x - 300.0f;
    Row(1).guard_flash_timer = 3;
    Start("key=D key=L");
    Frame();
    EXPECT_NE(Row(0).state, Throw);
}

// The victim breaks the throw with forward and strong while the thrower's
// window is open; the window closes seven input steps after the catch.
struct Escape_Case {
    const char *name;
    int wait;        // input steps between the catch and the victim's press
    bool escaped;
};

const Escape_Case ESCAPE_CASES[] = {
    {"AtOnce", 0, true},
    {"LastFrameOfTheWindow", 5, true},
    {"AfterTheWindow", 6, false},
};

class ControlThrowEscape : public ControlTest, public testing::WithParamInterface<Escape_Case> {};

TEST_P(ControlThrowEscape, BreaksOnlyInsideTheWindow)
{
    const Escape_Case &c = GetParam();
    Row(0).pos_x = Row(1).pos_x - 300.0f;
    std::string script = "key=D key=L\n";
    if (c.wait > 0)
        script += std::to_string(c.wait) + "\n";
    script += "key=LEFT key=C";
    Start(script);
    Frame();
    ASSERT_EQ(Row(0).state, Throw);
    for (int i = 0; i < c.wait + 1; i++) {
        Begin_Platform_Frame();
        Update_Input();
    }
    EXPECT_EQ(Row(0).state == DAM && Row(1).state == DAM, c.escaped);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlThrowEscape, testing::ValuesIn(ESCAPE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Stock cancel in the air, jumps and their cancels

TEST_F(ControlTest, StockCancelInTheAirRisesAgainOnceBeforeLanding)
{
    Row(0).stocks = 3;
    // Jump, a light attack at the top, then button 4 twice with no direction.
    Start("key=W\n12\nkey=J\n3\nkey=U\n20\nkey=U");
    Frame(14);
    ASSERT_EQ(Row(0).state, J_ATT_1);
    ASSERT_GT(Row(0).air_kind, 0);
    Frame(4);
    EXPECT_EQ(Row(0).state, JUMP);
    EXPECT_EQ(Row(0).vel_y, 62.5f);
    EXPECT_EQ(Row(0).stocks, 2);
    EXPECT_EQ(Row(0).cancel_charges, 1);
    EXPECT_EQ(Row(0).air_action_flag, 1);
    EXPECT_EQ(Row(0).slide_mode, 2);
    EXPECT_EQ(Row(0).jumps_left, 1);
    Frame(21);
    EXPECT_EQ(Row(0).stocks, 2);   // the second press finds the flag still set
}

struct Jump_Cancel_Case {
    const char *name;
    int state;
    int air_kind;
    int jumps_left;
    int launcher;           // given to the state's move entry
    int expect_state;
    float expect_vel_y;     // 0: not checked
};

const Jump_Cancel_Case JUMP_CANCEL_CASES[] = {
    // A connected jumping normal goes straight up as the second jump.
    {"ConnectedJumpingNormal", J_ATT_2, AIR_JUMP_UP_FALL, 1, 0, JUMP, 71.42857f},
    // A connected launcher on the ground goes through the squat.
    {"GroundLauncher", S_ATT_3, AIR_STAND, 2, 1, BLEND, 5000.0f},
    {"GroundNormalThatDoesNotLaunch", S_ATT_3, AIR_STAND, 2, 0, S_ATT_3, 0.0f},
};

class ControlJumpCancel : public ControlTest, public testing::WithParamInterface<Jump_Cancel_Case> {};

TEST_P(ControlJumpCancel, CancelsAConnectedAttackIntoAJump)
{
    const Jump_Cancel_Case &c = GetParam();
    fighter_test::Reset_Fighters();
    Move_Data &m = control_test::Move_Entry(Row(0).obj_id, c.state);
    m.launcher = c.launcher;
    Char_Work &cw = Row(0);
    cw.state = c.state;
    cw.attack_armed = 1;
    cw.busy_a = cw.busy_b = 1;
    cw.attack_state = 3;
    cw.action_latch = 1;
    cw.air_kind = c.air_kind;
    cw.pos_y = c.air_kind > 0 ? 600.0f : 0.0f;
    cw.jumps_left = c.jumps_left;
    Start("key=W");
    Begin_Platform_Frame();
    Update_Input();
    Check_Button_Input(0);
    EXPECT_EQ(cw.state, c.expect_state);
    if (c.expect_state == BLEND) {
        EXPECT_EQ(cw.sub_state, BLEND_JUMP_SQUAT);
    }
    if (c.expect_vel_y != 0.0f) {
        EXPECT_FLOAT_EQ(cw.vel_y, c.expect_vel_y);
        EXPECT_EQ(cw.jumps_left, c.jumps_left - 1);
        EXPECT_EQ(g_Menu_Up_Latch[0], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlJumpCancel, testing::ValuesIn(JUMP_CANCEL_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A charge move (down 37 frames, then up with light) around the jump that
// up starts once the row stands (frame 41): light on that frame starts the
// move from standing, light in the squat's second frame starts it out of the
// squat, and light after the squat leaves the jump in the air. Light held
// since a crouching attack (its latch set) reaches only the squat's own
// step. No frame ends with the row in JUMP on the floor.
struct Squat_Charge_Case {
    const char *name;
    int light_from;         // light held on these frames
    int light_until;
    int move_frame;         // the frame SP_3 starts, 0 never
    int squats;
};

const Squat_Charge_Case SQUAT_CHARGE_CASES[] = {
    {"LightWithTheJump", 41, 41, 41, 0},
    {"LightInTheSquat", 42, 42, 42, 1},
    {"LightAfterTheSquat", 43, 43, 0, 1},
    {"LightHeldFromACrouchingAttack", 20, 60, 42, 1},
};

void PrintTo(const Squat_Charge_Case &c, std::ostream *os)
{
    *os << c.name;
}

class SquatCharge : public ControlTest, public testing::WithParamInterface<Squat_Charge_Case> {};

TEST_P(SquatCharge, GivesTheMoveOrTheJumpNeverAJumpOnTheFloor)
{
    const Squat_Charge_Case &c = GetParam();
    constexpr int DOWN_FRAMES = 37;
    constexpr int FRAMES = 60;
    std::string script;
    for (int frame = 1; frame <= FRAMES; frame++) {
        script += frame <= DOWN_FRAMES ? "key=S" : "key=W";
        script += frame >= c.light_from && frame <= c.light_until ? " key=J\n" : "\n";
    }
    Start(script);
    int move_frame = 0;
    int squats = 0;
    for (int frame = 1; frame <= FRAMES; frame++) {
        Frame();
        const Char_Work &cw = Row(0);
        squats = squats || (cw.state == BLEND && cw.sub_state == BLEND_JUMP_SQUAT);
        if (move_frame == 0 && cw.state == SP_3)
            move_frame = frame;
        EXPECT_FALSE(cw.state == JUMP && cw.air_kind <= 0 && cw.pos_y == 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(move_frame, c.move_frame);
    EXPECT_EQ(squats, c.squats);
    if (c.move_frame == 0) {
        EXPECT_EQ(Row(0).state, JUMP);
        EXPECT_GT(Row(0).pos_y, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SquatCharge, testing::ValuesIn(SQUAT_CHARGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ControlTest, JumpSoonAfterADownTapIsHigh)
{
    Start("key=S\n10\nkey=W");
    Frame(12);
    EXPECT_EQ(Row(0).state, BLEND);
    EXPECT_EQ(Row(0).sub_state, BLEND_JUMP_SQUAT);
    EXPECT_FLOAT_EQ(Row(0).vel_y, 50.0f * 130.0f);
}

// ---------------------------------------------------------------------------
// Air dashes

struct Air_Dash_Case {
    const char *name;
    const char *keys;       // held with button 4 near the top of a jump
    int state;
    float ring_dir;
};

const Air_Dash_Case AIR_DASH_CASES[] = {
    {"Forward", "key=D", J_DASH_ADV, 1.0f},
    {"Back", "key=A", J_DASH_BACK, -1.0f},
    {"BothSidesTakeTheLeft", "key=A key=D", J_DASH_BACK, -1.0f},
};

class ControlAirDash : public ControlTest, public testing::WithParamInterface<Air_Dash_Case> {};

TEST_P(ControlAirDash, DashesTowardTheHeldSide)
{
    const Air_Dash_Case &c = GetParam();
    Start(std::string("key=W\n12\nkey=U ") + c.keys);
    Frame(13);
    ASSERT_GE(Row(0).pos_y, 300.0f);
    const int air_actions = Row(0).air_actions_left;
    Frame();
    EXPECT_EQ(Row(0).state, c.state);
    EXPECT_EQ(Row(0).air_kind, c.state);
    EXPECT_EQ(Row(0).dash_ring_dir, c.ring_dir);
    EXPECT_EQ(Row(0).air_actions_left, air_actions - 1);
    EXPECT_EQ(g_Button4_Latch[0], 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlAirDash, testing::ValuesIn(AIR_DASH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ControlTest, AirDashByDoubleTapInTheAir)
{
    Start("key=W\n12\nkey=D\n1\nkey=D");
    Frame(16);
    EXPECT_EQ(Row(0).state, J_DASH_ADV);
}

TEST_F(ControlTest, NoAirDashBelowItsHeight)
{
    Char_Work &cw = Row(0);
    cw.state = JUMP;
    cw.air_kind = AIR_JUMP_UP_FALL;
    cw.pos_y = 299.0f;
    Start("key=U key=D");
    Begin_Platform_Frame();
    Update_Input();
    Check_Button_Input(0);
    EXPECT_EQ(cw.state, JUMP);
    cw.pos_y = 300.0f;
    Check_Button_Input(0);
    EXPECT_EQ(cw.state, J_DASH_ADV);
}

}  // namespace
