// shots_test.cpp -- the two shot layers: the look of each kind, slot and state, their random jitter, and no ageing
#include "battle_draw_fixture.h"

namespace {

struct Shot_Case {
    const char *name;
    int kind;
    int slot;
    int state;
    float fade;
    float size;
    std::vector<std::string> draws;
    int random_draws;
};

void PrintTo(const Shot_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The shot of a case in bank 1, at (100, 200, 300), flying toward +x.
void Place_Shot(const Shot_Case &c)
{
    Obj_Work &s = g_Shot[1][static_cast<size_t>(c.slot)];
    s.kind = c.kind;
    s.state = c.state;
    s.fade = c.fade;
    s.size = c.size;
    s.dir = 1;
    s.pos_x = 100.0f, s.pos_y = 200.0f, s.pos_z = 300.0f;
}

// Every record of the table is kind 0 until a shot is made: the empty
// records are filled with a kind no layer draws.
void Clear_Shot_Kinds()
{
    for (auto &bank : g_Shot)
        for (Obj_Work &s : bank)
            s.kind = 3;
}

const std::string P = " p100,200,300";

const Shot_Case SHOTS_CASES[] = {
    {"Kind0Slot0DarkensThenAdds", 0, 0, SHOT_LIVE, 1.0f, 0.0f,
     {"m4 t66 b4 s5,5,5" + P, "m4 t66 b1 s5,5,5" + P}, 0},
    {"Kind0Slot0VanishingAtItsFade", 0, 0, SHOT_VANISH, 0.5f, 0.0f,
     {"m4 t66 b4 s2.5,2.5,2.5" + P, "m4 t66 b1 s2.5,2.5,2.5" + P}, 0},
    {"Kind0Slot1", 0, 1, SHOT_LIVE, 1.0f, 0.0f, {"m4 t76 b1 s7,7,7" + P}, 0},
    {"Kind0Slot5NotDrawn", 0, 5, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
    {"Kind0SecondLivePhaseNotDrawn", 0, 0, SHOT_LIVE_2, 1.0f, 0.0f, {}, 0},
    {"Kind1Slot0Live", 1, 0, SHOT_LIVE, 1.0f, 0.0f, {"m4 t70 b3 s5,5,5" + P}, 0},
    {"Kind1Slot0Vanishing", 1, 0, SHOT_VANISH, 0.75f, 0.0f,
     {"m4 t70 b4 s3.75,3.75,3.75" + P, "m4 t70 b1 s3.75,3.75,3.75" + P}, 0},
    {"Kind1Slot1NotInThisLayer", 1, 1, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
    {"Kind2ThrownWeapon", 2, 0, SHOT_LIVE, 0.5f, 0.0f, {"m44 t-1 b0 s2.5,2.5,2.5" + P}, 0},
    {"Kind4WeaponWhateverItsFade", 4, 3, SHOT_RETURN, 0.25f, 0.0f, {"m42 t-1 b0 s5,5,5" + P}, 0},
    {"Kind4Slot2NotInThisLayer", 4, 2, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
    {"Kind29Slot1LiveWithTwoSmallOnes", 29, 1, SHOT_LIVE, 1.0f, 0.0f,
     {"m4 t96 b4 s7,7,7" + P, "m4 t96 b1 s7,7,7" + P, "m4 t96 b4 s4,4,4 p100,320,300",
      "m4 t96 b1 s4,4,4 p100,320,300", "m4 t96 b4 s4,4,4 p100,80,300", "m4 t96 b1 s4,4,4 p100,80,300"},
     0},
    {"Kind29Slot1VanishingAlone", 29, 1, SHOT_VANISH, 1.0f, 0.0f, {"m4 t96 b4 s7,7,7" + P, "m4 t96 b1 s7,7,7" + P},
     0},
    {"KindWithoutALook", 5, 0, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
};

class DrawShots : public Battle_Draw_Test, public testing::WithParamInterface<Shot_Case> {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        Clear_Shot_Kinds();
    }
};

TEST_P(DrawShots, LooksByKindSlotAndState)
{
    const Shot_Case &c = GetParam();
    Place_Shot(c);
    Draw_Shots();
    EXPECT_EQ(Descriptions(), c.draws);
    EXPECT_EQ(Draw_Random_Draws_Since_Seed(), c.random_draws);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawShots, testing::ValuesIn(SHOTS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

const Shot_Case EFFECTS_CASES[] = {
    {"Kind1Slot0LiveInThreeLayers", 1, 0, SHOT_LIVE, 1.0f, 0.0f,
     {"m4 t70 b4 s5,5,5" + P, "m4 t70 b3 s5,5,5" + P, "m4 t70 b3 s5,5,5" + P}, 1},
    // The first layer took its step off the fade before this one draws it.
    {"Kind1Slot0Vanishing", 1, 0, SHOT_VANISH, 0.625f, 0.0f,
     {"m4 t70 b4 s2.5,2.5,2.5" + P, "m4 t70 b1 s2.5,2.5,2.5" + P}, 1},
    // Five pictures, then four glows circling at 500 (the phase is 0).
    {"Kind1Slot1LiveWithItsOrbit", 1, 1, SHOT_LIVE, 1.0f, 0.0f,
     {"m4 t70 b4 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P,
      "m4 t70 b3 s7,7,7" + P, "m4 t70 b3 s3,3,3 p100,700,800", "m4 t70 b3 s3,3,3 p100,-300,-200",
      "m4 t70 b3 s3,3,3 p600,700,300", "m4 t70 b3 s3,3,3 p-400,-300,300"},
     0},
    {"Kind1Slot1VanishingWithoutOrbit", 1, 1, SHOT_VANISH, 1.0f, 0.0f,
     {"m4 t70 b4 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P, "m4 t70 b3 s7,7,7" + P,
      "m4 t70 b3 s7,7,7" + P},
     0},
    {"Kind4Knife", 4, 1, SHOT_VANISH, 0.5f, 0.0f, {"m4 t88 b0 s0.75,0.75,0.75" + P}, 1},
    {"Kind4SlashAhead", 4, 2, SHOT_LIVE, 1.0f, 3.0f, {"m4 t67 b1 s3,3,3 p250,201,300"}, 0},
    {"Kind10NotScaledByItsFade", 10, 0, SHOT_VANISH, 0.25f, 0.0f, {"m4 t90 b3 s5,5,5" + P}, 0},
    {"Kind11Slot2LiveTwoWaves", 11, 2, SHOT_LIVE, 1.0f, 0.0f, {"m4 t43 b0 s3.5,3.5,3.5" + P, "m4 t87 b0 s3.5,3.5,3.5" + P},
     2},
    {"Kind11Slot2VanishingTheOtherWayRound", 11, 2, SHOT_VANISH, 1.0f, 0.0f,
     {"m4 t87 b0 s3.5,3.5,3.5" + P, "m4 t43 b0 s3.5,3.5,3.5" + P}, 2},
    {"Kind13BlastWideAndFlat", 13, 0, SHOT_LIVE, 1.0f, 2.0f, {"m4 t89 b0 s10,2.5,5" + P}, 0},
    {"Kind13Slots1To5NotDrawn", 13, 3, SHOT_LIVE, 1.0f, 2.0f, {}, 0},
    {"Kind13SpinningBlast", 13, 7, SHOT_VANISH, 1.0f, 4.0f, {"m4 t89 b0 s20,1.25,5" + P}, 0},
    {"Kind19Whirlwind", 19, 0, SHOT_LIVE, 0.5f, 0.0f, {"m45 t-1 b3 s5,2.5,2.5" + P}, 0},
    {"Kind19Slot2DrawsNothing", 19, 2, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
    {"Kind21RingAboutY", 21, 1, SHOT_LIVE, 1.0f, 12.5f, {"m0 t92 b1 s12.5,12.5,12.5" + P}, 0},
    {"Kind21Slot2DrawsNothing", 21, 2, SHOT_LIVE, 1.0f, 12.5f, {}, 0},
    {"Kind22Wave", 22, 0, SHOT_LIVE, 1.0f, 0.0f, {"m4 t43 b0 s2,2,2" + P}, 1},
    {"Kind23LowFlameFirst", 23, 0, SHOT_LIVE, 1.0f, 0.0f, {"m4 t94 b1 s3.5,3.5,3.5" + P}, 0},
    {"KindWithoutALook", 2, 0, SHOT_LIVE, 1.0f, 0.0f, {}, 0},
};

class DrawEffects : public Battle_Draw_Test, public testing::WithParamInterface<Shot_Case> {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        Clear_Shot_Kinds();
    }
};

TEST_P(DrawEffects, LooksByKindSlotAndState)
{
    const Shot_Case &c = GetParam();
    Place_Shot(c);
    Draw_Effects();
    EXPECT_EQ(Descriptions(), c.draws);
    EXPECT_EQ(Draw_Random_Draws_Since_Seed(), c.random_draws);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawEffects, testing::ValuesIn(EFFECTS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

using ShotLayers = Battle_Draw_Test;

// A kind-0 record that draws nothing still turns the alpha test off, and
// a weapon of kind 4 leaves clockwise culling.
TEST_F(ShotLayers, StatesLeftByTheFirstLayer)
{
    Clear_Shot_Kinds();
    g_Shot[3][19].kind = 0;
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    Draw_Shots();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(State(GFX_RS_ALPHATESTENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_ALPHAFUNC), GFX_CMP_ALWAYS);
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_NONE);

    g_Shot[3][4].kind = 4;
    g_Shot[3][4].state = SHOT_LIVE;
    g_Shot[3][19].kind = 3;
    Draw_Shots();
    EXPECT_EQ(State(GFX_RS_CULLMODE), GFX_CULL_CW);
}

// Every kind-23 record of a bank moves the bank's flicker, whatever its
// state: with two records the low flame shows on every other pair of frames.
TEST_F(ShotLayers, FlameFlickerCountsEveryRecordOfTheBank)
{
    Clear_Shot_Kinds();
    g_Shot[2][0].kind = 23;
    g_Shot[2][0].state = SHOT_LIVE;
    g_Shot[2][0].fade = 1.0f;
    g_Shot[2][5].kind = 23;   // free, but counted
    std::vector<int> pictures;
    for (int frame = 0; frame < 6; frame++) {
        seen.clear();
        Draw_Effects();
        ASSERT_EQ(seen.size(), 1u);
        pictures.push_back(seen[0].texture);
    }
    // The counter reads 1, 3, 5, 7, 0, 2 at the picture (9 wraps to 0).
    EXPECT_EQ(pictures, (std::vector<int>{94, 94, 93, 93, 94, 94}));
    EXPECT_EQ(g_Shot_Flame_Frame[2], 3);
    EXPECT_EQ(g_Shot_Flame_Frame[0], 0);
}

// The jitter of kinds 24 and 102 comes from the battle's generator in
// drawing order: each of 102's pictures takes its height before its width.
TEST_F(ShotLayers, JitterInDrawingOrder)
{
    Clear_Shot_Kinds();
    Obj_Work &pillar = g_Shot[0][0];
    pillar.kind = 24;
    pillar.state = SHOT_LIVE;
    pillar.anim = 2.0f;
    Obj_Work &fan = g_Shot[1][0];
    fan.kind = OBJ_ALT_10;
    fan.state = SHOT_LIVE;
    fan.fade = 1.0f;
    Set_Random_Seed(7);
    Draw_Effects();
    Set_Random_Seed(7);
    const float pillar_w = 2.0f + 0.05f * static_cast<float>(Draw_Random(50));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FLOAT_EQ(Row_Scale(seen[0].world, 0), pillar_w);
    EXPECT_FLOAT_EQ(Row_Scale(seen[0].world, 1), 1000.0f);
    for (int i = 1; i <= 3; i++) {
        const float sy = 3.5f + 0.1f * static_cast<float>(Draw_Random(10));
        const float sx = 4.5f + 0.1f * static_cast<float>(Draw_Random(10));
        EXPECT_NEAR(Row_Scale(seen[static_cast<size_t>(i)].world, 0), sx, 1e-5) << i;
        EXPECT_NEAR(Row_Scale(seen[static_cast<size_t>(i)].world, 1), sy, 1e-5) << i;
    }
    EXPECT_EQ(Blend_Mode_Of(seen[1].src, seen[1].dest), BLEND_DARKEN);
}

// Vanishing, growth, boxes, life counts and trails are the presentation
// tick's: after both layers every shot and trail record is as it was,
// for every kind either layer draws, in every slot.
TEST_F(ShotLayers, DrawingChangesNoShot)
{
    const int kinds[] = {0, 1, 2, 4, 10, 11, 13, 19, 21, 22, 23, 24, 29, OBJ_ALT_10};
    for (int kind : kinds) {
        seen.clear();
        for (auto &bank : g_Shot) {
            for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
                Obj_Work &s = bank[static_cast<size_t>(slot)];
                s.kind = kind;
                s.state = slot % 2 ? SHOT_VANISH : SHOT_LIVE;
                s.fade = 0.125f;
                s.size = 14.0f;
                s.anim = 3.0f;
                s.counter = 20;
                s.dir = 1;
            }
        }
        const uint64_t before = Battle_State_Checksum();
        Draw_Shots();
        Draw_Effects();
        EXPECT_FALSE(seen.empty()) << kind;
        EXPECT_EQ(Battle_State_Checksum(), before) << kind;
    }
}

}  // namespace
