// render_globals.cpp -- the view and the drawing's values, defined once
#include "render/render.h"

constinit std::atomic<uint8_t> g_Device_Lost = 0;
constinit Gfx_Matrix g_View_Matrix = {};
constinit Gfx_Matrix g_Proj_Matrix = {};
constinit Gfx_Vector4 g_Light_Dir = {1.0f, 1.0f, 1.0f, 0.0f};
