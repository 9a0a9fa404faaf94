// gfx_effect_test.cpp -- the effect-file reader and the run protocol: techniques, parameters, passes, states
#include <gtest/gtest.h>

#include "platform/gfx/effect.h"
#include "tests/platform/gfx_test_device.h"

#include <string>
#include <vector>

namespace {

// Feeds effect-file text to Create_Effect and checks what reaches the device or, for bad text, the
// refusal and its line number. This text is the good input most tests share; the table of bad
// effects further down holds one fault per row. A test makes an effect through the fixture, sets
// parameters, then runs Begin, BeginPass, EndPass and End in that order, and reads states and
// constants back from the device rather than from the effect. The effect holds shaders and
// textures of the device, so it has to be released before the device is torn down.
const char TWO_TECHNIQUES[] = R"(quillane-effect 1
# a small effect of two techniques
param matrix mWorldMatrixArray[100]
param matrix mViewProj
param vector MaterialDiffuse = 1 0.5 0.25 1
param float Edge_Add = 0.5
param int CurNumBones = 2
param float Unused_Here = 3
param texture g_txScene
sampler 2d s_Picture 0
sampler 2d s_Scene 2 g_txScene

code common
FX_VARYING vec2 v_Uv;
end

code vertex Skin_Vs
void main()
{
    mat4 m = mWorldMatrixArray[int(in_Blend_Indices.x)];
    v_Uv = in_Tex0.xy;
    gl_Position = Gfx_Clip(mViewProj * (m * vec4(in_Position.xyz + in_Normal * Edge_Add, 1.0)));
}
end

code fragment Toon_Fs
void main()
{
    out_Color = texture(s_Picture, v_Uv) * texture(s_Scene, v_Uv) * MaterialDiffuse * float(CurNumBones);
}
end

code vertex Quad_Vs
void main() { v_Uv = in_Tex0.xy; gl_Position = Gfx_Clip(Fx_Pixel_To_Clip(in_Position)); }
end

technique Toon
  pass P0
    vertex Skin_Vs
    fragment Toon_Fs
    state CULLMODE CCW
    state ZWRITEENABLE FALSE
    state DEPTHBIAS -0.5
  end
end

technique Outline
  pass First
    vertex Skin_Vs
    fragment Toon_Fs
    state CULLMODE CW
  end
  pass Second
    vertex Quad_Vs
    fragment Toon_Fs
    state SRCBLEND ONE
    state STENCILPASS ZERO
  end
end
)";

class GfxEffect : public Gfx_Device_Test {
protected:
    // The effect goes first because the base class then takes down the device its shaders and
    // textures live on. A test that has released the effect itself must leave the pointer null, or
    // it would be released twice here.
    void TearDown() override
    {
        if (effect)
            effect->Release();
        effect = nullptr;
        Gfx_Device_Test::TearDown();
    }

    // Replaces the effect of an earlier call, so one test can try many texts in a row. The length
    // is passed explicitly, which lets a text with a zero byte in its middle reach the reader
    // whole.
    Gfx_Result Make(const std::string &text)
    {
        if (effect)
            effect->Release();
        effect = nullptr;
        // Cleared so that a message seen after the call belongs to this text and not to the one
        // before.
        errors.clear();
        return Create_Effect(device, text.data(), static_cast<uint32_t>(text.size()), 0, &effect, &errors);
    }

    // States come back as raw 32-bit values, so a float state has to be compared by its bits.
    uint32_t Render_State(Gfx_Render_State s)
    {
        uint32_t v = 0;
        device->GetRenderState(s, &v);
        return v;
    }

    // Reads a float constant by name and gives an empty vector when the device refuses, which is
    // how a test sees that the device has no such constant. The -99 fill makes elements the device
    // left unwritten stand out in a comparison.
    std::vector<float> Constant(const char *name, uint32_t count)
    {
        std::vector<float> v(count, -99.0f);
        if (Gfx_Failed(device->GetShaderConstantF(name, v.data(), count)))
            return {};
        return v;
    }

    // The fixture's own reference; null whenever no effect was made or the last text was refused.
    Gfx_Effect *effect = nullptr;
    std::string errors;
};

// Checks what the reader alone produces, before a run has begun: counts, names, defaults and array
// sizes.
TEST_F(GfxEffect, ReadsTechniquesAndParametersWithTheirDefaults)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    EXPECT_EQ(effect->GetTechniqueCount(), 2u);
    EXPECT_STREQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), "Toon");   // the first is the default
    const Gfx_Fx_Handle outline = effect->GetTechniqueByName("Outline");
    ASSERT_TRUE(outline.valid());
    EXPECT_EQ(effect->GetPassCount(outline), 2u);
    EXPECT_FALSE(effect->GetTechniqueByName("Missing").valid());
    // The lookup by name fails first, so the setter has no technique to switch to and reports an
    // invalid call.
    EXPECT_EQ(effect->SetTechnique("Missing"), GFX_ERR_INVALID_CALL);

    Gfx_Vector4 diffuse = {};
    ASSERT_EQ(effect->GetVector("MaterialDiffuse", &diffuse), GFX_OK);
    // The second number of "1 0.5 0.25 1" lands in y, which shows the defaults are read in order.
    EXPECT_FLOAT_EQ(diffuse.y, 0.5f);
    int32_t bones = 0;
    EXPECT_EQ(effect->GetInt("CurNumBones", &bones), GFX_OK);
    EXPECT_EQ(bones, 2);
    Gfx_Matrix m = {};
    ASSERT_EQ(effect->GetMatrix("mViewProj", &m), GFX_OK);
    EXPECT_FLOAT_EQ(m._44, 1.0f);   // matrices start as the identity
    Gfx_Fx_Param_Desc desc = {};
    ASSERT_EQ(effect->GetParameterDesc(effect->GetParameterByName("mWorldMatrixArray"), &desc), GFX_OK);
    EXPECT_EQ(desc.Type, GFX_FXP_MATRIX);
    // Elements is the count in the brackets of mWorldMatrixArray[100].
    EXPECT_EQ(desc.Elements, 100u);
}

// Follows one pass from the file's text to the device: shader sources, render states, constants,
// sampler units and the bound texture.
TEST_F(GfxEffect, APassBindsShadersStatesParametersAndSamplers)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    Gfx_Texture *scene = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &scene), GFX_OK);
    ASSERT_EQ(effect->SetTexture("g_txScene", scene), GFX_OK);
    // Differs from the file's default of 0.5, so the constant read below shows the value set here
    // and not the default.
    ASSERT_EQ(effect->SetFloat("Edge_Add", 0.81f), GFX_OK);

    uint32_t passes = 0;
    // With this flag End leaves the device as the pass set it, which the last state check relies
    // on.
    ASSERT_EQ(effect->Begin(&passes, GFX_FX_DONOTSAVESTATE), GFX_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), GFX_OK);
    // The device's getters hand out references of their own, so both shaders are released once
    // their sources are read.
    Gfx_Vertex_Shader *vs = nullptr;
    Gfx_Pixel_Shader *ps = nullptr;
    device->GetVertexShader(&vs);
    device->GetPixelShader(&ps);
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ps, nullptr);
    const std::string vs_source = vs->GetSource();
    // A backward search that starts at position 0 can match at position 0 alone, so this tests for
    // a prefix: the version line has to come first in the source.
    EXPECT_EQ(vs_source.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(vs_source.find("uniform mat4 mWorldMatrixArray[100];"), std::string::npos);
    // Both stages share the code of the common block. FX_VARYING becomes out in the vertex stage
    // and in in the fragment stage, so v_Uv is declared once and fits both.
    EXPECT_NE(vs_source.find("#define FX_VARYING out"), std::string::npos);
    EXPECT_NE(std::string(ps->GetSource()).find("#define FX_VARYING in"), std::string::npos);
    vs->Release();
    ps->Release();

    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), static_cast<uint32_t>(GFX_CULL_CCW));
    EXPECT_EQ(Render_State(GFX_RS_ZWRITEENABLE), static_cast<uint32_t>(GFX_FALSE));
    // DEPTHBIAS is a float carried in a 32-bit state, so the -0.5 of the file is expected as its
    // bit pattern.
    EXPECT_EQ(Render_State(GFX_RS_DEPTHBIAS), Gfx_Float_Bits(-0.5f));
    EXPECT_EQ(Constant("Edge_Add", 1), std::vector<float>{0.81f});
    EXPECT_EQ(Constant("MaterialDiffuse", 4), (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f}));
    int32_t bones = 0;
    EXPECT_EQ(device->GetShaderConstantI("CurNumBones", &bones, 1), GFX_OK);
    EXPECT_EQ(bones, 2);
    // Starts at -1, which is no sampler unit, so a value that was never written cannot pass for
    // one.
    int32_t unit = -1;
    EXPECT_EQ(device->GetShaderConstantI("s_Scene", &unit, 1), GFX_OK);
    EXPECT_EQ(unit, 2);
    EXPECT_TRUE(Constant("Unused_Here", 1).empty());   // no code names it
    Gfx_Base_Texture *bound = nullptr;
    device->GetTexture(2, &bound);
    // The sampler line "s_Scene 2 g_txScene" ties the parameter's texture to unit 2, the same
    // number the shader's sampler received.
    EXPECT_EQ(bound, scene);
    if (bound)
        bound->Release();

    // A change inside the pass reaches the device at CommitChanges.
    ASSERT_EQ(effect->SetFloat("Edge_Add", 0.0f), GFX_OK);
    // The effect already holds 0.0, but the device still has the 0.81 sent by BeginPass.
    EXPECT_EQ(Constant("Edge_Add", 1), std::vector<float>{0.81f});
    ASSERT_EQ(effect->CommitChanges(), GFX_OK);
    EXPECT_EQ(Constant("Edge_Add", 1), std::vector<float>{0.0f});
    EXPECT_EQ(effect->EndPass(), GFX_OK);
    EXPECT_EQ(effect->End(), GFX_OK);
    // Without saving, the device keeps what the pass left.
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), static_cast<uint32_t>(GFX_CULL_CCW));
    // Drops the test's reference; the one the effect took in SetTexture goes when the effect is
    // released.
    scene->Release();
}

// Begin with flags 0 saves the device's state and End puts it back. The viewport constant is read
// after End, so it outlives that restore.
TEST_F(GfxEffect, BeginWithoutFlagsRestoresWhatThePassesChanged)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    ASSERT_EQ(effect->SetTechnique("Outline"), GFX_OK);
    // Neither Outline's CW nor Toon's CCW, so finding NONE after End can only come from the
    // restore.
    device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    const uint32_t src_before = Render_State(GFX_RS_SRCBLEND);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), GFX_OK);
    ASSERT_EQ(passes, 2u);
    for (uint32_t p = 0; p < passes; p++) {
        ASSERT_EQ(effect->BeginPass(p), GFX_OK);
        EXPECT_EQ(effect->CommitChanges(), GFX_OK);
        EXPECT_EQ(effect->EndPass(), GFX_OK);
    }
    // EndPass takes nothing back: the states of pass Second still stand here, and it is End that
    // undoes them.
    EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), static_cast<uint32_t>(GFX_BLEND_ONE));
    EXPECT_EQ(Render_State(GFX_RS_STENCILPASS), static_cast<uint32_t>(GFX_STENCILOP_ZERO));
    ASSERT_EQ(effect->End(), GFX_OK);
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), static_cast<uint32_t>(GFX_CULL_NONE));
    EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), src_before);
    // No vertex shader was bound before Begin, so none may be bound after End.
    Gfx_Vertex_Shader *vs = nullptr;
    device->GetVertexShader(&vs);
    EXPECT_EQ(vs, nullptr);
    // The viewport of the pixel-space pass went to the shaders.
    EXPECT_EQ(Constant("fx_Viewport", 4), (std::vector<float>{0, 0, 640, 480}));
}

// Walks the run protocol through its wrong turns. Each refused call must leave the run as it was,
// since the valid calls after it still have to succeed.
TEST_F(GfxEffect, RunCallsOutOfOrderAreRefused)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    EXPECT_EQ(effect->BeginPass(0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(effect->End(), GFX_ERR_INVALID_CALL);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), GFX_OK);
    EXPECT_EQ(effect->Begin(&passes, 0), GFX_ERR_INVALID_CALL);
    // The technique is fixed for the length of a run, as the pass count handed out by Begin
    // depends on it.
    EXPECT_EQ(effect->SetTechnique("Outline"), GFX_ERR_INVALID_CALL);
    // Toon is current and has one pass, so 0 is its sole valid index.
    EXPECT_EQ(effect->BeginPass(5), GFX_ERR_INVALID_CALL);
    // A run is open but no pass is, and CommitChanges needs an open pass.
    EXPECT_EQ(effect->CommitChanges(), GFX_ERR_INVALID_CALL);
    ASSERT_EQ(effect->BeginPass(0), GFX_OK);
    EXPECT_EQ(effect->BeginPass(0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(effect->EndPass(), GFX_OK);
    EXPECT_EQ(effect->End(), GFX_OK);
    const Gfx_Fx_Stats stats = effect->GetStats();
    // Refused calls are not counted: of three tries at Begin and BeginPass that reached an open or
    // closed run, one of each succeeded.
    EXPECT_EQ(stats.begins, 1u);
    EXPECT_EQ(stats.passes, 1u);
}

// Setters check name, type and element count, and report a mismatch instead of converting, except
// between int and float.
TEST_F(GfxEffect, ParametersRefuseWrongNamesTypesAndSizes)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    // One matrix more than the 100 the file declares, to step just past the array's end.
    Gfx_Matrix bones[101] = {};
    EXPECT_EQ(effect->SetFloat("NoSuchName", 1.0f), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(effect->SetMatrix("MaterialDiffuse", &bones[0]), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(effect->SetInt("mViewProj", 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(effect->SetMatrixArray("mWorldMatrixArray", bones, 101), GFX_ERR_INVALID_CALL);
    // Ints and floats convert.
    EXPECT_EQ(effect->SetInt("Edge_Add", 3), GFX_OK);
    float f = 0.0f;
    EXPECT_EQ(effect->GetFloat("Edge_Add", &f), GFX_OK);
    EXPECT_EQ(f, 3.0f);

    // An array sends the elements set.
    bones[3]._41 = 7.0f;
    ASSERT_EQ(effect->SetMatrixArray("mWorldMatrixArray", bones, 4), GFX_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), GFX_OK);
    ASSERT_EQ(effect->BeginPass(0), GFX_OK);
    // Room for five matrices while four were set; the -1 fill shows where the device stopped
    // writing.
    std::vector<float> sent(16 * 5, -1.0f);
    device->GetShaderConstantF("mWorldMatrixArray", sent.data(), 16 * 5);
    // Matrix 3 starts at float 3 * 16 = 48, and _41, the first element of its fourth row, lies 12
    // further on, at index 60.
    EXPECT_EQ(sent[3 * 16 + 12], 7.0f);
    EXPECT_EQ(sent[4 * 16], -1.0f);   // only four were sent
    effect->EndPass();
    effect->End();
}

// The drawing finds its handles once, when an effect is made, and keeps
// them through the windowed/fullscreen switch's reset.
TEST_F(GfxEffect, HandlesFoundAtCreationStayRightAfterAReset)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    const Gfx_Fx_Handle edge = effect->GetParameterByName("Edge_Add");
    const Gfx_Fx_Handle diffuse = effect->GetParameterByName("MaterialDiffuse");
    const Gfx_Fx_Handle outline = effect->GetTechniqueByName("Outline");
    ASSERT_TRUE(edge.valid() && diffuse.valid() && outline.valid());

    // Uses the fixture's own present parameters, so the reset keeps the 640 by 480 size expected
    // of fx_Viewport below.
    ASSERT_EQ(device->Reset(&params), GFX_OK);
    EXPECT_EQ(effect->OnResetDevice(), GFX_OK);
    // Names the device first sees after the reset must not take the effect's constants.
    const float other = 9.0f;
    ASSERT_EQ(device->SetShaderConstantF("Not_In_The_Effect", &other, 1), GFX_OK);

    // From here on the handles found before the reset are used, not names, since a name would be
    // looked up afresh and prove nothing about them.
    ASSERT_EQ(effect->SetFloat(edge, 0.25f), GFX_OK);
    const Gfx_Vector4 red = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(effect->SetVector(diffuse, &red), GFX_OK);
    ASSERT_EQ(effect->SetTechnique(outline), GFX_OK);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, GFX_FX_DONOTSAVESTATE), GFX_OK);
    // Two passes tell that the technique handle still selects Outline; Toon would give one.
    ASSERT_EQ(passes, 2u);
    ASSERT_EQ(effect->BeginPass(0), GFX_OK);
    EXPECT_EQ(Constant("Edge_Add", 1), std::vector<float>{0.25f});
    EXPECT_EQ(Constant("MaterialDiffuse", 4), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Constant("Not_In_The_Effect", 1), std::vector<float>{9.0f});
    int32_t unit = -1;
    EXPECT_EQ(device->GetShaderConstantI("s_Scene", &unit, 1), GFX_OK);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), static_cast<uint32_t>(GFX_CULL_CW));   // Outline's first pass
    effect->EndPass();
    // Pass Second uses Quad_Vs, whose Fx_Pixel_To_Clip works in pixels and so needs the viewport's
    // size.
    ASSERT_EQ(effect->BeginPass(1), GFX_OK);
    EXPECT_EQ(Constant("fx_Viewport", 4), (std::vector<float>{0, 0, 640, 480}));
    effect->EndPass();
    effect->End();
}

// An unknown name gives the null handle, and every setter refuses it (as
// it does a handle past the effect's parameters) without touching anything.
TEST_F(GfxEffect, TheNullHandleIsRefusedByEverySetter)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    const Gfx_Fx_Handle none = effect->GetParameterByName("NoSuchName");
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(effect->GetParameterByName(nullptr).valid());
    EXPECT_FALSE(effect->GetTechniqueByName("NoSuchTechnique").valid());
    Gfx_Texture *scene = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &scene), GFX_OK);
    const Gfx_Matrix m = {};
    const Gfx_Vector4 v = {};
    // Two bad handles: the null one, and one whose index equals the parameter count, just past the
    // last valid index. The second is out of range for SetTechnique as well, since the file
    // declares seven parameters but two techniques.
    for (const Gfx_Fx_Handle h : {none, Gfx_Fx_Handle{static_cast<int32_t>(effect->GetParameterCount())}}) {
        // Adds the index to a failure's message, as both rounds run the same lines.
        SCOPED_TRACE(h.index);
        EXPECT_EQ(effect->SetFloat(h, 1.0f), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetInt(h, 1), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetVector(h, &v), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetMatrix(h, &m), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetMatrixArray(h, &m, 1), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetVectorArray(h, &v, 1), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetTexture(h, scene), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(effect->SetTechnique(h), GFX_ERR_INVALID_CALL);
    }
    // The right side is a std::string so that the characters are compared, not the pointers.
    EXPECT_EQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), std::string("Toon"));
    // Release returns the references left, and 0 means the test held the last one.
    EXPECT_EQ(scene->Release(), 0u);   // the refused SetTexture kept no reference
}

TEST_F(GfxEffect, TextureParametersHoldAReference)
{
    ASSERT_EQ(Make(TWO_TECHNIQUES), GFX_OK) << errors;
    Gfx_Texture *t = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
    ASSERT_EQ(effect->SetTexture("g_txScene", t), GFX_OK);
    EXPECT_EQ(t->Release(), 1u);   // the effect's
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
    effect->Release();
    // Set to null so that TearDown does not release the effect again.
    effect = nullptr;
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
    EXPECT_EQ(Live(GFX_CORE_VERTEX_SHADER), 0);
    EXPECT_EQ(Live(GFX_CORE_PIXEL_SHADER), 0);
}

// One row of the table of refused texts. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct Bad_Effect {
    const char *name;
    // A std::string and not a char pointer, as the ZeroByte row has a zero in its middle.
    std::string text;
    const char *error;   // the start of the message
};

const std::string HEAD = "quillane-effect 1\n";
const std::string PASS_CODE = "code vertex V\nvoid main(){}\nend\ncode fragment F\nvoid main(){}\nend\n";

const Bad_Effect BAD_EFFECTS[] = {
    {"Empty", "", "line 1"},
    {"WrongMagic", "effect 1\n", "line 1"},
    {"WrongVersion", "quillane-effect 2\n", "line 1"},
    {"NoTechnique", HEAD + PASS_CODE, "line 7"},
    {"UnknownType", HEAD + "param double x\n", "line 2"},
    {"RepeatedName", HEAD + "param float x\nparam int x\n", "line 3"},
    {"HugeArray", HEAD + "param matrix m[101]\n", "line 2"},
    {"ArrayOfFloats", HEAD + "param float f[4]\n", "line 2"},
    {"ReservedName", HEAD + "param float gl_Thing\n", "line 2"},
    {"BadNumber", HEAD + "param vector v = 1 x 2\n", "line 2"},
    {"SamplerUnit", HEAD + "sampler 2d s 16\n", "line 2"},
    {"SamplerParam", HEAD + "param float f\nsampler 2d s 0 f\n", "line 3"},
    {"CodeWithoutEnd", HEAD + "code vertex V\nvoid main(){}\n", "line 3"},
    {"PassWithoutFragment", HEAD + PASS_CODE + "technique T\npass P\nvertex V\nend\nend\n", "line 11"},
    {"UnknownCode", HEAD + PASS_CODE + "technique T\npass P\nvertex F\n", "line 10"},
    {"UnknownState", HEAD + PASS_CODE + "technique T\npass P\nstate NOSUCH 1\n", "line 10"},
    {"UnknownValue", HEAD + PASS_CODE + "technique T\npass P\nstate CULLMODE SIDEWAYS\n", "line 10"},
    {"TechniqueWithoutEnd", HEAD + PASS_CODE + "technique T\npass P\nvertex V\nfragment F\nend\n", "line 12"},
    {"ZeroByte", HEAD + std::string("param float a\0", 14) + "\n", "line 1"},
    {"FloatInfinite", HEAD + "param float f = inf\n", "line 2"},
    {"FloatNan", HEAD + "param float f = -nan\n", "line 2"},
    {"VectorNan", HEAD + "param vector v = 1 nan 0 1\n", "line 2"},
};

class GfxEffectBad : public GfxEffect, public testing::WithParamInterface<Bad_Effect> {};

// A refusal gives no effect, a message that begins with the line, and no shader left alive on the
// device.
TEST_P(GfxEffectBad, IsRefusedWithItsLine)
{
    const Bad_Effect &c = GetParam();
    EXPECT_EQ(Make(c.text), GFX_ERR_INVALID_DATA);
    EXPECT_EQ(effect, nullptr);
    EXPECT_EQ(errors.rfind(c.error, 0), 0u) << errors;
    EXPECT_EQ(Live(GFX_CORE_VERTEX_SHADER), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GfxEffectBad, testing::ValuesIn(BAD_EFFECTS),
                         [](const auto &i) { return std::string(i.param.name); });

// A float's int view is held to the int range, never converted out of it.
TEST_F(GfxEffect, FloatDefaultsBeyondTheIntRangeSaturateTheirIntView)
{
    // The passes are there because a file without a technique is refused, and then no default
    // could be read.
    ASSERT_EQ(Make(HEAD + "param float big = 1e30\nparam float small = -1e30\nparam float half = -2.5\n" + PASS_CODE +
                   "technique T\npass P\nvertex V\nfragment F\nend\nend\n"),
              GFX_OK)
        << errors;
    // The last row shows the ordinary conversion: -2.5 drops its fraction towards zero and gives
    // -2.
    const struct {
        const char *name;
        int32_t value;
    } rows[] = {{"big", INT32_MAX}, {"small", INT32_MIN}, {"half", -2}};
    for (const auto &r : rows) {
        int32_t v = 0;
        EXPECT_EQ(effect->GetInt(effect->GetParameterByName(r.name), &v), GFX_OK);
        EXPECT_EQ(v, r.value) << r.name;
    }
    float f = 0.0f;
    // The same limit has to hold for a value set at run time, not just for a default read from the
    // file; the float itself keeps its full value.
    ASSERT_EQ(effect->SetFloat(effect->GetParameterByName("half"), 3e20f), GFX_OK);
    int32_t v = 0;
    EXPECT_EQ(effect->GetInt(effect->GetParameterByName("half"), &v), GFX_OK);
    EXPECT_EQ(v, INT32_MAX);
    EXPECT_EQ(effect->GetFloat(effect->GetParameterByName("half"), &f), GFX_OK);
    EXPECT_FLOAT_EQ(f, 3e20f);
}

TEST_F(GfxEffect, EveryCutOfAGoodFileIsReadOrRefusedCleanly)
{
    const std::string good = TWO_TECHNIQUES;
    // Cuts at 0, 13, 26 and so on, so the text ends inside words, numbers and code blocks. Either
    // result is allowed, but an effect must exist exactly when the result is GFX_OK.
    for (size_t cut = 0; cut < good.size(); cut += 13) {
        const Gfx_Result r = Make(good.substr(0, cut));
        EXPECT_TRUE(r == GFX_OK || r == GFX_ERR_INVALID_DATA);
        EXPECT_EQ(r == GFX_OK, effect != nullptr);
    }
    // Flips bits in each seventh byte from the first on. The leading q (0x71) becomes 0x30, the
    // digit 0, so the opening line is already wrong and refusal is certain.
    std::string garbled = good;
    for (size_t i = 0; i < garbled.size(); i += 7)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x41);
    EXPECT_EQ(Make(garbled), GFX_ERR_INVALID_DATA);
}

}  // namespace
