// assets_device.cpp -- the device, the objects made on it and the material tables, defined once
#include "assets/assets_device.h"

// Device and companions (Init_Dx_G).
constinit Gfx_Direct3D *g_D3d = nullptr;
// constinit makes the compiler fill these globals before any run-time initializer of another file,
// so start-up code there reads null or zero, never garbage.
constinit Gfx_Device *g_Device = nullptr;
constinit Gfx_Caps g_Device_Caps = {};
constinit Gfx_Present_Params g_Present_Params_New = {};
constinit Gfx_Present_Params g_Present_Params = {};
constinit Gfx_Sprite *g_Sprite = nullptr;
constinit Gfx_Direct3D *g_Ddraw = nullptr;
constinit Ddraw_Caps g_Ddraw_Caps = {};
constinit std::atomic<uint8_t> g_Device_Busy = 0;
constinit int g_Stencil_Available = 0;
constinit Gfx_Light g_Light0 = {};
constinit Gfx_Material g_Fixed_Material = {};
constinit Gfx_Material g_Select_Material = {};
constinit std::array<Gfx_Material, EFFECT_MATERIAL_COUNT> g_Effect_Material = {};
constinit Gfx_Vertex_Buffer *g_Fade_Quad_Vb = nullptr;

// State caches.
constinit std::array<int64_t, RENDER_STATE_CACHE_SIZE> g_Render_State_Cache = {};
// Both kinds of state share a row: sampler state 5 uses column 5, stage state 5 column 14 + 5 =
// 19. Zeroed cells count as a cached 0, so before the first invalidation a cached set to 0 returns
// GFX_OK without reaching the device.
constinit std::array<std::array<int64_t, SAMPLER_CACHE_COLUMNS>, SAMPLER_CACHE_ROWS> g_Sampler_State_Cache = {};

// Device objects of the drawing. g_Font_Desc is defined with the fonts,
// which own its record.
constinit std::array<Gfx_Font *, FONT_COUNT> g_Font = {};
constinit std::array<Gfx_Texture *, TEXTURE_COUNT> g_Texture = {};
constinit std::array<Gfx_Texture *, TEXTURE_COUNT> g_Texture_Bump = {};
constinit std::array<Gfx_Texture *, CHAR_PICTURE_COUNT> g_Char_Picture = {};
constinit std::array<Gfx_Texture *, CHAR_PICTURE_COUNT> g_Char_Sel_Picture = {};
constinit std::array<Gfx_Texture *, TOON_TEXTURE_COUNT> g_Toon_Texture = {};
constinit std::array<Gfx_Effect *, EFFECT_SLOT_MAX> g_Effect = {};
constinit std::array<Gfx_Texture *, SHADOW_TARGET_COUNT> g_Shadow_Target = {};
constinit std::array<Gfx_Texture *, GLARE_TARGET_COUNT> g_Glare_Target = {};
constinit Gfx_Texture *g_Glare_Full_Target = nullptr;
constinit Gfx_Texture *g_Screen_Copy = nullptr;
constinit Gfx_Texture *g_Screen_Capture = nullptr;
constinit Gfx_Surface *g_Back_Buffer_Save = nullptr;
constinit Gfx_Surface *g_Depth_Save = nullptr;
constinit Gfx_Surface *g_Edge_Depth = nullptr;
constinit Gfx_Texture *g_Edge_Id_Target = nullptr;
constinit Gfx_Texture *g_Edge_Target = nullptr;
constinit Gfx_Cube_Texture *g_Cube_Texture = nullptr;
constinit Gfx_Texture *g_White_Texture = nullptr;
constinit Gfx_Texture *g_Shadow_Map = nullptr;
constinit Gfx_Surface *g_Shadow_Map_Surface = nullptr;
constinit Gfx_Surface *g_Shadow_Map_Depth = nullptr;
constinit Gfx_Vertex_Buffer *g_Screen_Quad_Vb = nullptr;
constinit Gfx_Index_Buffer *g_Screen_Quad_Ib = nullptr;
constinit std::array<Gfx_Texture *, PORTRAIT_TEXTURE_COUNT> g_Portrait_Texture = {};
constinit std::array<std::array<Gfx_Texture *, FACE_TEXTURE_COUNT>, FIGHTER_PICTURE_ROWS> g_Face_Texture = {};
// Zeroed rows have a null mesh and so count as empty; Release_Mesh_Slot leaves them alone.
constinit std::array<Mesh_Slot, MESH_SLOT_MAX> g_Mesh_Slot = {};

constinit Gfx_Material g_Default_Material = {};
constinit int g_Edge_Target_Size = 1024;

// Per-character material tables; the start-up loader fills them.
constinit std::array<int, CHAR_MATERIAL_COUNT> g_Toon_Ramp_Index = {};
// Variant 1, character 2, material 3 is entry 2200 + 100 + 3 = 2303.
constinit std::array<int, MATERIAL_KIND_COUNT> g_Material_Kind = {};
constinit std::array<int, MATERIAL_KIND_COUNT> g_Material_Kind_Default = {};
// Zero names material 0 here, not "none" (-1), so the table means nothing until the start-up
// loader has filled it.
constinit std::array<int, COSTUME_PART_COUNT> g_Costume_Part = {};
// Character 2, costume 1, material 3 is entry 5000 + 50 + 3 = 5053, and the same index serves
// g_Material_Alpha_Test.
constinit std::array<int, EDGE_ID_GROUP_COUNT> g_Edge_Id_Group = {};
constinit std::array<uint8_t, EDGE_ID_GROUP_COUNT> g_Material_Alpha_Test = {};
constinit std::array<int, CHAR_MATERIAL_COUNT> g_Anime_Material = {};
constinit std::array<int, MOB_MATERIAL_COUNT> g_Mob_Toon_Ramp_Index = {};

uint32_t Get_Frame_Clear_Flags()
{
    uint32_t flags = GFX_CLEAR_TARGET;
    // Reads the parameters handed to the device, not g_Present_Params_New, which may already
    // describe a mode not yet applied. Direct3D fails a clear that names a depth buffer that isn't
    // there.
    if (g_Present_Params.EnableAutoDepthStencil)
        flags |= GFX_CLEAR_ZBUFFER;
    // Tested apart from depth because a depth format such as D16 has no stencil bits, and asking
    // to clear them would fail the whole call.
    if (g_Stencil_Available)
        flags |= GFX_CLEAR_STENCIL;
    return flags;
}
