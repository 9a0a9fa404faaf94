// two_form_fixture.h -- a fighter of two forms in row 0, its second form's motion set in the slot two up,
// against the generated fighter of row 1; effect sounds counted as they are started
#pragma once

#include "tests/battle/action_fixture.h"
#include "tests/moves/script_sweep.h"

#include "moves/moves_script.h"
#include "sound/sound.h"
#include "support/se_plays.h"

#include <string>

namespace two_form_test {

inline constexpr int ALT_SLOT = 2;   // row 0's second form

inline int Alt_Obj_Id(int char_id)
{
    return char_id == 4 ? OBJ_ALT_04 : char_id == 10 ? OBJ_ALT_10 : OBJ_ALT_19;
}

/*
Two_Form_Test

Row 0 is character C with both forms' packs loaded (slots 0 and 2), row 1
the action tests' character 0. Both rows human, the round in the fight.
*/
template <int C>
class Two_Form_Test : public action_test::Action_Test {
protected:
    static void SetUpTestSuite()
    {
        Action_Test::SetUpTestSuite();
        if (!g_Device)
            return;
        figure_test::Free_Model_Slot(0);
        action_test::Load_Fighter(0, C);
        char path[64];
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", Alt_Obj_Id(C));
        Load_Char_Motion_Mot(Alt_Obj_Id(C), path, ALT_SLOT, false);
    }

    void SetUp() override
    {
        Action_Test::SetUp();
        ASSERT_EQ(g_Motion_Set_Loaded[ALT_SLOT], 1);
        saved_phase = g_Round_Phase;
        saved_cpu[0] = g_Cpu_Control[0];
        saved_cpu[1] = g_Cpu_Control[1];
        g_Round_Phase = ROUND_FIGHT;
        g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
        g_Char_Special_Statics = {};
        action_test::Reset_Fighter(0, C);
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
        for (int slot = SE_ID_FIRST; slot <= SE_ID_LAST; slot++)
            g_Sound.Load_Se(Get_Se_Path(slot).c_str(), slot);
    }

    void TearDown() override
    {
        g_Sound.Release_Dx_Audio();
        g_Round_Phase = saved_phase;
        g_Cpu_Control[0] = saved_cpu[0];
        g_Cpu_Control[1] = saved_cpu[1];
        g_Char_Special_Statics = {};
        Action_Test::TearDown();
    }

    // Row 0 in the form given, as a form change leaves it.
    void Set_Form(int alt)
    {
        Row(0).alt_form = alt;
        Row(0).obj_id = alt == 1 ? Alt_Obj_Id(C) : C;
    }

    // How often the slot's sound was started (nothing is mixed, every start stays queued).
    static int Plays(int slot) { return Count_Se_Plays(slot); }

    int saved_phase = 0;
    int saved_cpu[2] = {};
};

}  // namespace two_form_test
