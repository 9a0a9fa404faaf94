// gl_effect_files_test.cpp -- the game's effect files under OpenGL: every pass builds, and a toon pass draws right
#include "gl_scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gfx/effect.h"

namespace {

std::string Read_File(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Gfx_Effect *Load_Effect_Source(Gfx_Device *device, const std::filesystem::path &path, std::string *errors)
{
    const std::string data = Read_File(path);
    Gfx_Effect *effect = nullptr;
    if (Gfx_Failed(Create_Effect(device, data.data(), static_cast<uint32_t>(data.size()), 0, &effect, errors)))
        return nullptr;
    return effect;
}

class GlEffectFiles : public Gl_Scene_Test {};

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
        std::string errors;
        Gfx_Effect *effect = Load_Effect_Source(device, path, &errors);
        ASSERT_NE(effect, nullptr) << path.filename() << ": " << errors;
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
    std::string errors;
    Gfx_Effect *effect =
        Load_Effect_Source(device, std::filesystem::path(SOURCE_ROOT) / "effects" / "Toon_SkinnedMesh.fx", &errors);
    ASSERT_NE(effect, nullptr) << errors;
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
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    Read();
    // Lit head-on, with white picture and ramp (nothing bound): the material colour.
    EXPECT_TRUE(Near_Argb(At(320, 130), 0xFFFF8040));
    EXPECT_EQ(At(320, 250), 0xFF000000u);   // where the triangle lies before skinning
    effect->Release();
}

}  // namespace
