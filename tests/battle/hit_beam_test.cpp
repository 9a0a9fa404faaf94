// hit_beam_test.cpp -- beams: bands from a joint of the owner against generated fighters, their edges, and beams against shots
#include "battle/hit_fixture.h"
#include "platform/gfx/gfx_math.h"
#include "battle/battle_local.h"

#include <string>

using namespace hit_test;

namespace {


Obj_Work &Place_Beam(int bank, int slot, int origin, float angle, int start, int half_width)
{
    Obj_Work &s = g_Shot[bank][slot];
    s = {};
    s.state = SHOT_LIVE;
    s.beam = 1;
    s.dir = 1;
    s.origin_bone = origin;
    s.angle = angle;
    s.beam_start = start;
    s.beam_half_width = half_width;
    s.damage = 30.0f;
    return s;
}

// ---------------------------------------------------------------------------
// Check_Beam_Hit on generated fighters: character 0 (row 0) and character 6
// (row 1) standing at their round-start places.

struct Beam_Case {
    const char *name;
    int bank;
    float angle;
    int start, half_width;
    int hit_joint;      // of the struck row; -1 no hit
};

const Beam_Case BEAM_CASES[] = {
    {"TowardTheOpponent", 0, 0.0f, 0, 100, 2},
    {"Backward", 0, PI, 0, 100, -1},
    {"Upward", 0, PI / 2.0f, 0, 100, -1},
    {"NoWidth", 0, 0.0f, 0, 0, -1},
    {"StartsPastTheOpponent", 0, 0.0f, 1500, 100, -1},
    // Taken over: the band starts at the joint of the bank's owner, b % 2.
    {"TakenOverByRowZero", 2, 0.0f, 0, 100, 2},
    {"RowOneTowardRowZero", 1, PI, 0, 100, 2},
    {"TakenOverByRowOne", 3, PI, 0, 100, 2},
    {"TakenOverByRowOneBackward", 3, 0.0f, 0, 100, -1},
};

class CheckBeamHitGenerated : public Generated_Fighters, public testing::WithParamInterface<Beam_Case> {};

TEST_P(CheckBeamHitGenerated, BandFromTheOwnersHand)
{
    const Beam_Case &c = GetParam();
    const int owner = c.bank % 2;
    const int victim = 1 - owner;
    Place_Beam(c.bank, 0, 8, c.angle, c.start, c.half_width);
    g_Char_Work[victim].hit_lock = 1;

    ASSERT_EQ(Check_Beam_Hit(c.bank, 0), c.hit_joint >= 0 ? 1 : 0);
    if (c.hit_joint < 0) {
        EXPECT_EQ(g_Char_Work[victim].hit_lock, 1);
        return;
    }
    const Gfx_Vector3 j = Joint(victim, c.hit_joint);
    EXPECT_EQ(g_Hit_Pos[0], j.x);
    EXPECT_EQ(g_Hit_Pos[1], j.y);
    EXPECT_EQ(g_Char_Work[victim].hit_lock, 0);
    EXPECT_FLOAT_EQ(g_Char_Work[owner].gauge, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Beams, CheckBeamHitGenerated, testing::ValuesIn(BEAM_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Hand-placed joints

class CheckBeamHit : public Hit_Test {};

// Origin (0, 500), start 100, half width 50, along +x: the band is
// x 100..5000, y 450..550, edges included.
TEST_F(CheckBeamHit, EdgesOfTheBandCount)
{
    Set_Joint(0, 8, 0.0f, 500.0f, 40.0f);
    Place_Beam(0, 0, 8, 0.0f, 100, 50);
    const struct {
        float x, y;
        int hit;
    } points[] = {
        {100.0f, 450.0f, 1}, {5000.0f, 550.0f, 1}, {2000.0f, 500.0f, 1},  {99.5f, 500.0f, 0},
        {5000.5f, 500.0f, 0}, {2000.0f, 550.5f, 0}, {2000.0f, 449.5f, 0}, {0.0f, 500.0f, 0},
    };
    for (const auto &p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Set_Joint(1, 0, p.x, p.y);
        EXPECT_EQ(Check_Beam_Hit(0, 0), p.hit);
    }
}

// Turned by 45 degrees the band is no longer its own bounding box: a point
// within the box's corners but off the band is not covered.
TEST_F(CheckBeamHit, TurnedBandCoversOnlyItself)
{
    Set_Joint(0, 8, 0.0f, 0.0f);
    Place_Beam(0, 0, 8, PI / 4.0f, 0, 100);
    const struct {
        float x, y;
        int hit;
    } points[] = {{1000.0f, 1000.0f, 1}, {1050.0f, 950.0f, 1}, {1000.0f, 700.0f, 0}, {-50.0f, -50.0f, 0}};
    for (const auto &p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Set_Joint(1, 0, p.x, p.y);
        EXPECT_EQ(Check_Beam_Hit(0, 0), p.hit);
    }
}

// Only beams are tested as bands, and the origin joint is checked.
TEST_F(CheckBeamHit, BeamsOnlyFromAJointInTheTable)
{
    Set_Joint(0, 8, 0.0f, 500.0f);
    Set_Joint(1, 0, 1000.0f, 500.0f);
    Obj_Work &s = Place_Beam(0, 0, 8, 0.0f, 0, 100);
    ASSERT_EQ(Check_Beam_Hit(0, 0), 1);
    EXPECT_EQ(Check_Shot_Hit(0, 0), 0) << "a beam has no box";
    for (int joint : {-1, BONE_MAX}) {
        s.origin_bone = joint;
        EXPECT_EQ(Check_Beam_Hit(0, 0), 0);
    }
    s.origin_bone = 8;
    s.beam = 0;
    EXPECT_EQ(Check_Beam_Hit(0, 0), 0);
    EXPECT_EQ(Check_Beam_Hit(4, 0), 0);
    EXPECT_EQ(Check_Beam_Hit(0, 20), 0);
}

// ---------------------------------------------------------------------------
// Check_Beam_Hit_Shot. Row 0's joint 8 at (0, 500) and joint 7 at (0, 1500):
// a slot-0 beam along +x covers x -200..5000, y 300..700; a slot-1 beam
// x 0..5000, y 1000..2000. The other shot is a box of half size 50.

struct Clash_Case {
    const char *name;
    int beam_slot;
    int beam;
    float x, y;          // centre of the other shot
    int hit;
};

const Clash_Case CLASH_CASES[] = {
    {"SlotZeroCornerOnTopEdge", 0, 1, 1000.0f, 750.0f, 1},
    {"SlotZeroAboveTopEdge", 0, 1, 1000.0f, 750.5f, 0},
    {"SlotZeroCornerOnStart", 0, 1, -250.0f, 500.0f, 1},
    {"SlotZeroBeforeStart", 0, 1, -250.5f, 500.0f, 0},
    {"SlotOneBand", 1, 1, 1000.0f, 1500.0f, 1},
    {"SlotOneMissesTheLowBand", 1, 1, 1000.0f, 500.0f, 0},
    {"OtherSlotsNeverClash", 2, 1, 1000.0f, 500.0f, 0},
    {"NotABeam", 0, 0, 1000.0f, 500.0f, 0},
};

class CheckBeamHitShotBands : public Hit_Test, public testing::WithParamInterface<Clash_Case> {};

TEST_P(CheckBeamHitShotBands, TheSlotFixesTheBand)
{
    const Clash_Case &c = GetParam();
    Set_Joint(0, 8, 0.0f, 500.0f);
    Set_Joint(0, 7, 0.0f, 1500.0f);
    // The beam's own origin, start and width play no part in a clash.
    Obj_Work &beam = Place_Beam(0, c.beam_slot, 3, 0.0f, 4000, 0);
    beam.beam = c.beam;
    Obj_Work &t = g_Shot[1][6];
    t.state = SHOT_LIVE;
    t.pos_x = c.x;
    t.pos_y = c.y;
    t.half_w = t.half_h = 50.0f;

    EXPECT_EQ(Check_Beam_Hit_Shot(0, c.beam_slot, 1, 6), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CheckBeamHitShotBands, testing::ValuesIn(CLASH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class CheckBeamHitShot : public Hit_Test {};

// Two beams meet: each side is examined with its own band against the
// other's box, so one may cover the other without being covered itself.
TEST_F(CheckBeamHitShot, EachSideIsExaminedWithItsOwnBand)
{
    Set_Joint(0, 8, 0.0f, 500.0f);
    Set_Joint(1, 7, 3000.0f, 500.0f);
    Obj_Work &a = Place_Beam(0, 0, 8, 0.0f, 0, 0);       // x -200..5000, y 300..700
    a.pos_x = 0.0f;
    a.pos_y = 500.0f;
    a.half_w = a.half_h = 10.0f;
    Obj_Work &b = Place_Beam(1, 1, 7, PI, 0, 0);       // x -2000..3000, y 0..1000
    b.pos_x = 3000.0f;
    b.pos_y = 900.0f;
    b.half_w = b.half_h = 10.0f;

    EXPECT_EQ(Check_Beam_Hit_Shot(0, 0, 1, 1), 0);
    EXPECT_EQ(Check_Beam_Hit_Shot(1, 1, 0, 0), 1);
}

// A beam taken over into bank 3 starts at row 1's joint; the other shot's
// slot and bank are checked.
TEST_F(CheckBeamHitShot, TakenOverBeamStartsAtItsNewOwner)
{
    Set_Joint(1, 8, 0.0f, 500.0f);
    Place_Beam(3, 0, 8, 0.0f, 0, 0);
    Place_Beam(2, 0, 8, 0.0f, 0, 0);
    Obj_Work &t = g_Shot[0][2];
    t.pos_x = 1000.0f;
    t.pos_y = 500.0f;
    EXPECT_EQ(Check_Beam_Hit_Shot(3, 0, 0, 2), 1);
    EXPECT_EQ(Check_Beam_Hit_Shot(2, 0, 1, 2), 0) << "row 0's joint 8 is far away";
    EXPECT_EQ(Check_Beam_Hit_Shot(3, 0, 0, 20), 0);
    EXPECT_EQ(Check_Beam_Hit_Shot(3, 0, -1, 2), 0);
    EXPECT_EQ(Check_Beam_Hit_Shot(3, -1, 0, 2), 0);
}

}  // namespace
