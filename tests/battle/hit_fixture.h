// hit_fixture.h -- fighters for the hit and guard tests: hand-placed joints, or generated fighters loaded and posed, and a move entry of the test's own
#pragma once

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "movedata/movedata_local.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <memory>

namespace hit_test {

// An object id with no data of its own: the tests write its entries.
inline constexpr int TEST_OBJ = 150;
// Another such id, whose entries stay as the build left them (the shared ones).
inline constexpr int PLAIN_OBJ = 151;
inline constexpr int COMMON_CHAR = 0;   // 17 body points
inline constexpr int WIDE_CHAR = 6;     // 31 body points
// Where a joint that takes no part in a test is kept.
inline constexpr float FAR = 100000.0f;

inline Move_Data &Test_Move(int action)
{
    return g_Move_Data[Get_Move_Data_Index(TEST_OBJ, action)];
}

// The test's object id back to the shared entries only.
inline void Clear_Test_Moves()
{
    for (int action = S_ATT_1; action < ACTION_MAX; action++)
        Test_Move(action) = Get_Move_Data(PLAIN_OBJ, action);
}

// Hit 1's box as left, top, right, bottom, not anchored.
inline Move_Data &Test_Box(int action, Move_Rect box)
{
    Move_Data &m = Test_Move(action);
    m.hit_box = box;
    return m;
}

inline void Set_Joint(int row, int joint, float x, float y, float z = 0.0f)
{
    Gfx_Matrix &m = g_Char_Bone_Matrix[row][joint];
    m._41 = x;
    m._42 = y;
    m._43 = z;
}

inline Gfx_Vector3 Joint(int row, int joint)
{
    const Gfx_Matrix &m = g_Char_Bone_Matrix[row][joint];
    return {m._41, m._42, m._43};
}

// Every joint of the row, its previous-frame copy and its point on bone 1 far away.
inline void Park_Joints(int row)
{
    for (int j = 0; j < BONE_MAX; j++) {
        Set_Joint(row, j, FAR, FAR);
        g_Char_Bone_Matrix_Prev[row][j] = g_Char_Bone_Matrix[row][j];
    }
    g_Bone1_Offset_Matrix[row]._41 = FAR;
    g_Bone1_Offset_Matrix[row]._42 = FAR;
}

// The row's attack: attack_action and state both the action, the window at clock.
inline void Attack_With(int row, int action, float clock = 0.0f)
{
    Char_Work &cw = g_Char_Work[row];
    cw.attack_action = action;
    cw.state = action;
    cw.clock = clock;
    cw.attack_state = 2;
}

/*
Hit_Test

Two fighters at their round-start places (row 0 at -560 facing +x, row 1
at +560 facing -x) with the test's move table, every joint parked far away,
no shots, the fight running and nothing held.
*/
class Hit_Test : public testing::Test {
protected:
    static void SetUpTestSuite() { Init_Move_Data(); }
    static void TearDownTestSuite() { Init_Move_Data(); }

    void SetUp() override
    {
        saved_phase = g_Round_Phase;
        saved_cpu[0] = g_Cpu_Control[0];
        saved_cpu[1] = g_Cpu_Control[1];
        saved_mode = g_Game_Mode;
        saved_mirror = g_Mirror_Mode;
        g_Round_Phase = ROUND_FIGHT;
        g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Mirror_Mode = 0;
        Clear_Test_Moves();
        Clear_Battle_Objects();
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            Char_Work &cw = g_Char_Work[row];
            cw = {};
            cw.char_id = COMMON_CHAR;
            cw.obj_id = TEST_OBJ;
            cw.pos_x = row == 0 ? -560.0f : 560.0f;
            cw.facing = row == 0 ? 1 : -1;
            cw.yaw = cw.model_yaw = row == 0 ? -1.5707964f : 1.5707964f;
            cw.pose_step = 1;
            Park_Joints(row);
        }
        g_Hit_Pos = {};
        g_Hit_Angle = 0.0f;
        g_Published_State = {};
        g_Cpu_Guard_Mod = 10;
        g_Cpu_Guard_Threshold = 1;
        Release_Input();
        Set_Random_Seed(1);
    }

    void TearDown() override
    {
        Release_Input();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        Clear_Battle_Objects();
        g_Char_Bone_Matrix = {};
        g_Char_Bone_Matrix_Prev = {};
        g_Bone1_Offset_Matrix = {};
        g_Round_Phase = saved_phase;
        g_Cpu_Control[0] = saved_cpu[0];
        g_Cpu_Control[1] = saved_cpu[1];
        g_Game_Mode = saved_mode;
        g_Mirror_Mode = saved_mirror;
    }

    static void Release_Input()
    {
        for (auto &dirs : g_Stick_Dir)
            for (int &d : dirs)
                d = 0;
        for (uint8_t &key : g_Key_State)
            key = 0;
    }

    int saved_phase = 0;
    int saved_cpu[2] = {};
    int saved_mode = 0;
    int saved_mirror = 0;
};

/*
Generated_Fighters

The same with two generated fighters of the demo data set: character 0 in
model slot 0 and character 6 (31 body points) in slot 1. Pose() stands a
row in its state and clock with the motions of its own slot.
*/
class Generated_Fighters : public Hit_Test {
protected:
    static void SetUpTestSuite()
    {
        Hit_Test::SetUpTestSuite();
        s_dir = std::make_unique<Scoped_Work_Dir>();
        if (Copy_Demo_Data(s_dir->path()) != 1)
            return;
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Texture_Dither = 0;
        g_Target_Screen_Size = 0;
        g_Motion_Key = MOTION_KEY_FIRST;
        Set_Message_Box_Script("");
        Reset_Record_Gfx_Adapter();
        g_Custom = {};
        s_d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        if (!s_d3d ||
            s_d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device) != GFX_OK)
            return;
        for (Char_Work &cw : g_Char_Work)
            cw.costume_state = -1;
        Load_Char_Motion_Mot(COMMON_CHAR, "Obj_Data_Qv\\Obj_0\\Motion.mot", 0, false);
        Load_Char_Motion_Mot(WIDE_CHAR, "Obj_Data_Qv\\Obj_6\\Motion.mot", 1, false);
        s_loaded = g_Motion_Set[0] && g_Motion_Set[1] && g_Model_Work[0] && g_Model_Work[1] &&
                   g_Motion_Set[0]->motions[STAND].loaded == 1 && g_Motion_Set[1]->motions[STAND].loaded == 1;
    }

    static void TearDownTestSuite()
    {
        for (int slot = 0; slot < 2; slot++) {
            Delete_Model(g_Model_Work[slot]);
            delete g_Motion_Set[slot];
            g_Motion_Set[slot] = nullptr;
            g_Model_Work_Loaded[slot] = g_Motion_Set_Loaded[slot] = 0;
        }
        if (g_Device)
            g_Device->Release();
        g_Device = nullptr;
        if (s_d3d)
            s_d3d->Release();
        s_d3d = nullptr;
        s_dir.reset();
        s_loaded = false;
        Hit_Test::TearDownTestSuite();
    }

    void SetUp() override
    {
        Hit_Test::SetUp();
        ASSERT_TRUE(s_loaded) << "the generated fighters did not load";
        g_Char_Work[1].char_id = WIDE_CHAR;
        Pose(0);
        Pose(1);
    }

    // Poses the row where it stands, in its state at its clock, as one battle frame.
    static void Pose(int row, int slot = -1)
    {
        Char_Work &cw = g_Char_Work[row];
        cw.yaw = cw.model_yaw = cw.facing == 1 ? -1.5707964f : 1.5707964f;
        cw.pose_step = 1;
        const int s = slot < 0 ? row : slot;
        Char_Math(&g_Motion_Set[s]->motions[cw.state], s, cw.clock, row, g_Model_Work[s], 0);
    }

    static inline std::unique_ptr<Scoped_Work_Dir> s_dir;
    static inline Gfx_Direct3D *s_d3d = nullptr;
    static inline bool s_loaded = false;
};

}  // namespace hit_test
