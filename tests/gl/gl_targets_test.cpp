// gl_targets_test.cpp -- render targets, read-back and upload, reset, multisampling, the state cache, screenshots
#include "gl_scene.h"

#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <cstdlib>
#include <filesystem>

#include "platform/env.h"
#include "support/work_dir.h"
#include "support/read_texel.h"

namespace {

// Draws small scenes with known colours through the device and checks the pixels that come back. A
// test sets states, draws between BeginScene and EndScene, then calls Read() to fetch the back
// buffer for At(), or Read_Texel to look into a surface through its CPU copy. The render target
// tests share one 64x64 target, its top level and a reference to the back buffer, and the back
// buffer has to be the render target again before these are released. The other tests cover
// smoothed edges, state changes, frames written as PNG, sprite blending and the alpha a target
// format can hold.
class GlRenderTargets : public Gl_Scene_Test {
protected:
    void SetUp() override
    {
        Gl_Scene_Test::SetUp();
        // A failed assertion here leaves SetUp early and gtest skips the test body but still runs
        // TearDown, which is why the pointers start as null and are checked there.
        ASSERT_EQ(device->CreateTexture(64, 64, 1, GFX_USAGE_RENDERTARGET, GFX_FMT_A8R8G8B8, GFX_POOL_DEFAULT, &target),
                  GFX_OK);
        target->GetSurfaceLevel(0, &level);
        device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
        // Vertices without normals, such as the band in the first test, are to show their own
        // colour unlit.
        device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    }

    void TearDown() override
    {
        if (device) {
            // The target must be neither sampled nor drawn to when its references go, so both
            // bindings are moved off it first.
            device->SetTexture(0, nullptr);
            device->SetRenderTarget(0, back);
        }
        // An entry is null when SetUp stopped early or when a test has already released it, as the
        // reset test does with level and target.
        for (Gfx_Unknown *o : {static_cast<Gfx_Unknown *>(level), static_cast<Gfx_Unknown *>(target),
                               static_cast<Gfx_Unknown *>(back)}) {
            if (o)
                o->Release();
        }
        // The base class goes last because the calls above still need the device.
        Gl_Scene_Test::TearDown();
    }

    // The target's picture on the back buffer at (x, y), one texel a pixel.
    void Show_Target(float x, float y)
    {
        device->SetTexture(0, target);
        // Pixel centres lie on whole coordinates, so the half-pixel shift puts them on texel
        // centres. With x = 100 the quad runs from 99.5 to 163.5, and pixel 100 falls half a texel
        // in, on the middle of texel 0. White leaves the texel's colour unchanged.
        Draw_Rect(x - 0.5f, y - 0.5f, x + 63.5f, y + 63.5f, 0xFFFFFFFF);
        device->SetTexture(0, nullptr);
    }

    Gfx_Texture *target = nullptr;
    Gfx_Surface *level = nullptr;
    Gfx_Surface *back = nullptr;
};

// OpenGL counts window rows from the bottom, so a target can easily end up upside down. Three
// bands of unequal height show a flip in the lock path as well as in the sampling path, for
// pre-transformed and transformed vertices alike.
TEST_F(GlRenderTargets, PictureDrawnIntoATextureSamplesBackUpright)
{
    ASSERT_EQ(device->SetRenderTarget(0, level), GFX_OK);
    device->BeginScene();
    device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    Draw_Rect(0, 0, 64, 16, 0xFFFF0000);   // a red band along the top, pre-transformed
    // and a green one through the transforms: clip-space y from 0.5 to 0 is the second quarter from the top.
    const Color_Vertex band[4] = {{-1, 0.5f, 0.5f, 0xFF00FF00}, {1, 0.5f, 0.5f, 0xFF00FF00},
                                  {-1, 0.0f, 0.5f, 0xFF00FF00}, {1, 0.0f, 0.5f, 0xFF00FF00}};
    device->SetFVF(COLOR_FVF);
    device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, band, sizeof(Color_Vertex));
    device->EndScene();
    // Its CPU copy, brought back by the lock, has the bands at the top.
    EXPECT_EQ(Read_Texel(level, 10, 0), 0xFFFF0000u);
    // Clip-space 0.5 maps to row (1 - 0.5) / 2 * 64 = 16 and 0 to row 32, so row 20 is inside the
    // green band.
    EXPECT_EQ(Read_Texel(level, 10, 20), 0xFF00FF00u);
    EXPECT_EQ(Read_Texel(level, 10, 63), 0xFF0000FFu);

    // The texture has to stop being the render target before it can be sampled.
    device->SetRenderTarget(0, back);
    Clear(0xFF000000);
    device->BeginScene();
    Show_Target(100, 100);
    device->EndScene();
    Read();
    // Shown at y = 100, the target's rows 0, 20 and 63 land on screen rows 100, 120 and 163.
    EXPECT_EQ(At(110, 100), 0xFFFF0000u);
    EXPECT_EQ(At(110, 120), 0xFF00FF00u);
    EXPECT_EQ(At(110, 163), 0xFF0000FFu);
}

// Checks both directions of the copying: a lock must see what was drawn, and a texel written under
// the lock must survive later drawing into the same target.
TEST_F(GlRenderTargets, LockedWritesReachTheNextDrawAndDrawingSurvivesThem)
{
    device->SetRenderTarget(0, level);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, 0xFF00FF00, 1.0f, 0);
    Gfx_Locked_Rect lock = {};
    ASSERT_EQ(level->LockRect(&lock, nullptr, 0), GFX_OK);
    EXPECT_EQ(static_cast<uint32_t *>(lock.pBits)[5], 0xFF00FF00u);   // the clear, read back
    // Texels 0 and 5 are both in the first row, so the pitch is not needed to index them.
    static_cast<uint32_t *>(lock.pBits)[0] = 0xFFFF00FF;
    level->UnlockRect();
    // Drawing on after the lock keeps what the lock wrote.
    device->BeginScene();
    // This covers only the lower right quarter, leaving texels 0 and 5 to show whether the locked
    // picture was kept.
    Draw_Rect(32, 32, 64, 64, 0xFF0000FF);
    device->EndScene();
    device->SetRenderTarget(0, back);
    Clear(0xFF000000);
    device->BeginScene();
    Show_Target(0, 0);
    device->EndScene();
    Read();
    EXPECT_EQ(At(0, 0), 0xFFFF00FFu);
    EXPECT_EQ(At(5, 0), 0xFF00FF00u);
    EXPECT_EQ(At(40, 40), 0xFF0000FFu);
}

TEST_F(GlRenderTargets, StretchRectScalesTheBackBufferIntoATarget)
{
    Clear(0xFF102030);
    const Gfx_Rect left = {0, 0, 320, 480};
    device->Clear(1, &left, GFX_CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    // The 640x480 picture shrinks to 64x64, so one texel spans 10 pixels across. Texel 5 comes
    // from around x = 55, in the white half, and texel 60 from around x = 605, in the other.
    ASSERT_EQ(device->StretchRect(back, nullptr, level, nullptr, GFX_TEXF_POINT), GFX_OK);
    EXPECT_EQ(Read_Texel(level, 5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(Read_Texel(level, 60, 60), 0xFF102030u);
    // Into a plain texture the copy lands in its CPU copy.
    Gfx_Texture *plain = nullptr;
    Gfx_Surface *plain_level = nullptr;
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, GFX_FMT_R5G6B5, GFX_POOL_SYSTEMMEM, &plain), GFX_OK);
    plain->GetSurfaceLevel(0, &plain_level);
    ASSERT_EQ(device->StretchRect(level, nullptr, plain_level, nullptr, GFX_TEXF_POINT), GFX_OK);
    // White survives the trip through 5-6-5 exactly, and a format without alpha reads as opaque,
    // so the full value can be compared.
    EXPECT_EQ(Read_Texel(plain_level, 0, 0), 0xFFFFFFFFu);
    plain_level->Release();
    plain->Release();
}

TEST_F(GlRenderTargets, ResetKeepsManagedTexturesAndMakesANewBackBuffer)
{
    Gfx_Texture *picture = Make_Texture(GFX_FMT_A8R8G8B8, 1, 1, {0xFF804020});
    // Default-pool textures and back buffer references must be gone before Reset. Only picture is
    // held across it.
    level->Release();
    target->Release();
    back->Release();
    // Nulling the pointers keeps TearDown from releasing them a second time.
    level = nullptr;
    target = nullptr;
    back = nullptr;
    Gfx_Present_Params smaller = Windowed_Params(GFX_FMT_D24S8);
    smaller.BackBufferWidth = 320;
    smaller.BackBufferHeight = 240;
    ASSERT_EQ(device->Reset(&smaller), GFX_OK);
    // SetUp's lighting state is set anew rather than relied on to outlive the Reset.
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    device->SetTexture(0, picture);
    Clear(0xFF000000);
    device->BeginScene();
    Draw_Rect(0, 0, 16, 16, 0xFFFFFFFF);
    device->EndScene();
    Read();
    // Read() takes its size from the current back buffer, so a width of 320 shows that the new one
    // is in use.
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(At(8, 8), 0xFF804020u);
    EXPECT_EQ(At(100, 100), 0xFF000000u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    device->SetTexture(0, nullptr);
    picture->Release();
    // TearDown makes back the render target and releases it, so it needs a reference to the new
    // back buffer.
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
}

// ---------------------------------------------------------------------------
// Multisampled back buffer

class GlMultisample : public Gl_Scene_Test {};

TEST_F(GlMultisample, EdgesAreSmoothedAndTheResolvedPictureReadsBack)
{
    uint32_t levels = 0;
    if (Gfx_Failed(d3d->CheckDeviceMultiSampleType(0, GFX_DEVTYPE_HAL, GFX_FMT_X8R8G8B8, 1, GFX_MULTISAMPLE_4_SAMPLES,
                                                   &levels)))
        GTEST_SKIP() << "no 4-sample framebuffers here";
    // The fixture's device is replaced by one with four samples a pixel; the test is skipped above
    // where that is not supported.
    Make_Scene_Device(GFX_FMT_X8R8G8B8, GFX_FMT_D24S8, GFX_MULTISAMPLE_4_SAMPLES);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    Clear(0xFF000000);
    device->BeginScene();
    const Screen_Vertex tri[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {200, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                  {0, 100, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    device->SetFVF(SCREEN_FVF);
    device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Screen_Vertex));
    device->EndScene();
    Read();
    EXPECT_EQ(At(10, 10), 0xFFFFFFFFu);
    // The slanted edge is the line x + 2y = 200. The point (10, 10) gives 30 and lies inside,
    // (150, 90) gives 330 and lies outside.
    EXPECT_EQ(At(150, 90), 0xFF000000u);
    // Along the slanted edge some pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < 200; x++) {
        // Walks along that edge: x = 100 looks at y = 50. Green alone is enough to measure
        // coverage of white over black.
        const uint32_t g = (At(x, 100 - x / 2) >> 8) & 0xFF;
        // Without multisampling the values would be just 0x00 or 0xFF and none would count. One to
        // three covered samples out of four give something in between.
        partial += g > 0x10 && g < 0xF0;
    }
    EXPECT_GT(partial, 10);
}

// ---------------------------------------------------------------------------
// The state cache: the same scene gives the same picture however its states were reached

class GlStateCache : public Gl_Scene_Test {
protected:
    // A few objects that use lights, textures, blending, alpha test and culling.
    void Draw_Scene(Gfx_Texture *picture, int churn)
    {
        // Sets states that would spoil the picture if a draw used them. No draw may come between a
        // call to this and the lines that set the wanted values again; with churn at 0 it does
        // nothing.
        auto noise = [&] {
            if (!churn)
                return;
            device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
            device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_DESTCOLOR);
            device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CW);
            device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_ADD);
            device->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_POINT);
            device->SetTexture(0, nullptr);
        };
        Clear(0xFF203040);
        device->BeginScene();
        noise();
        // The source blend factor is not put back here, as it has no effect while blending is off.
        // It is set again before the blended rectangle.
        device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
        device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CCW);
        device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        device->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
        device->SetTexture(0, picture);
        device->SetRenderState(GFX_RS_LIGHTING, GFX_TRUE);
        // Seen on screen the corners run clockwise, so culling counter-clockwise faces keeps the
        // triangle, while the cull mode left by noise() would drop it. The normals point against
        // the light's direction, so the face is lit.
        const Lit_Vertex tri[3] = {{-0.9f, -0.9f, 0.5f, 0, 0, -1, 0, 1}, {-0.5f, 0.0f, 0.5f, 0, 0, -1, 0.5f, 0},
                                   {-0.1f, -0.9f, 0.5f, 0, 0, -1, 1, 1}};
        device->SetFVF(LIT_FVF);
        device->DrawPrimitiveUP(GFX_PT_TRIANGLELIST, 1, tri, sizeof(Lit_Vertex));
        noise();
        device->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_CCW);
        device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        device->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
        device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
        device->SetTexture(0, picture);
        device->SetRenderState(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
        device->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
        device->SetRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
        Draw_Rect(300, 100, 500, 300, 0x80FFFFFF);
        // With no texture bound, the next rectangles are tested on their own vertex alpha.
        device->SetTexture(0, nullptr);
        device->SetRenderState(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
        device->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATER);
        // A pixel passes when its alpha is above 0x40: the red rectangle's 0x30 is dropped and the
        // yellow one's 0x90 is drawn.
        device->SetRenderState(GFX_RS_ALPHAREF, 0x40);
        Draw_Rect(350, 250, 600, 450, 0x30FF0000);   // fails the test
        Draw_Rect(50, 300, 250, 450, 0x90FFFF00);
        // The start of this method does not set the alpha test, so it must be off again before the
        // next call.
        device->SetRenderState(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
        device->EndScene();
    }
};

TEST_F(GlStateCache, RedundantAndReorderedStateChangesLeaveTheSamePicture)
{
    Gfx_Material material = {{1, 0.8f, 0.6f, 1}, {0.3f, 0.3f, 0.3f, 1}, {}, {}, 0};
    Gfx_Light light = {};
    light.Type = GFX_LIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0.3f, -0.2f, 1};
    device->SetMaterial(&material);
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    Gfx_Texture *picture = Make_Texture(GFX_FMT_A8R8G8B8, 2, 2, {0xFFFF8000, 0xFF00FF80, 0x808000FF, 0xFFFFFFFF});
    Draw_Scene(picture, 0);
    Read();
    // A copy is needed because the next Read() replaces pixels.
    const std::vector<uint32_t> first = pixels;
    Gl_Device_Counters before = {}, after = {};
    Get_Gl_Device_Counters(device, &before);
    Draw_Scene(picture, 1);
    // The picture compared below is from this pass, which follows the churned one and so would
    // show any state that leaked out of it.
    Draw_Scene(picture, 0);
    Read();
    Get_Gl_Device_Counters(device, &after);
    EXPECT_TRUE(pixels == first);
    // The churn's own states needed programs of their own, the scene's came from the cache.
    Draw_Scene(picture, 0);
    Gl_Device_Counters again = {};
    Get_Gl_Device_Counters(device, &again);
    // One more pass of an already drawn scene may neither link a program nor upload a texture, so
    // both counters must stand still.
    EXPECT_EQ(again.programs_linked, after.programs_linked);
    EXPECT_EQ(again.texture_uploads, after.texture_uploads);
    device->SetTexture(0, nullptr);
    picture->Release();
}

// ---------------------------------------------------------------------------
// Screenshots of presented frames

class GlScreenshots : public Gl_Scene_Test {
protected:
    // Runs even when an assertion ended the test early, so the screenshot settings do not leak
    // into later tests. The reload has to follow the unsetting to take effect.
    void TearDown() override
    {
        unsetenv("QUILLANE_SCREENSHOT");
        unsetenv("QUILLANE_SCREENSHOT_EVERY");
        Reload_Platform_Env();
        Gl_Scene_Test::TearDown();
    }
};

TEST_F(GlScreenshots, EveryKthPresentedFrameIsWrittenAsPng)
{
    Scoped_Work_Dir dir;
    setenv("QUILLANE_SCREENSHOT", "shots", 1);
    setenv("QUILLANE_SCREENSHOT_EVERY", "2", 1);
    // Both variables must be in place before the reload, and the reload before the first Present.
    Reload_Platform_Env();
    // Each frame gets its own colour, so the decoded file also tells which frame it was taken
    // from.
    const uint32_t colours[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    for (uint32_t c : colours) {
        Clear(c);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), GFX_OK);
    }
    // File names carry the number of the presented frame, not of the screenshot: with an interval
    // of 2, frames 2 and 4 are written and frame 1 is not.
    EXPECT_FALSE(dir.exists("shots/frame_000001.png"));
    ASSERT_TRUE(dir.exists("shots/frame_000002.png"));
    ASSERT_TRUE(dir.exists("shots/frame_000004.png"));
    const std::string png = dir.read("shots/frame_000004.png");
    Gfx_Argb_Image shot;
    ASSERT_EQ(Gfx_Decode_Argb(png.data(), static_cast<uint32_t>(png.size()), shot, nullptr, GFX_IMAGE_MAX_SIDE), 1);
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    // Only the colour is compared; the mask leaves the alpha byte out.
    EXPECT_EQ(shot.pixels[0] & 0xFFFFFFu, 0xA0B0C0u);
}

}  // namespace

// ---------------------------------------------------------------------------
// The sprite's batches on this backend (its own default-pool buffers, its states)

class GlSprite : public Gl_Scene_Test {};

TEST_F(GlSprite, PicturesBlendOverTheSceneAndTheStatesComeBack)
{
    Gfx_Sprite *sprite = nullptr;
    ASSERT_EQ(Create_Sprite(device, &sprite), GFX_OK);
    Gfx_Texture *picture = Make_Texture(GFX_FMT_A8R8G8B8, 8, 8, std::vector<uint32_t>(64, 0x80FFFFFF));
    Clear(0xFF000000);
    device->BeginScene();
    ASSERT_EQ(sprite->Begin(GFX_SPRITE_ALPHABLEND), GFX_OK);
    const Gfx_Vector3 at = {100, 50, 0}, there = {300, 50, 0};
    // The tint multiplies the half-clear white texels, giving colour FF8000 at alpha 0x80. Over
    // black that leaves about half of each channel, 804000, compared with a tolerance for
    // rounding.
    sprite->Draw(picture, nullptr, nullptr, &at, 0xFFFF8000);
    sprite->Draw(picture, nullptr, nullptr, &there, 0x00FFFFFF);   // fully clear: the alpha test drops it
    ASSERT_EQ(sprite->End(), GFX_OK);
    device->EndScene();
    Read();
    EXPECT_TRUE(Near_Argb(At(104, 54), 0xFF804000));
    EXPECT_EQ(At(304, 54), 0xFF000000u);
    // The 8x8 picture at x = 100 covers columns 100 to 107, so 99 and 108 are the nearest pixels
    // that must stay black.
    EXPECT_EQ(At(99, 54), 0xFF000000u);
    EXPECT_EQ(At(108, 54), 0xFF000000u);
    // Starts as nonzero so that a query that writes nothing cannot pass the check.
    uint32_t blend = 1;
    device->GetRenderState(GFX_RS_ALPHABLENDENABLE, &blend);
    EXPECT_EQ(blend, GFX_FALSE);
    ASSERT_EQ(sprite->OnLostDevice(), GFX_OK);
    picture->Release();
    sprite->Release();
}

namespace {

// ---------------------------------------------------------------------------
// Render targets keep their format's precision

struct Target_Alpha_Case {
    const char *name;
    Gfx_Format format;
    // Alpha of the drawn vertices, in eight bits.
    uint32_t alpha_drawn;
    // Alpha expected from the lock, after rounding to the format's bits and widening back to
    // eight.
    uint32_t alpha_read;
};

// Found by gtest through argument lookup, so a failure prints the case's name instead of its raw
// bytes.
void PrintTo(const Target_Alpha_Case &c, std::ostream *os)
{
    *os << c.name;
}

// Drawn alpha is rounded to the nearest step. In four bits 0x80 is 128 * 15 / 255 = 7.5, stored as
// 8 and widened to 8 * 17 = 0x88. In one bit 128 / 255 is just over a half and becomes 1, while
// 0x60 is 0.38 and becomes 0. A format without alpha reads as 0xFF.
const Target_Alpha_Case TARGET_ALPHA_CASES[] = {
    {"A8R8G8B8", GFX_FMT_A8R8G8B8, 0x80, 0x80},
    {"A4R4G4B4", GFX_FMT_A4R4G4B4, 0x80, 0x88},        // four bits: 8 of 15
    {"A1R5G5B5Set", GFX_FMT_A1R5G5B5, 0x80, 0xFF},     // one bit
    {"A1R5G5B5Clear", GFX_FMT_A1R5G5B5, 0x60, 0x00},
    {"X8R8G8B8", GFX_FMT_X8R8G8B8, 0x80, 0xFF},
};

class GlTargetFormats : public Gl_Scene_Test, public testing::WithParamInterface<Target_Alpha_Case> {};

TEST_P(GlTargetFormats, DrawnAlphaIsStoredAtTheFormatsPrecision)
{
    const Target_Alpha_Case &c = GetParam();
    Gfx_Texture *target = nullptr;
    Gfx_Surface *level = nullptr, *back = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, GFX_USAGE_RENDERTARGET, c.format, GFX_POOL_DEFAULT, &target), GFX_OK);
    target->GetSurfaceLevel(0, &level);
    device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back);
    device->SetRenderTarget(0, level);
    device->SetRenderState(GFX_RS_LIGHTING, GFX_FALSE);
    // Only colour is cleared below, so the depth test is switched off to keep old depth values
    // from rejecting the rectangle.
    device->SetRenderState(GFX_RS_ZENABLE, GFX_FALSE);
    device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    Draw_Rect(0, 0, 16, 16, (c.alpha_drawn << 24) | 0xFFFFFF);
    device->EndScene();
    EXPECT_EQ(Read_Texel(level, 8, 8) >> 24, c.alpha_read);
    // The back buffer is bound again before the target's references are dropped.
    device->SetRenderTarget(0, back);
    back->Release();
    level->Release();
    target->Release();
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, GlTargetFormats, testing::ValuesIn(TARGET_ALPHA_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
