// swing_test.cpp -- swing bones: which bones swing, the inertia and wave steps, one step per
// battle frame, the reset on the first pose, and the matrices of a swinging bone
#include "anim/pose_expect.h"
#include "anim/pose_fixture.h"
#include "anim/anim.h"

#include <gtest/gtest.h>

#include <string>

using namespace pose_test;

namespace {

constexpr int HAIR = 21;        // inertia bone of most characters, parent: the head (5)
constexpr int HAIR_TIP = 22;    // wave bone of characters 19 and 26

// The humanoid at rest, posed for fighter row 0 of the given character.
class Swing : public testing::Test {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }

    void Use_Char(int char_id, int costume = 0)
    {
        cw.char_id = char_id;
        cw.costume = costume;
    }
    // One battle frame: the battle frame's pose_step, then a pose.
    void Pose_Frame()
    {
        cw.pose_step = 1;
        ASSERT_EQ(Char_Math(motion.get(), 0, 0.0f, 0, model.get(), 0), 1);
    }
    void Pose_Again() { ASSERT_EQ(Char_Math(motion.get(), 0, 0.0f, 0, model.get(), 0), 1); }

    Char_Work &cw = g_Char_Work[0];
    Motion_Fixture motion{Humanoid_Parents(), 1};
    Model_Fixture model{Humanoid_Binds()};
};

// ---------------------------------------------------------------------------
// Which bones swing

struct Mode_Case {
    const char *name;
    int char_id;
    int bone;
    int costume;
    Swing_Mode mode;
};

const Mode_Case MODE_CASES[] = {
    {"Char5NeverSwings", 5, HAIR, 0, SWING_NONE},
    {"Char5Costume2", 5, HAIR, 2, SWING_NONE},
    {"Char0Costume2", 0, HAIR, 2, SWING_INERTIA},
    {"Char0Costume0", 0, HAIR, 0, SWING_NONE},
    {"Char1Costume1", 1, HAIR, 1, SWING_NONE},
    {"Char3Costume0", 3, HAIR, 0, SWING_INERTIA},
    {"Char3Costume3", 3, HAIR, 3, SWING_NONE},
    {"Char8Cloth", 8, 24, 1, SWING_INERTIA},
    {"Char8ClothCostume2", 8, 25, 2, SWING_NONE},
    {"Char10Cloth", 10, 23, 2, SWING_INERTIA},
    {"Char10Hair", 10, HAIR, 0, SWING_NONE},
    {"Char19Costume3Hair", 19, HAIR, 3, SWING_INERTIA},
    {"Char19Tip", 19, HAIR_TIP, 3, SWING_WAVE},
    {"Char26Tip", 26, HAIR_TIP, 2, SWING_WAVE},
    {"Char26Costume3", 26, HAIR_TIP, 3, SWING_NONE},
    {"SecondBody100", 100, HAIR, 1, SWING_INERTIA},
    {"BoneOne", 3, 1, 0, SWING_NONE},
    {"NegativeCostume", 3, HAIR, -1, SWING_NONE},
    {"HugeCostume", 3, HAIR, 40, SWING_NONE},
};

class GetSwingMode : public testing::TestWithParam<Mode_Case> {};

}  // namespace

TEST_P(GetSwingMode, FollowsTheCharacterTable)
{
    const Mode_Case &c = GetParam();
    EXPECT_EQ(Get_Swing_Mode(c.char_id, c.bone, c.costume), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Rows, GetSwingMode, testing::ValuesIn(MODE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Inertia

namespace {

struct Inertia_Case {
    const char *name;
    int facing;
    float dx, dy;       // the fighter's (and the head joint's) movement in one battle frame
    Vec3 before;        // swing angles before the frame
    Vec3 after;
};

// A push is |d| x 0.04 x 9.8 sideways (0.392 per unit), |dy| x 0.05 x 9.8
// downward; then 6.5333333 back toward zero.
const Inertia_Case INERTIA_CASES[] = {
    {"SmallStepIsDampedAway", 1, 10, 0, {0, 0, 0}, {0, 0, 0}},
    {"StepFacingRight", 1, 30, 0, {0, 0, 0}, {-5.2266667f, 0, 5.2266667f}},
    {"StepFacingLeft", -1, 30, 0, {0, 0, 0}, {5.2266667f, 0, -5.2266667f}},
    {"BackStepFacingRight", 1, -30, 0, {0, 0, 0}, {5.2266667f, 0, -5.2266667f}},
    {"LimitsTowardTheBack", 1, 200, 0, {0, 0, 0}, {-63.466667f, 0, 63.466667f}},
    {"LimitsTowardTheFront", 1, -200, 0, {0, 0, 0}, {13.466667f, 0, -63.466667f}},
    {"Drop", 1, 0, -100, {0, 0, 0}, {-42.466667f, 0, 0}},
    {"DeepDropLimit", 1, 0, -500, {0, 0, 0}, {-173.46667f, 0, 0}},
    {"DeadZoneOnlyDamps", 1, 0.5f, 0, {-10, 5, 10}, {-3.4666667f, 5, 3.4666667f}},
    {"RiseOnlyDamps", 1, 0, 50, {-2, 0, 2}, {0, 0, 0}},
};

class SwingInertia : public testing::TestWithParam<Inertia_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(SwingInertia, PushesAndDampsTheAngles)
{
    const Inertia_Case &c = GetParam();
    Motion_Fixture motion(Humanoid_Parents(), 1);
    Model_Fixture model(Humanoid_Binds());
    Char_Work &cw = g_Char_Work[0];
    cw.char_id = 3;
    cw.facing = c.facing;
    cw.pose_step = 1;
    ASSERT_EQ(Char_Math(motion.get(), 0, 0.0f, 0, model.get(), 0), 1);
    Expect_Vec(cw.swing_angle[HAIR], {0, 0, 0}, 0.0f);

    cw.swing_angle[HAIR] = c.before;
    cw.pos_x += c.dx;
    cw.pos_y += c.dy;
    cw.pose_step = 1;
    ASSERT_EQ(Char_Math(motion.get(), 0, 0.0f, 0, model.get(), 0), 1);
    Expect_Vec(cw.swing_angle[HAIR], c.after);
    // The reference point is the head joint, and it is this frame's.
    Expect_Vec(cw.swing_ref_now[HAIR], Joint(0, 5), 0.0f);
    Expect_Vec(cw.swing_ref_prev[HAIR], Joint(0, 5), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, SwingInertia, testing::ValuesIn(INERTIA_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(Swing, TwoPosesInOneFrameGiveOneStep)
{
    Use_Char(3);
    Pose_Frame();
    cw.pos_x += 30;
    Pose_Frame();
    const Vec3 once = cw.swing_angle[HAIR];
    EXPECT_NEAR(once[0], -5.2266667f, EPS);
    // A second pose in the same battle frame (drawing, pause, hit-stop)
    // leaves the swing alone.
    Pose_Again();
    Pose_Again();
    EXPECT_EQ(cw.swing_angle[HAIR], once);
    // The next battle frame damps it further.
    Pose_Frame();
    EXPECT_NEAR(cw.swing_angle[HAIR][0], 0.0f, EPS);
}

TEST_F(Swing, FirstPoseAfterAResetStartsAtRest)
{
    Use_Char(19);
    cw.pos_x = 300;
    cw.swing_angle[HAIR] = {40, 3, -20};
    cw.swing_angle[HAIR_TIP] = {90, 0, 0};
    cw.swing_ref_prev[HAIR] = {-999, -999, -999};
    g_Swing_Amplitude[0] = 60;
    g_Swing_Phase[0] = 250;
    cw.posed = 0;
    cw.pose_step = 0;
    Pose_Again();
    Expect_Vec(cw.swing_angle[HAIR], {0, 0, 0}, 0.0f);
    Expect_Vec(cw.swing_angle[HAIR_TIP], {0, 0, 0}, 0.0f);
    Expect_Vec(cw.swing_ref_prev[HAIR], Joint(0, 5), 0.0f);
    EXPECT_EQ(g_Swing_Amplitude[0], 0.0f);
    EXPECT_EQ(g_Swing_Phase[0], 0.0f);
    EXPECT_EQ(cw.posed, 1);
    // The row's other wave state is only reset by a wave bone.
    g_Swing_Amplitude[0] = 60;
    cw.posed = 0;
    Use_Char(3);
    Pose_Again();
    EXPECT_EQ(g_Swing_Amplitude[0], 60.0f);
}

// ---------------------------------------------------------------------------
// Wave

TEST_F(Swing, WaveStartsAtTheCrestOfAFallAndRunsDown)
{
    // The wave bone's reference is its own joint as the previous pose left
    // it, so a frame sees the movement between the two poses before it.
    Use_Char(19);
    g_Swing_Factor[19] = 0.2f;
    const struct {
        float pos_y;
        float angle, amplitude, phase;
    } frames[] = {
        {100, 0, 0, 10},                     // first pose: at rest, the wave runs on from phase 0
        {0, 0, 0, 20},                       // the joint rose onto the first pose's place
        {0, 42.466667f, 49, 90},             // it fell 100: 49 pushed, a new wave at its crest
        {-10, 3.2666667f, 45, 100},          // on the ground: sin(90) x 49 x 0.2, less the damping
        {-10, 2.3299365f, 45, 110},          // a fall of 10 below the amplitude keeps the wave
    };
    for (const auto &f : frames) {
        SCOPED_TRACE(f.phase);
        cw.pos_y = f.pos_y;
        Pose_Frame();
        EXPECT_NEAR(cw.swing_angle[HAIR_TIP][0], f.angle, EPS);
        EXPECT_NEAR(g_Swing_Amplitude[0], f.amplitude, EPS);
        EXPECT_NEAR(g_Swing_Phase[0], f.phase, EPS);
    }
}

TEST_F(Swing, WavePushIsCutAtAHundred)
{
    Use_Char(26);
    g_Swing_Factor[26] = 0.4f;
    cw.pos_y = 300;
    Pose_Frame();
    cw.pos_y = 0;
    Pose_Frame();
    Pose_Frame();
    EXPECT_NEAR(cw.swing_angle[HAIR_TIP][0], 93.466667f, EPS);
    EXPECT_NEAR(g_Swing_Amplitude[0], 147.0f, EPS);
    EXPECT_NEAR(g_Swing_Phase[0], 90.0f, EPS);
    Pose_Frame();
    EXPECT_NEAR(cw.swing_angle[HAIR_TIP][0], 147 * 0.4f - 6.5333333f, EPS);
    EXPECT_NEAR(g_Swing_Amplitude[0], 143.0f, EPS);
}

// ---------------------------------------------------------------------------
// Matrices

TEST_F(Swing, SwingBonesTurnAboutTheirPivotOnly)
{
    // Keyed translation and scale move an ordinary bone's joint but not a
    // swing bone's; an inertia bone keeps its keyed rotation, a wave bone
    // ignores it.
    motion.Set_Translation(HAIR, 0, {5, 0, 0});
    motion.Set_Scale(HAIR, 0, {2, 2, 2});
    motion.Set_Rotation(HAIR, 0, {0, 0, 90});
    motion.Set_Rotation(HAIR_TIP, 0, {0, 0, 90});
    const Vec3 hair = HUMANOID_JOINTS[HAIR].rest;
    const Vec3 tip = HUMANOID_JOINTS[HAIR_TIP].rest;

    Use_Char(5);
    Pose_Frame();
    Expect_Vec(Joint(0, HAIR), {hair[0] - 5, hair[1], hair[2]});

    Use_Char(19);
    cw.posed = 0;
    Pose_Frame();
    Expect_Vec(Joint(0, HAIR), hair);
    // The tip's rest place turns a quarter (roll) about the hair joint:
    // (0, -20) from it becomes (20, 0).
    Expect_Vec(Transform(motion->bone_matrix[HAIR], tip), {hair[0] + (hair[1] - tip[1]), hair[1], tip[2]});
    // Bones below a swing bone hang from its plain keyed matrix: the tip's
    // joint takes the hair's key (turn, scale 2, 5 units along -x).
    Expect_Vec(Joint(0, HAIR_TIP), {hair[0] + 2 * (hair[1] - tip[1]) - 5, hair[1], hair[2] + 2 * (tip[2] - hair[2])});

    // A wave bone at rest does not turn, whatever its key says.
    motion.Set_Translation(HAIR, 0, {0, 0, 0});
    motion.Set_Scale(HAIR, 0, {1, 1, 1});
    motion.Set_Rotation(HAIR, 0, {0, 0, 0});
    cw.posed = 0;
    Pose_Frame();
    Expect_Vec(Transform(motion->bone_matrix[HAIR_TIP], tip), tip);
    for (int b : {HAIR, HAIR_TIP})
        Expect_Vec(cw.swing_offset[b], {0, 0, 0}, 0.0f);
}
