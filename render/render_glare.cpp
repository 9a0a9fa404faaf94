// render_glare.cpp -- the glare: the frame drawn into a screen copy, its bright parts blurred, starred and added back
#include "render/render_battle_local.h"

#include <algorithm>

#include "core/core.h"

namespace {

constexpr float GLARE_SIZE = 256.0f;           // side of the small glare targets
constexpr int LOWPASS_PASSES = 5;
constexpr int STAR_STEP = 3;                   // a star copy at every third step below g_Glare_Steps
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t FULL_GLARE_COLOR = 0x60FFFFFF;   // the small glare spread over the screen at this alpha
constexpr uint32_t ADD_GLARE_COLOR = 0xFF232323;    // and added to the scene at this strength
constexpr uint32_t GLARE_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

struct Glare_Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Glare_Vertex) == 28);

// The screen copy's level 0, bound from the frame's start to the glare.
constinit Gfx_Surface *s_Screen_Copy_Surface = nullptr;

// A pre-transformed quad, top-left, top-right, bottom-right, bottom-left,
// its texture coordinates shifted by (du, dv).
void Draw_Glare_Quad(float x0, float y0, float x1, float y1, uint32_t color, float du = 0.0f, float dv = 0.0f)
{
    const Glare_Vertex fan[4] = {
        {x0, y0, 0.0f, 1.0f, color, du, dv},
        {x1, y0, 0.0f, 1.0f, color, 1.0f + du, dv},
        {x1, y1, 0.0f, 1.0f, color, 1.0f + du, 1.0f + dv},
        {x0, y1, 0.0f, 1.0f, color, du, 1.0f + dv},
    };
    g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, sizeof(Glare_Vertex));
}

/*
Bind_Glare_Target

Every off-screen step fetches the swap chain's back buffer itself: the
frame was drawn into the screen copy, so the current render target is not
the back buffer, and the copy must never be the target it is read into.
*/
Gfx_Surface *Bind_Glare_Target(Gfx_Texture *texture, Gfx_Surface **back)
{
    g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, back);
    Gfx_Surface *surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    g_Device->SetRenderTarget(0, surface);
    return surface;
}

void Unbind_Glare_Target(Gfx_Surface *surface, Gfx_Surface *back)
{
    g_Device->SetRenderTarget(0, back);
    Release_Object(back);
    Release_Object(surface);
}

void Clear_Glare_Target()
{
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0);
}

void Set_Glare_Base_States()
{
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    g_Device->SetTexture(0, nullptr);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_CLAMP);
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
}

// The quads of the effect runs: no depth test, blended.
void Set_Glare_Quad_States()
{
    g_Device->SetFVF(GLARE_FVF);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
}

// The bright parts of the scene into the small target [0].
void Draw_Highlight(const Effect_Handles &fx)
{
    Gfx_Surface *back = nullptr;
    Gfx_Surface *surface = Bind_Glare_Target(g_Glare_Target[0], &back);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Clear_Glare_Target();
    g_Device->SetTexture(0, nullptr);
    g_Device->SetTexture(1, nullptr);
    fx.effect->SetTexture(fx[FXP_MESH_TEXTURE], g_Screen_Copy);
    Set_Glare_Quad_States();
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_DESTCOLOR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    fx.effect->SetTechnique(fx[FXT_HIGHLIGHT_SHADER]);
    Run_Effect_Passes(FX_GLARE, 0, [](uint32_t) { Draw_Glare_Quad(0.0f, 0.0f, GLARE_SIZE, GLARE_SIZE, WHITE); });
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
    Unbind_Glare_Target(surface, back);
}

// Five blurs, back and forth between the two small targets: each reads
// the one it is not drawing into. The newest ends in [1], the one before in [0].
void Draw_Lowpass(const Effect_Handles &fx)
{
    const float o = g_Glare_Level / GLARE_SIZE;
    for (int i = 0; i < LOWPASS_PASSES; i++) {
        const bool even = i % 2 == 0;
        Gfx_Surface *back = nullptr;
        Gfx_Surface *surface = Bind_Glare_Target(g_Glare_Target[even ? 1 : 0], &back);
        if (i == 0)
            Clear_Glare_Target();
        fx.effect->SetTexture(fx[FXP_MESH_TEXTURE], g_Glare_Target[even ? 0 : 1]);
        Set_Glare_Quad_States();
        fx.effect->SetTechnique(fx[FXT_LOWPASS_SHADER]);
        Run_Effect_Passes(FX_GLARE, 0,
                          [o](uint32_t) { Draw_Glare_Quad(0.0f, 0.0f, GLARE_SIZE, GLARE_SIZE, WHITE, o, o); });
        Unbind_Glare_Target(surface, back);
    }
}

// Copies of the newest blur added onto the one before, further apart and
// fainter the larger the step.
void Draw_Star()
{
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    Gfx_Surface *back = nullptr;
    Gfx_Surface *surface = Bind_Glare_Target(g_Glare_Target[0], &back);
    g_Device->SetTexture(0, g_Glare_Target[1]);
    g_Device->SetFVF(GLARE_FVF);
    const uint32_t grey = static_cast<uint32_t>(std::clamp(static_cast<int>(255.0f * g_Glare_Brightness), 0, 255));
    for (int i = 0; i < g_Glare_Steps; i += STAR_STEP) {
        const float step = static_cast<float>(i);
        const int alpha = std::min(255, static_cast<int>(255.0f * (1.0f - step / static_cast<float>(g_Glare_Steps))));
        const uint32_t color = Gfx_Argb(static_cast<uint32_t>(alpha), grey, grey, grey);
        const float d = g_Glare_Spread * step;
        const float shifts[4][2] = {{-d, -step}, {d, -step}, {-d, step}, {d, step}};
        for (const auto &s : shifts)
            Draw_Glare_Quad(s[0], s[1], GLARE_SIZE + s[0], GLARE_SIZE + s[1], color);
    }
    Unbind_Glare_Target(surface, back);
}

// The small glare spread over a screen-size target.
void Draw_Full_Glare()
{
    Gfx_Surface *back = nullptr;
    Gfx_Surface *surface = Bind_Glare_Target(g_Glare_Full_Target, &back);
    Clear_Glare_Target();
    Set_Alpha_Blend_Cached();
    g_Device->SetTexture(0, g_Glare_Target[0]);
    Set_Glare_Quad_States();
    Draw_Glare_Quad(0.0f, 0.0f, g_Screen_Width, g_Screen_Height, FULL_GLARE_COLOR);
    Unbind_Glare_Target(surface, back);
}

// The scene lands on the back buffer unblended, through the sprite.
void Copy_Scene()
{
    if (!g_Sprite || Gfx_Failed(g_Sprite->Begin(0)))
        return;
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Gfx_Matrix unit;
    g_Sprite->SetTransform(Matrix_Scaling(&unit, 1.0f, 1.0f, 1.0f));
    const Gfx_Rect source = {0, 0, static_cast<int32_t>(g_Screen_Width), static_cast<int32_t>(g_Screen_Height)};
    const Gfx_Vector3 origin = {0.0f, 0.0f, 0.0f};
    g_Sprite->Draw(g_Screen_Copy, &source, &origin, &origin, WHITE);
    g_Sprite->End();
}

void Add_Glare()
{
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_ONE);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_ONE);
    g_Device->SetTexture(0, g_Glare_Full_Target);
    Set_Glare_Quad_States();
    Draw_Glare_Quad(0.0f, 0.0f, g_Screen_Width, g_Screen_Height, ADD_GLARE_COLOR);
}

void Restore_After_Glare()
{
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_WRAP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_WRAP);
    g_Device->SetFVF(GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1);
    g_Device->SetTexture(0, nullptr);
    g_Device->SetTexture(1, nullptr);
    g_Device->SetStreamSource(0, nullptr, 0, 0);
    g_Device->SetIndices(nullptr);
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
}

bool Has_Glare_Objects()
{
    return g_Screen_Copy && g_Glare_Target[0] && g_Glare_Target[1] && g_Glare_Full_Target && Get_Effect(FX_GLARE);
}

}  // namespace

void Begin_Glare_Target()
{
    if (!g_Device || !g_Screen_Copy)
        return;
    Release_Object(s_Screen_Copy_Surface);
    Release_Object(g_Back_Buffer_Save);
    g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &g_Back_Buffer_Save);
    if (Gfx_Failed(g_Screen_Copy->GetSurfaceLevel(0, &s_Screen_Copy_Surface)))
        return;
    g_Device->SetRenderTarget(0, s_Screen_Copy_Surface);
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET, 0, 1.0f, 0);
}

/*
Draw_Glare

Without its targets or its effect (a file that could not be read, a
target that could not be made) the frame still reaches the back buffer:
the scene is copied there with no glare.
*/
void Draw_Glare()
{
    if (!g_Device)
        return;
    Release_Object(s_Screen_Copy_Surface);
    Release_Object(g_Back_Buffer_Save);
    Set_Glare_Base_States();
    if (Has_Glare_Objects()) {
        const Effect_Handles &fx = Get_Effect_Handles(FX_GLARE);
        Draw_Highlight(fx);
        Draw_Lowpass(fx);
        Draw_Star();
        Draw_Full_Glare();
    } else {
        Gfx_Surface *back = nullptr;
        if (Gfx_Succeeded(g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &back)))
            g_Device->SetRenderTarget(0, back);
        Release_Object(back);
    }
    if (g_Screen_Copy)
        Copy_Scene();
    if (Has_Glare_Objects())
        Add_Glare();
    Restore_After_Glare();
}
