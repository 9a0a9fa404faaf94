// pose_generated_test.cpp -- a generated fighter read by the pack reader and posed in STAND at two clocks,
// checked against the expectation kept in tests/anim/pose_generated_expected.txt
#include "anim/pose_fixture.h"
#include "anim/anim.h"
#include "tests/assets/assets_fixture.h"
#include "tests/assets/figure_fixture.h"

#include "support/demo_data.h"
#include "support/kept_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace pose_test;

namespace {

const char *EXPECTED_FILE = SOURCE_ROOT "/tests/anim/pose_generated_expected.txt";
constexpr int POSED_CHAR = 9;   // its bone 21 carries the weapon

class PoseGenerated : public Assets_Device_Test {
protected:
    void TearDown() override
    {
        figure_test::Free_Model_Slot(0);
        Reset_Pose_State();
        Assets_Device_Test::TearDown();
    }
};

// Row 0 as a round starts it: at x -560 facing +x, the symmetry option on.
std::string Pose_Joint_Table(Motion *stand, Model_Work *model, const float *clocks, int clock_count)
{
    Reset_Pose_State();
    g_Mirror_Mode = 1;
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = POSED_CHAR;
    cw.pos_x = -560.0f;
    cw.facing = 1;
    cw.yaw = -1.5707964f;
    cw.model_yaw = cw.yaw;
    std::string out = "# joint positions (x y z) of generated fighter 9 in STAND: row 0 at (-560, 0, 0)\n"
                      "# facing +x; one battle frame per clock; last the weapon matrix's translation\n";
    char line[128];
    for (int c = 0; c < clock_count; c++) {
        cw.pose_step = 1;
        if (Char_Math(stand, 0, clocks[c], 0, model, 0) != 1)
            return "pose refused\n";
        std::snprintf(line, sizeof(line), "clock %.2f\n", clocks[c]);
        out += line;
        for (int b = 0; b < stand->bone_count; b++) {
            const Vec3 j = Joint(0, b);
            std::snprintf(line, sizeof(line), "%2d %9.3f %9.3f %9.3f\n", b, j[0] + 0.0f, j[1] + 0.0f, j[2] + 0.0f);
            out += line;
        }
        const Gfx_Matrix &w = g_Bone21_Matrix[0];
        std::snprintf(line, sizeof(line), "weapon %9.3f %9.3f %9.3f\n", w._41 + 0.0f, w._42 + 0.0f, w._43 + 0.0f);
        out += line;
    }
    return out;
}

TEST_F(PoseGenerated, StandJointsMatchTheKeptExpectation)
{
    ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
    Load_Char_Motion_Mot(POSED_CHAR, "Obj_Data_Qv\\Obj_9\\Motion.mot", 0, false);
    ASSERT_EQ(g_Motion_Set[0]->motions[STAND].loaded, 1);
    ASSERT_EQ(g_Model_Work[0]->loaded, 1);

    const float clocks[] = {0.0f, 0.75f};
    const std::string got = Pose_Joint_Table(&g_Motion_Set[0]->motions[STAND], g_Model_Work[0], clocks, 2);
    std::fputs(got.c_str(), stdout);

    // QUILLANE_UPDATE_EXPECTED=1 rewrites the expectation after a deliberate change.
    Expect_Kept_File(got, EXPECTED_FILE);
}

}  // namespace
