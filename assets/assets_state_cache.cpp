// assets_state_cache.cpp -- invalidation of the render-state caches, the baseline states and plain alpha blending
#include "assets/assets_device.h"

namespace {

enum Baseline_Kind : int { BASELINE_RENDER, BASELINE_STAGE };

struct Baseline_State {
    Baseline_Kind kind;
    uint32_t state;   // render state, or texture-stage state of stage 0
    uint32_t value;
};

// Blending of the 2D scenes: colour times the picture, blended by its colour.
constexpr Baseline_State BASELINE[] = {
    {BASELINE_RENDER, GFX_RS_ALPHABLENDENABLE, GFX_TRUE},
    {BASELINE_RENDER, GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR},
    {BASELINE_RENDER, GFX_RS_DESTBLEND, GFX_BLEND_SRCALPHA},
    {BASELINE_STAGE, GFX_TSS_COLOROP, GFX_TOP_MODULATE},
    {BASELINE_STAGE, GFX_TSS_COLORARG1, GFX_TA_TEXTURE},
    {BASELINE_STAGE, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE},
    {BASELINE_RENDER, GFX_RS_ALPHATESTENABLE, GFX_FALSE},
    {BASELINE_RENDER, GFX_RS_ALPHAREF, 128},
    {BASELINE_RENDER, GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL},
    {BASELINE_RENDER, GFX_RS_CULLMODE, GFX_CULL_CW},
};

void Set_Baseline_Cached(const Baseline_State &s)
{
    if (s.kind == BASELINE_RENDER)
        Set_Render_State_Cached(static_cast<Gfx_Render_State>(s.state), s.value);
    else
        Set_Texture_Stage_State_Cached(0, static_cast<Gfx_Texture_Stage_State>(s.state), s.value);
}

void Set_Baseline_Direct(const Baseline_State &s)
{
    if (s.kind == BASELINE_RENDER)
        g_Device->SetRenderState(static_cast<Gfx_Render_State>(s.state), s.value);
    else
        g_Device->SetTextureStageState(0, static_cast<Gfx_Texture_Stage_State>(s.state), s.value);
}

}  // namespace

void Invalidate_State_Caches()
{
    g_Render_State_Cache.fill(STATE_CACHE_STALE);
    for (auto &row : g_Sampler_State_Cache)
        row.fill(STATE_CACHE_STALE);
}

/*
Reset_Render_State_Cache

The baseline goes through the caches and then once more straight to the
device, so the device holds it even where a cache already did.
*/
void Reset_Render_State_Cache()
{
    Invalidate_State_Caches();
    if (!g_Device)
        return;
    for (const Baseline_State &s : BASELINE)
        Set_Baseline_Cached(s);
    for (const Baseline_State &s : BASELINE)
        Set_Baseline_Direct(s);
}

void Set_Alpha_Blend_Cached()
{
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
}
