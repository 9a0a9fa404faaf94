// demo_motions_test.cpp -- the generated fighters' motions fit their moves: each reaches the clock of its
// windows and scripts, strikes with the joint its box is anchored at so that the box lands on an opponent,
// and reads as what it is (a crouch lowers the hips, a jump tucks the knees, a kick lifts the leg)
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle_records.h"
#include "platform/gfx/gfx_math.h"
#include "movedata/movedata.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "support/fighter_ids.h"
#include "tests/assets/figure_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Vec2 = std::array<float, 2>;

constexpr int BODY_POINTS = 17;     // the joints a hit test looks at (character 6 has more)
constexpr float OPPONENT_AT = 600;  // a close fight: bodies are 330 apart at least
constexpr float JUMP_HEIGHT = 300;  // where jumping attacks are tested from

std::string Name(int id, int action)
{
    return "object id " + std::to_string(id) + " " + g_Motion_Name[static_cast<size_t>(action)];
}

class DemoMotions : public Demo_Data_Suite {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Mirror_Mode = 0;
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        Init_Move_Data();
        Init_Char_Tables();
        d3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_UNKNOWN);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device),
                  GFX_OK);
    }

    void TearDown() override
    {
        figure_test::Free_Model_Slot(0);
        g_Device->Release();
        g_Device = nullptr;
        d3d->Release();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
    }

    // The fighter's pack and model into slot 0.
    void Load(int id)
    {
        figure_test::Free_Model_Slot(0);
        char path[64];
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", id);
        Load_Char_Motion_Mot(id, path, 0, false);
        ASSERT_EQ(g_Motion_Set[0]->motions[STAND].loaded, 1) << id;
        ASSERT_EQ(g_Model_Work[0]->loaded, 1) << id;
    }

    Motion &Get_Motion(int action) { return g_Motion_Set[0]->motions[static_cast<size_t>(action)]; }

    // Row `row` posed in `action` at `clock`, standing at x with its height,
    // facing the other row. Returns the joints' (x, y).
    std::vector<Vec2> Pose(int row, int action, float clock, float x, float height)
    {
        Char_Work &cw = g_Char_Work[row];
        cw.char_id = 0;
        cw.pos_x = x;
        cw.pos_y = height;
        cw.facing = row == 0 ? 1 : -1;
        cw.yaw = row == 0 ? -HALF_PI : HALF_PI;
        cw.model_yaw = cw.yaw;
        cw.pose_step = 1;
        EXPECT_EQ(Char_Math(&Get_Motion(action), 0, clock, row, g_Model_Work[0], 0), 1);
        std::vector<Vec2> joints;
        for (int b = 0; b < Get_Motion(action).bone_count; b++) {
            const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(row)][static_cast<size_t>(b)];
            joints.push_back({m._41, m._42});
        }
        return joints;
    }

    Gfx_Direct3D *d3d = nullptr;
};

struct Window_View {
    float from, until;
    Move_Rect box;
    int joint;
};

std::vector<Window_View> Windows_Of(const Move_Data &m)
{
    std::vector<Window_View> w;
    if (m.hit_until > 0.0f)
        w.push_back({m.hit_from, m.hit_until, m.hit_box, m.hit_joint});
    if (m.hit2_mode)
        w.push_back({m.hit2_from, m.hit2_until, m.hit2_box, m.hit2_joint});
    if (m.hit3_mode)
        w.push_back({m.hit3_from, m.hit3_until, m.hit3_box, m.hit3_joint});
    return w;
}

// Clocks to try inside a window: its ends, the keys in it, and steps between.
std::vector<float> Clocks_In(float from, float until)
{
    std::vector<float> clocks;
    for (float c = from; c < until; c += 0.05f)
        clocks.push_back(c);
    clocks.push_back(until);
    for (int k = static_cast<int>(std::ceil(from)); static_cast<float>(k) <= until; k++)
        clocks.push_back(static_cast<float>(k));
    return clocks;
}

// The hit test of the battle: a box anchored at the attacker's joint, the
// opponent's body points against it (attacker at x 0 facing +x).
bool Box_Hits(const Move_Rect &box, Vec2 anchor, float height, const std::vector<Vec2> &body)
{
    const float dx = std::trunc(anchor[0]);
    const float dy = std::trunc(anchor[1] - height);
    const float x_lo = dx - static_cast<float>(box.left), x_hi = dx + static_cast<float>(box.right);
    const float y_lo = height + dy - static_cast<float>(box.bottom), y_hi = height + dy + static_cast<float>(box.top);
    for (int b = 0; b < BODY_POINTS; b++) {
        const Vec2 p = body[static_cast<size_t>(b)];
        if (p[0] >= x_lo && p[0] <= x_hi && p[1] >= y_lo && p[1] <= y_hi)
            return true;
    }
    return false;
}

float Attack_Height(int action, const Move_Data &m)
{
    const bool jumping = action == J_ATT_1 || action == J_ATT_2 || action == J_ATT_3 || action == J_ATT_4;
    return jumping || (action >= SP_1 && m.usable_in == USABLE_AIR) ? JUMP_HEIGHT : 0.0f;
}

TEST_F(DemoMotions, EveryBoxStrikesWithItsJointAndLandsOnAnOpponent)
{
    int boxes = 0;
    for (int id : Fighter_Obj_Ids()) {
        Load(id);
        if (HasFatalFailure())
            return;
        const std::vector<Vec2> opponent = Pose(1, STAND, 0.0f, OPPONENT_AT, 0.0f);
        for (int action = S_ATT_1; action <= O_D_5; action++) {
            const Move_Data &m = Get_Move_Data(id, action);
            if (action == S_ATT_4 || action == BURST || m.hit_follows_joint != 1)
                continue;
            SCOPED_TRACE(Name(id, action));
            const float height = Attack_Height(action, m);
            const std::vector<Vec2> rest = Pose(0, action, 0.0f, 0.0f, height);
            int window = 0;
            for (const Window_View &w : Windows_Of(m)) {
                window++;
                boxes++;
                // The motion runs as far as the window.
                EXPECT_GE(static_cast<float>(Get_Motion(action).key_count - 1), w.until) << "window " << window;
                bool lands = false;
                float moved = 0.0f;
                for (float clock : Clocks_In(w.from, w.until)) {
                    const std::vector<Vec2> joints = Pose(0, action, clock, 0.0f, height);
                    const Vec2 j = joints[static_cast<size_t>(w.joint)];
                    const Vec2 r = rest[static_cast<size_t>(w.joint)];
                    moved = std::max(moved, std::hypot(j[0] - r[0], j[1] - r[1]));
                    lands = lands || Box_Hits(w.box, j, height, opponent);
                }
                EXPECT_TRUE(lands) << "window " << window << " misses an opponent " << OPPONENT_AT << " away";
                // The anchored joint itself strikes: it is far from where the motion started.
                EXPECT_GE(moved, 100.0f) << "window " << window << ", joint " << w.joint;
            }
        }
    }
    EXPECT_GT(boxes, 400);
}

// A few scripts run their clock further than the usual 8 keys reach.
TEST_F(DemoMotions, ScriptedMotionsReachTheirScriptsLastClock)
{
    struct Reach {
        int id, action;
        int keys;
    };
    const Reach cases[] = {{17, SP_14, 9}, {28, O_D_1, 9}, {19, O_D_3, 12}, {18, WIN_0, 8}, {9, SP_4, 8}, {4, O_D_1, 8}};
    for (const Reach &c : cases) {
        Load(c.id);
        if (HasFatalFailure())
            return;
        EXPECT_GE(Get_Motion(c.action).key_count, c.keys) << Name(c.id, c.action);
    }
}

TEST_F(DemoMotions, PosesReadAsTheirAction)
{
    for (int id : Fighter_Obj_Ids()) {
        Load(id);
        if (HasFatalFailure())
            return;
        SCOPED_TRACE("object id " + std::to_string(id));
        const std::vector<Vec2> stand = Pose(0, STAND, 0.0f, 0.0f, 0.0f);
        // A crouch lowers the hips.
        EXPECT_LT(Pose(0, SIT, 0.0f, 0.0f, 0.0f)[1][1], stand[1][1] - 150.0f);
        // A jump tucks the knees at its top.
        const std::vector<Vec2> top = Pose(0, JUMP, 1.0f, 0.0f, 0.0f);
        EXPECT_GT(top[12][1] + top[14][1], stand[12][1] + stand[14][1] + 200.0f);
        // A standing kick lifts its foot.
        const Move_Data &kick = Get_Move_Data(id, S_ATT_3);
        const int foot = kick.hit_joint;
        if ((foot == 15 || foot == 16) && kick.hit_level_1 == HIT_MID) {
            float highest = 0.0f;
            for (float clock : Clocks_In(kick.hit_from, kick.hit_until))
                highest = std::max(highest, Pose(0, S_ATT_3, clock, 0.0f, 0.0f)[static_cast<size_t>(foot)][1]);
            EXPECT_GT(highest, stand[static_cast<size_t>(foot)][1] + 300.0f);
        }
    }
}

}  // namespace
