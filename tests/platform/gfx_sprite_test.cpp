// gfx_sprite_test.cpp -- the sprite batch: its states, its quads, its draws and the lost device
#include "gfx_draw_capture.h"
#include "gfx_test_device.h"

namespace {

// Gives each test a sprite, two managed textures of different sizes and a capture of the draws
// that reach the device. Draw only queues a picture, so a test looks at the capture after End, and
// the captured state is that of the flush.
class SpriteBatch : public Gfx_Device_Test {
protected:
    void SetUp() override
    {
        // The base setup comes first because everything below is created on its device.
        Gfx_Device_Test::SetUp();
        ASSERT_EQ(Create_Sprite(device, &sprite), GFX_OK);
        ASSERT_EQ(device->CreateTexture(64, 32, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
        ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &other), GFX_OK);
        capture.Attach(device);
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, so the sprite may still be null
        // here.
        if (sprite)
            sprite->Release();
        texture->Release();
        other->Release();
        Gfx_Device_Test::TearDown();
    }

    // Asks the device itself, so the tests see what the sprite really set and not what it meant to
    // set.
    uint32_t Render_State(Gfx_Render_State state)
    {
        uint32_t v = 0;
        device->GetRenderState(state, &v);
        return v;
    }

    Gfx_Sprite *sprite = nullptr;
    Gfx_Texture *texture = nullptr;
    Gfx_Texture *other = nullptr;
    Draw_Capture capture;
};

TEST_F(SpriteBatch, BeginSetsTheSpriteStatesAndEndRestoresThem)
{
    // These values differ from the ones Begin sets, so a missing restore in End would be noticed.
    device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CW);
    device->SetTexture(0, other);
    ASSERT_EQ(sprite->Begin(GFX_SPRITE_ALPHABLEND), GFX_OK);
    // A second Begin is refused without harming the open batch: its End still succeeds below.
    EXPECT_EQ(sprite->Begin(GFX_SPRITE_ALPHABLEND), GFX_ERR_INVALID_CALL);
    EXPECT_EQ(Render_State(GFX_RS_ALPHABLENDENABLE), GFX_TRUE);
    EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), GFX_BLEND_SRCALPHA);
    EXPECT_EQ(Render_State(GFX_RS_DESTBLEND), GFX_BLEND_INVSRCALPHA);
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), GFX_CULL_NONE);
    EXPECT_EQ(Render_State(GFX_RS_LIGHTING), GFX_FALSE);
    EXPECT_EQ(Render_State(GFX_RS_ZENABLE), GFX_ZB_FALSE);
    uint32_t address = 0;
    device->GetSamplerState(0, GFX_SAMP_ADDRESSU, &address);
    EXPECT_EQ(address, GFX_TADDRESS_CLAMP);
    ASSERT_EQ(sprite->End(), GFX_OK);
    EXPECT_EQ(Render_State(GFX_RS_SRCBLEND), GFX_BLEND_ONE);
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), GFX_CULL_CW);
    EXPECT_EQ(Render_State(GFX_RS_LIGHTING), GFX_TRUE);
    EXPECT_EQ(Render_State(GFX_RS_ALPHABLENDENABLE), GFX_FALSE);
    // GetTexture hands back a counted reference, which has to be released after the comparison.
    Gfx_Base_Texture *bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, other);
    bound->Release();

    // Without the alpha flag blending is off; without saving, End leaves the sprite's states.
    ASSERT_EQ(sprite->Begin(GFX_SPRITE_DONOTSAVESTATE), GFX_OK);
    EXPECT_EQ(Render_State(GFX_RS_ALPHABLENDENABLE), GFX_FALSE);
    sprite->End();
    EXPECT_EQ(Render_State(GFX_RS_CULLMODE), GFX_CULL_NONE);
    // The batch was already closed, and End with no open batch is refused.
    EXPECT_EQ(sprite->End(), GFX_ERR_INVALID_CALL);
}

// As the picture draw does it: a centre, a position, a scaling transform and
// a blend pair set between Begin and End, which the queued picture is drawn with.
TEST_F(SpriteBatch, DrawPlacesCornersAndFlushUsesTheStatesOfThatMoment)
{
    Gfx_Matrix scale;
    Matrix_Scaling(&scale, 2, 2, 1);
    sprite->SetTransform(&scale);
    device->BeginScene();
    sprite->Begin(GFX_SPRITE_ALPHABLEND);
    const Gfx_Rect source = {10, 0, 30, 20};
    const Gfx_Vector3 center = {10, 10, 0}, position = {100, 50, 0};
    // The centre is taken off, the position added, and the transform applied last, so the position
    // is scaled too. For the lower right corner: (20 - 10 + 100) x 2 = 220 and (20 - 10 + 50) x 2
    // = 120.
    ASSERT_EQ(sprite->Draw(texture, &source, &center, &position, 0x80FFFFFF), GFX_OK);
    // Changed after Draw but before End. The captured blend of ONE shows that a queued picture
    // does not remember the states it was queued under, so callers needing different blends must
    // flush in between.
    device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    device->SetRenderState(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    EXPECT_TRUE(capture.draws.empty());   // nothing drawn before End
    ASSERT_EQ(sprite->End(), GFX_OK);
    device->EndScene();

    ASSERT_EQ(capture.draws.size(), 1u);
    const Captured_Draw &b = capture.draws[0];
    EXPECT_EQ(b.call.type, GFX_PT_TRIANGLELIST);
    EXPECT_EQ(b.call.primitive_count, 2u);
    EXPECT_EQ(b.src_blend, GFX_BLEND_ONE);
    EXPECT_EQ(b.texture, texture);
    ASSERT_EQ(b.vertices.size(), 4u);
    // The quad's four vertices are shared by its two triangles; number 0 is the upper left and
    // number 3 the lower right.
    const Captured_Vertex &top_left = b.vertices[0], &bottom_right = b.vertices[3];
    EXPECT_FLOAT_EQ(top_left.x, 180);   // (0 - 10 + 100) x 2
    EXPECT_FLOAT_EQ(top_left.y, 80);    // (0 - 10 + 50) x 2
    EXPECT_FLOAT_EQ(bottom_right.x, 220);
    EXPECT_FLOAT_EQ(bottom_right.y, 120);
    // Texture coordinates are the rectangle's edges divided by the texture's size of 64 by 32,
    // with no half-texel shift.
    EXPECT_FLOAT_EQ(top_left.u, 10.0f / 64);
    EXPECT_FLOAT_EQ(top_left.v, 0.0f);
    EXPECT_FLOAT_EQ(bottom_right.u, 30.0f / 64);
    EXPECT_FLOAT_EQ(bottom_right.v, 20.0f / 32);
    EXPECT_EQ(top_left.color, 0x80FFFFFFu);
    EXPECT_EQ(top_left.rhw, 1.0f);
    uint32_t fvf = 0;
    device->GetFVF(&fvf);
    EXPECT_EQ(fvf, 0u);   // restored
}

TEST_F(SpriteBatch, DrawsOneRunPerTexture)
{
    device->BeginScene();
    sprite->Begin(0);
    // The last picture uses the first texture again but is not joined to the first run. Joining
    // them would change which picture lies on top.
    for (Gfx_Texture *t : {texture, texture, other, texture})
        sprite->Draw(t, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    sprite->End();
    device->EndScene();
    ASSERT_EQ(capture.draws.size(), 3u);
    // The first run holds two pictures of two triangles each.
    EXPECT_EQ(capture.draws[0].call.primitive_count, 4u);
    EXPECT_EQ(capture.draws[1].texture, other);
    // Three pictures of six indices each come before the last run.
    EXPECT_EQ(capture.draws[2].call.start_index, 18u);
    // A whole texture with no rectangle spans it.
    EXPECT_FLOAT_EQ(capture.draws[1].vertices[3].x, 16);
    EXPECT_FLOAT_EQ(capture.draws[1].vertices[3].u, 1.0f);
}

TEST_F(SpriteBatch, LongQueuesAreDrawnInSeveralBatches)
{
    device->BeginScene();
    sprite->Begin(0);
    // Three draws for 1100 pictures mean that a full batch holds between 367 and 549 of them.
    for (int i = 0; i < 1100; i++)
        sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(sprite->End(), GFX_OK);
    device->EndScene();
    ASSERT_EQ(capture.draws.size(), 3u);
    // Two triangles per picture: none may be lost or drawn twice where one batch ends and the next
    // begins.
    EXPECT_EQ(core->Stats().primitives[GFX_PT_TRIANGLELIST], 2200u);
}

TEST_F(SpriteBatch, DrawsOutsideASceneAreRefused)
{
    sprite->Begin(GFX_SPRITE_ALPHABLEND);
    sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    // Begin and Draw need no scene, because nothing reaches the device until the flush. The error
    // therefore first appears in End.
    EXPECT_EQ(sprite->End(), GFX_ERR_INVALID_CALL);
    EXPECT_TRUE(capture.draws.empty());
    // The failed End closed the batch all the same, so a further Draw is refused.
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0), GFX_ERR_INVALID_CALL);   // no batch
}

TEST_F(SpriteBatch, LostDeviceFreesItsBufferSoResetSucceeds)
{
    Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
    // Nothing else in this fixture lives in the default pool: the textures are managed and may
    // stay alive across a reset.
    EXPECT_EQ(device->Reset(&p), GFX_ERR_INVALID_CALL);   // the sprite's default-pool buffer
    ASSERT_EQ(sprite->OnLostDevice(), GFX_OK);
    EXPECT_EQ(device->Reset(&p), GFX_OK);
    // A successful device reset is not enough. The sprite refuses to start until OnResetDevice has
    // been called, so the order is OnLostDevice, Reset, OnResetDevice, Begin.
    EXPECT_EQ(sprite->Begin(0), GFX_ERR_INVALID_CALL);
    ASSERT_EQ(sprite->OnResetDevice(), GFX_OK);
    device->BeginScene();
    EXPECT_EQ(sprite->Begin(0), GFX_OK);
    // The texture was created before the reset and is used again without being rebuilt.
    sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    EXPECT_EQ(sprite->End(), GFX_OK);
    device->EndScene();
    EXPECT_EQ(capture.draws.size(), 1u);
}

}  // namespace
