// guard_test.cpp -- the guard decision: height x direction x ground/air for humans and the computer, the training
// dummy, the guarding stances against attacks and shots
#include "battle/hit_fixture.h"
#include "battle/battle_local.h"

#include <string>

using namespace hit_test;

namespace {

// What the struck row (row 1, at +560 facing -x: back is right) holds.
enum Hold : int {
    HOLD_NONE = 0,
    HOLD_LEFT = 1,
    HOLD_RIGHT = 2,
    HOLD_DOWN = 4,
};

constexpr int KEY_LEFT = 0x4B;
constexpr int KEY_RIGHT = 0x4D;
constexpr int KEY_DOWN = 0x50;

class Guard_Test : public Hit_Test {
protected:
    void SetUp() override
    {
        Hit_Test::SetUp();
        saved_keys[0] = g_Key_Left[1];
        saved_keys[1] = g_Key_Right[1];
        saved_keys[2] = g_Key_Down[1];
        g_Key_Left[1] = KEY_LEFT;
        g_Key_Right[1] = KEY_RIGHT;
        g_Key_Down[1] = KEY_DOWN;
    }

    void TearDown() override
    {
        g_Key_Left[1] = saved_keys[0];
        g_Key_Right[1] = saved_keys[1];
        g_Key_Down[1] = saved_keys[2];
        Hit_Test::TearDown();
    }

    // The stick's flags, or the keys with their held bit.
    static void Hold_Dirs(int hold, bool by_keys)
    {
        const struct {
            int bit, stick, key;
        } dirs[] = {{HOLD_LEFT, STICK_LEFT, KEY_LEFT}, {HOLD_RIGHT, STICK_RIGHT, KEY_RIGHT}, {HOLD_DOWN, STICK_DOWN, KEY_DOWN}};
        for (const auto &d : dirs) {
            if (!(hold & d.bit))
                continue;
            if (by_keys)
                g_Key_State[d.key] = KEY_HELD_BIT;
            else
                g_Stick_Dir[1][d.stick] = 1;
        }
    }

    // The generator's state after n draws from the fixture's seed.
    static uint32_t State_After_Draws(int n)
    {
        Set_Random_Seed(1);
        for (int i = 0; i < n; i++)
            Random(10);
        const uint32_t state = Get_Random_State();
        Set_Random_Seed(1);
        return state;
    }

    int saved_keys[3] = {};
};

// ---------------------------------------------------------------------------
// Check_Guard: row 0 attacks at -560, row 1 is struck at +560 facing -x.

enum Who : int { HUMAN, CPU };
enum Where : int { GROUND, AIR, AIR_LEVEL };   // AIR_LEVEL: airborne at the attacker's x

struct Guard_Case {
    const char *name;
    int level;
    Where where;
    int hold;
    Who who;
    int published;         // g_Published_State[1]; also the row's state unless `state` says otherwise
    int state;             // -1: as published
    int sub_state;
    int threshold;         // g_Cpu_Guard_Threshold (modulus 10)
    int extra;             // 1 attack_armed, 2 ko, 3 training mode, 4 keys instead of the stick
    bool guarded;
    int draws;
};

constexpr int ARMED = 1, KO = 2, TRAINING = 3, BY_KEYS = 4;
constexpr int NEVER = 10, ALWAYS = 0;

const Guard_Case GUARD_CASES[] = {
    // A human on the ground: back guards high and mid, down-back low and mid.
    {"HighBack", HIT_HIGH, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, NEVER, 0, true, 0},
    {"HighBackByKeys", HIT_HIGH, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, NEVER, BY_KEYS, true, 0},
    {"HighDownBack", HIT_HIGH, GROUND, HOLD_RIGHT | HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, 0, false, 0},
    {"HighNothing", HIT_HIGH, GROUND, HOLD_NONE, HUMAN, STAND, -1, 0, NEVER, 0, false, 0},
    {"HighForward", HIT_HIGH, GROUND, HOLD_LEFT, HUMAN, WALK, -1, 0, NEVER, 0, false, 0},
    {"MidBack", HIT_MID, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, NEVER, 0, true, 0},
    {"MidDownBack", HIT_MID, GROUND, HOLD_RIGHT | HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, 0, true, 0},
    {"LowBack", HIT_LOW, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, NEVER, 0, false, 0},
    {"LowDownBack", HIT_LOW, GROUND, HOLD_RIGHT | HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, 0, true, 0},
    {"LowDownBackByKeys", HIT_LOW, GROUND, HOLD_RIGHT | HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, BY_KEYS, true, 0},
    {"LowDownOnly", HIT_LOW, GROUND, HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, 0, false, 0},
    {"LowDownForward", HIT_LOW, GROUND, HOLD_LEFT | HOLD_DOWN, HUMAN, SIT, -1, 0, NEVER, 0, false, 0},
    {"UnblockableBack", HIT_UNBLOCKABLE, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, ALWAYS, 0, false, 0},
    // Already guarding: high and mid without holding, low still needs down-back.
    {"InGuardHigh", HIT_HIGH, GROUND, HOLD_NONE, HUMAN, GD, -1, 0, NEVER, 0, true, 0},
    {"InCrouchGuardMid", HIT_MID, GROUND, HOLD_NONE, HUMAN, S_GD, -1, 0, NEVER, 0, true, 0},
    {"InCrouchGuardLow", HIT_LOW, GROUND, HOLD_NONE, HUMAN, S_GD, -1, 0, NEVER, 0, false, 0},
    {"InCrouchGuardLowDownBack", HIT_LOW, GROUND, HOLD_RIGHT | HOLD_DOWN, HUMAN, S_GD, -1, 0, NEVER, 0, true, 0},
    {"BlendOutOfGuard", HIT_MID, GROUND, HOLD_NONE, HUMAN, BLEND, -1, 10, NEVER, 0, true, 0},
    {"BlendOutOfCrouchGuard", HIT_HIGH, GROUND, HOLD_NONE, HUMAN, BLEND, -1, 11, NEVER, 0, true, 0},
    {"OtherBlend", HIT_MID, GROUND, HOLD_NONE, HUMAN, BLEND, -1, 9, NEVER, 0, false, 0},
    // Published in a guard, but the state written since is what the open blend checks.
    {"OpenBlendHoldingBack", HIT_MID, GROUND, HOLD_RIGHT, HUMAN, GD, BLEND, 15, ALWAYS, 0, false, 0},
    {"ArmedHoldingBack", HIT_MID, GROUND, HOLD_RIGHT, HUMAN, STAND, -1, 0, ALWAYS, ARMED, false, 0},
    // In the air the level does not matter: away from the attacker guards.
    {"AirAway", HIT_HIGH, AIR, HOLD_RIGHT, HUMAN, JUMP, -1, 0, NEVER, 0, true, 0},
    {"AirAwayLow", HIT_LOW, AIR, HOLD_RIGHT, HUMAN, JUMP, -1, 0, NEVER, 0, true, 0},
    {"AirToward", HIT_MID, AIR, HOLD_LEFT, HUMAN, JUMP, -1, 0, NEVER, 0, false, 0},
    {"AirDownOnly", HIT_LOW, AIR, HOLD_DOWN, HUMAN, JUMP, -1, 0, NEVER, 0, false, 0},
    {"AirUnblockable", HIT_UNBLOCKABLE, AIR, HOLD_RIGHT, HUMAN, JUMP, -1, 0, ALWAYS, 0, false, 0},
    {"AirGuardState", HIT_HIGH, AIR, HOLD_NONE, HUMAN, J_GD, -1, 0, NEVER, 0, true, 0},
    {"AirBackStep", HIT_LOW, AIR, HOLD_NONE, HUMAN, BACK_DASH, -1, 0, NEVER, 0, true, 0},
    {"AirLevelLeft", HIT_HIGH, AIR_LEVEL, HOLD_LEFT, HUMAN, JUMP, -1, 0, NEVER, 0, true, 0},
    {"AirLevelRight", HIT_HIGH, AIR_LEVEL, HOLD_RIGHT, HUMAN, JUMP, -1, 0, NEVER, 0, true, 0},
    // The computer: one draw, guarded when it reaches the threshold and the row is free.
    {"CpuDrawGuards", HIT_HIGH, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, 0, true, 1},
    {"CpuInGuardStillDraws", HIT_HIGH, GROUND, HOLD_NONE, CPU, GD, -1, 0, NEVER, 0, true, 1},
    {"CpuDrawFails", HIT_HIGH, GROUND, HOLD_NONE, CPU, STAND, -1, 0, NEVER, 0, false, 1},
    {"CpuLowStanding", HIT_LOW, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, 0, true, 1},
    {"CpuKnockedOut", HIT_HIGH, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, KO, false, 1},
    {"CpuInDamage", HIT_HIGH, GROUND, HOLD_NONE, CPU, DAM, -1, 0, ALWAYS, 0, false, 1},
    {"CpuInAirDamage", HIT_HIGH, AIR, HOLD_NONE, CPU, J_DAM, -1, 0, ALWAYS, 0, false, 1},
    {"CpuDashing", HIT_HIGH, GROUND, HOLD_NONE, CPU, DASH, -1, 0, ALWAYS, 0, false, 0},
    {"CpuInAir", HIT_LOW, AIR, HOLD_NONE, CPU, JUMP, -1, 0, ALWAYS, 0, true, 1},
    {"CpuUnblockable", HIT_UNBLOCKABLE, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, 0, false, 0},
    {"CpuArmed", HIT_MID, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, ARMED, false, 0},
    // The training dummy draws too, human or not; a computer dummy draws twice.
    {"HumanDummy", HIT_HIGH, GROUND, HOLD_NONE, HUMAN, STAND, -1, 0, ALWAYS, TRAINING, true, 1},
    {"ComputerDummyDrawsTwice", HIT_HIGH, GROUND, HOLD_NONE, CPU, STAND, -1, 0, ALWAYS, TRAINING, true, 2},
    {"ComputerDummyInAir", HIT_MID, AIR, HOLD_NONE, CPU, JUMP, -1, 0, NEVER, TRAINING, false, 2},
    {"HumanOutsideTraining", HIT_HIGH, GROUND, HOLD_NONE, HUMAN, STAND, -1, 0, ALWAYS, 0, false, 0},
};

class CheckGuardTable : public Guard_Test, public testing::WithParamInterface<Guard_Case> {};

TEST_P(CheckGuardTable, GuardsByHeightDirectionAndPlace)
{
    const Guard_Case &c = GetParam();
    Char_Work &a = g_Char_Work[0];
    Char_Work &d = g_Char_Work[1];
    a.atk_hit_level = c.level;
    d.air_kind = c.where == GROUND ? (c.hold & HOLD_DOWN ? -1 : 0) : 3;
    if (c.where == AIR_LEVEL)
        d.pos_x = a.pos_x;
    g_Published_State[1] = c.published;
    d.state = c.state >= 0 ? c.state : c.published;
    d.sub_state = c.sub_state;
    d.attack_armed = c.extra == ARMED;
    d.ko = c.extra == KO;
    g_Cpu_Control[1] = c.who == CPU;
    g_Cpu_Guard_Threshold = c.threshold;
    if (c.extra == TRAINING)
        g_Game_Mode = GAME_MODE_TRAINING;
    Hold_Dirs(c.hold, c.extra == BY_KEYS);
    const uint32_t after = State_After_Draws(c.draws);

    EXPECT_EQ(Check_Guard(0), c.guarded);
    EXPECT_EQ(Get_Random_State(), after) << "draws made";
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckGuardTable, testing::ValuesIn(GUARD_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class CheckGuard : public Guard_Test {};

// The facing decides which direction is back; row 1 attacks row 0 alike.
TEST_F(CheckGuard, BackIsAwayFromTheFacing)
{
    Char_Work &d = g_Char_Work[1];
    g_Char_Work[0].atk_hit_level = HIT_HIGH;
    d.facing = 1;
    Hold_Dirs(HOLD_RIGHT, false);
    EXPECT_FALSE(Check_Guard(0));
    Release_Input();
    Hold_Dirs(HOLD_LEFT, false);
    EXPECT_TRUE(Check_Guard(0));

    // Row 0 struck by row 1: row 0 faces +x, its back is player 1's left.
    Release_Input();
    g_Char_Work[1].atk_hit_level = HIT_MID;
    g_Stick_Dir[0][STICK_LEFT] = 1;
    EXPECT_TRUE(Check_Guard(1));
    g_Stick_Dir[0][STICK_LEFT] = 0;
    g_Stick_Dir[0][STICK_RIGHT] = 1;
    EXPECT_FALSE(Check_Guard(1));
    EXPECT_FALSE(Check_Guard(2));
    EXPECT_FALSE(Check_Guard(-1));
}

// With the odds at 7 of 10 the seeded draw decides, one draw a call.
TEST_F(CheckGuard, SeededDrawDecidesTheComputersGuard)
{
    g_Char_Work[0].atk_hit_level = HIT_MID;
    g_Cpu_Control[1] = 1;
    g_Cpu_Guard_Threshold = 7;
    int guarded = 0;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        Set_Random_Seed(seed);
        const bool expected = Random(10) >= 7;
        Set_Random_Seed(seed);
        ASSERT_EQ(Check_Guard(0), expected) << "seed " << seed;
        guarded += expected;
    }
    EXPECT_GT(guarded, 0);
    EXPECT_LT(guarded, 40);
}

// ---------------------------------------------------------------------------
// Stances: Is_Guarding_Attack and Is_Guarding_Shot answer alike for one level.

struct Stance_Case {
    const char *name;
    Who who;
    int state;
    int level;
    int guard_active;
    int guard_state;
    int jump_start_timer;
    int caught;
};

const Stance_Case STANCE_CASES[] = {
    {"StandingStanceHigh", HUMAN, ST_BG, HIT_HIGH, 0, 0, 0, 1},
    {"StandingStanceMid", HUMAN, ST_BG, HIT_MID, 0, 0, 0, 1},
    {"StandingStanceLow", HUMAN, ST_BG, HIT_LOW, 0, 0, 0, 0},
    {"CrouchingStanceLow", HUMAN, D_BG, HIT_LOW, 0, 0, 0, 1},
    {"CrouchingStanceMid", HUMAN, D_BG, HIT_MID, 0, 0, 0, 1},
    {"CrouchingStanceHigh", HUMAN, D_BG, HIT_HIGH, 0, 0, 0, 0},
    {"AirStanceLow", HUMAN, J_BG, HIT_LOW, 0, 0, 0, 1},
    {"AirStanceUnblockable", HUMAN, J_BG, HIT_UNBLOCKABLE, 0, 0, 0, 1},
    {"StandingStanceUnblockable", HUMAN, ST_BG, HIT_UNBLOCKABLE, 0, 0, 0, 0},
    {"StanceWhileGuardIsUp", HUMAN, ST_BG, HIT_HIGH, 1, 0, 0, 0},
    {"HumanAfterAJumpStart", HUMAN, J_BG, HIT_HIGH, 0, 0, 3, 1},
    {"HumanWishDoesNotCount", HUMAN, STAND, HIT_HIGH, 0, 1, 0, 0},
    {"ComputerWish", CPU, STAND, HIT_HIGH, 1, 1, 0, 1},
    {"ComputerWishUnblockable", CPU, STAND, HIT_UNBLOCKABLE, 0, 1, 0, 1},
    {"ComputerStanceWithoutWish", CPU, ST_BG, HIT_HIGH, 0, 0, 0, 0},
    {"ComputerAfterAJumpStart", CPU, STAND, HIT_HIGH, 0, 1, 1, 0},
    {"ComputerBackStep", CPU, BACK_DASH, HIT_MID, 0, 1, 0, 0},
};

class GuardingStance : public Guard_Test, public testing::WithParamInterface<Stance_Case> {};

TEST_P(GuardingStance, CatchesWhatTheStanceCovers)
{
    const Stance_Case &c = GetParam();
    Char_Work &d = g_Char_Work[1];
    g_Cpu_Control[1] = c.who == CPU;
    d.state = c.state;
    d.guard_active = c.guard_active;
    d.guard_state = c.guard_state;
    d.jump_start_timer = c.jump_start_timer;
    g_Char_Work[0].atk_hit_level = c.level;
    Obj_Work &s = g_Shot[2][9];
    s.state = SHOT_LIVE;
    s.hit_level = c.level;

    EXPECT_EQ(Is_Guarding_Attack(0, 1), c.caught);
    EXPECT_EQ(Is_Guarding_Shot(2, 1, 9), c.caught);
}

INSTANTIATE_TEST_SUITE_P(Stances, GuardingStance, testing::ValuesIn(STANCE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class IsGuardingShot : public Guard_Test {};

// Rows, banks and slots outside the tables catch nothing.
TEST_F(IsGuardingShot, OnlyRowsAndShotsInTheTables)
{
    Char_Work &d = g_Char_Work[1];
    d.state = J_BG;
    g_Shot[0][0].hit_level = HIT_HIGH;
    EXPECT_EQ(Is_Guarding_Shot(0, 1, 0), 1);
    EXPECT_EQ(Is_Guarding_Shot(0, 1, 20), 0);
    EXPECT_EQ(Is_Guarding_Shot(4, 1, 0), 0);
    EXPECT_EQ(Is_Guarding_Shot(0, 2, 0), 0);
    EXPECT_EQ(Is_Guarding_Shot(0, -1, 0), 0);
    EXPECT_EQ(Is_Guarding_Attack(0, 2), 0);
    EXPECT_EQ(Is_Guarding_Attack(-1, 1), 0);
}

}  // namespace
