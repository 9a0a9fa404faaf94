// camera_test.cpp -- the battle camera from fighter rows set by hand: follow and clamps, height, pull-back and
// span, overhead mode, shake frames, easing, the eye and the point it looks at
#include "battle/battle_fixture.h"
#include "battle/battle_local.h"

#include <cmath>
#include <vector>

namespace {

constexpr int SETTLE_FRAMES = 40;   // more than enough for the easing to reach its target

struct Camera_Case {
    const char *name;
    int wide;
    float x0, x1, y0, y1;
    int camera_mode;                    // of row 1
    float span_before;                  // left by the previous frame
    std::vector<int> shake_requests;    // per frame after settling: 1 = a script asks for a jolt
    std::vector<float> lifts;           // the eye's lift in each of those frames
    std::array<float, 3> target;
    float span;
    std::array<float, 3> eye, look_at;  // in the last frame, without a lift
    int net_mode = NET_MODE_OFF;
};

void PrintTo(const Camera_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Camera_Case CAMERA_CASES[] = {
    // At rest the eye is 2042 in front of the stage line and 813 up, looking slightly down.
    {"Rest", 0, -560, 560, 0, 0, 0, 2500, {0}, {0}, {0, 0, 1570}, 2500, {0, 813, 2042}, {0, 810, 2000}},
    {"ExactlyFifteenHundredApart", 0, -750, 750, 0, 0, 0, 2500, {0}, {0}, {0, 0, 1570}, 2500, {0, 813, 2042},
     {0, 810, 2000}},
    // 2000 apart: e = 500 pulls back by e (wide: 0.45 e), lifts by int(0.15 e) (wide: int(0.0675 e)).
    {"PullBackNormal", 0, -1000, 1000, 0, 0, 0, 2500, {0}, {0}, {0, 0, 2070}, 2884.6152f, {0, 893, 2542},
     {0, 890, 2500}},
    {"PullBackWide", 1, -1000, 1000, 0, 0, 0, 2500, {0}, {0}, {0, 0, 1795}, 2884.6152f, {0, 851, 2267},
     {0, 848, 2225}},
    {"PullBackAndSpanCapped", 0, -2500, 2500, 0, 0, 0, 2500, {0}, {0}, {0, 0, 3250}, 3300, {0, 1343, 3722},
     {0, 1340, 3680}},
    // Midpoint 3500, clamped to 4000 - span / k with the span of the frame before.
    {"ClampAtTheEdgeNormal", 0, 3000, 4000, 0, 0, 0, 2500, {0}, {0}, {3107.1428f, 0, 1570}, 2500,
     {3107.1428f, 813, 2042}, {3107.1428f, 810, 2000}},
    {"ClampAtTheEdgeWide", 1, 3000, 4000, 0, 0, 0, 2500, {0}, {0}, {2780.4878f, 0, 1570}, 2500,
     {2780.4878f, 813, 2042}, {2780.4878f, 810, 2000}},
    // A network game frames by the 4:3 rules on a wide screen too, so that
    // two machines whose screens differ keep one camera.
    {"PullBackWideInNetPlay", 1, -1000, 1000, 0, 0, 0, 2500, {0}, {0}, {0, 0, 2070}, 2884.6152f, {0, 893, 2542},
     {0, 890, 2500}, NET_MODE_WINSOCK},
    {"ClampAtTheEdgeWideInNetPlay", 1, 3000, 4000, 0, 0, 0, 2500, {0}, {0}, {3107.1428f, 0, 1570}, 2500,
     {3107.1428f, 813, 2042}, {3107.1428f, 810, 2000}, NET_MODE_DIRECTPLAY},
    {"ClampAtTheOtherEdge", 0, -4000, -3000, 0, 0, 0, 2500, {0}, {0}, {-3107.1428f, 0, 1570}, 2500,
     {-3107.1428f, 813, 2042}, {-3107.1428f, 810, 2000}},
    // A fighter at 1100 lifts the target by (1100 - 650) x 10 / 9.
    {"HighJump", 0, -560, 560, 1100, 0, 0, 2500, {0}, {0}, {0, 500, 1570}, 2500, {0, 1313, 2042}, {0, 1310, 2000}},
    // Overhead: the plain midpoint, half the heights + 500, the eye 35 nearer.
    {"OverheadMode", 0, 3000, 4000, 0, 400, 2, 2500, {0}, {0}, {3500, 700, 1570}, 2500, {3500, 1513, 2007},
     {3500, 1510, 2000}},
    // A request lifts the view by 100 in the frame that serves it; the next frame ends it.
    {"OneShake", 0, -560, 560, 0, 0, 0, 2500, {1, 0, 0}, {100, 0, 0}, {0, 0, 1570}, 2500, {0, 813, 2042},
     {0, 810, 2000}},
    {"ShakeRenewedEveryFrame", 0, -560, 560, 0, 0, 0, 2500, {1, 1, 1}, {100, 100, 100}, {0, 0, 1570}, 2500,
     {0, 913, 2042}, {0, 910, 2000}},
};

// The camera needs no device: it is battle state, stepped by the battle.
class UpdateBattleCamera : public battle_test::Battle_Test, public testing::WithParamInterface<Camera_Case> {
protected:
    void SetUp() override
    {
        Battle_Test::SetUp();
        saved_rows = {g_Char_Work[0], g_Char_Work[1]};
        Reset_Camera();
    }

    void TearDown() override
    {
        g_Char_Work[0] = saved_rows[0];
        g_Char_Work[1] = saved_rows[1];
        g_Wide_Screen = 0;
        g_Net_Mode = NET_MODE_OFF;
        Reset_Camera();
        Battle_Test::TearDown();
    }

    static void Reset_Camera()
    {
        g_Camera_Target = {};
        g_Camera_Smooth = {};
        g_Camera_Prev = {};
        g_Camera_Span = CAMERA_SPAN_REST;
        g_Camera_Shake = 0;
    }

    static void Place(float x0, float x1, float y0, float y1, int mode)
    {
        g_Char_Work[0].pos_x = x0;
        g_Char_Work[1].pos_x = x1;
        g_Char_Work[0].pos_y = y0;
        g_Char_Work[1].pos_y = y1;
        g_Char_Work[0].camera_mode = 0;
        g_Char_Work[1].camera_mode = mode;
    }

    std::array<Char_Work, 2> saved_rows;
};

void Expect_Near_Point(const std::array<float, 3> &a, const std::array<float, 3> &b, const char *what)
{
    for (size_t i = 0; i < 3; i++)
        EXPECT_NEAR(a[i], b[i], 0.01f) << what << " " << i;
}

TEST_P(UpdateBattleCamera, FollowsZoomsAndShakesAsTheFightersStand)
{
    const Camera_Case &c = GetParam();
    g_Wide_Screen = static_cast<uint8_t>(c.wide);
    g_Net_Mode = c.net_mode;
    Place(c.x0, c.x1, c.y0, c.y1, c.camera_mode);
    // Settle with the clamp's span held at the case's value (the edge cases
    // are about the span of the frame before).
    for (int i = 0; i < SETTLE_FRAMES; i++) {
        g_Camera_Span = c.span_before;
        Update_Battle_Camera();
    }
    const float settled_y = g_Camera_View.eye[1];
    for (size_t f = 0; f < c.shake_requests.size(); f++) {
        g_Camera_Span = c.span_before;
        if (c.shake_requests[f])
            g_Camera_Shake = 1;
        ASSERT_EQ(Update_Battle_Camera(), 1);
        EXPECT_NEAR(g_Camera_View.eye[1] - settled_y, c.lifts[f], 0.01f) << "frame " << f;
    }
    EXPECT_EQ(g_Camera_Shake, c.shake_requests.back() ? 2 : 0);

    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(g_Camera_Target[static_cast<size_t>(i)], c.target[static_cast<size_t>(i)], 0.01f) << i;
    EXPECT_NEAR(g_Camera_Span, c.span, 0.01f);
    EXPECT_EQ(g_Camera_Z_Offset, CAMERA_Z_OFFSET);
    EXPECT_EQ(g_Camera_Prev, g_Camera_Smooth);
    Expect_Near_Point(g_Camera_View.eye, c.eye, "eye");
    Expect_Near_Point(g_Camera_View.look_at, c.look_at, "look_at");
}

INSTANTIATE_TEST_SUITE_P(Rows, UpdateBattleCamera, testing::ValuesIn(CAMERA_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Each frame moves half the remaining way in x and y, never past the target;
// the distance follows at once.
TEST_F(UpdateBattleCamera, EasesHalfTheWayEachFrame)
{
    Place(-460, 660, 0, 0, 0);   // midpoint 100
    const float expected_x[] = {50.0f, 75.0f, 87.5f};
    for (float x : expected_x) {
        Update_Battle_Camera();
        EXPECT_FLOAT_EQ(g_Camera_Smooth[0], x);
        EXPECT_FLOAT_EQ(g_Camera_Smooth[2], 1570.0f);
    }
    Place(-660, 460, 0, 0, 0);   // back to -100: the step comes down from the previous frame's camera
    Update_Battle_Camera();
    EXPECT_FLOAT_EQ(g_Camera_Smooth[0], 87.5f + (-100.0f - 87.5f) * 0.5f);
}

}  // namespace
