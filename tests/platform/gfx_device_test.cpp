// gfx_device_test.cpp -- the device core on the recording backend: states, objects, locks, targets, clears, reset
#include "gfx_test_device.h"
#include "support/read_texel.h"

#include <cstring>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Default states and set/get

class DeviceDefaults : public Gfx_Device_Test {};

struct State_Default {
    Gfx_Render_State state;
    uint32_t value;
};

// States are carried as plain 32-bit numbers, a fractional one as its float bits: 0x3F800000 is
// the pattern of 1.0f.
const State_Default RENDER_DEFAULTS[] = {
    {GFX_RS_ZENABLE, GFX_ZB_TRUE},       {GFX_RS_ZWRITEENABLE, GFX_TRUE},   {GFX_RS_FILLMODE, GFX_FILL_SOLID},
    {GFX_RS_SHADEMODE, GFX_SHADE_GOURAUD}, {GFX_RS_CULLMODE, GFX_CULL_CCW}, {GFX_RS_ZFUNC, GFX_CMP_LESSEQUAL},
    {GFX_RS_SRCBLEND, GFX_BLEND_ONE},    {GFX_RS_DESTBLEND, GFX_BLEND_ZERO}, {GFX_RS_ALPHABLENDENABLE, GFX_FALSE},
    {GFX_RS_ALPHATESTENABLE, GFX_FALSE}, {GFX_RS_ALPHAREF, 0},              {GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS},
    {GFX_RS_LIGHTING, GFX_TRUE},         {GFX_RS_AMBIENT, 0},               {GFX_RS_COLORVERTEX, GFX_TRUE},
    {GFX_RS_FOGENABLE, GFX_FALSE},       {GFX_RS_FOGEND, 0x3F800000},       {GFX_RS_STENCILENABLE, GFX_FALSE},
    {GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS}, {GFX_RS_STENCILFAIL, GFX_STENCILOP_KEEP},
    {GFX_RS_STENCILMASK, 0xFFFFFFFF},    {GFX_RS_NORMALIZENORMALS, GFX_FALSE}, {GFX_RS_DEPTHBIAS, 0},
    {GFX_RS_SLOPESCALEDEPTHBIAS, 0},     {GFX_RS_COLORWRITEENABLE, 0xF},    {GFX_RS_TEXTUREFACTOR, 0xFFFFFFFF},
    {GFX_RS_DIFFUSEMATERIALSOURCE, GFX_MCS_COLOR1}, {GFX_RS_BLENDOP, GFX_BLENDOP_ADD},
};

TEST_F(DeviceDefaults, RenderStatesHaveTheDocumentedValues)
{
    for (const State_Default &d : RENDER_DEFAULTS) {
        // Starting from 12345 shows up a getter that returns GFX_OK without writing, which rows
        // expecting 0 would let through if the variable began at 0.
        uint32_t value = 12345;
        ASSERT_EQ(device->GetRenderState(d.state, &value), GFX_OK);
        EXPECT_EQ(value, d.value) << Gfx_Render_State_Name(d.state);
    }
}

TEST_F(DeviceDefaults, StageZeroModulatesColourAndSelectsTextureAlpha)
{
    uint32_t v = 0;
    // Each row names its own stage, so defaults that differ by stage can be told apart: stage 0 is
    // active while stage 1 is disabled, and the coordinate index of stage 3 is 3, which one shared
    // default of 0 would fail.
    const struct {
        uint32_t stage;
        Gfx_Texture_Stage_State type;
        uint32_t value;
    } rows[] = {
        {0, GFX_TSS_COLOROP, GFX_TOP_MODULATE}, {0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE},
        {0, GFX_TSS_COLORARG2, GFX_TA_CURRENT}, {0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1},
        {0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE}, {0, GFX_TSS_ALPHAARG2, GFX_TA_CURRENT},
        {1, GFX_TSS_COLOROP, GFX_TOP_DISABLE},  {1, GFX_TSS_ALPHAOP, GFX_TOP_DISABLE},
        {3, GFX_TSS_TEXCOORDINDEX, 3},          {0, GFX_TSS_TEXTURETRANSFORMFLAGS, GFX_TTFF_DISABLE},
    };
    for (const auto &r : rows) {
        ASSERT_EQ(device->GetTextureStageState(r.stage, r.type, &v), GFX_OK);
        EXPECT_EQ(v, r.value) << "stage " << r.stage << " " << Gfx_Stage_State_Name(r.type);
    }
    // Runs over all samplers, so a default written to the first unit alone would fail on the
    // second pass.
    for (uint32_t s = 0; s < GFX_MAX_SAMPLERS; s++) {
        ASSERT_EQ(device->GetSamplerState(s, GFX_SAMP_ADDRESSU, &v), GFX_OK);
        EXPECT_EQ(v, GFX_TADDRESS_WRAP);
        device->GetSamplerState(s, GFX_SAMP_MAGFILTER, &v);
        EXPECT_EQ(v, GFX_TEXF_POINT);
        device->GetSamplerState(s, GFX_SAMP_MIPFILTER, &v);
        EXPECT_EQ(v, GFX_TEXF_NONE);
    }
}

TEST_F(DeviceDefaults, TransformsAreIdentityAndViewportCoversTheBackBuffer)
{
    Gfx_Matrix m, identity;
    Matrix_Identity(&identity);
    // Takes the last texture matrix and the last indexed world matrix as well as the common ones,
    // so an initialisation loop that stops short is noticed.
    for (Gfx_Transform_State t : {GFX_TS_VIEW, GFX_TS_PROJECTION, GFX_TS_TEXTURE(7), GFX_TS_WORLD, GFX_TS_WORLDMATRIX(255)}) {
        ASSERT_EQ(device->GetTransform(t, &m), GFX_OK);
        // The comparison is by bytes, so even a negative zero in a matrix would count as a
        // difference.
        EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
    }
    Gfx_Viewport v = {};
    device->GetViewport(&v);
    EXPECT_EQ(v.Width, 640u);
    EXPECT_EQ(v.Height, 480u);
    EXPECT_EQ(v.MaxZ, 1.0f);
    // The made-up non-null pointer is only a marker and is not dereferenced. With nothing bound,
    // GetTexture has to overwrite it with null; a getter that leaves its output alone would fail
    // the check.
    Gfx_Base_Texture *t = reinterpret_cast<Gfx_Base_Texture *>(1);
    device->GetTexture(0, &t);
    EXPECT_EQ(t, nullptr);
}

TEST_F(DeviceDefaults, NoDepthBufferStartsWithDepthTestOff)
{
    // From here on `device` is one made without a depth buffer, which changes the depth test
    // default from GFX_ZB_TRUE to GFX_ZB_FALSE.
    Make_Device(GFX_FMT_UNKNOWN);
    uint32_t z = 1;
    device->GetRenderState(GFX_RS_ZENABLE, &z);
    EXPECT_EQ(z, GFX_ZB_FALSE);
    Gfx_Surface *depth = nullptr;
    // Asking for the missing surface is an error of its own kind, GFX_ERR_NOT_FOUND, and not the
    // GFX_ERR_INVALID_CALL used for bad arguments.
    EXPECT_EQ(device->GetDepthStencilSurface(&depth), GFX_ERR_NOT_FOUND);
    EXPECT_EQ(depth, nullptr);
}

class DeviceStates : public Gfx_Device_Test {};

TEST_F(DeviceStates, SetValuesReadBackAndUnknownNumbersAreRefused)
{
    uint32_t v = 0;
    EXPECT_EQ(device->SetRenderState(GFX_RS_ALPHAREF, 128), GFX_OK);
    device->GetRenderState(GFX_RS_ALPHAREF, &v);
    EXPECT_EQ(v, 128u);
    // Unit 7 is set for samplers and stages alike, to show that the higher units hold values of
    // their own and not just unit 0.
    EXPECT_EQ(device->SetSamplerState(7, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP), GFX_OK);
    EXPECT_EQ(device->SetTextureStageState(7, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1), GFX_OK);
    device->GetSamplerState(7, GFX_SAMP_ADDRESSU, &v);
    EXPECT_EQ(v, GFX_TADDRESS_CLAMP);
    device->GetTextureStageState(7, GFX_TSS_COLOROP, &v);
    EXPECT_EQ(v, GFX_TOP_SELECTARG1);

    // Numbers that name no state, and units beyond the device.
    EXPECT_EQ(device->SetRenderState(static_cast<Gfx_Render_State>(3), 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->SetRenderState(static_cast<Gfx_Render_State>(GFX_RENDER_STATE_COUNT), 1), GFX_ERR_INVALID_CALL);
    // The limit constants are counts, so the constant itself is already the first unit out of
    // range.
    EXPECT_EQ(device->SetSamplerState(GFX_MAX_SAMPLERS, GFX_SAMP_ADDRESSU, 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->SetSamplerState(0, static_cast<Gfx_Sampler_State>(0), 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->SetTextureStageState(GFX_MAX_TEXTURE_STAGES, GFX_TSS_COLOROP, 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->SetTextureStageState(0, static_cast<Gfx_Texture_Stage_State>(12), 1), GFX_ERR_INVALID_CALL);
    // World matrices run from index 0 to 255, so adding 256 gives the first number past them.
    EXPECT_EQ(device->SetTransform(static_cast<Gfx_Transform_State>(GFX_TS_WORLD + 256), nullptr),
              GFX_ERR_INVALID_CALL);
    // Two render state, two sampler, two stage and one transform call were refused, which makes 7.
    // The accepted sets and gets before them must leave the counter alone.
    EXPECT_EQ(core->Stats().refused_calls, 7u);
}

// GFX_TS_WORLD and GFX_TS_WORLDMATRIX(0) name the same slot: the matrix is stored under one name
// and read back under the other.
TEST_F(DeviceStates, IndexedWorldMatricesAreKeptApart)
{
    Gfx_Matrix a, b, got;
    Matrix_Translation(&a, 1, 2, 3);
    Matrix_Scaling(&b, 4, 5, 6);
    device->SetTransform(GFX_TS_WORLDMATRIX(0), &a);
    device->SetTransform(GFX_TS_WORLDMATRIX(99), &b);
    device->GetTransform(GFX_TS_WORLD, &got);
    // A translation sits in the fourth row, so _42 is the y offset of 2 that went into slot 0. The
    // scaling in slot 99 would have left 0 there.
    EXPECT_EQ(got._42, 2.0f);
    device->GetTransform(GFX_TS_WORLDMATRIX(99), &got);
    EXPECT_EQ(got._22, 5.0f);
    // The neighbour of the slot just written must still be the identity, whose _22 is 1; an index
    // off by one would give 5 here.
    device->GetTransform(GFX_TS_WORLDMATRIX(98), &got);
    EXPECT_EQ(got._22, 1.0f);
}

TEST_F(DeviceStates, LightsMaterialsAndTheDefaultLight)
{
    Gfx_Light light = {};
    light.Type = GFX_LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    // The vector has unit length, as 4/9 + 4/9 + 1/9 = 1. Its z is compared exactly below, so the
    // device has to hand back the stored value without recomputing it.
    light.Direction = {-2.0f / 3, -2.0f / 3, -1.0f / 3};
    EXPECT_EQ(device->SetLight(0, &light), GFX_OK);
    Gfx_Light got = {};
    EXPECT_EQ(device->GetLight(0, &got), GFX_OK);
    EXPECT_EQ(got.Direction.z, light.Direction.z);
    EXPECT_EQ(device->GetLight(5, &got), GFX_ERR_INVALID_CALL);   // never set
    // Disabling lights that were never set (the title does 0 to 9) gives them the default light.
    for (uint32_t i = 0; i < 10; i++)
        EXPECT_EQ(device->LightEnable(i, 0), GFX_OK);
    // Light 7 was only ever disabled, yet it can now be read, unlike light 5 before the loop. What
    // it holds is the default: directional, pointing along positive z.
    ASSERT_EQ(device->GetLight(7, &got), GFX_OK);
    EXPECT_EQ(got.Type, GFX_LIGHT_DIRECTIONAL);
    EXPECT_EQ(got.Direction.z, 1.0f);
    // Preset to 1 so that the 0 expected below must come from the call.
    int on = 1;
    device->GetLightEnable(7, &on);
    EXPECT_EQ(on, 0);
    // A type outside the enumeration makes the whole light invalid, even though the other fields
    // are still the ones accepted for light 0.
    light.Type = static_cast<Gfx_Light_Type>(9);
    EXPECT_EQ(device->SetLight(1, &light), GFX_ERR_INVALID_CALL);
    // This constant is a highest index and not a count like GFX_MAX_SAMPLERS, hence the + 1 to get
    // past it.
    EXPECT_EQ(device->LightEnable(GFX_MAX_LIGHT_INDEX + 1, 1), GFX_ERR_INVALID_CALL);

    Gfx_Material material = {};
    material.Diffuse = {0.8f, 0.8f, 0.8f, 0.0f};
    material.Emissive = {0.2f, 0.2f, 0.2f, 0.0f};
    device->SetMaterial(&material);
    Gfx_Material back = {};
    device->GetMaterial(&back);
    EXPECT_EQ(back.Emissive.g, 0.2f);
}

// With the default stages a texture gives its colour times the diffuse one
// and its own alpha; without a texture stage 0 is left out and the diffuse
// colour and alpha pass through; an alpha argument that reads a missing
// texture reads the diffuse alpha.
TEST_F(DeviceStates, DefaultStagesTakeTextureAlphaAndPassDiffuseWithoutATexture)
{
    const uint32_t texels[GFX_MAX_TEXTURE_STAGES] = {0x00000000};   // ignored: nothing bound
    // The diffuse 0x80FF4020 comes back unchanged. Had stage 0 run its modulate with the zero
    // texel, colour and alpha would both be 0.
    EXPECT_EQ(Evaluate_Texture_Stages(core->Core_State(), 0x80FF4020, 0xFF000000, texels), 0x80FF4020u);

    Gfx_Texture *texture = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    device->SetTexture(0, texture);
    const uint32_t half_white[GFX_MAX_TEXTURE_STAGES] = {0x40FFFFFF};
    // Modulating with white keeps the diffuse colour FF4020, while the alpha is the texel's 0x40
    // and not the diffuse 0x80: together 0x40FF4020.
    EXPECT_EQ(Evaluate_Texture_Stages(core->Core_State(), 0x80FF4020, 0, half_white), 0x40FF4020u);
    // The second colour argument is the current colour, which at stage 0 is the diffuse one, so
    // the red texel adds nothing to the colour and green comes out.
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG2);
    const uint32_t red[GFX_MAX_TEXTURE_STAGES] = {0xFFFF0000};
    EXPECT_EQ(Evaluate_Texture_Stages(core->Core_State(), 0xFF00FF00, 0, red), 0xFF00FF00u);
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    EXPECT_EQ(Evaluate_Texture_Stages(core->Core_State(), 0xFF00FF00, 0, red), 0xFFFF0000u);
    // Unbinding drops the device's reference first, and the Release after it gives up the test's
    // own, which is the last one. The texture pointer is dead from then on.
    device->SetTexture(0, nullptr);
    texture->Release();

    // The colour operation reads no texture, the alpha one does: the diffuse alpha.
    device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    // With the colour argument pointing at the texture factor, stage 0 stays active although no
    // texture is bound. It is the difference from the first case, where the whole stage was left
    // out.
    device->SetTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TFACTOR);
    device->SetRenderState(GFX_RS_TEXTUREFACTOR, 0xFF102030);
    // Colour 102030 comes from the factor and alpha 0x60 from the diffuse colour. The factor's own
    // alpha of 0xFF is not used, because the alpha operation still selects the texture argument.
    EXPECT_EQ(Evaluate_Texture_Stages(core->Core_State(), 0x60FF4020, 0, texels), 0x60102030u);
}

// ---------------------------------------------------------------------------
// Objects and their references

class DeviceObjects : public Gfx_Device_Test {};

TEST_F(DeviceObjects, ReferencesCountAndBindingsKeepObjectsAlive)
{
    Gfx_Texture *texture = nullptr;
    // A level count of 0 asks for the full chain: 64, 32, 16, 8, 4, 2 and 1 make the 7 levels
    // checked below.
    ASSERT_EQ(device->CreateTexture(64, 64, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
    EXPECT_EQ(texture->GetLevelCount(), 7u);
    // AddRef and Release return the count after the change. The creator holds the first reference,
    // so this gives 2 and the Release after it 1.
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(texture->Release(), 1u);

    // A level shares the texture's count.
    Gfx_Surface *level = nullptr;
    // Getting the level raises the shared count from 1 to 2, which is why the next AddRef on the
    // texture returns 3. Each level obtained needs a Release of its own, or the texture stays
    // alive.
    ASSERT_EQ(texture->GetSurfaceLevel(2, &level), GFX_OK);
    EXPECT_EQ(texture->AddRef(), 3u);
    texture->Release();
    Gfx_Surface_Desc desc = {};
    level->GetDesc(&desc);
    // Level 2 is halved twice: 64, 32, 16.
    EXPECT_EQ(desc.Width, 16u);
    EXPECT_EQ(level->Release(), 1u);

    // The device's binding holds the texture after the game lets go.
    device->SetTexture(3, texture);
    // The count was 2, one for the test and one for the binding on stage 3. After this the raw
    // pointer is valid only as long as the binding stands.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 1);
    // Taking away the binding removes the last reference, so the texture is destroyed inside this
    // call and must not be used after it.
    device->SetTexture(3, nullptr);
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
}

TEST_F(DeviceObjects, ObjectsOutliveTheirDeviceSafely)
{
    Gfx_Vertex_Buffer *vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(80, 0, 0x44, GFX_POOL_MANAGED, &vb), GFX_OK);
    device->SetStreamSource(0, vb, 0, 20);
    // The count reaches 0 although a buffer made by this device is still alive and bound, so
    // resources hold no reference on the device that would keep it going.
    EXPECT_EQ(device->Release(), 0u);
    // The device is gone, so the fixture's pointer is cleared and no later code can reach the
    // destroyed object through it.
    device = nullptr;
    Gfx_Device *owner = reinterpret_cast<Gfx_Device *>(1);
    // An orphaned buffer reports an error here and does not hand out a pointer to the destroyed
    // device.
    EXPECT_EQ(vb->GetDevice(&owner), GFX_ERR_INVALID_CALL);
    void *data = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &data, 0), GFX_OK);   // the data is still there
    vb->Unlock();
    // A result of 0 also shows that the stream binding was dropped together with the device; a
    // leaked binding would leave 1.
    EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(DeviceObjects, CreationChecksUsagePoolFormatAndSize)
{
    Gfx_Texture *t = nullptr;
    EXPECT_EQ(device->CreateTexture(256, 256, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_MANAGED, &t),
              GFX_ERR_INVALID_CALL);   // targets live in the default pool
    // Formats can be known and still be refused for a plain texture: first a compressed one, then
    // a depth one.
    EXPECT_EQ(device->CreateTexture(256, 256, 1, 0, GFX_FMT_DXT1, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->CreateTexture(256, 256, 1, 0, GFX_FMT_D24S8, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->CreateTexture(8192, 16, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    // A 16x16 texture has at most five levels (16, 8, 4, 2, 1), so asking for six is an error and
    // is not cut down to five.
    EXPECT_EQ(device->CreateTexture(16, 16, 6, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(t, nullptr);
    // A render target has one level, whatever was asked with 0.
    ASSERT_EQ(device->CreateTexture(300, 200, 0, GFX_USAGE_RENDERTARGET, GFX_FMT_A4R4G4B4, GFX_POOL_DEFAULT, &t),
              GFX_OK);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    t->Release();
    // An adapter that wants powers of two refuses other sizes.
    Get_Record_Gfx_Adapter().caps[0].TextureCaps |= GFX_PTEXTURECAPS_POW2;
    Make_Device(GFX_FMT_D24S8);
    // Width 300 is enough for a refusal although 256 is a power of two. The next call shows that
    // the sides may differ as long as both are powers of two.
    EXPECT_EQ(device->CreateTexture(300, 256, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->CreateTexture(512, 256, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
    t->Release();
}

// Creation and release of objects on two threads at once must keep the live counts exact and must
// not mix up storage. The threads share the device but work on different objects.
TEST_F(DeviceObjects, LoaderThreadCreatesAndFillsWhileTheMainThreadWorks)
{
    constexpr int COUNT = 200;
    // The vector gets its full size before the thread starts and is not resized afterwards, so the
    // loader can write its slots while the main thread leaves them alone until the join.
    std::vector<Gfx_Texture *> textures(COUNT, nullptr);
    std::thread loader([&] {
        for (int i = 0; i < COUNT; i++) {
            // A failed creation skips the slot, and the shortfall then shows in the live texture
            // count after the join.
            if (Gfx_Failed(device->CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &textures[i])))
                continue;
            Gfx_Locked_Rect lock = {};
            textures[i]->LockRect(0, &lock, nullptr, 0);
            // Each texture is marked with its own index, so two textures sharing storage, or a
            // lost write, would show when the marks are read back.
            static_cast<uint32_t *>(lock.pBits)[0] = static_cast<uint32_t>(i);
            textures[i]->UnlockRect(0);
        }
    });
    for (int i = 0; i < COUNT; i++) {
        Gfx_Index_Buffer *ib = nullptr;
        ASSERT_EQ(device->CreateIndexBuffer(12, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &ib), GFX_OK);
        ib->Release();
    }
    // The join has to come before the counts and the vector are read: it ends the loader's work
    // and makes its writes visible to this thread.
    loader.join();
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), COUNT);
    EXPECT_EQ(Live(GFX_CORE_INDEX_BUFFER), 0);
    for (int i = 0; i < COUNT; i++) {
        Gfx_Locked_Rect lock = {};
        ASSERT_EQ(textures[i]->LockRect(0, &lock, nullptr, GFX_LOCK_READONLY), GFX_OK);
        EXPECT_EQ(static_cast<uint32_t *>(lock.pBits)[0], static_cast<uint32_t>(i));
        textures[i]->UnlockRect(0);
        textures[i]->Release();
    }
    EXPECT_EQ(Live(GFX_CORE_TEXTURE), 0);
}

// ---------------------------------------------------------------------------
// Locks

class DeviceLocks : public Gfx_Device_Test {};

TEST_F(DeviceLocks, TextureLevelsRoundTripTheirTexels)
{
    Gfx_Texture *t = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 4, 0, 0, GFX_FMT_A1R5G5B5, GFX_POOL_MANAGED, &t), GFX_OK);
    ASSERT_EQ(t->GetLevelCount(), 4u);   // 8x4, 4x2, 2x1, 1x1
    Gfx_Surface_Desc desc = {};
    t->GetLevelDesc(3, &desc);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);

    Gfx_Locked_Rect lock = {};
    ASSERT_EQ(t->LockRect(1, &lock, nullptr, 0), GFX_OK);
    // Level 1 is 4x2 with 2 bytes a texel, so a row takes 4 * 2 = 8 bytes. The pitch is in bytes
    // and has no padding here, which lets the next lines index by texels.
    EXPECT_EQ(lock.Pitch, 8);
    auto *texel = static_cast<uint16_t *>(lock.pBits);
    texel[1 * 4 + 3] = 0xFFFF;   // last texel of row 1
    EXPECT_EQ(t->LockRect(1, &lock, nullptr, 0), GFX_ERR_INVALID_CALL);   // already locked
    ASSERT_EQ(t->UnlockRect(1), GFX_OK);
    // A level holds one lock at a time, so the refused second LockRect left nothing more to
    // unlock. Buffers behave differently and count their locks.
    EXPECT_EQ(t->UnlockRect(1), GFX_ERR_INVALID_CALL);

    // The right and bottom edges are exclusive, so this rectangle is the single texel at column 3,
    // row 1, the one written above. The returned pointer starts at the rectangle's corner and not
    // at the level's.
    const Gfx_Rect corner = {3, 1, 4, 2};
    ASSERT_EQ(t->LockRect(1, &lock, &corner, GFX_LOCK_READONLY), GFX_OK);
    EXPECT_EQ(*static_cast<uint16_t *>(lock.pBits), 0xFFFF);
    t->UnlockRect(1);
    // Against the 4x2 level these are, in order: a right edge of 5, an empty rectangle of zero
    // width, a negative left edge, and a bottom edge of 3.
    const Gfx_Rect outside[] = {{0, 0, 5, 1}, {2, 1, 2, 2}, {-1, 0, 1, 1}, {0, 0, 4, 3}};
    for (const Gfx_Rect &r : outside)
        EXPECT_EQ(t->LockRect(1, &lock, &r, 0), GFX_ERR_INVALID_CALL);
    // The four levels are numbered 0 to 3, so 4 is the first one missing.
    EXPECT_EQ(t->LockRect(4, &lock, nullptr, 0), GFX_ERR_INVALID_CALL);
    t->Release();
}

TEST_F(DeviceLocks, RevisionsGrowOnlyWhenDataIsWritten)
{
    Gfx_Texture *t = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
    // The revision is a member of the core class and not reached through the interface pointer,
    // hence the cast.
    auto *core_texture = static_cast<Gfx_Core_Texture *>(t);
    const uint32_t start = core_texture->revision.load();
    Gfx_Locked_Rect lock = {};
    t->LockRect(0, &lock, nullptr, GFX_LOCK_READONLY);
    t->UnlockRect(0);
    EXPECT_EQ(core_texture->revision.load(), start);
    t->LockRect(0, &lock, nullptr, 0);
    t->UnlockRect(0);
    // No texel was touched, yet the revision went up by one: a lock without GFX_LOCK_READONLY
    // counts as a write whatever the caller does with it. Readers of unchanged data should
    // therefore pass the flag.
    EXPECT_EQ(core_texture->revision.load(), start + 1);
    t->Release();
}

TEST_F(DeviceLocks, BuffersLockRangesAndNest)
{
    Gfx_Vertex_Buffer *vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(80, GFX_USAGE_WRITEONLY, 0x44, GFX_POOL_MANAGED, &vb), GFX_OK);
    void *a = nullptr, *b = nullptr;
    // Offset 0 with size 0 locks the whole buffer.
    ASSERT_EQ(vb->Lock(0, 0, &a, 0), GFX_OK);
    // The second lock is taken while the first is still held, and both pointers lead into the same
    // storage, 20 bytes apart.
    ASSERT_EQ(vb->Lock(20, 40, &b, 0), GFX_OK);
    EXPECT_EQ(static_cast<uint8_t *>(b) - static_cast<uint8_t *>(a), 20);
    std::memset(b, 0xAB, 40);
    EXPECT_EQ(vb->Unlock(), GFX_OK);
    EXPECT_EQ(vb->Unlock(), GFX_OK);
    // Two locks allow two unlocks; the third has nothing to match and is refused.
    EXPECT_EQ(vb->Unlock(), GFX_ERR_INVALID_CALL);
    // 60 + 21 = 81 is one byte more than the 80 there are. The next call starts past the end,
    // where even a size of 0 does not help.
    EXPECT_EQ(vb->Lock(60, 21, &a, 0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(vb->Lock(81, 0, &a, 0), GFX_ERR_INVALID_CALL);
    // In 32 bits the sum of offset and size wraps round to 0x10, which would look well inside the
    // 80 bytes. The range check has to hold without relying on that sum.
    EXPECT_EQ(vb->Lock(0xFFFFFFF0u, 0x20, &a, 0), GFX_ERR_INVALID_CALL);
    // Bytes 20 to 59 were filled with 0xAB, so 59 is the last of them. Reading works even though
    // the buffer was created with GFX_USAGE_WRITEONLY.
    ASSERT_EQ(vb->Lock(59, 1, &a, GFX_LOCK_READONLY), GFX_OK);
    EXPECT_EQ(*static_cast<uint8_t *>(a), 0xAB);
    vb->Unlock();
    Gfx_Vertex_Buffer_Desc desc = {};
    vb->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 80u);
    EXPECT_EQ(desc.FVF, 0x44u);
    vb->Release();

    Gfx_Index_Buffer *ib = reinterpret_cast<Gfx_Index_Buffer *>(1);
    // A colour format is no index format, even though the size would be fine.
    EXPECT_EQ(device->CreateIndexBuffer(12, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &ib), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(ib, nullptr);   // a failed creation leaves no stale pointer
    EXPECT_EQ(device->CreateIndexBuffer(0, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &ib), GFX_ERR_INVALID_CALL);
}

TEST_F(DeviceLocks, DepthSurfacesCannotBeLocked)
{
    Gfx_Surface *depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), GFX_OK);
    Gfx_Locked_Rect lock = {};
    EXPECT_EQ(depth->LockRect(&lock, nullptr, 0), GFX_ERR_INVALID_CALL);
    depth->Release();
}

// ---------------------------------------------------------------------------
// Render targets, clears and copies

class DeviceTargets : public Gfx_Device_Test {};

TEST_F(DeviceTargets, BackBufferStaysDistinctFromTheBoundTarget)
{
    Gfx_Texture *target = nullptr;
    ASSERT_EQ(device->CreateTexture(256, 256, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, &target),
              GFX_OK);
    Gfx_Surface *level = nullptr, *back = nullptr, *current = nullptr;
    target->GetSurfaceLevel(0, &level);
    ASSERT_EQ(device->SetRenderTarget(0, level), GFX_OK);
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    device->GetRenderTarget(0, &current);
    // The getter returns the very object that was set and not a second wrapper for the same level,
    // so pointers can be compared.
    EXPECT_EQ(current, level);
    EXPECT_NE(back, level);
    Gfx_Surface_Desc desc = {};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 640u);
    EXPECT_EQ(desc.Format, GFX_FMT_X8R8G8B8);   // the desktop's
    // Target 0 sets the viewport to its own size.
    Gfx_Viewport v = {};
    device->GetViewport(&v);
    EXPECT_EQ(v.Width, 256u);
    // One column more than the 256 wide target. The viewport is checked against the bound target
    // and not against the back buffer, where it would fit.
    const Gfx_Viewport too_wide = {0, 0, 257, 256, 0, 1};
    EXPECT_EQ(device->SetViewport(&too_wide), GFX_ERR_INVALID_CALL);
    device->SetRenderTarget(0, back);
    device->GetViewport(&v);
    EXPECT_EQ(v.Width, 640u);

    // Target 0 cannot be unbound; going back to normal drawing means setting the back buffer
    // again, as above.
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), GFX_ERR_INVALID_CALL);
    Gfx_Texture *plain = nullptr;
    // Created without GFX_USAGE_RENDERTARGET, so its level must be refused as a target although
    // its format is an ordinary colour one.
    device->CreateTexture(16, 16, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &plain);
    Gfx_Surface *plain_level = nullptr;
    plain->GetSurfaceLevel(0, &plain_level);
    EXPECT_EQ(device->SetRenderTarget(0, plain_level), GFX_ERR_INVALID_CALL);
    // `current` and `level` are the same object and are released once each, because both getters
    // added a reference. The casts give the list one common element type.
    for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(plain_level), static_cast<Gfx_Unknown *>(plain),
                           static_cast<Gfx_Unknown *>(current), static_cast<Gfx_Unknown *>(back),
                           static_cast<Gfx_Unknown *>(level), static_cast<Gfx_Unknown *>(target)})
        o->Release();
}

TEST_F(DeviceTargets, ClearFillsTheViewportOfTheTarget)
{
    Gfx_Surface *back = nullptr;
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    // A rectangle count of 0 with a null list clears the whole viewport, here still the full
    // 640x480, so the first and the last pixel are read.
    ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, 0xFF102030, 1.0f, 0),
              GFX_OK);
    EXPECT_EQ(Read_Texel(back, 0, 0), 0xFF102030u);
    EXPECT_EQ(Read_Texel(back, 639, 479), 0xFF102030u);
    // The viewport covers columns 600 to 639 and rows 400 to 479. Column 599 lies just outside and
    // must keep the first colour.
    const Gfx_Viewport corner = {600, 400, 40, 80, 0, 1};
    device->SetViewport(&corner);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(Read_Texel(back, 620, 470), 0xFF00FF00u);
    EXPECT_EQ(Read_Texel(back, 599, 470), 0xFF102030u);
    // What is left of the rectangle is columns 600 to 619 and rows 400 to 419: pixel 610, 410
    // turns white, while 630, 470 keeps the green.
    const Gfx_Rect rect = {0, 0, 620, 420};   // clipped to the viewport
    device->Clear(1, &rect, GFX_CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    EXPECT_EQ(Read_Texel(back, 610, 410), 0xFFFFFFFFu);
    EXPECT_EQ(Read_Texel(back, 630, 470), 0xFF00FF00u);
    // A count without a list is refused, and so is a depth value outside 0 to 1 in the next call.
    EXPECT_EQ(device->Clear(1, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.5f, 0), GFX_ERR_INVALID_CALL);
    back->Release();
}

// A 16-bit or stencil-less depth request must never end in a stencil clear:
// the device says so and refuses one.
TEST_F(DeviceTargets, StencilClearNeedsStencilBits)
{
    const struct {
        Gfx_Format depth;
        int has_stencil;
    } rows[] = {{GFX_FMT_D24S8, 1}, {GFX_FMT_D24X8, 0}, {GFX_FMT_D16, 0}};
    for (const auto &row : rows) {
        Make_Device(row.depth);
        EXPECT_EQ(Gfx_Depth_Has_Stencil(device), row.has_stencil) << Gfx_Format_Name(row.depth);
        // The stencil bit decides the result for the combined clear as well: asking for stencil
        // along with colour and depth makes the whole call fail, and it is not reduced to the
        // parts that exist.
        const Gfx_Result expected = row.has_stencil ? GFX_OK : GFX_ERR_INVALID_CALL;
        EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, 0, 1.0f, 0),
                  expected);
        EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_STENCIL, 0, 1.0f, 0), expected);
        EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0, 1.0f, 0), GFX_OK);
    }
    // Without any depth buffer only the colour can be cleared.
    Make_Device(GFX_FMT_UNKNOWN);
    EXPECT_EQ(Gfx_Depth_Has_Stencil(device), 0);
    EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0, 1.0f, 0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0), GFX_OK);
}

TEST_F(DeviceTargets, StretchRectCopiesAndConvertsColour)
{
    Gfx_Texture *capture = nullptr;
    ASSERT_EQ(device->CreateTexture(512, 512, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, &capture),
              GFX_OK);
    Gfx_Surface *back = nullptr, *level = nullptr;
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    capture->GetSurfaceLevel(0, &level);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0xFF80A0A0, 1.0f, 0);
    // The left half of the back buffer turns red. Stretched from 640 to 512 columns, the border
    // falls at column 256, so the two texels read below lie well away from any filtering across
    // it.
    const Gfx_Rect red = {0, 0, 320, 480};
    device->Clear(1, &red, GFX_CLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device->StretchRect(back, nullptr, level, nullptr, GFX_TEXF_LINEAR), GFX_OK);
    EXPECT_EQ(Read_Texel(level, 10, 10), 0xFFFF0000u);
    // A channel keeps its top five bits: 0x80 becomes 16 and widens to 16 * 8 + 4 = 0x84, and 0xA0
    // becomes 20 and widens to 20 * 8 + 5 = 0xA5.
    EXPECT_EQ(Read_Texel(level, 500, 500), 0xFF84A5A5u);   // 0x80A0A0 in 5 bits a channel
    // Source and destination may not be the same surface.
    EXPECT_EQ(device->StretchRect(back, nullptr, back, nullptr, GFX_TEXF_NONE), GFX_ERR_INVALID_CALL);
    // The back buffer is 640 wide, so a right edge of 641 is refused; the rectangle is not clipped
    // as it is in Clear.
    const Gfx_Rect beyond = {0, 0, 641, 10};
    EXPECT_EQ(device->StretchRect(back, &beyond, level, nullptr, GFX_TEXF_NONE), GFX_ERR_INVALID_CALL);
    Gfx_Surface *depth = nullptr;
    device->GetDepthStencilSurface(&depth);
    EXPECT_EQ(device->StretchRect(depth, nullptr, level, nullptr, GFX_TEXF_NONE), GFX_ERR_INVALID_CALL);
    for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(depth), static_cast<Gfx_Unknown *>(level),
                           static_cast<Gfx_Unknown *>(back), static_cast<Gfx_Unknown *>(capture)})
        o->Release();
}

// ---------------------------------------------------------------------------
// Reset and lost devices

class DeviceReset : public Gfx_Device_Test {};

TEST_F(DeviceReset, ManagedResourcesSurviveAndStatesReturnToDefaults)
{
    Gfx_Texture *white = nullptr;
    ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, GFX_FMT_A1R5G5B5, GFX_POOL_MANAGED, &white), GFX_OK);
    Gfx_Locked_Rect lock = {};
    white->LockRect(0, &lock, nullptr, 0);
    *static_cast<uint16_t *>(lock.pBits) = 0xFFFF;
    white->UnlockRect(0);
    // The texture stays bound on purpose: a managed texture must not stop the reset, and the
    // binding has to be gone afterwards.
    device->SetTexture(0, white);
    device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CW);

    Gfx_Present_Params fullscreen = Windowed_Params(GFX_FMT_D24S8);
    fullscreen.Windowed = 0;
    fullscreen.BackBufferWidth = 1280;
    fullscreen.BackBufferHeight = 720;
    fullscreen.BackBufferFormat = GFX_FMT_X8R8G8B8;
    fullscreen.FullScreen_RefreshRateInHz = 60;
    ASSERT_EQ(device->Reset(&fullscreen), GFX_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), GFX_OK);
    EXPECT_EQ(core->Stats().resets, 1u);

    uint32_t cull = 0;
    device->GetRenderState(GFX_RS_CULLMODE, &cull);
    // The default comes back, not the GFX_CULL_CW set before. Code that resets the device has to
    // set its states, textures and viewport again.
    EXPECT_EQ(cull, GFX_CULL_CCW);
    Gfx_Base_Texture *bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    Gfx_Viewport v = {};
    device->GetViewport(&v);
    EXPECT_EQ(v.Width, 1280u);
    ASSERT_EQ(white->LockRect(0, &lock, nullptr, GFX_LOCK_READONLY), GFX_OK);
    EXPECT_EQ(*static_cast<uint16_t *>(lock.pBits), 0xFFFF);
    white->UnlockRect(0);
    // The count drops straight to 0, which shows that the reset released the reference held by the
    // binding and did not merely clear the slot.
    EXPECT_EQ(white->Release(), 0u);
}

// Effects and GL programs keep the numbers they found once: a reset must
// clear the values without giving the numbers out again.
TEST_F(DeviceReset, ConstantNumbersOutliveTheirValues)
{
    // Looking up a name gives it a number even though no value has been set yet.
    const Gfx_Constant_Handle proj = device->GetShaderConstantByName("mViewProj");
    const Gfx_Constant_Handle bones = device->GetShaderConstantByName("CurNumBones");
    ASSERT_TRUE(proj.valid());
    ASSERT_TRUE(bones.valid());
    EXPECT_NE(proj.index, bones.index);
    EXPECT_EQ(device->GetShaderConstantByName("mViewProj").index, proj.index);
    const float m[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
    ASSERT_EQ(device->SetShaderConstantF(proj, m, 16), GFX_OK);
    float back[16] = {};
    ASSERT_EQ(device->GetShaderConstantF("mViewProj", back, 16), GFX_OK);   // one constant, by number or by name
    // Element 5 is the second entry on the diagonal, the 2 in the matrix above.
    EXPECT_EQ(back[5], 2.0f);

    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    ASSERT_EQ(device->Reset(&p), GFX_OK);
    // The number is still known after the reset, but no value stands behind it, and that is
    // reported as not found and not as zeros.
    EXPECT_EQ(device->GetShaderConstantF("mViewProj", back, 16), GFX_ERR_NOT_FOUND);
    // A name first seen after the reset takes a number of its own.
    const int32_t seven = 7, two = 2;
    ASSERT_EQ(device->SetShaderConstantI("Slopes_Value", &seven, 1), GFX_OK);
    // The handle dates from before the reset and is used without a new lookup; reading by name
    // below must find the same constant.
    ASSERT_EQ(device->SetShaderConstantI(bones, &two, 1), GFX_OK);
    int32_t n = 0;
    ASSERT_EQ(device->GetShaderConstantI("CurNumBones", &n, 1), GFX_OK);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(device->GetShaderConstantI("Slopes_Value", &n, 1), GFX_OK);
    EXPECT_EQ(n, 7);
    // Setting the new name must not have filled the old matrix constant: had `Slopes_Value` been
    // given the number of `mViewProj`, a value would now be found under it.
    EXPECT_EQ(device->GetShaderConstantF("mViewProj", back, 16), GFX_ERR_NOT_FOUND);
}

TEST_F(DeviceReset, ConstantSettersRefuseNumbersTheDeviceDidNotGive)
{
    EXPECT_FALSE(device->GetShaderConstantByName("").valid());
    EXPECT_FALSE(device->GetShaderConstantByName(nullptr).valid());
    const float f = 1.0f;
    const int32_t i = 1;
    // Taken after the two lookups with bad names, so the difference at the end counts only the
    // setter calls.
    const uint32_t refused = core->Stats().refused_calls;
    const Gfx_Constant_Handle known = device->GetShaderConstantByName("Edge_Add");
    // One handle is below the range and one far above the numbers given out. The second is built
    // from a real index, so it stays out of range however many names were looked up before.
    for (const Gfx_Constant_Handle h : {Gfx_Constant_Handle{-1}, Gfx_Constant_Handle{known.index + 1000}}) {
        EXPECT_EQ(device->SetShaderConstantF(h, &f, 1), GFX_ERR_INVALID_CALL);
        EXPECT_EQ(device->SetShaderConstantI(h, &i, 1), GFX_ERR_INVALID_CALL);
    }
    EXPECT_EQ(device->SetShaderConstantF(known, nullptr, 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->SetShaderConstantF(known, &f, 0), GFX_ERR_INVALID_CALL);
    // Two bad handles through two setters make 4, and the null data and the zero count add 2. The
    // lookup of the valid name adds nothing.
    EXPECT_EQ(core->Stats().refused_calls - refused, 6u);
}

TEST_F(DeviceReset, DefaultPoolResourcesMustBeReleasedFirst)
{
    Gfx_Texture *target = nullptr;
    Gfx_Surface *edge_depth = nullptr;
    ASSERT_EQ(device->CreateTexture(640, 480, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A1R5G5B5, GFX_POOL_DEFAULT, &target),
              GFX_OK);
    ASSERT_EQ(device->CreateDepthStencilSurface(640, 480, GFX_FMT_D24S8, GFX_MULTISAMPLE_NONE, 0, 0, &edge_depth),
              GFX_OK);
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    EXPECT_EQ(device->Reset(&p), GFX_ERR_INVALID_CALL);
    // A refused reset does not leave the device as it was: it now reports that it needs a reset,
    // until one succeeds.
    EXPECT_EQ(device->TestCooperativeLevel(), GFX_ERR_DEVICE_NOT_RESET);
    target->Release();
    // Depth surfaces in the default pool block a reset just as textures do, so releasing the
    // target alone is not enough.
    EXPECT_EQ(device->Reset(&p), GFX_ERR_INVALID_CALL);
    edge_depth->Release();
    EXPECT_EQ(device->Reset(&p), GFX_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), GFX_OK);

    // A reference to the back buffer kept by the game blocks a reset too.
    Gfx_Surface *saved = nullptr;
    // The getter adds a reference, and the reset has to replace the back buffer, so even a pointer
    // fetched only to look at must be released first.
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &saved);
    EXPECT_EQ(device->Reset(&p), GFX_ERR_INVALID_CALL);
    saved->Release();
    EXPECT_EQ(device->Reset(&p), GFX_OK);
}

TEST_F(DeviceReset, LostDeviceRefusesPresentAndResetUntilItCanBeReset)
{
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    // The lost state is set by hand, since nothing in the test itself takes the device away.
    core->Set_Lost_State(GFX_ERR_DEVICE_LOST);
    EXPECT_EQ(device->TestCooperativeLevel(), GFX_ERR_DEVICE_LOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), GFX_ERR_DEVICE_LOST);
    EXPECT_EQ(device->Reset(&p), GFX_ERR_DEVICE_LOST);
    core->Set_Lost_State(GFX_ERR_DEVICE_NOT_RESET);
    // Present reports GFX_ERR_DEVICE_LOST in both states. Only TestCooperativeLevel tells a caller
    // when Reset is worth trying.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), GFX_ERR_DEVICE_LOST);
    EXPECT_EQ(device->Reset(&p), GFX_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
}

// ---------------------------------------------------------------------------
// Draws

class DeviceDraws : public Gfx_Device_Test {
protected:
    // The base set-up runs first because it makes the device. The quad has four vertices of 20
    // bytes and stays unfilled, as the tests look at counts and ranges only; the indices form two
    // triangles sharing the edge from 1 to 2.
    void SetUp() override
    {
        Gfx_Device_Test::SetUp();
        ASSERT_EQ(device->CreateVertexBuffer(4 * 20, 0, 0x44, GFX_POOL_MANAGED, &quad), GFX_OK);
        ASSERT_EQ(device->CreateIndexBuffer(6 * 2, 0, GFX_FMT_INDEX16, GFX_POOL_MANAGED, &indices), GFX_OK);
        void *data = nullptr;
        indices->Lock(0, 0, &data, 0);
        const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
        std::memcpy(data, list, sizeof list);
        indices->Unlock();
        device->SetFVF(0x44);
        device->SetStreamSource(0, quad, 0, 20);
        device->SetIndices(indices);
    }

    // Gives up the test's references before the base class takes the device down. The buffers may
    // still be bound, in which case the device holds them until then; this also works when a test
    // has replaced the device, as objects can outlive theirs.
    void TearDown() override
    {
        quad->Release();
        indices->Release();
        Gfx_Device_Test::TearDown();
    }

    Gfx_Vertex_Buffer *quad = nullptr;
    Gfx_Index_Buffer *indices = nullptr;
};

TEST_F(DeviceDraws, CountsByPrimitiveTypeInsideAScene)
{
    EXPECT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2), GFX_ERR_INVALID_CALL);   // no scene
    ASSERT_EQ(device->BeginScene(), GFX_OK);
    EXPECT_EQ(device->BeginScene(), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2), GFX_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 0, 2), GFX_OK);
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 0, 2), GFX_OK);
    const float fan[4 * 5] = {};
    EXPECT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, 20), GFX_OK);
    ASSERT_EQ(device->EndScene(), GFX_OK);
    const Gfx_Device_Stats &s = core->Stats();
    EXPECT_EQ(s.draw_calls[GFX_PT_TRIANGLESTRIP], 1u);
    EXPECT_EQ(s.draw_calls[GFX_PT_TRIANGLELIST], 2u);
    EXPECT_EQ(s.primitives[GFX_PT_TRIANGLELIST], 4u);
    // Vertices are counted per index used, 2 draws * 2 triangles * 3 = 12, and not as the four
    // distinct ones of the quad.
    EXPECT_EQ(s.vertices[GFX_PT_TRIANGLELIST], 12u);
    EXPECT_EQ(s.draw_calls[GFX_PT_TRIANGLEFAN], 1u);
    // A fan of n triangles takes n + 2 vertices, here 4.
    EXPECT_EQ(s.vertices[GFX_PT_TRIANGLEFAN], 4u);
    // One strip, two lists and one fan. The strip drawn before BeginScene was refused and does not
    // count, and neither does the refused second BeginScene in the scene total.
    EXPECT_EQ(s.draw_calls_total, 4u);
    EXPECT_EQ(s.scenes, 1u);
}

TEST_F(DeviceDraws, RefusesDrawsThatReachPastTheirBuffers)
{
    device->BeginScene();
    EXPECT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 1, 2), GFX_ERR_INVALID_CALL);   // vertex 4 missing
    EXPECT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLELIST, 0, 0), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->DrawPrimitive(static_cast<Gfx_Primitive_Type>(0), 0, 1), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 1, 2), GFX_ERR_INVALID_CALL);   // index 7 of 6
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 1, 0, 4, 0, 2), GFX_ERR_INVALID_CALL);   // vertex 4
    // A negative base is allowed by the parameter's type, but index 0 would then lead to vertex
    // -1.
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, -1, 0, 4, 0, 2), GFX_ERR_INVALID_CALL);
    // A corrupt index is caught even when the declared range looks fine.
    void *data = nullptr;
    indices->Lock(0, 0, &data, 0);
    // Slot 5 is the last index of the second triangle. The declared range of four vertices still
    // fits the buffer, so only reading the indices themselves can find the 900.
    static_cast<uint16_t *>(data)[5] = 900;
    indices->Unlock();
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 0, 2), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 0, 1), GFX_OK);   // the first triangle is sound
    // A stride shorter than the vertex format.
    device->SetStreamSource(0, quad, 0, 16);
    EXPECT_EQ(device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2), GFX_ERR_INVALID_CALL);
    // The call declares four vertices, 0 to 3, so index 4 reaches past the array; draws from
    // memory get the same index check as draws from buffers.
    const uint16_t bad_up[3] = {0, 1, 4};
    const float vertices[4 * 5] = {};
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(GFX_PT_TRIANGLELIST, 0, 4, 1, bad_up, GFX_FMT_INDEX16, vertices, 20),
              GFX_ERR_INVALID_CALL);
    device->EndScene();
    // Of all the draws above only the single sound triangle was accepted, so refused ones do not
    // count.
    EXPECT_EQ(core->Stats().draw_calls_total, 1u);
}

TEST_F(DeviceDraws, DrawsFromMemoryUnbindTheStreamAndIndices)
{
    const float vertices[4 * 5] = {};
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    device->BeginScene();
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(GFX_PT_TRIANGLELIST, 0, 4, 2, list, GFX_FMT_INDEX16, vertices, 20), GFX_OK);
    device->EndScene();
    // The outputs start with the values bound in SetUp and with non-zero numbers, so the nulls and
    // the zero stride have to be written by the getters. Code that draws from memory must bind its
    // buffers again before the next buffered draw.
    Gfx_Vertex_Buffer *vb = quad;
    uint32_t offset = 1, stride = 1;
    device->GetStreamSource(0, &vb, &offset, &stride);
    EXPECT_EQ(vb, nullptr);
    EXPECT_EQ(stride, 0u);
    Gfx_Index_Buffer *ib = indices;
    device->GetIndices(&ib);
    EXPECT_EQ(ib, nullptr);
}

TEST_F(DeviceDraws, CountsStencilDrawsWithoutStencilBits)
{
    device->SetRenderState(GFX_RS_STENCILENABLE, GFX_TRUE);
    device->BeginScene();
    device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2);
    device->EndScene();
    EXPECT_EQ(core->Stats().stencil_draws_without_stencil, 0u);
    // The new device starts with defaults and nothing bound, so the format, the stream and the
    // stencil state are all set again, with a buffer of its own in place of `quad`. Its counter
    // starts at 0 too.
    Make_Device(GFX_FMT_D16);
    Gfx_Vertex_Buffer *vb = nullptr;
    device->CreateVertexBuffer(80, 0, 0x44, GFX_POOL_MANAGED, &vb);
    device->SetFVF(0x44);
    device->SetStreamSource(0, vb, 0, 20);
    device->SetRenderState(GFX_RS_STENCILENABLE, GFX_TRUE);
    device->BeginScene();
    device->DrawPrimitive(GFX_PT_TRIANGLESTRIP, 0, 2);
    device->EndScene();
    EXPECT_EQ(core->Stats().stencil_draws_without_stencil, 1u);
    // Unbinding first leaves the test with the only reference, so the Release below destroys the
    // buffer.
    device->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

}  // namespace
