// render_edge.cpp -- screen-space edges: the fighters' id image, the edge filter and the composite over the scene
#include "render/render_battle_local.h"

#include "battle/battle_script_api.h"
#include "core/core.h"

namespace {

constexpr uint32_t ID_CLEAR_COLOR = 0x00FFFFFF;     // no fighter: an id no material has
constexpr uint32_t EDGE_CLEAR_COLOR = 0x00808080;
constexpr int EDGE_STAGES = 4;                      // the filter reads the id image on stages 0-3
constexpr uint32_t SCREEN_QUAD_STRIDE = 20;         // position and one texture coordinate
constexpr uint32_t SCREEN_QUAD_FVF = GFX_FVF_XYZ | GFX_FVF_TEX1;
constexpr uint32_t COMPOSITE_FVF = GFX_FVF_XYZRHW | GFX_FVF_TEX1;
// The four samples sit half a texel of half the target size around each pixel.
constexpr float EDGE_SAMPLE_SPREAD = 0.25f;

struct Composite_Vertex {
    float x, y, z, rhw;
    float u, v;
};
static_assert(sizeof(Composite_Vertex) == 24);

// The back buffer and depth surface kept while an edge target is bound.
void Keep_Back_Buffer()
{
    g_Device->GetDepthStencilSurface(&g_Depth_Save);
    g_Device->GetBackBuffer(0, 0, GFX_BACKBUFFER_TYPE_MONO, &g_Back_Buffer_Save);
    g_Device->SetDepthStencilSurface(g_Depth_Save);
}

void Restore_Back_Buffer(Gfx_Surface *&target)
{
    g_Device->SetRenderTarget(0, g_Back_Buffer_Save);
    g_Device->SetDepthStencilSurface(g_Depth_Save);
    Release_Object(g_Back_Buffer_Save);
    Release_Object(g_Depth_Save);
    Release_Object(target);
}

// Target and depth cleared; without a depth surface only the target.
void Clear_Target(uint32_t color)
{
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET | (g_Depth_Save ? GFX_CLEAR_ZBUFFER : 0u), color, 1.0f, 0);
}

Gfx_Surface *Bind_Level_0(Gfx_Texture *texture)
{
    Gfx_Surface *surface = nullptr;
    if (Gfx_Failed(texture->GetSurfaceLevel(0, &surface)))
        return nullptr;
    g_Device->SetRenderTarget(0, surface);
    return surface;
}

// A row whose preview the select screen's loader is still filling is not
// looked at: its slot is the loader thread's until the load is taken over.
bool Has_Loaded_Motion(int row)
{
    if (Is_Row_Loading(row))
        return false;
    const int slot = Get_Model_Slot(row);
    if (slot < 0 || slot >= MODEL_SLOT_MAX || !g_Motion_Set[slot])
        return false;
    const int state = g_Char_Work[static_cast<size_t>(row)].state;
    if (state < 0 || state >= MOTION_SET_SIZE)
        return false;
    return g_Motion_Set[slot]->motions[state].loaded == 1;
}

void Draw_Id_Image(const Effect_Handles &fx, Edge_Id_Draw draw_fighter)
{
    Keep_Back_Buffer();
    Gfx_Surface *id_surface = Bind_Level_0(g_Edge_Id_Target);
    Clear_Target(ID_CLEAR_COLOR);
    if (g_Depth_Save)
        g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_DISABLE);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Alpha_Blend_Cached();
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_POINT);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_POINT);
    fx.effect->SetTechnique(fx[FXT_EDGE_3]);
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (draw_fighter && Has_Loaded_Motion(row))
            draw_fighter(row);
    Restore_Back_Buffer(id_surface);
}

void Set_Edge_Sampling(const Effect_Handles &fx)
{
    const float d = EDGE_SAMPLE_SPREAD / static_cast<float>(g_Edge_Target_Size);
    const Gfx_Vector4 offsets[4] = {{-d, -d, 0.0f, 0.0f}, {d, -d, 0.0f, 0.0f}, {-d, d, 0.0f, 0.0f}, {d, d, 0.0f, 0.0f}};
    for (int i = 0; i < 4; i++)
        fx.effect->SetVector(fx[static_cast<Fx_Param>(FXP_E2_TEX_ADD_0 + i)], &offsets[i]);
}

void Draw_Edge_Image(const Effect_Handles &fx)
{
    Keep_Back_Buffer();
    Gfx_Surface *edge_surface = Bind_Level_0(g_Edge_Target);
    Clear_Target(EDGE_CLEAR_COLOR);
    for (uint32_t i = 0; i < EDGE_STAGES; i++) {
        Set_Texture_Stage_State_Cached(i, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
        Set_Texture_Stage_State_Cached(i, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
        Set_Texture_Stage_State_Cached(i, GFX_TSS_COLORARG2, GFX_TA_TEXTURE);
        Set_Sampler_State_Cached(i, GFX_SAMP_MAGFILTER, GFX_TEXF_POINT);
        Set_Sampler_State_Cached(i, GFX_SAMP_MINFILTER, GFX_TEXF_POINT);
        Set_Sampler_State_Cached(i, GFX_SAMP_MIPFILTER, GFX_TEXF_NONE);
        Set_Sampler_State_Cached(i, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
        Set_Sampler_State_Cached(i, GFX_SAMP_ADDRESSV, GFX_TADDRESS_CLAMP);
        Set_Texture_Stage_State_Cached(i, GFX_TSS_TEXCOORDINDEX, 0);
        g_Device->SetTexture(i, g_Edge_Id_Target);
    }
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Edge_Sampling(fx);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_FALSE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_DIFFUSE);
    Set_Texture_Stage_State_Cached(1, GFX_TSS_COLOROP, GFX_TOP_DISABLE);
    Set_Alpha_Blend_Cached();
    fx.effect->SetTechnique(fx[FXT_EDGE_4]);
    g_Device->SetStreamSource(0, g_Screen_Quad_Vb, 0, SCREEN_QUAD_STRIDE);
    g_Device->SetIndices(g_Screen_Quad_Ib);
    g_Device->SetFVF(SCREEN_QUAD_FVF);
    Run_Effect_Passes(FX_EDGE, 0, [](uint32_t) { g_Device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, 0, 4, 0, 2); });
    // The run gives back the fighters' id shaders it found bound; the
    // frame's fixed-function drawing needs neither stage.
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
    for (uint32_t i = 0; i < EDGE_STAGES; i++)
        g_Device->SetTexture(i, nullptr);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Restore_Back_Buffer(edge_surface);
}

/*
Leave_Frame_States

The states the frame's drawing expects after the pre-pass. Every stage the
filter clamped repeats its texture again, stage 0 included: the stage's
floor and walls tile their pictures, and a clamped stage 0 smears each
one's border texels over the whole model.
*/
void Leave_Frame_States()
{
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_WRAP);
    Set_Sampler_State_Cached(0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_WRAP);
    for (uint32_t i = 1; i < EDGE_STAGES; i++) {
        Set_Texture_Stage_State_Cached(i, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
        Set_Texture_Stage_State_Cached(i, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
        Set_Sampler_State_Cached(i, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
        Set_Sampler_State_Cached(i, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
        Set_Sampler_State_Cached(i, GFX_SAMP_ADDRESSU, GFX_TADDRESS_WRAP);
        Set_Sampler_State_Cached(i, GFX_SAMP_ADDRESSV, GFX_TADDRESS_WRAP);
        Set_Texture_Stage_State_Cached(i, GFX_TSS_TEXCOORDINDEX, 0);
    }
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_FILLMODE, GFX_FILL_SOLID);
    Set_Render_State_Cached(GFX_RS_LIGHTING, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CCW);
}

}  // namespace

/*
Draw_Edge_Prepass

Runs before the frame's BeginScene; the device draws only inside a scene,
so the pre-pass has a bracket of its own.
*/
void Draw_Edge_Prepass(Edge_Id_Draw draw_fighter)
{
    const Effect_Handles &fx = Get_Effect_Handles(FX_EDGE);
    if (!g_Device || !fx.effect || !g_Edge_Id_Target || !g_Edge_Target)
        return;
    g_Device->BeginScene();
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    for (uint32_t i = 0; i < EDGE_STAGES; i++)
        g_Device->SetTexture(i, nullptr);
    Draw_Id_Image(fx, draw_fighter);
    Draw_Edge_Image(fx);
    Gfx_Surface *depth = nullptr;
    const bool has_depth = Gfx_Succeeded(g_Device->GetDepthStencilSurface(&depth)) && depth;
    Release_Object(depth);
    g_Device->Clear(0, nullptr, GFX_CLEAR_TARGET | (has_depth ? GFX_CLEAR_ZBUFFER : 0u), EDGE_CLEAR_COLOR, 1.0f, 0);
    Leave_Frame_States();
    g_Device->EndScene();
}

/*
Draw_Edge_Composite

Each channel becomes e (1 - e) + s e, with e the edge image and s the
scene: white edge texels keep the scene, black ones make it black. Without
the edge effect the pre-pass drew no edge image, and there is nothing to
lay over the scene.

The quad sits half a texel off the edge image, so a filtered read would
give each one-texel line to two pixels at e = 1/2, and e (1 - e) lightens
whatever is darker than mid-grey: the lines would come out pale over the
fighters' dark hulls. The image is read texel by texel instead, and the
filter the frame expects is given back afterwards.
*/
void Draw_Edge_Composite()
{
    if (!g_Device || !g_Edge_Target || !Get_Effect(FX_EDGE))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CCW);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_INVSRCCOLOR);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_SRCCOLOR);
    g_Device->SetFVF(COMPOSITE_FVF);
    // A pre-transformed quad goes through no vertex stage either.
    g_Device->SetVertexShader(nullptr);
    g_Device->SetPixelShader(nullptr);
    g_Device->SetTexture(0, g_Edge_Target);
    const float w = g_Screen_Width, h = g_Screen_Height;
    const Composite_Vertex fan[4] = {
        {-1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {w - 1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        {w - 1.0f, h - 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
        {-1.0f, h - 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_POINT);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_POINT);
    g_Device->DrawPrimitiveUP(GFX_PT_TRIANGLEFAN, 2, fan, sizeof(Composite_Vertex));
    Set_Sampler_State_Cached(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    Set_Sampler_State_Cached(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}
