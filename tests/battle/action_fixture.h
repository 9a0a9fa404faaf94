// action_fixture.h -- two generated fighters with their motion sets loaded, run frame by frame through the
// action state machine and the flight code
#pragma once

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "movedata/movedata.h"
#include "movedata/movedata_local.h"
#include "platform/file.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "tests/assets/figure_fixture.h"
#include "tests/battle/battle_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace action_test {

// The fighters whose packs are loaded: row 0 is character 14 (whose
// standing, walking, dashing and jumping timing rows are the shared ones),
// row 1 character 0.
inline constexpr int ROW0_CHAR = 14;
inline constexpr int ROW1_CHAR = 0;
inline constexpr float TEST_LIFE = 1000.0f;
inline constexpr float TEST_WALK = 10.0f;
inline constexpr float TEST_JUMP_POWER = 0.5f;
inline constexpr int FRAME_LIMIT = 300;

inline void Load_Fighter(int slot, int char_id)
{
    char path[64];
    std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", char_id);
    g_Char_Work[slot].char_id = char_id;
    g_Char_Work[slot].costume = 0;
    g_Char_Work[slot].costume_state = -1;
    Load_Char_Motion_Mot(char_id, path, slot, false);
}

// A fighter row as a round starts it, for the character given; the row's
// motion set stays what the suite loaded.
inline void Reset_Fighter(int row, int char_id)
{
    const Char_Round_Start start = {TEST_LIFE, TEST_WALK, TEST_JUMP_POWER, 0, 0};
    g_Char_Work[row] = Char_Work{};
    g_Char_Work[row].char_id = char_id;
    g_Char_Work[row].costume_state = -1;
    Reset_Char_Work_For_Battle(row);
    Reset_Char_Work_For_Round(row, start);
}

// Everything the action code reads besides the rows, at rest.
inline void Reset_Action_World()
{
    Reset_Battle_Words();
    Init_Move_Data();
    g_Landing_Dust = {};
    g_Stage_Edge = 4000.0f;
    for (int p = 0; p < 2; p++)
        for (int &d : g_Stick_Dir[p])
            d = 0;
    for (uint8_t &key : g_Key_State)
        key = 0;
    Set_Message_Box_Script("");
}

// The steps of one battle frame that move the fighters: the row timers
// the action code reads, the frame cycle, then each row's action and flight.
inline void Run_Action_Frame()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        for (int *timer : {&cw.free_timer, &cw.jump_start_timer, &cw.wake_timer})
            if (*timer > 0)
                *timer -= 1;
    }
    g_Frame_Cycle3 = (g_Frame_Cycle3 + 1) % 3;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Update_Char_Action(row);
        Update_Jump(row);
    }
}

// Frames run until done() holds (checked after each frame): its frame
// number, or 0 when it did not happen within the limit.
inline int Run_Until(const std::function<bool()> &done, int limit = FRAME_LIMIT)
{
    for (int frame = 1; frame <= limit; frame++) {
        Run_Action_Frame();
        if (done())
            return frame;
    }
    return 0;
}

// The move entry of an object id, for the tests that give it values of their own.
inline Move_Data &Test_Move_Entry(int obj_id, int action)
{
    return g_Move_Data[static_cast<size_t>(Get_Move_Data_Index(obj_id, action))];
}

inline Action_Timing &Test_Timing_Row(int obj_id, int action)
{
    return g_Action_Timing[static_cast<size_t>(Get_Action_Timing_Index(obj_id, action))];
}

// The suite loads the demo set's packs once into model slots 0 and 1 (and
// the loader's device); every test starts from a fresh round.
class Action_Test : public Demo_Data_Suite {
protected:
    static void SetUpTestSuite()
    {
        Demo_Data_Suite::SetUpTestSuite();
        if (!Demo_Data_Ready())
            return;
        Reset_Record_Gfx_Adapter();
        g_Custom = {};
        g_Motion_Key = MOTION_KEY_FIRST;
        s_d3d = Create_Record_Direct3D();
        g_D3d = s_d3d;   // the battle frame runs only with the Direct3D objects
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_UNKNOWN);
        if (!s_d3d || s_d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                          &g_Device) != GFX_OK)
            return;
        Init_Move_Data();
        Init_Char_Tables();
        Load_Fighter(0, ROW0_CHAR);
        Load_Fighter(1, ROW1_CHAR);
    }

    static void TearDownTestSuite()
    {
        for (int slot = 0; slot < MODEL_SLOT_MAX; slot++)
            figure_test::Free_Model_Slot(slot);
        if (g_Device)
            g_Device->Release();
        g_Device = nullptr;
        g_D3d = nullptr;
        if (s_d3d)
            s_d3d->Release();
        s_d3d = nullptr;
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        Init_Move_Data();
        Demo_Data_Suite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        ASSERT_EQ(g_Motion_Set_Loaded[0], 1);
        ASSERT_EQ(g_Motion_Set_Loaded[1], 1);
        Reset_Action_World();
        Reset_Fighter(0, ROW0_CHAR);
        Reset_Fighter(1, ROW1_CHAR);
    }

    void TearDown() override
    {
        Init_Move_Data();
        if (g_Debug_Log_File)
            Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
    }

    std::string Trace()
    {
        std::fflush(g_Debug_Log_File);
        return Demo_Dir().read("Game_Debug.txt");
    }

    Char_Work &Row(int row) { return g_Char_Work[static_cast<size_t>(row)]; }
    Motion &Slot_Motion(int slot, int action) { return g_Motion_Set[slot]->motions[action]; }

    static inline Gfx_Direct3D *s_d3d = nullptr;
};

}  // namespace action_test
