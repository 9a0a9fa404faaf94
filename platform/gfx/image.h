// image.h -- textures and surfaces from image files in memory (PNG, JPEG, BMP), and image files from pixels
#pragma once

// The picture helpers of the graphics layer, shaped like the calls the game
// makes: a texture made from the bytes of an image file (sized, keyed,
// converted and mip-mapped in one call), a surface loaded from such bytes,
// and a texture made to fit what the device accepts. Decoding uses the
// image library inside platform/; nothing of it shows here.
//
// Pixels move through 32-bit ARGB words (alpha in the top byte), rows top
// first. Order of work when a picture is loaded:
//   1. decode the file (any size up to GFX_IMAGE_MAX_SIDE on each side);
//   2. colour key: texels equal to the key (all 32 bits, alpha included)
//      become transparent black 0x00000000;
//   3. scale to the destination size with the filter;
//   4. convert to the destination format, dithering to 16-bit formats when
//      the filter carries GFX_FILTER_DITHER;
//   5. build the lower mip levels from the level above with the mip filter.

#include <cstdint>
#include <vector>

#include "platform/gfx/device.h"

// "Take it from the image" for sizes and levels, the default for filters.
inline constexpr uint32_t GFX_DEFAULT = 0xFFFFFFFFu;

// Largest picture side decoded; larger files are refused as invalid data.
inline constexpr int GFX_IMAGE_MAX_SIDE = 8192;

// Filters: one of the first five, optionally with DITHER.
//   NONE      no scaling: the picture is copied to the top-left corner and
//             the rest of the destination is transparent black
//   POINT     nearest texel
//   LINEAR    bilinear when growing, the average of the covered texels when shrinking
//   TRIANGLE, BOX   the same as LINEAR here
// Mip levels: NONE and POINT take one texel of each 2 x 2 block, the others
// average the block. GFX_DEFAULT is TRIANGLE | DITHER for pictures and BOX
// for mip levels.
enum Gfx_Filter : uint32_t {
    GFX_FILTER_NONE = 1,
    GFX_FILTER_POINT = 2,
    GFX_FILTER_LINEAR = 3,
    GFX_FILTER_TRIANGLE = 4,
    GFX_FILTER_BOX = 5,
    GFX_FILTER_KIND_MASK = 0xFF,
    GFX_FILTER_DITHER = 0x80000,
};

enum Gfx_Image_File_Format : uint32_t {
    GFX_IFF_BMP = 0,
    GFX_IFF_JPG = 1,
    GFX_IFF_TGA = 2,
    GFX_IFF_PNG = 3,
};

struct Gfx_Image_Info {
    uint32_t Width;        // of the picture in the file
    uint32_t Height;
    uint32_t Depth;        // 1
    uint32_t MipLevels;    // 1
    Gfx_Format Format;     // A8R8G8B8 when the file has alpha, else X8R8G8B8
    Gfx_Resource_Type ResourceType;   // GFX_RTYPE_TEXTURE
    Gfx_Image_File_Format ImageFileFormat;
};

// Size and kind of an image file without decoding its pixels.
Gfx_Result Get_Image_Info_From_File_In_Memory(const void *data, uint32_t size, Gfx_Image_Info *info);

// A texture from the bytes of an image file.
// - width, height: GFX_DEFAULT (or 0) takes the picture's side rounded up to
//   a power of two, the picture stretched to it; a given side is used as it
//   is, rounded up to a power of two only when the device demands it. Sides
//   beyond the device's limit are cut down to it.
// - mip_levels: 0 or GFX_DEFAULT for the full chain; RENDERTARGET usage
//   makes one level in any case.
// - format: GFX_FMT_UNKNOWN takes the image's format (Gfx_Image_Info).
// - filter, mip_filter: Gfx_Filter values or GFX_DEFAULT.
// - color_key: 0 for none.
// - info: the file's picture (may be null).
// INVALID_DATA for bytes that are no readable image; the device's result
// when it cannot make the texture (*texture stays null on any failure).
Gfx_Result Create_Texture_From_File_In_Memory_Ex(Gfx_Device *device, const void *data, uint32_t size, uint32_t width,
                                                 uint32_t height, uint32_t mip_levels, uint32_t usage,
                                                 Gfx_Format format, Gfx_Pool pool, uint32_t filter,
                                                 uint32_t mip_filter, uint32_t color_key, Gfx_Image_Info *info,
                                                 Gfx_Texture **texture);

// Loads a picture into a rectangle of a surface (null: all of it), scaled
// with the filter from a rectangle of the picture (null: all of it).
Gfx_Result Load_Surface_From_File_In_Memory(Gfx_Surface *dest, const Gfx_Rect *dest_rect, const void *data,
                                            uint32_t size, const Gfx_Rect *src_rect, uint32_t filter,
                                            uint32_t color_key, Gfx_Image_Info *info);

// A texture of at least the asked size that the device accepts: sides
// rounded up to powers of two when the device demands it, cut to its
// limit; levels 0 is the full chain.
Gfx_Result Create_Fitted_Texture(Gfx_Device *device, uint32_t width, uint32_t height, uint32_t levels,
                                 uint32_t usage, Gfx_Format format, Gfx_Pool pool, Gfx_Texture **texture);

// Image files from pixels (tools, tests, screenshots).
// Encode_Image_File writes PNG, BMP or JPEG (quality 90; alpha dropped for
// BMP and JPEG); 1 on success.
int Encode_Image_File(Gfx_Image_File_Format format, const uint32_t *argb, int width, int height,
                      std::vector<uint8_t> &out);
