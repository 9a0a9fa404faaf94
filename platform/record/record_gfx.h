// record_gfx.h -- the recording graphics backend: a configurable adapter and a device that draws nothing
#pragma once

// The headless backend and the one tests assert on. It keeps every state
// (read it back with the device's Get* calls or Core_State()), counts draws
// by primitive type with their primitives and vertices, counts the objects
// alive, can log every call as a line of text and can call a hook at each
// draw. Clears, StretchRect and locks work on the CPU copies of the
// surfaces, so a cleared back buffer reads back its colour; draws produce
// no pixels.
//
// The adapter it reports is configured through Get_Record_Gfx_Adapter():
// capabilities, the formats each check accepts, the device combinations
// CreateDevice refuses, the desktop mode and the video memory. The adapter
// is read at each call, so a test may change it at any point; every test
// should start with Reset_Record_Gfx_Adapter().

#include <functional>
#include <vector>

#include "platform/gfx/gfx_backend.h"

struct Record_Format_Pair {
    Gfx_Format render_target;
    Gfx_Format depth;
};

// A device type and one of the vertex-processing creation flags.
struct Record_Device_Choice {
    Gfx_Device_Type type;
    uint32_t vertex_processing;   // GFX_CREATE_*_VERTEXPROCESSING
};

struct Record_Gfx_Adapter {
    Gfx_Caps caps[2];                        // [0] the HAL device, [1] the REF device
    int device_available[2];                 // the same order; 0: checks and creation answer NOT_AVAILABLE
    Gfx_Display_Mode desktop;                // the current display mode
    int display_mode_fails;                  // GetAdapterDisplayMode fails (NOT_AVAILABLE)
    std::vector<Gfx_Format> display_formats;         // fullscreen display formats (CheckDeviceType)
    std::vector<Gfx_Format> texture_formats;         // plain textures and cube maps
    std::vector<Gfx_Format> render_target_formats;  // RENDERTARGET usage
    std::vector<Gfx_Format> depth_formats;           // DEPTHSTENCIL usage
    std::vector<Record_Format_Pair> depth_mismatches;   // pairs CheckDepthStencilMatch refuses
    std::vector<Gfx_Multisample_Type> multisample_types;   // accepted besides NONE (1 quality level)
    std::vector<Record_Device_Choice> refused_devices;     // CreateDevice answers NOT_AVAILABLE
    uint32_t max_render_target_size;         // larger targets fail with OUT_OF_VIDEO_MEMORY (0: no limit)
    int failing_creates;                     // the next n resource creations fail with OUT_OF_VIDEO_MEMORY
    Gfx_Video_Memory video_memory;
    uint32_t available_texture_mem;
    uint32_t client_width, client_height;    // a windowed back buffer of size 0 when there is no device window
};

// The adapter of every recording Direct3D object. The default is a capable
// card: HAL and REF with vertex and pixel shaders 3.0, two-sided stencil,
// 8 textures, 4096-texel textures; desktop 1920 x 1080 X8R8G8B8 at 60 Hz;
// X8R8G8B8 and R5G6B5 displays; every colour format of gfx_types.h for
// textures and targets; D24S8, D24X8 and D16 depth (not D15S1, not D32),
// all matching; 2 and 4 samples; 256 MB video memory (192 MB free);
// a 640 x 480 client area.
Record_Gfx_Adapter &Get_Record_Gfx_Adapter();
void Reset_Record_Gfx_Adapter();   // the default adapter, and no creation attempts

// Each CreateDevice call on a recording Direct3D object, in order.
struct Record_Create_Attempt {
    Gfx_Device_Type type;
    uint32_t behavior_flags;
    Gfx_Result result;
};
const std::vector<Record_Create_Attempt> &Get_Record_Create_Attempts();

// The recording Direct3D object, whatever backend Create_Direct3D would choose.
Gfx_Direct3D *Create_Record_Direct3D();

// The device as its core (stats, call log, state, lost state, live
// objects through Registry()); null when it is not a recording device.
Gfx_Core_Device *Get_Record_Device(Gfx_Device *device);

// Called at every draw that passed its checks, with the device's state as
// the draw sees it (query it through the device's Get* calls).
using Record_Draw_Hook = std::function<void(Gfx_Device *device, const Gfx_Draw_Call &call)>;
void Set_Record_Draw_Hook(Gfx_Device *device, Record_Draw_Hook hook);

// Objects of a kind alive on a device (0 for another backend's device).
int Get_Record_Live(Gfx_Device *device, Gfx_Core_Kind kind);
