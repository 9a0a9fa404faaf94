// render.h -- rendering: the graphics device and the objects that live with it, the state caches and the view
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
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
// Graphics device and its companions (render_device.cpp, render_present.cpp)
//
// Made by Init_Dx_G once at start-up, released by Release_All at shutdown.
// A windowed/fullscreen switch keeps the device and resets it with new
// presentation parameters built by Set_Present_Params.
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

// 1 when the device and its companions exist; 0 after a failure that was
// shown to the player (or, when the presentation parameters could not be
// built, without a message).
int Init_Dx_G();
// Fills g_Present_Params_New for g_Display_Mode; false only when the desktop
// mode cannot be read in windowed mode (or there is no Direct3D object).
// Callers copy the record into g_Present_Params themselves.
bool Set_Present_Params();
// Reads the video-memory figures into g_Ddraw_Caps through g_Ddraw; 0 without it.
int Read_Ddraw_Caps();
// The flags of a whole-frame clear: the colour target, the depth buffer when
// there is one and the stencil when g_Stencil_Available.
uint32_t Get_Frame_Clear_Flags();

// ===========================================================================
// Render-state caches and the view (render_state_cache.cpp, render_view.cpp)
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

// The view and projection of start-up and of a device reset, in g_View_Matrix
// and g_Proj_Matrix. Scenes with a camera of their own overwrite both.
inline constexpr float g_Far_Clip = 1000000.0f;
extern Gfx_Matrix g_View_Matrix;
extern Gfx_Matrix g_Proj_Matrix;

// The viewport over the whole back buffer (g_Screen_Width x g_Screen_Height).
void Set_Full_Viewport();
// Viewport, view, projection and the view baseline; 1, or 0 without a device.
int Set_View_State();

// The battle's values the drawing reads (g_Stage_Edge, g_Anim_Phase,
// g_Round_Index) are declared in battle/battle.h.

// ===========================================================================
// Battle view (render_camera.cpp)
//
// The battle's camera step (Update_Battle_Camera, battle/battle_camera.cpp)
// leaves the eye and the point it looks at in g_Camera_View; the battle
// drawing turns them into the view and projection.
// ===========================================================================

// g_View_Matrix and g_Proj_Matrix from g_Camera_View and the screen's
// aspect, given to the device; 0 (the matrices still made) without one.
int Set_Battle_View();

// ===========================================================================
// Stage lighting (render_stage_light.cpp)
//
// The mood of each stage: the colour that tints the models, the ambient
// level, the colour of light 0, the clear colour, the scale and turn of the
// stage model, where the shadow light sits and the strength of the glare.
// ===========================================================================

inline constexpr int STAGE_LIGHT_ROWS = 10;   // by stage type; the battle uses 0-4

extern std::array<std::array<float, 3>, STAGE_LIGHT_ROWS> g_Stage_Light_Color;   // r, g, b 0-255
extern std::array<float, 3> g_Clear_Color;           // r, g, b 0-255
extern float g_Stage_Model_Scale;
extern float g_Stage_Model_Yaw;                      // degrees about Y
extern std::array<float, 3> g_Light_Pos_Offset;      // light position from the camera target
extern std::array<int, STAGE_LIGHT_ROWS> g_Stage_Shade_Flag;   // 1: the toon pass shades every fighter material as kind 3
extern int g_Glare_Steps;         // step limit of the glare star
extern float g_Glare_Level;       // texel shift of the glare low-pass passes
extern float g_Glare_Spread;      // horizontal spread of the star per step
extern float g_Glare_Brightness;  // grey level of the star copies (times 255)

// Writes all of the above (the row of g_Stage_Type in the per-stage
// tables), the diffuse colour of g_Light0 and the AMBIENT render state from
// g_Stage_Type and g_Round_Index. Called at the battle start, at every
// round start and by the win-quote scene.
void Set_Stage_Light();

// ===========================================================================
// The windowed/fullscreen switch (render_screen_switch.cpp)
//
// A switch resets the device with new presentation parameters: every
// default-pool object and every effect is released before the reset and
// made again after it. While g_Device_Busy is 1 the frame step skips frames.
// ===========================================================================

extern std::atomic<uint8_t> g_Device_Lost;   // 1 after a switch found the device lost; cleared by a recovery

// Switches g_Display_Mode between windowed and fullscreen. True when the
// switch completed or left the device lost for a later recovery; false
// when it was refused (the select screen's loader thread is busy), when the
// presentation parameters could not be built, or when the reset failed.
bool Toggle_Screen_Mode();
// The recovery of a device lost during a switch: resets it when it can be,
// then makes the released objects again. True when the device is back or
// still lost (try again later), false for any other failure. The frame step
// may call it while g_Device_Lost is set.
bool Recover_Lost_Device();

// ===========================================================================
// Battle frame pieces: edges, effects, ribbons, backdrop, shots and glare
// (render_edge.cpp, render_effects.cpp, render_fighter_effects.cpp,
// render_ribbon.cpp, render_backdrop.cpp, render_shots.cpp,
// render_shot_effects.cpp, render_glare.cpp)
//
// The battle frame draws every record as it stands, before the battle ages
// it (Age_Battle_Presentation), so a record is still drawn in the frame
// that ends it. These routines change no battle record; a record that takes
// its step before it is drawn is drawn at its Get_Shown_* value. What only
// the drawing keeps (the wave phase, the effect pulse, the ribbon history,
// the flame flicker) lives here. Picture jitter draws on the drawing's own
// generator (Draw_Random), never on the battle's.
//
// Draw_Battle calls them in this order:
//   Advance_Wave_Phase
//   Draw_Edge_Prepass (edge type 2, before the frame's BeginScene)
//   Begin_Glare_Target (glare option)
//   Draw_Stage_Backdrop(BACKDROP_MAIN)
//   Draw_Blob_Shadows (shadow mode 0; additive pair set, depth test off around it)
//   Draw_Sphere_Shots
//   Draw_Stage_Backdrop(BACKDROP_SECOND) (shadow mode 2, no fighter in hit_react)
//   Draw_Char_9_Weapon
//   Draw_Shots
//   Draw_Smoke_Objects
//   Draw_Edge_Composite (edge type 2)
//   Draw_Swing_Ribbons
//   Draw_Landing_Dust (after ALPHABLENDENABLE TRUE), then Advance_Effect_Pulse
//   Draw_Fighter_Effects
//   Draw_Effects (after CULLMODE CW)
//   Draw_Beams
//   Draw_Glare (glare option)
// ===========================================================================

inline constexpr float WAVE_PHASE_STEP = 0.1f;    // per battle frame
inline constexpr float WAVE_PHASE_WRAP = 6.28f;
inline constexpr float EFFECT_PULSE_START = 1.0f;

extern float g_Wave_Phase;     // turn of the sphere of kind 13; +WAVE_PHASE_STEP a frame, wraps at WAVE_PHASE_WRAP
extern float g_Effect_Pulse;   // 1.25, 1.5, ... 2.5, then again: the throb of the hit marks and sparks

void Advance_Wave_Phase();
void Advance_Effect_Pulse();

// A kind-13 shot in slot 1 of any bank is live or vanishing: the frame is
// cleared red and the stage is hidden (unless a knock-out backdrop runs).
bool Is_Sphere_Active();

// ---------------------------------------------------------------------------
// Screen-space edges (edge type 2): each fighter is drawn into an id image,
// a filter turns the id image into an edge image, and the edge image is
// multiplied over the scene once the fighters and shots are drawn.

// Draws fighter row's id image with the current technique of FX_EDGE
// (the fighter's id entry point); called only for rows with a loaded motion.
using Edge_Id_Draw = void (*)(int row);

// The pre-pass, in a scene bracket of its own, before the frame's clear:
// the id image, the edge image, then the back buffer cleared and the
// states left as the frame expects them. Needs g_Edge_Id_Target,
// g_Edge_Target and FX_EDGE; without them it does nothing.
void Draw_Edge_Prepass(Edge_Id_Draw draw_fighter);
// The edge image over the whole back buffer (inside the frame's scene).
void Draw_Edge_Composite();

// ---------------------------------------------------------------------------
// Effects of the battle frame (render_effects.cpp, render_fighter_effects.cpp)

inline constexpr int HIT_MARK_BONES = 11;   // joints 0-10 carry a hit mark

void Draw_Blob_Shadows();
// The spinning sphere of kind-13 shots in slot 1, not while a knock-out backdrop runs.
void Draw_Sphere_Shots();
// Character 9's weapon at its bone 21 during the row's cancel windows.
void Draw_Char_9_Weapon();
// Records 0 and 1 of each row of g_Effect_Obj.
void Draw_Smoke_Objects();
void Draw_Landing_Dust();
// Every fighter effect of the frame, with its depth and cull states: hit marks,
// super-start flashes, character 4's flashes, character 12's aura, the
// trails, then per row the flame of character 1, the air-dash ring, hit
// sparks, hit particles, stance auras, particle bursts and the hit flash.
void Draw_Fighter_Effects();
// The beams of slots 0 and 1 of every bank, with their blend and alpha-test states.
void Draw_Beams();

// ---------------------------------------------------------------------------
// Swing ribbons (render_ribbon.cpp): a band through the last positions of
// the joint a script asks for with arc_trace / arc_trace_bone, kept here
// per fighter row and rebuilt whenever a frame comes without a request.

inline constexpr int RIBBON_POINTS = 10;

extern std::array<std::array<std::array<float, 3>, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Point;   // index 0 oldest
extern std::array<std::array<float, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Width;   // half width at each point
extern std::array<std::array<float, RIBBON_POINTS>, FIGHTER_ROWS> g_Ribbon_Angle;   // cross-section direction, degrees
extern std::array<int, FIGHTER_ROWS> g_Ribbon_Count;   // index of the newest point, 0-9
extern std::array<int, FIGHTER_ROWS> g_Ribbon_Full;    // non-zero once all points are in use (the history scrolls)

// Both fighter rows: the history updated (not during hit-stop) and drawn.
void Draw_Swing_Ribbons();

// ---------------------------------------------------------------------------
// Stage backdrop (render_backdrop.cpp): the sky of the stage type, or the
// knock-out picture, or a plain fill while a fighter is in hit_react or the
// sphere is live.

enum Backdrop_Pass : int {
    BACKDROP_MAIN = 0,     // right after BeginScene
    BACKDROP_SECOND = 2,   // after the shadow volumes: stage type 0's second sky layer
};

void Draw_Stage_Backdrop(int pass);

// ---------------------------------------------------------------------------
// Shots (render_shots.cpp, render_shot_effects.cpp): the look of a shot by
// its kind (the owner's obj_id), in two layers of the frame.

extern std::array<int, SHOT_BANK_COUNT> g_Shot_Flame_Frame;   // flicker counter 0-8 of kind 23, per bank

// Kinds 0, 1, 2, 4 and 29, right after the fighters.
void Draw_Shots();
// Kinds 1, 4, 10, 11, 13, 19, 21, 22, 23, 24 and 102, late in the frame.
void Draw_Effects();

// ---------------------------------------------------------------------------
// Glare (render_glare.cpp): the frame is drawn into g_Screen_Copy; at its end
// the bright parts are blurred, spread into a star and added over the scene,
// which is copied to the back buffer on the way.

// Makes g_Screen_Copy the render target (cleared to transparent black) and
// keeps the back buffer in g_Back_Buffer_Save. Nothing without the target.
void Begin_Glare_Target();
// Lets go of what Begin_Glare_Target kept, then composes the glare onto the
// swap chain's back buffer, which is the render target afterwards.
void Draw_Glare();

// ===========================================================================
// The battle frame (render_battle.cpp)
// ===========================================================================

/*
Draw_Battle

Draws the frame as the battle stands (after the battle's
Advance_Battle_Presentation, which also poses the fighters, and before its
ageing) in a fixed order by the graphics options (shadow technique, edges,
glare, no shader, plain stage, stage objects) and hands over to the HUD,
which ends the scene and presents. It ages no battle record and poses no
fighter; the jitter of some pictures draws on the drawing's own generator
(Draw_Random), so the next battle frame reads nothing the drawing changed.
Returns 1.
*/
int Draw_Battle();

// ===========================================================================
// Device objects of the drawing (render_globals.cpp)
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

// ---------------------------------------------------------------------------
// Static mesh slots (render_mesh_slot.cpp)
//
// The fixed meshes of the mesh folder (sky, ground, stage pieces, blob
// shadow, effect shapes, weapons, select-screen decorations), drawn by a
// family of five routines. Positions, scales and angles are world-space,
// angles in degrees. Each returns 1 (an empty row draws nothing), 0 only
// for a row number outside 0-79. They set their states through the caches
// and leave the texture stages at the device's defaults: a textured subset
// shows its texture times the lit colour with the texture's alpha, an
// untextured one the lit colour and alpha.

// Texture modes; any other value n is entry n of g_Texture for every subset
// (16 and 17 also take the effect material, in Draw_Mesh_Slot).
enum Mesh_Texture_Mode : int {
    TEXMODE_OWN = 50000,        // each subset its own texture
    TEXMODE_OVERRIDE = 55000,   // Draw_Mesh_Slot_Ypr: effect material 0, the bound texture kept
    TEXMODE_CUBE = 60000,       // g_Cube_Texture by the camera-space reflection vector
};

// Blend modes beyond the Sprite_Blend values.
inline constexpr int MESH_BLEND_DARKEN_MODULATE = 5;   // Ypr: darken, then again with SRCCOLOR, SRCALPHA
inline constexpr int MESH_BLEND_DARKEN_ADD = 6;        // Ypr: darken, then again additive
inline constexpr int MESH_BLEND_DARKEN_ONLY = 7;       // Ypr: darken (ZERO, INVSRCCOLOR)
inline constexpr int MATMODE_FIXED = 100;              // blend states kept, g_Fixed_Material

// Axis modes of the one-angle routines (the plain ones and the fading copy take 0-2).
enum Mesh_Axis : int {
    MESH_AXIS_X = 0,
    MESH_AXIS_Y = 1,
    MESH_AXIS_Z = 2,
    MESH_AXIS_Y_SPIN_Z = 3,   // Y by the angle, then a spin about Z by 2 x g_Anim_Phase
    MESH_AXIS_Y_SPIN_X = 4,   // Y by the angle, then a spin about X by 2 x g_Anim_Phase
};

extern int g_Effect_Material_Index;   // row of g_Effect_Material for texture modes 16 and 17 (0)

// The row, or nullptr when row is not 0-79.
Mesh_Slot *Get_Mesh_Slot(int row);
// Frees a row: its textures and bump textures, its arrays, its mesh and
// adjacency buffer; the row is then empty. A row without a mesh, or a number
// outside 0-79, is left as it is.
void Release_Mesh_Slot(int row);

// Scaling, rotation by axis mode, translation; materials and textures by
// the texture and blend modes. Callers pass g_Default_Material as the
// override, which then changes nothing.
int Draw_Mesh_Slot(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z, double angle,
                   int axis, int texture_mode, int blend, const Gfx_Material &override_material);
int Draw_Mesh_Slot_Ypr(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z, float pitch,
                       float yaw, float roll, int texture_mode, int blend);
int Draw_Mesh_Slot_Plain(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z,
                         double angle, int axis, int blend);
int Draw_Mesh_Slot_Ypr_Plain(int row, float x, float y, float z, float scale_x, float scale_y, float scale_z,
                             float pitch, float yaw, float roll, int blend, int use_materials);
int Draw_Mesh_Slot_Alpha(int row, float alpha, float x, float y, float z, float scale_x, float scale_y,
                         float scale_z, double angle, int axis, int texture_mode);

extern Gfx_Material g_Default_Material;   // neutral override material of the mesh-row draws
extern int g_Edge_Target_Size;            // edge sampling size, 1024 until the start-up loader sets it
extern Gfx_Vector4 g_Light_Dir;           // light direction of the skinned passes (x, y, z, 0)

// ---------------------------------------------------------------------------
// Effect runs (render_effect_run.cpp)

// The effect in a slot; nullptr when the slot is empty (its option did not
// load it, or its file was missing) or not a slot.
Gfx_Effect *Get_Effect(int slot);
// One run of the slot's current technique: Begin with flags, then for every
// pass BeginPass, CommitChanges, draw(pass), EndPass, and End. The number of
// passes run; 0, with nothing drawn, for an empty slot.
int Run_Effect_Passes(int slot, uint32_t flags, const std::function<void(uint32_t pass)> &draw);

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
// Skinned models (render_skin*.cpp)
//
// Every skinned model is drawn by a family of passes that share one frame
// (render_skin.cpp): the model's own buffers, the pose's bone matrices
// times the view handed to an effect, one effect run per material, the
// material colour tinted by the stage light, the visibility predicates
// below and a fixed set of states left behind. The toon passes
// (render_skin_toon.cpp), the edge id and outline passes
// (render_skin_edge.cpp) and the shadow-volume and lit passes
// (render_skin_shadow.cpp) add their parameters on top; the scenes never
// call them directly but through the per-pass entry points of a fighter
// (render_skin_entry.cpp). Effect runs do not restore device state. A pass
// whose effect slot is empty draws nothing and changes nothing.
// ===========================================================================

inline constexpr uint32_t SKIN_VERTEX_FVF = MODEL_VERTEX_FVF;   // 0x811A: Model_Vertex, 44 bytes

// The arguments of every skinned draw routine, in the game's order.
struct Skinned_Draw_Args {
    int row;                   // Char_Work row whose fields decide flashes and visibility (0 or 1 for fighters)
    int bone_count;            // matrices in bones
    float edge_add;            // hull inflation: 0 body, 0.81 outline hull, burst_ring + 0.81 BURST silhouette
    float colour_divisor;      // 1.0 body, 3.0 outline hull, 0.5 BURST silhouette
    int slot;                  // Effect_Slot
    int flag;                  // shadow-map pass only (not built: shadow mode 3 is never set)
    const Gfx_Matrix *bones;   // model-space bone matrices of the pose
};

inline constexpr float OUTLINE_EDGE_ADD = 0.81f;
inline constexpr float OUTLINE_COLOUR_DIVISOR = 3.0f;
inline constexpr float BURST_COLOUR_DIVISOR = 0.5f;
inline constexpr int FACE_MATERIAL = 2;        // the material that shows the face pictures

extern int g_Slopes_Value;                     // "Slopes_Value" of the passes: 0, never changed
extern float g_Lit_LV;                         // light level of the lit pass, 1.0 at load; HOME lowers, END raises
// Glow the toon and lit passes add to characters 30 and 37; the win screen
// pulses it, every round start clears it.
extern std::array<float, POSE_ROWS> g_Win_Glow;
// The palette changer's selected material of player 1's model, and its
// blink counter: 100 at load, so that nothing blinks in battle.
extern uint32_t g_Palette_Material;
extern int g_Palette_Blink;

// 1 = draw the material, 0 = not: character 4's material 10 while its
// weapon is out, character 9's materials 6 and 7 in its cancel windows,
// and everything of an invisible row are not drawn.
int Check_Material_Drawn(int row, int material);
// True for a material of a costume part the row does not wear (its own
// part state is tested first) and for the fixed hidden parts of character
// 12 and of object 100.
bool Check_Material_Hidden(int row, int material);
// Binds a face picture on the face material (2) and answers whether it
// did: character 19's face picture 1 while alt_texture (even an empty
// one), else face picture 0 while the eyes are closed or the row is in a
// damage state (56-60), when that picture exists. use_effect: to the
// parameter "g_txScene" of the slot's effect, else to texture stage 0.
bool Set_Scene_Texture(int material, int row, bool use_effect, int slot);

// The toon passes: the main toon pass (body, outline hull and BURST
// silhouette; FX_TOON, switched to FX_TOON_EX by the halo option, or the
// FX_N3_TOON overlay of the kind-1 materials), the plain toon pass of the
// materials the others hide (Char_AS), and the anime pass of the kind-2
// materials (always FX_ANIME).
void Draw_Char_Toon(Model_Work *model, const Skinned_Draw_Args &args);
void Draw_Char_Toon_Plain(Model_Work *model, const Skinned_Draw_Args &args);
void Draw_Char_Anime(Model_Work *model, int row, int bone_count, const Gfx_Matrix *bones);
// Each material into the edge id picture with its id value (technique
// "Edge_3" of FX_EDGE); a flashing row is left out.
void Draw_Char_Edge_Id(Model_Work *model, const Skinned_Draw_Args &args);
// The outline hull painted black (or in a flash colour), with FX_TOON.
void Draw_Char_Outline(Model_Work *model, const Skinned_Draw_Args &args);
// The model's shadow volume into the stencil buffer (FX_SHADOW_VOLUME,
// two-sided when the device has it), whole: an invisible row still casts it.
void Draw_Char_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &args);
// The lit re-draw after the volumes (technique "Nomal_Draw" of FX_SHADOW_VOLUME).
void Draw_Char_Nomal(Model_Work *model, const Skinned_Draw_Args &args);

// The per-pass entry points of a fighter, called by the scenes for each
// fighter and step of their frame with the Motion of the row's current
// state (its bone_matrix and bone_count are the pose drawn), the model
// slot, the row's clock (not used), the row and, but for Char_ED1, the
// slot's Model_Work. Each leaves the cull mode at CW (Char_AS sets it
// behind the cache's back).
//   Char_DS                        body (toon, overlay, anime), then the outline
//   Char_AS                        the hidden materials, plain toon (characters 4 and 12)
//   Draw_Char_Shadow_Volume_Pass   the volume, when the model has its point representatives
//   Draw_Char_Lit_Pass             the lit re-draw and the overlay
//   Draw_Char_Outline_Pass         the outline alone (none with edge type 2)
//   Char_ED1                       into the edge id picture
// Char_DS, Char_AS and Char_ED1 write "Char_DS_Err\n", "Char_AS_Err\n" or
// "Char_ED1_Err\n" to the trace and draw nothing for a motion that is not loaded.
void Char_DS(Motion *motion, int model_slot, float clock, int row, Model_Work *model);
void Char_AS(Motion *motion, int model_slot, float clock, int row, Model_Work *model);
void Draw_Char_Shadow_Volume_Pass(Motion *motion, int model_slot, float clock, int row, Model_Work *model);
void Draw_Char_Lit_Pass(Motion *motion, int model_slot, float clock, int row, Model_Work *model);
void Draw_Char_Outline_Pass(Motion *motion, int model_slot, float clock, int row, Model_Work *model);
void Char_ED1(Motion *motion, int model_slot, float clock, int row);

// ---------------------------------------------------------------------------
// The stage and its mobs (render_stage.cpp): skinned models drawn with the
// fighters' effect frame, but with every material drawn, no row of their
// own and the alpha test on every material. The stage's bone matrices are
// its world matrix (scale g_Stage_Model_Scale, turn g_Stage_Model_Yaw);
// a mob's pose is the first motion of its type, posed by the caller. The
// row argument of a mob routine is the mob's number; the stage routines
// ignore it and draw nothing while a fighter is in hit_react or a
// knock-out backdrop runs.

inline constexpr float STAGE_TESTF_START = 2.0f;
extern float g_Stage_TestF;   // "testF" of the stage toon pass; A raises, S lowers, per material drawn
extern float g_Mob_LV;        // "L_V" of the mobs' lit pass; HOME lowers, END raises
extern float g_Stage_LV;      // "L_V" of the stage's lit pass

// Toon pass; FX_TOON_EX with the halo option (not for the outline hull,
// colour divisor 3.0, which is culled counter-clockwise).
void Draw_Obj_Toon(Model_Work *model, const Skinned_Draw_Args &args);
void Draw_Stage_Toon(Model_Work *model, const Skinned_Draw_Args &args);
// The stage by the fixed-function pipeline (the plain-stage option).
void Draw_Stage_Fixed(Model_Work *model, const Skinned_Draw_Args &args);
// The model's shadow_mesh into the stencil buffer; callers test that it has one.
void Draw_Obj_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &args);
void Draw_Stage_Shadow_Volume(Model_Work *model, const Skinned_Draw_Args &args);
// The lit re-draw ("Nomal_Draw"); draws only when the slot is FX_SHADOW_VOLUME.
void Draw_Obj_Nomal(Model_Work *model, const Skinned_Draw_Args &args);
void Draw_Stage_Nomal(Model_Work *model, const Skinned_Draw_Args &args);

// ===========================================================================
// Per-character material tables (render_globals.cpp)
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
// Fonts and 2D drawing on the virtual screen (render_font.cpp, render_2d.cpp,
// render_overlay.cpp)
//
// All 2D output is laid out on a virtual screen of VIRTUAL_WIDTH x
// VIRTUAL_HEIGHT units, scaled to the back buffer by g_Scale_X / g_Scale_Y
// (pictures) and g_Text_Scale_X / g_Text_Scale_Y (text, which keeps 4:3
// proportions in a wide resolution with the fixed aspect). Callers draw
// between their BeginScene and Present.
//
// Text is UTF-8 (see platform/gfx/font.h); texts read from Shift-JIS files
// are converted where they are read.
// ===========================================================================

inline constexpr float VIRTUAL_WIDTH = 640.0f;
inline constexpr float VIRTUAL_HEIGHT = 480.0f;

// Every font is made from g_Font_Desc: the game's Mincho face ("標準明朝",
// a Japanese serif face here) at this weight, with the height of the entry.
inline constexpr uint32_t FONT_WEIGHT = 900;

// Shifts by resolution index in fixed-aspect wide mode, 0 for the 4:3
// indices 0-5: of every text and of the life bars in pixels, and of the
// pillarboxed 4:3 pictures in layout units (g_Text_Scale_X: the 4:3 area
// starts (width - height x 4/3) / 2 pixels in, about 107 layout units at
// every wide size).
extern std::array<float, RESOLUTION_COUNT> g_Text_Offset_X;
extern std::array<float, RESOLUTION_COUNT> g_Wide_Offset_X;
extern std::array<float, RESOLUTION_COUNT> g_Hud_Offset_X;

// The blend pair of a sprite picture or a mesh draw.
enum Sprite_Blend : int {
    BLEND_ALPHA = 0,            // SRCALPHA, INVSRCALPHA
    BLEND_ADD = 1,              // ONE, ONE
    BLEND_SCREEN = 2,           // ONE, INVSRCCOLOR
    BLEND_MODULATE_ALPHA = 3,   // SRCCOLOR, SRCALPHA
    BLEND_DARKEN = 4,           // ZERO, INVSRCCOLOR
    SPRITE_BLEND_COUNT = 5,
};

// World-space quad vertex of the battle drawing.
struct Quad_Vertex {
    float x, y, z;
    uint32_t color;   // ARGB
    float u, v;
};
static_assert(sizeof(Quad_Vertex) == 24);
inline constexpr uint32_t QUAD_VERTEX_FVF = GFX_FVF_XYZ | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

// Pre-transformed vertex of Draw_Quad_2D, x and y in back-buffer pixels.
struct Quad_2D_Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Quad_2D_Vertex) == 28);
inline constexpr uint32_t QUAD_2D_VERTEX_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
inline constexpr float QUAD_2D_SHEET_SIZE = 512.0f;   // Draw_Quad_2D's texel coordinates are of a sheet this size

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
// A texture's source rectangle (texels) with its centre at virtual (x, y),
// scaled, rotated by angle (radians) about its centre, tinted by color and
// blended by a Sprite_Blend value (others draw with the alpha pair).
void Draw_Sprite_2D(Gfx_Texture *texture, int left, int top, int right, int bottom, float x, float y, float scale_x,
                    float scale_y, float angle, uint32_t color, int blend);
// Sets the blend pair of a Sprite_Blend value through the state cache; 0
// (and nothing set) for another value.
int Set_Sprite_Blend(int blend);
// A quad with corners in back-buffer pixels and texture coordinates in
// texels of a QUAD_2D_SHEET_SIZE sheet, textured by entry texture of g_Texture.
void Draw_Quad_2D(int x0, int y0, int x1, int y1, float u_left, float v_top, float u_right, float v_bottom,
                  int texture, uint32_t color);
void Set_Quad_Vertex(Quad_Vertex *vertex, float x, float y, float z, uint32_t color, float u, float v);

// The master-volume popup: counts g_Volume_Popup_Timer down, drawing while
// it runs. Called once per frame by the scenes and the HUD.
void Draw_Volume_Popup();
// The key help shown while the battle is paused (not with the move list).
void Draw_Pause_Help();

// ===========================================================================
// Battle HUD (render_hud.cpp, render_hud_parts.cpp, render_hud_gauge.cpp,
// render_round_banner.cpp, render_move_list.cpp)
//
// The 2D layer over the battle: life bars with their damage trails, round
// markers, portraits, stocks and super gauges, the balance marker, the round
// intro and knock-out banners, the combo counters, the readouts over each
// fighter and of training, the frame rate and, with the debug display, the
// move list. Draw_Battle_Hud is the last step of Draw_Battle: it ends the
// scene and presents.
//
// What times the HUD with the battle is the battle's (battle_hud_tick.cpp):
// the round intro and the knock-out banner step before the frame is drawn,
// the readout timers and the combo counters' fade run after it, so the HUD
// draws the banners as stepped and the readouts and counters as they stand.
// ===========================================================================

// Presentation counters of the HUD: they run while the HUD draws and never
// reset, not even between battles.
extern float g_Rain_Scroll_Y;     // first weather layer, 0-512
extern float g_Rain_Scroll_X;     // second weather layer, -512-0
extern int g_Stock_Blink;         // 0-80, blink of the stock icons
extern int g_Balance_Flicker;     // +1 or -1, flips at every drawn balance marker
extern int g_Gauge_Pulse;         // 0-50, pulse of the life-bar colour
extern int g_Gauge_Pulse_Dir;     // +1 or -1
extern int g_Net_Strip_Alpha;     // alpha of the strips behind the network overlay

// The 2D layer of a battle frame, inside the open scene: draws, ends the
// scene and presents (when g_Draw_Frame is 1).
void Draw_Battle_Hud();
// The top of the screen: life bars, damage trails, round markers, panels,
// portraits. Nothing when g_Draw_Frame is not 1.
void Draw_Life_Gauges();
// The combo counter of row 0 or 1 as its row holds it.
void Draw_Combo_Counter(int row);
// The banner of the current intro step or of the knock-out.
void Draw_Round_Banners();
// The commanded specials and supers of both fighters' characters, over a
// veil of the given colour when veil is not 0.
void Draw_Move_List(uint8_t veil, uint32_t color);

// ===========================================================================
// Network play on screen (render_net_overlay.cpp)
// ===========================================================================

// One whole frame of the network start-up screen: black, and the text in
// one white line at virtual x. It runs before any scene, so it draws on its
// own; the program hands it to the session (Net_Hooks).
void Draw_Net_Frame(const char *text, float x);

// The delay, the chat lines and the input method over a scene's frame.
void Draw_Net_Overlay();

// Where the overlay draws candidate entry index of a list of n with entry
// s selected: virtual y of each row, in drawing order (a row may repeat an
// index). Returns the rows written, at most max.
struct Net_Candidate_Row {
    uint32_t index;
    int y;
};
int Get_Net_Candidate_Rows(uint32_t n, uint32_t s, Net_Candidate_Row *rows, int max);
