// gl_gfx.h -- the OpenGL graphics backend: its Direct3D object, registration and what tests read of it
#pragma once

// The device draws with OpenGL 3.3 core through an SDL window: the game's
// fixed-function states run in shader programs generated per state and
// cached, the effects' GLSL runs as given. The back buffer is an offscreen
// framebuffer of the presentation size, shown in the window scaled to its
// client area at Present. Every surface keeps the device's orientation (row
// 0 is the top row), so pictures drawn into a texture sample back upright
// and read back in the same row order as their CPU copies.
//
// GLSL of the effects (CreateVertexShader / CreatePixelShader) follows
// the contract of platform/gfx/effect.h: complete GLSL 3.30 core stages,
// vertex inputs at fixed locations (0 in_Position, 1 in_Blend_Weights,
// 2 in_Blend_Indices, 3 in_Normal, 4 in_Diffuse, 5 in_Specular, 6 to 13
// in_Tex0 to in_Tex7; an element the vertex format lacks reads 0, 0, 0, 1),
// positions in the device's clip space passed through Gfx_Clip, which reads
// the uniform gfx_Clip_Adjust that this backend sets at every draw (the
// half-pixel offset of the viewport and, always here, the flip of y), and
// one vec4 output. The device's alpha test is applied to that output after
// the pixel stage, as the fixed-function pipeline applies it. Parameters
// are the shaders' uniforms, set by name with SetShaderConstantF / I (a
// sampler uniform takes the sampler number whose texture, 2D or cube, and
// sampler states it reads); a program is sent only the parameters whose
// value changed since it last drew. A "uniform mat4 NAME[N];" line becomes
// a uniform block of its own backed by a buffer per name, so that a
// 100-matrix bone palette fits whatever the default block allows; the
// shader reads NAME[i] as declared. Blend indices reach an integer vector as
// integers and a float vector as numbers 0-255. Names beginning with "gfx_"
// belong to the backend. A stage left null runs the fixed-function stage;
// the two meet through the varyings gfx_Diffuse, gfx_Specular and
// gfx_TexCoord0 to gfx_TexCoord7 (vec4, one per texture stage).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/gfx_backend.h"

// Registers the OpenGL factory with the backend choice (desktop start-up).
void Register_Gl_Backend();

// Before SDL's video starts: asks Mesa to run this process's OpenGL calls
// on a thread of its own (mesa_glthread), so that the game's thread only
// queues them. With a software rasteriser the vertex stages, the triangle
// binning and the state copies otherwise run on the calling thread. An
// explicit mesa_glthread in the environment wins (mesa_glthread=false
// turns the thread off); drivers other than Mesa's do not read it.
void Prepare_Gl_Driver();

// The OpenGL Direct3D object; null when no OpenGL 3.3 core context can be
// made on this desktop (SDL's video must be started).
Gfx_Direct3D *Create_Gl_Direct3D();

// The device as its core (state, stats, call log); null for another backend's device.
Gfx_Core_Device *Get_Gl_Device(Gfx_Device *device);

// What the back buffer holds now, as ARGB words, top row first (the
// resolved picture when it is multisampled). 0 for another backend's device.
int Read_Gl_Back_Buffer(Gfx_Device *device, std::vector<uint32_t> *pixels, uint32_t *width, uint32_t *height);

// What a device did on the OpenGL side since it was made.
struct Gl_Device_Counters {
    uint32_t programs_linked;    // fixed-function and effect programs built
    uint32_t program_failures;   // programs that did not compile or link
    uint32_t texture_uploads;    // textures whose CPU data went to OpenGL
    uint32_t buffer_uploads;
    uint32_t read_backs;         // surfaces brought back to their CPU copy
    uint32_t screenshots;        // PNG files written
    uint32_t constant_uploads;   // effect parameters sent to a program (uniforms and array buffers)
};
int Get_Gl_Device_Counters(Gfx_Device *device, Gl_Device_Counters *counters);

// Waits until OpenGL has drawn everything sent so far (benchmarks time whole frames).
int Finish_Gl_Device(Gfx_Device *device);

// Compiles and links a vertex and pixel shader pair now (either may be
// null: the fixed-function stage with the current states). 1 when it
// links; log gets the compiler's messages either way.
int Check_Gl_Shaders(Gfx_Device *device, Gfx_Vertex_Shader *vertex, Gfx_Pixel_Shader *pixel, std::string *log);
