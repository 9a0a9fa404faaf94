// render_battle_local.h -- helpers shared by the battle frame's drawing files only
#pragma once

#include "assets/assets.h"
#include "anim/anim.h"
#include "render/render_local.h"

// The joint's world position: the translation row of the fighter's joint
// matrix. A row or bone outside the pose tables reads the origin.
inline Gfx_Vector3 Get_Joint_Pos(int row, int bone)
{
    if (row < 0 || row >= POSE_ROWS || bone < 0 || bone >= BONE_MAX)
        return {0.0f, 0.0f, 0.0f};
    const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(row)][static_cast<size_t>(bone)];
    return {m._41, m._42, m._43};
}

// Mesh rows of the start-up loader that every effect pass draws on.
inline constexpr int ROW_BOARD = 0;       // "X_Data\Ita.x"
inline constexpr int ROW_BILLBOARD = 4;   // "X_Data\Y_Ita.x"
inline constexpr int RANDOM_TURN = 360;   // Draw_Random range of a picture's random turn, degrees

// The states in which a shot's picture is shown.
inline bool Is_Shot_Shown(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_VANISH;
}

// An entry of the shared picture table, or none for a number outside it.
inline Gfx_Texture *Get_Texture_Entry(int n)
{
    if (n < 0 || n >= TEXTURE_COUNT)
        return nullptr;
    return g_Texture[static_cast<size_t>(n)];
}

// A render state set on the device past the cache, with the cache cell
// brought into line, for the few places that must reach the device even
// when the cache already holds the value.
inline void Set_Render_State_Direct(Gfx_Render_State state, uint32_t value)
{
    if (!g_Device)
        return;
    g_Device->SetRenderState(state, value);
    if (state < static_cast<uint32_t>(RENDER_STATE_CACHE_SIZE))
        g_Render_State_Cache[state] = value;
}

// The shot picture's turn in degrees: g_Anim_Phase read as an angle.
inline float Get_Phase_Degrees()
{
    return g_Anim_Phase / g_Deg_To_Rad;
}

// The glowing band and beam pictures: blended by their own colour over what
// lies behind, texture times the vertex colour, and texels below alpha_ref
// left out.
inline void Set_Glow_Blend(uint32_t alpha_ref)
{
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCCOLOR);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_SRCALPHA);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    Set_Texture_Stage_State_Cached(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, alpha_ref);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
}
