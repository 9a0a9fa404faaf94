// hit_shot_test.cpp -- shots against bodies, attack boxes against the shot in slot 0, and attacks that break shots
#include "anim/anim.h"
#include "battle/hit_fixture.h"
#include "battle/battle_local.h"

#include <string>

using namespace hit_test;

namespace {

// Resets the whole table entry before filling it, so nothing of an earlier shot in the slot
// survives. The returned reference is the table entry itself: callers change direction, state or
// flags through it after placing.
Obj_Work &Place_Shot(int bank, int slot, float x, float y, float half_w, float half_h)
{
    Obj_Work &s = g_Shot[bank][slot];
    s = {};
    s.state = SHOT_LIVE;
    // Even banks fly toward +x and odd ones toward -x, matching the round-start facing of the
    // owning row, b % 2.
    s.dir = bank % 2 == 0 ? 1 : -1;
    s.pos_x = x;
    s.pos_y = y;
    s.half_w = half_w;
    s.half_h = half_h;
    s.damage = 30.0f;
    return s;
}

// ---------------------------------------------------------------------------
// Check_Shot_Hit

class CheckShotHit : public Hit_Test {};

// Each bank strikes the row that does not own it and pays its owner (b % 2),
// taken-over banks included.
TEST_F(CheckShotHit, EachBankStrikesTheOtherRowAndPaysItsOwner)
{
    for (int bank = 0; bank < SHOT_BANK_COUNT; bank++) {
        SCOPED_TRACE(bank);
        const int owner = bank % 2;
        const int victim = 1 - owner;
        // Banks 0 and 2 pay the same row, as do 1 and 3, so gauge from an earlier pass must not
        // reach the exact checks below.
        for (Char_Work &cw : g_Char_Work)
            cw.gauge = 0.0f;
        // The previous pass left the other row's joint 2 on the shot's centre. Parking both rows
        // again leaves the victim's joint as the only one within reach.
        Park_Joints(0);
        Park_Joints(1);
        Set_Joint(victim, 2, 200.0f, 300.0f);
        // Starts nonzero so that the 0 expected below can only come from the hit.
        g_Char_Work[victim].hit_react = 1;
        Place_Shot(bank, 7, 200.0f, 300.0f, 10.0f, 10.0f);

        ASSERT_EQ(Check_Shot_Hit(bank, 7), 1);
        EXPECT_FLOAT_EQ(g_Char_Work[owner].gauge, 10.0f);
        EXPECT_EQ(g_Char_Work[victim].gauge, 0.0f);
        EXPECT_EQ(g_Char_Work[victim].hit_react, 0);
        Clear_Battle_Objects();
    }
}

struct Shot_Case {
    const char *name;
    float jx, jy;           // the victim's joint 0
    // Only 1 and -1 can hit. The rows with 0 and 2 keep the joint at the centre, so the direction
    // alone makes them miss.
    int dir;
    int beam;
    int hit;
};

// Shot box 100..300 x 200..400 (centre 200, 300, half 100).
const Shot_Case SHOT_CASES[] = {
    {"Centre", 200.0f, 300.0f, 1, 0, 1},
    {"LowerLeftCorner", 100.0f, 200.0f, 1, 0, 1},
    {"UpperRightCorner", 300.0f, 400.0f, -1, 0, 1},
    {"PastRightEdge", 300.5f, 300.0f, 1, 0, 0},
    {"BelowBottom", 200.0f, 199.5f, 1, 0, 0},
    {"NoDirection", 200.0f, 300.0f, 0, 0, 0},
    {"OddDirection", 200.0f, 300.0f, 2, 0, 0},
    {"Beam", 200.0f, 300.0f, 1, 1, 0},
};

class CheckShotHitBox : public Hit_Test, public testing::WithParamInterface<Shot_Case> {};

TEST_P(CheckShotHitBox, JointInTheInclusiveBox)
{
    const Shot_Case &c = GetParam();
    Obj_Work &s = Place_Shot(0, 0, 200.0f, 300.0f, 100.0f, 100.0f);
    s.dir = c.dir;
    s.beam = c.beam;
    // The fixture parks the other joints at 100000, so this one decides the result. At x 300 it
    // lies on the right edge, 200 + 100, and counts; at 300.5 it does not.
    Set_Joint(1, 0, c.jx, c.jy);
    ASSERT_EQ(Check_Shot_Hit(0, 0), c.hit);
    if (c.hit) {
        // The hit point is the joint's place, not the shot's centre; the corner cases tell the two
        // apart.
        EXPECT_EQ(g_Hit_Pos[0], c.jx);
        EXPECT_EQ(g_Hit_Pos[1], c.jy);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, CheckShotHitBox, testing::ValuesIn(SHOT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Only the joints count: not the point on bone 1, not joints past the body;
// the first joint in order is the hit point.
TEST_F(CheckShotHit, OnlyBodyJointsInOrder)
{
    Place_Shot(0, 0, 0.0f, 0.0f, 1000.0f, 1000.0f);
    g_Bone1_Offset_Matrix[1]._41 = 0.0f;
    g_Bone1_Offset_Matrix[1]._42 = 0.0f;
    // The common character has 17 body points, joints 0 to 16, so 17 is the first index past its
    // body.
    Set_Joint(1, 17, 0.0f, 0.0f);
    EXPECT_EQ(Check_Shot_Hit(0, 0), 0);

    // Joint 16 is the last that counts. Each x equals its joint number, so g_Hit_Pos[0] names the
    // joint that was taken.
    Set_Joint(1, 16, 16.0f, 0.0f);
    Set_Joint(1, 9, 9.0f, 0.0f);
    ASSERT_EQ(Check_Shot_Hit(0, 0), 1);
    EXPECT_EQ(g_Hit_Pos[0], 9.0f);
}

// No gauge outside the fight or from a gauge-free shot; the hit stands.
TEST_F(CheckShotHit, GaugeOnlyInTheFightFromShotsThatPay)
{
    Set_Joint(1, 0, 0.0f, 0.0f);
    Obj_Work &s = Place_Shot(0, 0, 0.0f, 0.0f, 50.0f, 50.0f);
    s.no_gauge = 1;
    EXPECT_EQ(Check_Shot_Hit(0, 0), 1);
    s.no_gauge = 0;
    // no_gauge is back to 0 here, so the round phase alone withholds the gauge. The single gauge
    // check below covers both unpaid hits.
    g_Round_Phase = ROUND_INTRO;
    EXPECT_EQ(Check_Shot_Hit(0, 0), 1);
    EXPECT_EQ(g_Char_Work[0].gauge, 0.0f);
    g_Round_Phase = ROUND_FIGHT;
    EXPECT_EQ(Check_Shot_Hit(0, 0), 1);
    EXPECT_FLOAT_EQ(g_Char_Work[0].gauge, 10.0f);
}

// Bank and slot come from the callers' loops and the records: outside the
// table they hit nothing.
TEST_F(CheckShotHit, OutsideTheTableHitsNothing)
{
    Set_Joint(0, 0, 0.0f, 0.0f);
    Set_Joint(1, 0, 0.0f, 0.0f);
    // Each pair has one index out of range, just below or just past the table, while the other
    // stays valid.
    for (auto [bank, slot] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 20}}) {
        SCOPED_TRACE(testing::Message() << bank << ", " << slot);
        EXPECT_EQ(Check_Shot_Hit(bank, slot), 0);
    }
    // A box this large reaches slot 0 without a shot being placed. The first call must return 1,
    // so the zeros after it come from the bank (-1, 4) or the row (2), not from distance.
    Test_Box(S_ATT_1, {-5000, -5000, 5000, 5000});
    Attack_With(0, S_ATT_1);
    ASSERT_EQ(Check_Attack_Hit_Shot(0, 0), 1);
    EXPECT_EQ(Check_Attack_Hit_Shot(0, -1), 0);
    EXPECT_EQ(Check_Attack_Hit_Shot(0, 4), 0);
    EXPECT_EQ(Check_Attack_Hit_Shot(2, 0), 0);
}

// ---------------------------------------------------------------------------
// Check_Attack_Hit_Shot: the square of half size 150 around slot 0's shot
// against the attack box. Row 0 at (0, 0); box 100..300 in its facing
// direction, 0..400 high.

struct Strike_Case {
    const char *name;
    int facing;
    float x, y;
    int hit;
};

// Worked edges: a shot at x 450 has its square start at 450 - 150 = 300, the box's far edge, and
// hits; at 450.5 it starts at 300.5 and misses. Facing -1 turns the box to -300..-100, which a
// shot at -450 just reaches with -450 + 150 = -300.
const Strike_Case STRIKE_CASES[] = {
    {"Inside", 1, 200.0f, 200.0f, 1},
    {"ReachesFarEdge", 1, 450.0f, 200.0f, 1},
    {"PastFarEdge", 1, 450.5f, 200.0f, 0},
    {"ReachesNearEdge", 1, -50.0f, 200.0f, 1},
    {"ShortOfNearEdge", 1, -50.5f, 200.0f, 0},
    {"ReachesTop", 1, 200.0f, 550.0f, 1},
    {"AboveTop", 1, 200.0f, 550.5f, 0},
    {"ReachesBottom", 1, 200.0f, -150.0f, 1},
    {"Mirrored", -1, -450.0f, 200.0f, 1},
    {"MirroredFront", -1, 200.0f, 200.0f, 0},
    {"NoFacing", 0, 200.0f, 200.0f, 0},
};

class CheckAttackHitShotReach : public Hit_Test, public testing::WithParamInterface<Strike_Case> {
protected:
    // The base SetUp must run first: it puts row 0 at -560 and restores the move entries, which
    // would undo the place and box set here.
    void SetUp() override
    {
        Hit_Test::SetUp();
        g_Char_Work[0].pos_x = 0.0f;
        Test_Box(S_ATT_1, {100, 0, 300, 400});
        Attack_With(0, S_ATT_1);
    }
};

TEST_P(CheckAttackHitShotReach, SquareAroundTheShotMeetsTheBox)
{
    const Strike_Case &c = GetParam();
    g_Char_Work[0].facing = c.facing;
    // With no size of its own, the shot can meet the box only through the fixed half size of 150.
    Place_Shot(0, 0, c.x, c.y, 0.0f, 0.0f);
    EXPECT_EQ(Check_Attack_Hit_Shot(0, 0), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Places, CheckAttackHitShotReach, testing::ValuesIn(STRIKE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The shot's own box does not count, nor does any slot but 0, nor a fighter without an attack.
class CheckAttackHitShot : public Hit_Test {};

TEST_F(CheckAttackHitShot, NeedsSlotZeroAndAnAttack)
{
    g_Char_Work[0].pos_x = 0.0f;
    Test_Box(S_ATT_1, {100, 0, 300, 400});
    Attack_With(0, S_ATT_1);
    // This shot's own box would cover the attack box, but its square spans only x 850..1150. The
    // slot 1 shot lies right inside the box, so the 0 below shows that neither counts.
    Place_Shot(0, 0, 1000.0f, 200.0f, 5000.0f, 5000.0f);
    Place_Shot(0, 1, 200.0f, 200.0f, 0.0f, 0.0f);
    EXPECT_EQ(Check_Attack_Hit_Shot(0, 0), 0);
    Place_Shot(0, 0, 200.0f, 200.0f, 0.0f, 0.0f);
    EXPECT_EQ(Check_Attack_Hit_Shot(0, 0), 1);
    // Only attack_action changes; state still holds S_ATT_1, so the attack is judged by
    // attack_action.
    g_Char_Work[0].attack_action = JUMP;
    EXPECT_EQ(Check_Attack_Hit_Shot(0, 0), 0);
}

// ---------------------------------------------------------------------------
// Check_Attack_Breaks_Shots. Row 0 at (0, 0) facing +x; box 100..300 x 0..400.

struct Break_Case {
    const char *name;
    int breaks;           // the move's breaks_shots
    // Class 1 withstands a breaks_shots of 1, while 100 breaks classes 1 and 3 as well. An
    // untouchable shot withstands even 100.
    int clash_class;
    int untouchable;
    int state;
    int bank;
    float x, y, half_w, half_h;
    int facing;
    bool vanishes;
};

// On each axis at least one edge of the shot must lie within the attack box, bounds included.
// Centre 400 with half width 100 puts the left edge on 300 and vanishes; 400.5 does not. A half
// width of 150 around 200 gives edges 50 and 350, both outside 100..300, so that shot stays
// although it spans the box.
const Break_Case BREAK_CASES[] = {
    {"WeakInside", 1, 0, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, true},
    {"OneEdgeInside", 1, 0, 0, SHOT_LIVE, 1, 350.0f, 200.0f, 100.0f, 100.0f, 1, true},
    {"EdgeOnTheBound", 1, 0, 0, SHOT_LIVE, 1, 400.0f, 450.0f, 100.0f, 50.0f, 1, true},
    {"JustPastTheBound", 1, 0, 0, SHOT_LIVE, 1, 400.5f, 200.0f, 100.0f, 50.0f, 1, false},
    {"EnclosesTheBoxAcross", 1, 0, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 150.0f, 50.0f, 1, false},
    {"EnclosesTheBoxUpright", 1, 0, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 300.0f, 1, false},
    {"SecondLivePhase", 1, 0, 0, SHOT_LIVE_2, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, true},
    {"FlyingBack", 1, 0, 0, SHOT_RETURN, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"TakenOverBank", 1, 0, 0, SHOT_LIVE, 3, 200.0f, 200.0f, 50.0f, 50.0f, 1, true},
    {"OwnBank", 1, 0, 0, SHOT_LIVE, 0, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"OwnTakenOverBank", 1, 0, 0, SHOT_LIVE, 2, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"MutualShot", 1, 1, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"MutualShotBreakAll", 100, 1, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, true},
    {"StrongShotBreakAll", 100, 3, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, true},
    {"UntouchableBreakAll", 100, 0, 1, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"MoveBreaksNothing", 0, 0, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, 1, false},
    {"Mirrored", 1, 0, 0, SHOT_LIVE, 1, -200.0f, 200.0f, 50.0f, 50.0f, -1, true},
    {"MirroredFront", 1, 0, 0, SHOT_LIVE, 1, 200.0f, 200.0f, 50.0f, 50.0f, -1, false},
};

class CheckAttackBreaksShotsOverlap : public Hit_Test, public testing::WithParamInterface<Break_Case> {};

TEST_P(CheckAttackBreaksShotsOverlap, OverlappedBreakableShotsVanish)
{
    const Break_Case &c = GetParam();
    Char_Work &a = g_Char_Work[0];
    a.pos_x = 0.0f;
    a.facing = c.facing;
    Test_Box(S_ATT_1, {100, 0, 300, 400}).breaks_shots = c.breaks;
    Attack_With(0, S_ATT_1);
    Obj_Work &s = Place_Shot(c.bank, 5, c.x, c.y, c.half_w, c.half_h);
    s.clash_class = c.clash_class;
    s.untouchable = static_cast<uint8_t>(c.untouchable);
    // Must follow Place_Shot, which sets SHOT_LIVE.
    s.state = c.state;

    // The return value is 0 even when a shot is broken; the outcome shows only in the shot's
    // state.
    EXPECT_EQ(Check_Attack_Breaks_Shots(0), 0);
    EXPECT_EQ(s.state, c.vanishes ? SHOT_VANISH : c.state);
}

INSTANTIATE_TEST_SUITE_P(Shots, CheckAttackBreaksShotsOverlap, testing::ValuesIn(BREAK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Every slot of both opposing banks is examined; an opponent of id 37 keeps
// all its shots, and a fighter without an attack breaks none.
class CheckAttackBreaksShots : public Hit_Test {};

TEST_F(CheckAttackBreaksShots, EverySlotUnlessTheOpponentIsExempt)
{
    g_Char_Work[0].pos_x = 0.0f;
    Test_Box(S_ATT_1, {100, 0, 300, 400}).breaks_shots = 1;
    for (int bank : {1, 3})
        for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++)
            Place_Shot(bank, slot, 200.0f, 200.0f, 50.0f, 50.0f);
    // Counts over all banks, so a shot vanishing in the attacker's own banks would upset the
    // totals too.
    const auto count_vanished = [] {
        int n = 0;
        for (const auto &bank : g_Shot)
            for (const Obj_Work &s : bank)
                n += s.state == SHOT_VANISH;
        return n;
    };

    // The two cases that break nothing come first, because vanished shots are not placed again
    // before the final count.
    g_Char_Work[1].char_id = 37;
    Attack_With(0, S_ATT_1);
    Check_Attack_Breaks_Shots(0);
    EXPECT_EQ(count_vanished(), 0);

    // With the exemption lifted, STAND alone accounts for the second zero.
    g_Char_Work[1].char_id = COMMON_CHAR;
    Attack_With(0, STAND);
    Check_Attack_Breaks_Shots(0);
    EXPECT_EQ(count_vanished(), 0);

    Attack_With(0, S_ATT_1);
    Check_Attack_Breaks_Shots(0);
    EXPECT_EQ(count_vanished(), 2 * SHOT_SLOT_COUNT);

    EXPECT_EQ(Check_Attack_Breaks_Shots(-1), 0);
    EXPECT_EQ(Check_Attack_Breaks_Shots(2), 0);
}

// The shared BURST entry breaks every shot its joint-0 box overlaps.
TEST_F(CheckAttackBreaksShots, BurstBreaksEvenStrongShots)
{
    Char_Work &a = g_Char_Work[0];
    a.pos_x = 0.0f;
    // The box hangs on joint 0, which the fixture parks far away, so the joint has to be brought
    // to the fighter first. The BURST entry itself is the shared one that Clear_Test_Moves copied
    // in.
    Set_Joint(0, 0, 0.0f, 0.0f);
    Attack_With(0, BURST);
    Obj_Work &s = Place_Shot(1, 0, 600.0f, 600.0f, 100.0f, 100.0f);
    s.clash_class = 3;
    Check_Attack_Breaks_Shots(0);
    EXPECT_EQ(s.state, SHOT_VANISH);
}

}  // namespace
