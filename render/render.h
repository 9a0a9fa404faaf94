// render.h -- the drawing that scenes/ and shell/ call: device start-up, view, screen switch, battle frame,
// mesh slots, the fighters' passes, 2D and the network overlay
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "assets/assets.h"
#include "assets/assets_device.h"
#include "platform/gfx/device.h"
#include "core/core.h"

// ===========================================================================
// Graphics device start-up (render_device.cpp, render_present.cpp)
//
// Made by Init_Dx_G once at start-up, released by Release_All at shutdown.
// A windowed/fullscreen switch keeps the device and resets it with new
// presentation parameters built by Set_Present_Params. The device, its
// companions and the objects made on it are in assets/assets_device.h.
// ===========================================================================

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

// ===========================================================================
// The view (render_view.cpp)
// ===========================================================================

// The view and projection of start-up and of a device reset, in g_View_Matrix
// and g_Proj_Matrix. Scenes with a camera of their own overwrite both.
inline constexpr float g_Far_Clip = 1000000.0f;
extern Gfx_Matrix g_View_Matrix;
extern Gfx_Matrix g_Proj_Matrix;

// The viewport over the whole back buffer (g_Screen_Width x g_Screen_Height).
void Set_Full_Viewport();
// Viewport, view, projection and the view baseline; 1, or 0 without a device.
int Set_View_State();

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
// Screen-space edges (render_edge.cpp)
//
// Edge type 2: each fighter is drawn into an id image,
// a filter turns the id image into an edge image, and the edge image is
// multiplied over the scene once the fighters and shots are drawn.
// ===========================================================================

// Draws fighter row's id image with the current technique of FX_EDGE
// (the fighter's id entry point); called only for rows with a loaded motion
// that no preview load holds (Is_Row_Loading).
using Edge_Id_Draw = void (*)(int row);

// The pre-pass, in a scene bracket of its own, before the frame's clear:
// the id image, the edge image, then the back buffer cleared and the
// states left as the frame expects them. Needs g_Edge_Id_Target,
// g_Edge_Target and FX_EDGE; without them it does nothing.
void Draw_Edge_Prepass(Edge_Id_Draw draw_fighter);
// The edge image over the whole back buffer (inside the frame's scene).
void Draw_Edge_Composite();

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
// ===========================================================================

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

// The marker mesh drawn at every joint of a pose shown without shaders:
// "X_Data\Deb.x" for row 0, "X_Data\Deb_Red.x" (the next row) for row 1.
inline constexpr int JOINT_MESH_ROW = 29;
inline constexpr float JOINT_MESH_SCALE = 25.0f;

// ===========================================================================
// The fighters' passes (render_skin_entry.cpp)
// ===========================================================================

// The characters whose win pose glows (the win screen fades the glow in).
inline constexpr int GLOW_CHAR_A = 30;
inline constexpr int GLOW_CHAR_B = 37;

// The palette changer's selected material of player 1's model, and its
// blink counter: 100 at load, so that nothing blinks in battle.
extern uint32_t g_Palette_Material;
extern int g_Palette_Blink;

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

// ===========================================================================
// 2D drawing on the virtual screen (render_2d.cpp, render_overlay.cpp)
//
// All 2D output is laid out on a virtual screen of VIRTUAL_WIDTH x
// VIRTUAL_HEIGHT units, scaled to the back buffer by g_Scale_X / g_Scale_Y
// (pictures) and g_Text_Scale_X / g_Text_Scale_Y (text, which keeps 4:3
// proportions in a wide resolution with the fixed aspect). Callers draw
// between their BeginScene and Present. The fonts and Draw_Text are in
// assets/assets_device.h.
// ===========================================================================

inline constexpr float VIRTUAL_WIDTH = 640.0f;
inline constexpr float VIRTUAL_HEIGHT = 480.0f;

// An entry of a table of texts, "" for a value outside it.
template <size_t N>
const char *Text_Of(const char *const (&table)[N], int value)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : "";
}

// The brightness overlay's alpha per step of g_Brightness.
inline constexpr float BRIGHTNESS_ALPHA_STEP = 25.5f;

// Shifts by resolution index in fixed-aspect wide mode, 0 for the 4:3
// indices 0-5: of the life bars in pixels, and of the pillarboxed 4:3
// pictures in layout units (g_Text_Scale_X: the 4:3 area
// starts (width - height x 4/3) / 2 pixels in, about 107 layout units at
// every wide size).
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

// A texture's source rectangle (texels) with its centre at virtual (x, y),
// scaled, rotated by angle (radians) about its centre, tinted by color and
// blended by a Sprite_Blend value (others draw with the alpha pair).
void Draw_Sprite_2D(Gfx_Texture *texture, int left, int top, int right, int bottom, float x, float y, float scale_x,
                    float scale_y, float angle, uint32_t color, int blend);
// Sets the blend pair of a Sprite_Blend value through the state cache; 0
// (and nothing set) for another value.
int Set_Sprite_Blend(int blend);

// The master-volume popup: counts g_Volume_Popup_Timer down, drawing while
// it runs. Called once per frame by the scenes and the HUD.
void Draw_Volume_Popup();
// The key help shown while the battle is paused (not with the move list).
void Draw_Pause_Help();

// ===========================================================================
// Network play on screen (render_net_overlay.cpp)
// ===========================================================================

// One whole frame of the network start-up screen: black, and the text in
// one white line at virtual x. It runs before any scene, so it draws on its
// own; the program hands it to the session (Net_Hooks).
void Draw_Net_Frame(const char *text, float x);

// The delay, the chat lines and the input method over a scene's frame.
void Draw_Net_Overlay();

