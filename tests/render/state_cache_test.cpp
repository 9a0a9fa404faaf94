// state_cache_test.cpp -- the cached state setters, their invalidation, the baseline and Set_View_State
#include "render_fixture.h"

#include "battle/battle_view.h"
#include "platform/gfx_test_device.h"

#include <cmath>
#include <functional>
#include <vector>

namespace {

// A recording device in g_Device whose calls are logged.
class State_Cache_Test : public Render_Test {
protected:
    // Runs before each test here. The steps depend on their order: the device must exist before
    // its recorder can be fetched, the caches are marked stale after that, and the log is switched
    // on last so that creating the device leaves no entries.
    void SetUp() override
    {
        Render_Test::SetUp();
        g_D3d = Create_Direct3D(GFX_SDK_VERSION);
        ASSERT_NE(g_D3d, nullptr);
        g_Present_Params = Windowed_Params(GFX_FMT_D24S8);
        ASSERT_EQ(g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr,
                                      GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED,
                                      &g_Present_Params, &g_Device),
                  GFX_OK);
        core = Get_Record_Device(g_Device);
        ASSERT_NE(core, nullptr);
        // Makes the cells stale whatever an earlier test put there; the setter cases check for
        // STATE_CACHE_STALE before they set anything.
        Invalidate_State_Caches();
        core->Set_Call_Log(1);
        core->Clear_Call_Log();
    }

    // The calls logged since the last look, then forgotten.
    std::vector<std::string> Calls()
    {
        // The list is copied before the log is cleared, so the caller keeps its strings. Because a
        // look also empties the log, each size check counts just the calls made since the previous
        // one.
        std::vector<std::string> calls = core->Call_Log();
        core->Clear_Call_Log();
        return calls;
    }

    // The recorder behind g_Device, used to read and clear the call log. It is not released here.
    Gfx_Core_Device *core = nullptr;
};

// ---------------------------------------------------------------------------
// The three setters behave alike: one case per setter.

struct Setter_Case {
    const char *name;
    std::function<Gfx_Result(uint32_t)> set;   // sets the case's state to a value
    // Returns 64 bits, wider than any state value, so the stale mark can differ from all 32-bit
    // values, 0xFFFFFFFF included.
    std::function<int64_t()> cell;             // the cache cell of that state
    const char *logged;                        // the device call for value 128
};

// The three states take plain numbers, so 128, 7 and all bits set can pass through each setter.
// The stage state has no table of its own: its cell lies in the sampler table, in the stage's row,
// shifted by STAGE_STATE_CACHE_COLUMN.
const Setter_Case SETTER_CASES[] = {
    {"RenderState", [](uint32_t v) { return Set_Render_State_Cached(GFX_RS_ALPHAREF, v); },
     [] { return g_Render_State_Cache[GFX_RS_ALPHAREF]; }, "SetRenderState ALPHAREF 128"},
    {"SamplerState", [](uint32_t v) { return Set_Sampler_State_Cached(2, GFX_SAMP_MAXANISOTROPY, v); },
     [] { return g_Sampler_State_Cache[2][GFX_SAMP_MAXANISOTROPY]; }, "SetSamplerState 2 MAXANISOTROPY 128"},
    {"StageState", [](uint32_t v) { return Set_Texture_Stage_State_Cached(3, GFX_TSS_TEXCOORDINDEX, v); },
     [] { return g_Sampler_State_Cache[3][STAGE_STATE_CACHE_COLUMN + GFX_TSS_TEXCOORDINDEX]; },
     "SetTextureStageState 3 TEXCOORDINDEX 128"},
};

class CachedSetter : public State_Cache_Test, public testing::WithParamInterface<Setter_Case> {};

// Follows one cell through its life: stale, 128 sent, 128 repeated without a call, 7 sent, stale
// again, and 7 sent once more.
TEST_P(CachedSetter, SendsAValueOnlyWhenItChanges)
{
    const Setter_Case &c = GetParam();
    EXPECT_EQ(c.cell(), STATE_CACHE_STALE);
    EXPECT_EQ(c.set(128), GFX_OK);
    EXPECT_EQ(Calls(), std::vector<std::string>{c.logged});
    EXPECT_EQ(c.cell(), 128);

    EXPECT_EQ(c.set(128), GFX_OK);
    EXPECT_TRUE(Calls().empty());

    c.set(7);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(c.cell(), 7);

    Invalidate_State_Caches();
    EXPECT_EQ(c.cell(), STATE_CACHE_STALE);
    // The device still holds 7 from before, yet the call must go out: after an invalidation the
    // cache may not assume anything about the device.
    c.set(7);
    EXPECT_EQ(Calls().size(), 1u);
}

// A value with every bit set is a value, not the stale mark.
TEST_P(CachedSetter, SendsAllBitsSetAfterAnInvalidation)
{
    const Setter_Case &c = GetParam();
    c.set(0xFFFFFFFFu);
    EXPECT_EQ(Calls().size(), 1u);
    // The cell must hold 4294967295. A value widened with its sign would be -1 here and fail the
    // comparison.
    EXPECT_EQ(c.cell(), int64_t{0xFFFFFFFF});
    c.set(0xFFFFFFFFu);
    EXPECT_TRUE(Calls().empty());
}

// A failed set must leave the cell stale. Had the cache kept the 128, the second set of 128 would
// look like a repeat, be skipped, and never reach the device.
TEST_P(CachedSetter, NeitherSendsNorCachesWithoutADevice)
{
    const Setter_Case &c = GetParam();
    // Kept aside so that the same device, the one whose log core reads, is back in place for the
    // last step.
    Gfx_Device *device = g_Device;
    g_Device = nullptr;
    EXPECT_NE(c.set(128), GFX_OK);
    EXPECT_EQ(c.cell(), STATE_CACHE_STALE);
    g_Device = device;
    c.set(128);   // the value reaches the device once there is one
    EXPECT_EQ(Calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Setters, CachedSetter, testing::ValuesIn(SETTER_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------

using StateCache = State_Cache_Test;

// Both kinds of state are numbered from 1, so COLOROP and ADDRESSU would collide in column 1
// without the shift. With it, COLOROP of stage 1 lands in column 14 + 1 = 15 and ADDRESSU of
// sampler 1 stays in column 1.
TEST_F(StateCache, SamplerAndStageStatesShareARowInSeparateColumns)
{
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_ADD);
    Set_Sampler_State_Cached(1, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    EXPECT_EQ(g_Sampler_State_Cache[1][15], GFX_TOP_ADD);
    EXPECT_EQ(g_Sampler_State_Cache[1][1], GFX_TADDRESS_CLAMP);
    // The neighbouring row and the neighbouring stage column must still be stale, which shows that
    // each set wrote a single cell.
    EXPECT_EQ(g_Sampler_State_Cache[0][15], STATE_CACHE_STALE);
    EXPECT_EQ(g_Sampler_State_Cache[1][14 + GFX_TSS_ALPHAOP], STATE_CACHE_STALE);
    uint32_t value = 0;
    g_Device->GetTextureStageState(1, GFX_TSS_COLOROP, &value);
    EXPECT_EQ(value, uint32_t(GFX_TOP_ADD));
    g_Device->GetSamplerState(1, GFX_SAMP_ADDRESSU, &value);
    EXPECT_EQ(value, uint32_t(GFX_TADDRESS_CLAMP));
}

// Samplers beyond the table reach the device every time.
TEST_F(StateCache, SamplersOutsideTheTableAreNotCached)
{
    // The same value is set twice on purpose: a cached sampler would log one call, this one must
    // log two.
    Set_Sampler_State_Cached(9, GFX_SAMP_MINFILTER, GFX_TEXF_POINT);
    Set_Sampler_State_Cached(9, GFX_SAMP_MINFILTER, GFX_TEXF_POINT);
    EXPECT_EQ(Calls().size(), 2u);
    uint32_t value = 0;
    g_Device->GetSamplerState(9, GFX_SAMP_MINFILTER, &value);
    EXPECT_EQ(value, uint32_t(GFX_TEXF_POINT));
}

// What the sprite changes behind the cache's back stays wrong until the next
// invalidation: that is why the scenes invalidate every frame.
TEST_F(StateCache, ChangesBehindTheCacheNeedAnInvalidation)
{
    // Puts SRCCOLOR in both the cache and the device, so that they agree before the sprite steps
    // in.
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR);
    Gfx_Sprite *sprite = nullptr;
    ASSERT_EQ(Create_Sprite(g_Device, &sprite), GFX_OK);
    // With DONOTSAVESTATE the sprite does not put the old states back at End, so its own SRCALPHA
    // stays on the device while the cache still says SRCCOLOR.
    sprite->Begin(GFX_SPRITE_ALPHABLEND | GFX_SPRITE_DONOTSAVESTATE);
    sprite->End();
    sprite->Release();
    // Throws away the sprite's own calls, so the next check sees just what the cached setter
    // sends.
    Calls();

    uint32_t value = 0;
    // The cache takes this for a repeat and sends nothing, and the device keeps the sprite's
    // SRCALPHA.
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR);
    EXPECT_TRUE(Calls().empty());
    g_Device->GetRenderState(GFX_RS_SRCBLEND, &value);
    EXPECT_EQ(value, uint32_t(GFX_BLEND_SRCALPHA));

    Invalidate_State_Caches();
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR);
    g_Device->GetRenderState(GFX_RS_SRCBLEND, &value);
    EXPECT_EQ(value, uint32_t(GFX_BLEND_SRCCOLOR));
}

// ---------------------------------------------------------------------------
// Baseline

const char *const BASELINE_CALLS[] = {
    "SetRenderState ALPHABLENDENABLE 1",
    "SetRenderState SRCBLEND 3",
    "SetRenderState DESTBLEND 5",
    "SetTextureStageState 0 COLOROP 4",
    "SetTextureStageState 0 COLORARG1 2",
    "SetTextureStageState 0 COLORARG2 0",
    "SetRenderState ALPHATESTENABLE 0",
    "SetRenderState ALPHAREF 128",
    "SetRenderState ALPHAFUNC 7",
    "SetRenderState CULLMODE 2",
};

// The reset must send the whole list of ten calls in order and then the whole list again, 20 calls
// in all, not each call doubled.
TEST_F(StateCache, BaselineReachesTheDeviceTwice)
{
    // A cache that already held the values still sends them twice.
    Reset_Render_State_Cache();
    Calls();
    // ZENABLE is not in the baseline. Giving its cell a value here lets the last check tell an
    // invalidation of the whole table from a mere rewrite of the baseline cells.
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    Calls();
    // The reset under test: the first one already left the ten baseline values in the cache, so a
    // plain cached set would send none of them.
    Reset_Render_State_Cache();

    std::vector<std::string> expected;
    for (int pass = 0; pass < 2; pass++)
        expected.insert(expected.end(), std::begin(BASELINE_CALLS), std::end(BASELINE_CALLS));
    EXPECT_EQ(Calls(), expected);

    // After the second pass the cells must hold the values that were sent, so that later cached
    // sets of the same values are recognised as repeats.
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ALPHABLENDENABLE], GFX_TRUE);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_SRCBLEND], GFX_BLEND_SRCCOLOR);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_DESTBLEND], GFX_BLEND_SRCALPHA);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ALPHATESTENABLE], GFX_FALSE);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ALPHAREF], 128);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ALPHAFUNC], GFX_CMP_GREATEREQUAL);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_CULLMODE], GFX_CULL_CW);
    EXPECT_EQ(g_Sampler_State_Cache[0][STAGE_STATE_CACHE_COLUMN + GFX_TSS_COLOROP], GFX_TOP_MODULATE);
    EXPECT_EQ(g_Sampler_State_Cache[0][STAGE_STATE_CACHE_COLUMN + GFX_TSS_COLORARG1], GFX_TA_TEXTURE);
    EXPECT_EQ(g_Sampler_State_Cache[0][STAGE_STATE_CACHE_COLUMN + GFX_TSS_COLORARG2], GFX_TA_DIFFUSE);
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_ZENABLE], STATE_CACHE_STALE);   // invalidated, not part of the baseline
}

// Uses no fixture, so there is no device. The reset must still mark the cells stale, and
// Set_View_State must report failure with 0.
TEST(ResetRenderStateCacheWithoutDevice, OnlyInvalidates)
{
    ASSERT_EQ(g_Device, nullptr);
    // A known value in the cell, so that the stale mark found afterwards must come from the reset.
    g_Render_State_Cache[GFX_RS_CULLMODE] = GFX_CULL_CCW;
    Reset_Render_State_Cache();
    EXPECT_EQ(g_Render_State_Cache[GFX_RS_CULLMODE], STATE_CACHE_STALE);
    EXPECT_EQ(Set_View_State(), 0);
}

// ---------------------------------------------------------------------------
// Set_View_State

bool All_Finite(const Gfx_Matrix &m)
{
    for (const auto &row : m.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

// Compares without a tolerance. The expected matrix therefore has to come from the same math
// functions with the same arguments, or the last bits may differ.
void Expect_Same_Matrix(const Gfx_Matrix &a, const Gfx_Matrix &b)
{
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(a.m[r][c], b.m[r][c]) << "row " << r << " column " << c;
}

using SetViewState = State_Cache_Test;

// The camera target is the eye of the view, and the view looks from there at the origin with y up.
// The matrices are checked both in the globals and on the device.
TEST_F(SetViewState, PutsViewProjectionAndStatesOnTheDevice)
{
    g_Screen_Width = 640.0f;
    g_Screen_Height = 480.0f;
    g_Camera_Target = {0.0f, 813.0f, 2042.0f};
    // A state the cache believes set but the device does not hold is not sent.
    g_Render_State_Cache[GFX_RS_LIGHTING] = GFX_TRUE;
    // Goes past the cache, so the cache says TRUE and the device FALSE. The table below expects
    // FALSE to remain, which also shows that Set_View_State does not invalidate the caches first.
    g_Device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    ASSERT_EQ(Set_View_State(), 1);

    Gfx_Matrix view, projection;
    const Gfx_Vector3 eye = {0.0f, 813.0f, 2042.0f}, at = {0, 0, 0}, up = {0, 1, 0};
    Matrix_Look_At_RH(&view, &eye, &at, &up);
    // A field of view of 45 degrees, an aspect of 640 / 480 = 1.333, and clip planes at 1 and
    // 1000000.
    Matrix_Perspective_Fov_RH(&projection, 3.14159265f / 4.0f, 640.0f / 480.0f, 1.0f, 1000000.0f);
    Expect_Same_Matrix(g_View_Matrix, view);
    Expect_Same_Matrix(g_Proj_Matrix, projection);
    Gfx_Matrix on_device;
    g_Device->GetTransform(GFX_TS_VIEW, &on_device);
    Expect_Same_Matrix(on_device, view);
    g_Device->GetTransform(GFX_TS_PROJECTION, &on_device);
    Expect_Same_Matrix(on_device, projection);

    Gfx_Viewport viewport = {};
    g_Device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 640u);
    EXPECT_EQ(viewport.Height, 480u);
    EXPECT_EQ(viewport.MinZ, 0.0f);
    EXPECT_EQ(viewport.MaxZ, 1.0f);

    const struct {
        Gfx_Render_State state;
        uint32_t value;
    } render_states[] = {{GFX_RS_CULLMODE, GFX_CULL_CW},      {GFX_RS_SHADEMODE, GFX_SHADE_GOURAUD},
                         {GFX_RS_ZENABLE, GFX_ZB_TRUE},       {GFX_RS_ZWRITEENABLE, GFX_TRUE},
                         {GFX_RS_NORMALIZENORMALS, GFX_TRUE}, {GFX_RS_LIGHTING, GFX_FALSE}};
    // Read back from the device, not from the cache, since the two differ for LIGHTING.
    for (const auto &s : render_states) {
        uint32_t value = 0;
        g_Device->GetRenderState(s.state, &value);
        EXPECT_EQ(value, s.value) << Gfx_Render_State_Name(s.state);
    }
    uint32_t value = 0;
    g_Device->GetSamplerState(0, GFX_SAMP_MAGFILTER, &value);
    EXPECT_EQ(value, uint32_t(GFX_TEXF_LINEAR));
    g_Device->GetSamplerState(0, GFX_SAMP_MINFILTER, &value);
    EXPECT_EQ(value, uint32_t(GFX_TEXF_LINEAR));
    g_Device->GetTextureStageState(0, GFX_TSS_COLOROP, &value);
    EXPECT_EQ(value, uint32_t(GFX_TOP_MODULATE));
    g_Device->GetTextureStageState(0, GFX_TSS_COLORARG1, &value);
    EXPECT_EQ(value, uint32_t(GFX_TA_TEXTURE));
    g_Device->GetTextureStageState(0, GFX_TSS_COLORARG2, &value);
    EXPECT_EQ(value, uint32_t(GFX_TA_DIFFUSE));
}

// At start-up the camera target is the origin, the very point the view looks at.
TEST_F(SetViewState, EyeOnTheTargetGivesNoNaN)
{
    // Eye and target coincide, so the view direction has length 0, and normalising it unguarded
    // would divide 0 by 0 and fill the matrix with NaN.
    g_Camera_Target = {0.0f, 0.0f, 0.0f};
    ASSERT_EQ(Set_View_State(), 1);
    EXPECT_TRUE(All_Finite(g_View_Matrix));
    EXPECT_TRUE(All_Finite(g_Proj_Matrix));
    Gfx_Matrix on_device;
    g_Device->GetTransform(GFX_TS_VIEW, &on_device);
    EXPECT_TRUE(All_Finite(on_device));
}

}  // namespace
