// control_test.cpp -- the human control's button steps: hold counters, burst cancels, stances, air action refills, net slots
#include "control_fixture.h"
#include "battle/battle_local.h"

namespace {

using control_test::ControlTest;

// One input step and the first pass of the controls, nothing else: the row
// stays as the test put it.
class ControlStep : public ControlTest {
protected:
    // Unlike Frame(), this runs no timers, queued actions or flights, so a request made by the
    // controls is still in req_action afterwards and a row set in the air keeps its height between
    // steps.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            Begin_Platform_Frame();
            Update_Input();
            Check_Mode_Input(0);
            Check_Button_Input(0);
        }
    }

    // Row 0 busy with an attack, so that button 1 starts nothing.
    void Keep_Busy()
    {
        Row(0).attack_state = 1;
        Row(0).attack_armed = 1;
        Row(0).busy_a = Row(0).busy_b = 1;
    }
};

TEST_F(ControlStep, PressesThatStartNothingAddUpToTheLatch)
{
    Keep_Busy();
    // Three presses of eight steps with one released step between them. The count survives the
    // short releases: after 22 steps the button has been down for 8 + 8 + 4 = 20 of them, and the
    // next held step makes 21 and sets the latch. Three more steps use up the last press, so the
    // step after those is the first one released while latched.
    Start("8 key=J\n1\n8 key=J\n1\n8 key=J\n1");
    Step(8 + 1 + 8 + 1 + 4);
    EXPECT_EQ(g_Button1_Hold[0], 20);
    EXPECT_EQ(g_Button1_Latch[0], 0);
    Step();
    EXPECT_EQ(g_Button1_Hold[0], 21);
    EXPECT_EQ(g_Button1_Latch[0], 1);
    Step(3);
    EXPECT_EQ(g_Button1_Hold[0], 21);   // no further count while latched
    Step();
    EXPECT_EQ(g_Button1_Latch[0], 0);   // released: both cleared
    EXPECT_EQ(g_Button1_Hold[0], 0);
}

TEST_F(ControlStep, LightButtonRequestsTheNormalAndEndsTheRowsStep)
{
    // Light stays down across both steps and only down is added in the second, so the crouching
    // request comes without a new press of the button.
    Start("key=J\nkey=S key=J");
    Step();
    EXPECT_EQ(Row(0).req_action, S_ATT_1);
    // Nothing in Step() takes the request up, so it is cleared by hand; otherwise the second check
    // could not tell a new request from the first one left over.
    Row(0).req_action = -1;
    Step();
    EXPECT_EQ(Row(0).req_action, D_ATT_1);
}

// ---------------------------------------------------------------------------
// Guard and damage cancels: back with strong and special

struct Burst_Case {
    // Used as the suffix of the generated test name, so it has to be unique within its table and
    // hold only letters, digits and underscores.
    const char *name;
    int row;
    int state;
    int stocks;
    float life;             // of 1000
    bool back;
    bool bursts;
    int stocks_after;
};

// Two prices show in stocks_after. A cancel under the life rule takes two stocks, while a damage
// cancel that ignores life takes three. With three stocks and 500 life both would apply, and the
// one stock left over shows that the two-stock price is the one paid.
const Burst_Case BURST_CASES[] = {
    {"GuardCancelLowLifeRow0", 0, GD, 2, 500.0f, true, true, 0},
    {"GuardCancelLowLifeRow1", 1, GD, 2, 500.0f, true, true, 0},
    // The life rule is the same for both rows: each row's own life.
    {"GuardCancelHighLifeRow0", 0, GD, 2, 900.0f, true, false, 2},
    {"GuardCancelHighLifeRow1", 1, GD, 2, 900.0f, true, false, 2},
    {"DamageWithTwoStocksNeedsTheLifeRule", 0, DAM, 2, 900.0f, true, false, 2},
    {"DamageWithTwoStocksAndLowLife", 1, DAM, 2, 500.0f, true, true, 0},
    {"DamageCancelIgnoresLife", 0, DAM, 3, 900.0f, true, true, 0},
    {"DamageCancelRow1", 1, S_DAM, 3, 1000.0f, true, true, 0},
    // With both rules met only one burst is paid: the row is bursting after the first.
    {"OnlyOneBurstAFrame", 0, DAM, 3, 500.0f, true, true, 1},
    {"WithoutBack", 0, DAM, 3, 500.0f, false, false, 3},
    {"NotFromStanding", 0, STAND, 3, 500.0f, true, false, 3},
};

class ControlBurst : public ControlStep, public testing::WithParamInterface<Burst_Case> {};

TEST_P(ControlBurst, CancelsIntoBurstByStocksAndLife)
{
    const Burst_Case &c = GetParam();
    Char_Work &cw = Row(c.row);
    cw.state = c.state;
    cw.stocks = c.stocks;
    cw.life = c.life;
    // Set for the standing case too, so that case differs from the damage cases in its state and
    // not in its busy flags.
    cw.busy_a = cw.busy_b = 1;
    // Back is A for row 0 (facing +x), RIGHT for row 1; strong and special L U, C V.
    std::string keys = c.row == 0 ? "key=L key=U" : "key=C key=V";
    if (c.back)
        keys += c.row == 0 ? " key=A" : " key=RIGHT";
    Start(keys);
    Step();
    EXPECT_EQ(cw.state == BURST, c.bursts);
    // Checked for refused cases as well: a cancel that does not happen must cost nothing.
    EXPECT_EQ(cw.stocks, c.stocks_after);
    if (c.bursts) {
        EXPECT_EQ(cw.guard_cancel, 1);
        EXPECT_EQ(g_Button3_Latch[c.row], 1);
        EXPECT_EQ(g_Button4_Latch[c.row], 1);
        EXPECT_EQ(cw.jumps_left, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlBurst, testing::ValuesIn(BURST_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Stances

struct Stance_Case {
    const char *name;
    const char *keys;
    int air_kind;
    int state;              // expected
};

// The crouching case also begins in STAND on the ground. Down held in the same step as button 4 is
// enough to choose the crouching stance.
const Stance_Case STANCE_CASES[] = {
    {"Standing", "key=U", AIR_STAND, ST_BG},
    {"Crouching", "key=U key=S", AIR_STAND, D_BG},
    {"Air", "key=U", AIR_JUMP_UP_FALL, J_BG},
    // No stance: the movement step takes it as an air dash.
    {"AirWithASideIsNone", "key=U key=D", AIR_JUMP_UP_FALL, J_DASH_ADV},
};

class ControlStance : public ControlStep, public testing::WithParamInterface<Stance_Case> {};

TEST_P(ControlStance, EntersTheStanceOfWhereTheRowIs)
{
    const Stance_Case &c = GetParam();
    Char_Work &cw = Row(0);
    cw.air_kind = c.air_kind;
    // 500 is above the 300 from which an air dash is allowed, so the case with a side held can
    // become a dash instead of failing on height.
    cw.pos_y = c.air_kind > 0 ? 500.0f : 0.0f;
    cw.state = c.air_kind > 0 ? JUMP : STAND;
    Start(c.keys);
    Step();
    EXPECT_EQ(cw.state, c.state);
    // The dash case ends with the state check, since the aura and busy flag below belong to
    // entering a stance.
    if (c.state >= 0 && c.state != J_DASH_ADV) {
        EXPECT_EQ(g_Button4_Latch[0], 1);
        EXPECT_EQ(g_Mode_Aura[0][0].active, 1);
        EXPECT_EQ(g_Mode_Aura[0][1].scale, 6.0f);
        EXPECT_EQ(cw.busy_b, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlStance, testing::ValuesIn(STANCE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Stance_EX_Case {
    const char *name;
    float gauge;
    bool accepted;
};

// The two values sit on either side of the price: 50 is accepted and leaves exactly 0, 49.9 is
// refused and stays whole.
const Stance_EX_Case STANCE_EX_CASES[] = {
    {"ExactlyFifty", 50.0f, true},
    {"JustShort", 49.9f, false},
};

class ControlStanceEX : public ControlStep, public testing::WithParamInterface<Stance_EX_Case> {};

TEST_P(ControlStanceEX, PaysFiftyGaugeAndTwoStocks)
{
    const Stance_EX_Case &c = GetParam();
    // This is a reference into the shared move table, so the changes outlive the test body; the
    // fixture's TearDown() calls Init_Move_Data() to rebuild the table for later tests.
    Move_Data &m = control_test::Move_Entry(Row(0).obj_id, SP_1);
    m.command = CMD_236;
    m.button = BUTTON_LIGHT;
    m.no_stance_ex = 0;
    m.usable_in = USABLE_BOTH;
    m.one_shot = 0;
    Char_Work &cw = Row(0);
    cw.state = ST_BG;
    cw.guard_active = 1;
    cw.stocks = 2;
    cw.gauge = c.gauge;
    // The newest direction comes first: 6, 3, 2 read from the back is the motion 2, 3, 6 that
    // CMD_236 asks for. Holding D agrees with the final 6, as row 0 faces +x.
    cw.dir_history = {6, 3, 2};
    Start("key=J key=D");
    Begin_Platform_Frame();
    Update_Input();
    // Only this pass runs, without Check_Button_Input(), so the request and the payment checked
    // below are its work alone.
    Check_Mode_Input(0);
    EXPECT_EQ(cw.req_action == SP_1, c.accepted);
    EXPECT_EQ(cw.gauge, c.accepted ? 0.0f : c.gauge);
    // Gauge and stocks go together: when the gauge falls short, the two stocks must not be taken
    // either.
    EXPECT_EQ(cw.stocks, c.accepted ? 0 : 2);
    EXPECT_EQ(cw.guard_flash_timer, c.accepted ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlStanceEX, testing::ValuesIn(STANCE_EX_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Air actions by character

struct Air_Action_Case {
    const char *name;
    int char_id;
    int air_kind;
    // Reset gives two jumps in each case, so only the restored jump count has a field: two for a
    // row standing or crouching, one for a row in the air.
    int reset_actions, restore_actions, restore_jumps;
};

const Air_Action_Case AIR_ACTION_CASES[] = {
    {"Common", 0, AIR_STAND, 1, 1, 2},
    {"Seven", 7, AIR_JUMP_UP, 2, 2, 1},
    {"Thirteen", 13, AIR_JUMP_UP, 3, 3, 1},
    // Character 14 lands with two but a stock cancel gives it one.
    {"FourteenInTheAir", 14, AIR_JUMP_UP, 2, 1, 1},
    {"FourteenCrouching", 14, AIR_CROUCH, 2, 1, 2},
};

// Built on the plain gtest class, without the window or the fighters' setup. The test therefore
// clears the row itself before use and again at the end, so that no values leak into other tests.
class AirActions : public testing::TestWithParam<Air_Action_Case> {};

TEST_P(AirActions, RefillByCharacter)
{
    const Air_Action_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[0];
    cw = Char_Work{};
    cw.char_id = c.char_id;
    cw.air_kind = c.air_kind;
    Reset_Air_Actions(0);
    EXPECT_EQ(cw.air_actions_left, c.reset_actions);
    EXPECT_EQ(cw.jumps_left, 2);
    // Called straight after the reset with nothing spent in between. Character 14 going from two
    // actions to one shows that this sets its own count and does not merely top up what is left.
    Restore_Air_Actions(0);
    EXPECT_EQ(cw.air_actions_left, c.restore_actions);
    EXPECT_EQ(cw.jumps_left, c.restore_jumps);
    cw = Char_Work{};
}

INSTANTIATE_TEST_SUITE_P(Rows, AirActions, testing::ValuesIn(AIR_ACTION_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Network play: the buttons come from the message's slots

struct Net_Button_Case {
    const char *name;
    const char *slot;       // player 1's light-button pad slot
    int counted;
};

// A slot counts as pressed only if its whole text is a number in range. 99999999999 is beyond a
// 32-bit int, and 12x begins with digits but does not end with them; both must read as not held.
const Net_Button_Case NET_BUTTON_CASES[] = {
    {"Held", "128", 1},
    {"Released", "0", 0},
    {"OverlongNumber", "99999999999", 0},
    {"NotANumber", "12x", 0},
    {"Unterminated", "128128128128", 0},
};

class ControlNet : public ControlStep, public testing::WithParamInterface<Net_Button_Case> {};

TEST_P(ControlNet, ReadsTheSlotsWithRangeChecks)
{
    const Net_Button_Case &c = GetParam();
    // With the row busy the light button starts no attack, so a held slot shows up as one count in
    // the hold counter.
    Keep_Busy();
    Start("");
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    std::memset(g_Net_Input[0][2], 0, NET_INPUT_SLOT_SIZE);
    // The copy stops at the slot's size and adds no terminator. A text that fills the slot leaves
    // no zero byte in it, and the reader must stop at the slot's end by itself.
    std::memcpy(g_Net_Input[0][2], c.slot, std::min<size_t>(std::strlen(c.slot), NET_INPUT_SLOT_SIZE));
    // Update_Input() is not run first, so the controls read the slot just as it was written above,
    // and a single pass can add at most the one count expected.
    Check_Button_Input(0);
    EXPECT_EQ(g_Button1_Hold[0], c.counted);
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlNet, testing::ValuesIn(NET_BUTTON_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
