// skin_fixture.h -- a small skinned model, the game's effect files and a capture of every draw for the
// tests of the skinned passes on the recording device
#pragma once

#include "render_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_records.h"
#include "movedata/movedata.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/mesh.h"

namespace skin_test {

// A character with no special case of its own: every material kind 0,
// materials 0 and 2 on toon ramp 1, material 2 in edge group 0.
inline constexpr int PLAIN_CHAR = 5;
// The tests lean on this count: material 18 must exist for character 12's hidden material, and the
// edge id test expects steps of 1/21, one over the count plus one.
inline constexpr int MATERIALS = 20;
inline constexpr float LIGHT_HALF = 128.0f;   // stage light 128: the tint halves the diffuse colour

// Material m: diffuse (0.2 + 0.02 m, 0.4, 0.6, 0.5 + 0.01 m), emissive (0.01, 0.02, 0.03, 0.1).
inline Gfx_Material Test_Material(int m)
{
    // Red and alpha grow with m, by 0.02 and 0.01, far more than Near_Vector's tolerance, so a
    // colour taken from the wrong material fails the comparison.
    const float fm = static_cast<float>(m);
    return {{0.2f + 0.02f * fm, 0.4f, 0.6f, 0.5f + 0.01f * fm}, {0.3f, 0.3f, 0.3f, 0.9f}, {}, {0.01f, 0.02f, 0.03f, 0.1f},
            8.0f};
}

// The tinted colour of material m: light 128 x diffuse / 256 + emissive, over the divisor.
inline Gfx_Vector4 Tinted(int m, float divisor, float factor = 1.0f)
{
    // The 0.5 is LIGHT_HALF / 256 written out, so the two must change together. Material 4 has
    // diffuse red 0.28: 0.5 x 0.28 + 0.01 = 0.15, and 0.05 with the hull's divisor 3. Alpha takes
    // neither divisor nor factor.
    const Gfx_Material t = Test_Material(m);
    return {(0.5f * t.Diffuse.r + t.Emissive.r) / divisor * factor, (0.5f * t.Diffuse.g + t.Emissive.g) / divisor * factor,
            (0.5f * t.Diffuse.b + t.Emissive.b) / divisor * factor, t.Diffuse.a};
}

// Compares each component within 1e-5 and returns an AssertionResult, so that a failing
// EXPECT_TRUE prints both vectors instead of just "false".
inline testing::AssertionResult Near_Vector(const Gfx_Vector4 &a, const Gfx_Vector4 &b)
{
    const float d[4] = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    for (float v : d)
        if (v > 1e-5f || v < -1e-5f)
            return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                               << "), expected (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w
                                               << ")";
    return testing::AssertionSuccess();
}

// What one draw saw: the effect whose pass drew, the material, the
// parameters the passes set and the device's states.
struct Skin_Draw {
    int slot;                      // -1: no effect pass
    std::string technique;
    int material;                  // the face drawn: each material is one triangle
    Gfx_Vector4 diffuse;           // "MaterialDiffuse"
    Gfx_Vector4 ambient;           // "MaterialAmbient"
    Gfx_Vector4 mat_colour;        // "g_vMatColor"
    float edge_add, id_z, power;
    int kami_pika, slopes;
    // Capture gives back the references it gets for these, so a record keeps no texture alive and
    // the pointers must not be followed.
    Gfx_Base_Texture *stage0, *stage1, *scene, *toon;   // compare only
    uint32_t colorop0, alpha_test, alpha_ref, alpha_func, cull, blend, src_blend, dest_blend, texcoord0;
};

// The effect files of the slots the passes use, read from the source tree.
struct Slot_File {
    int slot;
    const char *file;
};
inline constexpr Slot_File SLOT_FILES[] = {
    {FX_TOON, "Toon_SkinnedMesh.fx"},         {FX_ANIME, "Anime_Effect.fx"},
    {FX_N3_TOON, "N3_Toon_SkinnedMesh.fx"},   {FX_SHADOW_VOLUME, "Shadow_SkinnedMesh.fx"},
    {FX_EDGE, "Toon_SkinnedMesh_2.fx"},       {FX_TOON_EX, "Toon_SkinnedMesh_EX.fx"},
};

// Sets up a complete scene for two plain fighters, then records each draw a test causes. A test
// calls a pass, reads draws and clears it before the next pass it wants to see alone. A derived
// fixture that overrides SetUp has to run this one first, since it builds the model and installs
// the hook.
class Skin_Test : public Render_Test {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        ASSERT_EQ(Init_Dx_G(), 1);
        // As the start-up loader prepares them.
        g_Edge_Id_Group.fill(-1);
        g_Material_Alpha_Test.fill(0);
        // The fills have to come before this call; afterwards they would wipe the entries it
        // makes, such as the alpha-tested materials of character 19.
        Init_Char_Tables();
        g_Stage_Type = 0;
        g_Stage_Light_Color[0] = {LIGHT_HALF, LIGHT_HALF, LIGHT_HALF};
        Matrix_Identity(&g_View_Matrix);
        Matrix_Identity(&g_Proj_Matrix);
        g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};
        g_Custom = {};
        // With 0 the body entry falls back to the anime pass alone, so the other passes need 1.
        g_Shader_Path = 1;
        g_Mirror_Mode = 0;
        g_Render_Type = 0;
        // Well past the highlight: the blink test sees white at 2 and black at 3, but the plain
        // colour again at 10.
        g_Palette_Blink = 100;
        g_Lit_LV = 1.0f;
        g_Win_Glow = {};
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        // Comes after the wipe above, which leaves the rows with character 0 and facing 0.
        Set_Row(0, PLAIN_CHAR);
        Set_Row(1, PLAIN_CHAR);
        // An ASSERT in Load_Slot leaves only that function, so the loop goes on after a failure;
        // GoogleTest then skips the test body but still runs TearDown.
        for (const Slot_File &f : SLOT_FILES)
            Load_Slot(f.slot, f.file);
        Make_Texture(&g_White_Texture);
        for (Gfx_Texture *&t : g_Toon_Texture)
            Make_Texture(&t);
        // Only variant row 0 gets pictures here, while TearDown walks all the rows.
        for (Gfx_Texture *&t : g_Face_Texture[0])
            Make_Texture(&t);
        ASSERT_EQ(g_Device->CreateCubeTexture(4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Cube_Texture), GFX_OK);
        Make_Model(MATERIALS);
        Init_Motion(&motion);
        // The Char_ entries log an error and draw nothing when this is 0.
        motion.loaded = 1;
        motion.bone_count = 2;
        for (Gfx_Matrix &m : motion.bone_matrix)
            Matrix_Identity(&m);
        Invalidate_State_Caches();
        // The hook holds this fixture's address, so TearDown must remove it before the fixture
        // goes away.
        Set_Record_Draw_Hook(g_Device, [this](Gfx_Device *d, const Gfx_Draw_Call &call) { Capture(d, call); });
        g_Device->BeginScene();
    }

    void TearDown() override
    {
        g_Device->EndScene();
        Set_Record_Draw_Hook(g_Device, nullptr);
        // Bindings are cleared before the releases below, so the device is not left pointing at
        // resources whose owner has gone.
        for (int i = 0; i < 8; i++)
            g_Device->SetTexture(static_cast<uint32_t>(i), nullptr);
        g_Device->SetStreamSource(0, nullptr, 0, 0);
        g_Device->SetIndices(nullptr);
        Release_Model_Work(&model);
        // A test may already have released a slot to try the empty case, so this also meets empty
        // slots.
        for (Gfx_Effect *&e : g_Effect)
            Release_Object(e);
        Release_Object(g_White_Texture);
        for (Gfx_Texture *&t : g_Toon_Texture)
            Release_Object(t);
        for (auto &row : g_Face_Texture)
            for (Gfx_Texture *&t : row)
                Release_Object(t);
        Release_Object(g_Cube_Texture);
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Custom = {};
        g_Palette_Blink = 100;
        g_Lit_LV = 1.0f;
        Render_Test::TearDown();
    }

    // Changes only the identity, costume and facing of a row. Timers, state and draw_fade keep
    // their values, so a test can switch character without losing a flash it set. A test that
    // wants an obj_id unlike char_id sets it afterwards.
    void Set_Row(int row, int char_id)
    {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        cw.char_id = char_id;
        cw.obj_id = char_id;
        cw.costume = 0;
        cw.costume_state = -1;
        cw.facing = 1;
    }

    // Compiles one effect file into its slot, then runs every pass of every technique once without
    // drawing, to learn which vertex shaders belong to it. Capture later uses that map to name the
    // slot of a draw.
    void Load_Slot(int slot, const char *file)
    {
        std::ifstream in(std::filesystem::path(SOURCE_ROOT) / "effects" / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string data = text.str();
        std::string errors;
        Gfx_Effect *effect = nullptr;
        ASSERT_EQ(Create_Effect(g_Device, data.data(), static_cast<uint32_t>(data.size()), 0, &effect, &errors), GFX_OK)
            << file << ": " << errors;
        g_Effect[static_cast<size_t>(slot)] = effect;
        // Which shaders are this effect's, to tell the pass of a draw.
        for (uint32_t t = 0; t < effect->GetTechniqueCount(); t++) {
            effect->SetTechnique(effect->GetTechnique(t));
            uint32_t passes = 0;
            effect->Begin(&passes, 0);
            for (uint32_t p = 0; p < passes; p++) {
                effect->BeginPass(p);
                Gfx_Vertex_Shader *vs = nullptr;
                g_Device->GetVertexShader(&vs);
                if (vs) {
                    // Only the address is kept, as a key; the reference from GetVertexShader is
                    // given back at once. A pass without a vertex shader gets no entry.
                    shader_slot[vs] = slot;
                    vs->Release();
                }
                effect->EndPass();
            }
            effect->End();
        }
        // The loop leaves the last technique selected, so the first is chosen again before any
        // test draws.
        effect->SetTechnique(effect->GetTechnique(0));
    }

    void Make_Texture(Gfx_Texture **t)
    {
        // One texel is enough, because the tests compare textures by address and not by content.
        ASSERT_EQ(g_Device->CreateTexture(1, 1, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, t), GFX_OK);
    }

    // One triangle per material: range m holds face m and vertices 3m to 3m + 2.
    // Even materials have a picture of their own.
    void Make_Model(int materials) { Make_Model_Into(model, materials); }

    void Make_Model_Into(Model_Work &target, int materials)
    {
        // Releasing first lets a test rebuild the model at another size, as Make_Model(6) does;
        // Init_Model_Work before it would lose the old buffers.
        Release_Model_Work(&target);
        Init_Model_Work(&target);
        target.material_count = materials;
        target.faces = materials;
        target.vertices = 3 * materials;
        ASSERT_EQ(g_Device->CreateVertexBuffer(static_cast<uint32_t>(target.vertices) * sizeof(Model_Vertex), 0,
                                               MODEL_VERTEX_FVF, GFX_POOL_MANAGED, &target.vertex_buffer),
                  GFX_OK);
        // Six bytes a face: three 16-bit indices.
        ASSERT_EQ(g_Device->CreateIndexBuffer(static_cast<uint32_t>(target.faces) * 6, 0, GFX_FMT_INDEX16,
                                              GFX_POOL_MANAGED, &target.index_buffer),
                  GFX_OK);
        void *data = nullptr;
        target.index_buffer->Lock(0, 0, &data, 0);
        for (int i = 0; i < 3 * materials; i++)
            static_cast<uint16_t *>(data)[i] = static_cast<uint16_t>(i);
        target.index_buffer->Unlock();
        target.attribute_ranges = new Gfx_Attribute_Range[static_cast<size_t>(materials)];
        target.textures = new Gfx_Texture *[static_cast<size_t>(materials)];
        target.materials = new Gfx_Material[static_cast<size_t>(materials)];
        target.file_materials = new Gfx_Material[static_cast<size_t>(materials)];
        for (int m = 0; m < materials; m++) {
            const uint32_t um = static_cast<uint32_t>(m);
            // Material 4 gets face 4 and vertices 12 to 14. Its indices start at 12, which Capture
            // divides by 3 to get the material back.
            target.attribute_ranges[m] = {0, um, 1, 3 * um, 3};
            // Odd materials keep the null, which makes the passes use the white picture.
            target.textures[m] = nullptr;
            if (m % 2 == 0)
                Make_Texture(&target.textures[m]);
            target.materials[m] = target.file_materials[m] = Test_Material(m);
        }
        target.materials_allocated = 1;
        target.loaded = 1;
    }

    // Draws of one effect slot (every slot: -1).
    std::vector<Skin_Draw> Of(int slot) const
    {
        std::vector<Skin_Draw> out;
        for (const Skin_Draw &d : draws)
            if (slot < 0 || d.slot == slot)
                out.push_back(d);
        return out;
    }

    // The materials drawn, in order.
    std::vector<int> Materials(int slot) const
    {
        // A material drawn twice is listed twice, so comparing the whole list also catches extra
        // draws.
        std::vector<int> out;
        for (const Skin_Draw &d : Of(slot))
            out.push_back(d.material);
        return out;
    }

    // The defaults describe a body run: no inflation and undivided colours. Hull runs pass
    // OUTLINE_EDGE_ADD and OUTLINE_COLOUR_DIVISOR.
    Skinned_Draw_Args Args(int slot, float edge_add = 0.0f, float divisor = 1.0f, int row = 0) const
    {
        return {row, motion.bone_count, edge_add, divisor, slot, 0, motion.bone_matrix};
    }

    Gfx_Core_Device *Core() { return Get_Record_Device(g_Device); }

    Model_Work model = {};
    Motion motion = {};
    std::vector<Skin_Draw> draws;
    std::map<Gfx_Vertex_Shader *, int> shader_slot;

private:
    // Runs from inside the draw call, while the pass is still open, so it reads the states the
    // draw really used and not those restored afterwards.
    void Capture(Gfx_Device *d, const Gfx_Draw_Call &call)
    {
        Skin_Draw s = {};
        s.slot = -1;
        // Holds for the fixture's model, with its one triangle per material: start index 54 is
        // material 18. For a shadow volume's own mesh the number names no material.
        s.material = static_cast<int>(call.start_index / 3);
        Gfx_Vertex_Shader *vs = nullptr;
        d->GetVertexShader(&vs);
        if (vs) {
            // Uses find because indexing the map would add an unknown shader with slot 0, and the
            // draw would pass for one of that slot.
            const auto found = shader_slot.find(vs);
            s.slot = found == shader_slot.end() ? -1 : found->second;
            vs->Release();
        }
        if (Gfx_Effect *e = Get_Effect(s.slot)) {
            const char *name = e->GetTechniqueName(e->GetCurrentTechnique());
            // A std::string must not be built from a null pointer, so a missing name becomes
            // empty.
            s.technique = name ? name : "";
            e->GetVector("MaterialDiffuse", &s.diffuse);
            e->GetVector("MaterialAmbient", &s.ambient);
            e->GetVector("g_vMatColor", &s.mat_colour);
            e->GetFloat("Edge_Add", &s.edge_add);
            e->GetFloat("ID_Z", &s.id_z);
            e->GetFloat("Power1", &s.power);
            e->GetInt("Kami_Pika", &s.kami_pika);
            e->GetInt("Slopes_Value", &s.slopes);
            s.scene = Get_Param_Texture(e, "g_txScene");
            s.toon = Get_Param_Texture(e, "Toon_txScene");
        }
        d->GetTexture(0, &s.stage0);
        d->GetTexture(1, &s.stage1);
        // GetTexture adds a reference to what it returns; without this each recorded draw would
        // leak one.
        for (Gfx_Base_Texture *t : {s.stage0, s.stage1})
            if (t)
                t->Release();
        d->GetTextureStageState(0, GFX_TSS_COLOROP, &s.colorop0);
        d->GetTextureStageState(0, GFX_TSS_TEXCOORDINDEX, &s.texcoord0);
        d->GetRenderState(GFX_RS_ALPHATESTENABLE, &s.alpha_test);
        d->GetRenderState(GFX_RS_ALPHAREF, &s.alpha_ref);
        d->GetRenderState(GFX_RS_ALPHAFUNC, &s.alpha_func);
        d->GetRenderState(GFX_RS_CULLMODE, &s.cull);
        d->GetRenderState(GFX_RS_ALPHABLENDENABLE, &s.blend);
        d->GetRenderState(GFX_RS_SRCBLEND, &s.src_blend);
        d->GetRenderState(GFX_RS_DESTBLEND, &s.dest_blend);
        draws.push_back(s);
    }

    // Returns the texture bound to an effect parameter, or null when the call fails or nothing is
    // set. The reference is given back, so the result is only good for comparing.
    static Gfx_Base_Texture *Get_Param_Texture(Gfx_Effect *e, const char *name)
    {
        Gfx_Base_Texture *t = nullptr;
        if (Gfx_Failed(e->GetTexture(name, &t)) || !t)
            return nullptr;
        t->Release();
        return t;
    }
};

}  // namespace skin_test
