// control_fixture.h -- two fighters driven by scripted devices through the steps of a battle frame that the controls take part in
#pragma once

#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle_input_fixture.h"
#include "fighter_fixture.h"
#include "movedata/movedata_local.h"
#include "scenes/scenes.h"
#include "shell/shell_fixture.h"

#include <string>

namespace control_test {

inline void Reset_Control_Words()
{
    for (int *words : {g_Button1_Latch, g_Button2_Latch, g_Button3_Latch, g_Button4_Latch, g_Button5_Latch,
                       g_Button1_Hold, g_Button2_Hold, g_Button3_Hold, g_Button5_Hold, g_Menu_Up_Latch,
                       g_Menu_Down_Latch, g_Menu_Left_Latch, g_Menu_Right_Latch, g_Cpu_Control, g_Cpu_Think_Count,
                       g_Cpu_Move_Active, g_Cpu_Move_Timer, g_Cpu_Walk_Dir})
        words[0] = words[1] = 0;
}

// The move entry of an object id, for the tests that give it values of their own.
inline Move_Data &Move_Entry(int obj_id, int action)
{
    return g_Move_Data[static_cast<size_t>(Get_Move_Data_Index(obj_id, action))];
}

/*
ControlTest

The game window with the keyboard and two scripted pads (player 1: W A S D
and J K L U I; player 2: the arrows and Z X C V B), both fighters as a
round starts them (character 0, row 0 at -560 facing +x), versus mode.
Frame() runs what a battle frame runs around the controls: the input
step, the human controls, the computer rows, then, unless hit-stop runs,
the requests, the actions and flights, the refill of grounded rows' air
actions and the controls' second pass. The timers the controls read are
counted down as the battle frame counts them.
*/
class ControlTest : public ShellTest {
protected:
    static void SetUpTestSuite() { Init_Move_Data(); }

    void SetUp() override
    {
        ShellTest::SetUp();
        Reset_Battle_Input();
        fighter_test::Reset_Fighters();
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            g_Char_Work[row].free_timer = 10;
            Reset_Air_Actions(row);
        }
        Reset_Control_Words();
        g_Round_Phase = ROUND_FIGHT;
        g_Dummy_Mode = 0;
    }

    void TearDown() override
    {
        Stop_Input_Script();
        Reset_Battle_Input();
        Reset_Control_Words();
        Init_Move_Data();
        ShellTest::TearDown();
    }

    void Start(const std::string &script) { Start_Two_Pad_Script(script); }

    static void Count_Down_Timers()
    {
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Char_Work &cw = g_Char_Work[row];
            for (int *timer : {&cw.free_timer, &cw.jump_start_timer, &cw.wake_timer, &cw.dash_tap_timer,
                               &cw.jump_lock, &cw.down_tap_timer, &cw.stock_cancel_timer, &cw.lock_timer})
                if (*timer > 0)
                    *timer -= 1;
            if (cw.dash_latch_timer > 0 && --cw.dash_latch_timer == 0 && cw.state != DASH)
                cw.dash_latch = 0;
        }
    }

    void Frame(int frames = 1)
    {
        for (int i = 0; i < frames; i++) {
            Begin_Platform_Frame();
            Update_Input();
            Count_Down_Charge_Ready();
            Check_Mode_Input(0);
            Check_Button_Input(0);
            for (int row = 0; row < FIGHTER_ROWS; row++)
                if (g_Cpu_Control[row] == 1 && g_Char_Work[row].in_throw == 0 && g_Char_Work[row].lock_timer == 0)
                    Update_Cpu_Player(row);
            if (g_Hit_Stop > 0) {
                g_Hit_Stop--;
                continue;
            }
            Count_Down_Timers();
            for (int row = 0; row < FIGHTER_ROWS; row++)
                Start_Queued_Action(row);
            for (int row = 0; row < FIGHTER_ROWS; row++) {
                Update_Char_Action(row);
                Update_Jump(row);
                if (g_Char_Work[row].air_kind <= 0)
                    Reset_Air_Actions(row);
            }
            Check_Button_Input(1);
            Check_Mode_Input(0);
        }
    }

    Char_Work &Row(int row) { return g_Char_Work[static_cast<size_t>(row)]; }
};

}  // namespace control_test
