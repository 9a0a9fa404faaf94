// effect.h -- effects: the game's effect files, techniques, passes and parameters set by name
#pragma once

// An effect is a text file of parameters, GLSL code and techniques; the
// program picks a technique by name, sets parameters by name and runs the
// passes. The effect runs on the device's public calls only (shaders,
// shader constants, textures, render states), so it works the same on every
// backend; the recording backend keeps the GLSL text and the constants, the
// OpenGL backend compiles and draws with them.
//
// ---------------------------------------------------------------------------
// The file format
//
//   quillane-effect 1                         first line
//   # comment                                 outside code blocks, to the end of the line
//   param float   Edge_Add = 0.0              float
//   param int     CurNumBones = 2             int
//   param vector  lhtDir = 0 0 -1 0           4 floats (missing ones 0)
//   param matrix  mViewProj                   4x4 floats; default identity
//   param matrix  mWorldMatrixArray[100]      array of 1 to 100 matrices (or vectors)
//   param texture g_txScene                   a texture, bound through a sampler
//   sampler 2d   s_Picture 0                  sampler uniform on device sampler 0: whatever the program bound there
//   sampler 2d   s_Scene 2 g_txScene          ... on sampler 2, bound from the texture parameter at each pass
//   sampler cube s_Sky 8 from 0               ... on sampler 8, given the texture the program bound to
//                                             sampler 0 when that is a cube texture (else none)
//   code common                               GLSL put before the stage's code in every shader
//   ...
//   end
//   code vertex Skin_Vs                       a named vertex stage
//   ...
//   end
//   code fragment Toon_Fs
//   ...
//   end
//   technique Toon                            the first technique is the default
//     pass P0
//       vertex Skin_Vs
//       fragment Toon_Fs
//       state CULLMODE CCW                    a render state (names as gfx_types.h without
//       state DEPTHBIAS -0.0001               "GFX_RS_"; values by name or number)
//     end
//   end
//
// A code block runs to a line that holds only "end". Every pass names a
// vertex and a fragment block. Names are case-sensitive.
//
// ---------------------------------------------------------------------------
// The shaders the effect hands to the device
//
// Each stage's source is "#version 330 core", then the declarations below,
// a uniform for every parameter and sampler (float, int, vec4, mat4, arrays,
// sampler2D / samplerCube), the common blocks and the stage's block.
//
// Vertex inputs, by the elements of the vertex format being drawn:
//   location 0  vec4 in_Position        x, y, z (w 1); XYZRHW: x, y in pixels, z, rhw
//   location 1  vec4 in_Blend_Weights   the weights given (missing ones 0)
//   location 2  vec4 in_Blend_Indices   the four bone-index bytes, first index
//                                       in x, as numbers 0-255 (not normalised)
//   location 3  vec3 in_Normal
//   location 4  vec4 in_Diffuse         the colour word as 0..1 (r, g, b, a)
//   location 5  vec4 in_Specular
//   location 6+i vec4 in_Tex<i>         texture coordinate set i (i = 0-7), missing components 0, w 1
// An element the format lacks reads (0, 0, 0, 1). The fragment output is
// "out_Color" at location 0. FX_VARYING is "out" in the vertex stage and
// "in" in the fragment stage, for varyings declared in common code. For
// every sampler the effect sets "fx_Bound_<sampler>" (int) to 1 when a
// texture of the sampler's kind is bound for it at that pass, else 0.
//
// Conventions inside the shaders are the device's: matrices as set by the
// program (row vectors: the GLSL product M * v is the row-vector product
// v x M), clip depth from 0 to w, texture coordinate (0, 0) at the top-left
// texel of a texture's CPU data. A vertex shader ends with
//     gl_Position = Gfx_Clip(position);
// where Gfx_Clip (declared in the prelude) maps the device's clip
// conventions onto the backend's through the uniform "gfx_Clip_Adjust"
// (vec3: x and y offsets in clip units per w, z non-zero to flip y), which
// the backend sets before each draw with shaders (zero on the recording
// backend). The effect sets "fx_Viewport" (vec4: x, y, width, height of the
// device's viewport) at each pass, and Fx_Pixel_To_Clip(p) turns a
// pre-transformed XYZRHW position into clip coordinates with it.
//
// What the OpenGL backend must provide for effects:
// - compile CreateVertexShader / CreatePixelShader sources as given (they
//   are complete GLSL 3.30 core stages) and link the pair bound at a draw;
// - feed the vertex elements of the current vertex format to the locations
//   above (bone indices as unnormalised unsigned bytes, colours as
//   normalised BGRA words, disabled arrays for missing elements);
// - upload every shader constant by name to the uniform of that name
//   (matrices as given, without transposing; int constants of sampler
//   uniforms are sampler numbers) and bind each sampler number's texture;
// - set "gfx_Clip_Adjust" per draw: the half-pixel offset of the device's
//   pixel centres and, when it renders upside down into a texture, the flip;
// - apply the render states as it does for the fixed-function draws.
//
// ---------------------------------------------------------------------------
// Runs
//
// Set* calls outside a pass take effect at the next BeginPass; between
// BeginPass and EndPass they take effect at CommitChanges. BeginPass binds
// the pass's shaders, applies its render states, binds the textures of its
// samplers and sets every parameter its code uses. Begin without
// GFX_FX_DONOTSAVESTATE saves the render states the technique's passes set,
// the shaders and the textures of the samplers they bind, and End restores
// them; with it, the device keeps what the passes left.

#include <cstdint>
#include <string>

#include "platform/gfx/device.h"

enum Gfx_Fx_Begin_Flags : uint32_t {
    GFX_FX_DONOTSAVESTATE = 0x1,
};

// A technique or parameter of one effect; index -1 is none.
struct Gfx_Fx_Handle {
    int32_t index;
    bool valid() const { return index >= 0; }
};

enum Gfx_Fx_Param_Type : int {
    GFX_FXP_FLOAT = 0,
    GFX_FXP_INT = 1,
    GFX_FXP_VECTOR = 2,
    GFX_FXP_MATRIX = 3,
    GFX_FXP_TEXTURE = 4,
};

struct Gfx_Fx_Param_Desc {
    const char *Name;
    Gfx_Fx_Param_Type Type;
    uint32_t Elements;   // 0 for a single value, else the array size
};

// What an effect did since it was made.
struct Gfx_Fx_Stats {
    uint32_t begins;
    uint32_t passes;    // BeginPass calls that began a pass
    uint32_t commits;
    uint32_t uploads;   // parameter values handed to the device
};

inline constexpr uint32_t GFX_FX_ARRAY_MAX = 100;

class Gfx_Effect : public Gfx_Unknown {
public:
    virtual Gfx_Result GetDevice(Gfx_Device **device) = 0;

    // ---- techniques
    virtual uint32_t GetTechniqueCount() = 0;
    virtual Gfx_Fx_Handle GetTechnique(uint32_t index) = 0;
    virtual Gfx_Fx_Handle GetTechniqueByName(const char *name) = 0;
    virtual const char *GetTechniqueName(Gfx_Fx_Handle technique) = 0;   // null for none
    // Not while a run is open (INVALID_CALL), nor for an unknown technique.
    virtual Gfx_Result SetTechnique(Gfx_Fx_Handle technique) = 0;
    virtual Gfx_Fx_Handle GetCurrentTechnique() = 0;
    virtual uint32_t GetPassCount(Gfx_Fx_Handle technique) = 0;

    // ---- parameters: INVALID_CALL for an unknown name or handle or a type
    // that does not fit (ints and floats convert; a vector takes a float as
    // its first component)
    virtual uint32_t GetParameterCount() = 0;
    virtual Gfx_Fx_Handle GetParameter(uint32_t index) = 0;
    virtual Gfx_Fx_Handle GetParameterByName(const char *name) = 0;
    virtual Gfx_Result GetParameterDesc(Gfx_Fx_Handle parameter, Gfx_Fx_Param_Desc *desc) = 0;
    virtual Gfx_Result SetFloat(Gfx_Fx_Handle parameter, float value) = 0;
    virtual Gfx_Result SetInt(Gfx_Fx_Handle parameter, int32_t value) = 0;
    virtual Gfx_Result SetVector(Gfx_Fx_Handle parameter, const Gfx_Vector4 *value) = 0;
    virtual Gfx_Result SetMatrix(Gfx_Fx_Handle parameter, const Gfx_Matrix *value) = 0;
    // Sets the first count elements of an array (count up to its size).
    virtual Gfx_Result SetMatrixArray(Gfx_Fx_Handle parameter, const Gfx_Matrix *values, uint32_t count) = 0;
    virtual Gfx_Result SetVectorArray(Gfx_Fx_Handle parameter, const Gfx_Vector4 *values, uint32_t count) = 0;
    // The effect keeps a reference to the texture until it is replaced.
    virtual Gfx_Result SetTexture(Gfx_Fx_Handle parameter, Gfx_Base_Texture *texture) = 0;
    virtual Gfx_Result GetFloat(Gfx_Fx_Handle parameter, float *value) = 0;
    virtual Gfx_Result GetInt(Gfx_Fx_Handle parameter, int32_t *value) = 0;
    virtual Gfx_Result GetVector(Gfx_Fx_Handle parameter, Gfx_Vector4 *value) = 0;
    virtual Gfx_Result GetMatrix(Gfx_Fx_Handle parameter, Gfx_Matrix *value) = 0;
    virtual Gfx_Result GetMatrixArray(Gfx_Fx_Handle parameter, Gfx_Matrix *values, uint32_t count) = 0;
    virtual Gfx_Result GetTexture(Gfx_Fx_Handle parameter, Gfx_Base_Texture **texture) = 0;   // with a reference

    // ---- runs
    // passes gets the pass count of the current technique.
    virtual Gfx_Result Begin(uint32_t *passes, uint32_t flags) = 0;
    virtual Gfx_Result BeginPass(uint32_t pass) = 0;
    virtual Gfx_Result CommitChanges() = 0;
    virtual Gfx_Result EndPass() = 0;
    virtual Gfx_Result End() = 0;

    // The effect keeps nothing in the default pool: both only succeed.
    virtual Gfx_Result OnLostDevice() = 0;
    virtual Gfx_Result OnResetDevice() = 0;

    virtual Gfx_Fx_Stats GetStats() = 0;

    // The same calls by name.
    Gfx_Result SetTechnique(const char *name) { return SetTechnique(GetTechniqueByName(name)); }
    Gfx_Result SetFloat(const char *name, float value) { return SetFloat(GetParameterByName(name), value); }
    Gfx_Result SetInt(const char *name, int32_t value) { return SetInt(GetParameterByName(name), value); }
    Gfx_Result SetVector(const char *name, const Gfx_Vector4 *value)
    {
        return SetVector(GetParameterByName(name), value);
    }
    Gfx_Result SetMatrix(const char *name, const Gfx_Matrix *value)
    {
        return SetMatrix(GetParameterByName(name), value);
    }
    Gfx_Result SetMatrixArray(const char *name, const Gfx_Matrix *values, uint32_t count)
    {
        return SetMatrixArray(GetParameterByName(name), values, count);
    }
    Gfx_Result SetVectorArray(const char *name, const Gfx_Vector4 *values, uint32_t count)
    {
        return SetVectorArray(GetParameterByName(name), values, count);
    }
    Gfx_Result SetTexture(const char *name, Gfx_Base_Texture *texture)
    {
        return SetTexture(GetParameterByName(name), texture);
    }
    Gfx_Result GetFloat(const char *name, float *value) { return GetFloat(GetParameterByName(name), value); }
    Gfx_Result GetInt(const char *name, int32_t *value) { return GetInt(GetParameterByName(name), value); }
    Gfx_Result GetVector(const char *name, Gfx_Vector4 *value) { return GetVector(GetParameterByName(name), value); }
    Gfx_Result GetMatrix(const char *name, Gfx_Matrix *value) { return GetMatrix(GetParameterByName(name), value); }
    Gfx_Result GetTexture(const char *name, Gfx_Base_Texture **texture)
    {
        return GetTexture(GetParameterByName(name), texture);
    }
};

// Reads an effect file, makes its shaders on the device and finds the
// device constants its passes set (GetShaderConstantByName), so, like
// every call that sets constants, on the thread that draws. flags: 0.
// INVALID_DATA for a file that breaks the format, with the line and reason
// in errors (when not null).
Gfx_Result Create_Effect(Gfx_Device *device, const void *data, uint32_t size, uint32_t flags, Gfx_Effect **effect,
                         std::string *errors);
