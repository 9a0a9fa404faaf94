// glare_test.cpp -- the glare: which target each step draws into and reads from, the star, and the fallback
#include "battle_draw_fixture.h"

#include <cstring>

#include "platform/gfx/effect.h"
#include "support/effect_source.h"

namespace {

// One draw of the glare: the target it drew into, the texture it read on
// sampler 0 and, for the 28-byte quads, the first vertex.
struct Glare_Draw {
    std::string target, source;
    int quad;          // 1 for a pre-transformed quad from memory
    float x, y;        // its first vertex
    uint32_t color;
};

class DrawGlare : public Battle_Draw_Test {
protected:
    void SetUp() override
    {
        Battle_Draw_Test::SetUp();
        for (Gfx_Texture **t : {&g_Screen_Copy, &g_Glare_Full_Target})
            ASSERT_EQ(g_Device->CreateTexture(640, 480, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, t),
                      GFX_OK);
        for (Gfx_Texture *&t : g_Glare_Target)
            ASSERT_EQ(g_Device->CreateTexture(256, 256, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT,
                                              &t),
                      GFX_OK);
        g_Effect[FX_GLARE] = Load_Source_Effect(g_Device, "Ef_0.fx");
        ASSERT_NE(g_Effect[FX_GLARE], nullptr);
        g_Glare_Steps = 15;
        g_Glare_Level = 0.5f;
        g_Glare_Spread = 0.08f;
        g_Glare_Brightness = 0.1f;
        Set_Record_Draw_Hook(g_Device, [this](Gfx_Device *d, const Gfx_Draw_Call &call) { Note(d, call); });
    }

    void TearDown() override
    {
        Release_Object(g_Effect[FX_GLARE]);
        for (Gfx_Texture *&t : g_Glare_Target)
            Release_Object(t);
        Release_Object(g_Glare_Full_Target);
        Release_Object(g_Screen_Copy);
        Battle_Draw_Test::TearDown();
    }

    std::string Name_Of_Surface(Gfx_Surface *s)
    {
        Gfx_Surface *back = nullptr;
        g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
        back->Release();   // the device keeps it: only the pointer is compared
        if (s == back)
            return "back";
        const std::pair<Gfx_Texture *, const char *> targets[] = {{g_Screen_Copy, "copy"},
                                                                   {g_Glare_Target[0], "glare0"},
                                                                   {g_Glare_Target[1], "glare1"},
                                                                   {g_Glare_Full_Target, "full"}};
        for (const auto &[texture, name] : targets) {
            Gfx_Surface *level = nullptr;
            texture->GetSurfaceLevel(0, &level);
            level->Release();   // the texture keeps it
            if (s == level)
                return name;
        }
        return "other";
    }

    void Note(Gfx_Device *d, const Gfx_Draw_Call &call)
    {
        Glare_Draw g = {};
        Gfx_Surface *target = nullptr;
        d->GetRenderTarget(0, &target);
        g.target = Name_Of_Surface(target);
        Release_Object(target);
        Gfx_Base_Texture *t = nullptr;
        d->GetTexture(0, &t);
        g.source = "none";
        for (const auto &[texture, name] : {std::pair{g_Screen_Copy, "copy"}, std::pair{g_Glare_Target[0], "glare0"},
                                            std::pair{g_Glare_Target[1], "glare1"},
                                            std::pair{g_Glare_Full_Target, "full"}})
            if (t && t == texture)
                g.source = name;
        Release_Object(t);
        if (call.user_pointer && call.user_stride == 28) {
            const auto *v = static_cast<const float *>(call.user_vertices);
            g.quad = 1;
            g.x = v[0];
            g.y = v[1];
            std::memcpy(&g.color, v + 4, sizeof g.color);
        }
        draws.push_back(g);
    }

    std::vector<std::string> Steps() const
    {
        std::vector<std::string> out;
        for (const Glare_Draw &g : draws)
            out.push_back(g.target + "<" + g.source);
        return out;
    }

    std::vector<Glare_Draw> draws;
};

// Each off-screen step reads a picture it is not drawing into, and the
// scene copy lands on the swap chain's back buffer, fetched as such.
TEST_F(DrawGlare, NeverReadsTheTargetItDrawsInto)
{
    g_Device->EndScene();
    Begin_Glare_Target();
    g_Device->BeginScene();
    Gfx_Surface *target = nullptr;
    g_Device->GetRenderTarget(0, &target);
    EXPECT_EQ(Name_Of_Surface(target), "copy");
    Release_Object(target);

    Draw_Glare();
    std::vector<std::string> expected = {"glare0<copy",   "glare1<glare0", "glare0<glare1", "glare1<glare0",
                                         "glare0<glare1", "glare1<glare0"};
    expected.insert(expected.end(), 20, "glare0<glare1");   // the star: steps 0, 3, 6, 9, 12, four copies each
    expected.push_back("full<glare0");
    expected.push_back("back<copy");
    expected.push_back("back<full");
    EXPECT_EQ(Steps(), expected);
    for (const Glare_Draw &g : draws)
        EXPECT_NE(g.target, g.source);
    g_Device->GetRenderTarget(0, &target);
    EXPECT_EQ(Name_Of_Surface(target), "back");
    Release_Object(target);
    EXPECT_EQ(g_Back_Buffer_Save, nullptr);
    EXPECT_EQ(State(GFX_RS_ALPHABLENDENABLE), GFX_FALSE);
    EXPECT_EQ(State(GFX_RS_LIGHTING), GFX_TRUE);
}

// The star's copies, by the stage's glare values: every third step below
// the limit, four copies each, fainter and further apart as the step grows.
TEST_F(DrawGlare, StarBySteps)
{
    const struct {
        int steps;
        float brightness;
        int copies;
        uint32_t last_color;
        float last_x, last_y;
    } cases[] = {
        {15, 0.1f, 20, 0x32191919, 0.96f, 12.0f},   // 255 x (1 - 12/15) falls just short of 51
        {18, 0.1f, 24, 0x2A191919, 1.2f, 15.0f},   // 255 x (1 - 15/18) = 42.5, cut to 42
        {18, 1.5f, 24, 0x2AFFFFFF, 1.2f, 15.0f},   // the grey clamps to 255
        {0, 0.1f, 0, 0, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        draws.clear();
        g_Glare_Steps = c.steps;
        g_Glare_Brightness = c.brightness;
        Begin_Glare_Target();
        Draw_Glare();
        std::vector<Glare_Draw> star;
        for (const Glare_Draw &g : draws)
            if (g.target == "glare0" && g.source == "glare1" && g.quad)
                star.push_back(g);
        // The low-pass passes 1 and 3 also draw glare1 into glare0: the star follows them.
        ASSERT_GE(star.size(), 2u);
        star.erase(star.begin(), star.begin() + 2);
        ASSERT_EQ(star.size(), static_cast<size_t>(c.copies)) << c.steps;
        if (c.copies == 0)
            continue;
        const Glare_Draw &last = star.back();
        EXPECT_EQ(last.color, c.last_color) << c.steps;
        EXPECT_NEAR(last.x, c.last_x, 1e-5) << c.steps;
        EXPECT_NEAR(last.y, c.last_y, 1e-5) << c.steps;
        EXPECT_EQ(star[0].x, 0.0f);   // step 0: four unshifted copies
        EXPECT_EQ(star[3].y, 0.0f);
    }
}

// Without its effect the scene still reaches the back buffer, unglared.
TEST_F(DrawGlare, SceneReachesTheBackBufferWithoutTheEffect)
{
    Release_Object(g_Effect[FX_GLARE]);
    Begin_Glare_Target();
    Draw_Glare();
    EXPECT_EQ(Steps(), std::vector<std::string>{"back<copy"});
    Gfx_Surface *target = nullptr;
    g_Device->GetRenderTarget(0, &target);
    EXPECT_EQ(Name_Of_Surface(target), "back");
    Release_Object(target);
}

}  // namespace
