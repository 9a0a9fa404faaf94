// damage_test.cpp -- direct damage of a script: scaling, the combo it books and the life trail it arms
#include "tests/battle/fighter_fixture.h"

#include <ostream>
#include <string>

namespace {

using fighter_test::Fighters;

// Each row starts from the fixture's 1000 life. combo_scale is set on the attacker before the
// call, and step is what the booked hit takes off it.
struct Damage_Case {
    const char *name;
    int row;
    int amount;
    bool scaled;
    float combo_scale;
    float step;
    float life_after;
    float scale_after;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row prints its name instead of
// the struct's raw bytes.
void PrintTo(const Damage_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Damage_Case DAMAGE_CASES[] = {
    {"ScaledTruncates", 0, 55, true, 0.93f, 0.0f, 1000.0f - 51.0f, 0.93f},   // 51.15 -> 51
    {"UnscaledIgnoresTheScale", 0, 55, false, 0.93f, 0.0f, 1000.0f - 55.0f, 0.93f},
    {"FromRowOne", 1, 30, true, 1.0f, 0.0f, 1000.0f - 30.0f, 1.0f},
    {"WithAScaleStep", 0, 20, false, 1.0f, 0.07f, 1000.0f - 20.0f, 0.93f},
};

class ApplyDamage : public Fighters, public testing::WithParamInterface<Damage_Case> {};

TEST_P(ApplyDamage, HitsTheOpponentAndBooksTheCombo)
{
    const Damage_Case &c = GetParam();
    Char_Work &attacker = g_Char_Work[static_cast<size_t>(c.row)];
    // 1 - row picks the other fighter, so the same checks serve both directions.
    Char_Work &victim = g_Char_Work[static_cast<size_t>(1 - c.row)];
    attacker.combo_scale = c.combo_scale;
    victim.damage_divisor = 2.0f;   // not applied to direct damage
    const float gauge = attacker.gauge;

    Apply_Damage(c.row, c.amount, c.scaled, c.step);
    EXPECT_EQ(victim.life, c.life_after);
    EXPECT_EQ(victim.trail_target, victim.life);
    EXPECT_EQ(victim.trail_delay, g_Life_Trail_Delay);
    EXPECT_EQ(attacker.combo_hits, 1);
    // The combo books the life really lost: 55 at 0.93 gives 1000 - 949 = 51, the truncated
    // amount.
    EXPECT_EQ(attacker.combo_damage, 1000.0f - c.life_after);
    // 1.0 - 0.07 need not round to the literal 0.93f, hence the tolerance.
    EXPECT_FLOAT_EQ(attacker.combo_scale, c.scale_after);
    EXPECT_EQ(attacker.gauge, gauge);
    EXPECT_EQ(attacker.life, 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, ApplyDamage, testing::ValuesIn(DAMAGE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Lives below 0 are left to the battle frame's knock-out step.
TEST_F(ApplyDamage, LeavesTheLifeBelowZero)
{
    // More damage than life left: 10 - 25 must give -15, with ko still unset.
    g_Char_Work[1].life = 10.0f;
    Apply_Damage(0, 25, false, 0.0f);
    EXPECT_EQ(g_Char_Work[1].life, -15.0f);
    EXPECT_EQ(g_Char_Work[1].ko, 0);
}

}  // namespace
