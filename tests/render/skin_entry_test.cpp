// skin_entry_test.cpp -- the per-pass entry points of a fighter: which passes run in which order, the cull
// modes around them, the outline and edge options, and the loaded-motion checks
#include "skin_fixture.h"

#include "platform/file.h"

namespace {

// Table rows print as their names in failure messages.
template <class Row>
    requires requires(const Row &r) { r.name; }
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

using skin_test::Skin_Draw;
using skin_test::Skin_Test;

void Set_Kind(int char_id, int material, int kind)
{
    g_Material_Kind[static_cast<size_t>(Get_Material_Kind_Index(0, char_id, material))] = kind;
}

const char *Cull_Name(uint32_t cull)
{
    switch (cull) {
    case GFX_CULL_NONE: return "NONE";
    case GFX_CULL_CW: return "CW";
    case GFX_CULL_CCW: return "CCW";
    default: return "?";
    }
}

// Material 1 is kind 1 (the overlay) and material 3 kind 2 (the anime pass).
class Skin_Entry_Test : public Skin_Test {
protected:
    void SetUp() override
    {
        Skin_Test::SetUp();
        Set_Kind(skin_test::PLAIN_CHAR, 1, 1);
        Set_Kind(skin_test::PLAIN_CHAR, 3, 2);
    }

    // The passes that drew, one word per run of draws: the pass, the body or
    // hull, and the cull mode it drew with ("toon body NONE").
    std::vector<std::string> Passes() const
    {
        std::vector<std::string> out;
        for (const Skin_Draw &d : draws) {
            std::string pass;
            switch (d.slot) {
            case FX_TOON: pass = d.diffuse.x == 0.0f && d.diffuse.y == 0.0f ? "outline" : "toon"; break;
            case FX_N3_TOON: pass = "overlay"; break;
            case FX_ANIME: pass = "anime"; break;
            case FX_SHADOW_VOLUME: pass = d.technique == "Nomal_Draw" ? "lit" : "volume"; break;
            case FX_EDGE: pass = "edge"; break;
            default: pass = "other"; break;
            }
            if (d.slot == FX_TOON || d.slot == FX_N3_TOON)
                pass += d.edge_add == 0.0f ? " body" : " hull";
            pass += std::string(" ") + Cull_Name(d.cull);
            if (out.empty() || out.back() != pass)
                out.push_back(pass);
        }
        return out;
    }

    uint32_t Device_Cull()
    {
        uint32_t cull = 0;
        g_Device->GetRenderState(GFX_RS_CULLMODE, &cull);
        return cull;
    }
};

struct Body_Case {
    const char *name;
    int edge_type, no_outline, mirror, facing;
    std::vector<std::string> passes;
};

const std::vector<std::string> BODY = {"toon body NONE", "overlay body NONE", "anime NONE"};

std::vector<std::string> Body_And(const char *hull)
{
    std::vector<std::string> v = BODY;
    v.push_back(hull);
    return v;
}

const Body_Case BODY_CASES[] = {
    {"HullEdges", EDGE_HULL, 0, 0, 1, Body_And("toon hull CCW")},
    {"OutlineEdges", EDGE_OUTLINE, 0, 0, 1, Body_And("outline hull CCW")},
    // The body entry draws the hull with screen-space edges too.
    {"PostEdges", EDGE_POST, 0, 0, 1, Body_And("toon hull CCW")},
    {"NoOutline", EDGE_HULL, 1, 0, 1, BODY},
    {"UnknownEdgeType", 3, 0, 0, 1, BODY},
    // A mirrored fighter facing left has its winding turned over.
    {"MirroredFacingLeft", EDGE_HULL, 0, 1, -1, Body_And("toon hull CW")},
    {"UnmirroredFacingLeft", EDGE_HULL, 0, 0, -1, Body_And("toon hull CCW")},
};

using DrawCharLitPass = Skin_Entry_Test;
using DrawCharShadowVolumePass = Skin_Entry_Test;
using CharAs = Skin_Entry_Test;
using CharEd1 = Skin_Entry_Test;
using CharEntries = Skin_Entry_Test;

class CharDs : public Skin_Entry_Test, public testing::WithParamInterface<Body_Case> {};

TEST_P(CharDs, DrawsTheBodyThenItsOutlineAndEndsClockwise)
{
    const Body_Case &c = GetParam();
    g_Custom.edge_type = c.edge_type;
    g_Custom.no_outline = c.no_outline;
    g_Mirror_Mode = c.mirror;
    g_Char_Work[0].facing = c.facing;
    Char_DS(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), c.passes);
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));
}

INSTANTIATE_TEST_SUITE_P(Rows, CharDs, testing::ValuesIn(BODY_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// BURST phase 0: one pale-yellow silhouette, every material through the
// FX_TOON run inflated by the ring, culling off, no overlay, anime or outline.
TEST_F(CharDs, BurstStartDrawsOnlyTheSilhouette)
{
    Char_Work &cw = g_Char_Work[0];
    cw.state = BURST;
    cw.burst_ring = 6.0f;
    Char_DS(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), std::vector<std::string>{"toon hull NONE"});
    EXPECT_EQ(draws.size(), static_cast<size_t>(skin_test::MATERIALS));
    EXPECT_FLOAT_EQ(draws[0].edge_add, 6.81f);
    EXPECT_FLOAT_EQ(draws[3].diffuse.z, 0.7f);
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));
}

TEST_F(CharDs, FallbackPathDrawsTheAnimePassOnly)
{
    g_Shader_Path = 0;
    Char_DS(&motion, 0, 0.0f, 0, &model);
    Draw_Char_Lit_Pass(&motion, 0, 0.0f, 0, &model);
    Draw_Char_Outline_Pass(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), std::vector<std::string>{"anime NONE"});
    EXPECT_EQ(draws.size(), 3u);
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));
}

struct Outline_Case {
    const char *name;
    int edge_type;
    std::vector<std::string> passes;
};

const Outline_Case OUTLINE_CASES[] = {
    {"Hull", EDGE_HULL, {"toon hull CCW"}},
    {"Outline", EDGE_OUTLINE, {"outline hull CCW"}},
    {"ScreenSpaceEdgesDrawNone", EDGE_POST, {}},
};

class DrawCharOutlinePass : public Skin_Entry_Test, public testing::WithParamInterface<Outline_Case> {};

TEST_P(DrawCharOutlinePass, DrawsTheOutlineOfTheEdgeType)
{
    const Outline_Case &c = GetParam();
    g_Custom.edge_type = c.edge_type;
    Draw_Char_Outline_Pass(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), c.passes);
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawCharOutlinePass, testing::ValuesIn(OUTLINE_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// The lit re-draw (both stencil passes), then the overlay, culling off.
TEST_F(DrawCharLitPass, RedrawsThenOverlays)
{
    Draw_Char_Lit_Pass(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), (std::vector<std::string>{"lit NONE", "overlay body NONE"}));
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));
}

// Without point representatives there is no volume: nothing is drawn and
// the cull mode stays as it was.
TEST_F(DrawCharShadowVolumePass, NeedsThePointReps)
{
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CCW);
    Draw_Char_Shadow_Volume_Pass(&motion, 0, 0.0f, 0, &model);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CCW));
}

// Char_AS draws only what the other passes hide, here character 12's
// material 18, added on top; its cull settings go past the cache.
TEST_F(CharAs, AddsTheHiddenMaterialsAndBypassesTheCache)
{
    Set_Row(0, 12);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Core()->Set_Call_Log(1);
    Core()->Clear_Call_Log();
    Char_AS(&motion, 0, 0.0f, 0, &model);
    const std::vector<std::string> log = Core()->Call_Log();
    Core()->Set_Call_Log(0);
    EXPECT_EQ(log.front(), "SetRenderState CULLMODE 1");
    EXPECT_EQ(log.back(), "SetRenderState CULLMODE 2");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].material, 18);
    EXPECT_EQ(draws[0].src_blend, static_cast<uint32_t>(GFX_BLEND_ONE));
    EXPECT_EQ(draws[0].dest_blend, static_cast<uint32_t>(GFX_BLEND_ONE));
    EXPECT_EQ(draws[0].stage0, model.textures[18]);
    EXPECT_TRUE(skin_test::Near_Vector(draws[0].diffuse, {1, 1, 1, skin_test::Test_Material(18).Diffuse.a}));

    // A fighter that wears everything has nothing to add; a flashing one adds nothing either.
    draws.clear();
    Set_Row(0, skin_test::PLAIN_CHAR);
    Char_AS(&motion, 0, 0.0f, 0, &model);
    Set_Row(0, 12);
    g_Char_Work[0].lock_timer = 1;
    Char_AS(&motion, 0, 0.0f, 0, &model);
    EXPECT_TRUE(draws.empty());
}

TEST_F(CharEd1, DrawsTheIdsAndNothingWithoutEffects)
{
    Char_ED1(&motion, 0, 0.0f, 0);   // slot 0 holds no model here
    EXPECT_TRUE(draws.empty());
    g_Model_Work[0] = &model;
    Char_ED1(&motion, 0, 0.0f, 0);
    EXPECT_EQ(Passes(), std::vector<std::string>{"edge NONE"});
    EXPECT_EQ(Device_Cull(), static_cast<uint32_t>(GFX_CULL_CW));

    g_Shader_Path = 0;
    Core()->Set_Call_Log(1);
    Core()->Clear_Call_Log();
    Char_ED1(&motion, 0, 0.0f, 0);
    EXPECT_TRUE(Core()->Call_Log().empty());
    Core()->Set_Call_Log(0);
    g_Model_Work[0] = nullptr;
}

// A motion that is not loaded: the entry's trace line and nothing drawn.
TEST_F(CharEntries, UnloadedMotionIsReportedAndSkipped)
{
    const int log_on = g_Debug_Log_On;
    g_Debug_Log_On = 1;
    g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
    ASSERT_NE(g_Debug_Log_File, nullptr);
    g_Model_Work[0] = &model;
    motion.loaded = 0;
    Char_DS(&motion, 0, 0.0f, 0, &model);
    Char_AS(&motion, 0, 0.0f, 0, &model);
    Char_ED1(&motion, 0, 0.0f, 0);
    Char_DS(nullptr, 0, 0.0f, 0, &model);
    g_Model_Work[0] = nullptr;
    Close_File(g_Debug_Log_File);
    g_Debug_Log_File = nullptr;
    g_Debug_Log_On = log_on;
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(dir.read("Game_Debug.txt"), "Char_DS_Err\nChar_AS_Err\nChar_ED1_Err\nChar_DS_Err\n");
}

// An empty toon slot (its file missing) leaves the body to the passes that have theirs.
TEST_F(CharEntries, EmptyToonSlotLeavesTheOtherPasses)
{
    Release_Object(g_Effect[FX_TOON]);
    Char_DS(&motion, 0, 0.0f, 0, &model);
    EXPECT_EQ(Passes(), (std::vector<std::string>{"overlay body NONE", "anime NONE"}));
}

}  // namespace
