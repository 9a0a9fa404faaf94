// char_special_test.cpp -- the dispatcher: which script a row's character id reaches, special states without
// a script, and win poses with and without a script of their own
#include "tests/battle/fighter_fixture.h"

#include "moves/moves_script.h"

#include <climits>
#include <string>
#include <utility>

namespace {

using fighter_test::Fighters;

class UpdateCharSpecial : public Fighters {};

// Whatever the character id (with or without its alternate form, inside
// the roster or not), a special state without a script keeps its state and
// its clock, and the rest of the row is left alone.
TEST_F(UpdateCharSpecial, StateWithoutAScriptStandsStill)
{
    const struct {
        int char_id;
        int alt_form;
        int state;
    } cases[] = {{16, 0, SP_1}, {15, 1, SP_3}, {16, 1, O_D_1}, {15, 0, SP_2}, {29, 0, WIN_0},
                 {-1, 0, SP_1}, {30, 0, SP_1}, {1000, 1, SP_20}};
    for (const auto &c : cases) {
        fighter_test::Reset_Fighters();
        Char_Work &cw = g_Char_Work[0];
        cw.char_id = c.char_id;
        cw.alt_form = c.alt_form;
        cw.state = c.state;
        cw.clock = 1.5f;
        cw.clock_speed = 0.1f;
        cw.phase = 1;
        cw.attack_state = 1;
        for (int frame = 0; frame < 3; frame++) {
            EXPECT_EQ(Update_Char_Action(0), 1);
            Update_Char_Special(c.char_id, 0);
        }
        EXPECT_EQ(cw.state, c.state) << c.char_id;
        EXPECT_EQ(cw.clock, 1.5f) << c.char_id;
        EXPECT_EQ(cw.clock_speed, 0.1f) << c.char_id;
        EXPECT_EQ(cw.phase, 1) << c.char_id;
        EXPECT_EQ(cw.attack_state, 1) << c.char_id;
        EXPECT_EQ(cw.attack_action, c.state) << c.char_id;
    }
}

TEST_F(UpdateCharSpecial, RowOutsideTheTableIsIgnored)
{
    Update_Char_Special(0, -1);
    Update_Char_Special(4, CHAR_WORK_ROWS);
    EXPECT_EQ(Update_Char_Action(-1), 1);
    EXPECT_EQ(Update_Char_Action(FIGHTER_ROWS), 1);
}

// ---------------------------------------------------------------------------
// Routing

// The code of the probe that ran last: char id x 2 + 1 for an alternate
// form's script; -1 none.
int g_Probe_Ran = -1;

template <int ID, int ALT>
int Probe(int)
{
    g_Probe_Ran = ID * 2 + ALT;
    return 1;
}

template <size_t... I>
std::array<Char_Special_Route, CHAR_ID_COUNT> Make_Probe_Routes(std::index_sequence<I...>)
{
    return {Char_Special_Route{{Probe<static_cast<int>(I), 0>, 1}, {Probe<static_cast<int>(I), 1>, 1}}...};
}

class CharSpecialRoute : public Fighters {
protected:
    void SetUp() override
    {
        Fighters::SetUp();
        saved = g_Char_Special_Route;
        g_Probe_Ran = -1;
    }
    void TearDown() override { g_Char_Special_Route = saved; }

    std::array<Char_Special_Route, CHAR_ID_COUNT> saved = {};
};

// With a probe in every row, base and alternate, each id reaches its own
// row; the alternate script only for 4, 10 and 19 with alt_form 1; the ids
// without data and those outside the roster reach nothing.
TEST_F(CharSpecialRoute, EachIdReachesItsOwnScript)
{
    g_Char_Special_Route = Make_Probe_Routes(std::make_index_sequence<CHAR_ID_COUNT>());
    const struct {
        int char_id;
        int alt_form;
        int ran;
    } cases[] = {{0, 0, 0},       {0, 1, 0},       {4, 0, 8},        {4, 1, 9},  {10, 1, 21}, {19, 0, 38},
                 {19, 1, 39},     {19, 2, 38},     {14, 1, 28},      {29, 0, 58}, {15, 0, -1}, {16, 1, -1},
                 {-1, 0, -1},     {30, 0, -1},     {INT_MIN, 1, -1}, {INT_MAX, 0, -1}};
    for (const auto &c : cases) {
        g_Probe_Ran = -1;
        Char_Work &cw = g_Char_Work[0];
        cw.state = SP_1;
        cw.alt_form = c.alt_form;
        Update_Char_Special(c.char_id, 0);
        EXPECT_EQ(g_Probe_Ran, c.ran) << c.char_id << " alt " << c.alt_form;
    }
    g_Probe_Ran = -1;
    Update_Char_Special(4, -1);
    Update_Char_Special(4, FIGHTER_ROWS);
    EXPECT_EQ(g_Probe_Ran, -1);
}

// The game's own table: no script for the ids without data, and alternate
// scripts for the two-form characters only.
TEST_F(CharSpecialRoute, TableHasNoScriptForIdsWithoutData)
{
    for (int id = 0; id < CHAR_ID_COUNT; id++) {
        const Char_Special_Route &r = g_Char_Special_Route[static_cast<size_t>(id)];
        if (id == 15 || id == 16) {
            EXPECT_TRUE(r.base.script == nullptr && r.alt.script == nullptr) << id;
        }
        if (id != 4 && id != 10 && id != 19) {
            EXPECT_EQ(r.alt.script, nullptr) << id;
        }
    }
}

// ---------------------------------------------------------------------------
// Win poses

struct Win_Case {
    const char *name;
    int char_id;
    int alt_form;
    Char_Special_Route route;   // put into the row of char_id
    int end_state;              // before and after: the dispatcher leaves it alone
    int has_win_pose;
    int ran;                    // the probe that ran, -1 none
};

const Win_Case WIN_CASES[] = {
    // WIN_0 reaches the row's script whether or not it plays a pose; a
    // winner without one is left standing for the round end to finish.
    {"ScriptWithAPose", 2, 0, {{Probe<2, 0>, 1}, {}}, 2, 1, 4},
    {"ScriptWithoutAPose", 2, 0, {{Probe<2, 0>, 0}, {}}, 2, 0, 4},
    {"NoScriptAtAll", 2, 0, {}, 2, 0, -1},
    {"AlternateFormWithoutAPose", 19, 1, {{Probe<19, 0>, 1}, {Probe<19, 1>, 0}}, 2, 0, 39},
    {"AlternateFormWithAPose", 10, 1, {{Probe<10, 0>, 0}, {Probe<10, 1>, 1}}, 2, 1, 21},
    {"IdWithoutData", 15, 0, {}, 2, 0, -1},
    {"NotAWinner", 2, 0, {{Probe<2, 0>, 0}, {}}, 0, 0, 4},
};

class WinPose : public CharSpecialRoute, public testing::WithParamInterface<Win_Case> {};

TEST_P(WinPose, LeavesTheEndToTheScriptOrTheRound)
{
    const Win_Case &c = GetParam();
    g_Char_Special_Route[static_cast<size_t>(c.char_id)] = c.route;
    Char_Work &cw = g_Char_Work[1];
    cw.char_id = c.char_id;
    cw.alt_form = c.alt_form;
    cw.state = WIN_0;
    cw.clock = 1.5f;
    cw.end_state = c.end_state;
    EXPECT_EQ(Has_Win_Pose(1), c.has_win_pose);
    EXPECT_EQ(Update_Char_Action(1), 1);
    EXPECT_EQ(g_Probe_Ran, c.ran);
    EXPECT_EQ(cw.end_state, c.end_state);
    EXPECT_EQ(cw.state, WIN_0);
    EXPECT_EQ(cw.clock, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Routes, WinPose, testing::ValuesIn(WIN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Every script of the game without a win pose of its own leaves a winner
// in WIN_0 as it found it, frame after frame, in either form.
TEST_F(CharSpecialRoute, ScriptsWithoutAPoseStandStillInIt)
{
    int checked = 0;
    for (int id = 0; id < CHAR_ID_COUNT; id++) {
        for (int alt = 0; alt <= 1; alt++) {
            fighter_test::Reset_Fighters();
            Char_Work &cw = g_Char_Work[0];
            cw.char_id = id;
            cw.alt_form = alt;
            if (Has_Win_Pose(0) == 1)
                continue;
            cw.state = WIN_0;
            cw.end_state = 2;
            const Char_Work before = cw;
            for (int frame = 0; frame < 120; frame++)
                Update_Char_Action(0);
            EXPECT_EQ(cw.state, WIN_0) << id << " alt " << alt;
            EXPECT_EQ(cw.clock, before.clock) << id << " alt " << alt;
            EXPECT_EQ(cw.clock_speed, before.clock_speed) << id << " alt " << alt;
            EXPECT_EQ(cw.phase, before.phase) << id << " alt " << alt;
            EXPECT_EQ(cw.pos_x, before.pos_x) << id << " alt " << alt;
            EXPECT_EQ(cw.pos_y, before.pos_y) << id << " alt " << alt;
            EXPECT_EQ(cw.end_state, 2) << id << " alt " << alt;
            checked++;
        }
    }
    EXPECT_GT(checked, 0);
}

// A win pose of the frame's routines: 93 frames of hold counted, the pose
// is over in the 94th, and the count stops there.
TEST_F(CharSpecialRoute, WinHoldCountsDownToTheEndOfThePose)
{
    static int ended_at;
    ended_at = 0;
    g_Char_Special_Route[0] = {{[](int row) {
                                    return Run_Script(row, [](Script_Frame &s) {
                                        if (At_Start(s)) {
                                            Start_Win_Hold(s);
                                            s.me.phase = 1;
                                            Run_On(s);
                                            return;
                                        }
                                        Count_Win_Hold(s);
                                    });
                                },
                                1},
                               {}};
    Char_Work &cw = g_Char_Work[0];
    cw.state = WIN_0;
    cw.end_state = 2;
    for (int frame = 1; frame <= 120; frame++) {
        Update_Char_Action(0);
        if (cw.end_state == 3 && ended_at == 0)
            ended_at = frame;
    }
    EXPECT_EQ(ended_at, 94);
    EXPECT_EQ(cw.win_hold, -1);
}

}  // namespace
