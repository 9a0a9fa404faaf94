// shots_test.cpp -- the per-frame shot rules: movement, expiry, satellites, scattered explosions, taken-over shots
#include "anim/anim.h"
#include "battle/battle_fixture.h"

#include <cmath>
#include <string>

using namespace battle_test;

namespace {

constexpr float NO_CHECK = -12345.0f;
constexpr float EPS = 0.01f;

// One shot in one slot, moved for some frames with the camera at x 0.
struct Shot_Case {
    const char *name;
    int bank = 0;
    int slot = 0;
    int kind = 0;
    int state = SHOT_LIVE;
    int straight = 0;
    int dir = 1;
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
    float angle = 0.0f;
    float spin = 0.0f;
    int timer = 0;
    int counter = 0;
    float anim = 0.0f;
    float size = 0.0f;
    int frames = 1;
    float x_after = 0.0f;
    float y_after = 0.0f;
    int state_after = SHOT_LIVE;
    float size_after = NO_CHECK;
    float half_w_after = NO_CHECK;
    float anim_after = NO_CHECK;
};

const Shot_Case SHOT_CASES[] = {
    // Straight movers leave on the side they fly toward, and only while live.
    {.name = "StraightLeavesOnItsSide", .kind = 50, .straight = 1, .x = 1850, .speed = 100, .frames = 2,
     .x_after = 2050, .state_after = SHOT_FREE},
    {.name = "StraightBackwardsStays", .kind = 50, .straight = 1, .dir = -1, .x = 1950, .speed = -100, .frames = 2,
     .x_after = 2150},
    {.name = "StraightOnlyWhileLive", .kind = 50, .state = SHOT_VANISH, .straight = 1, .speed = 100,
     .state_after = SHOT_VANISH},
    // Kind 4 in slots 0 and 1 flies along its angle and leaves on either side.
    {.name = "WeaponLeavesBehindItsDir", .slot = 0, .kind = 4, .x = -1950, .speed = 100, .angle = 180,
     .x_after = -2050, .state_after = SHOT_FREE},
    {.name = "WeaponClimbs", .slot = 1, .kind = 4, .y = 100, .speed = 50, .angle = 90, .frames = 2, .y_after = 200},
    {.name = "WeaponSlot2Stays", .slot = 2, .kind = 4, .speed = 50},
    // Kind 10 in slot 0 moves in any state but free.
    {.name = "WaveMovesWhileVanishing", .kind = 10, .state = SHOT_VANISH, .dir = -1, .speed = 50, .frames = 3,
     .x_after = -150, .state_after = SHOT_VANISH},
    {.name = "WaveSlot1Stays", .slot = 1, .kind = 10, .speed = 50},
    {.name = "RisingShot", .slot = 1, .kind = 11, .dir = -1, .speed = 40, .frames = 2, .x_after = -80, .y_after = 40},
    {.name = "TimedShotHolds", .slot = 1, .kind = 12, .state = SHOT_VANISH, .timer = 2, .frames = 2,
     .state_after = SHOT_VANISH},
    {.name = "TimedShotEndsBelowZero", .slot = 1, .kind = 12, .state = SHOT_VANISH, .timer = 2, .frames = 3,
     .state_after = SHOT_FREE},
    {.name = "ArcVanishesOnTime", .kind = 19, .y = 500, .speed = 10, .spin = 90, .timer = 3, .frames = 3,
     .y_after = 530, .state_after = SHOT_VANISH},
    {.name = "ArcLandsFree", .slot = 1, .kind = 19, .y = 80, .speed = 50, .spin = -90, .timer = 10, .frames = 2,
     .y_after = 0, .state_after = SHOT_FREE},
    {.name = "BlastBoxFollowsSize", .slot = 3, .kind = 21, .size = 2, .frames = 2, .size_after = 4,
     .half_w_after = 300},
    {.name = "BlastSlot1Stays", .slot = 1, .kind = 21, .size = 2, .size_after = 2, .half_w_after = 0},
    {.name = "FlameVanishes", .kind = 23, .timer = 1, .frames = 2, .state_after = SHOT_VANISH},
    {.name = "PillarEndsAtThree", .kind = 24, .state = SHOT_VANISH, .anim = 2.8f, .frames = 2,
     .state_after = SHOT_FREE},
    {.name = "PulseWraps", .slot = 1, .kind = 1, .anim = 1.5f, .anim_after = 0},
    // Kind 29: climbs to 1350, sinks to 100, slows and counts down once stopped.
    {.name = "SwoopClimbCapped", .kind = 29, .y = 1300, .speed = 100, .counter = 5, .x_after = 100,
     .y_after = 1350},
    {.name = "SwoopSinkFloored", .kind = 29, .y = 150, .speed = 100, .spin = 2, .counter = 5, .x_after = 100,
     .y_after = 100},
    {.name = "SwoopStopsAndVanishes", .kind = 29, .y = 500, .speed = 5.5f, .spin = 1, .x_after = 5.5f,
     .y_after = 500, .state_after = SHOT_VANISH},
    {.name = "SwoopLeavesScreen", .kind = 29, .dir = -1, .x = -1950, .speed = 100, .spin = 1, .counter = 5,
     .x_after = -2050, .state_after = SHOT_FREE},
    {.name = "SwoopRecord1Stays", .slot = 1, .kind = 29, .speed = 100},
    {.name = "TakenOverSwoopMoves", .bank = 3, .kind = 29, .dir = -1, .speed = 100, .spin = 1, .counter = 5,
     .x_after = -100},
};

class UpdateShotsRules : public Battle_Test, public testing::WithParamInterface<Shot_Case> {};

TEST_P(UpdateShotsRules, MovesAndExpires)
{
    const Shot_Case &c = GetParam();
    Obj_Work &s = g_Shot[c.bank][c.slot];
    s.kind = c.kind;
    s.state = c.state;
    s.straight = c.straight;
    s.dir = c.dir;
    s.pos_x = c.x;
    s.pos_y = c.y;
    s.speed = c.speed;
    s.angle = c.angle;
    s.spin = c.spin;
    s.timer = c.timer;
    s.counter = c.counter;
    s.anim = c.anim;
    s.size = c.size;
    for (int i = 0; i < c.frames; i++)
        Update_Shots();
    EXPECT_NEAR(s.pos_x, c.x_after, EPS);
    EXPECT_NEAR(s.pos_y, c.y_after, EPS);
    EXPECT_EQ(s.state, c.state_after);
    if (c.size_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.size, c.size_after);
    }
    if (c.half_w_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.half_w, c.half_w_after);
    }
    if (c.anim_after != NO_CHECK) {
        EXPECT_FLOAT_EQ(s.anim, c.anim_after);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UpdateShotsRules, testing::ValuesIn(SHOT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class UpdateShots : public Battle_Test {};

// The field rides above its owner and has a box on one frame in five; a
// point of durability wears off every 31 frames. In bank 2 it follows
// row 0, never row 2.
TEST_F(UpdateShots, StrikingFieldFollowsOwnerAndPulses)
{
    Char_Work &owner = g_Char_Work[0];
    owner.pos_x = -300.0f;
    owner.pos_y = 40.0f;
    owner.pos_z = 7.0f;
    Obj_Work &s = g_Shot[2][1];
    s.kind = 0;
    s.state = SHOT_LIVE;
    s.durability = 2.0;
    s.dir = -1;

    std::vector<float> boxes;
    for (int i = 0; i < 10; i++) {
        Update_Shots();
        boxes.push_back(s.half_w);
    }
    EXPECT_EQ(boxes, (std::vector<float>{600, 0, 0, 0, 0, 600, 0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(s.pos_x, -300.0f);
    EXPECT_FLOAT_EQ(s.pos_y, 590.0f);
    EXPECT_FLOAT_EQ(s.pos_z, 7.0f);
    EXPECT_EQ(s.dir, 1);

    for (int frame = 11; frame <= 32; frame++)
        Update_Shots();
    EXPECT_EQ(s.state, SHOT_LIVE);
    EXPECT_DOUBLE_EQ(s.durability, 1.0);
    Update_Shots();
    EXPECT_EQ(s.state, SHOT_VANISH);
}

struct Satellite_Case {
    const char *name;
    int bank;
    int stock;
    bool first_fired;
    bool second_fired;
    int stock_after;
    float first_angle;
};

// A satellite flies 3 frames, fires, hovers 5, fires again and returns to
// the owner's joint 0. Banks 2 and 3 spend and return to their owner's row.
const Satellite_Case SATELLITE_CASES[] = {
    {"NoStock", 0, 0, false, false, 0, 0.0f},
    {"OneLeft", 0, 1, true, false, 0, -50.0f},
    {"Plenty", 0, 5, true, true, 3, -50.0f},
    {"TakenOverByRow0", 2, 1, true, false, 0, -50.0f},
    {"TakenOverByRow1", 3, 2, true, true, 0, 230.0f},
};

class UpdateShotsSatellite : public Battle_Test, public testing::WithParamInterface<Satellite_Case> {};

TEST_P(UpdateShotsSatellite, FiresFromStockAndReturns)
{
    const Satellite_Case &c = GetParam();
    const int owner = c.bank % 2;
    Char_Work &row = g_Char_Work[owner];
    row.shot_stock = c.stock;
    row.special_lock = 1;
    Obj_Work &sat = g_Shot[c.bank][3];
    sat.kind = 4;
    sat.state = SHOT_LIVE;
    sat.pos_y = 500.0f;
    sat.speed = 3.0f;
    sat.angle = 0.0f;

    for (int i = 0; i < 3; i++)
        Update_Shots();
    EXPECT_EQ(sat.state, SHOT_LIVE_2);
    EXPECT_EQ(sat.timer, 4);
    const Obj_Work &first = g_Shot[c.bank][0];
    EXPECT_EQ(first.state == SHOT_LIVE, c.first_fired);
    if (c.first_fired) {
        EXPECT_FLOAT_EQ(first.angle, c.first_angle);
        EXPECT_EQ(first.kind, 4);
        EXPECT_EQ(first.dir, row.facing);
        EXPECT_FLOAT_EQ(first.pos_x, 6.0f);
    }

    for (int i = 0; i < 5; i++)
        Update_Shots();
    EXPECT_EQ(sat.state, SHOT_RETURN);
    EXPECT_EQ(g_Shot[c.bank][1].state == SHOT_LIVE, c.second_fired);
    EXPECT_EQ(row.shot_stock, c.stock_after);

    int frames = 0;
    while (sat.state == SHOT_RETURN && frames < 100) {
        Update_Shots();
        frames++;
    }
    EXPECT_EQ(sat.state, SHOT_FREE);
    EXPECT_LT(frames, 20);   // 40 units a frame over about 570 units
    EXPECT_EQ(row.special_lock, 0);
    EXPECT_EQ(g_Char_Work[2].shot_stock, 500);
    EXPECT_EQ(g_Char_Work[3].shot_stock, 500);
}

INSTANTIATE_TEST_SUITE_P(Stock, UpdateShotsSatellite, testing::ValuesIn(SATELLITE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A fading sphere in slot 1 drops one explosion a frame into slots 6 to 19
// around the opponent's joint 0 and goes on the frame the next slot would
// be 20.
TEST_F(UpdateShots, SphereScattersIntoSlots6To19)
{
    g_Char_Work[1].obj_id = 13;
    Obj_Work &sphere = g_Shot[1][1];
    sphere.kind = 13;
    sphere.state = SHOT_VANISH;
    sphere.timer = 1;

    for (int n = 6; n < SHOT_SLOT_COUNT; n++) {
        Update_Shots();
        const Obj_Work &e = g_Shot[1][n];
        ASSERT_EQ(e.state, SHOT_LIVE) << "slot " << n;
        EXPECT_EQ(e.kind, 13);
        EXPECT_EQ(e.straight, 1);
        EXPECT_EQ(e.launcher, 1);
        EXPECT_LE(std::fabs(e.pos_x - -560.0f), 200.0f);
        EXPECT_LE(std::fabs(e.pos_y - 500.0f), 200.0f);
        EXPECT_EQ(sphere.state, SHOT_VANISH);
        if (n + 1 < SHOT_SLOT_COUNT) {
            EXPECT_EQ(g_Shot[1][n + 1].state, SHOT_FREE);
        }
    }
    Update_Shots();
    EXPECT_EQ(sphere.state, SHOT_FREE);
    for (int n = 2; n < 6; n++)
        EXPECT_EQ(g_Shot[1][n].state, SHOT_FREE);
}

// A counter that points before the bank ends the sphere; slot -1 of bank 1
// would be slot 19 of bank 0 in memory, which stays free.
TEST_F(UpdateShots, SphereWithSlotBeforeBankEnds)
{
    Obj_Work &sphere = g_Shot[1][1];
    sphere.kind = 13;
    sphere.state = SHOT_VANISH;
    sphere.timer = 1;
    sphere.counter = -7;

    Update_Shots();
    EXPECT_EQ(sphere.state, SHOT_FREE);
    EXPECT_EQ(g_Shot[0][19].state, SHOT_FREE);
    EXPECT_EQ(g_Shot[1][0].state, SHOT_FREE);
}

TEST_F(UpdateShots, GetShotRefusesOutsideTheTable)
{
    EXPECT_EQ(Get_Shot(3, 19), &g_Shot[3][19]);
    EXPECT_EQ(Get_Shot(4, 0), nullptr);
    EXPECT_EQ(Get_Shot(-1, 0), nullptr);
    EXPECT_EQ(Get_Shot(0, 20), nullptr);
    EXPECT_EQ(Get_Shot(0, -1), nullptr);
}

}  // namespace

namespace {

// The weapon is held (and drawn) again only once none of its thrown
// weapons is still away: one back in the hand with another still out
// keeps the lock.
class UpdateShotsSatelliteLock : public Battle_Test {};

TEST_F(UpdateShotsSatelliteLock, HeldAgainOnlyWhenAllAreBack)
{
    Char_Work &row = g_Char_Work[0];
    row.special_lock = 1;
    row.shot_stock = 0;
    g_Char_Bone_Matrix[0][0]._41 = 0.0f;
    g_Char_Bone_Matrix[0][0]._42 = 0.0f;
    Obj_Work &near = g_Shot[0][3];
    Obj_Work &far = g_Shot[0][5];
    for (Obj_Work *w : {&near, &far}) {
        w->kind = 4;
        w->state = SHOT_RETURN;
    }
    near.pos_x = 50.0f;
    far.pos_x = 3000.0f;
    Update_Shots();
    EXPECT_EQ(near.state, SHOT_FREE);
    EXPECT_EQ(far.state, SHOT_RETURN);
    EXPECT_EQ(row.special_lock, 1);
    for (int frame = 0; frame < 200 && far.state == SHOT_RETURN; frame++)
        Update_Shots();
    EXPECT_EQ(far.state, SHOT_FREE);
    EXPECT_EQ(row.special_lock, 0);
}

}  // namespace
