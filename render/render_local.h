// render_local.h -- what only render/ shares: the battle frame's pieces, effect runs, the skinned passes,
// the stage, the HUD and the drawing's own state
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "render/render.h"

#include "assets/assets.h"
#include "assets/assets_device.h"
#include "battle/battle_records.h"
#include "battle/battle_lighting.h"
#include "movedata/movedata.h"
#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"
#include "core/core.h"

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
// Mesh slots (render_mesh_slot.cpp)
// ===========================================================================

extern int g_Effect_Material_Index;   // row of g_Effect_Material for texture modes 16 and 17 (0)

// ---------------------------------------------------------------------------
// Effect runs (render_effect_run.cpp)

// The effect in a slot; nullptr when the slot is empty (its option did not
// load it, or its file was missing) or not a slot.
Gfx_Effect *Get_Effect(int slot);
// One run of the slot's current technique: Begin with flags, then for every
// pass BeginPass, CommitChanges, draw(pass), EndPass, and End. The number of
// passes run; 0, with nothing drawn, for an empty slot.
int Run_Effect_Passes(int slot, uint32_t flags, const std::function<void(uint32_t pass)> &draw);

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
// 2D (render_2d.cpp)
// ===========================================================================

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

// A quad with corners in back-buffer pixels and texture coordinates in
// texels of a QUAD_2D_SHEET_SIZE sheet, textured by entry texture of g_Texture.
void Draw_Quad_2D(int x0, int y0, int x1, int y1, float u_left, float v_top, float u_right, float v_bottom,
                  int texture, uint32_t color);
void Set_Quad_Vertex(Quad_Vertex *vertex, float x, float y, float z, uint32_t color, float u, float v);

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

// Where the overlay draws candidate entry index of a list of n with entry
// s selected: virtual y of each row, in drawing order (a row may repeat an
// index). Returns the rows written, at most max.
struct Net_Candidate_Row {
    uint32_t index;
    int y;
};
int Get_Net_Candidate_Rows(uint32_t n, uint32_t s, Net_Candidate_Row *rows, int max);
