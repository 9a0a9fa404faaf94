// render.h -- rendering: the graphics device and its objects, fonts, 2D drawing and the battle drawing
#pragma once

#include <atomic>
#include <cstdint>

// ===========================================================================
// Stand-ins (render_standin.cpp) until the graphics device start-up and the
// drawing are built. They keep the names and results the rest of the game
// relies on; the device objects are reference-counted records that draw
// nothing. The device counts what is asked of it, so that headless runs and
// tests can see frames being cleared and presented.
// ===========================================================================

using Gfx_Result = int32_t;
inline constexpr Gfx_Result GFX_OK = 0;
inline constexpr Gfx_Result GFX_ERR_DEVICE_LOST = static_cast<int32_t>(0x88760868u);
inline constexpr Gfx_Result GFX_ERR_DEVICE_NOT_RESET = static_cast<int32_t>(0x88760869u);

enum Gfx_Clear_Flags : uint32_t {
    GFX_CLEAR_TARGET = 0x1,
    GFX_CLEAR_ZBUFFER = 0x2,
    GFX_CLEAR_STENCIL = 0x4,
};

// Every device object: released by its owner, gone at a count of 0.
class Standin_Object {
public:
    virtual uint32_t AddRef();
    virtual uint32_t Release();

protected:
    virtual ~Standin_Object() = default;

private:
    std::atomic<uint32_t> refs_ = 1;
};

class Standin_Device : public Standin_Object {
public:
    Gfx_Result TestCooperativeLevel();
    Gfx_Result BeginScene();
    Gfx_Result EndScene();
    Gfx_Result Clear(uint32_t rect_count, const void *rects, uint32_t flags, uint32_t color, float z,
                     uint32_t stencil);
    Gfx_Result Present(const void *source, const void *dest, void *window, const void *dirty_region);

    Gfx_Result cooperative_level = GFX_OK;   // what TestCooperativeLevel answers (tests set it)
    int presents = 0;                        // frames presented
    uint32_t last_clear_color = 0;
};

class Standin_Sprite : public Standin_Object {
public:
    Gfx_Result OnLostDevice();
    Gfx_Result OnResetDevice();

    int lost_calls = 0;
    int reset_calls = 0;
};

// The Direct3D object, the device, the sprite object and the video-memory
// object. Run_Frame needs the first three; Release_All releases all four.
extern Standin_Object *g_D3d;
extern Standin_Device *g_Device;
extern Standin_Sprite *g_Sprite;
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
extern Standin_Object *g_Texture[TEXTURE_COUNT];
extern Standin_Object *g_Texture_Bump[TEXTURE_COUNT];
extern Standin_Object *g_Char_Picture[CHAR_PICTURE_COUNT];
extern Standin_Object *g_Char_Sel_Picture[CHAR_PICTURE_COUNT];
extern Standin_Object *g_Toon_Texture[TOON_TEXTURE_COUNT];
extern Standin_Object *g_Effect[EFFECT_COUNT];
extern Standin_Object *g_Shadow_Target[SHADOW_TARGET_COUNT];
extern Standin_Object *g_Portrait_Texture[2];
extern Standin_Object *g_Face_Texture[2][3];
extern Standin_Object *g_White_Texture;
extern Standin_Object *g_Shadow_Map;
extern Standin_Object *g_Shadow_Map_Surface;
extern Standin_Object *g_Shadow_Map_Depth;
extern Standin_Object *g_Fade_Quad_Vb;
extern Standin_Object *g_Screen_Capture;
extern Standin_Object *g_Screen_Copy;
extern Standin_Object *g_Back_Buffer_Save;
extern Standin_Object *g_Edge_Depth;
extern Standin_Object *g_Depth_Save;
extern Standin_Object *g_Cube_Texture;
extern Standin_Object *g_Screen_Quad_Ib;
extern Standin_Object *g_Screen_Quad_Vb;
extern Standin_Object *g_Edge_Id_Target;
extern Standin_Object *g_Edge_Target;

// Creates the device objects for the game window (fullscreen when
// g_Display_Mode is 2); 0 when they could not be made.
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
