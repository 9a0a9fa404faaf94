// render_globals.cpp -- the view and the switch's lost-device mark, defined once
#include "render/render_local.h"

constinit std::atomic<uint8_t> g_Device_Lost = 0;
constinit Gfx_Matrix g_View_Matrix = {};
constinit Gfx_Matrix g_Proj_Matrix = {};
