// char_special_test.cpp -- the special states of fighters whose characters have no script yet stand still
#include "tests/battle/fighter_fixture.h"

#include <string>

namespace {

using fighter_test::Fighters;

class UpdateCharSpecial : public Fighters {};

// Whatever the character id (with or without its alternate form, inside
// the roster or not), a special state without a script keeps its state and
// its clock, and the rest of the row is left alone.
TEST_F(UpdateCharSpecial, StateWithoutAScriptStandsStill)
{
    const struct {
        int char_id;
        int alt_form;
        int state;
    } cases[] = {{0, 0, SP_1}, {4, 1, SP_3}, {19, 1, O_D_1}, {15, 0, SP_2}, {29, 0, WIN_0},
                 {-1, 0, SP_1}, {30, 0, SP_1}, {1000, 1, SP_20}};
    for (const auto &c : cases) {
        fighter_test::Reset_Fighters();
        Char_Work &cw = g_Char_Work[0];
        cw.char_id = c.char_id;
        cw.alt_form = c.alt_form;
        cw.state = c.state;
        cw.clock = 1.5f;
        cw.clock_speed = 0.1f;
        cw.phase = 1;
        cw.attack_state = 1;
        for (int frame = 0; frame < 3; frame++) {
            EXPECT_EQ(Update_Char_Action(0), 1);
            Update_Char_Special(c.char_id, 0);
        }
        EXPECT_EQ(cw.state, c.state) << c.char_id;
        EXPECT_EQ(cw.clock, 1.5f) << c.char_id;
        EXPECT_EQ(cw.clock_speed, 0.1f) << c.char_id;
        EXPECT_EQ(cw.phase, 1) << c.char_id;
        EXPECT_EQ(cw.attack_state, 1) << c.char_id;
        EXPECT_EQ(cw.attack_action, c.state) << c.char_id;
    }
}

TEST_F(UpdateCharSpecial, RowOutsideTheTableIsIgnored)
{
    Update_Char_Special(0, -1);
    Update_Char_Special(4, CHAR_WORK_ROWS);
    EXPECT_EQ(Update_Char_Action(-1), 1);
    EXPECT_EQ(Update_Char_Action(FIGHTER_ROWS), 1);
}

}  // namespace
