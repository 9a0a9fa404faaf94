// command_input_test.cpp -- motion commands recognised from the direction history, and the move test
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "movedata/movedata_local.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// Swaps left and right in keypad codes: 1 with 3, 4 with 6 and 7 with 9. The codes 2, 5 and 8
// stay, and so does 0, which marks an empty history entry.
constexpr int MIRROR[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
constexpr int PRE_TIMER = 3;   // timer of a flag that was up before the check

// Fills the history from codes written oldest first, as the motions are
// written; the older entries are empty.
void Set_History(Char_Work &cw, std::string_view codes, bool mirror)
{
    cw.dir_history.fill(0);
    size_t len = codes.size();
    for (size_t i = 0; i < len; i++) {
        // Index 0 is the newest entry, so the string is stored back to front: "623" gives 3, 2, 6
        // from index 0 on. The string may hold digits only and must fit in dir_history, as its
        // length is not checked here.
        int code = codes[len - 1 - i] - '0';
        cw.dir_history[i] = mirror ? MIRROR[code] : code;
    }
}

// Starts from a blank record, which also empties the flags, timers, charges and history. It
// therefore has to run before a test fills in any of these.
void Reset_Row(Char_Work &cw, int facing)
{
    cw = Char_Work{};
    cw.facing = facing;
}

// Compares every flag with the set expected to be up.
void Expect_Flags(const Char_Work &cw, std::initializer_list<int> up)
{
    // Goes through every command type, not just the expected ones, so a motion that raises one
    // flag too many fails as well. A raised flag must be exactly 1.
    for (int k = 0; k < CMD_FLAG_COUNT; k++) {
        bool want = false;
        for (int u : up)
            want = want || u == k;
        EXPECT_EQ(cw.cmd_flag[k], want ? 1 : 0) << "command type " << k;
    }
}

// ---------------------------------------------------------------------------
// Every motion, entered toward the front in both facings. Codes relative to
// the facing (6 forward); the test mirrors them for a row facing -x.

struct Motion_Case {
    const char *name;
    const char *codes;
    // Written straight into the row's charge fields. Any value above 0 used in the table counts as
    // ready, 1 as well as 6, and 0 means no charge.
    int back_ready, down_ready;
    // An initializer_list does not own its elements. The copies the test framework makes of a case
    // still point at arrays that live as long as the static table, so cases should not be built
    // from short-lived lists.
    std::initializer_list<int> raised;
};

// One history can end in several motions, and every one of them must be listed. "4236" is a half
// circle whose tail is also 236, so two flags rise; "4136" skips the 2 and raises the half circle
// alone. A trailing neutral is tolerated in places: "265" still counts as 236.
const Motion_Case MOTION_CASES[] = {
    {"Dp623", "623", 0, 0, {CMD_623}},
    {"Dp6523NeutralGap", "6523", 0, 0, {CMD_623}},
    {"Dp636", "636", 0, 0, {CMD_623}},
    {"Dp6323", "6323", 0, 0, {CMD_623}},
    {"Dp63236AlsoQuarter", "63236", 0, 0, {CMD_623, CMD_236}},
    {"Dp653", "653", 0, 0, {CMD_623}},
    {"Rdp421", "421", 0, 0, {CMD_421}},
    {"Rdp4521", "4521", 0, 0, {CMD_421}},
    {"Rdp414", "414", 0, 0, {CMD_421}},
    {"Rdp4121", "4121", 0, 0, {CMD_421}},
    {"Rdp41214AlsoQuarter", "41214", 0, 0, {CMD_421, CMD_214}},
    {"Rdp451", "451", 0, 0, {CMD_421}},
    {"Qcf236", "236", 0, 0, {CMD_236}},
    {"Qcf26", "26", 0, 0, {CMD_236}},
    {"Qcf265", "265", 0, 0, {CMD_236}},
    {"Qcb214", "214", 0, 0, {CMD_214}},
    {"Qcb24", "24", 0, 0, {CMD_214}},
    {"Qcb245", "245", 0, 0, {CMD_214}},
    {"Hcf1236AlsoQuarter", "1236", 0, 0, {CMD_41236, CMD_236}},
    {"Hcf4236", "4236", 0, 0, {CMD_41236, CMD_236}},
    {"Hcf4136", "4136", 0, 0, {CMD_41236}},
    {"Hcf4126", "4126", 0, 0, {CMD_41236, CMD_236}},
    {"Hcb3214", "3214", 0, 0, {CMD_63214, CMD_214}},
    {"Hcb6214", "6214", 0, 0, {CMD_63214, CMD_214}},
    {"Hcb6314", "6314", 0, 0, {CMD_63214}},
    {"Hcb6324", "6324", 0, 0, {CMD_63214, CMD_214}},
    {"Hcbf32146", "32146", 0, 0, {CMD_632146}},
    {"Hcbf64126", "64126", 0, 0, {CMD_632146, CMD_41236, CMD_236}},
    {"Hcbf6426", "6426", 0, 0, {CMD_632146, CMD_236}},
    {"Hcbf64136", "64136", 0, 0, {CMD_632146, CMD_41236, CMD_641236}},
    {"Hcbf321456", "321456", 0, 0, {CMD_632146}},
    {"Hcbf32156", "32156", 0, 0, {CMD_632146}},
    {"Hcbf3216", "3216", 0, 0, {CMD_632146}},
    {"Hcbf32143", "32143", 0, 0, {CMD_632146}},
    {"Hcbf321453", "321453", 0, 0, {CMD_632146}},
    {"Hcbf32153", "32153", 0, 0, {CMD_632146}},
    {"Hcbf3213", "3213", 0, 0, {CMD_632146}},
    {"Hcfb12364", "12364", 0, 0, {CMD_412364}},
    {"Hcfb46324", "46324", 0, 0, {CMD_412364, CMD_63214, CMD_214}},
    {"Hcfb4624", "4624", 0, 0, {CMD_412364, CMD_214}},
    {"Hcfb46314", "46314", 0, 0, {CMD_412364, CMD_63214}},
    {"Hcfb123654", "123654", 0, 0, {CMD_412364}},
    {"Hcfb12354", "12354", 0, 0, {CMD_412364}},
    {"Hcfb1234", "1234", 0, 0, {CMD_412364}},
    {"Hcfb12361", "12361", 0, 0, {CMD_412364}},
    {"Hcfb123651", "123651", 0, 0, {CMD_412364}},
    {"Hcfb12351", "12351", 0, 0, {CMD_412364}},
    {"Hcfb1231", "1231", 0, 0, {CMD_412364}},
    {"Full6541236", "6541236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full641236", "641236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full651236", "651236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full61236", "61236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full654236", "654236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full64236", "64236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"Full654123", "654123", 0, 0, {CMD_641236}},
    {"Full64123", "64123", 0, 0, {CMD_641236}},
    {"Full65123", "65123", 0, 0, {CMD_641236}},
    {"Full6123", "6123", 0, 0, {CMD_641236}},
    // The half circle with a forward (or down-forward) anywhere in the older entries.
    {"FullLateForward", "633331236", 0, 0, {CMD_641236, CMD_41236, CMD_236}},
    {"FullOldestEntryForward", "655555554136", 0, 0, {CMD_641236, CMD_41236}},
    {"FullWithoutOlderForward", "998881236", 0, 0, {CMD_41236, CMD_236}},
    // Charges: back then forward, back then back again, down then up.
    {"ChargeBackForward", "6", 6, 0, {CMD_CHARGE_4_6}},
    {"ChargeBackBack", "4", 1, 0, {CMD_CHARGE_6_4}},
    {"ChargeBackNotReady", "6", 0, 6, {}},
    {"ChargeBackNeutral", "5", 6, 6, {}},
    {"ChargeDownUp", "8", 0, 6, {CMD_CHARGE_2_8}},
    {"ChargeDownUpForward", "9", 0, 1, {CMD_CHARGE_2_8}},
    {"ChargeDownUpBack", "7", 0, 6, {CMD_CHARGE_2_8}},
    {"ChargeDownNotReady", "8", 6, 0, {}},
    // Motions no command uses, and partial motions.
    {"Nothing", "", 0, 0, {}},
    {"DownForwardOnly", "3", 0, 0, {}},
    {"Interrupted236", "2386", 0, 0, {}},
    {"BackwardQuarterIsNotForward", "632", 0, 0, {}},
};

// Pairs each motion with a facing, 1 or -1, so every case runs twice.
class CheckCommandInput : public testing::TestWithParam<std::tuple<Motion_Case, int>> {};

TEST_P(CheckCommandInput, RaisesTheMotionsTheHistoryEndsWith)
{
    const auto &[c, facing] = GetParam();
    Char_Work &cw = g_Char_Work[0];
    Reset_Row(cw, facing);
    // For a row facing -x, "236" is stored as 2, 1, 4. The expected flags stay the same, because
    // commands are named relative to the facing.
    Set_History(cw, c.codes, facing < 0);
    cw.back_charge_ready = c.back_ready;
    cw.down_charge_ready = c.down_ready;

    EXPECT_EQ(Check_Command_Input(0), 1);

    Expect_Flags(cw, c.raised);
    // All timers were zero after Reset_Row, so a 6 here can only have been set by this check.
    for (int k : c.raised)
        EXPECT_EQ(cw.cmd_timer[k], 6) << "command type " << k;
}

INSTANTIATE_TEST_SUITE_P(Motions, CheckCommandInput,
                         testing::Combine(testing::ValuesIn(MOTION_CASES), testing::Values(1, -1)),
                         [](const auto &i) {
                             // Test names have to be unique within the suite, and each motion
                             // appears once per facing, so the facing is appended to the name.
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) > 0 ? "FacingRight" : "FacingLeft");
                         });

// ---------------------------------------------------------------------------
// Input in screen codes where the facing matters beyond mirroring, and the
// flags that a raised command drops.

struct Screen_Case {
    const char *name;
    int facing;
    const char *codes;                  // screen codes, oldest first
    std::initializer_list<int> before;  // flags up before the check (timer PRE_TIMER)
    std::initializer_list<int> after;
};

// Here the codes are what the stick shows on screen, so the same string can mean opposite
// commands: 236 raises CMD_236 for facing 1 but CMD_214 for facing -1. The pairs that drop each
// other are 623 and 421, 236 and 214, 41236 and 63214, 632146 and 412364.
const Screen_Case SCREEN_CASES[] = {
    // 1 2 1 4 is not mirrored: the row facing -x reads a dragon punch.
    {"Unmirrored1214FacingRight", 1, "1214", {}, {CMD_421, CMD_214}},
    {"Unmirrored1214FacingLeft", -1, "1214", {}, {CMD_623, CMD_236}},
    {"Mirror3236FacingRight", 1, "3236", {}, {CMD_236}},
    {"Mirror3236FacingLeft", -1, "3236", {}, {CMD_214}},
    {"Mirror63236FacingRight", 1, "63236", {}, {CMD_623, CMD_236}},
    {"SameInputOtherFacing", -1, "236", {}, {CMD_214}},
    // A command drops its mirror image, and only that.
    {"DpDropsReverseDp", 1, "623", {CMD_421, CMD_236}, {CMD_623, CMD_236}},
    {"ReverseDpDropsDp", 1, "421", {CMD_623}, {CMD_421}},
    {"QcfDropsQcb", 1, "236", {CMD_214, CMD_CHARGE_2_8}, {CMD_236, CMD_CHARGE_2_8}},
    {"QcbDropsQcf", -1, "236", {CMD_236}, {CMD_214}},
    {"HcfDropsHcb", 1, "4136", {CMD_63214}, {CMD_41236}},
    {"HcbDropsHcf", 1, "6314", {CMD_41236}, {CMD_63214}},
    {"HcbfDropsHcfb", 1, "32146", {CMD_412364}, {CMD_632146}},
    {"HcfbDropsHcbf", 1, "1234", {CMD_632146}, {CMD_412364}},
    {"FullCircleDropsNothing", 1, "6123", {CMD_463214, CMD_63214}, {CMD_641236, CMD_463214, CMD_63214}},
    {"NothingRaisedKeepsFlags", 1, "5", {CMD_623, CMD_214}, {CMD_623, CMD_214}},
};

class CheckCommandInputScreen : public testing::TestWithParam<Screen_Case> {};

TEST_P(CheckCommandInputScreen, RaisesAndDropsFlags)
{
    const Screen_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[1];
    Reset_Row(cw, c.facing);
    // Stored without mirroring, since the table already holds screen codes; turning them by the
    // facing is left to the check under test.
    Set_History(cw, c.codes, false);
    for (int k : c.before) {
        // The old flags get a timer of 3, which differs from the 6 a newly raised flag receives,
        // so a renewed timer can be recognised.
        cw.cmd_flag[k] = 1;
        cw.cmd_timer[k] = PRE_TIMER;
    }

    Check_Command_Input(1);

    Expect_Flags(cw, c.after);
    // No row of the table raises a command that it also lists in before, so every one of these
    // timers must still be 3. A new row that did so would need a different expectation here.
    for (int k : c.before)
        EXPECT_EQ(cw.cmd_timer[k], PRE_TIMER) << "a dropped or kept flag keeps its timer, type " << k;
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckCommandInputScreen, testing::ValuesIn(SCREEN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(CheckCommandInputRows, RowsWithoutAFighterAreRefused)
{
    // Covers an index below the table and indexes from the first one without a fighter upward.
    // Both functions must refuse: one returns 0 and the other false.
    for (int row : {-1, 2, 7, 8}) {
        EXPECT_EQ(Check_Command_Input(row), 0) << "row " << row;
        EXPECT_FALSE(Check_Move_Command(row, SP_1)) << "row " << row;
    }
}

// ---------------------------------------------------------------------------
// Check_Move_Command against moves of the built table

// A move of an object id that has no data of its own, carrying `command`.
constexpr int TEST_OBJ = 150;
// Any action other than STAND would serve, because the entry is created by Set_Test_Move under
// TEST_OBJ; the tests need STAND as the state in which the move is not being performed.
constexpr int TEST_ACTION = SP_3;

// The order matters: the table is initialised first, then the block for TEST_OBJ is opened, and
// the entry begun after that belongs to this block. Only the command is filled in, as the tests
// ask about nothing else.
void Set_Test_Move(int command)
{
    Init_Move_Data();
    Begin_Move_Block(TEST_OBJ);
    Begin_Move_Entry(TEST_ACTION).command = command;
}

// One question to Check_Move_Command: the move's command, and the flags and held directions on
// which the answer has to rest.
struct Move_Case {
    const char *name;
    int command;                        // of the move asked about
    int facing;
    std::initializer_list<int> flags;   // cmd_flag entries at 1
    std::initializer_list<int> held;    // Stick_Dir_Index flags set
    bool expected;
};

// Motion commands are answered from flags. CMD_236 also accepts the half circle CMD_41236, but not
// the reverse, and CMD_641236 does not stand in for it. CMD_3, CMD_6 and CMD_2 are answered from
// the held stick: forward may be combined with up but not with down, and CMD_2 allows neither
// side.
const Move_Case MOVE_CASES[] = {
    {"QcfByItsFlag", CMD_236, 1, {CMD_236}, {}, true},
    {"QcfByHalfCircle", CMD_236, 1, {CMD_41236}, {}, true},
    {"QcfNotByOtherFlags", CMD_236, 1, {CMD_214, CMD_623, CMD_641236}, {}, false},
    {"QcbByItsFlag", CMD_214, 1, {CMD_214}, {}, true},
    {"QcbByHalfCircle", CMD_214, -1, {CMD_63214}, {}, true},
    {"QcbNotByQcf", CMD_214, 1, {CMD_236, CMD_41236}, {}, false},
    {"DpByItsFlag", CMD_623, 1, {CMD_623}, {}, true},
    {"DpNotByReverse", CMD_623, 1, {CMD_421}, {}, false},
    {"HcfByItsFlag", CMD_41236, 1, {CMD_41236}, {}, true},
    {"HcfNotByQcf", CMD_41236, 1, {CMD_236}, {}, false},
    {"ChargeByItsFlag", CMD_CHARGE_4_6, 1, {CMD_CHARGE_4_6}, {}, true},
    {"ChargeNoFlag", CMD_CHARGE_4_6, 1, {}, {STICK_RIGHT}, false},
    {"DownForwardFacingRight", CMD_3, 1, {}, {STICK_DOWN, STICK_RIGHT}, true},
    {"DownBackFacingRight", CMD_3, 1, {}, {STICK_DOWN, STICK_LEFT}, false},
    {"DownForwardFacingLeft", CMD_3, -1, {}, {STICK_DOWN, STICK_LEFT}, true},
    {"DownForwardNeedsDown", CMD_3, 1, {CMD_236}, {STICK_RIGHT}, false},
    {"ForwardFacingRight", CMD_6, 1, {}, {STICK_RIGHT}, true},
    {"ForwardWithUp", CMD_6, 1, {}, {STICK_RIGHT, STICK_UP}, true},
    {"ForwardWithDown", CMD_6, 1, {}, {STICK_RIGHT, STICK_DOWN}, false},
    {"ForwardFacingLeft", CMD_6, -1, {}, {STICK_LEFT}, true},
    {"BackIsNotForward", CMD_6, -1, {}, {STICK_RIGHT}, false},
    {"DownAlone", CMD_2, 1, {}, {STICK_DOWN}, true},
    {"DownWithLeft", CMD_2, -1, {}, {STICK_DOWN, STICK_LEFT}, false},
    {"DownWithRight", CMD_2, 1, {}, {STICK_DOWN, STICK_RIGHT}, false},
};

class CheckMoveCommand : public testing::TestWithParam<Move_Case> {
protected:
    // Clears the keys so that the directions held in a case come only from the g_Stick_Dir entries
    // it sets.
    void SetUp() override { std::memset(g_Key_State, 0, sizeof g_Key_State); }
    // Both the stick directions and the move table are global. Without this, a held direction or
    // the test's own move would carry over into later tests.
    void TearDown() override
    {
        std::memset(g_Stick_Dir, 0, sizeof g_Stick_Dir);
        Init_Move_Data();
    }
};

TEST_P(CheckMoveCommand, AnswersFromFlagsOrHeldDirections)
{
    const Move_Case &c = GetParam();
    // Runs before the row is set up; the row then reaches this move through obj_id, which must be
    // assigned after Reset_Row has blanked the record.
    Set_Test_Move(c.command);
    int action = TEST_ACTION;
    Char_Work &cw = g_Char_Work[0];
    Reset_Row(cw, c.facing);
    cw.obj_id = TEST_OBJ;
    cw.state = STAND;
    for (int k : c.flags)
        cw.cmd_flag[k] = 1;
    for (int d : c.held)
        g_Stick_Dir[0][d] = 1;

    EXPECT_EQ(Check_Move_Command(0, action), c.expected);

    // A move never satisfies its own command while it is performed.
    cw.state = action;
    // Flags and stick are unchanged since the call above and only the state differs, so for a case
    // that expected true the refusal can come from the state alone.
    EXPECT_FALSE(Check_Move_Command(0, action));
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckMoveCommand, testing::ValuesIn(MOVE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(CheckMoveCommandFlags, OnlyAFlagOfExactlyOneCounts)
{
    Set_Test_Move(CMD_623);
    Char_Work &cw = g_Char_Work[1];
    Reset_Row(cw, 1);
    cw.obj_id = TEST_OBJ;
    // The flag is tried first at 2 and then at 1 with everything else equal, so the exact value
    // alone decides. A test for merely nonzero would fail the first expectation.
    cw.cmd_flag[CMD_623] = 2;
    EXPECT_FALSE(Check_Move_Command(1, TEST_ACTION));
    cw.cmd_flag[CMD_623] = 1;
    EXPECT_TRUE(Check_Move_Command(1, TEST_ACTION));
    // An action without an entry has no command.
    cw.cmd_flag.fill(1);
    // With every flag up, a false answer cannot be due to a missing flag. The second call asks for
    // an action beyond ACTION_MAX, which must also be answered with false.
    EXPECT_FALSE(Check_Move_Command(1, STAND));
    EXPECT_FALSE(Check_Move_Command(1, ACTION_MAX + 5));
    // This test does not use the CheckMoveCommand fixture, so it has to put the move table back
    // itself.
    Init_Move_Data();
}

}  // namespace
