// char_script_fixture.h -- the generated fighters of the characters whose scripts are tested, loaded into
// the two fighter slots on demand, with the battle run as the termination sweep runs it
#pragma once

#include "tests/moves/script_sweep.h"

#include "moves/moves_script.h"

namespace char_script_test {

/*
Char_Script_Test

Row 0 plays the character under test, row 1 stands by as its opponent;
each slot reloads only when its character changes. The round phase is
given back afterwards.
*/
class Char_Script_Test : public action_test::Action_Test {
protected:
    static void SetUpTestSuite()
    {
        Action_Test::SetUpTestSuite();
        s_loaded[0] = action_test::ROW0_CHAR;
        s_loaded[1] = action_test::ROW1_CHAR;
    }

    void SetUp() override
    {
        Action_Test::SetUp();
        saved_phase = g_Round_Phase;
        saved_cpu[0] = g_Cpu_Control[0];
        saved_cpu[1] = g_Cpu_Control[1];
        g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
        script_sweep::Reset_Sweep_World();
    }

    void TearDown() override
    {
        g_Round_Phase = saved_phase;
        g_Cpu_Control[0] = saved_cpu[0];
        g_Cpu_Control[1] = saved_cpu[1];
        g_Char_Special_Statics = {};
        g_Stage_Edge = 4000.0f;
        Action_Test::TearDown();
    }

    // Fighter row 0 or 1 as a round starts it, playing char_id with its own pack.
    static void Use_Fighter(int row, int char_id)
    {
        if (s_loaded[row] != char_id) {
            figure_test::Free_Model_Slot(row);
            action_test::Load_Fighter(row, char_id);
            s_loaded[row] = char_id;
        }
        action_test::Reset_Fighter(row, char_id);
    }

    // Both fighters 600 apart facing each other, the battle as a round starts it.
    static void Face_Off(int attacker, int opponent, float distance = script_sweep::SWEEP_DISTANCE)
    {
        Use_Fighter(0, attacker);
        Use_Fighter(1, opponent);
        script_sweep::Reset_Sweep_World();
        g_Char_Work[0].pos_x = -distance / 2.0f;
        g_Char_Work[1].pos_x = distance / 2.0f;
        Update_Facing_Always(0);
        Update_Facing_Always(1);
        Reset_Facing_Angles();
        g_Char_Work[0].gauge = GAUGE_MAX;
        script_sweep::Pose_Row(0);
        script_sweep::Pose_Row(1);
    }

    static inline int s_loaded[2] = {-1, -1};
    int saved_phase = 0;
    int saved_cpu[2] = {};
};

}  // namespace char_script_test
