// backdrop_test.cpp -- the stage backdrop: the sky of each stage type and round, the second layer, the fills
#include "battle_draw_fixture.h"

#include <algorithm>

namespace {

struct Backdrop_Case {
    const char *name;
    int stage_type;
    int round_index;
    int pass;
    int hit_react_row;   // -1 none
    int backdrop_row;    // -1 none
    bool sphere;
    std::vector<std::string> draws;   // " lit" marks the skies drawn with the lit sky material
    bool depth_cleared;
};

void PrintTo(const Backdrop_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Backdrop_Case BACKDROP_CASES[] = {
    {"Stage0Sky", 0, 0, BACKDROP_MAIN, -1, -1, false, {"m51 t-1 b0 s14,12,12 p0,0,0"}, false},
    {"Stage0SecondLayer", 0, 0, BACKDROP_SECOND, -1, -1, false, {"m52 t-1 b3 s14,12,12 p0,0,0"}, false},
    {"Stage1HasNoSecondLayer", 1, 0, BACKDROP_SECOND, -1, -1, false, {}, false},
    {"Stage2FirstRound", 2, 0, BACKDROP_MAIN, -1, -1, false, {"m51 t-1 b0 s14,12,12 p0,0,0"}, false},
    {"Stage2LitInRoundIndex1", 2, 1, BACKDROP_MAIN, -1, -1, false, {"m51 t-1 b0 s14,12,12 p0,0,0 lit"}, false},
    {"Stage2PictureInRoundIndex2", 2, 2, BACKDROP_MAIN, -1, -1, false, {"m51 t97 b0 s14,12,12 p0,0,0 lit"}, false},
    {"Stage2PlainAfterwards", 2, 3, BACKDROP_MAIN, -1, -1, false, {"m51 t-1 b0 s14,12,12 p0,0,0"}, false},
    {"Stage3", 3, 0, BACKDROP_MAIN, -1, -1, false, {"m51 t98 b0 s14,14,12 p0,-5000,0 lit"}, false},
    {"Stage4", 4, 0, BACKDROP_MAIN, -1, -1, false, {"m51 t-1 b0 s50,50,50 p0,-20000,0 lit"}, false},
    {"Stage5HasNoSky", 5, 0, BACKDROP_MAIN, -1, -1, false, {}, false},
    // While a fighter is in hit_react the screen takes the sheet's corner
    // colour and nothing drawn so far may hide the stage and fighters.
    {"HitReactFill", 0, 0, BACKDROP_MAIN, 1, -1, false, {"sprite t22 b0"}, true},
    {"HitReactKeepsTheSecondLayer", 0, 0, BACKDROP_SECOND, 1, -1, false, {"m52 t-1 b3 s14,12,12 p0,0,0"}, false},
    {"SphereFill", 0, 0, BACKDROP_MAIN, -1, -1, true, {"sprite t22 b0"}, true},
    {"KnockOutPicture", 0, 0, BACKDROP_MAIN, 1, 1, false, {"sprite t22 b0", "sprite t95 b1"}, false},
    {"KnockOutHidesTheSecondLayer", 0, 0, BACKDROP_SECOND, -1, 0, false, {}, false},
};

class DrawStageBackdrop : public Battle_Draw_Test, public testing::WithParamInterface<Backdrop_Case> {};

TEST_P(DrawStageBackdrop, DrawsBySituation)
{
    const Backdrop_Case &c = GetParam();
    g_Stage_Type = c.stage_type;
    g_Round_Index = c.round_index;
    if (c.hit_react_row >= 0)
        g_Char_Work[static_cast<size_t>(c.hit_react_row)].hit_react = 1;
    if (c.backdrop_row >= 0) {
        g_Char_Work[static_cast<size_t>(c.backdrop_row)].super_backdrop = 1;
        g_Char_Work[0].super_backdrop_fade = 2.0f;
    }
    if (c.sphere) {
        g_Shot[3][1].kind = 13;
        g_Shot[3][1].state = SHOT_VANISH;
    }
    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    core->Set_Call_Log(1);
    core->Clear_Call_Log();
    Draw_Stage_Backdrop(c.pass);
    std::vector<std::string> draws;
    for (const Seen_Draw &d : seen)
        draws.push_back(Describe(d) + (d.material.Emissive.r == 0.1f ? " lit" : ""));
    EXPECT_EQ(draws, c.draws);
    const std::vector<std::string> &log = core->Call_Log();
    const bool depth_cleared =
        std::any_of(log.begin(), log.end(), [](const std::string &l) { return l.rfind("Clear 0 0x2 ", 0) == 0; });
    EXPECT_EQ(depth_cleared, c.depth_cleared);
    core->Set_Call_Log(0);
    // Every pass ends with the alpha pair on, no fog, no alpha test and the stage's lights off.
    EXPECT_EQ(State(GFX_RS_ALPHABLENDENABLE), GFX_TRUE);
    EXPECT_EQ(State(GFX_RS_ALPHATESTENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_LIGHTING), GFX_TRUE);
    EXPECT_EQ(State(GFX_RS_ZWRITEENABLE), GFX_TRUE);
    for (uint32_t i = 0; i < 10; i++) {
        int enabled = 1;
        g_Device->GetLightEnable(i, &enabled);
        EXPECT_EQ(enabled, 0) << i;
    }
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ALPHABLENDENABLE], GFX_TRUE);
}

INSTANTIATE_TEST_SUITE_P(Situations, DrawStageBackdrop, testing::ValuesIn(BACKDROP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// The sky lights the stage's colour: the ambient level from its row, light 0 from above.
TEST_F(DrawStageBackdrop, SkyTakesTheStageColour)
{
    g_Stage_Type = 3;
    g_Stage_Light_Color[3] = {95.9f, 95.0f, 155.0f};
    Draw_Stage_Backdrop(BACKDROP_MAIN);
    EXPECT_EQ(State(GFX_RS_AMBIENT), 0xFF5F5F9Bu);
    Gfx_Light light = {};
    g_Device->GetLight(0, &light);
    EXPECT_EQ(light.Direction.x, -100.0f);
    EXPECT_EQ(light.Direction.y, -100.0f);
    EXPECT_EQ(light.Direction.z, -100.0f);
}

}  // namespace
