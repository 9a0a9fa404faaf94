// gfx_types.h -- result codes, formats, states and records of the graphics device
#pragma once

// The numbers follow the documented numbering of the device interface the
// game was written against, so that tables indexed by a state number (the
// render-state caches) and values stored in data keep their meaning.

#include <cstdint>

#include "platform/gfx/gfx_math.h"
#include "platform/handles.h"

// ---------------------------------------------------------------------------
// Result codes: 0 is success, failures are negative.

using Gfx_Result = int32_t;

inline constexpr Gfx_Result GFX_OK = 0;
inline constexpr Gfx_Result GFX_ERR_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr Gfx_Result GFX_ERR_INVALID_ARG = static_cast<int32_t>(0x80070057u);
inline constexpr Gfx_Result GFX_ERR_OUT_OF_MEMORY = static_cast<int32_t>(0x8007000Eu);
inline constexpr Gfx_Result GFX_ERR_OUT_OF_VIDEO_MEMORY = static_cast<int32_t>(0x8876017Cu);
inline constexpr Gfx_Result GFX_ERR_NOT_FOUND = static_cast<int32_t>(0x88760866u);
inline constexpr Gfx_Result GFX_ERR_DEVICE_LOST = static_cast<int32_t>(0x88760868u);
inline constexpr Gfx_Result GFX_ERR_DEVICE_NOT_RESET = static_cast<int32_t>(0x88760869u);
inline constexpr Gfx_Result GFX_ERR_NOT_AVAILABLE = static_cast<int32_t>(0x8876086Au);
inline constexpr Gfx_Result GFX_ERR_INVALID_CALL = static_cast<int32_t>(0x8876086Cu);
// Bytes handed to a loader (image, mesh, effect file) that it cannot read.
inline constexpr Gfx_Result GFX_ERR_INVALID_DATA = static_cast<int32_t>(0x88760B59u);

constexpr bool Gfx_Failed(Gfx_Result r) { return r < 0; }
constexpr bool Gfx_Succeeded(Gfx_Result r) { return r >= 0; }

// The version Create_Direct3D expects (any other version gives no object).
inline constexpr uint32_t GFX_SDK_VERSION = 32;

// ---------------------------------------------------------------------------
// Formats, pools, usages, locks

enum Gfx_Format : uint32_t {
    GFX_FMT_UNKNOWN = 0,
    GFX_FMT_A8R8G8B8 = 21,
    GFX_FMT_X8R8G8B8 = 22,
    GFX_FMT_R5G6B5 = 23,
    GFX_FMT_X1R5G5B5 = 24,
    GFX_FMT_A1R5G5B5 = 25,
    GFX_FMT_A4R4G4B4 = 26,
    GFX_FMT_A8 = 28,
    GFX_FMT_D32 = 71,
    GFX_FMT_D15S1 = 73,
    GFX_FMT_D24S8 = 75,
    GFX_FMT_D24X8 = 77,
    GFX_FMT_D16 = 80,
    GFX_FMT_INDEX16 = 101,
    GFX_FMT_INDEX32 = 102,
    GFX_FMT_R32F = 114,
    // Block-compressed formats are named so that checks can refuse them:
    // no backend of this layer creates them.
    GFX_FMT_DXT1 = 0x31545844,   // "DXT1"
    GFX_FMT_DXT5 = 0x35545844,   // "DXT5"
};

enum Gfx_Pool : uint32_t {
    GFX_POOL_DEFAULT = 0,    // device-bound: must be released before Reset
    GFX_POOL_MANAGED = 1,    // survives Reset
    GFX_POOL_SYSTEMMEM = 2,  // CPU only, never drawn from
};

enum Gfx_Usage : uint32_t {
    GFX_USAGE_RENDERTARGET = 0x1,
    GFX_USAGE_DEPTHSTENCIL = 0x2,
    GFX_USAGE_WRITEONLY = 0x8,
    GFX_USAGE_DYNAMIC = 0x200,
};

enum Gfx_Lock_Flags : uint32_t {
    GFX_LOCK_DISCARD = 0x2000,
    GFX_LOCK_NOOVERWRITE = 0x1000,
    GFX_LOCK_READONLY = 0x10,
};

enum Gfx_Resource_Type : uint32_t {
    GFX_RTYPE_SURFACE = 1,
    GFX_RTYPE_TEXTURE = 3,
    GFX_RTYPE_CUBETEXTURE = 5,
    GFX_RTYPE_VERTEXBUFFER = 6,
    GFX_RTYPE_INDEXBUFFER = 7,
};

enum Gfx_Cubemap_Face : uint32_t {
    GFX_CUBEMAP_FACE_POSITIVE_X = 0,
    GFX_CUBEMAP_FACE_NEGATIVE_X = 1,
    GFX_CUBEMAP_FACE_POSITIVE_Y = 2,
    GFX_CUBEMAP_FACE_NEGATIVE_Y = 3,
    GFX_CUBEMAP_FACE_POSITIVE_Z = 4,
    GFX_CUBEMAP_FACE_NEGATIVE_Z = 5,
};
inline constexpr int GFX_CUBEMAP_FACE_COUNT = 6;

enum Gfx_Multisample_Type : uint32_t {
    GFX_MULTISAMPLE_NONE = 0,
    GFX_MULTISAMPLE_2_SAMPLES = 2,
    GFX_MULTISAMPLE_4_SAMPLES = 4,
    GFX_MULTISAMPLE_8_SAMPLES = 8,
    GFX_MULTISAMPLE_16_SAMPLES = 16,
};

enum Gfx_Texture_Filter : uint32_t {
    GFX_TEXF_NONE = 0,
    GFX_TEXF_POINT = 1,
    GFX_TEXF_LINEAR = 2,
    GFX_TEXF_ANISOTROPIC = 3,
};

// Bytes per texel or index (0 for block-compressed and unknown formats).
int Gfx_Format_Bytes(Gfx_Format format);
int Gfx_Format_Is_Depth(Gfx_Format format);
int Gfx_Format_Stencil_Bits(Gfx_Format format);
const char *Gfx_Format_Name(Gfx_Format format);   // "A8R8G8B8", or "UNKNOWN"

// Convert one texel between a colour format and a 32-bit ARGB word. Formats
// without alpha read as opaque; A8 reads as white with its alpha; R32F holds
// the red channel as 0..1. Both return 0 for depth and compressed formats.
int Gfx_Pack_Argb(Gfx_Format format, uint32_t argb, void *texel);
int Gfx_Unpack_Argb(Gfx_Format format, const void *texel, uint32_t *argb);

// ---------------------------------------------------------------------------
// Flexible vertex formats

enum Gfx_Fvf : uint32_t {
    GFX_FVF_XYZ = 0x002,
    GFX_FVF_XYZRHW = 0x004,      // pre-transformed: x, y in back-buffer pixels, z depth, 1/w
    GFX_FVF_XYZB1 = 0x006,
    GFX_FVF_XYZB2 = 0x008,
    GFX_FVF_XYZB3 = 0x00A,
    GFX_FVF_XYZB4 = 0x00C,
    GFX_FVF_XYZB5 = 0x00E,
    GFX_FVF_XYZW = 0x4002,
    GFX_FVF_POSITION_MASK = 0x400E,
    GFX_FVF_NORMAL = 0x010,
    GFX_FVF_PSIZE = 0x020,
    GFX_FVF_DIFFUSE = 0x040,
    GFX_FVF_SPECULAR = 0x080,
    GFX_FVF_TEXCOUNT_MASK = 0xF00,
    GFX_FVF_TEXCOUNT_SHIFT = 8,
    GFX_FVF_TEX0 = 0x000,
    GFX_FVF_TEX1 = 0x100,
    GFX_FVF_TEX2 = 0x200,
    GFX_FVF_TEX3 = 0x300,
    GFX_FVF_TEX4 = 0x400,
    GFX_FVF_TEX5 = 0x500,
    GFX_FVF_TEX6 = 0x600,
    GFX_FVF_TEX7 = 0x700,
    GFX_FVF_TEX8 = 0x800,
    GFX_FVF_LASTBETA_UBYTE4 = 0x1000,     // the last blend value is 4 bone-index bytes
    GFX_FVF_LASTBETA_D3DCOLOR = 0x8000,   // the same, stored as a colour word
};

// Component count of texture-coordinate set i: two unless one of these is added.
constexpr uint32_t Gfx_Fvf_Texcoord_Size1(int i) { return 3u << (i * 2 + 16); }
constexpr uint32_t Gfx_Fvf_Texcoord_Size3(int i) { return 1u << (i * 2 + 16); }
constexpr uint32_t Gfx_Fvf_Texcoord_Size4(int i) { return 2u << (i * 2 + 16); }

inline constexpr int GFX_MAX_TEXCOORD_SETS = 8;

// Where each element sits in one vertex; offsets in bytes, -1 = absent.
struct Gfx_Vertex_Layout {
    int valid;              // 0: the code is not a usable format (everything else 0/-1)
    int stride;             // bytes per vertex
    int position;           // offset of x, y, z (always 0 when valid)
    int position_floats;    // 3 (XYZ...), 4 (XYZRHW, XYZW)
    int pretransformed;     // 1 for XYZRHW
    int blend_weights;      // offset of the blend weights
    int blend_weight_count; // floats of blend weight (0-5)
    int blend_indices;      // offset of the 4 packed bone-index bytes (low byte = first index)
    int blend_indices_color;// 1 when the indices are stored as a colour word
    int normal;
    int point_size;
    int diffuse;            // 32-bit ARGB
    int specular;           // 32-bit ARGB
    int texcoord_count;
    int texcoord[GFX_MAX_TEXCOORD_SETS];        // offsets
    int texcoord_floats[GFX_MAX_TEXCOORD_SETS]; // 1-4
};

// Decodes a vertex-format code. The game's skinned format 0x811A (XYZB3 |
// LASTBETA_D3DCOLOR | NORMAL | TEX1) gives: position 0, two weights at 12,
// bone indices at 20, normal at 24, texture coordinates at 36, stride 44.
Gfx_Vertex_Layout Decode_Fvf(uint32_t fvf);
// Bytes per vertex of a code (0 when it is not valid).
int Get_Fvf_Stride(uint32_t fvf);

// ---------------------------------------------------------------------------
// Primitives and clears

enum Gfx_Primitive_Type : uint32_t {
    GFX_PT_POINTLIST = 1,
    GFX_PT_LINELIST = 2,
    GFX_PT_LINESTRIP = 3,
    GFX_PT_TRIANGLELIST = 4,
    GFX_PT_TRIANGLESTRIP = 5,
    GFX_PT_TRIANGLEFAN = 6,
};
inline constexpr int GFX_PRIMITIVE_TYPE_COUNT = 7;   // indexable by the type number

// Vertices (or indices) that prim_count primitives of a type use; 0 for an
// unknown type or a count that does not fit in 32 bits.
uint32_t Gfx_Primitive_Vertex_Count(Gfx_Primitive_Type type, uint32_t prim_count);
const char *Gfx_Primitive_Name(Gfx_Primitive_Type type);

enum Gfx_Clear_Flags : uint32_t {
    GFX_CLEAR_TARGET = 0x1,
    GFX_CLEAR_ZBUFFER = 0x2,
    GFX_CLEAR_STENCIL = 0x4,
};

struct Gfx_Rect {
    int32_t left, top, right, bottom;
};

// ---------------------------------------------------------------------------
// Render states (index = state number, 0-209)

enum Gfx_Render_State : uint32_t {
    GFX_RS_ZENABLE = 7,
    GFX_RS_FILLMODE = 8,
    GFX_RS_SHADEMODE = 9,
    GFX_RS_ZWRITEENABLE = 14,
    GFX_RS_ALPHATESTENABLE = 15,
    GFX_RS_LASTPIXEL = 16,
    GFX_RS_SRCBLEND = 19,
    GFX_RS_DESTBLEND = 20,
    GFX_RS_CULLMODE = 22,
    GFX_RS_ZFUNC = 23,
    GFX_RS_ALPHAREF = 24,
    GFX_RS_ALPHAFUNC = 25,
    GFX_RS_DITHERENABLE = 26,
    GFX_RS_ALPHABLENDENABLE = 27,
    GFX_RS_FOGENABLE = 28,
    GFX_RS_SPECULARENABLE = 29,
    GFX_RS_FOGCOLOR = 34,
    GFX_RS_FOGTABLEMODE = 35,
    GFX_RS_FOGSTART = 36,          // float bits
    GFX_RS_FOGEND = 37,            // float bits
    GFX_RS_FOGDENSITY = 38,        // float bits
    GFX_RS_RANGEFOGENABLE = 48,
    GFX_RS_STENCILENABLE = 52,
    GFX_RS_STENCILFAIL = 53,
    GFX_RS_STENCILZFAIL = 54,
    GFX_RS_STENCILPASS = 55,
    GFX_RS_STENCILFUNC = 56,
    GFX_RS_STENCILREF = 57,
    GFX_RS_STENCILMASK = 58,
    GFX_RS_STENCILWRITEMASK = 59,
    GFX_RS_TEXTUREFACTOR = 60,
    GFX_RS_WRAP0 = 128,            // WRAP0..WRAP7 are 128..135
    GFX_RS_CLIPPING = 136,
    GFX_RS_LIGHTING = 137,
    GFX_RS_AMBIENT = 139,
    GFX_RS_FOGVERTEXMODE = 140,
    GFX_RS_COLORVERTEX = 141,
    GFX_RS_LOCALVIEWER = 142,
    GFX_RS_NORMALIZENORMALS = 143,
    GFX_RS_DIFFUSEMATERIALSOURCE = 145,
    GFX_RS_SPECULARMATERIALSOURCE = 146,
    GFX_RS_AMBIENTMATERIALSOURCE = 147,
    GFX_RS_EMISSIVEMATERIALSOURCE = 148,
    GFX_RS_VERTEXBLEND = 151,
    GFX_RS_CLIPPLANEENABLE = 152,
    GFX_RS_POINTSIZE = 154,        // float bits
    GFX_RS_POINTSIZE_MIN = 155,    // float bits
    GFX_RS_POINTSPRITEENABLE = 156,
    GFX_RS_POINTSCALEENABLE = 157,
    GFX_RS_POINTSCALE_A = 158,     // float bits
    GFX_RS_POINTSCALE_B = 159,     // float bits
    GFX_RS_POINTSCALE_C = 160,     // float bits
    GFX_RS_MULTISAMPLEANTIALIAS = 161,
    GFX_RS_MULTISAMPLEMASK = 162,
    GFX_RS_PATCHEDGESTYLE = 163,
    GFX_RS_DEBUGMONITORTOKEN = 165,
    GFX_RS_POINTSIZE_MAX = 166,    // float bits
    GFX_RS_INDEXEDVERTEXBLENDENABLE = 167,
    GFX_RS_COLORWRITEENABLE = 168,
    GFX_RS_TWEENFACTOR = 170,      // float bits
    GFX_RS_BLENDOP = 171,
    GFX_RS_POSITIONDEGREE = 172,
    GFX_RS_NORMALDEGREE = 173,
    GFX_RS_SCISSORTESTENABLE = 174,
    GFX_RS_SLOPESCALEDEPTHBIAS = 175,   // float bits
    GFX_RS_ANTIALIASEDLINEENABLE = 176,
    GFX_RS_MINTESSELLATIONLEVEL = 178,  // float bits
    GFX_RS_MAXTESSELLATIONLEVEL = 179,  // float bits
    GFX_RS_ADAPTIVETESS_X = 180,        // float bits (X, Y, Z, W are 180..183)
    GFX_RS_ADAPTIVETESS_Y = 181,
    GFX_RS_ADAPTIVETESS_Z = 182,
    GFX_RS_ADAPTIVETESS_W = 183,
    GFX_RS_ENABLEADAPTIVETESSELLATION = 184,
    GFX_RS_TWOSIDEDSTENCILMODE = 185,
    GFX_RS_CCW_STENCILFAIL = 186,
    GFX_RS_CCW_STENCILZFAIL = 187,
    GFX_RS_CCW_STENCILPASS = 188,
    GFX_RS_CCW_STENCILFUNC = 189,
    GFX_RS_COLORWRITEENABLE1 = 190,
    GFX_RS_COLORWRITEENABLE2 = 191,
    GFX_RS_COLORWRITEENABLE3 = 192,
    GFX_RS_BLENDFACTOR = 193,
    GFX_RS_SRGBWRITEENABLE = 194,
    GFX_RS_DEPTHBIAS = 195,        // float bits
    GFX_RS_WRAP8 = 198,            // WRAP8..WRAP15 are 198..205
    GFX_RS_SEPARATEALPHABLENDENABLE = 206,
    GFX_RS_SRCBLENDALPHA = 207,
    GFX_RS_DESTBLENDALPHA = 208,
    GFX_RS_BLENDOPALPHA = 209,
};
inline constexpr int GFX_RENDER_STATE_COUNT = 210;

// Values of render states.
enum : uint32_t { GFX_FALSE = 0, GFX_TRUE = 1 };
enum Gfx_Zbuffer_Type : uint32_t { GFX_ZB_FALSE = 0, GFX_ZB_TRUE = 1, GFX_ZB_USEW = 2 };
enum Gfx_Fill_Mode : uint32_t { GFX_FILL_POINT = 1, GFX_FILL_WIREFRAME = 2, GFX_FILL_SOLID = 3 };
enum Gfx_Shade_Mode : uint32_t { GFX_SHADE_FLAT = 1, GFX_SHADE_GOURAUD = 2 };
enum Gfx_Blend : uint32_t {
    GFX_BLEND_ZERO = 1,
    GFX_BLEND_ONE = 2,
    GFX_BLEND_SRCCOLOR = 3,
    GFX_BLEND_INVSRCCOLOR = 4,
    GFX_BLEND_SRCALPHA = 5,
    GFX_BLEND_INVSRCALPHA = 6,
    GFX_BLEND_DESTALPHA = 7,
    GFX_BLEND_INVDESTALPHA = 8,
    GFX_BLEND_DESTCOLOR = 9,
    GFX_BLEND_INVDESTCOLOR = 10,
    GFX_BLEND_SRCALPHASAT = 11,
    GFX_BLEND_BLENDFACTOR = 14,
    GFX_BLEND_INVBLENDFACTOR = 15,
};
enum Gfx_Blend_Op : uint32_t {
    GFX_BLENDOP_ADD = 1,
    GFX_BLENDOP_SUBTRACT = 2,
    GFX_BLENDOP_REVSUBTRACT = 3,
    GFX_BLENDOP_MIN = 4,
    GFX_BLENDOP_MAX = 5,
};
enum Gfx_Cull : uint32_t { GFX_CULL_NONE = 1, GFX_CULL_CW = 2, GFX_CULL_CCW = 3 };
enum Gfx_Cmp_Func : uint32_t {
    GFX_CMP_NEVER = 1,
    GFX_CMP_LESS = 2,
    GFX_CMP_EQUAL = 3,
    GFX_CMP_LESSEQUAL = 4,
    GFX_CMP_GREATER = 5,
    GFX_CMP_NOTEQUAL = 6,
    GFX_CMP_GREATEREQUAL = 7,
    GFX_CMP_ALWAYS = 8,
};
enum Gfx_Stencil_Op : uint32_t {
    GFX_STENCILOP_KEEP = 1,
    GFX_STENCILOP_ZERO = 2,
    GFX_STENCILOP_REPLACE = 3,
    GFX_STENCILOP_INCRSAT = 4,
    GFX_STENCILOP_DECRSAT = 5,
    GFX_STENCILOP_INVERT = 6,
    GFX_STENCILOP_INCR = 7,
    GFX_STENCILOP_DECR = 8,
};
enum Gfx_Fog_Mode : uint32_t { GFX_FOG_NONE = 0, GFX_FOG_EXP = 1, GFX_FOG_EXP2 = 2, GFX_FOG_LINEAR = 3 };
enum Gfx_Material_Source : uint32_t { GFX_MCS_MATERIAL = 0, GFX_MCS_COLOR1 = 1, GFX_MCS_COLOR2 = 2 };
enum Gfx_Vertex_Blend : uint32_t {
    GFX_VBF_DISABLE = 0,
    GFX_VBF_1WEIGHTS = 1,
    GFX_VBF_2WEIGHTS = 2,
    GFX_VBF_3WEIGHTS = 3,
    GFX_VBF_TWEENING = 255,
    GFX_VBF_0WEIGHTS = 256,
};

// Float-valued states travel as the float's bits.
uint32_t Gfx_Float_Bits(float f);
float Gfx_Bits_Float(uint32_t bits);

// ---------------------------------------------------------------------------
// Sampler states (types 1-13) and texture-stage states (types 1-32)

inline constexpr int GFX_MAX_SAMPLERS = 16;        // texture / sampler slots 0-15
inline constexpr int GFX_MAX_TEXTURE_STAGES = 8;   // fixed-function blending stages 0-7

enum Gfx_Sampler_State : uint32_t {
    GFX_SAMP_ADDRESSU = 1,
    GFX_SAMP_ADDRESSV = 2,
    GFX_SAMP_ADDRESSW = 3,
    GFX_SAMP_BORDERCOLOR = 4,
    GFX_SAMP_MAGFILTER = 5,
    GFX_SAMP_MINFILTER = 6,
    GFX_SAMP_MIPFILTER = 7,
    GFX_SAMP_MIPMAPLODBIAS = 8,
    GFX_SAMP_MAXMIPLEVEL = 9,
    GFX_SAMP_MAXANISOTROPY = 10,
    GFX_SAMP_SRGBTEXTURE = 11,
    GFX_SAMP_ELEMENTINDEX = 12,
    GFX_SAMP_DMAPOFFSET = 13,
};
inline constexpr int GFX_SAMPLER_STATE_COUNT = 14;   // indexable by the type number

enum Gfx_Texture_Address : uint32_t {
    GFX_TADDRESS_WRAP = 1,
    GFX_TADDRESS_MIRROR = 2,
    GFX_TADDRESS_CLAMP = 3,
    GFX_TADDRESS_BORDER = 4,
    GFX_TADDRESS_MIRRORONCE = 5,
};

enum Gfx_Texture_Stage_State : uint32_t {
    GFX_TSS_COLOROP = 1,
    GFX_TSS_COLORARG1 = 2,
    GFX_TSS_COLORARG2 = 3,
    GFX_TSS_ALPHAOP = 4,
    GFX_TSS_ALPHAARG1 = 5,
    GFX_TSS_ALPHAARG2 = 6,
    GFX_TSS_BUMPENVMAT00 = 7,
    GFX_TSS_BUMPENVMAT01 = 8,
    GFX_TSS_BUMPENVMAT10 = 9,
    GFX_TSS_BUMPENVMAT11 = 10,
    GFX_TSS_TEXCOORDINDEX = 11,
    GFX_TSS_BUMPENVLSCALE = 22,
    GFX_TSS_BUMPENVLOFFSET = 23,
    GFX_TSS_TEXTURETRANSFORMFLAGS = 24,
    GFX_TSS_COLORARG0 = 26,
    GFX_TSS_ALPHAARG0 = 27,
    GFX_TSS_RESULTARG = 28,
    GFX_TSS_CONSTANT = 32,
};
inline constexpr int GFX_STAGE_STATE_COUNT = 33;   // indexable by the type number

enum Gfx_Texture_Op : uint32_t {
    GFX_TOP_DISABLE = 1,
    GFX_TOP_SELECTARG1 = 2,
    GFX_TOP_SELECTARG2 = 3,
    GFX_TOP_MODULATE = 4,
    GFX_TOP_MODULATE2X = 5,
    GFX_TOP_MODULATE4X = 6,
    GFX_TOP_ADD = 7,
    GFX_TOP_ADDSIGNED = 8,
    GFX_TOP_ADDSIGNED2X = 9,
    GFX_TOP_SUBTRACT = 10,
    GFX_TOP_ADDSMOOTH = 11,
    GFX_TOP_BLENDDIFFUSEALPHA = 12,
    GFX_TOP_BLENDTEXTUREALPHA = 13,
    GFX_TOP_BLENDFACTORALPHA = 14,
    GFX_TOP_BLENDCURRENTALPHA = 16,
    GFX_TOP_DOTPRODUCT3 = 24,
    GFX_TOP_MULTIPLYADD = 25,
    GFX_TOP_LERP = 26,
};

// Texture arguments, with two modifier bits.
enum Gfx_Texture_Arg : uint32_t {
    GFX_TA_DIFFUSE = 0,
    GFX_TA_CURRENT = 1,   // the previous stage's result; the diffuse colour at stage 0
    GFX_TA_TEXTURE = 2,
    GFX_TA_TFACTOR = 3,
    GFX_TA_SPECULAR = 4,
    GFX_TA_TEMP = 5,
    GFX_TA_CONSTANT = 6,
    GFX_TA_SELECTMASK = 0xF,
    GFX_TA_COMPLEMENT = 0x10,
    GFX_TA_ALPHAREPLICATE = 0x20,
};

// TEXCOORDINDEX: the set number in the low bits, plus a generation mode.
enum Gfx_Texcoord_Index : uint32_t {
    GFX_TSS_TCI_PASSTHRU = 0x00000,
    GFX_TSS_TCI_CAMERASPACENORMAL = 0x10000,
    GFX_TSS_TCI_CAMERASPACEPOSITION = 0x20000,
    GFX_TSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
    GFX_TSS_TCI_SPHEREMAP = 0x40000,
};

enum Gfx_Texture_Transform_Flags : uint32_t {
    GFX_TTFF_DISABLE = 0,
    GFX_TTFF_COUNT1 = 1,
    GFX_TTFF_COUNT2 = 2,
    GFX_TTFF_COUNT3 = 3,
    GFX_TTFF_COUNT4 = 4,
    GFX_TTFF_PROJECTED = 256,
};

// ---------------------------------------------------------------------------
// Transforms

enum Gfx_Transform_State : uint32_t {
    GFX_TS_VIEW = 2,
    GFX_TS_PROJECTION = 3,
    GFX_TS_TEXTURE0 = 16,   // TEXTURE0..TEXTURE7 are 16..23
    GFX_TS_WORLD = 256,     // = GFX_TS_WORLDMATRIX(0)
};
inline constexpr int GFX_MAX_WORLD_MATRICES = 256;

constexpr Gfx_Transform_State GFX_TS_TEXTURE(int stage)
{
    return static_cast<Gfx_Transform_State>(GFX_TS_TEXTURE0 + stage);
}
// World matrix i of indexed vertex blending (state 256 + i).
constexpr Gfx_Transform_State GFX_TS_WORLDMATRIX(int index)
{
    return static_cast<Gfx_Transform_State>(GFX_TS_WORLD + index);
}

// ---------------------------------------------------------------------------
// Lights, materials, viewport

enum Gfx_Light_Type : uint32_t {
    GFX_LIGHT_POINT = 1,
    GFX_LIGHT_SPOT = 2,
    GFX_LIGHT_DIRECTIONAL = 3,
};

struct Gfx_Light {
    Gfx_Light_Type Type;
    Gfx_Color_Value Diffuse;
    Gfx_Color_Value Specular;
    Gfx_Color_Value Ambient;
    Gfx_Vector3 Position;
    Gfx_Vector3 Direction;   // need not be unit length
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

struct Gfx_Material {
    Gfx_Color_Value Diffuse;
    Gfx_Color_Value Ambient;
    Gfx_Color_Value Specular;
    Gfx_Color_Value Emissive;
    float Power;
};

struct Gfx_Viewport {
    uint32_t X, Y, Width, Height;   // pixels of the render target
    float MinZ, MaxZ;               // 0..1
};

// ---------------------------------------------------------------------------
// Adapter, device creation and presentation

enum Gfx_Device_Type : uint32_t {
    GFX_DEVTYPE_HAL = 1,   // the hardware device
    GFX_DEVTYPE_REF = 2,   // the reference rasteriser
};

enum Gfx_Create_Flags : uint32_t {
    GFX_CREATE_MULTITHREADED = 0x4,
    GFX_CREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
    GFX_CREATE_HARDWARE_VERTEXPROCESSING = 0x40,
    GFX_CREATE_MIXED_VERTEXPROCESSING = 0x80,
};

enum Gfx_Swap_Effect : uint32_t {
    GFX_SWAPEFFECT_DISCARD = 1,
    GFX_SWAPEFFECT_FLIP = 2,
    GFX_SWAPEFFECT_COPY = 3,
};

enum Gfx_Present_Interval : uint32_t {
    GFX_PRESENT_INTERVAL_DEFAULT = 0,
    GFX_PRESENT_INTERVAL_ONE = 1,
    GFX_PRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

enum Gfx_Present_Flags : uint32_t {
    GFX_PRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1,
    GFX_PRESENTFLAG_DISCARD_DEPTHSTENCIL = 0x2,
};

enum Gfx_Back_Buffer_Type : uint32_t { GFX_BACKBUFFER_TYPE_MONO = 0 };

struct Gfx_Present_Params {
    uint32_t BackBufferWidth;          // 0 when windowed: the window's client area
    uint32_t BackBufferHeight;
    Gfx_Format BackBufferFormat;       // UNKNOWN when windowed: the desktop format
    uint32_t BackBufferCount;          // 0 counts as 1
    Gfx_Multisample_Type MultiSampleType;
    uint32_t MultiSampleQuality;
    Gfx_Swap_Effect SwapEffect;
    Window_Handle hDeviceWindow;       // null: the focus window of the device
    int Windowed;
    int EnableAutoDepthStencil;
    Gfx_Format AutoDepthStencilFormat;
    uint32_t Flags;                    // Gfx_Present_Flags
    uint32_t FullScreen_RefreshRateInHz;   // 0 windowed, or the adapter's default
    uint32_t PresentationInterval;     // Gfx_Present_Interval
};

struct Gfx_Display_Mode {
    uint32_t Width, Height, RefreshRate;
    Gfx_Format Format;
};

struct Gfx_Device_Creation_Params {
    uint32_t AdapterOrdinal;
    Gfx_Device_Type DeviceType;
    Window_Handle hFocusWindow;
    uint32_t BehaviorFlags;   // Gfx_Create_Flags
};

// The figures the title screen shows (the old display-driver capabilities).
struct Gfx_Video_Memory {
    uint32_t total;   // bytes of video memory
    uint32_t free;
};

// Shader versions are compared as numbers: GFX_PS_VERSION(2, 0) > GFX_PS_VERSION(1, 1).
constexpr uint32_t GFX_VS_VERSION(uint32_t major, uint32_t minor) { return 0xFFFE0000u | (major << 8) | minor; }
constexpr uint32_t GFX_PS_VERSION(uint32_t major, uint32_t minor) { return 0xFFFF0000u | (major << 8) | minor; }

enum Gfx_Stencil_Caps : uint32_t {
    GFX_STENCILCAPS_KEEP = 0x1,
    GFX_STENCILCAPS_ZERO = 0x2,
    GFX_STENCILCAPS_REPLACE = 0x4,
    GFX_STENCILCAPS_INCRSAT = 0x8,
    GFX_STENCILCAPS_DECRSAT = 0x10,
    GFX_STENCILCAPS_INVERT = 0x20,
    GFX_STENCILCAPS_INCR = 0x40,
    GFX_STENCILCAPS_DECR = 0x80,
    GFX_STENCILCAPS_TWOSIDED = 0x100,
};

enum Gfx_Texture_Caps : uint32_t {
    GFX_PTEXTURECAPS_POW2 = 0x2,                  // sizes must be powers of two ...
    GFX_PTEXTURECAPS_NONPOW2CONDITIONAL = 0x100,  // ... except with this bit
    GFX_PTEXTURECAPS_CUBEMAP = 0x800,
};

struct Gfx_Caps {
    Gfx_Device_Type DeviceType;
    uint32_t AdapterOrdinal;
    uint32_t TextureCaps;            // Gfx_Texture_Caps
    uint32_t StencilCaps;            // Gfx_Stencil_Caps
    uint32_t MaxTextureWidth;
    uint32_t MaxTextureHeight;
    uint32_t MaxAnisotropy;
    uint32_t MaxTextureBlendStages;
    uint32_t MaxSimultaneousTextures;
    uint32_t MaxActiveLights;
    uint32_t MaxVertexBlendMatrices;
    uint32_t MaxVertexBlendMatrixIndex;
    float MaxPointSize;
    uint32_t MaxPrimitiveCount;
    uint32_t MaxVertexIndex;
    uint32_t MaxStreams;
    uint32_t MaxStreamStride;
    uint32_t VertexShaderVersion;    // GFX_VS_VERSION
    uint32_t MaxVertexShaderConst;
    uint32_t PixelShaderVersion;     // GFX_PS_VERSION
    uint32_t NumSimultaneousRTs;
};

// ---------------------------------------------------------------------------
// Descriptions of resources

struct Gfx_Surface_Desc {
    Gfx_Format Format;
    Gfx_Resource_Type Type;
    uint32_t Usage;
    Gfx_Pool Pool;
    Gfx_Multisample_Type MultiSampleType;
    uint32_t MultiSampleQuality;
    uint32_t Width;
    uint32_t Height;
};

struct Gfx_Locked_Rect {
    int32_t Pitch;   // bytes from one row to the next
    void *pBits;     // first byte of the locked rectangle
};

struct Gfx_Vertex_Buffer_Desc {
    Gfx_Format Format;       // always GFX_FMT_UNKNOWN (the layout is the FVF)
    Gfx_Resource_Type Type;
    uint32_t Usage;
    Gfx_Pool Pool;
    uint32_t Size;
    uint32_t FVF;
};

struct Gfx_Index_Buffer_Desc {
    Gfx_Format Format;       // INDEX16 or INDEX32
    Gfx_Resource_Type Type;
    uint32_t Usage;
    Gfx_Pool Pool;
    uint32_t Size;
};

// ---------------------------------------------------------------------------
// Default values and names of states (logs, tests and the backends).
//
// The defaults are the documented ones, which the drawing relies on without
// setting them: stage 0 COLOROP MODULATE of TEXTURE (ARG1) and CURRENT
// (ARG2), ALPHAOP SELECTARG1 of TEXTURE; every other stage DISABLE; CURRENT
// on stage 0 is the diffuse colour, and a vertex without a diffuse colour
// has 0xFFFFFFFF. ZENABLE starts TRUE when the device has an automatic depth
// buffer.
// A fixed-function stage whose colour operation reads TEXTURE with no
// texture bound to its sampler is left out, with every stage after it (so an
// untextured draw with the defaults gives the vertex or lit colour and its
// alpha); any other TEXTURE argument with nothing bound reads the diffuse
// colour. A shader's sampler with nothing bound reads opaque white (1, 1, 1,
// 1). Every backend keeps to these rules.

uint32_t Gfx_Default_Render_State(Gfx_Render_State state, int has_auto_depth);
uint32_t Gfx_Default_Sampler_State(Gfx_Sampler_State type);
uint32_t Gfx_Default_Stage_State(int stage, Gfx_Texture_Stage_State type);
// nullptr for numbers that name no state (the device refuses those).
const char *Gfx_Render_State_Name(uint32_t state);
const char *Gfx_Sampler_State_Name(uint32_t type);
const char *Gfx_Stage_State_Name(uint32_t type);
