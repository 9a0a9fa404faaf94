// gfx_record_test.cpp -- what the recording device shows tests: the call log, the draw hook and the counters
#include "gfx_test_device.h"

#include <string>
#include <vector>

namespace {

// Adds nothing to the base fixture; the type only gives these tests a suite name of their own.
class RecordLog : public Gfx_Device_Test {};

TEST_F(RecordLog, ListsEachCallInOrder)
{
    // Logging has to be switched on before the first call that the expected list names.
    core->Set_Call_Log(1);
    Gfx_Texture *texture = nullptr;
    Gfx_Vertex_Buffer *quad = nullptr;
    // Objects appear in the log by kind and a number that runs across all kinds in order of
    // creation: texture#1, then vb#2. Creating another object earlier in this test would renumber
    // the ones after it.
    device->CreateTexture(1, 1, 1, 0, GFX_FMT_A1R5G5B5, GFX_POOL_MANAGED, &texture);
    // 80 bytes are four vertices at the stride of 20 used below, just what a strip of two
    // triangles needs.
    device->CreateVertexBuffer(80, GFX_USAGE_WRITEONLY, 0x44, GFX_POOL_MANAGED, &quad);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(GFX_RS_ALPHAREF, 128);
    // The cast gets a value past the enum's type that the device does not accept as a state. The
    // refused call still takes its place in the log, but without its arguments.
    device->SetRenderState(static_cast<Gfx_Render_State>(3), 1);
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    device->SetSamplerState(1, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    device->SetTexture(0, texture);
    // The log names the transform slot and leaves out the matrix, so a change of matrix values
    // alone would not show in it.
    device->SetTransform(GFX_TS_WORLDMATRIX(3), &core->Core_State().view);
    device->SetFVF(0x44);
    device->SetStreamSource(0, quad, 0, 20);
    device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "CreateTexture 1 1 1 0x0 A1R5G5B5 MANAGED texture#1",
        "CreateVertexBuffer 80 0x8 0x44 MANAGED vb#2",
        "Clear 0 0x7 0xff000000 1 0",
        "BeginScene",
        "SetRenderState ALPHAREF 128",
        "SetRenderState refused",
        "SetTextureStageState 0 COLOROP 4",
        "SetSamplerState 1 ADDRESSU 3",
        "SetTexture 0 texture#1",
        "SetTransform WORLDMATRIX(3)",
        "SetFVF 0x44",
        "SetStreamSource 0 vb#2 0 20",
        "DrawPrimitive TRIANGLESTRIP 0 2",
        "EndScene",
        "Present",
    };
    // Compares the whole list, so an extra, missing or reordered call fails as well as a wrong
    // argument.
    EXPECT_EQ(core->Call_Log(), expected);
    // Emptied before logging is switched off, so the check below proves that the next call was not
    // recorded.
    core->Clear_Call_Log();
    core->Set_Call_Log(0);
    device->SetRenderState(GFX_RS_ALPHAREF, 0);
    EXPECT_TRUE(core->Call_Log().empty());
    // Unbinds both objects before the test gives up its references, so the device is not left
    // using them.
    device->SetTexture(0, nullptr);
    device->SetStreamSource(0, nullptr, 0, 0);
    texture->Release();
    quad->Release();
}

TEST_F(RecordLog, CountersCoverStatesScenesAndLiveObjects)
{
    Gfx_Surface *depth = nullptr;
    Gfx_Vertex_Shader *vs = nullptr;
    Gfx_Pixel_Shader *ps = nullptr;
    device->CreateDepthStencilSurface(64, 64, GFX_FMT_D16, GFX_MULTISAMPLE_NONE, 0, 0, &depth);
    device->CreateVertexShader("void main() {}", &vs);
    device->CreatePixelShader("void main() {}", &ps);
    EXPECT_EQ(Live(GFX_CORE_SURFACE), 1);
    EXPECT_EQ(Live(GFX_CORE_VERTEX_SHADER), 1);
    EXPECT_EQ(Live(GFX_CORE_PIXEL_SHADER), 1);
    // Only the depth surface counts towards the default pool; the two shaders do not.
    EXPECT_EQ(core->Registry()->live_default_pool.load(), 1);
    EXPECT_STREQ(vs->GetSource(), "void main() {}");
    device->SetRenderState(GFX_RS_ZENABLE, 0);
    device->SetRenderState(GFX_RS_ZENABLE, 0);
    device->SetSamplerState(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    device->SetTextureStageState(1, GFX_TSS_COLOROP, GFX_TOP_DISABLE);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    const Gfx_Device_Stats &s = core->Stats();
    EXPECT_EQ(s.render_state_sets, 2u);   // the device counts every set; caching is the game's
    EXPECT_EQ(s.sampler_state_sets, 1u);
    EXPECT_EQ(s.stage_state_sets, 1u);
    EXPECT_EQ(s.clears, 1u);
    EXPECT_EQ(s.presents, 1u);
    core->Clear_Stats();
    EXPECT_EQ(core->Stats().presents, 0u);
    depth->Release();
    vs->Release();
    ps->Release();
    EXPECT_EQ(Live(GFX_CORE_SURFACE), 0);
    EXPECT_EQ(Live(GFX_CORE_VERTEX_SHADER), 0);
    EXPECT_EQ(core->Registry()->live_default_pool.load(), 0);
}

TEST_F(RecordLog, ShaderParametersKeepTheirNamesAndKinds)
{
    Gfx_Matrix proj;
    Matrix_Perspective_Fov_RH(&proj, 0.7f, 4.0f / 3.0f, 1.0f, 1000000.0f);
    ASSERT_EQ(device->SetShaderConstantF("mViewProj", &proj._11, 16), GFX_OK);
    const int32_t bones = 2;
    ASSERT_EQ(device->SetShaderConstantI("CurNumBones", &bones, 1), GFX_OK);
    float back[16] = {};
    ASSERT_EQ(device->GetShaderConstantF("mViewProj", back, 16), GFX_OK);
    // The matrix goes in as 16 consecutive floats, row by row. Row 3, column 3 is therefore at 2 *
    // 4 + 2 = 10.
    EXPECT_EQ(back[10], proj._33);
    int32_t n = 0;
    EXPECT_EQ(device->GetShaderConstantI("CurNumBones", &n, 1), GFX_OK);
    EXPECT_EQ(n, 2);
    // The name exists, but as an integer parameter. Asking for it as a float finds nothing and
    // does not convert the value.
    EXPECT_EQ(device->GetShaderConstantF("CurNumBones", back, 1), GFX_ERR_NOT_FOUND);
    EXPECT_EQ(device->GetShaderConstantF("Edge_Add", back, 1), GFX_ERR_NOT_FOUND);
    EXPECT_EQ(device->SetShaderConstantF("", back, 1), GFX_ERR_INVALID_CALL);
    // Parameters are device state: a reset clears them.
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    // Reset is refused while default-pool objects are alive; this test creates none, so nothing
    // has to be released first.
    ASSERT_EQ(device->Reset(&p), GFX_OK);
    EXPECT_EQ(device->GetShaderConstantI("CurNumBones", &n, 1), GFX_ERR_NOT_FOUND);
}

}  // namespace
