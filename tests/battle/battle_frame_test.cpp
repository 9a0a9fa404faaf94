// battle_frame_test.cpp -- the battle frame's rules: damage formula, guard and hit of attacks and shots, knock-outs,
// the match end with its scene and arcade progress, push-apart, and what a round start resets
#include "tests/battle/hit_fixture.h"

#include "battle/battle_local.h"
#include "scenes/scenes.h"

#include <cmath>
#include <span>
#include <string>

namespace {

using hit_test::Attack_With;
using hit_test::Hit_Test;
using hit_test::Set_Joint;
using hit_test::Test_Move;

// ---------------------------------------------------------------------------
// Damage formula

struct Damage_Case {
    const char *name;
    int attacker;
    float base;
    // Belongs to the attacker's row, while divisor and life below belong to the defender.
    float combo_scale;
    float meter;
    float divisor;
    float life;        // of the defender, whose life_max is 1000
    // The damage returned by Get_Hit_Damage, not the life left afterwards.
    float expected;
};

// The rows fit base x combo scale x meter factor x life factor / divisor. The meter helps row 0
// when negative and row 1 when positive, by up to 40 % at 100: -50 gives row 0 a factor of 1.2,
// while +50 leaves it at 1.0. The life factor runs from 1.0 at full life down to 0.7 at none, so
// 500 of 1000 gives 0.7 + 0.3 x 0.5 = 0.85.
const Damage_Case DAMAGE_CASES[] = {
    {"Fresh", 0, 100.0f, 1.0f, 0.0f, 1.0f, 1000.0f, 100.0f},
    {"ComboScaled", 0, 100.0f, 0.5f, 0.0f, 1.0f, 1000.0f, 50.0f},
    {"MeterFavoursRow0", 0, 100.0f, 1.0f, -50.0f, 1.0f, 1000.0f, 120.0f},
    {"MeterAgainstRow0", 0, 100.0f, 1.0f, 50.0f, 1.0f, 1000.0f, 100.0f},
    {"MeterFavoursRow1", 1, 100.0f, 1.0f, 100.0f, 1.0f, 1000.0f, 140.0f},
    {"Divisor", 1, 100.0f, 1.0f, 0.0f, 2.0f, 1000.0f, 50.0f},
    {"HalfLife", 0, 100.0f, 1.0f, 0.0f, 1.0f, 500.0f, 85.0f},
    {"NoLifeLeft", 0, 100.0f, 1.0f, 0.0f, 1.0f, 0.0f, 70.0f},
};

class HitDamage : public Hit_Test, public testing::WithParamInterface<Damage_Case> {};

// Runs once per row of DAMAGE_CASES and calls the formula directly, so no collision or guard check
// takes part.
TEST_P(HitDamage, FollowsTheFormula)
{
    const Damage_Case &c = GetParam();
    Char_Work &a = g_Char_Work[static_cast<size_t>(c.attacker)];
    Char_Work &d = g_Char_Work[static_cast<size_t>(1 - c.attacker)];
    a.combo_scale = c.combo_scale;
    d.damage_divisor = c.divisor;
    d.life_max = 1000.0f;
    d.life = c.life;
    g_Balance_Meter = c.meter;
    EXPECT_NEAR(Get_Hit_Damage(c.attacker, c.base), c.expected, 0.01f);
    // The meter is global, so it goes back to neutral here. EXPECT_NEAR does not leave the test on
    // a failure, so this line is still reached.
    g_Balance_Meter = 0.0f;
}

// The lambda turns each row's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, HitDamage, testing::ValuesIn(DAMAGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Stepping 0.15 down by 0.07 would give 0.08, which is raised to the floor of 0.1. The previous
// scale is kept in combo_scale_prev, and a second step from the floor changes nothing.
TEST_F(Hit_Test, ComboScaleStopsAtItsFloor)
{
    Char_Work &a = g_Char_Work[0];
    a.combo_scale = 0.15f;
    Step_Combo_Scale(a, 0.07f);
    EXPECT_NEAR(a.combo_scale, 0.1f, 1e-6f);
    EXPECT_NEAR(a.combo_scale_prev, 0.15f, 1e-6f);
    Step_Combo_Scale(a, 0.07f);
    EXPECT_FLOAT_EQ(a.combo_scale, COMBO_SCALE_FLOOR);
}

// ---------------------------------------------------------------------------
// Attacks and shots on a fighter: guard by level, direction and stance

enum Hold : int { HOLD_NONE = 0, HOLD_BACK = 1, HOLD_DOWN = 2, HOLD_BACK_DOWN = 3, HOLD_TOWARD = 4 };

struct Strike_Case {
    const char *name;
    int level;
    // A Hold value. Back and down are bits, so HOLD_BACK_DOWN is 1 + 2 = 3; toward is a value of
    // its own.
    int hold;
    int airborne;
    int shot;              // 1: a shot strikes instead of an attack
    float damage;
    // Life lost when the strike is guarded, in place of damage.
    float guard_damage;
    // Copied to the attacker only on the attack path; Aim_Shot does not take it, so it has no
    // effect in a shot row.
    int hit_lock;
    int expected_state;
    float expected_life;   // from 1000
};

// On the ground a high strike is guarded standing, a low one crouching, a mid one in both stances
// and an unblockable one in neither. In the air, holding away guards even a low strike. The
// remaining rows pin the limits: with hit_lock set a hit of 1 costs 3 and a guarded one costs 1,
// shots cost at least 1 either way, and a negative guard damage must not give life back.
const Strike_Case STRIKE_CASES[] = {
    {"HighGuardedStanding", HIT_HIGH, HOLD_BACK, 0, 0, 100.0f, 10.0f, 0, GD, 990.0f},
    {"HighHitsCrouching", HIT_HIGH, HOLD_BACK_DOWN, 0, 0, 100.0f, 10.0f, 0, S_DAM, 900.0f},
    {"LowGuardedCrouching", HIT_LOW, HOLD_BACK_DOWN, 0, 0, 100.0f, 10.0f, 0, S_GD, 990.0f},
    {"LowHitsStanding", HIT_LOW, HOLD_BACK, 0, 0, 100.0f, 10.0f, 0, DAM, 900.0f},
    {"MidGuardedStanding", HIT_MID, HOLD_BACK, 0, 0, 100.0f, 10.0f, 0, GD, 990.0f},
    {"MidGuardedCrouching", HIT_MID, HOLD_BACK_DOWN, 0, 0, 100.0f, 10.0f, 0, S_GD, 990.0f},
    {"NothingHeld", HIT_HIGH, HOLD_NONE, 0, 0, 100.0f, 10.0f, 0, DAM, 900.0f},
    {"UnblockableThroughGuard", HIT_UNBLOCKABLE, HOLD_BACK, 0, 0, 100.0f, 10.0f, 0, DAM, 900.0f},
    {"AirGuardAway", HIT_LOW, HOLD_BACK, 1, 0, 100.0f, 10.0f, 0, J_GD, 990.0f},
    {"AirHitToward", HIT_HIGH, HOLD_TOWARD, 1, 0, 100.0f, 10.0f, 0, J_DAM, 900.0f},
    {"AutoChainAtLeastThree", HIT_HIGH, HOLD_NONE, 0, 0, 1.0f, 10.0f, 1, DAM, 997.0f},
    {"AutoChainChipIsOne", HIT_HIGH, HOLD_BACK, 0, 0, 100.0f, 10.0f, 1, GD, 999.0f},
    {"NoDamageMove", HIT_HIGH, HOLD_NONE, 0, 0, 0.0f, 10.0f, 0, DAM, 1000.0f},
    {"NegativeChipIsNone", HIT_HIGH, HOLD_BACK, 0, 0, 100.0f, -5.0f, 0, GD, 1000.0f},
    {"ShotHit", HIT_MID, HOLD_NONE, 0, 1, 100.0f, 10.0f, 0, DAM, 900.0f},
    {"ShotAtLeastOne", HIT_MID, HOLD_NONE, 0, 1, 0.2f, 10.0f, 0, DAM, 999.0f},
    {"ShotChipAtLeastOne", HIT_MID, HOLD_BACK, 0, 1, 100.0f, 0.2f, 0, GD, 999.0f},
    {"ShotUnblockable", HIT_UNBLOCKABLE, HOLD_BACK, 0, 1, 100.0f, 10.0f, 0, DAM, 900.0f},
    {"ShotAirGuard", HIT_LOW, HOLD_BACK, 1, 1, 100.0f, 10.0f, 0, J_GD, 990.0f},
};

// Joint 0 of the defender and the centre of the shot are both put at this point, so the two
// overlap and a row's result depends on the guard rules rather than on aim.
constexpr float DEFENDER_X = -200.0f;
constexpr float DEFENDER_Y = 300.0f;

// Both fighters at full life 1000 and an unscaled combo, the meter at 0.
class Strike_Test : public Hit_Test {
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the values below are the ones that stand.
        Hit_Test::SetUp();
        g_Balance_Meter = 0.0f;
        g_Hit_Stop = 0;
        // Only the first FIGHTER_ROWS rows are fighters, so the rows after them are left as they
        // are.
        for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
            cw.life = cw.life_max = cw.trail_target = 1000.0f;
            cw.combo_scale = 1.0f;
            cw.damage_divisor = 1.0f;
            // No normal has landed yet, so the first hit of a combo deals full damage and only a
            // repeat of the same normal is cut.
            cw.last_normal = -1;
        }
    }
    void TearDown() override
    {
        g_Balance_Meter = 0.0f;
        g_Hit_Stop = 0;
        Hit_Test::TearDown();
    }

    // Row 1 faces -x: back is right, toward is left.
    static void Hold_Input(int hold)
    {
        // Each of the three directions is written on every call, as 1 or 0, so nothing is left
        // over from an earlier hold.
        auto &dirs = g_Stick_Dir[1];
        dirs[STICK_RIGHT] = (hold & HOLD_BACK) ? 1 : 0;
        dirs[STICK_DOWN] = (hold & HOLD_DOWN) ? 1 : 0;
        dirs[STICK_LEFT] = hold == HOLD_TOWARD ? 1 : 0;
    }

    // Row 0's shot, flying toward +x, over the defender's joint 0.
    static void Aim_Shot(int level, float damage, float guard_damage)
    {
        Obj_Work &s = g_Shot[0][0];
        // Clears the slot first, so that fields not set below hold their defaults and not those of
        // an earlier shot.
        s = {};
        s.state = SHOT_LIVE;
        s.pos_x = DEFENDER_X;
        s.pos_y = DEFENDER_Y;
        s.half_w = s.half_h = 100.0f;
        s.dir = 1;
        s.hit_level = level;
        s.damage = damage;
        s.guard_damage = guard_damage;
        s.durability = 1.0;
        s.launch = 1.0f;
    }
};

class Strike : public Strike_Test, public testing::WithParamInterface<Strike_Case> {};

// Puts row 1 in the stance the case asks for, strikes it once through either Resolve_Shots or
// Resolve_Attacks, then checks the resulting state and the life left.
TEST_P(Strike, GuardsOrTakesTheHit)
{
    const Strike_Case &c = GetParam();
    Char_Work &a = g_Char_Work[0];
    Char_Work &d = g_Char_Work[1];
    d.pos_x = DEFENDER_X;
    Set_Joint(1, 0, DEFENDER_X, DEFENDER_Y);
    // The stance has to be set in the fighter's record as well as on the stick, because the
    // expected guard differs between standing, crouching and airborne. The airborne row stands 100
    // below its joint, at a height of 200.
    if (c.airborne) {
        d.state = JUMP;
        d.air_kind = AIR_JUMP_UP;
        d.pos_y = DEFENDER_Y - 100.0f;
    } else if (c.hold & HOLD_DOWN) {
        d.state = SIT;
        d.air_kind = AIR_CROUCH;
    }
    Hold_Input(c.hold);
    Frame_Hit_Words words = {};
    if (c.shot) {
        Aim_Shot(c.level, c.damage, c.guard_damage);
        // Published after the stance is set and before the strike is resolved, so the published
        // states match the records at the moment of the hit.
        g_Published_State = {a.state, d.state};
        Resolve_Shots(words);
    } else {
        Move_Data &m = Test_Move(S_ATT_1);
        // The window from 0 to 10 holds the 1.0 passed to Attack_With, and the wide box reaches
        // the defender, so the attack connects.
        m.hit_from = 0.0f;
        m.hit_until = 10.0f;
        m.hit_box = {0, 0, 600, 600};
        m.hit_follows_joint = 0;
        Attack_With(0, S_ATT_1, 1.0f);
        // These follow Attack_With so that the case's own numbers are the ones the resolver meets.
        a.atk_damage = c.damage;
        a.atk_guard_damage = c.guard_damage;
        a.atk_hit_level = c.level;
        a.hit_lock = c.hit_lock;
        g_Published_State = {a.state, d.state};
        Resolve_Attacks(words);
    }
    EXPECT_EQ(d.state, c.expected_state);
    EXPECT_NEAR(d.life, c.expected_life, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Rows, Strike, testing::ValuesIn(STRIKE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A combo's second hit of the same normal deals 60 %, and the scale steps down per hit.
TEST_F(Strike, RepeatedNormalInACombo)
{
    // A plain test on a parameterized fixture: it has no case, so it must not call GetParam().
    Char_Work &a = g_Char_Work[0];
    Char_Work &d = g_Char_Work[1];
    d.pos_x = DEFENDER_X;
    Set_Joint(1, 0, DEFENDER_X, DEFENDER_Y);
    Move_Data &m = Test_Move(S_ATT_1);
    m.hit_from = 0.0f;
    m.hit_until = 10.0f;
    m.hit_box = {0, 0, 600, 600};
    m.hit_follows_joint = 0;
    // Taken off the scale after each hit: 1.0 becomes 0.9 after the first and 0.8 after the
    // second.
    m.combo_step = 0.1f;
    Frame_Hit_Words words = {};
    for (int hit = 0; hit < 2; hit++) {
        // The attack is set up anew for each hit, and the states are published again because the
        // first hit has changed the defender's.
        Attack_With(0, S_ATT_1, 1.0f);
        a.atk_damage = 100.0f;
        a.atk_hit_level = HIT_HIGH;
        g_Published_State = {a.state, d.state};
        Resolve_Attacks(words);
    }
    // 100, then 100 x 0.9 scale x 0.9 low-life relief x 0.6 repeat.
    EXPECT_EQ(a.combo_hits, 2);
    // The 0.97 is the life factor at 900 of 1000: 0.7 + 0.3 x 0.9. The second hit therefore deals
    // 52.38 and leaves about 847.62.
    EXPECT_NEAR(d.life, 1000.0f - 100.0f - 100.0f * 0.9f * 0.97f * 0.6f, 0.05f);
    EXPECT_NEAR(a.combo_scale, 0.8f, 1e-5f);
}

// ---------------------------------------------------------------------------
// The turn of an airborne row against a shot: the barrier turns a row shown
// in J_DAM, J_GD or J_BG; an ordinary guard or a hit only one in J_DAM or J_GD.

enum Shot_Outcome : int { BY_BARRIER, BY_GUARD, BY_HIT };

struct Shot_Turn_Case {
    const char *name;
    int shown;              // row 1's state, published as it is
    int outcome;
    // 1 when row 1 must end up facing -x, with its yaw changed to match.
    int turned;
};

// Every outcome meets the same three states; only the barrier turns a row shown in J_BG.
const Shot_Turn_Case SHOT_TURN_CASES[] = {
    {"BarrierAirStance", J_BG, BY_BARRIER, 1},
    {"BarrierAirDamage", J_DAM, BY_BARRIER, 1},
    {"BarrierAirGuard", J_GD, BY_BARRIER, 1},
    {"GuardAirStance", J_BG, BY_GUARD, 0},
    {"GuardAirDamage", J_DAM, BY_GUARD, 1},
    {"GuardAirGuard", J_GD, BY_GUARD, 1},
    {"HitAirStance", J_BG, BY_HIT, 0},
    {"HitAirDamage", J_DAM, BY_HIT, 1},
    {"HitAirGuard", J_GD, BY_HIT, 1},
};

// GoogleTest finds this through the parameter's namespace and prints the case's name instead of
// the struct's raw bytes.
void PrintTo(const Shot_Turn_Case &c, std::ostream *os)
{
    *os << c.name;
}

class ShotTurn : public Strike_Test, public testing::WithParamInterface<Shot_Turn_Case> {};

// Row 1 airborne and facing +x, struck by row 0's shot flying toward +x.
TEST_P(ShotTurn, TurnsOnlyTheStatesItsRuleNames)
{
    const Shot_Turn_Case &c = GetParam();
    Char_Work &d = g_Char_Work[1];
    d.pos_x = DEFENDER_X;
    d.pos_y = DEFENDER_Y - 100.0f;
    d.air_kind = AIR_JUMP_UP;
    d.state = c.shown;
    // The row starts out facing the way the shot flies, so a turn shows as a change from 1 to -1.
    // The yaw starts at minus a quarter turn to match and becomes plus a quarter turn.
    d.facing = 1;
    d.yaw = d.model_yaw = -1.5707964f;
    Set_Joint(1, 0, DEFENDER_X, DEFENDER_Y);
    switch (c.outcome) {
    case BY_BARRIER:
        // A player's stance catches it in J_BG; in the other states the
        // computer's guard wish does.
        if (c.shown != J_BG) {
            g_Cpu_Control[1] = 1;
            d.guard_state = 1;
        }
        break;
    case BY_GUARD:
        d.guard_active = 1;
        g_Stick_Dir[1][STICK_RIGHT] = 1;   // away from the shot's owner
        break;
    default:
        d.guard_active = 1;
        // With an attack armed the shot hits although guard_active is set, even for a row shown in
        // J_GD.
        d.attack_armed = 1;
        break;
    }
    Aim_Shot(HIT_MID, 100.0f, 10.0f);
    g_Published_State = {g_Char_Work[0].state, d.state};
    Frame_Hit_Words words = {};
    Resolve_Shots(words);

    // Confirms that the set-up above led to the intended outcome, so that the turn checked below
    // is credited to the right rule.
    EXPECT_EQ(d.barrier_hit, c.outcome == BY_BARRIER ? 1 : 0);
    if (c.outcome == BY_GUARD) {
        EXPECT_EQ(d.state, J_GD);
    }
    if (c.outcome == BY_HIT) {
        EXPECT_EQ(d.state, J_DAM);
    }
    EXPECT_EQ(d.facing, c.turned ? -1 : 1);
    EXPECT_FLOAT_EQ(d.yaw, c.turned ? 90.0f * 0.0174533f : -1.5707964f);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShotTurn, testing::ValuesIn(SHOT_TURN_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Knock-outs and the match

struct Ko_Case {
    const char *name;
    float life0;
    float life1;
    int ko0;
    int ko1;
    // Expected both as round wins and as the last-round flag; one number serves for both because a
    // single round is judged.
    int wins0;
    int wins1;
};

// A knock-out needs life strictly below zero; exactly 0 fights on. Each fighter down gives the
// other row a win, so a double knock-out gives one to both.
const Ko_Case KO_CASES[] = {
    {"LifeZeroIsNoKo", 0.0f, 0.0f, 0, 0, 0, 0},
    {"Row1Down", 10.0f, -1.0f, 0, 1, 1, 0},
    {"Row0Down", -0.5f, 10.0f, 1, 0, 0, 1},
    {"DoubleKo", -1.0f, -1.0f, 1, 1, 1, 1},
};

class KnockOut : public Hit_Test, public testing::WithParamInterface<Ko_Case> {
protected:
    void TearDown() override
    {
        // Match wins and last-round flags outlive a test, so they are zeroed here for the next
        // one.
        g_Match_Wins[0] = g_Match_Wins[1] = 0;
        g_Won_Last_Round[0] = g_Won_Last_Round[1] = 0;
        g_Hit_Stop = 0;
        g_Ko_Timer = 0;
        Hit_Test::TearDown();
    }
};

TEST_P(KnockOut, TakesLivesBelowZero)
{
    const Ko_Case &c = GetParam();
    // With three rounds two wins are needed, so the single win given here does not yet decide the
    // match.
    g_Round_Count = 3;
    g_Ko_Timer = 0;
    g_Char_Work[0].life = c.life0;
    g_Char_Work[1].life = c.life1;
    Check_Knock_Outs();
    EXPECT_EQ(g_Char_Work[0].ko, c.ko0);
    EXPECT_EQ(g_Char_Work[1].ko, c.ko1);
    EXPECT_EQ(g_Char_Work[0].round_wins, c.wins0);
    EXPECT_EQ(g_Char_Work[1].round_wins, c.wins1);
    EXPECT_EQ(g_Won_Last_Round[0], c.wins0);
    EXPECT_EQ(g_Won_Last_Round[1], c.wins1);
    const bool any = c.ko0 || c.ko1;
    EXPECT_EQ(g_Round_Phase, any ? ROUND_KO : ROUND_FIGHT);
    // A knock-out starts the pause counter at 125; without one it stays at 0.
    EXPECT_EQ(g_Ko_Timer, any ? 125 : 0);
    if (c.ko1) {
        EXPECT_EQ(g_Char_Work[1].state, J_DAM);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, KnockOut, testing::ValuesIn(KO_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Rounds minus half of them in integer division: 5 - 2 = 3 and 3 - 1 = 2, while a single round
// needs 1.
TEST(WinsNeeded, IsRoundsMinusHalf)
{
    // There is no fixture here to restore the round count, so the test saves it and puts it back
    // itself.
    const int saved = g_Round_Count;
    const int rows[][2] = {{1, 1}, {3, 2}, {5, 3}};
    for (const auto &r : rows) {
        g_Round_Count = r[0];
        EXPECT_EQ(Get_Wins_Needed(), r[1]) << r[0] << " rounds";
    }
    g_Round_Count = saved;
}

// ---------------------------------------------------------------------------
// The match end: the next scene and the arcade progress

struct Match_End_Case {
    const char *name;
    int stage;
    int team;
    int difficulty;
    int continues;
    int cpu_wins;
    int expected_scene;
    int pass_entry;        // -1: no entry written
    int pass_value;
    // One more than stage after a win; the same stage after a loss.
    int expected_stage;
    int lost;
};

// A won stage writes a pass entry from stage 7 on, in solo play only. Stage 9 leads to the extra
// stage when the difficulty is 3 and no continue was used; a continue or difficulty 2 goes to
// SCENE_CONTINUE_END instead. Team play ends after stage 8. A win by the computer keeps the stage
// and writes no entry.
const Match_End_Case MATCH_END_CASES[] = {
    {"FirstStage", 1, 0, 1, 0, 0, SCENE_RESULT, -1, 0, 2, 0},
    {"StageSeven", 7, 0, 1, 0, 0, SCENE_RESULT, 0, 1, 8, 0},
    {"StageEight", 8, 0, 1, 0, 0, SCENE_RESULT, 1, 1, 9, 0},
    {"StageNineToExtra", 9, 0, 3, 0, 0, SCENE_PRE_BATTLE, 2, PASS_MARKER_C12, 10, 0},
    {"StageNineAfterContinue", 9, 0, 3, 1, 0, SCENE_CONTINUE_END, 2, PASS_MARKER_C12, 10, 0},
    {"StageNineEasier", 9, 0, 2, 0, 0, SCENE_CONTINUE_END, 2, PASS_MARKER_C12, 10, 0},
    {"ExtraStage", 10, 0, 3, 0, 0, SCENE_CONTINUE_END, 3, PASS_MARKER_C13, 11, 0},
    {"TeamStageEight", 8, 1, 1, 0, 0, SCENE_CONTINUE_END, -1, 0, 9, 0},
    {"TeamStageThree", 3, 1, 1, 0, 0, SCENE_RESULT, -1, 0, 4, 0},
    {"ComputerWins", 7, 0, 1, 0, 1, SCENE_RESULT, -1, 0, 7, 1},
};

class MatchEnd : public Hit_Test, public testing::WithParamInterface<Match_End_Case> {
protected:
    void SetUp() override
    {
        Hit_Test::SetUp();
        // The pass values are kept and zeroed, so that an entry written by the match end stands
        // out, and TearDown gives the old ones back.
        saved_pass = {g_Pass_Values[0], g_Pass_Values[1], g_Pass_Values[2], g_Pass_Values[3]};
        for (int i = 0; i < 4; i++)
            g_Pass_Values[i] = 0;
        g_Cpu_Control[1] = 1;
        g_Round_Count = 3;
        g_Scene = SCENE_BATTLE;
        // Finish_Round moves on only once the round is over and the knock-out pause has run out,
        // so both are set up as done.
        g_Round_Phase = ROUND_OVER;
        g_Ko_Timer = 0;
        g_Voice_Lines = 0;
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; i++)
            g_Pass_Values[i] = saved_pass[static_cast<size_t>(i)];
        g_Team_Mode = 0;
        g_Arcade_Stage = 0;
        g_Continue_Count = 0;
        g_Player_Lost = 0;
        g_Scene = SCENE_NONE;
        g_Match_Wins[0] = g_Match_Wins[1] = 0;
        // The match end sets the latches, and a latch left at 1 would carry a held button into
        // later tests.
        for (int p = 0; p < FIGHTER_ROWS; p++)
            g_Button1_Latch[p] = g_Button2_Latch[p] = g_Button3_Latch[p] = g_Button4_Latch[p] = 0;
        Hit_Test::TearDown();
    }
    std::array<int, 4> saved_pass = {};
};

TEST_P(MatchEnd, ChoosesTheSceneAndKeepsTheProgress)
{
    const Match_End_Case &c = GetParam();
    g_Arcade_Stage = c.stage;
    g_Team_Mode = c.team;
    g_Difficulty = c.difficulty;
    g_Continue_Count = c.continues;
    const int winner = c.cpu_wins ? 1 : 0;
    // Two wins out of three rounds decide the match, and an end_state of 3 marks the winner's pose
    // as finished.
    g_Char_Work[static_cast<size_t>(winner)].round_wins = 2;
    g_Char_Work[static_cast<size_t>(winner)].end_state = 3;
    g_Char_Work[static_cast<size_t>(1 - winner)].round_wins = 1;
    Finish_Round();
    EXPECT_EQ(g_Scene, c.expected_scene);
    EXPECT_EQ(g_Arcade_Stage, c.expected_stage);
    EXPECT_EQ(g_Player_Lost, c.lost);
    // All four entries are checked, so a write to the wrong one fails too. A pass_entry of -1
    // matches no index and expects four zeros.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(g_Pass_Values[i], i == c.pass_entry ? c.pass_value : 0) << "entry " << i;
    EXPECT_EQ(g_Button1_Latch[0], 1);   // a held button does not act in the next scene
    EXPECT_EQ(g_Win_Fade, 255);
}

INSTANTIATE_TEST_SUITE_P(Rows, MatchEnd, testing::ValuesIn(MATCH_END_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Both fighters down at match point: the outcome is decided once, as a loss,
// and nothing of a won stage happens.
TEST_F(MatchEnd, DoubleKoAtMatchPointIsDecidedOnce)
{
    // A win here would lead to the extra stage and write pass entry 2, so a double knock-out
    // wrongly taken as a win would show at once.
    g_Arcade_Stage = 9;
    g_Difficulty = 3;
    g_Round_Phase = ROUND_FIGHT;
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
        // One win each plus the one gained from the other's fall brings both rows to the two that
        // are needed.
        cw.round_wins = 1;
        cw.life = -1.0f;
    }
    Check_Knock_Outs();
    EXPECT_EQ(g_Match_Wins[0], 0);
    EXPECT_EQ(g_Match_Wins[1], 1);
    // The knock-out has just started the pause; clearing it lets a single Finish_Round call reach
    // the decision.
    g_Ko_Timer = 0;
    Finish_Round();
    EXPECT_EQ(g_Scene, SCENE_RESULT);
    EXPECT_EQ(g_Player_Lost, 1);
    EXPECT_EQ(g_Arcade_Stage, 9);
    EXPECT_EQ(g_Pass_Values[2], 0);
}

// Before the winner's pose ends (or is skipped) the round goes on.
TEST_F(MatchEnd, WaitsForTheRoundToBeOver)
{
    g_Arcade_Stage = 1;
    g_Char_Work[0].round_wins = 2;
    // One short of the finished pose, so the call must leave the scene alone although the match is
    // already won.
    g_Char_Work[0].end_state = 2;
    Finish_Round();
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    // Now the pose is finished but the pause is not: the call only counts the timer from 5 down to
    // 4.
    g_Ko_Timer = 5;
    g_Char_Work[0].end_state = 3;
    Finish_Round();
    EXPECT_EQ(g_Scene, SCENE_BATTLE);   // the knock-out pause still runs
    EXPECT_EQ(g_Ko_Timer, 4);
}

}  // namespace
