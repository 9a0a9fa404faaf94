// pose_humanoid_test.cpp -- the joint positions of a humanoid fighter in STAND at two clocks,
// checked against the expectation kept in tests/anim/pose_humanoid_expected.txt
#include "anim/pose_fixture.h"
#include "anim/anim.h"
#include "support/kept_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace pose_test;

namespace {

const char *EXPECTED_FILE = SOURCE_ROOT "/tests/anim/pose_humanoid_expected.txt";

// Row 0 as a round starts it: at x -560 facing +x (model_yaw -pi/2), the
// symmetry option on; character 3, whose hair (bone 21) swings.
std::string Pose_Joint_Table(const float *clocks, int clock_count)
{
    Reset_Pose_State();
    g_Mirror_Mode = 1;
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = 3;
    cw.pos_x = -560.0f;
    cw.facing = 1;
    cw.yaw = -1.5707964f;
    cw.model_yaw = cw.yaw;

    Motion_Fixture stand(Humanoid_Parents(), 3);
    Model_Fixture model(Humanoid_Binds());
    Key_Humanoid_Stand(stand);

    std::string out = "# joint positions (x y z) of the test humanoid in STAND: row 0 at (-560, 0, 0)\n"
                      "# facing +x, character 3; one battle frame per clock\n";
    char line[128];
    for (int c = 0; c < clock_count; c++) {
        cw.pose_step = 1;
        if (Char_Math(stand.get(), 0, clocks[c], 0, model.get(), 0) != 1)
            return "pose refused\n";
        std::snprintf(line, sizeof(line), "clock %.2f\n", clocks[c]);
        out += line;
        for (int b = 0; b < HUMANOID_BONES; b++) {
            const Vec3 j = Joint(0, b);
            std::snprintf(line, sizeof(line), "%2d %-11s %9.3f %9.3f %9.3f\n", b, HUMANOID_JOINTS[b].name, j[0] + 0.0f,
                          j[1] + 0.0f, j[2] + 0.0f);
            out += line;
        }
    }
    Reset_Pose_State();
    return out;
}

}  // namespace

TEST(PoseHumanoid, StandJointsMatchTheKeptExpectation)
{
    const float clocks[] = {0.0f, 1.5f};
    const std::string got = Pose_Joint_Table(clocks, 2);
    std::fputs(got.c_str(), stdout);

    // QUILLANE_UPDATE_EXPECTED=1 rewrites the expectation after a deliberate change.
    Expect_Kept_File(got, EXPECTED_FILE);
}
