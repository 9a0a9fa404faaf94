// assets_device.h -- the graphics device, the objects the loaders make on it, the state caches, text and the material tables
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "assets/assets.h"
#include "movedata/movedata.h"
#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/font.h"
#include "core/core.h"

// The objects of the graphics layer that are built with their users:
// effects (Gfx_Effect), meshes (Gfx_Mesh) and the loader's data buffers
// (Gfx_Buffer) come from platform/gfx; only pointers are kept here.
class Gfx_Buffer;

// ===========================================================================
// The graphics device and its companions
//
// Made by Init_Dx_G (render/) once at start-up, released by Release_All at
// shutdown; the loaders make their objects on g_Device and the drawing reads them.
// ===========================================================================

inline constexpr int EFFECT_MATERIAL_COUNT = 16;
inline constexpr uint32_t DDRAW_CAPS_SIZE = 380;   // size field of the driver capabilities record

// The video-memory figures the title screen shows.
struct Ddraw_Caps {
    uint32_t size;            // DDRAW_CAPS_SIZE once read
    uint32_t vid_mem_total;   // bytes
    uint32_t vid_mem_free;    // bytes
};

extern Gfx_Direct3D *g_D3d;
extern Gfx_Device *g_Device;
extern Gfx_Caps g_Device_Caps;                 // adapter 0, HAL, read before the device exists
extern Gfx_Present_Params g_Present_Params_New; // built by Set_Present_Params
extern Gfx_Present_Params g_Present_Params;    // the copy given to CreateDevice and Reset
extern Gfx_Sprite *g_Sprite;                   // all text and 2D pictures
// The video-memory query: the Direct3D object with a reference of its own,
// kept for the title screen's figures.
extern Gfx_Direct3D *g_Ddraw;
extern Ddraw_Caps g_Ddraw_Caps;
extern std::atomic<uint8_t> g_Device_Busy;     // 1 while Toggle_Screen_Mode runs: frames are skipped

// 1 when the device's depth buffer has stencil bits: frame clears include
// the stencil, and stencil shadows may be drawn. Set by Set_Present_Params
// from the depth format it settled on (0 when there is no depth buffer).
extern int g_Stencil_Available;

extern Gfx_Light g_Light0;                     // the default light (colour by the stage lighting)
extern Gfx_Material g_Fixed_Material;          // neutral material of the mesh-slot draws
extern Gfx_Material g_Select_Material;         // character-select previews
extern std::array<Gfx_Material, EFFECT_MATERIAL_COUNT> g_Effect_Material;   // coloured mesh-slot materials
extern Gfx_Vertex_Buffer *g_Fade_Quad_Vb;      // full-screen darkening quad of the stencil passes

// The flags of a whole-frame clear: the colour target, the depth buffer when
// there is one and the stencil when g_Stencil_Available.
uint32_t Get_Frame_Clear_Flags();

// ===========================================================================
// Render-state caches (assets_state_cache.cpp)
//
// All drawing sets render, sampler and texture-stage states through the
// three cached setters, so a state that already holds the wanted value
// costs nothing. The caches know only what was set through them: sprites,
// effect passes and the direct settings of the baseline leave them stale,
// which is why the scenes invalidate them every frame.
// ===========================================================================

inline constexpr int64_t STATE_CACHE_STALE = -1;          // the next cached set reaches the device
inline constexpr int RENDER_STATE_CACHE_SIZE = GFX_RENDER_STATE_COUNT;   // by render-state number, 0-209
inline constexpr int SAMPLER_CACHE_ROWS = 8;              // one row per sampler (= texture stage) 0-7
inline constexpr int SAMPLER_CACHE_COLUMNS = 257;
inline constexpr int STAGE_STATE_CACHE_COLUMN = 14;       // stage state t lives in column 14 + t
static_assert(STAGE_STATE_CACHE_COLUMN >= GFX_SAMPLER_STATE_COUNT);
static_assert(STAGE_STATE_CACHE_COLUMN + GFX_STAGE_STATE_COUNT <= SAMPLER_CACHE_COLUMNS);

// Cells are wider than a state value so that the stale mark is never a
// value: a state set to 0xFFFFFFFF right after an invalidation still
// reaches the device. Before the first invalidation every cell holds 0.
extern std::array<int64_t, RENDER_STATE_CACHE_SIZE> g_Render_State_Cache;
// Sampler state t in column t of its row, texture-stage state t in column
// STAGE_STATE_CACHE_COLUMN + t of the same row.
extern std::array<std::array<int64_t, SAMPLER_CACHE_COLUMNS>, SAMPLER_CACHE_ROWS> g_Sampler_State_Cache;

// Sets a render state only when it differs from its cached value: 0
// (GFX_OK) when it did not, else the device's result. Numbers outside the
// cache go straight to the device; without a device nothing is set or cached.
inline Gfx_Result Set_Render_State_Cached(Gfx_Render_State state, uint32_t value)
{
    if (!g_Device)
        return GFX_ERR_INVALID_CALL;
    if (state >= static_cast<uint32_t>(RENDER_STATE_CACHE_SIZE))
        return g_Device->SetRenderState(state, value);
    int64_t &cell = g_Render_State_Cache[state];
    if (cell == static_cast<int64_t>(value))
        return GFX_OK;
    cell = value;
    return g_Device->SetRenderState(state, value);
}

// Plain alpha blending (source alpha over inverse source alpha) through the cache.
void Set_Alpha_Blend_Cached();

inline Gfx_Result Set_Sampler_State_Cached(uint32_t sampler, Gfx_Sampler_State type, uint32_t value)
{
    if (!g_Device)
        return GFX_ERR_INVALID_CALL;
    if (sampler >= static_cast<uint32_t>(SAMPLER_CACHE_ROWS) || type >= static_cast<uint32_t>(GFX_SAMPLER_STATE_COUNT))
        return g_Device->SetSamplerState(sampler, type, value);
    int64_t &cell = g_Sampler_State_Cache[sampler][type];
    if (cell == static_cast<int64_t>(value))
        return GFX_OK;
    cell = value;
    return g_Device->SetSamplerState(sampler, type, value);
}

inline Gfx_Result Set_Texture_Stage_State_Cached(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t value)
{
    if (!g_Device)
        return GFX_ERR_INVALID_CALL;
    if (stage >= static_cast<uint32_t>(SAMPLER_CACHE_ROWS) || type >= static_cast<uint32_t>(GFX_STAGE_STATE_COUNT))
        return g_Device->SetTextureStageState(stage, type, value);
    int64_t &cell = g_Sampler_State_Cache[stage][STAGE_STATE_CACHE_COLUMN + type];
    if (cell == static_cast<int64_t>(value))
        return GFX_OK;
    cell = value;
    return g_Device->SetTextureStageState(stage, type, value);
}

// Marks every cell of the three caches stale.
void Invalidate_State_Caches();
// Invalidate_State_Caches, then the baseline states, through the caches and
// once more directly on the device.
void Reset_Render_State_Cache();

// ===========================================================================
// Device objects of the drawing (assets_device.cpp)
//
// Filled by the start-up loader, the select and battle set-ups and partly
// re-created by the windowed/fullscreen switch; Release_All releases them.
// An empty entry is null.
// ===========================================================================

// The effect of each slot, loaded under its option (the start-up loader and
// the windowed/fullscreen switch load the same slots).
enum Effect_Slot : int {
    FX_TOON = 0,
    FX_ANIME = 2,
    FX_N3_TOON = 3,
    FX_SHADOW_VOLUME = 4,
    FX_SHADOW_NV = 5,
    FX_SHADOW_MAP = 6,
    FX_BUMP = 7,
    FX_GLARE = 8,
    FX_EDGE = 9,
    FX_TOON_EX = 10,
    EFFECT_SLOT_MAX = 15,   // slots 1 and 11-14 stay empty
};

inline constexpr int FONT_HEIGHT_MAX = 49;             // fonts by pixel height 1-49; entry 0 stays empty
inline constexpr int FONT_COUNT = FONT_HEIGHT_MAX + 1;
inline constexpr int TEXTURE_COUNT = 110;
inline constexpr int CHAR_PICTURE_COUNT = CHAR_ID_COUNT;
inline constexpr int TOON_TEXTURE_COUNT = 3;
inline constexpr int SHADOW_TARGET_COUNT = 5;
inline constexpr int GLARE_TARGET_COUNT = 2;
inline constexpr int FIGHTER_PICTURE_ROWS = 2;         // portraits and faces of fighter rows 0 and 1
inline constexpr int PORTRAIT_TEXTURE_COUNT = FIGHTER_PICTURE_ROWS;
inline constexpr int FACE_TEXTURE_COUNT = 3;           // face pictures per fighter
inline constexpr int MESH_SLOT_MAX = 80;

// One static mesh of the mesh folder, filled by the mesh loader.
struct Mesh_Slot {
    int kind;                     // 0 plain, 1 cloned with tangents for bump mapping
    Gfx_Mesh *mesh;               // null: the row is empty
    Gfx_Texture **textures;       // one per material, null entries for none
    Gfx_Texture **bump_textures;  // one per material, bump option only
    Gfx_Material *materials;      // one per material
    Gfx_Buffer *adjacency;        // three neighbour faces per face, as the mesh loader returned them
    uint32_t material_count;      // materials, and subsets of the mesh
};

extern std::array<Gfx_Font *, FONT_COUNT> g_Font;   // by height
extern Gfx_Font_Desc g_Font_Desc;   // defined with the fonts
extern std::array<Gfx_Texture *, TEXTURE_COUNT> g_Texture;
extern std::array<Gfx_Texture *, TEXTURE_COUNT> g_Texture_Bump;
extern std::array<Gfx_Texture *, CHAR_PICTURE_COUNT> g_Char_Picture;
extern std::array<Gfx_Texture *, CHAR_PICTURE_COUNT> g_Char_Sel_Picture;
extern std::array<Gfx_Texture *, TOON_TEXTURE_COUNT> g_Toon_Texture;
extern std::array<Gfx_Effect *, EFFECT_SLOT_MAX> g_Effect;   // by Effect_Slot, filled by Load_Effect
extern std::array<Gfx_Texture *, SHADOW_TARGET_COUNT> g_Shadow_Target;
extern std::array<Gfx_Texture *, GLARE_TARGET_COUNT> g_Glare_Target;
extern Gfx_Texture *g_Glare_Full_Target;
extern Gfx_Texture *g_Screen_Copy;
extern Gfx_Texture *g_Screen_Capture;
extern Gfx_Surface *g_Back_Buffer_Save;   // held while another target is set
extern Gfx_Surface *g_Depth_Save;
extern Gfx_Surface *g_Edge_Depth;
extern Gfx_Texture *g_Edge_Id_Target;
extern Gfx_Texture *g_Edge_Target;
extern Gfx_Cube_Texture *g_Cube_Texture;
extern Gfx_Texture *g_White_Texture;
extern Gfx_Texture *g_Shadow_Map;
extern Gfx_Surface *g_Shadow_Map_Surface;
extern Gfx_Surface *g_Shadow_Map_Depth;
extern Gfx_Vertex_Buffer *g_Screen_Quad_Vb;
extern Gfx_Index_Buffer *g_Screen_Quad_Ib;
extern std::array<Gfx_Texture *, PORTRAIT_TEXTURE_COUNT> g_Portrait_Texture;
extern std::array<std::array<Gfx_Texture *, FACE_TEXTURE_COUNT>, FIGHTER_PICTURE_ROWS> g_Face_Texture;
extern std::array<Mesh_Slot, MESH_SLOT_MAX> g_Mesh_Slot;

// The row, or nullptr when row is not 0-79.
Mesh_Slot *Get_Mesh_Slot(int row);
// Frees a row: its textures and bump textures, its arrays, its mesh and
// adjacency buffer; the row is then empty. A row without a mesh, or a number
// outside 0-79, is left as it is.
void Release_Mesh_Slot(int row);

extern Gfx_Material g_Default_Material;   // neutral override material of the mesh-row draws
extern int g_Edge_Target_Size;            // edge sampling size, 1024 until the start-up loader sets it

// The objects of the options' passes (assets_targets.cpp), made by the
// start-up loader and again after a device reset. Each maker looks at its
// own option and makes nothing when the option is off or there is no
// device; an object that cannot be made is left null.
void Make_Edge_Depth();       // post-process edges with antialiasing: g_Edge_Depth
void Make_Shadow_Targets();   // sprite shadows: g_Shadow_Target
void Make_Shadow_Map();       // shadow map: g_Shadow_Map, its surface and depth buffer
void Make_Glare_Targets();    // glare: g_Glare_Target, g_Glare_Full_Target, g_Screen_Copy
void Make_White_Texture();    // g_White_Texture, one white texel

// ---------------------------------------------------------------------------
// Effect handles (assets_effect_handles.cpp)

// The parameters and techniques the passes set, by the names the effect
// files give them (FX_PARAM_NAMES and FX_TECHNIQUE_NAMES hold the names).
enum Fx_Param : int {
    FXP_WORLD_MATRIX_ARRAY,      // "mWorldMatrixArray"
    FXP_VIEW_PROJ,               // "mViewProj"
    FXP_MATERIAL_DIFFUSE,        // "MaterialDiffuse"
    FXP_MATERIAL_AMBIENT,        // "MaterialAmbient"
    FXP_LHT_DIR,                 // "lhtDir"
    FXP_LIGHT_DIFFUSE,           // "lightDiffuse"
    FXP_CUR_NUM_BONES,           // "CurNumBones"
    FXP_EDGE_ADD,                // "Edge_Add"
    FXP_SLOPES_VALUE,            // "Slopes_Value"
    FXP_KAMI_PIKA,               // "Kami_Pika"
    FXP_TEX1_UV_Y,               // "Tex1_UV_Y"
    FXP_DIF_ALP,                 // "Dif_Alp"
    FXP_POWER1,                  // "Power1"
    FXP_COLOR_CHECK,             // "ColorCheck"
    FXP_ID_Z,                    // "ID_Z"
    FXP_TX_SCENE,                // "g_txScene"
    FXP_TOON_TX_SCENE,           // "Toon_txScene"
    FXP_MAT_COLOR,               // "g_vMatColor"
    FXP_LIGHT_VIEW,              // "g_vLightView"
    FXP_LIGHT_COLOR,             // "g_vLightColor"
    FXP_SHADOW_COLOR,            // "g_vShadowColor"
    FXP_WORLD_VIEW,              // "g_mWorldView"
    FXP_WORLD_VIEW_PROJECTION,   // "g_mWorldViewProjection"
    FXP_FAR_CLIP,                // "g_fFarClip"
    FXP_L_V,                     // "L_V"
    FXP_TEST_F,                  // "testF"
    FXP_E2_TEX_ADD_0,            // "E2_Tex_Add_0" to "E2_Tex_Add_3", in order
    FXP_E2_TEX_ADD_1,
    FXP_E2_TEX_ADD_2,
    FXP_E2_TEX_ADD_3,
    FXP_MESH_TEXTURE,            // "MeshTexture"
    FX_PARAM_COUNT,
};

enum Fx_Technique : int {
    FXT_EDGE_3,                          // "Edge_3"
    FXT_EDGE_4,                          // "Edge_4"
    FXT_SHADOW,                          // "Shadow"
    FXT_SHADOW_DIR_LEFT,                 // "Shadow_DirLeft"
    FXT_RENDER_SHADOW_VOLUME,            // "RenderShadowVolume"
    FXT_RENDER_SHADOW_VOLUME_DIR_LEFT,   // "RenderShadowVolume_DirLeft"
    FXT_NOMAL_DRAW,                      // "Nomal_Draw"
    FXT_HIGHLIGHT_SHADER,                // "HighlightShader"
    FXT_LOWPASS_SHADER,                  // "LowpassShader"
    FX_TECHNIQUE_COUNT,
};

extern const std::array<const char *, FX_PARAM_COUNT> FX_PARAM_NAMES;
extern const std::array<const char *, FX_TECHNIQUE_COUNT> FX_TECHNIQUE_NAMES;

// A slot's effect with the handles of those names, found once when the
// effect is loaded, so that no pass looks a name up while it draws. A name
// the file lacks has the null handle, which the effect's setters refuse.
struct Effect_Handles {
    Gfx_Effect *effect;   // the effect the handles belong to (null: the slot is empty)
    std::array<Gfx_Fx_Handle, FX_PARAM_COUNT> param;
    std::array<Gfx_Fx_Handle, FX_TECHNIQUE_COUNT> technique;

    Gfx_Fx_Handle operator[](Fx_Param p) const { return param[static_cast<size_t>(p)]; }
    Gfx_Fx_Handle operator[](Fx_Technique t) const { return technique[static_cast<size_t>(t)]; }
};

extern std::array<Effect_Handles, EFFECT_SLOT_MAX> g_Effect_Handles;   // by Effect_Slot

// Finds the handles of g_Effect[slot] (all null for an empty slot). Load_Effect
// calls it for every effect it puts in a slot.
void Find_Effect_Handles(int slot);
// The slot's handles; found again first when the slot's effect is not the
// one they were found in (an effect put there by other means). All null,
// with a null effect, for an empty slot or a number that is not a slot.
const Effect_Handles &Get_Effect_Handles(int slot);

// ===========================================================================
// Per-character material tables (assets_device.cpp)
//
// Defaults set by the start-up loader, kinds rewritten by palette files and
// the palette changer. Every character id a row can hold has its own
// entries: 0-29 in battle, and 30-43, which the select and win screens
// draw before the ids are folded. Indices (through the Get_*_Index
// accessors of assets.h, which refuse what lies outside):
//   toon ramp, anime material:        char x 50 + material
//   material kind:                    variant x 2200 + char x 50 + material
//   costume part:                     variant x 396 + char x 9 + state x 3 + part
//   edge id group, alpha test:        char x 2500 + costume x 50 + material
//   mob toon ramp:                    mob type x 50 + material
// ===========================================================================

inline constexpr int CHAR_TABLE_ID_COUNT = 44;           // character ids 0-43
inline constexpr int CHAR_TABLE_VARIANTS = 16;           // palette variants and costumes of the kind and part tables
inline constexpr int CHAR_MATERIAL_COUNT = CHAR_TABLE_ID_COUNT * MODEL_MATERIAL_MAX;      // 2200 per variant
inline constexpr int MATERIAL_KIND_COUNT = CHAR_TABLE_VARIANTS * CHAR_MATERIAL_COUNT;
inline constexpr int COSTUME_PART_STRIDE = CHAR_TABLE_ID_COUNT * 9;                      // 396 per variant
inline constexpr int COSTUME_PART_COUNT = CHAR_TABLE_VARIANTS * COSTUME_PART_STRIDE;
inline constexpr int COSTUME_MATERIAL_STRIDE = MODEL_MATERIAL_MAX * MODEL_MATERIAL_MAX;   // 2500 per character
inline constexpr int EDGE_ID_GROUP_COUNT = 1250000;
inline constexpr int MOB_MATERIAL_COUNT = MOB_MAX * MODEL_MATERIAL_MAX;            // 1500

extern std::array<int, CHAR_MATERIAL_COUNT> g_Toon_Ramp_Index;        // 0-2 into g_Toon_Texture
extern std::array<int, MATERIAL_KIND_COUNT> g_Material_Kind;          // shading kind 0-3
extern std::array<int, MATERIAL_KIND_COUNT> g_Material_Kind_Default;  // start-up copy
extern std::array<int, COSTUME_PART_COUNT> g_Costume_Part;            // material, -1 = none
extern std::array<int, EDGE_ID_GROUP_COUNT> g_Edge_Id_Group;          // group, -1 = none
extern std::array<uint8_t, EDGE_ID_GROUP_COUNT> g_Material_Alpha_Test; // 1: alpha test on
extern std::array<int, CHAR_MATERIAL_COUNT> g_Anime_Material;         // 1: cube-map reflection
extern std::array<int, MOB_MATERIAL_COUNT> g_Mob_Toon_Ramp_Index;     // 0-2 into g_Toon_Texture

// ===========================================================================
// Fonts and text (assets_font.cpp)
//
// Text is UTF-8 (see platform/gfx/font.h); texts read from Shift-JIS files
// are converted where they are read.
// ===========================================================================

// Every font is made from g_Font_Desc: the game's Mincho face ("標準明朝",
// a Japanese serif face here) at this weight, with the height of the entry.
inline constexpr uint32_t FONT_WEIGHT = 900;

// Shift of every text in pixels by resolution index in fixed-aspect wide
// mode, 0 for the 4:3 indices 0-5.
extern std::array<float, RESOLUTION_COUNT> g_Text_Offset_X;

// Releases and re-creates the font of one height (1 to FONT_HEIGHT_MAX) from
// g_Font_Desc. 1 when it exists; 0 for another height, or after the "Font"
// message box when it could not be made (the entry stays empty).
int Create_Font(int height);
// Text with its top-left corner at back-buffer pixel (x, y): callers pass
// virtual coordinates times g_Scale_X and g_Scale_Y. Heights 50 and above
// draw with the height-49 font scaled by height / 49 (whole steps). Line
// breaks start new lines, tabs are expanded, nothing is clipped.
void Draw_Text(int height, const char *text, float x, float y, uint32_t color);
// Draw_Text moved left by half the text's width in virtual units, the width
// reckoned as one glyph of the height per two bytes of the text in Shift-JIS.
void Draw_Text_Centered(int height, const char *text, float x, float y, uint32_t color);
