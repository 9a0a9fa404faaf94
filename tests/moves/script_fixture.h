// script_fixture.h -- generated fighters whose characters run a script of the test's own through the dispatcher
#pragma once

#include "tests/battle/action_fixture.h"
#include "tests/moves/script_sweep.h"

#include "moves/moves_script.h"

namespace script_test {

// An object id with no data of its own: the tests write its entries.
inline constexpr int TEST_OBJ = 150;

// What the test script does in one pass of a frame; each test sets it.
inline Script_Body g_Test_Body = nullptr;

inline int Test_Script(int row)
{
    return Run_Script(row, g_Test_Body);
}

/*
Script_Test

The two generated fighters of the action tests (row 0 character 14, row 1
character 0), both playing TEST_OBJ's entries, in the fight, both human.
Both characters' route rows run g_Test_Body; the routes, the script values
and the round phase are given back afterwards.
*/
class Script_Test : public action_test::Action_Test {
protected:
    void SetUp() override
    {
        Action_Test::SetUp();
        saved_routes = g_Char_Special_Route;
        saved_phase = g_Round_Phase;
        saved_cpu[0] = g_Cpu_Control[0];
        saved_cpu[1] = g_Cpu_Control[1];
        g_Round_Phase = ROUND_FIGHT;
        g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
        g_Char_Special_Statics = {};
        g_Test_Body = nullptr;
        for (int row = 0; row < FIGHTER_ROWS; row++)
            Row(row).obj_id = TEST_OBJ;
        Install(action_test::ROW0_CHAR, 0);
        Install(action_test::ROW1_CHAR, 0);
    }

    void TearDown() override
    {
        g_Char_Special_Route = saved_routes;
        g_Round_Phase = saved_phase;
        g_Cpu_Control[0] = saved_cpu[0];
        g_Cpu_Control[1] = saved_cpu[1];
        g_Char_Special_Statics = {};
        g_Test_Body = nullptr;
        Action_Test::TearDown();
    }

    static void Install(int char_id, int win_pose)
    {
        g_Char_Special_Route[static_cast<size_t>(char_id)] = {{Test_Script, win_pose}, {}};
    }

    static Move_Data &Entry(int action) { return action_test::Test_Move_Entry(TEST_OBJ, action); }

    // The row starts the action as a request would start it.
    void Start(int row, int action)
    {
        ASSERT_EQ(Set_Char_Action(row, action, BUTTON_SPECIAL), 1) << g_Motion_Name[static_cast<size_t>(action)];
    }

    // Frames of the battle as the sweep runs them, until done() holds: its
    // frame number, or 0 when it did not happen within the limit.
    static int Run_Frames_Until(bool (*done)(), int limit = action_test::FRAME_LIMIT)
    {
        for (int frame = 1; frame <= limit; frame++) {
            script_sweep::Run_Sweep_Frame();
            if (done())
                return frame;
        }
        return 0;
    }

    std::array<Char_Special_Route, CHAR_ID_COUNT> saved_routes = {};
    int saved_phase = 0;
    int saved_cpu[2] = {};
};

}  // namespace script_test
