// hit_test.cpp -- attack boxes against the struck fighter's body: generated fighters by position and facing,
// exact bounds, anchoring, the extra windows, the hit direction, the gauge and the checked indices
#include "anim/anim.h"
#include "battle/hit_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace hit_test;

namespace {

// ---------------------------------------------------------------------------
// Generated fighters: character 0 attacks with the shared S_ATT_4, whose box
// hangs at its chest joint, against character 6 standing.

struct Stand_Case {
    const char *name;
    float attacker_x, attacker_y;
    int attacker_facing;
    float victim_x;
    int victim_facing;
    int hit_joint;          // the victim's first joint in the box; -1 no hit
};

const Stand_Case STAND_CASES[] = {
    {"CloseInFront", -560.0f, 0.0f, 1, 300.0f, -1, 7},
    {"RoundStartDistance", -560.0f, 0.0f, 1, 560.0f, -1, -1},
    {"CloseButFacingAway", -560.0f, 0.0f, -1, 300.0f, -1, -1},
    {"MirroredFromTheRight", 560.0f, 0.0f, -1, -300.0f, 1, 7},
    {"AttackerHighAbove", -560.0f, 1500.0f, 1, 300.0f, -1, -1},
};

class CheckAttackHitGenerated : public Generated_Fighters, public testing::WithParamInterface<Stand_Case> {};

TEST_P(CheckAttackHitGenerated, HitsOrMissesByPositionAndFacing)
{
    const Stand_Case &c = GetParam();
    Char_Work &a = g_Char_Work[0];
    Char_Work &d = g_Char_Work[1];
    a.pos_x = c.attacker_x;
    a.pos_y = c.attacker_y;
    a.facing = c.attacker_facing;
    Attack_With(0, S_ATT_4, 1.9f);
    d.pos_x = c.victim_x;
    d.facing = c.victim_facing;
    d.hit_lock = d.hit_react = 1;
    Pose(0);
    Pose(1);

    ASSERT_EQ(Check_Attack_Hit(0), c.hit_joint >= 0 ? 1 : 0);
    if (c.hit_joint < 0) {
        EXPECT_EQ(d.hit_react, 1);
        return;
    }
    const Gfx_Vector3 j = Joint(1, c.hit_joint);
    EXPECT_EQ(g_Hit_Pos[0], j.x);
    EXPECT_EQ(g_Hit_Pos[1], j.y);
    EXPECT_EQ(d.hit_lock, 0);
    EXPECT_EQ(d.hit_react, 0);
    // Anchored at a joint: the hit has a direction.
    EXPECT_NE(g_Hit_Angle, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Places, CheckAttackHitGenerated, testing::ValuesIn(STAND_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class CheckAttackHitBody : public Generated_Fighters {
protected:
    // A plain box of half size r around a world point, for row 0 facing +x.
    void Box_Around(float x, float y, int r)
    {
        const Char_Work &a = g_Char_Work[0];
        const int cx = static_cast<int>(x - a.pos_x);
        const int cy = static_cast<int>(y - a.pos_y);
        Test_Box(S_ATT_1, {cx - r, cy - r, cx + r, cy + r});
        Attack_With(0, S_ATT_1);
    }

    // No joint below `first` and not the point on bone 1 of row 1 lies within r of (x, y).
    void Expect_Only_High_Joints_Near(float x, float y, float r, int first)
    {
        for (int j = 0; j < first; j++) {
            const Gfx_Vector3 p = Joint(1, j);
            ASSERT_FALSE(std::abs(p.x - x) <= r && std::abs(p.y - y) <= r) << "joint " << j;
        }
        ASSERT_FALSE(std::abs(g_Bone1_Offset_Matrix[1]._41 - x) <= r && std::abs(g_Bone1_Offset_Matrix[1]._42 - y) <= r);
    }
};

// Character 6 counts 31 joints as its body, every other character 17: a box
// around the crown (joint 20) strikes only the former.
TEST_F(CheckAttackHitBody, ExtraJointsCountOnlyForTheWideCharacter)
{
    const int crown = 20;
    struct {
        int char_id;
        int slot;
        int hit;
    } const victims[] = {{WIDE_CHAR, 1, 1}, {COMMON_CHAR, 0, 0}};
    for (const auto &v : victims) {
        SCOPED_TRACE(v.char_id);
        g_Char_Work[1].char_id = v.char_id;
        Pose(1, v.slot);
        const Gfx_Vector3 top = Joint(1, crown);
        Expect_Only_High_Joints_Near(top.x, top.y, 30.0f, 17);
        Box_Around(top.x, top.y, 20);
        EXPECT_EQ(Check_Attack_Hit(0), v.hit);
        if (v.hit) {
            EXPECT_EQ(g_Hit_Pos[0], top.x);
            EXPECT_EQ(g_Hit_Pos[1], top.y);
        }
    }
}

// A dashing fighter is struck by a box that reaches the floor between its
// feet although no joint is in it; the hit has the feet's mean height. The
// same pose in another state is not.
TEST_F(CheckAttackHitBody, DashingFighterIsStruckAtTheFloorBetweenItsFeet)
{
    Char_Work &d = g_Char_Work[1];
    d.state = DASH;
    d.clock = 0.5f;
    Pose(1);
    const Gfx_Vector3 a = Joint(1, 15);
    const Gfx_Vector3 b = Joint(1, 16);
    const float mid_x = (a.x + b.x) * 0.5f;
    ASSERT_GT(std::min(a.y, b.y), 40.0f) << "both feet above the box";
    const int cx = static_cast<int>(mid_x - g_Char_Work[0].pos_x);
    Test_Box(S_ATT_1, {cx - 5, 0, cx + 5, 30});
    Attack_With(0, S_ATT_1);
    for (int j = 0; j < 31; j++) {
        const Gfx_Vector3 p = Joint(1, j);
        ASSERT_FALSE(std::abs(p.x - mid_x) <= 5.0f && p.y >= 0.0f && p.y <= 30.0f) << "joint " << j;
    }

    ASSERT_EQ(Check_Attack_Hit(0), 1);
    EXPECT_EQ(g_Hit_Pos[0], mid_x);
    EXPECT_EQ(g_Hit_Pos[1], (a.y + b.y) * 0.5f);

    d.state = WALK;
    EXPECT_EQ(Check_Attack_Hit(0), 0);
}

// ---------------------------------------------------------------------------
// Hand-placed joints

class CheckAttackHit : public Hit_Test {};

struct Bound_Case {
    const char *name;
    int facing;
    float px, py;
    int hit;
};

// Row 0 at (100, 50); box x 200..400 in its facing direction, y -100..300:
// world x 300..500 facing +x, -300..-100 facing -x, y -50..350.
const Bound_Case BOUND_CASES[] = {
    {"NearEdge", 1, 300.0f, 100.0f, 1},
    {"FarEdge", 1, 500.0f, 100.0f, 1},
    {"Bottom", 1, 400.0f, -50.0f, 1},
    {"Top", 1, 400.0f, 350.0f, 1},
    {"ShortOfNearEdge", 1, 299.5f, 100.0f, 0},
    {"PastFarEdge", 1, 500.5f, 100.0f, 0},
    {"AboveTop", 1, 400.0f, 350.5f, 0},
    {"BelowBottom", 1, 400.0f, -50.5f, 0},
    {"MirroredNearEdge", -1, -100.0f, 100.0f, 1},
    {"MirroredFarEdge", -1, -300.0f, 100.0f, 1},
    {"MirroredFront", -1, 400.0f, 100.0f, 0},
    {"PastMirroredFarEdge", -1, -300.5f, 100.0f, 0},
    {"NoFacing", 0, 400.0f, 100.0f, 0},
    {"OddFacing", 2, 400.0f, 100.0f, 0},
};

class CheckAttackHitBounds : public Hit_Test, public testing::WithParamInterface<Bound_Case> {};

TEST_P(CheckAttackHitBounds, BoundsAreInclusiveAndMirroredByFacing)
{
    const Bound_Case &c = GetParam();
    Char_Work &a = g_Char_Work[0];
    a.pos_x = 100.0f;
    a.pos_y = 50.0f;
    a.facing = c.facing;
    Test_Box(S_ATT_1, {200, -100, 400, 300});
    Attack_With(0, S_ATT_1);
    Set_Joint(1, 0, c.px, c.py);
    EXPECT_EQ(Check_Attack_Hit(0), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, CheckAttackHitBounds, testing::ValuesIn(BOUND_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Anchored at a joint, the box spreads left/right and bottom/top around the
// joint's offset from the fighter, truncated to whole units, here mirrored:
// joint 8 at (900.7, 600.9) of a fighter at 1000 facing -x gives offsets 99
// and 600, so x 49..199 and y 560..620, world x 801..951.
TEST_F(CheckAttackHit, AnchoredBoxSpreadsAroundTheTruncatedJointOffset)
{
    Char_Work &a = g_Char_Work[0];
    a.pos_x = 1000.0f;
    a.facing = -1;
    Move_Data &m = Test_Box(S_ATT_1, {50, 20, 100, 40});
    m.hit_follows_joint = 1;
    m.hit_joint = 8;
    Set_Joint(0, 8, 900.7f, 600.9f);
    Attack_With(0, S_ATT_1);
    const struct {
        float x, y;
        int hit;
    } points[] = {
        {801.0f, 560.0f, 1}, {951.0f, 620.0f, 1}, {800.5f, 590.0f, 0},
        {951.5f, 590.0f, 0}, {900.0f, 620.5f, 0}, {900.0f, 559.5f, 0},
    };
    for (const auto &p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Set_Joint(1, 0, p.x, p.y);
        EXPECT_EQ(Check_Attack_Hit(0), p.hit);
    }
}

// The joint points in index order come first, then the point on bone 1.
TEST_F(CheckAttackHit, FirstJointInOrderThenThePointOnBoneOne)
{
    Test_Box(S_ATT_1, {0, 0, 2000, 2000});
    Attack_With(0, S_ATT_1);
    g_Bone1_Offset_Matrix[1]._41 = 100.0f;
    g_Bone1_Offset_Matrix[1]._42 = 200.0f;
    ASSERT_EQ(Check_Attack_Hit(0), 1);
    EXPECT_EQ(g_Hit_Pos[0], 100.0f);
    EXPECT_EQ(g_Hit_Pos[1], 200.0f);

    Set_Joint(1, 16, 300.0f, 400.0f);
    Set_Joint(1, 5, 500.0f, 600.0f);
    ASSERT_EQ(Check_Attack_Hit(0), 1);
    EXPECT_EQ(g_Hit_Pos[0], 500.0f);
    EXPECT_EQ(g_Hit_Pos[1], 600.0f);

    // Joint 17 lies beyond the body of character 0.
    Set_Joint(1, 5, FAR, FAR);
    Set_Joint(1, 16, FAR, FAR);
    g_Bone1_Offset_Matrix[1]._41 = FAR;
    Set_Joint(1, 17, 300.0f, 400.0f);
    EXPECT_EQ(Check_Attack_Hit(0), 0);
}

// The state's entry opens the extra windows (bounds inclusive), the attack's
// entry gives their boxes, and with both open the third wins. Victim joints
// 0, 1 and 2 lie in box 1, 2 and 3 only, so the hit point tells the box.
struct Window_Case {
    const char *name;
    float clock;
    bool third;
    int box;          // 1, 2 or 3
};

const Window_Case WINDOW_CASES[] = {
    {"BeforeSecond", 0.99f, true, 1},  {"SecondOpens", 1.0f, true, 2},   {"SecondRuns", 1.99f, true, 2},
    {"SecondCloses", 2.0f, false, 2},  {"AfterSecond", 2.01f, false, 1}, {"BothOpenThirdWins", 2.0f, true, 3},
    {"ThirdCloses", 3.0f, true, 3},    {"AfterThird", 3.01f, true, 1},
};

class CheckAttackHitWindows : public Hit_Test, public testing::WithParamInterface<Window_Case> {};

TEST_P(CheckAttackHitWindows, OpenWindowChoosesTheBox)
{
    const Window_Case &c = GetParam();
    Move_Data &m = Test_Box(S_ATT_2, {-1100, 0, -900, 100});
    m.hit2_mode = 1;
    m.hit2_from = 1.0f;
    m.hit2_until = 2.0f;
    m.hit2_box = {-100, 0, 100, 100};
    m.hit3_mode = c.third ? 1 : 0;
    m.hit3_from = 2.0f;
    m.hit3_until = 3.0f;
    m.hit3_box = {900, 0, 1100, 100};
    g_Char_Work[0].pos_x = 0.0f;
    Attack_With(0, S_ATT_2, c.clock);
    Set_Joint(1, 0, -1000.0f, 50.0f);
    Set_Joint(1, 1, 0.0f, 50.0f);
    Set_Joint(1, 2, 1000.0f, 50.0f);

    ASSERT_EQ(Check_Attack_Hit(0), 1);
    EXPECT_EQ(g_Hit_Pos[0], (c.box - 2) * 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, CheckAttackHitWindows, testing::ValuesIn(WINDOW_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A script's state decides which windows are open: the attack's own entry
// has none open here, the state's has the second.
TEST_F(CheckAttackHit, WindowsFollowTheStateBoxesTheAttack)
{
    Test_Box(S_ATT_1, {-1100, 0, -900, 100}).hit2_box = {-100, 0, 100, 100};
    Move_Data &state_entry = Test_Move(SP_1);
    state_entry.hit2_mode = 1;
    state_entry.hit2_from = 0.0f;
    state_entry.hit2_until = 1.0f;
    Char_Work &a = g_Char_Work[0];
    a.pos_x = 0.0f;
    Attack_With(0, S_ATT_1, 0.5f);
    Set_Joint(1, 1, 0.0f, 50.0f);
    EXPECT_EQ(Check_Attack_Hit(0), 0);
    a.state = SP_1;
    EXPECT_EQ(Check_Attack_Hit(0), 1);
}

// g_Hit_Angle: the anchoring joint's path since the last frame, turned by
// 1.57; 0 for a box that hangs at no joint; an open extra window uses its
// own joint whether or not its box is anchored.
struct Angle_Case {
    const char *name;
    bool anchored;
    bool second_open;
    int joint;        // whose path gives the angle; -1: the angle is 0
};

const Angle_Case ANGLE_CASES[] = {
    {"AnchoredFirstHit", true, false, 4},
    {"PlainFirstHit", false, false, -1},
    {"OpenSecondWindow", false, true, 6},
    {"OpenSecondWindowOverAnchor", true, true, 6},
};

class CheckAttackHitAngle : public Hit_Test, public testing::WithParamInterface<Angle_Case> {};

TEST_P(CheckAttackHitAngle, FollowsTheWindowsJoint)
{
    const Angle_Case &c = GetParam();
    // Plain: -5000 .. 5000; anchored: 5000 either side of the joint.
    Move_Data &m = Test_Box(S_ATT_1, c.anchored ? Move_Rect{5000, 5000, 5000, 5000} : Move_Rect{-5000, -5000, 5000, 5000});
    m.hit_follows_joint = c.anchored ? 1 : 0;
    m.hit_joint = 4;
    m.hit2_mode = c.second_open ? 1 : 0;
    m.hit2_until = 1.0f;
    m.hit2_box = {-5000, -5000, 5000, 5000};
    m.hit2_joint = 6;
    // Joint 4 moved straight up, joint 6 along +x and up at 45 degrees.
    Set_Joint(0, 4, 0.0f, 100.0f);
    g_Char_Bone_Matrix_Prev[0][4]._41 = 0.0f;
    g_Char_Bone_Matrix_Prev[0][4]._42 = 0.0f;
    Set_Joint(0, 6, 100.0f, 100.0f);
    g_Char_Bone_Matrix_Prev[0][6]._41 = 0.0f;
    g_Char_Bone_Matrix_Prev[0][6]._42 = 0.0f;
    Set_Joint(1, 0, 0.0f, 0.0f);
    Attack_With(0, S_ATT_1, 0.5f);
    g_Hit_Angle = 9.0f;

    ASSERT_EQ(Check_Attack_Hit(0), 1);
    const float expected = c.joint == 4 ? Get_Angle(0.0f, 0.0f, 0.0f, 100.0f) + 1.57f
                         : c.joint == 6 ? Get_Angle(0.0f, 0.0f, 100.0f, 100.0f) + 1.57f
                                        : 0.0f;
    EXPECT_FLOAT_EQ(g_Hit_Angle, expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, CheckAttackHitAngle, testing::ValuesIn(ANGLE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The attacker gains damage / 3 only in the fight, for a move that pays
// gauge, outside the automatic chain; the hit is reported all the same.
struct Gauge_Case {
    const char *name;
    int phase;
    int no_gauge;
    int hit_lock;
    float gain;
};

const Gauge_Case GAUGE_CASES[] = {
    {"Fight", ROUND_FIGHT, 0, 0, 10.0f},
    {"Intro", ROUND_INTRO, 0, 0, 0.0f},
    {"AfterKo", ROUND_KO, 0, 0, 0.0f},
    {"GaugeFreeMove", ROUND_FIGHT, 1, 0, 0.0f},
    {"AutomaticChain", ROUND_FIGHT, 0, 1, 0.0f},
};

class CheckAttackHitGauge : public Hit_Test, public testing::WithParamInterface<Gauge_Case> {};

TEST_P(CheckAttackHitGauge, PaysOnlyWhenTheRulesAllow)
{
    const Gauge_Case &c = GetParam();
    g_Round_Phase = c.phase;
    Move_Data &m = Test_Box(S_ATT_3, {-5000, -5000, 5000, 5000});
    m.damage = 30.0f;
    m.no_gauge = c.no_gauge;
    Char_Work &a = g_Char_Work[0];
    a.gauge = 40.0f;
    a.hit_lock = c.hit_lock;
    Attack_With(0, S_ATT_3);
    Char_Work &d = g_Char_Work[1];
    d.hit_lock = d.hit_react = 1;
    d.gauge = 7.0f;
    Set_Joint(1, 0, 0.0f, 0.0f);

    ASSERT_EQ(Check_Attack_Hit(0), 1);
    EXPECT_FLOAT_EQ(a.gauge, 40.0f + c.gain);
    EXPECT_EQ(d.gauge, 7.0f);
    EXPECT_EQ(d.hit_lock, 0);
    EXPECT_EQ(d.hit_react, 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, CheckAttackHitGauge, testing::ValuesIn(GAUGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Row 1 attacks row 0 just as well.
TEST_F(CheckAttackHit, SecondRowStrikesTheFirst)
{
    Test_Box(S_ATT_1, {0, 0, 500, 500});
    Attack_With(1, S_ATT_1);
    Set_Joint(0, 3, 200.0f, 100.0f);
    Set_Joint(1, 3, 200.0f, 100.0f);
    g_Char_Work[0].hit_react = 1;
    ASSERT_EQ(Check_Attack_Hit(1), 1);
    EXPECT_EQ(g_Char_Work[0].hit_react, 0);
    EXPECT_EQ(g_Hit_Pos[0], 200.0f);
}

// Only S_ATT_1 .. O_D_5 are attacks; anything else hits nothing and leaves
// the hit direction alone.
TEST_F(CheckAttackHit, NoAttackNoHit)
{
    Set_Joint(1, 0, 0.0f, 0.0f);
    for (int action : {int{STAND}, int{SIT}, O_D_5 + 1, -1, int{ACTION_MAX}}) {
        SCOPED_TRACE(action);
        Attack_With(0, action);
        g_Hit_Angle = 2.0f;
        EXPECT_EQ(Check_Attack_Hit(0), 0);
        EXPECT_EQ(g_Hit_Angle, 2.0f);
    }
    Test_Box(O_D_5, {-5000, -5000, 5000, 5000});
    Attack_With(0, O_D_5);
    EXPECT_EQ(Check_Attack_Hit(0), 1);
}

// Joint numbers, rows and character ids read from the records are checked
// before they index a table: out of range they hit nothing.
TEST_F(CheckAttackHit, IndicesFromTheRecordsAreChecked)
{
    Set_Joint(1, 0, 0.0f, 0.0f);
    Set_Joint(0, 0, 0.0f, 0.0f);
    Move_Data &m = Test_Box(S_ATT_1, {5000, 5000, 5000, 5000});
    m.hit_follows_joint = 1;
    Attack_With(0, S_ATT_1);
    for (int joint : {-1, BONE_MAX, 1 << 20}) {
        SCOPED_TRACE(joint);
        m.hit_joint = joint;
        EXPECT_EQ(Check_Attack_Hit(0), 0);
    }
    m.hit_joint = 0;
    ASSERT_EQ(Check_Attack_Hit(0), 1);

    for (int char_id : {-1, CHAR_ID_COUNT, 37}) {
        SCOPED_TRACE(char_id);
        g_Char_Work[1].char_id = char_id;
        EXPECT_EQ(Check_Attack_Hit(0), 0);
    }
    g_Char_Work[1].char_id = COMMON_CHAR;
    for (int row : {-1, 2, 7})
        EXPECT_EQ(Check_Attack_Hit(row), 0);
}

}  // namespace
