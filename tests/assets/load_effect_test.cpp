// load_effect_test.cpp -- effect files into the effect slots: a good file, a missing one, a bad one
#include "tests/assets/assets_fixture.h"

#include "platform/gfx/effect.h"
#include "render/render.h"

#include <string>
#include <vector>

namespace {

// Checks what Load_Effect leaves in g_Effect and g_Effect_Handles after a good file, a reordered
// one, a missing one and damaged ones. Each test stores this text, or an altered copy, scrambled
// under a .dat name and asks for it by its .fx name. The slots are globals, so the fixture empties
// them after each test while the device still exists.
const char SMALL_EFFECT[] = R"(quillane-effect 1
param vector MaterialDiffuse = 1 1 1 1
code vertex V
void main() { gl_Position = Gfx_Clip(vec4(in_Position.xyz, 1.0)); }
end
code fragment F
void main() { out_Color = MaterialDiffuse; }
end
technique Edge_3
  pass P0
    vertex V
    fragment F
  end
end
)";

class LoadEffect : public Assets_Device_Test {
protected:
    void TearDown() override
    {
        for (Gfx_Effect *&e : g_Effect) {
            if (e)
                e->Release();
            e = nullptr;
        }
        Assets_Device_Test::TearDown();
    }

    void Write_Effect(const std::string &stored_name, const std::string &text)
    {
        uint8_t keys[SCRAMBLE_PASSES];
        Get_Effect_Keys(keys);
        Write_Scrambled(stored_name, std::vector<uint8_t>(text.begin(), text.end()), keys);
    }
};

TEST_F(LoadEffect, FillsTheSlotFromTheStoredName)
{
    Write_Effect("Utility\\Toon_SkinnedMesh_2.dat", SMALL_EFFECT);
    Load_Effect("Utility\\Toon_SkinnedMesh_2.fx", FX_EDGE);
    ASSERT_NE(g_Effect[FX_EDGE], nullptr);
    EXPECT_TRUE(g_Effect[FX_EDGE]->GetTechniqueByName("Edge_3").valid());
    EXPECT_EQ(Get_Message_Box_Count(), 0);
    EXPECT_EQ(Trace(), "");
    // Loaded again, the slot's first effect is released.
    Load_Effect("Utility\\Toon_SkinnedMesh_2.fx", FX_EDGE);
    // The text has one vertex shader, so a count of 2 would mean the first effect was still alive.
    EXPECT_EQ(Live(GFX_CORE_VERTEX_SHADER), 1);
}

// The passes draw with the handles Load_Effect found; a file loaded again
// in the slot, with its parameters in another order, brings its own.
TEST_F(LoadEffect, FindsTheHandlesOfTheNamesThePassesSet)
{
    Write_Effect("Utility\\Toon_SkinnedMesh_2.dat", SMALL_EFFECT);
    Load_Effect("Utility\\Toon_SkinnedMesh_2.fx", FX_EDGE);
    // A reference to the global entry, so after the second load it shows the new handles without
    // being fetched again.
    const Effect_Handles &h = g_Effect_Handles[FX_EDGE];
    ASSERT_NE(g_Effect[FX_EDGE], nullptr);
    EXPECT_EQ(h.effect, g_Effect[FX_EDGE]);
    EXPECT_EQ(h[FXT_EDGE_3].index, g_Effect[FX_EDGE]->GetTechniqueByName("Edge_3").index);
    EXPECT_EQ(h[FXP_MATERIAL_DIFFUSE].index, 0);
    EXPECT_FALSE(h[FXP_EDGE_ADD].valid());   // not in this file
    EXPECT_FALSE(h[FXT_EDGE_4].valid());

    std::string reordered = SMALL_EFFECT;
    // Replacing zero characters inserts the line before the first param, so Edge_Add takes index 0
    // and MaterialDiffuse moves from 0 to 1. A handle kept from the first load would now point at
    // Edge_Add.
    reordered.replace(reordered.find("param"), 0, "param float Edge_Add = 0\n");
    Write_Effect("Utility\\Toon_SkinnedMesh_2.dat", reordered);
    Load_Effect("Utility\\Toon_SkinnedMesh_2.fx", FX_EDGE);
    EXPECT_EQ(h.effect, g_Effect[FX_EDGE]);
    EXPECT_EQ(h[FXP_EDGE_ADD].index, 0);
    EXPECT_EQ(h[FXP_MATERIAL_DIFFUSE].index, 1);
    const Gfx_Vector4 red = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(h.effect->SetVector(h[FXP_MATERIAL_DIFFUSE], &red), GFX_OK);
}

TEST_F(LoadEffect, MissingFileLeavesTheSlotAndTraces)
{
    Write_Effect("Utility\\Ef_0.dat", SMALL_EFFECT);
    Load_Effect("Utility\\Ef_0.fx", FX_GLARE);
    Gfx_Effect *before = g_Effect[FX_GLARE];
    ASSERT_NE(before, nullptr);
    Load_Effect("Utility\\Missing.fx", FX_GLARE);
    EXPECT_EQ(g_Effect[FX_GLARE], before);
    // The whole log is compared, so the good load before must have written nothing.
    EXPECT_EQ(Trace(), "LoadErr\n");
    EXPECT_EQ(Get_Message_Box_Count(), 0);
}

TEST_F(LoadEffect, BadFileShowsItsNameAndLeavesTheSlot)
{
    const std::string good = SMALL_EFFECT;
    // The second text loses its last 30 characters and so ends inside the pass, after "vert" of
    // its vertex line. The third has a wrong first letter in its header.
    const std::vector<std::string> bad = {"not an effect", good.substr(0, good.size() - 30),
                                          std::string(good).replace(0, 1, "Q")};
    for (const std::string &text : bad) {
        // Starts the box count again, since each round expects exactly one.
        Set_Message_Box_Script("");
        Write_Effect("Utility\\Bump.dat", text);
        testing::internal::CaptureStderr();
        Load_Effect("Utility\\Bump.fx", FX_BUMP);
        const std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_Effect[FX_BUMP], nullptr);
        EXPECT_EQ(Get_Message_Box_Count(), 1);
        EXPECT_NE(out.find("MSGBOX: Utility\\Bump.fx"), std::string::npos);
    }
}

}  // namespace
