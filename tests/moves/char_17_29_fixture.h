// char_17_29_fixture.h -- a fighter of one of the characters 17, 18 and 20-29 against a passive opponent,
// run through the battle frame's steps with scripted devices
#pragma once

#include "tests/battle/battle_input_fixture.h"
#include "tests/moves/script_fixture.h"

#include <functional>

namespace char_17_29_test {

using action_test::Reset_Fighter;

inline constexpr int FRAME_LIMIT = 600;

/*
Char_Script_Test

Row 0 plays the character (its own object id and script), row 1 stands
by. Both are human in local play with the test key layout and nothing
held; the script values, shots and effects start empty.
*/
class Char_Script_Test : public script_test::Script_Test {
protected:
    void SetUp() override
    {
        Script_Test::SetUp();
        Use_Test_Layout();
        g_Net_Mode = NET_MODE_OFF;
        std::memset(g_Net_Input, 0, sizeof g_Net_Input);
        Clear_Devices();
    }

    void TearDown() override
    {
        Clear_Devices();
        g_Round_Phase = ROUND_FIGHT;
        g_Ko_Timer = 0;
        Script_Test::TearDown();
    }

public:
    static void Clear_Devices()
    {
        std::memset(g_Key_State, 0, sizeof g_Key_State);
        std::memset(g_Pad_State, 0, sizeof g_Pad_State);
        std::memset(g_Stick_Dir, 0, sizeof g_Stick_Dir);
    }

    // Row 0 as character char_id at x -distance/2, the opponent at
    // +distance/2, facing each other on the floor, row 0 with a full gauge.
    void Place(int char_id, float distance = 600.0f)
    {
        Reset_Fighter(0, char_id);
        Reset_Fighter(1, action_test::ROW1_CHAR);
        script_sweep::Reset_Sweep_World();
        Row(0).pos_x = -distance / 2.0f;
        Row(1).pos_x = distance / 2.0f;
        Update_Facing_Always(0);
        Update_Facing_Always(1);
        Reset_Facing_Angles();
        Row(0).gauge = GAUGE_MAX;
        script_sweep::Pose_Row(0);
        script_sweep::Pose_Row(1);
    }

    // Row 0 up in the air, falling from a jump, as an air special starts.
    void Put_In_Air(float height = script_sweep::ATTACKER_AIR_HEIGHT)
    {
        Row(0).state = JUMP;
        Row(0).air_kind = AIR_JUMP_UP_FALL;
        Row(0).air_phase = 1;
        Row(0).pos_y = height;
        Row(0).vel_y = FALL_START_SPEED;
    }

    // The move starts as a request starts it; a super's start freeze is
    // skipped so that frames count from the move's first step.
    void Start_Move(int action)
    {
        if (Get_Move_Data(Row(0).obj_id, action).usable_in == USABLE_AIR && Row(0).air_kind <= 0)
            Put_In_Air();
        ASSERT_EQ(Set_Char_Action(0, action, BUTTON_SPECIAL), 1) << g_Motion_Name[static_cast<size_t>(action)];
        Row(0).freeze = 0;
    }

    static void Frame() { script_sweep::Run_Script_Frame(); }

    // Frames until done() holds after a frame: its number, 0 past the limit.
    static int Frames_Until(const std::function<bool()> &done, int limit = FRAME_LIMIT)
    {
        for (int frame = 1; frame <= limit; frame++) {
            Frame();
            if (done())
                return frame;
        }
        return 0;
    }

    // Frames until row 0 is out of the move it is in.
    int Frames_To_End(int limit = FRAME_LIMIT)
    {
        const int state = Row(0).state;
        return Frames_Until([&] { return Row(0).state != state; }, limit);
    }

    static Char_Special_Statics &Vars(int char_id) { return g_Char_Special_Statics[static_cast<size_t>(char_id)][0]; }
};

}  // namespace char_17_29_test
