// gfx_local.h -- shared by the files of the graphics layer only
#pragma once

#include <string>

#include "platform/gfx/gfx_backend.h"

// Names of objects in the call log: "texture#3", "texture#3/1" (level 1),
// "cube#4/2/0" (face 2, level 0), "surface#5", "backbuffer", "autodepth",
// "vb#6", "ib#7", "vs#8", "ps#9", "null".
std::string Gfx_Surface_Log_Name(const Gfx_Core_Surface *surface);
std::string Gfx_Texture_Log_Name(Gfx_Base_Texture *texture);
const char *Gfx_Transform_Log_Name(uint32_t state, char *buffer, size_t size);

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
