// font.h -- fonts: FreeType glyphs cached in device textures and drawn through a sprite
#pragma once

// A font as the game uses it: created once from a description, it draws
// strings through a Gfx_Sprite batch, one textured rectangle per glyph.
//
// Text is UTF-8, the one encoding of text in memory; texts that come from
// Shift-JIS files or messages are converted where they are read
// (platform/text.h). A byte sequence that is not UTF-8 draws as '?'.
//
// The face. FaceName is looked up with fontconfig. The Japanese face names
// the game uses are families fontconfig does not know, so a name naming a
// Mincho face ("明朝", "Mincho") asks for a Japanese serif face and one
// naming a Gothic face ("ゴシック", "Gothic") for a Japanese sans face; any
// other name is asked for as it stands, preferring Japanese coverage when
// CharSet is GFX_SHIFTJIS_CHARSET. Weight 600 and above is bold: the bold
// face when fontconfig has one, else the regular outlines emboldened.
// Italic shears the outlines. Height is the cell height in pixels (one line
// of text); Width 0 keeps the face's proportions, another value sets the
// average character width in pixels. MipLevels, OutputPrecision, Quality
// and PitchAndFamily are kept in the description only: glyphs are always
// antialiased and their textures have one level.
//
// The cache. Glyphs are rendered the first time they are drawn and kept in
// texture pages of the device (managed pool, A8R8G8B8, white with the
// coverage in alpha, so the sprite's colour tints them). A font makes its
// pages as it needs them, up to FONT_PAGE_MAX; when they are all full the
// oldest page is emptied for the new glyphs (after the sprite has drawn
// what it queued). A frame of text that was drawn before costs a lookup
// and a queued rectangle per glyph.
//
// Objects are reference counted like every device object. The pages
// survive a device reset; OnLostDevice and OnResetDevice pass on to the
// font's own sprite (the one DrawText uses when it is given none).
// Every call belongs to the main thread.

#include <cstdint>

#include "platform/gfx/device.h"

inline constexpr uint8_t GFX_DEFAULT_CHARSET = 1;
inline constexpr uint8_t GFX_SHIFTJIS_CHARSET = 128;
inline constexpr uint32_t GFX_FW_NORMAL = 400;
inline constexpr uint32_t GFX_FW_BOLD = 700;
inline constexpr int GFX_FACE_NAME_SIZE = 32;   // bytes of FaceName, terminating zero included

struct Gfx_Font_Desc {
    int32_t Height;              // cell height in pixels
    uint32_t Width;              // average character width in pixels; 0: the face's own
    uint32_t Weight;             // 400 normal, 700 bold, 900 black
    uint32_t MipLevels;
    int32_t Italic;
    uint8_t CharSet;
    uint8_t OutputPrecision;
    uint8_t Quality;
    uint8_t PitchAndFamily;
    char FaceName[GFX_FACE_NAME_SIZE];   // UTF-8
};

// Metrics of the font as sized, in pixels.
struct Gfx_Text_Metrics {
    int32_t Height;        // cell height: the distance between lines
    int32_t Ascent;        // cell top to baseline
    int32_t Descent;       // baseline to cell bottom
    int32_t AveCharWidth;
    int32_t MaxCharWidth;
};

// DrawText format flags. Lines start at the rectangle's top left unless
// aligned otherwise.
enum Gfx_Text_Format : uint32_t {
    GFX_DT_TOP = 0x0,
    GFX_DT_LEFT = 0x0,
    GFX_DT_CENTER = 0x1,        // each line centred between left and right
    GFX_DT_RIGHT = 0x2,
    GFX_DT_VCENTER = 0x4,       // the block of lines centred between top and bottom
    GFX_DT_BOTTOM = 0x8,
    GFX_DT_SINGLELINE = 0x20,   // line breaks are not honoured
    GFX_DT_EXPANDTABS = 0x40,   // tab stops every 8 average character widths
    GFX_DT_NOCLIP = 0x100,      // without it glyphs are cut at the rectangle
    GFX_DT_CALCRECT = 0x400,    // draws nothing; sets right and bottom to the text's extent
};

// The pages a font keeps; when they are all full it empties the oldest.
inline constexpr int FONT_PAGE_MAX = 8;

class Gfx_Font : public Gfx_Unknown {
public:
    virtual Gfx_Result GetDevice(Gfx_Device **device) = 0;
    virtual Gfx_Result GetDesc(Gfx_Font_Desc *desc) = 0;
    virtual Gfx_Result GetTextMetrics(Gfx_Text_Metrics *metrics) = 0;
    // Draws count bytes of text (-1: up to its terminating zero) into rect,
    // in pixels of the sprite's space (its transform then places them),
    // tinted by the ARGB colour. With a sprite, the caller's batch must be
    // open (Begin) and the glyphs are drawn at its End; without one the
    // font's own sprite draws them at once with alpha blending. A line
    // break ("\n", "\r\n" or "\r") starts a new line one cell lower.
    // Returns the height of the text in pixels (0 for an empty text, or
    // when it could not be drawn); with VCENTER or BOTTOM, the distance
    // from rect's top to the bottom of the text.
    virtual int32_t DrawText(Gfx_Sprite *sprite, const char *text, int32_t count, Gfx_Rect *rect, uint32_t format,
                             uint32_t color) = 0;
    // Renders the glyphs of a text into the cache without drawing; call it
    // outside a sprite batch that draws this font (a full cache is emptied
    // without drawing that batch first).
    virtual Gfx_Result PreloadText(const char *text, int32_t count) = 0;
    // The face's glyph number of each character of the text, in order;
    // 0 where the face has no glyph for it (it would draw as a box).
    // Returns the number of characters, which may exceed max.
    virtual uint32_t GetGlyphIndices(const char *text, int32_t count, uint32_t *indices, uint32_t max) = 0;
    virtual Gfx_Result OnLostDevice() = 0;
    virtual Gfx_Result OnResetDevice() = 0;
};

// GFX_ERR_NOT_AVAILABLE when no face can be found or opened,
// INVALID_CALL for a missing device or a height below 1.
Gfx_Result Create_Font_Indirect(Gfx_Device *device, const Gfx_Font_Desc *desc, Gfx_Font **font);
