// gfx_image_codec.cpp -- image files in and out: sizes read from the headers, pictures decoded by
// SDL_image (libpng, libjpeg-turbo and SDL's BMP reader underneath), files written by a small writer
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <climits>
#include <cstring>

// Only the writer: pictures are read through SDL_image.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace {

constexpr int JPEG_QUALITY = 90;
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint64_t PNG_CHUNK_OVERHEAD = 12;     // length, type and checksum around a chunk's data
constexpr uint32_t PNG_CHUNK_MAX = 0x7FFFFFFF;  // the format's own limit on a chunk's length
constexpr uint32_t BMP_FILE_HEADER = 14;
constexpr uint32_t BMP_CORE_HEADER = 12;   // the old 16-bit sizes
constexpr uint32_t BMP_INFO_HEADER = 40;
constexpr uint32_t BMP_ALPHA_MASK_END = 56;   // info headers from here on carry an alpha mask
constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3;

uint32_t Get_Be32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint32_t Get_Le32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
}

uint16_t Get_Le16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// What a picture file says about itself before its pixels.
struct Picture_Header {
    Gfx_Image_File_Format format;
    int64_t width;
    int64_t height;
    int alpha;   // the file carries transparency
};

/*
Read_Png_Header

Every chunk up to the end chunk must lie inside the file: the decoder
trusts a chunk's length and reads (and checksums) that much, so a 90-byte
file whose data chunk claims 2 GB would keep it busy for seconds.
*/
int Read_Png_Header(const uint8_t *b, uint32_t size, Picture_Header &h)
{
    // Signature, then IHDR: length, "IHDR", width, height, bit depth, colour type.
    if (size < 8 + 8 + 13 || std::memcmp(b, PNG_SIGNATURE, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return 0;
    h.format = GFX_IFF_PNG;
    h.width = Get_Be32(b + 16);
    h.height = Get_Be32(b + 20);
    const uint8_t colour_type = b[25];
    h.alpha = colour_type == 4 || colour_type == 6;
    // A transparency chunk before the pixel data makes a palette or a grey
    // or colour picture transparent too.
    int seen_data = 0;
    uint64_t at = 8;
    while (at < size) {
        if (at + PNG_CHUNK_OVERHEAD > size)
            return 0;
        const uint32_t length = Get_Be32(b + at);
        if (length > PNG_CHUNK_MAX || at + PNG_CHUNK_OVERHEAD + length > size)
            return 0;
        const uint8_t *type = b + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        seen_data |= std::memcmp(type, "IDAT", 4) == 0;
        if (!seen_data && std::memcmp(type, "tRNS", 4) == 0)
            h.alpha = 1;
        at += PNG_CHUNK_OVERHEAD + static_cast<uint64_t>(length);
    }
    return 1;
}

int Is_Jpeg_Frame_Marker(uint8_t m)
{
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

int Read_Jpeg_Header(const uint8_t *b, uint32_t size, Picture_Header &h)
{
    if (size < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return 0;
    uint64_t at = 2;
    while (at + 4 <= size) {
        if (b[at] != 0xFF)
            return 0;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {   // fill byte
            at++;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {   // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)   // end, or scan data before any frame
            return 0;
        const uint32_t length = static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
        if (length < 2)
            return 0;
        if (Is_Jpeg_Frame_Marker(marker)) {
            // Precision, height, width.
            if (length < 7 || at + 9 > size)
                return 0;
            h.format = GFX_IFF_JPG;
            h.height = static_cast<int64_t>(b[at + 5]) << 8 | b[at + 6];
            h.width = static_cast<int64_t>(b[at + 7]) << 8 | b[at + 8];
            h.alpha = 0;
            return 1;
        }
        at += 2 + static_cast<uint64_t>(length);
    }
    return 0;
}

int Read_Bmp_Header(const uint8_t *b, uint32_t size, Picture_Header &h)
{
    if (size < BMP_FILE_HEADER + 4 || b[0] != 'B' || b[1] != 'M')
        return 0;
    const uint32_t header = Get_Le32(b + BMP_FILE_HEADER);
    const uint8_t *info = b + BMP_FILE_HEADER;
    h.format = GFX_IFF_BMP;
    h.alpha = 0;
    if (header == BMP_CORE_HEADER) {
        if (size < BMP_FILE_HEADER + BMP_CORE_HEADER)
            return 0;
        h.width = Get_Le16(info + 4);
        h.height = Get_Le16(info + 6);
        return 1;
    }
    if (header < BMP_INFO_HEADER || size < BMP_FILE_HEADER + BMP_INFO_HEADER)
        return 0;
    h.width = static_cast<int32_t>(Get_Le32(info + 4));
    const int64_t height = static_cast<int32_t>(Get_Le32(info + 8));
    h.height = height < 0 ? -height : height;   // negative: rows top first
    const uint16_t bits = Get_Le16(info + 14);
    const uint32_t compression = Get_Le32(info + 16);
    if (bits == 32 && compression == BMP_RGB)
        h.alpha = 1;   // the fourth byte is alpha unless it is zero everywhere
    else if (bits == 32 && compression == BMP_BITFIELDS && header >= BMP_ALPHA_MASK_END &&
             size >= BMP_FILE_HEADER + BMP_ALPHA_MASK_END)
        h.alpha = Get_Le32(info + 52) != 0;
    return 1;
}

int Read_Picture_Header(const uint8_t *bytes, uint32_t size, Picture_Header &h)
{
    h = {};
    return Read_Png_Header(bytes, size, h) || Read_Jpeg_Header(bytes, size, h) || Read_Bmp_Header(bytes, size, h);
}

int Fits(const Picture_Header &h, int max_side)
{
    return h.width > 0 && h.height > 0 && h.width <= max_side && h.height <= max_side;
}

void Fill_Info(Gfx_Image_Info *info, const Picture_Header &h)
{
    if (!info)
        return;
    info->Width = static_cast<uint32_t>(h.width);
    info->Height = static_cast<uint32_t>(h.height);
    info->Depth = 1;
    info->MipLevels = 1;
    info->Format = h.alpha ? GFX_FMT_A8R8G8B8 : GFX_FMT_X8R8G8B8;
    info->ResourceType = GFX_RTYPE_TEXTURE;
    info->ImageFileFormat = h.format;
}

std::atomic<int> s_decodes;   // the loader thread decodes too

SDL_Surface *Decode_Surface(const void *data, uint32_t size, Gfx_Image_File_Format format)
{
    s_decodes.fetch_add(1, std::memory_order_relaxed);
    SDL_RWops *rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return nullptr;
    SDL_Surface *decoded = nullptr;
    switch (format) {
    case GFX_IFF_PNG:
        decoded = IMG_LoadPNG_RW(rw);
        break;
    case GFX_IFF_JPG:
        decoded = IMG_LoadJPG_RW(rw);
        break;
    case GFX_IFF_BMP:
        decoded = IMG_LoadBMP_RW(rw);
        break;
    case GFX_IFF_TGA:
        break;   // the game reads no TGA files
    }
    SDL_RWclose(rw);
    return decoded;
}

// The decoded pixels as packed 32-bit words with alpha on top: our ARGB. A
// colour key or a transparent palette entry becomes alpha 0 on the way, which
// takes a converted copy of the surface; any other picture is converted
// straight into the image.
int Copy_Argb(SDL_Surface *decoded, Gfx_Argb_Image &image)
{
    image.width = decoded->w;
    image.height = decoded->h;
    image.pixels.resize(static_cast<size_t>(decoded->w) * static_cast<size_t>(decoded->h));
    const int pitch = decoded->w * 4;
    if (!decoded->format->palette && !SDL_HasColorKey(decoded)) {
        if (SDL_LockSurface(decoded) != 0)
            return 0;
        const int r = SDL_ConvertPixels(decoded->w, decoded->h, decoded->format->format, decoded->pixels,
                                        decoded->pitch, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), pitch);
        SDL_UnlockSurface(decoded);
        return r == 0;
    }
    SDL_Surface *argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return 0;
    int ok = SDL_LockSurface(argb) == 0;
    for (int y = 0; ok && y < argb->h; y++)
        std::memcpy(&image.pixels[static_cast<size_t>(y) * argb->w],
                    static_cast<const uint8_t *>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(pitch));
    if (ok)
        SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return ok;
}

void Append_Bytes(void *context, void *data, int size)
{
    auto *out = static_cast<std::vector<uint8_t> *>(context);
    const auto *p = static_cast<const uint8_t *>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

int Gfx_Get_Decode_Count()
{
    return s_decodes.load(std::memory_order_relaxed);
}

int Gfx_Decode_Argb(const void *data, uint32_t size, Gfx_Argb_Image &image, Gfx_Image_Info *info, int max_side)
{
    image = {};
    if (!data || size == 0 || size > static_cast<uint32_t>(INT_MAX))
        return 0;
    if (max_side <= 0 || max_side > GFX_IMAGE_MAX_SIDE)
        max_side = GFX_IMAGE_MAX_SIDE;
    Picture_Header h;
    if (!Read_Picture_Header(static_cast<const uint8_t *>(data), size, h) || !Fits(h, max_side))
        return 0;
    SDL_Surface *decoded = Decode_Surface(data, size, h.format);
    if (!decoded)
        return 0;
    // The decoder's size is the one that counts; it must agree with the header's.
    const int ok = decoded->w == h.width && decoded->h == h.height && Copy_Argb(decoded, image);
    SDL_FreeSurface(decoded);
    if (!ok) {
        image = {};
        return 0;
    }
    Fill_Info(info, h);
    return 1;
}

Gfx_Result Get_Image_Info_From_File_In_Memory(const void *data, uint32_t size, Gfx_Image_Info *info)
{
    if (!data || !info || size == 0 || size > static_cast<uint32_t>(INT_MAX))
        return GFX_ERR_INVALID_CALL;
    Picture_Header h;
    if (!Read_Picture_Header(static_cast<const uint8_t *>(data), size, h) || !Fits(h, GFX_IMAGE_MAX_SIDE))
        return GFX_ERR_INVALID_DATA;
    Fill_Info(info, h);
    return GFX_OK;
}

int Encode_Image_File(Gfx_Image_File_Format format, const uint32_t *argb, int width, int height,
                      std::vector<uint8_t> &out)
{
    out.clear();
    if (!argb || width <= 0 || height <= 0 || width > GFX_IMAGE_MAX_SIDE || height > GFX_IMAGE_MAX_SIDE)
        return 0;
    // PNG keeps the alpha channel; BMP and JPEG carry colour only.
    const int comp = format == GFX_IFF_PNG ? 4 : 3;
    std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * comp);
    for (size_t i = 0; i < bytes.size() / comp; i++) {
        const uint32_t c = argb[i];
        uint8_t *p = &bytes[i * comp];
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        if (comp == 4)
            p[3] = static_cast<uint8_t>(c >> 24);
    }
    int ok = 0;
    switch (format) {
    case GFX_IFF_PNG:
        ok = stbi_write_png_to_func(Append_Bytes, &out, width, height, comp, bytes.data(), width * comp);
        break;
    case GFX_IFF_BMP:
        ok = stbi_write_bmp_to_func(Append_Bytes, &out, width, height, comp, bytes.data());
        break;
    case GFX_IFF_JPG:
        ok = stbi_write_jpg_to_func(Append_Bytes, &out, width, height, comp, bytes.data(), JPEG_QUALITY);
        break;
    case GFX_IFF_TGA:
        break;   // not written: the game reads no TGA files
    }
    if (!ok)
        out.clear();
    return ok ? 1 : 0;
}
