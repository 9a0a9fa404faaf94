// render.h -- rendering: the graphics device and its objects, fonts, 2D drawing and the battle drawing
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gfx/device.h"

// ===========================================================================
// Stand-ins (render_standin.cpp) until the graphics device start-up and the
// drawing are built. They keep the names and results the rest of the game
// relies on: the device, the sprite and the device objects are the graphics
// layer's own; fonts, effects and the video-memory object, whose kinds the
// layer does not have yet, are reference-counted records that do nothing.
// ===========================================================================

class Standin_Object {
public:
    virtual uint32_t AddRef();
    virtual uint32_t Release();

protected:
    virtual ~Standin_Object() = default;

private:
    std::atomic<uint32_t> refs_ = 1;
};

// The Direct3D object, the device, the sprite object and the video-memory
// object. Run_Frame needs the first three; Release_All releases all four.
extern Gfx_Direct3D *g_D3d;
extern Gfx_Device *g_Device;
extern Gfx_Sprite *g_Sprite;
extern Standin_Object *g_Ddraw;
extern std::atomic<uint8_t> g_Device_Busy;   // 1 while Toggle_Screen_Mode runs

// The device objects of the drawing, released by Release_All.
inline constexpr int FONT_COUNT = 50;             // by height; 0 unused
inline constexpr int TEXTURE_COUNT = 110;
inline constexpr int CHAR_PICTURE_COUNT = 30;
inline constexpr int TOON_TEXTURE_COUNT = 3;
inline constexpr int EFFECT_COUNT = 15;
inline constexpr int SHADOW_TARGET_COUNT = 5;
inline constexpr int MESH_SLOT_COUNT = 80;
extern Standin_Object *g_Font[FONT_COUNT];
extern Gfx_Texture *g_Texture[TEXTURE_COUNT];
extern Gfx_Texture *g_Texture_Bump[TEXTURE_COUNT];
extern Gfx_Texture *g_Char_Picture[CHAR_PICTURE_COUNT];
extern Gfx_Texture *g_Char_Sel_Picture[CHAR_PICTURE_COUNT];
extern Gfx_Texture *g_Toon_Texture[TOON_TEXTURE_COUNT];
extern Standin_Object *g_Effect[EFFECT_COUNT];
extern Gfx_Texture *g_Shadow_Target[SHADOW_TARGET_COUNT];
extern Gfx_Texture *g_Portrait_Texture[2];
extern Gfx_Texture *g_Face_Texture[2][3];
extern Gfx_Texture *g_White_Texture;
extern Gfx_Texture *g_Shadow_Map;
extern Gfx_Surface *g_Shadow_Map_Surface;
extern Gfx_Surface *g_Shadow_Map_Depth;
extern Gfx_Vertex_Buffer *g_Fade_Quad_Vb;
extern Gfx_Texture *g_Screen_Capture;
extern Gfx_Texture *g_Screen_Copy;
extern Gfx_Surface *g_Back_Buffer_Save;
extern Gfx_Surface *g_Edge_Depth;
extern Gfx_Surface *g_Depth_Save;
extern Gfx_Cube_Texture *g_Cube_Texture;
extern Gfx_Index_Buffer *g_Screen_Quad_Ib;
extern Gfx_Vertex_Buffer *g_Screen_Quad_Vb;
extern Gfx_Texture *g_Edge_Id_Target;
extern Gfx_Texture *g_Edge_Target;

// Creates the Direct3D object, the device for the game window (fullscreen
// when g_Display_Mode is 2) and the sprite object; 0 when they could not be made.
int Init_Dx_G();
int Set_View_State();
void Create_Font(int height);
void Release_Mesh_Slot(int row);

// Switches g_Display_Mode between windowed and fullscreen; g_Device_Busy is 1
// meanwhile. Callers ignore the result.
bool Toggle_Screen_Mode();

// Draws and presents one battle frame.
int Draw_Battle();

// The stand-in scenes' frame: the whole screen cleared to one colour and
// presented. 0 when there is no device.
int Present_Standin_Frame(uint32_t color);
