// gl_effect_files_test.cpp -- the game's effect files under OpenGL: every pass builds, and a toon pass draws right
#include "gl_scene.h"

#include <algorithm>
#include <filesystem>

#include "platform/gfx/effect.h"
#include "platform/gl/gl_local.h"
#include "support/effect_source.h"

namespace {

class GlEffectFiles : public Gl_Scene_Test {
protected:
    // One run of the effect's technique over a skinned triangle.
    void Draw_Skinned(Gfx_Effect *effect, const Skin_Vertex (&tri)[3])
    {
        device->BeginScene();
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, GFX_FX_DONOTSAVESTATE), GFX_OK);
        for (uint32_t p = 0; p < passes; p++) {
            effect->BeginPass(p);
            effect->CommitChanges();
            device->SetFVF(SKIN_FVF);
            ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Skin_Vertex)), GFX_OK);
            effect->EndPass();
        }
        effect->End();
        device->EndScene();
    }

    uint32_t Constant_Uploads()
    {
        Gl_Device_Counters counters = {};
        Get_Gl_Device_Counters(device, &counters);
        return counters.constant_uploads;
    }
};

TEST_F(GlEffectFiles, EveryPassOfEveryTechniqueBuilds)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(SOURCE_ROOT) / "effects", error)) {
        if (entry.path().extension() == ".fx")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no effect files in " << SOURCE_ROOT << "/effects";
    int passes_built = 0;
    for (const std::filesystem::path &path : files) {
        Gfx_Effect *effect = Load_Source_Effect(device, path.filename().c_str());
        ASSERT_NE(effect, nullptr) << path.filename();
        for (uint32_t t = 0; t < effect->GetTechniqueCount(); t++) {
            const Gfx_Fx_Handle technique = effect->GetTechnique(t);
            ASSERT_EQ(effect->SetTechnique(technique), GFX_OK);
            uint32_t passes = 0;
            ASSERT_EQ(effect->Begin(&passes, 0), GFX_OK);
            for (uint32_t p = 0; p < passes; p++) {
                ASSERT_EQ(effect->BeginPass(p), GFX_OK);
                Gfx_Vertex_Shader *vs = nullptr;
                Gfx_Pixel_Shader *ps = nullptr;
                device->GetVertexShader(&vs);
                device->GetPixelShader(&ps);
                std::string log;
                EXPECT_EQ(Check_Gl_Shaders(device, vs, ps, &log), 1)
                    << path.filename() << " " << effect->GetTechniqueName(technique) << " pass " << p << ":\n" << log;
                passes_built++;
                for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(vs), static_cast<Gfx_Unknown *>(ps)}) {
                    if (o)
                        o->Release();
                }
                effect->EndPass();
            }
            effect->End();
        }
        effect->Release();
    }
    EXPECT_GE(passes_built, static_cast<int>(files.size()));
}

TEST_F(GlEffectFiles, ToonPassDrawsASkinnedTriangleWhereItsBonesPutIt)
{
    Gfx_Effect *effect = Load_Source_Effect(device, "Toon_SkinnedMesh.fx");
    ASSERT_NE(effect, nullptr);
    Gfx_Matrix bones[2], identity;
    Matrix_Identity(&identity);
    Matrix_Identity(&bones[0]);
    Matrix_Translation(&bones[1], 0.0f, 0.5f, 0.0f);   // bone 1 lifts the triangle into the top half
    effect->SetMatrixArray("mWorldMatrixArray", bones, 2);
    effect->SetMatrix("mViewProj", &identity);
    const Gfx_Vector4 diffuse = {1.0f, 0.5f, 0.25f, 1.0f}, to_light = {0, 0, -1, 0};
    effect->SetVector("MaterialDiffuse", &diffuse);
    effect->SetVector("lhtDir", &to_light);
    effect->SetInt("CurNumBones", 0);   // one influence: bone index x with full weight
    const Skin_Vertex tri[3] = {{-0.25f, -0.25f, 0.5f, {1, 0}, 1, 0, 0, -1, 0, 0},
                                {0.0f, 0.25f, 0.5f, {1, 0}, 1, 0, 0, -1, 0, 0},
                                {0.25f, -0.25f, 0.5f, {1, 0}, 1, 0, 0, -1, 0, 0}};
    Clear(0xFF000000);
    Draw_Skinned(effect, tri);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    Read();
    // Lit head-on, with white picture and ramp (nothing bound): the material colour.
    EXPECT_TRUE(Near_Argb(At(320, 130), 0xFFFF8040));
    EXPECT_EQ(At(320, 250), 0xFF000000u);   // where the triangle lies before skinning
    effect->Release();
}

// The bone palette of 100 matrices (1,600 components) is more than GL 3.3
// promises a stage's default uniform block: it goes to a uniform buffer,
// and the last bone still moves its vertices.
TEST_F(GlEffectFiles, WholeBonePaletteLivesInABufferAndReachesTheLastBone)
{
    const std::string source = "#version 330 core\nuniform mat4 mWorldMatrixArray[100];\nuniform mat4 mViewProj;\n";
    EXPECT_EQ(Move_Uniform_Arrays_To_Blocks(source),
              "#version 330 core\nlayout(std140) uniform gfx_Array_mWorldMatrixArray { mat4 mWorldMatrixArray[100]; };\n"
              "uniform mat4 mViewProj;\n");

    Gfx_Effect *effect = Load_Source_Effect(device, "Toon_SkinnedMesh.fx");
    ASSERT_NE(effect, nullptr);
    std::vector<Gfx_Matrix> bones(GFX_FX_ARRAY_MAX);
    for (Gfx_Matrix &m : bones)
        Matrix_Translation(&m, 0.0f, -2.0f, 0.0f);   // off screen, but for the last bone
    Matrix_Translation(&bones.back(), 0.0f, 0.5f, 0.0f);
    Gfx_Matrix identity;
    Matrix_Identity(&identity);
    ASSERT_EQ(effect->SetMatrixArray("mWorldMatrixArray", bones.data(), GFX_FX_ARRAY_MAX), GFX_OK);
    effect->SetMatrix("mViewProj", &identity);
    effect->SetInt("CurNumBones", 0);
    const uint32_t last = GFX_FX_ARRAY_MAX - 1;
    const Skin_Vertex tri[3] = {{-0.25f, -0.25f, 0.5f, {1, 0}, last, 0, 0, -1, 0, 0},
                                {0.0f, 0.25f, 0.5f, {1, 0}, last, 0, 0, -1, 0, 0},
                                {0.25f, -0.25f, 0.5f, {1, 0}, last, 0, 0, -1, 0, 0}};
    Clear(0xFF000000);
    Draw_Skinned(effect, tri);
    Read();
    EXPECT_NE(At(320, 130), 0xFF000000u);   // lifted by bone 99
    EXPECT_EQ(At(320, 250), 0xFF000000u);

    // Moved back down: the buffer follows the palette.
    Matrix_Identity(&bones.back());
    effect->SetMatrixArray("mWorldMatrixArray", bones.data(), GFX_FX_ARRAY_MAX);
    Clear(0xFF000000);
    Draw_Skinned(effect, tri);
    Read();
    EXPECT_EQ(At(320, 130), 0xFF000000u);
    EXPECT_NE(At(320, 250), 0xFF000000u);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    effect->Release();
}

// A draw sends a program only the parameters that changed since its last
// draw: the same values again send nothing, one new value sends one.
TEST_F(GlEffectFiles, DrawSendsOnlyTheParametersThatChanged)
{
    Gfx_Effect *effect = Load_Source_Effect(device, "Toon_SkinnedMesh.fx");
    ASSERT_NE(effect, nullptr);
    Gfx_Matrix bones[2], identity;
    Matrix_Identity(&identity);
    Matrix_Identity(&bones[0]);
    Matrix_Identity(&bones[1]);
    effect->SetMatrixArray("mWorldMatrixArray", bones, 2);
    effect->SetMatrix("mViewProj", &identity);
    const Skin_Vertex tri[3] = {{-0.25f, -0.25f, 0.5f, {1, 0}, 0, 0, 0, -1, 0, 0},
                                {0.0f, 0.25f, 0.5f, {1, 0}, 0, 0, 0, -1, 0, 0},
                                {0.25f, -0.25f, 0.5f, {1, 0}, 0, 0, 0, -1, 0, 0}};
    Draw_Skinned(effect, tri);
    const uint32_t first = Constant_Uploads();
    EXPECT_GT(first, 0u);

    Draw_Skinned(effect, tri);   // every parameter set again by the pass, none changed
    EXPECT_EQ(Constant_Uploads(), first);

    effect->SetFloat("Edge_Add", 0.5f);
    Draw_Skinned(effect, tri);
    EXPECT_EQ(Constant_Uploads(), first + 1);

    Matrix_Translation(&bones[1], 0.0f, 0.1f, 0.0f);
    effect->SetMatrixArray("mWorldMatrixArray", bones, 2);
    Draw_Skinned(effect, tri);
    EXPECT_EQ(Constant_Uploads(), first + 2);   // the palette's buffer, once
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    effect->Release();
}

}  // namespace
