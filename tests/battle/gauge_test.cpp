// gauge_test.cpp -- the super gauge cap, the combo record with its scale floor, and the hit-stop that keeps the larger
#include "tests/battle/fighter_fixture.h"
#include "battle/battle_local.h"

#include <climits>
#include <string>

namespace {

using AddGauge = fighter_test::Fighters;
using CountCombo = fighter_test::Fighters;
using RaiseHitStop = fighter_test::Fighters;

TEST_F(AddGauge, CapsAtFullButHasNoFloor)
{
    // The sum is cut only at the top: 95 + 10 = 105 becomes 100, while 10 - 30 stays at -20.
    const struct {
        float before, amount, after;
    } cases[] = {{95, 10, 100}, {50, 10, 60}, {100, 0.5f, 100}, {100, -30, 70}, {10, -30, -20}, {99.5f, 0.5f, 100}};
    for (const auto &c : cases) {
        g_Char_Work[0].gauge = c.before;
        Add_Gauge(0, c.amount);
        EXPECT_EQ(g_Char_Work[0].gauge, c.after) << c.before << " + " << c.amount;
    }
    // Rows outside the table must be ignored; INT_MIN catches a check that tests only the upper
    // bound.
    for (int row : {-1, CHAR_WORK_ROWS, INT_MIN})
        Add_Gauge(row, 10.0f);
    EXPECT_EQ(g_Char_Work[1].gauge, 0.0f);
}

TEST_F(CountCombo, ShowsFromTheSecondHit)
{
    Char_Work &cw = g_Char_Work[0];
    cw.combo_hits_shown = 7;            // left over from the last combo on the HUD
    cw.combo_damage_shown = 70.0f;
    cw.combo_damage = 99.0f;            // a finished combo's sum is not carried over
    // The first hit restarts the sum at 30 instead of adding to the 99 left there.
    Count_Combo(0, 30.0f, 0.07f);
    EXPECT_EQ(cw.combo_hits, 1);
    EXPECT_EQ(cw.combo_hits_shown, 7);
    EXPECT_EQ(cw.combo_show, 0);
    EXPECT_EQ(cw.combo_damage, 30.0f);
    EXPECT_EQ(cw.combo_damage_shown, 70.0f);   // the HUD keeps the old combo's figures
    EXPECT_EQ(cw.combo_damage_max, 30.0f);

    // A display timer already running must go back to 0 when the second hit refreshes the figures.
    cw.combo_show_timer = 40;
    Count_Combo(0, 20.0f, 0.07f);
    EXPECT_EQ(cw.combo_hits, 2);
    EXPECT_EQ(cw.combo_hits_shown, 2);
    EXPECT_EQ(cw.combo_show, 1);
    EXPECT_EQ(cw.combo_show_timer, 0);
    EXPECT_EQ(cw.combo_damage, 50.0f);
    EXPECT_EQ(cw.combo_damage_shown, 50.0f);
    EXPECT_EQ(cw.combo_damage_max, 50.0f);
}

TEST_F(CountCombo, ScaleStopsAtItsFloor)
{
    Char_Work &cw = g_Char_Work[0];
    for (int hit = 1; hit <= 11; hit++)
        Count_Combo(0, 5.0f, 0.07f);
    // Eleven steps give 1.0 - 11 x 0.07 = 0.23, and the previous scale is one step behind at 0.30.
    // Repeated subtraction gathers rounding error, so both use a tolerance.
    EXPECT_NEAR(cw.combo_scale, 0.23f, 1e-5f);
    EXPECT_NEAR(cw.combo_scale_prev, 0.30f, 1e-5f);
    for (int hit = 12; hit <= 16; hit++)
        Count_Combo(0, 5.0f, 0.07f);
    // Hit 12 reaches 0.16 and hit 13 would reach 0.09, so the floor of 0.1 takes over. It is the
    // floor value itself, so the comparison can be exact.
    EXPECT_EQ(cw.combo_scale, 0.1f);
    EXPECT_EQ(cw.combo_hits, 16);
    // A throw books its hit without lowering the scale.
    cw.combo_scale = 0.5f;
    Count_Combo(0, 40.0f, 0.0f);
    EXPECT_EQ(cw.combo_scale, 0.5f);
    EXPECT_EQ(cw.combo_scale_prev, 0.5f);
}

TEST_F(CountCombo, KeepsTheLargestDamage)
{
    Char_Work &cw = g_Char_Work[1];
    // An earlier best of 120 must outlast the sums 50 and 100, and give way only at 150.
    cw.combo_damage_max = 120.0f;
    Count_Combo(1, 50.0f, 0.1f);
    Count_Combo(1, 50.0f, 0.1f);
    EXPECT_EQ(cw.combo_damage_max, 120.0f);
    Count_Combo(1, 50.0f, 0.1f);
    EXPECT_EQ(cw.combo_damage_max, 150.0f);
    EXPECT_EQ(g_Char_Work[0].combo_hits, 0);
    // Nothing is checked after these calls; they only have to return without touching memory
    // outside the table.
    for (int row : {-1, CHAR_WORK_ROWS, INT_MAX})
        Count_Combo(row, 10.0f, 0.1f);
}

TEST_F(RaiseHitStop, KeepsTheLarger)
{
    // Milliseconds become frames by whole division by 16: 15 gives 0, 100 gives 6, 300 gives 18
    // and 800 gives 50. A negative time never lowers a running stop.
    const struct {
        int before, ms, after;
    } cases[] = {{10, 100, 10}, {3, 100, 6}, {0, 15, 0}, {0, 300, 18}, {6, 100, 6}, {0, 800, 50}, {4, -100, 4}};
    for (const auto &c : cases) {
        g_Hit_Stop = c.before;
        Raise_Hit_Stop(c.ms);
        EXPECT_EQ(g_Hit_Stop, c.after) << c.before << " then " << c.ms << " ms";
    }
}

}  // namespace
