// pose_test.cpp -- Char_Math and Char_Math_Obj_At: known answers, placement, mirroring, clocks,
// chains, bone-count limits, attachments, the grab fill-in and the refusals
#include "anim/pose_expect.h"
#include "anim/pose_fixture.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace pose_test;

namespace {


void Expect_Identity(const Gfx_Matrix &m)
{
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f) << "at " << r << "," << c;
}

bool Same_Bytes(const Gfx_Matrix &a, const Gfx_Matrix &b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

Gfx_Matrix Scribble()
{
    Gfx_Matrix m;
    for (int i = 0; i < 16; i++)
        m.m[i / 4][i % 4] = 1234.5f + static_cast<float>(i);
    return m;
}

class CharMath : public testing::Test {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }

    Char_Work &cw0 = g_Char_Work[0];
};

// A chain root (0) -> 1 -> 2 along +x, plus a bone 3 off the side.
std::vector<Vec3> Chain_Binds()
{
    return {Bind_At(0, 0, 0), Bind_At(10, 0, 0), Bind_At(20, 5, 0), Bind_At(0, 10, 3)};
}

}  // namespace

TEST_F(CharMath, RestKeysGiveIdentitySkinningAndTheBindJoints)
{
    Motion_Fixture m(Humanoid_Parents(), 2);
    Model_Fixture w(Humanoid_Binds());
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    for (int b = 0; b < HUMANOID_BONES; b++) {
        SCOPED_TRACE(HUMANOID_JOINTS[b].name);
        Expect_Identity(m->bone_matrix[b]);
        Expect_Vec(Joint(0, b), HUMANOID_JOINTS[b].rest);
    }
    EXPECT_EQ(cw0.posed, 1);
    EXPECT_EQ(cw0.pose_step, 0);
}

TEST_F(CharMath, ChainedRotationsMoveTheJointsBelow)
{
    // Bone 1 turns 90 degrees about z (roll): bone 2, 10 units further along
    // +x, swings round bone 1's joint to +y; left-handed roll takes +x to +y.
    Motion_Fixture m({-1, 0, 1, 0}, 1);
    Model_Fixture w(Chain_Binds());
    m.Set_Rotation(1, 0, {0, 0, 90});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec(Joint(0, 1), {10, 0, 0});
    // Bone 2 rests at (20, 5, 0): relative to bone 1's joint that is (10, 5, 0),
    // which a 90-degree roll turns into (-5, 10, 0).
    Expect_Vec(Joint(0, 2), {10 - 5, 10, 0});
    // The skinning matrix takes a vertex at the bone's rest place the same way.
    Expect_Vec(Transform(m->bone_matrix[2], {20, 5, 0}), {5, 10, 0});
    Expect_Vec(Transform(m->bone_matrix[1], {20, 5, 0}), {5, 10, 0});
}

TEST_F(CharMath, NinetyDegreeYawTakesPlusXToMinusZ)
{
    // Rows transform as p x M with left-handed yaw: +x goes to -z, +z to +x.
    Motion_Fixture m({-1, 0, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(10, 0, 0), Bind_At(0, 0, 10)});
    m.Set_Rotation(0, 0, {0, 90, 0});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec(Joint(0, 1), {0, 0, -10});
    Expect_Vec(Joint(0, 2), {10, 0, 0});
    Expect_Vec(Transform(m->bone_matrix[1], {10, 0, 0}), {0, 0, -10});
}

namespace {

struct Placement_Case {
    const char *name;
    float model_yaw;
    int facing;
    Vec3 sampled;     // the root's sampled translation
};

// Root key (3, 4, 5); the row at (100, 20, 7).
const Placement_Case PLACEMENT_CASES[] = {
    {"FacingRight", -HALF_PI, 1, {-5 - 100, 4 + 20, 3 + 7}},
    {"FacingLeft", HALF_PI, -1, {5 - 100, 4 + 20, -3 + 7}},
    {"NoYaw", 0.0f, 1, {0 - 100, 4 + 20, 0 + 7}},
};

class CharMathPlacement : public testing::TestWithParam<Placement_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(CharMathPlacement, RootFollowsPositionAndYaw)
{
    const Placement_Case &c = GetParam();
    Char_Work &cw = g_Char_Work[1];
    cw.pos_x = 100;
    cw.pos_y = 20;
    cw.pos_z = 7;
    cw.model_yaw = c.model_yaw;
    cw.facing = c.facing;
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(1, 2, 3), Bind_At(1, 12, 3)});
    m.Set_Translation(0, 0, {3, 4, 5});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 1, w.get(), 0), 1);

    const Motion_Bone &root = m->bones[0];
    Expect_Vec({root.translation[0], root.translation[1], root.translation[2]}, c.sampled);
    // Joint 0 = (-B.x - t.x, B.y + t.y, -B.z - t.z): the row's x comes out as +x.
    Expect_Vec(Joint(1, 0), {1 - c.sampled[0], 2 + c.sampled[1], 3 - c.sampled[2]});
    EXPECT_NEAR(root.rotation[1], c.model_yaw / 0.017444444f, 1e-3f);
    // The other row is not touched.
    Expect_Vec(Joint(0, 0), {0, 0, 0}, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharMathPlacement, testing::ValuesIn(PLACEMENT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(CharMath, AngleOffsetsUseTheGameDegreeFactor)
{
    // The offsets go into degrees with pi taken as 3.14, and back out with
    // the true factor: a quarter turn of model_yaw becomes 90.0456 degrees.
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 0, 10)});
    m.Set_Rotation(0, 0, {1, 2, 3});
    cw0.model_pitch = 0.1f;
    cw0.model_yaw = HALF_PI;
    cw0.model_tilt = -0.2f;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    const float *r = m->bones[0].rotation;
    EXPECT_FLOAT_EQ(r[0], 1 + 0.1f / g_Deg_To_Rad);
    EXPECT_FLOAT_EQ(r[1], 2 + HALF_PI / g_Deg_To_Rad);
    EXPECT_FLOAT_EQ(r[2], 3 - 0.2f / g_Deg_To_Rad);
    EXPECT_NEAR(HALF_PI / g_Deg_To_Rad, 90.0456f, 1e-3f);

    // Only the root gets them: the child keeps its key.
    EXPECT_EQ(m->bones[1].rotation[1], 0.0f);

    // A pure model_yaw of pi/2 turns joint 1 (at +z) a hair past +x.
    Motion_Fixture plain({-1, 0}, 1);
    cw0.model_pitch = 0;
    cw0.model_tilt = 0;
    ASSERT_EQ(Char_Math(plain.get(), 0, 0.0f, 0, w.get(), 0), 1);
    const float turn = (HALF_PI / g_Deg_To_Rad) * DEG_TO_RAD;
    const Vec3 j0 = Joint(0, 0);
    const Vec3 j1 = Joint(0, 1);
    EXPECT_NEAR(j1[0] - j0[0], 10 * std::sin(turn), 1e-4f);
    EXPECT_NEAR(j1[2] - j0[2], 10 * std::cos(turn), 1e-4f);
    EXPECT_LT(j1[2] - j0[2], -0.005f);   // not exactly on the axis
}

namespace {

struct Mirror_Case {
    const char *name;
    int mirror_mode;
    int facing;
    bool mirrored;
};

const Mirror_Case MIRROR_CASES[] = {
    {"OptionOnFacingLeft", 1, -1, true},
    {"OptionOnFacingRight", 1, 1, false},
    {"OptionOffFacingLeft", 0, -1, false},
};

class CharMathMirror : public testing::TestWithParam<Mirror_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(CharMathMirror, NegatesBoneZeroZScale)
{
    const Mirror_Case &c = GetParam();
    g_Mirror_Mode = c.mirror_mode;
    g_Char_Work[0].facing = c.facing;
    Motion_Fixture m({-1, 0, 1}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(5, 10, 4), Bind_At(5, 20, 8)});
    m.Set_Scale(0, 0, {1, 1, 2});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);

    const float sign = c.mirrored ? -1.0f : 1.0f;
    EXPECT_FLOAT_EQ(m->bone_matrix[0]._33, 2 * sign);
    EXPECT_FLOAT_EQ(g_Char_Bone_Matrix[0][0]._33, 2 * sign);
    // Every chain through bone 0 carries it: the joints' z flips, x and y stay.
    Expect_Vec(Joint(0, 1), {5, 10, 8 * sign});
    Expect_Vec(Joint(0, 2), {5, 20, 16 * sign});
    EXPECT_FLOAT_EQ(m->bone_matrix[2]._33, 2 * sign);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharMathMirror, testing::ValuesIn(MIRROR_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

namespace {

struct Clock_Case {
    const char *name;
    float clock;
    float want;     // translation x of bone 1; key k holds 10 x k
};

const Clock_Case CLOCK_CASES[] = {
    {"OnAKey", 2.0f, 20.0f},
    {"BetweenKeys", 1.25f, 12.5f},
    {"PastTheLastKey", 7.5f, 30.0f},
    {"BeforeTheFirstKey", -2.0f, 0.0f},
    {"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    {"Infinite", std::numeric_limits<float>::infinity(), 30.0f},
};

class CharMathClock : public testing::TestWithParam<Clock_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(CharMathClock, SamplesTheKeysAtTheHeldClock)
{
    const Clock_Case &c = GetParam();
    Motion_Fixture m({-1, 0}, 4);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
    for (int k = 0; k < 4; k++) {
        m.Set_Translation(1, k, {10.0f * k, 0, 0});
        m.Set_Rotation(1, k, {0, 0, 10.0f * k});
        m.Set_Scale(1, k, {1.0f + k, 1, 1});
    }
    ASSERT_EQ(Char_Math(m.get(), 0, c.clock, 0, w.get(), 0), 1);
    const Motion_Bone &b = m->bones[1];
    EXPECT_FLOAT_EQ(b.translation[0], c.want);
    EXPECT_FLOAT_EQ(b.rotation[2], c.want);
    EXPECT_FLOAT_EQ(b.scale[0], 1.0f + c.want / 10.0f);
    // Joint 1 = (-B.x - t.x, ...): the sampled translation moves it along -x.
    EXPECT_NEAR(Joint(0, 1)[0], -c.want, EPS);
}

INSTANTIATE_TEST_SUITE_P(Rows, CharMathClock, testing::ValuesIn(CLOCK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(CharMath, PreviousFrameCopyOncePerBattleFrame)
{
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
    const Gfx_Matrix before = Scribble();
    g_Char_Bone_Matrix[0][1] = before;

    // pose_step 2: no copy in this call, the counter becomes 1.
    cw0.pose_step = 2;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    EXPECT_EQ(cw0.pose_step, 1);
    EXPECT_FALSE(Same_Bytes(g_Char_Bone_Matrix_Prev[0][1], before));

    // The next call copies what the last one left, then poses anew.
    const Gfx_Matrix posed = g_Char_Bone_Matrix[0][1];
    cw0.pos_x = 50;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    EXPECT_EQ(cw0.pose_step, 0);
    EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix_Prev[0][1], posed));
    EXPECT_NEAR(Joint(0, 1)[0], 50.0f, EPS);

    // Further poses in the same frame leave the copy alone.
    cw0.pos_x = 80;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    EXPECT_EQ(cw0.pose_step, 0);
    EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix_Prev[0][1], posed));
}

TEST_F(CharMath, RefusesWhatItCannotPose)
{
    Motion_Fixture m({-1, 0}, 2);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
    Model_Fixture no_binds({});
    Motion_Fixture no_keys({-1, 0}, 0);
    Motion_Fixture unloaded({-1, 0}, 2);
    unloaded->loaded = 0;

    const Gfx_Matrix mark = Scribble();
    g_Char_Bone_Matrix[0][0] = mark;
    m->bone_matrix[0] = mark;
    cw0.pose_step = 1;
    struct Refusal {
        const char *name;
        Motion *motion;
        int row;
        Model_Work *model;
    } refusals[] = {
        {"Unloaded", unloaded.get(), 0, w.get()},
        {"NoKeys", no_keys.get(), 0, w.get()},
        {"NullMotion", nullptr, 0, w.get()},
        {"NoBinds", m.get(), 0, no_binds.get()},
        {"NullModel", m.get(), 0, nullptr},
        {"RowTwo", m.get(), 2, w.get()},
        {"NegativeRow", m.get(), -1, w.get()},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        Trace_Capture trace;
        EXPECT_EQ(Char_Math(r.motion, 0, 0.0f, r.row, r.model, 0), 0);
        EXPECT_EQ(trace.text(), "Char_Math_Err\n");
        EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix[0][0], mark));
        EXPECT_TRUE(Same_Bytes(m->bone_matrix[0], mark));
        EXPECT_EQ(cw0.pose_step, 1);
        EXPECT_EQ(cw0.posed, 0);
    }
}

TEST_F(CharMath, PosesOnlyBonesThatHaveBothKeysAndBinds)
{
    const Gfx_Matrix mark = Scribble();
    {
        // Fewer bind vectors than bones: the loop stops at bind_count.
        Motion_Fixture m({-1, 0, 1, 2}, 1);
        Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
        m->bone_matrix[2] = mark;
        g_Char_Bone_Matrix[0][2] = mark;
        ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
        EXPECT_TRUE(Same_Bytes(m->bone_matrix[2], mark));
        EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix[0][2], mark));
        Expect_Vec(Joint(0, 1), {0, 10, 0});
    }
    {
        // Fewer bones than bind vectors: only the motion's bones.
        Motion_Fixture m({-1, 0}, 1);
        Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0), Bind_At(0, 20, 0)});
        g_Char_Bone_Matrix[0][2] = mark;
        ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
        EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix[0][2], mark));
    }
    {
        // One bone (or one bind vector): nothing that needs bone 1 runs.
        g_Bone1_Matrix[0] = mark;
        g_Bone1_Offset_Matrix[0] = mark;
        Motion_Fixture m({-1}, 1);
        Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
        ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
        Motion_Fixture m2({-1, 0}, 1);
        Model_Fixture w1({Bind_At(0, 0, 0)});
        ASSERT_EQ(Char_Math(m2.get(), 0, 0.0f, 0, w1.get(), 0), 1);
        EXPECT_TRUE(Same_Bytes(g_Bone1_Matrix[0], mark));
        EXPECT_TRUE(Same_Bytes(g_Bone1_Offset_Matrix[0], mark));
    }
}

TEST_F(CharMath, ASecondRootStandsAlone)
{
    // Bone 2 has no parent: its matrices are its own local matrix, with
    // the row's placement like bone 0.
    Motion_Fixture m({-1, 0, -1}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0), Bind_At(7, 3, 0)});
    m.Set_Rotation(0, 0, {0, 0, 90});
    m.Set_Translation(2, 0, {0, 4, 0});
    cw0.pos_x = 100;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec(Joint(0, 2), {7 + 100, 3 + 4, 0});
    // Bone 1 hangs from the rolled root: (0, 10) turns to (-10, 0).
    Expect_Vec(Joint(0, 1), {100 - 10, 0, 0});
}

TEST_F(CharMath, ChainsDoNotDependOnBoneOrder)
{
    // The same arm stored root first and root last gives the same joints.
    Motion_Fixture forward({-1, 0, 1, 2}, 1);
    Model_Fixture wf({Bind_At(0, 0, 0), Bind_At(0, 10, 0), Bind_At(5, 20, 0), Bind_At(5, 30, 2)});
    Motion_Fixture backward({1, 2, 3, -1}, 1);
    Model_Fixture wb({Bind_At(5, 30, 2), Bind_At(5, 20, 0), Bind_At(0, 10, 0), Bind_At(0, 0, 0)});
    const Vec3 rot[4] = {{0, 30, 0}, {20, 0, 10}, {0, 0, -45}, {5, 5, 5}};
    for (int b = 0; b < 4; b++) {
        forward.Set_Rotation(b, 0, rot[b]);
        backward.Set_Rotation(3 - b, 0, rot[b]);
    }
    ASSERT_EQ(Char_Math(forward.get(), 0, 0.0f, 0, wf.get(), 0), 1);
    std::vector<Vec3> want;
    for (int b = 0; b < 4; b++)
        want.push_back(Joint(0, b));
    ASSERT_EQ(Char_Math(backward.get(), 0, 0.0f, 0, wb.get(), 0), 1);
    // Bone 0 is always posed from its own local matrix, so compare the
    // joints that hang in chains: 1 and 2 forward are 2 and 1 backward.
    Expect_Vec(Joint(0, 2), want[1]);
    Expect_Vec(Joint(0, 1), want[2]);
}

TEST_F(CharMath, BadParentIndicesStayInsideTheBones)
{
    // A cycle, a parent past the bones, and one past the bind vectors:
    // each chain ends there, nothing is read outside the tables.
    Motion_Fixture m({-1, 2, 1, 40, 5, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0), Bind_At(0, 20, 0), Bind_At(0, 30, 0), Bind_At(0, 40, 0)});
    m.Set_Rotation(1, 0, {0, 0, 30});
    m.Set_Rotation(2, 0, {0, 0, 30});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec(Joint(0, 3), {0, 30, 0});   // parent 40 is no bone
    Expect_Vec(Joint(0, 4), {0, 40, 0});   // parent 5 has no bind vector
    for (int b = 1; b <= 2; b++)
        for (int a = 0; a < 3; a++)
            EXPECT_TRUE(std::isfinite(Joint(0, b)[a]));
}

TEST_F(CharMath, DeepChainsAreCutAtTheirLimit)
{
    // 80 bones in one line, each 1 unit above its parent: the walk up the
    // chain stops after POSE_CHAIN_MAX ancestors and the pose ends.
    const int n = 80;
    std::vector<int> parents;
    std::vector<Vec3> binds;
    for (int b = 0; b < n; b++) {
        parents.push_back(b - 1);
        binds.push_back(Bind_At(0, static_cast<float>(b), 0));
    }
    Motion_Fixture m(parents, 1);
    Model_Fixture w(binds);
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec(Joint(0, POSE_CHAIN_MAX), {0, static_cast<float>(POSE_CHAIN_MAX), 0});
    Expect_Vec(Joint(0, n - 1), {0, static_cast<float>(n - 1), 0});
}

namespace {

struct Attachment_Case {
    const char *name;
    int char_id;
    int bone;       // bone copied for this character, -1 none
};

const Attachment_Case ATTACHMENT_CASES[] = {
    {"Char3Bone7", 3, 7},
    {"Char33Bone7", 33, 7},
    {"Char25Bone8", 25, 8},
    {"Char9Bone21", 9, 21},
    {"Char5None", 5, -1},
};

class CharMathAttachment : public testing::TestWithParam<Attachment_Case> {
protected:
    void SetUp() override { Reset_Pose_State(); }
    void TearDown() override { Reset_Pose_State(); }
};

}  // namespace

TEST_P(CharMathAttachment, CopiesTheCarryingBone)
{
    const Attachment_Case &c = GetParam();
    g_Char_Work[1].char_id = c.char_id;
    Motion_Fixture m(Humanoid_Parents(), 3);
    Model_Fixture w(Humanoid_Binds());
    Key_Humanoid_Stand(m);
    const Gfx_Matrix mark = Scribble();
    g_Bone7_Matrix[1] = mark;
    g_Bone8_Matrix[1] = mark;
    g_Bone21_Matrix[1] = mark;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.5f, 1, w.get(), 0), 1);

    const struct {
        int bone;
        const Gfx_Matrix &copy;
    } slots[] = {{7, g_Bone7_Matrix[1]}, {8, g_Bone8_Matrix[1]}, {21, g_Bone21_Matrix[1]}};
    for (const auto &s : slots) {
        SCOPED_TRACE(s.bone);
        EXPECT_TRUE(Same_Bytes(s.copy, s.bone == c.bone ? m->bone_matrix[s.bone] : mark));
    }
    EXPECT_TRUE(Same_Bytes(g_Bone1_Matrix[1], m->bone_matrix[1]));
}

INSTANTIATE_TEST_SUITE_P(Rows, CharMathAttachment, testing::ValuesIn(ATTACHMENT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(CharMath, BoneOneOffsetLiesFifteenUnitsAlongTheBone)
{
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(4, 90, 2)});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    const Gfx_Matrix &o = g_Bone1_Offset_Matrix[0];
    Expect_Vec({o._41, o._42, o._43}, {4, 90 + 15, 2});

    // Bone 1 rolled a quarter turn with scale 2: 30 units along its turned y.
    m.Set_Rotation(1, 0, {0, 0, 90});
    m.Set_Scale(1, 0, {2, 2, 2});
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    Expect_Vec({o._41, o._42, o._43}, {4 - 30, 90, 2});
}

TEST_F(CharMath, GrabFillInCopiesTheSecondLastBone)
{
    Motion_Fixture m({-1, 0, 1}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0), Bind_At(0, 20, 0)});
    m.Set_Rotation(1, 0, {0, 0, 45});
    m.Set_Rotation(2, 0, {0, 0, 10});
    const Gfx_Matrix mark = Scribble();
    for (int i = 0; i < BONE_MAX; i++)
        m->bone_matrix[i] = mark;

    g_Char_Work[1].lend_pose = 1;
    g_Blend_Bone_Count[0] = 5;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    for (int i = 2; i < BLEND_BONE_MAX; i++)
        EXPECT_TRUE(Same_Bytes(m->bone_matrix[i], m->bone_matrix[1])) << i;
    EXPECT_TRUE(Same_Bytes(m->bone_matrix[BLEND_BONE_MAX], mark));

    // Without the opponent's lend, or with a holder skeleton smaller than
    // this motion, the bones stay as posed.
    for (int i = 0; i < BONE_MAX; i++)
        m->bone_matrix[i] = mark;
    g_Blend_Bone_Count[0] = 2;
    ASSERT_EQ(Char_Math(m.get(), 0, 0.0f, 0, w.get(), 0), 1);
    EXPECT_TRUE(Same_Bytes(m->bone_matrix[3], mark));
    EXPECT_FALSE(Same_Bytes(m->bone_matrix[2], m->bone_matrix[1]));

    // A one-bone motion has nothing to copy from.
    Motion_Fixture one({-1}, 1);
    for (int i = 0; i < BONE_MAX; i++)
        one->bone_matrix[i] = mark;
    g_Blend_Bone_Count[0] = 5;
    ASSERT_EQ(Char_Math(one.get(), 0, 0.0f, 0, w.get(), 0), 1);
    for (int i = 1; i < BONE_MAX; i++)
        EXPECT_TRUE(Same_Bytes(one->bone_matrix[i], mark)) << i;
}

TEST(CharMathObjAt, PlacesTheMobAndWritesOnlyItsSkinning)
{
    Reset_Pose_State();
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
    m.Set_Translation(0, 0, {3, 0, 5});
    const float mob[3] = {100, 20, 30};
    const Gfx_Matrix mark = Scribble();
    g_Char_Bone_Matrix[0][0] = mark;
    g_Char_Work[0].pose_step = 1;
    ASSERT_EQ(Char_Math_Obj_At(m.get(), 0.0f, mob, w.get()), 1);

    // The root's x and z are exchanged; the mob's position goes into bone 0's
    // joint translation as (-x, +y, -z), and every chain carries it.
    const float *t = m->bones[0].translation;
    Expect_Vec({t[0], t[1], t[2]}, {5, 0, 3});
    Expect_Vec(Transform(m->bone_matrix[0], {0, 0, 0}), {-5 - 100, 20, -3 - 30});
    Expect_Vec(Transform(m->bone_matrix[1], {0, 10, 0}), {-5 - 100, 30, -3 - 30});
    EXPECT_TRUE(Same_Bytes(g_Char_Bone_Matrix[0][0], mark));
    EXPECT_EQ(g_Char_Work[0].pose_step, 1);

    Trace_Capture trace;
    Motion_Fixture unloaded({-1}, 1);
    unloaded->loaded = 0;
    EXPECT_EQ(Char_Math_Obj_At(unloaded.get(), 0.0f, mob, w.get()), 0);
    EXPECT_EQ(trace.text(), "Char_Math_Err\n");
    Reset_Pose_State();
}

TEST(CharMathObj, TakesTheMobsPositionFromItsRecord)
{
    Reset_Pose_State();
    Motion_Fixture m({-1, 0}, 1);
    Model_Fixture w({Bind_At(0, 0, 0), Bind_At(0, 10, 0)});
    g_Stage_Mob[7] = {};
    g_Stage_Mob[7].pos_x = 100;
    g_Stage_Mob[7].pos_y = 20;
    g_Stage_Mob[7].pos_z = 30;
    ASSERT_EQ(Char_Math_Obj(m.get(), 7, 0.0f, 0, w.get()), 1);
    Expect_Vec(Transform(m->bone_matrix[1], {0, 10, 0}), {-100, 30, -30});

    Trace_Capture trace;
    EXPECT_EQ(Char_Math_Obj(m.get(), STAGE_MOB_MAX, 0.0f, 0, w.get()), 0);
    EXPECT_EQ(Char_Math_Obj(m.get(), -1, 0.0f, 0, w.get()), 0);
    EXPECT_EQ(trace.text(), "Char_Math_Err\nChar_Math_Err\n");
    g_Stage_Mob[7] = {};
    Reset_Pose_State();
}
