// gfx_image_codec.cpp -- image files in and out through the image library (the only user of it)
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <climits>

// Only the formats the game's data uses are compiled in; every other file
// type is refused as invalid data.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STBI_MAX_DIMENSIONS GFX_IMAGE_MAX_SIDE
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace {

constexpr int JPEG_QUALITY = 90;

// The kind of file by its first bytes (the library does not say which decoder took it).
Gfx_Image_File_Format Sniff_Format(const uint8_t *bytes, uint32_t size)
{
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return GFX_IFF_JPG;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return GFX_IFF_BMP;
    return GFX_IFF_PNG;
}

void Fill_Info(Gfx_Image_Info *info, int width, int height, int channels, const uint8_t *bytes, uint32_t size)
{
    if (!info)
        return;
    info->Width = static_cast<uint32_t>(width);
    info->Height = static_cast<uint32_t>(height);
    info->Depth = 1;
    info->MipLevels = 1;
    info->Format = (channels == 2 || channels == 4) ? GFX_FMT_A8R8G8B8 : GFX_FMT_X8R8G8B8;
    info->ResourceType = GFX_RTYPE_TEXTURE;
    info->ImageFileFormat = Sniff_Format(bytes, size);
}

void Append_Bytes(void *context, void *data, int size)
{
    auto *out = static_cast<std::vector<uint8_t> *>(context);
    const auto *p = static_cast<const uint8_t *>(data);
    out->insert(out->end(), p, p + size);
}

}  // namespace

int Gfx_Decode_Argb(const void *data, uint32_t size, Gfx_Argb_Image &image, Gfx_Image_Info *info)
{
    image = {};
    if (!data || size == 0 || size > static_cast<uint32_t>(INT_MAX))
        return 0;
    const auto *bytes = static_cast<const stbi_uc *>(data);
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc *rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!rgba)
        return 0;
    if (w <= 0 || h <= 0 || w > GFX_IMAGE_MAX_SIDE || h > GFX_IMAGE_MAX_SIDE) {
        stbi_image_free(rgba);
        return 0;
    }
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < image.pixels.size(); i++) {
        const stbi_uc *p = rgba + i * 4;
        image.pixels[i] = Gfx_Argb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    Fill_Info(info, w, h, channels, bytes, size);
    return 1;
}

Gfx_Result Get_Image_Info_From_File_In_Memory(const void *data, uint32_t size, Gfx_Image_Info *info)
{
    if (!data || !info || size == 0 || size > static_cast<uint32_t>(INT_MAX))
        return GFX_ERR_INVALID_CALL;
    const auto *bytes = static_cast<const stbi_uc *>(data);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > GFX_IMAGE_MAX_SIDE || h > GFX_IMAGE_MAX_SIDE)
        return GFX_ERR_INVALID_DATA;
    Fill_Info(info, w, h, channels, bytes, size);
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
