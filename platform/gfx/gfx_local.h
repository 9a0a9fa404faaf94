// gfx_local.h -- shared by the files of the graphics layer only
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/gfx_backend.h"

// Names of objects in the call log: "texture#3", "texture#3/1" (level 1),
// "cube#4/2/0" (face 2, level 0), "surface#5", "backbuffer", "autodepth",
// "vb#6", "ib#7", "vs#8", "ps#9", "null".
std::string Gfx_Surface_Log_Name(const Gfx_Core_Surface *surface);
std::string Gfx_Texture_Log_Name(Gfx_Base_Texture *texture);
const char *Gfx_Transform_Log_Name(uint32_t state, char *buffer, size_t size);

// Whether rect (null: all) lies inside a width x height surface and is not empty.
int Gfx_Check_Rect(const Gfx_Rect *rect, uint32_t width, uint32_t height);

// Points a binding at object, moving the device's reference from the old one.
template <class T>
void Gfx_Bind(T *&slot, T *object)
{
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}

// Whether the device takes only textures with power-of-two sides.
inline int Gfx_Caps_Pow2_Only(const Gfx_Caps &caps)
{
    return (caps.TextureCaps & GFX_PTEXTURECAPS_POW2) && !(caps.TextureCaps & GFX_PTEXTURECAPS_NONPOW2CONDITIONAL);
}

// ---------------------------------------------------------------------------
// Font faces (gfx_font_face.cpp): FreeType and fontconfig behind plain types

struct Gfx_Font_Desc;
struct Gfx_Font_Face;

// Face metrics at the size the description asked for, in pixels.
struct Gfx_Face_Metrics {
    int ascent, descent, height;   // the cell: ascent + descent = height
    int ave_char_width, max_char_width;
};

// One rendered glyph: coverage rows (pitch bytes apart) owned by the face
// and valid until its next render.
struct Gfx_Glyph_Image {
    int width, height;
    int left;      // from the pen to the image's left edge
    int top;       // from the baseline up to the image's top edge
    int advance;   // pen movement in whole pixels
    int pitch;
    const uint8_t *coverage;
};

// Null when no face can be found for the description or opened.
Gfx_Font_Face *Open_Font_Face(const Gfx_Font_Desc &desc);
void Close_Font_Face(Gfx_Font_Face *face);
void Get_Font_Face_Metrics(Gfx_Font_Face *face, Gfx_Face_Metrics *metrics);
uint32_t Get_Font_Face_Glyph(Gfx_Font_Face *face, uint32_t code_point);   // 0: no glyph
// Renders a glyph (0: the face's missing-glyph box); 0 when it cannot.
int Render_Font_Face_Glyph(Gfx_Font_Face *face, uint32_t glyph, Gfx_Glyph_Image *image);
// Which face file the description leads to ("" when none); for the logs and tests.
std::string Find_Font_Face_File(const Gfx_Font_Desc &desc);

// ---------------------------------------------------------------------------
// Pictures (image.h): decoding and encoding through the image library, and
// the pixel work between a decoded picture and a texture level.

struct Gfx_Image_Info;

// A picture as 32-bit ARGB words, rows top first. resize() leaves new
// pixels unset: every caller writes them all.
struct Gfx_Argb_Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t, Gfx_Pixel_Allocator<uint32_t>> pixels;
};

// 1 and the picture; 0 for bytes that are no readable PNG, JPEG or BMP, or
// whose header claims more than max_side (at most GFX_IMAGE_MAX_SIDE; 0 for
// that) on a side: such a file is refused before its pixels are decoded.
// info may be null.
int Gfx_Decode_Argb(const void *data, uint32_t size, Gfx_Argb_Image &image, Gfx_Image_Info *info, int max_side);
// How many files have been handed to the image library to decode.
int Gfx_Get_Decode_Count();
// The two loads of image.h after their decode, for a caller that has the
// picture already (one decode serving both). The picture is used up: it is
// keyed, scaled and halved in place.
Gfx_Result Gfx_Texture_From_Picture(Gfx_Device *device, Gfx_Argb_Image &picture, const Gfx_Image_Info &file_info,
                                    uint32_t width, uint32_t height, uint32_t mip_levels, uint32_t usage,
                                    Gfx_Format format, Gfx_Pool pool, uint32_t filter, uint32_t mip_filter,
                                    uint32_t color_key, Gfx_Texture **texture);
Gfx_Result Gfx_Surface_From_Picture(Gfx_Surface *dest, const Gfx_Rect *dest_rect, Gfx_Argb_Image &picture,
                                    const Gfx_Rect *src_rect, uint32_t filter, uint32_t color_key);
// The largest picture side a device takes as a texture (GFX_IMAGE_MAX_SIDE at most).
int Gfx_Picture_Side_Limit(Gfx_Device *device);
// Scales src to width x height with a Gfx_Filter kind.
void Gfx_Scale_Argb(const Gfx_Argb_Image &src, int width, int height, uint32_t filter, Gfx_Argb_Image &dst);
// Scales src to width x height straight into rows of words pitch bytes
// apart (a locked level whose texels are the words as they are). 0, and
// nothing written, for sizes and filters it does not take: the unfiltered
// copy, or a pitch that is not whole words of at least width.
int Gfx_Scale_Argb_Into(const Gfx_Argb_Image &src, int width, int height, uint32_t filter, void *bits, int32_t pitch);
// Scales the picture to width x height in place of itself: nothing is copied
// when it has that size already.
void Gfx_Fit_Argb(Gfx_Argb_Image &image, int width, int height, uint32_t filter);
// Makes the picture its next mip level (each side halved, at least 1) with a
// Gfx_Filter kind, in place.
void Gfx_Halve_Argb(Gfx_Argb_Image &image, uint32_t filter);
// The same from width x height words pitch bytes apart into rows of words
// out_pitch bytes apart (one locked level into the next).
void Gfx_Halve_Argb_Into(const void *bits, int32_t pitch, int width, int height, uint32_t filter, void *out,
                         int32_t out_pitch);
// Writes the picture into locked texels of a colour format; dither orders
// the rounding to formats with fewer than 8 bits a channel. 0 for formats
// that cannot be written.
int Gfx_Write_Texels(const Gfx_Argb_Image &image, Gfx_Format format, int dither, void *bits, int32_t pitch);

// The int view of a float parameter: truncated toward zero, held to the
// int32 range, 0 for NaN. The range is checked before the conversion.
inline int32_t Gfx_Float_To_Int(float f)
{
    if (!(f == f))
        return 0;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(f);
}

// ---------------------------------------------------------------------------
// Effects (effect.h): an effect file as read, before its shaders exist.

enum Gfx_Fx_Stage : int { GFX_FX_COMMON = 0, GFX_FX_VERTEX = 1, GFX_FX_FRAGMENT = 2 };

struct Gfx_Fx_Param_Def {
    std::string name;
    int type;                    // Gfx_Fx_Param_Type
    uint32_t elements;           // 0: one value
    std::vector<float> values;   // floats: 1, vector 4, matrix 16, times the elements of an array
    int32_t int_value;
};

struct Gfx_Fx_Sampler_Def {
    std::string name;
    int cube;
    uint32_t unit;               // device sampler
    int texture_param;           // parameter bound to the unit, -1 none
    int from_unit;               // device sampler whose texture of this kind is copied to unit, -1 none
    std::string bound_name;      // "fx_Bound_" + name: 1 when a texture is bound for it
};

struct Gfx_Fx_Code_Def {
    std::string name;            // empty for common code
    int stage;                   // Gfx_Fx_Stage
    std::string text;
    int first_line;              // line of the file where the text starts
};

struct Gfx_Fx_State_Def {
    uint32_t state;              // Gfx_Render_State
    uint32_t value;
};

struct Gfx_Fx_Pass_Def {
    int vertex_code;             // index into codes
    int fragment_code;
    std::vector<Gfx_Fx_State_Def> states;
    std::vector<int> params;     // parameters the pass's code names
    std::vector<int> samplers;   // samplers the pass's code names
    int uses_viewport;           // the code names fx_Viewport
};

struct Gfx_Fx_Technique_Def {
    std::string name;
    std::vector<Gfx_Fx_Pass_Def> passes;
};

struct Gfx_Fx_File {
    std::vector<Gfx_Fx_Param_Def> params;
    std::vector<Gfx_Fx_Sampler_Def> samplers;
    std::vector<Gfx_Fx_Code_Def> codes;
    std::vector<Gfx_Fx_Technique_Def> techniques;
};

// 1 and the file; 0 with "line N: reason" in errors (when not null).
int Gfx_Read_Effect_File(const char *text, size_t size, Gfx_Fx_File &file, std::string *errors);
// The complete GLSL source of a vertex or fragment code block.
std::string Gfx_Compose_Effect_Shader(const Gfx_Fx_File &file, int code);

// ---------------------------------------------------------------------------
// Meshes (mesh.h): the three corners of every face, whatever the index size.

// Sizes corners to the mesh's faces times 3 and reads them; 0 when the
// index buffer cannot be locked.
int Read_Mesh_Indices(Gfx_Mesh *mesh, std::vector<uint32_t> &corners);
// Writes corners into the index buffer; the lock's failure, else GFX_OK.
Gfx_Result Write_Mesh_Indices(Gfx_Mesh *mesh, const std::vector<uint32_t> &corners);
