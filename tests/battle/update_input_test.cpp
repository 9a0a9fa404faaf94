// update_input_test.cpp -- the battle's input step driven by scripted devices: history, charges, flags, log
#include "battle/battle_view.h"
#include "battle_input_fixture.h"
#include "shell/shell_fixture.h"

#include <string>
#include <vector>

namespace {

using History = std::vector<int>;   // newest first; the rest of the 15 entries empty

void Expect_History(int row, const History &want, const std::string &where)
{
    const auto &h = g_Char_Work[row].dir_history;
    for (int i = 0; i < DIR_HISTORY_LEN; i++) {
        int expected = i < static_cast<int>(want.size()) ? want[i] : 0;
        EXPECT_EQ(h[i], expected) << where << ", entry " << i;
    }
}

/*
UpdateInputTest

The game window with the keyboard and two scripted pads set up by
Init_Dx_Input. Each Step runs one battle input step on the next line of the
script, followed by the ready countdown that the battle frame does.
*/
class UpdateInputTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Reset_Battle_Input();
    }

    void TearDown() override
    {
        Stop_Input_Script();
        Reset_Battle_Input();
        ShellTest::TearDown();
    }

    void Start(const std::string &script) { Start_Two_Pad_Script(script); }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            Begin_Platform_Frame();
            EXPECT_EQ(Update_Input(), 1);
            Count_Down_Charge_Ready();
        }
    }
};

// ---------------------------------------------------------------------------
// Directions into the history, by keys and by pads, read against the facing

struct Motion_Case {
    const char *name;
    int row;
    int facing;
    const char *script;   // three frames
    History history;
    int raised;           // the quarter circle flag expected up
    int dropped;          // its partner, expected down
};

const Motion_Case MOTION_CASES[] = {
    {"KeysFacingRight", 0, 1, "key=S\nkey=S key=D\nkey=D", {6, 3, 2}, CMD_236, CMD_214},
    {"KeysFacingLeft", 0, -1, "key=S\nkey=S key=D\nkey=D", {6, 3, 2}, CMD_214, CMD_236},
    {"PadFacingRight", 0, 1, "pad1.y=1000\npad1.x=600 pad1.y=600\npad1.x=1000", {6, 3, 2}, CMD_236, CMD_214},
    {"PadBelowThresholdIsNeutral", 0, 1, "pad1.y=449\npad1.x=449 pad1.y=449\npad1.x=449", {}, -1, -1},
    {"SecondPlayerKeys", 1, -1, "key=DOWN\nkey=DOWN key=LEFT\nkey=LEFT", {4, 1, 2}, CMD_236, CMD_214},
    {"SecondPlayerPad", 1, 1, "pad2.y=1000\npad2.x=-1000 pad2.y=1000\npad2.x=-1000", {4, 1, 2}, CMD_214, CMD_236},
    // Up wins over down and left over right, keys and stick together.
    {"OppositesCancel", 0, 1, "key=W key=S\nkey=A key=D pad1.y=1000\nkey=W pad1.y=1000 pad1.x=1000", {9, 1, 8}, -1, -1},
    {"UpDiagonals", 0, 1, "key=W key=A\nkey=W\nkey=W key=D", {9, 8, 7}, -1, -1},
};

class UpdateInputMotion : public UpdateInputTest, public testing::WithParamInterface<Motion_Case> {};

TEST_P(UpdateInputMotion, BuildsTheHistoryAndRecognisesByFacing)
{
    const Motion_Case &c = GetParam();
    g_Char_Work[c.row].facing = c.facing;
    Start(c.script);
    Step(3);
    Expect_History(c.row, c.history, "after three frames");
    Expect_History(1 - c.row, {}, "the other row");
    if (c.raised >= 0) {
        EXPECT_EQ(g_Char_Work[c.row].cmd_flag[c.raised], 1);
        EXPECT_EQ(g_Char_Work[c.row].cmd_flag[c.dropped], 0);
    }
    // Only a held direction keeps the history: neutral alone never sets the expiry.
    EXPECT_EQ(g_Dir_Expire_Timer[c.row], c.history.empty() ? 0 : 5);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateInputMotion, testing::ValuesIn(MOTION_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// A neutral gap: the history outlives five neutral frames, not six

class UpdateInputNeutralGap : public UpdateInputTest, public testing::WithParamInterface<int> {};

TEST_P(UpdateInputNeutralGap, KeepsTheHistoryForFiveFrames)
{
    int gap = GetParam();
    std::string script = "key=D\n";
    if (gap > 0)
        script += std::to_string(gap) + "\n";
    script += "key=S\nkey=S key=D";
    Start(script);
    Step(1 + gap + 2);
    EXPECT_EQ(g_Char_Work[0].cmd_flag[CMD_623], gap <= 5 ? 1 : 0) << gap << " neutral frames";
    if (gap == 0)
        Expect_History(0, {3, 2, 6}, "no gap");
    else if (gap <= 5)
        Expect_History(0, {3, 2, 5, 6}, "short gap");
    else
        Expect_History(0, {3, 2}, "the 6 was wiped");
}

INSTANTIATE_TEST_SUITE_P(Frames, UpdateInputNeutralGap, testing::Values(0, 1, 4, 5, 6, 7));

// ---------------------------------------------------------------------------
// One direction held too long wipes the history; charges do not care

TEST_F(UpdateInputTest, HoldingOneDirectionWipesTheHistoryOnTheThirtySecondRepeat)
{
    Start("key=S\n40 key=A");   // down, then back for 40 frames
    Step();
    for (int frame = 1; frame <= 40; frame++) {
        Step();
        std::string where = "back frame " + std::to_string(frame);
        if (frame < 33)
            Expect_History(0, {4, 2}, where);
        else if (frame == 33)
            Expect_History(0, {}, where);
        else
            Expect_History(0, {4}, where);
        EXPECT_EQ(g_Char_Work[0].back_charge, std::min(frame, 37)) << where;
        EXPECT_EQ(g_Char_Work[0].back_charge_ready, frame >= 37 ? 6 : 0) << where;
        EXPECT_EQ(g_Char_Work[0].down_charge, 0) << where;
    }
}

TEST_F(UpdateInputTest, DownForwardKeepsAFullDownChargeWithoutGrowingIt)
{
    Char_Work &cw = g_Char_Work[0];
    Start("37 key=S\n10 key=S key=D\n3 key=S key=A\n2");
    Step(36);
    EXPECT_EQ(cw.down_charge, 36);
    EXPECT_EQ(cw.down_charge_ready, 0);
    Step();
    EXPECT_EQ(cw.down_charge, 37);
    EXPECT_EQ(cw.down_charge_ready, 6);

    Step(10);   // down-forward
    EXPECT_EQ(cw.down_charge, 37);
    EXPECT_EQ(cw.down_charge_ready, 6);
    EXPECT_EQ(cw.back_charge, 0);

    Step(3);    // down-back charges both
    EXPECT_EQ(cw.down_charge, 37);
    EXPECT_EQ(cw.down_charge_ready, 6);
    EXPECT_EQ(cw.back_charge, 3);

    Step();     // neutral: the ready countdown starts
    EXPECT_EQ(cw.down_charge, 0);
    EXPECT_EQ(cw.back_charge, 0);
    EXPECT_EQ(cw.down_charge_ready, 5);
}

TEST_F(UpdateInputTest, FacingLeftChargesOnTheRightKeyOnly)
{
    // Facing -x, down and the left key is down-forward: it grows nothing.
    g_Char_Work[0].facing = -1;
    Start("40 key=A key=S\n40 key=D");
    Step(40);
    EXPECT_EQ(g_Char_Work[0].back_charge, 0);
    EXPECT_EQ(g_Char_Work[0].down_charge, 0);
    Step(40);
    EXPECT_EQ(g_Char_Work[0].back_charge, 37);
    EXPECT_EQ(g_Char_Work[0].back_charge_ready, 6);
}

TEST_F(UpdateInputTest, AStockCancelChargeFillsInOneFrame)
{
    g_Char_Work[0].back_charge = 1000;   // what the battle frame keeps during a stock cancel
    g_Char_Work[0].down_charge = 1000;
    Start("key=A key=S");
    Step();
    EXPECT_EQ(g_Char_Work[0].back_charge, 37);
    EXPECT_EQ(g_Char_Work[0].back_charge_ready, 6);
    EXPECT_EQ(g_Char_Work[0].down_charge, 37);
    EXPECT_EQ(g_Char_Work[0].down_charge_ready, 6);
}

// Back held for a full charge, `gap` neutral frames, then forward.
class UpdateInputChargeWindow : public UpdateInputTest, public testing::WithParamInterface<int> {};

TEST_P(UpdateInputChargeWindow, ForwardCompletesTheChargeUpToFiveFramesAfterRelease)
{
    int gap = GetParam();
    std::string script = "40 key=A\n";
    if (gap > 0)
        script += std::to_string(gap) + "\n";
    script += "key=D";
    Start(script);
    Step(40 + gap + 1);
    EXPECT_EQ(g_Char_Work[0].cmd_flag[CMD_CHARGE_4_6], gap <= 5 ? 1 : 0) << gap << " frames after release";
}

INSTANTIATE_TEST_SUITE_P(Frames, UpdateInputChargeWindow, testing::Values(0, 1, 5, 6, 8));

TEST_F(UpdateInputTest, ShortChargeIsNotEnough)
{
    Start("36 key=S\nkey=W");
    Step(37);
    EXPECT_EQ(g_Char_Work[0].cmd_flag[CMD_CHARGE_2_8], 0);
    Start("37 key=S\nkey=W key=A");
    Step(38);
    EXPECT_EQ(g_Char_Work[0].cmd_flag[CMD_CHARGE_2_8], 1);
}

// ---------------------------------------------------------------------------
// Flags count down in every frame, whether or not the devices were read

TEST_F(UpdateInputTest, AFlagStaysUpSixFramesAfterTheMotion)
{
    Char_Work &cw = g_Char_Work[0];
    Start("key=S\nkey=S key=D\nkey=D\n10");
    Step(3);
    ASSERT_EQ(cw.cmd_flag[CMD_236], 1);
    for (int after = 1; after <= 7; after++) {
        Step();
        EXPECT_EQ(cw.cmd_flag[CMD_236], after <= 6 ? 1 : 0) << after << " frames after";
        EXPECT_EQ(cw.cmd_timer[CMD_236], std::max(6 - after, 0)) << after << " frames after";
    }
}

TEST_F(UpdateInputTest, HeldLastDirectionKeepsRaisingTheCommand)
{
    Start("key=S\nkey=S key=D\n20 key=D");
    Step(22);
    EXPECT_EQ(g_Char_Work[0].cmd_flag[CMD_236], 1);
    EXPECT_EQ(g_Char_Work[0].cmd_timer[CMD_236], 6);
}

TEST_F(UpdateInputTest, ComputerRowsGetNoDirectionsButTheirFlagsStillRun)
{
    g_Cpu_Control[1] = 1;
    Char_Work &cpu = g_Char_Work[1];
    cpu.dir_history = {6, 3, 2};   // facing -x: a quarter circle back
    cpu.cmd_flag[CMD_641236] = 1;
    cpu.cmd_timer[CMD_641236] = 0;
    Start("3 key=DOWN key=RIGHT pad2.x=1000");
    Step(3);
    Expect_History(1, {6, 3, 2}, "the computer row");
    EXPECT_EQ(cpu.cmd_flag[CMD_214], 1);
    EXPECT_EQ(cpu.cmd_flag[CMD_641236], 0);
    EXPECT_EQ(cpu.back_charge, 0);
}

struct Failed_Read_Case {
    const char *name;
    bool keyboard;
    bool unplug;
};

const Failed_Read_Case FAILED_READ_CASES[] = {
    {"NoKeyboard", false, false},
    {"PadUnplugged", true, true},
};

class UpdateInputFailedRead : public UpdateInputTest, public testing::WithParamInterface<Failed_Read_Case> {};

TEST_P(UpdateInputFailedRead, SkipsOnlyTheDirectionStep)
{
    const Failed_Read_Case &c = GetParam();
    Start("3 key=A pad1.x=-1000");   // back: it would go into the history
    if (!c.keyboard)
        Release_Input_Devices();
    if (c.unplug)
        Test_Detach_Pad(1);
    Char_Work &cw = g_Char_Work[0];
    cw.dir_history = {6, 3, 2};
    cw.cmd_flag[CMD_421] = 1;
    cw.cmd_timer[CMD_421] = 1;
    g_Dir_Expire_Timer[0] = 0;   // would wipe the history, were the step run

    Step();
    Expect_History(0, {6, 3, 2}, "after a failed read");
    EXPECT_EQ(cw.cmd_flag[CMD_236], 1);   // recognised from the kept history
    EXPECT_EQ(cw.cmd_flag[CMD_421], 1);
    EXPECT_EQ(cw.cmd_timer[CMD_421], 0);  // counted down
    Step();
    EXPECT_EQ(cw.cmd_flag[CMD_421], 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateInputFailedRead, testing::ValuesIn(FAILED_READ_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The training input log

TEST_F(UpdateInputTest, TrainingLogsPlayerOneDirectionChanges)
{
    g_Game_Mode = GAME_MODE_TRAINING;
    g_Input_Log = {8, 8, 8};   // from an earlier battle: kept
    Start("key=D\nkey=D\n3 key=S key=D\nkey=S key=DOWN\nkey=UP");
    Step(6);
    EXPECT_EQ(g_Input_Log[0], 2);
    EXPECT_EQ(g_Input_Log[1], 3);
    EXPECT_EQ(g_Input_Log[2], 6);
    EXPECT_EQ(g_Input_Log[3], 8);
    Step();   // player 2's input is not logged; player 1 is neutral
    EXPECT_EQ(g_Input_Log[0], 5);
    EXPECT_EQ(g_Input_Log[1], 2);
}

TEST_F(UpdateInputTest, OutsideTrainingNothingIsLogged)
{
    Start("key=D\nkey=S");
    Step(2);
    for (int code : g_Input_Log)
        EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------------------
// Network play reads the message slots, whatever they hold

struct Net_Case {
    const char *name;
    int slot;
    const char *text;
    History history;   // of row 0 after one frame: {5} neutral, {} neither neutral nor a direction
};

const Net_Case NET_CASES[] = {
    {"Pressed", NET_SLOT_KEY_RIGHT, "128", {6}},
    {"PressedBitInLowByte", NET_SLOT_KEY_RIGHT, "384", {6}},
    {"NegativeWithTheBit", NET_SLOT_KEY_DOWN, "-128", {2}},
    {"Released", NET_SLOT_KEY_RIGHT, "0", {5}},
    {"Empty", NET_SLOT_KEY_RIGHT, "", {5}},
    {"NotANumber", NET_SLOT_KEY_RIGHT, "abc", {5}},
    {"TrailingText", NET_SLOT_KEY_RIGHT, "128xyz", {5}},   // not a number as the peer writes one
    {"OverlongUnterminated", NET_SLOT_KEY_RIGHT, "999999999999", {5}},
    {"AboveIntRange", NET_SLOT_KEY_RIGHT, "2147483776", {5}},
    {"BelowIntRange", NET_SLOT_KEY_LEFT, "-2147483776", {5}},
    {"StickFromItsSlot", NET_SLOT_STICK_X, "-700", {4}},
    {"StickOverlong", NET_SLOT_STICK_Y, "-99999999999", {5}},
    // A value without the pressed bit is not neutral and not a direction: no entry.
    {"NeitherHeldNorNeutral", NET_SLOT_KEY_UP, "1", {}},
};

class UpdateInputNet : public UpdateInputTest, public testing::WithParamInterface<Net_Case> {};

TEST_P(UpdateInputNet, ReadsTheSlotsWithRangeChecks)
{
    const Net_Case &c = GetParam();
    Start("key=A pad1.x=-1000");   // the devices are not read in network play
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    Set_Net_Slot(0, c.slot, c.text);
    g_Dir_Expire_Timer[0] = 3;   // so that a neutral frame stays in the history
    Step();
    Expect_History(0, c.history, c.text);
}

INSTANTIATE_TEST_SUITE_P(Slots, UpdateInputNet, testing::ValuesIn(NET_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
