// stage_light_test.cpp -- Set_Stage_Light: the table of stage moods and the options that change it
#include "render_fixture.h"

#include "battle/battle_records.h"

namespace {

// stage_type, round_index, shadow_mode and grey_clear are the inputs. Everything after them is the
// expected outcome.
struct Stage_Light_Case {
    const char *name;
    int stage_type, round_index;
    int shadow_mode, grey_clear;
    float model_scale, model_yaw;
    std::array<float, 3> light_offset;
    std::array<float, 3> stage_color;
    std::array<float, 3> light_diffuse;
    uint32_t ambient;
    std::array<float, 3> clear_color;
    int glare_steps;
    float glare_level, glare_spread, glare_brightness;
    int shade_flag;   // of the stage type's row
};

void PrintTo(const Stage_Light_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr std::array<float, 3> DEFAULT_OFFSET = {3500000, 4500000, 3500000};
constexpr std::array<float, 3> WHITE = {255, 255, 255};

// Stage 2 is the one whose mood follows the round: index 0 is plain, 1 is sunset, 2 is night, and
// index 4 gives the same values as 2. Colour and diffuse are listed separately because one is not
// the other divided by 255: 180 / 255 is about 0.706, not 0.7.
const Stage_Light_Case STAGE_LIGHT_CASES[] = {
    {"Stage0", 0, 3, SHADOW_BLOB, 0, 10, 0, DEFAULT_OFFSET, {180, 180, 180}, {0.7f, 0.7f, 0.7f}, 0xFFC8C8C8, WHITE, 15,
     0.7f, 0.06f, 0.1f, 0},
    {"Stage1", 1, 0, SHADOW_BLOB, 0, 10, 0, DEFAULT_OFFSET, {220, 220, 220}, {0.9f, 0.9f, 0.9f}, 0xFFC9C9C9, WHITE, 15,
     1.5f, 0.1f, 0.1f, 0},
    {"Stage2FirstRound", 2, 0, SHADOW_BLOB, 0, 10, 0, DEFAULT_OFFSET, {180, 180, 180}, {0.7f, 0.7f, 0.7f}, 0xFFC8C8C8,
     WHITE, 15, 0.6f, 0.06f, 0.1f, 0},
    {"Stage2SecondRoundSunset", 2, 1, SHADOW_BLOB, 0, 10, 0, {3500000, 3000000, -3500000}, {255, 128, 64},
     {1.0f, 0.5f, 0.25f}, 0xFFF9F9F9, WHITE, 18, 1.0f, 0.5f, 0.7f, 0},
    {"Stage2ThirdRoundNight", 2, 2, SHADOW_BLOB, 0, 10, 0, {3500000, 2500000, -3500000}, {65, 65, 155},
     {0.25f, 0.25f, 0.6f}, 0xFF17179B, WHITE, 15, 0.6f, 0.06f, 0.1f, 0},
    {"Stage2FifthRoundStillNight", 2, 4, SHADOW_BLOB, 0, 10, 0, {3500000, 2500000, -3500000}, {65, 65, 155},
     {0.25f, 0.25f, 0.6f}, 0xFF17179B, WHITE, 15, 0.6f, 0.06f, 0.1f, 0},
    // Stage 3's all-kind-3 shading stays only with stencil shadows; its clear is black.
    {"Stage3BlobShadows", 3, 0, SHADOW_BLOB, 0, 10, 0, {3500000, 2500000, -3500000}, {95, 95, 155},
     {0.37f, 0.37f, 0.6f}, 0xFF17179B, {0, 0, 0}, 18, 1.0f, 0.6f, 1.0f, 0},
    {"Stage3StencilShadows", 3, 0, SHADOW_VOLUME, 0, 10, 0, {3500000, 2500000, -3500000}, {95, 95, 155},
     {0.37f, 0.37f, 0.6f}, 0xFF17179B, {0, 0, 0}, 18, 1.0f, 0.6f, 1.0f, 1},
    {"Stage3PlainBackdrop", 3, 0, SHADOW_BLOB, 1, 10, 0, {3500000, 2500000, -3500000}, {95, 95, 155},
     {0.37f, 0.37f, 0.6f}, 0xFF17179B, {80, 80, 80}, 18, 1.0f, 0.6f, 1.0f, 0},
    {"Stage4TurnedAndLarge", 4, 0, SHADOW_BLOB, 0, 40, 70, DEFAULT_OFFSET, {220, 220, 220}, {0.9f, 0.9f, 0.9f},
     0xFFC9C9C9, WHITE, 15, 1.5f, 0.1f, 0.1f, 0},
};

// Every value starts out as a mark the call must overwrite.
class SetStageLight : public Render_Test, public testing::WithParamInterface<Stage_Light_Case> {
protected:
    // The marks are values that no row expects. Yaw, for example, starts at -1 because 0 is a
    // regular result, and the clear colour starts at 1, 2, 3 because black is what stage 3
    // produces.
    void SetUp() override
    {
        Render_Test::SetUp();
        // A failed assertion leaves SetUp at once, and googletest then skips the test body, so no
        // test runs on a device that did not start.
        ASSERT_EQ(Init_Dx_G(), 1);
        g_Stage_Light_Color = {};
        g_Stage_Shade_Flag = {};
        g_Clear_Color = {1, 2, 3};
        g_Light_Pos_Offset = {};
        g_Stage_Model_Scale = -1;
        g_Stage_Model_Yaw = -1;
        g_Glare_Steps = -1;
        g_Glare_Level = g_Glare_Spread = g_Glare_Brightness = -1;
        Invalidate_State_Caches();
    }

    // Stage type and round are globals that outlive the test, so they go back to 0 for whatever
    // runs next.
    void TearDown() override
    {
        g_Stage_Type = 0;
        g_Round_Index = 0;
        Render_Test::TearDown();
    }
};

// Set_Stage_Light takes no arguments: it reads the stage, the round and the options from globals,
// and leaves its results in other globals and in the device.
TEST_P(SetStageLight, WritesTheMoodOfTheStage)
{
    const Stage_Light_Case &c = GetParam();
    g_Stage_Type = c.stage_type;
    g_Round_Index = c.round_index;
    g_Custom.shadow_mode = c.shadow_mode;
    g_Custom.grey_clear = c.grey_clear;
    Set_Stage_Light();

    // Exact comparison works for scale, yaw, offset and colour because they are whole numbers
    // below 2^24, which a float holds exactly. Fractions such as 0.7f are compared with
    // EXPECT_FLOAT_EQ instead.
    EXPECT_EQ(g_Stage_Model_Scale, c.model_scale);
    EXPECT_EQ(g_Stage_Model_Yaw, c.model_yaw);
    EXPECT_EQ(g_Light_Pos_Offset, c.light_offset);
    EXPECT_EQ(g_Stage_Light_Color[static_cast<size_t>(c.stage_type)], c.stage_color);
    EXPECT_FLOAT_EQ(g_Light0.Diffuse.r, c.light_diffuse[0]);
    EXPECT_FLOAT_EQ(g_Light0.Diffuse.g, c.light_diffuse[1]);
    EXPECT_FLOAT_EQ(g_Light0.Diffuse.b, c.light_diffuse[2]);
    EXPECT_FLOAT_EQ(g_Light0.Diffuse.a, 0.0f);   // alpha and direction are the start-up's
    // The direction stays the same even in rows that move the light offset, such as the sunset
    // with its negative z.
    EXPECT_FLOAT_EQ(g_Light0.Direction.x, -2.0f / 3.0f);
    uint32_t ambient = 0;
    // The ambient colour is read back from the device, which shows that the call really set the
    // render state.
    g_Device->GetRenderState(GFX_RS_AMBIENT, &ambient);
    EXPECT_EQ(ambient, c.ambient);
    EXPECT_EQ(g_Clear_Color, c.clear_color);
    EXPECT_EQ(g_Glare_Steps, c.glare_steps);
    EXPECT_FLOAT_EQ(g_Glare_Level, c.glare_level);
    EXPECT_FLOAT_EQ(g_Glare_Spread, c.glare_spread);
    EXPECT_FLOAT_EQ(g_Glare_Brightness, c.glare_brightness);
    // Only stage 3 with SHADOW_VOLUME expects 1 here; the same stage with SHADOW_BLOB expects 0.
    EXPECT_EQ(g_Stage_Shade_Flag[static_cast<size_t>(c.stage_type)], c.shade_flag);
}

INSTANTIATE_TEST_SUITE_P(Rows, SetStageLight, testing::ValuesIn(STAGE_LIGHT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A stage type without a mood of its own gets only the defaults; the
// values the table would write stay as they were.
TEST_F(SetStageLight, UnknownStageKeepsOnlyTheDefaults)
{
    // Type 7 has no row in the case table. Yaw is set to 12 so that the 0 expected below must come
    // from the defaults being written.
    g_Stage_Type = 7;
    g_Stage_Model_Yaw = 12;
    Set_Stage_Light();
    EXPECT_EQ(g_Glare_Steps, 15);
    // A level of 0.5 and a spread of 0.08 occur in no row of the case table, so they can only be
    // the defaults.
    EXPECT_FLOAT_EQ(g_Glare_Level, 0.5f);
    EXPECT_FLOAT_EQ(g_Glare_Spread, 0.08f);
    EXPECT_FLOAT_EQ(g_Glare_Brightness, 0.1f);
    EXPECT_EQ(g_Stage_Model_Yaw, 0.0f);
    EXPECT_EQ(g_Light_Pos_Offset, DEFAULT_OFFSET);
    // Scale and clear colour still hold the marks from SetUp, which shows that neither belongs to
    // the defaults.
    EXPECT_EQ(g_Stage_Model_Scale, -1.0f);
    EXPECT_EQ(g_Clear_Color, (std::array<float, 3>{1, 2, 3}));
}

TEST_F(SetStageLight, SingleLightSwitchesOffLightsOneToNine)
{
    // Eleven lights are switched on first, so that a light found off was switched off by the call.
    // Numbers 0 and 10 lie just outside the range on either side.
    for (uint32_t i = 0; i < 11; i++)
        g_Device->LightEnable(i, 1);
    g_Custom.single_light = 1;
    g_Stage_Type = 0;
    Set_Stage_Light();
    for (uint32_t i = 0; i < 11; i++) {
        int on = 0;
        g_Device->GetLightEnable(i, &on);
        // The comparison on the right turns into 1 for lights 0 and 10 and into 0 for lights 1 to
        // 9.
        EXPECT_EQ(on, i == 0 || i == 10) << "light " << i;
    }
}

}  // namespace
