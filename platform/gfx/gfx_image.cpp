// gfx_image.cpp -- textures and surfaces made from image files in memory
#include "platform/gfx/gfx_local.h"
#include "platform/gfx/image.h"

#include <algorithm>

namespace {

// Turns image files in memory into textures with mip levels, or draws them into existing surfaces.
// Both paths check their arguments, decode the file to an ARGB picture no larger than the device's
// side limit, then apply the colour key, scale, and write the texels through a lock. The two
// functions that take an already decoded picture do the work after decoding and use that picture
// as scratch, so its contents are not kept. For A8R8G8B8 textures the levels are scaled and halved
// directly in texture memory; other formats go through the picture and are converted on writing.
constexpr uint32_t DEFAULT_PICTURE_FILTER = GFX_FILTER_TRIANGLE | GFX_FILTER_DITHER;
constexpr uint32_t DEFAULT_MIP_FILTER = GFX_FILTER_BOX;

// 300 gives 512, 512 stays 512 and 0 gives 1. The second test stops at the top bit: one more shift
// would make p zero and the loop would not end for a larger n.
uint32_t Round_Up_Power_Of_Two(uint32_t n)
{
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

// GFX_DEFAULT is tested whole before it is taken apart as flags; callers replace it with a real
// filter afterwards. Beyond the kind, dithering is the one flag accepted.
int Is_Valid_Filter(uint32_t filter)
{
    if (filter == GFX_DEFAULT)
        return 1;
    const uint32_t kind = filter & GFX_FILTER_KIND_MASK;
    return kind >= GFX_FILTER_NONE && kind <= GFX_FILTER_BOX &&
           (filter & ~(GFX_FILTER_KIND_MASK | GFX_FILTER_DITHER)) == 0;
}

// Sides the device accepts for a texture of at least the asked size.
void Fit_Texture_Size(Gfx_Device *device, uint32_t *width, uint32_t *height)
{
    Gfx_Caps caps = {};
    device->GetDeviceCaps(&caps);
    if (Gfx_Caps_Pow2_Only(caps)) {
        *width = Round_Up_Power_Of_Two(*width);
        *height = Round_Up_Power_Of_Two(*height);
    }
    // A limit of 0 means the device states none; clamping to it would give an empty texture.
    if (caps.MaxTextureWidth)
        *width = std::min(*width, caps.MaxTextureWidth);
    if (caps.MaxTextureHeight)
        *height = std::min(*height, caps.MaxTextureHeight);
}

int Surface_Side_Limit(Gfx_Surface *surface)
{
    Gfx_Device *device = nullptr;
    if (Gfx_Failed(surface->GetDevice(&device)) || !device)
        return GFX_IMAGE_MAX_SIDE;
    const int limit = Gfx_Picture_Side_Limit(device);
    // GetDevice hands out a reference, which must be given back once the limit has been read.
    device->Release();
    return limit;
}

void Apply_Color_Key(Gfx_Argb_Image &image, uint32_t color_key)
{
    // 0 switches keying off, so fully transparent black cannot serve as a key.
    if (color_key == 0)
        return;
    for (uint32_t &c : image.pixels) {
        // The whole word must match, alpha included: the key 0xFFFF00FF leaves a texel of
        // 0x80FF00FF alone.
        if (c == color_key)
            c = 0;
    }
}

Gfx_Result Write_Level(Gfx_Texture *texture, uint32_t level, const Gfx_Argb_Image &image, Gfx_Format format,
                       int dither)
{
    Gfx_Locked_Rect locked = {};
    const Gfx_Result r = texture->LockRect(level, &locked, nullptr, 0);
    if (Gfx_Failed(r))
        return r;
    const int ok = Gfx_Write_Texels(image, format, dither, locked.pBits, locked.Pitch);
    // Unlocked before the result is looked at, so a failed conversion does not leave the level
    // locked.
    texture->UnlockRect(level);
    return ok ? GFX_OK : GFX_ERR_INVALID_CALL;
}

// A picture of another size, for texels that are the words as they are, is
// scaled straight into level 0: no scaled copy of it (64 MB at 4096 on a
// side) is ever made. 0 when this does not apply; the caller scales the
// picture as usual.
int Scale_Into_First_Level(Gfx_Texture *texture, const Gfx_Argb_Image &picture, const Gfx_Surface_Desc &desc,
                           uint32_t filter, Gfx_Result *result)
{
    const int w = static_cast<int>(desc.Width);
    const int h = static_cast<int>(desc.Height);
    if (desc.Format != GFX_FMT_A8R8G8B8 || (w == picture.width && h == picture.height) ||
        (filter & GFX_FILTER_KIND_MASK) == GFX_FILTER_NONE)
        return 0;
    Gfx_Locked_Rect locked = {};
    *result = texture->LockRect(0, &locked, nullptr, 0);
    // Returning 1 here means the case was handled and *result holds the error, so the caller does
    // not scale and try again.
    if (Gfx_Failed(*result))
        return 1;
    // A 0 from the scaler sends the caller down the ordinary path, which writes level 0 afresh and
    // replaces *result.
    const int scaled = Gfx_Scale_Argb_Into(picture, w, h, filter, locked.pBits, locked.Pitch);
    texture->UnlockRect(0);
    return scaled;
}

// A level of texels that are the words as they are, halved from the level
// above it with nothing copied between.
Gfx_Result Halve_Into_Level(Gfx_Texture *texture, uint32_t level, uint32_t filter)
{
    // level must be at least 1, and the level above must already be written, since its texels are
    // the source.
    Gfx_Surface_Desc above = {};
    Gfx_Result r = texture->GetLevelDesc(level - 1, &above);
    Gfx_Locked_Rect from = {};
    if (Gfx_Succeeded(r))
        r = texture->LockRect(level - 1, &from, nullptr, GFX_LOCK_READONLY);
    if (Gfx_Failed(r))
        return r;
    Gfx_Locked_Rect to = {};
    r = texture->LockRect(level, &to, nullptr, 0);
    if (Gfx_Succeeded(r)) {
        Gfx_Halve_Argb_Into(from.pBits, from.Pitch, static_cast<int>(above.Width), static_cast<int>(above.Height),
                            filter, to.pBits, to.Pitch);
        texture->UnlockRect(level);
    }
    // Reached even when the second lock fails, so the source level is released either way.
    texture->UnlockRect(level - 1);
    return r;
}

// The surface's description, and the rectangle a picture fills: all of the
// surface, or dest_rect when that lies inside it.
Gfx_Result Get_Surface_Target(Gfx_Surface *dest, const Gfx_Rect *dest_rect, Gfx_Surface_Desc *desc, Gfx_Rect *target)
{
    const Gfx_Result r = dest->GetDesc(desc);
    if (Gfx_Failed(r))
        return r;
    // Null passes this check and then selects the whole surface below.
    if (!Gfx_Check_Rect(dest_rect, desc->Width, desc->Height))
        return GFX_ERR_INVALID_CALL;
    *target = dest_rect ? *dest_rect : Gfx_Rect{0, 0, static_cast<int32_t>(desc->Width), static_cast<int32_t>(desc->Height)};
    return GFX_OK;
}

}  // namespace

// A single limit for both sides: device limits of 4096 by 2048 allow at most 2048. Without a
// device or its caps, the image code's own maximum applies.
int Gfx_Picture_Side_Limit(Gfx_Device *device)
{
    Gfx_Caps caps = {};
    if (!device || Gfx_Failed(device->GetDeviceCaps(&caps)))
        return GFX_IMAGE_MAX_SIDE;
    uint32_t side = GFX_IMAGE_MAX_SIDE;
    if (caps.MaxTextureWidth)
        side = std::min(side, caps.MaxTextureWidth);
    if (caps.MaxTextureHeight)
        side = std::min(side, caps.MaxTextureHeight);
    return static_cast<int>(side);
}

// The texture may differ in size from the request, because sides are fitted to the device first.
// Callers must read the real size from the texture, as Gfx_Texture_From_Picture does.
Gfx_Result Create_Fitted_Texture(Gfx_Device *device, uint32_t width, uint32_t height, uint32_t levels,
                                 uint32_t usage, Gfx_Format format, Gfx_Pool pool, Gfx_Texture **texture)
{
    if (!texture)
        return GFX_ERR_INVALID_CALL;
    *texture = nullptr;
    if (!device || width == 0 || height == 0)
        return GFX_ERR_INVALID_CALL;
    Fit_Texture_Size(device, &width, &height);
    if (levels == GFX_DEFAULT)
        levels = 0;
    // Applied after the default is resolved, so a render target gets one level whatever was asked.
    if (usage & GFX_USAGE_RENDERTARGET)
        levels = 1;
    return device->CreateTexture(width, height, levels, usage, format, pool, texture);
}

// Changes picture: it is keyed, may be scaled or halved in place, and is emptied for A8R8G8B8.
// *texture stays null unless the whole chain succeeds.
Gfx_Result Gfx_Texture_From_Picture(Gfx_Device *device, Gfx_Argb_Image &picture, const Gfx_Image_Info &file_info,
                                    uint32_t width, uint32_t height, uint32_t mip_levels, uint32_t usage,
                                    Gfx_Format format, Gfx_Pool pool, uint32_t filter, uint32_t mip_filter,
                                    uint32_t color_key, Gfx_Texture **texture)
{
    if (!texture)
        return GFX_ERR_INVALID_CALL;
    *texture = nullptr;
    if (!device || !Is_Valid_Filter(filter) || !Is_Valid_Filter(mip_filter))
        return GFX_ERR_INVALID_CALL;
    if (filter == GFX_DEFAULT)
        filter = DEFAULT_PICTURE_FILTER;
    if (mip_filter == GFX_DEFAULT)
        mip_filter = DEFAULT_MIP_FILTER;
    // Done before scaling, because filtering blends neighbouring texels and the exact key colour
    // would no longer be found at the edges.
    Apply_Color_Key(picture, color_key);

    // A side taken from the picture is a power of two; a given side is kept.
    const uint32_t w = (width == 0 || width == GFX_DEFAULT) ? Round_Up_Power_Of_Two(file_info.Width) : width;
    // A 300 by 200 file with no size given becomes 512 by 256, while an explicit 300 stays 300
    // unless the device needs powers of two.
    const uint32_t h = (height == 0 || height == GFX_DEFAULT) ? Round_Up_Power_Of_Two(file_info.Height) : height;
    if (format == GFX_FMT_UNKNOWN)
        format = file_info.Format;
    // Every level is written below, so none is cleared first.
    Gfx_Texture *made = nullptr;
    Gfx_Result r =
        Create_Fitted_Texture(device, w, h, mip_levels, usage | GFX_USAGE_UNSET_LEVELS, format, pool, &made);
    if (Gfx_Failed(r))
        return r;

    // Level 0 is the picture scaled; each level after it is the one above
    // halved: from level to level where the texels are the words as they
    // are, otherwise in the picture, in place, and then written.
    Gfx_Surface_Desc desc = {};
    // The picture is scaled to the size and format the texture really has, which may not be those
    // requested.
    made->GetLevelDesc(0, &desc);
    const uint32_t count = made->GetLevelCount();
    if (!Scale_Into_First_Level(made, picture, desc, filter, &r)) {
        Gfx_Fit_Argb(picture, static_cast<int>(desc.Width), static_cast<int>(desc.Height), filter);
        r = Write_Level(made, 0, picture, desc.Format, (filter & GFX_FILTER_DITHER) != 0);
    }
    const int words = desc.Format == GFX_FMT_A8R8G8B8;
    if (words)
        picture = {};   // level 0 holds all that is needed now
    // The order matters: level i is made from level i - 1, and the loop stops at the first failure
    // so nothing is built on an unwritten level.
    for (uint32_t i = 1; i < count && Gfx_Succeeded(r); i++) {
        if (words) {
            r = Halve_Into_Level(made, i, mip_filter);
            continue;
        }
        // The picture carries the previous level between rounds, kept in full ARGB, so rounding to
        // the texture's format does not build up from level to level.
        Gfx_Halve_Argb(picture, mip_filter);
        r = Write_Level(made, i, picture, desc.Format, (mip_filter & GFX_FILTER_DITHER) != 0);
    }
    if (Gfx_Failed(r)) {
        // The half-filled texture is dropped here; the caller sees null and the error.
        made->Release();
        return r;
    }
    *texture = made;
    return GFX_OK;
}

Gfx_Result Create_Texture_From_File_In_Memory_Ex(Gfx_Device *device, const void *data, uint32_t size, uint32_t width,
                                                 uint32_t height, uint32_t mip_levels, uint32_t usage,
                                                 Gfx_Format format, Gfx_Pool pool, uint32_t filter,
                                                 uint32_t mip_filter, uint32_t color_key, Gfx_Image_Info *info,
                                                 Gfx_Texture **texture)
{
    if (!texture)
        return GFX_ERR_INVALID_CALL;
    *texture = nullptr;
    // The filters are checked again further on, but testing them here refuses a bad call before
    // the cost of decoding.
    if (!device || !data || size == 0 || !Is_Valid_Filter(filter) || !Is_Valid_Filter(mip_filter))
        return GFX_ERR_INVALID_CALL;
    Gfx_Argb_Image picture;
    Gfx_Image_Info file_info = {};
    // A file that cannot be decoded gives GFX_ERR_INVALID_DATA, which tells it apart from the bad
    // arguments above.
    if (!Gfx_Decode_Argb(data, size, picture, &file_info, Gfx_Picture_Side_Limit(device)))
        return GFX_ERR_INVALID_DATA;
    const Gfx_Result r = Gfx_Texture_From_Picture(device, picture, file_info, width, height, mip_levels, usage, format,
                                                  pool, filter, mip_filter, color_key, texture);
    // info is filled on success alone, so after a failure it still holds what the caller put
    // there.
    if (Gfx_Succeeded(r) && info)
        *info = file_info;
    return r;
}

// Fills the target rectangle with the picture, or with its src_rect part, stretched to fit. Like
// the texture path, it uses picture as scratch.
Gfx_Result Gfx_Surface_From_Picture(Gfx_Surface *dest, const Gfx_Rect *dest_rect, Gfx_Argb_Image &picture,
                                    const Gfx_Rect *src_rect, uint32_t filter, uint32_t color_key)
{
    if (!dest || !Is_Valid_Filter(filter))
        return GFX_ERR_INVALID_CALL;
    if (filter == GFX_DEFAULT)
        filter = DEFAULT_PICTURE_FILTER;
    Gfx_Surface_Desc desc = {};
    Gfx_Rect target = {};
    Gfx_Result r = Get_Surface_Target(dest, dest_rect, &desc, &target);
    if (Gfx_Failed(r))
        return r;
    Apply_Color_Key(picture, color_key);
    if (src_rect) {
        // Checked against the picture as decoded, before the row arithmetic below relies on it.
        if (!Gfx_Check_Rect(src_rect, static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height)))
            return GFX_ERR_INVALID_CALL;
        Gfx_Argb_Image part;
        part.width = src_rect->right - src_rect->left;
        part.height = src_rect->bottom - src_rect->top;
        // Widened to size_t before multiplying, so a large part does not overflow int.
        part.pixels.resize(static_cast<size_t>(part.width) * part.height);
        for (int y = 0; y < part.height; y++)
            std::copy_n(&picture.pixels[static_cast<size_t>(src_rect->top + y) * picture.width + src_rect->left],
                        part.width, &part.pixels[static_cast<size_t>(y) * part.width]);
        // The part replaces the picture, so the scaling below sees nothing outside src_rect and no
        // texels from beyond it bleed in.
        picture = std::move(part);
    }

    Gfx_Fit_Argb(picture, target.right - target.left, target.bottom - target.top, filter);
    Gfx_Locked_Rect locked = {};
    // With a rectangle locked, pBits starts at its corner, so the picture is written from its own
    // first texel with no offset added.
    r = dest->LockRect(&locked, dest_rect ? &target : nullptr, 0);
    if (Gfx_Failed(r))
        return r;
    const int ok = Gfx_Write_Texels(picture, desc.Format, (filter & GFX_FILTER_DITHER) != 0, locked.pBits, locked.Pitch);
    dest->UnlockRect();
    return ok ? GFX_OK : GFX_ERR_INVALID_CALL;
}

Gfx_Result Load_Surface_From_File_In_Memory(Gfx_Surface *dest, const Gfx_Rect *dest_rect, const void *data,
                                            uint32_t size, const Gfx_Rect *src_rect, uint32_t filter,
                                            uint32_t color_key, Gfx_Image_Info *info)
{
    if (!dest || !data || size == 0 || !Is_Valid_Filter(filter))
        return GFX_ERR_INVALID_CALL;
    // A rectangle the surface cannot hold is refused before the file is decoded.
    Gfx_Surface_Desc desc = {};
    Gfx_Rect target = {};
    const Gfx_Result r = Get_Surface_Target(dest, dest_rect, &desc, &target);
    if (Gfx_Failed(r))
        return r;
    Gfx_Argb_Image picture;
    Gfx_Image_Info file_info = {};
    // The limit comes from the surface's own device, as no device is passed in.
    if (!Gfx_Decode_Argb(data, size, picture, &file_info, Surface_Side_Limit(dest)))
        return GFX_ERR_INVALID_DATA;
    // This works out the target again from dest_rect; the earlier result served just to refuse bad
    // calls early.
    const Gfx_Result loaded = Gfx_Surface_From_Picture(dest, dest_rect, picture, src_rect, filter, color_key);
    if (Gfx_Succeeded(loaded) && info)
        *info = file_info;
    return loaded;
}
