// fighter_look_test.cpp -- the fighter record the loaders are handed for a model slot
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "battle/battle_fixture.h"
#include "battle/battle_records.h"

namespace {

class FighterLook : public testing::Test {
protected:
    void SetUp() override
    {
        battle_test::Clear_Battle_State();
        // Every row distinct, so that a look taken from the wrong row shows.
        for (int r = 0; r < CHAR_WORK_ROWS; r++) {
            g_Char_Work[r].char_id = 10 + r;
            g_Char_Work[r].costume = r;
            g_Char_Work[r].costume_state = r % 3;
        }
    }
    void TearDown() override { battle_test::Clear_Battle_State(); }
};

// A second body's slot (2, 3) reads its own row but hides parts by its first body's costume.
TEST_F(FighterLook, ASlotReadsItsRowAndItsFirstBodysCostume)
{
    for (int slot = 0; slot < MODEL_SLOT_MAX; slot++) {
        Fighter_Look look{-9, -9, -9, -9};
        ASSERT_TRUE(Get_Fighter_Look(slot, &look)) << slot;
        EXPECT_EQ(look.char_id, 10 + slot) << slot;
        EXPECT_EQ(look.costume, slot) << slot;
        EXPECT_EQ(look.costume_state, slot % 3) << slot;
        EXPECT_EQ(look.body_costume, slot % 2) << slot;
    }
}

TEST_F(FighterLook, SlotsPastTheModelSlotsHaveNoLook)
{
    for (int slot : {-1, static_cast<int>(MODEL_SLOT_MAX), CHAR_WORK_ROWS, STAGE_READ_SLOT, MOB_READ_SLOT}) {
        Fighter_Look look{-9, -9, -9, -9};
        EXPECT_FALSE(Get_Fighter_Look(slot, &look)) << slot;
        EXPECT_EQ(look.char_id, -9) << slot;
    }
    EXPECT_FALSE(Get_Fighter_Look(0, nullptr));
}

}  // namespace
