// assets_load_texture.cpp -- textures, render-target textures and the cube map from the scrambled pictures
#include "assets/assets.h"

#include "platform/gfx/image.h"
#include "platform/msgbox.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The format a logical-name loader asks for.
Gfx_Format Picture_Format(Gfx_Format format)
{
    // Only the loaders taking a logical name pass through here; the _Dat loaders use the format
    // they are given.
    return g_Custom.texture_32bit == 1 ? GFX_FMT_A8R8G8B8 : format;
}

uint32_t Side_Or_Default(int size)
{
    // GFX_DEFAULT lets the picture decide the side, so 0 means its own size.
    return size == 0 ? GFX_DEFAULT : static_cast<uint32_t>(size);
}

// A texture from a stored picture with the given creation values; 1 when made.
int Create_From_Stored(const char *stored_name, Gfx_Texture **texture, uint32_t width, uint32_t height,
                       uint32_t levels, uint32_t usage, Gfx_Format format, Gfx_Pool pool, uint32_t filter)
{
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    std::vector<uint8_t> work;
    // Only 1 counts as a usable file; otherwise nothing is written to the texture pointer.
    if (Read_Data_File(stored_name, keys, work) != 1)
        return 0;
    // The one filter value serves both the resizing and the mip levels. Pixels matching
    // PICTURE_COLOR_KEY become transparent.
    const Gfx_Result r = Create_Texture_From_File_In_Memory_Ex(
        g_Device, work.data(), static_cast<uint32_t>(work.size()), width, height, levels, usage, format, pool, filter,
        filter, PICTURE_COLOR_KEY, nullptr, texture);
    return Gfx_Succeeded(r);
}

// The screen-space edges need their screen-size targets: without one they are given up.
void Give_Up_Screen_Edges()
{
    // Targets of a fixed size are not what the edges depend on, so their failure leaves edge_type
    // alone.
    if (g_Target_Screen_Size == 1)
        g_Custom.edge_type = EDGE_HULL;
}

// Faces 1-5 of level 0 := face 0.
void Copy_First_Cube_Face(Gfx_Cube_Texture *cube)
{
    Gfx_Surface_Desc desc = {};
    if (Gfx_Failed(cube->GetLevelDesc(0, &desc)))
        return;
    // Only the pixels of a row are counted, without padding: a width of 256 at 4 bytes a pixel
    // gives 1024.
    const size_t row_bytes = static_cast<size_t>(desc.Width) * Gfx_Format_Bytes(desc.Format);
    Gfx_Locked_Rect from = {};
    // Face 0 stays locked for the whole loop as the common source and is unlocked after the last
    // face.
    if (Gfx_Failed(cube->LockRect(static_cast<Gfx_Cubemap_Face>(0), 0, &from, nullptr, GFX_LOCK_READONLY)))
        return;
    for (int face = 1; face < GFX_CUBEMAP_FACE_COUNT; face++) {
        Gfx_Locked_Rect to = {};
        // A face that cannot be locked is skipped and keeps its contents, while the remaining
        // faces are still filled.
        if (Gfx_Failed(cube->LockRect(static_cast<Gfx_Cubemap_Face>(face), 0, &to, nullptr, 0)))
            continue;
        // Rows are copied one at a time because the pitch can exceed row_bytes and can differ
        // between the two faces.
        for (uint32_t y = 0; y < desc.Height; y++)
            std::memcpy(static_cast<uint8_t *>(to.pBits) + static_cast<size_t>(y) * to.Pitch,
                        static_cast<const uint8_t *>(from.pBits) + static_cast<size_t>(y) * from.Pitch, row_bytes);
        cube->UnlockRect(static_cast<Gfx_Cubemap_Face>(face), 0);
    }
    cube->UnlockRect(static_cast<Gfx_Cubemap_Face>(0), 0);
}

}  // namespace

bool Load_Texture(const char *name, Gfx_Texture **texture, int size, Gfx_Format format, int unused)
{
    // The result is dropped, so the true returned below does not mean that a texture was made.
    Load_Texture_Dat(Make_Stored_Name(name, ".dat").c_str(), texture, size, Picture_Format(format), unused);
    return true;
}

bool Load_Texture_Dat(const char *stored_name, Gfx_Texture **texture, int size, Gfx_Format format, int)
{
    if (!texture)
        return false;
    // The old texture goes before the file is read, so a failed load does not keep the former
    // picture.
    Release_Object(*texture);
    uint32_t filter = GFX_FILTER_LINEAR;
    // Dithering is left out when 32-bit textures are chosen, even if g_Texture_Dither is set.
    if (g_Texture_Dither != 0 && g_Custom.texture_32bit != 1)
        filter |= GFX_FILTER_DITHER;
    const uint32_t side = Side_Or_Default(size);
    // Zero levels asks for the full mip chain, and the managed pool lets the texture survive a
    // device reset.
    return Create_From_Stored(stored_name, texture, side, side, 0, 0, format, GFX_POOL_MANAGED, filter) != 0;
}

bool Load_Target_Texture(const char *name, Gfx_Texture **texture, int size, Gfx_Format format)
{
    // As in Load_Texture, failure is not passed on. Its only other trace is the edge type that the
    // _Dat loader may change.
    Load_Target_Texture_Dat(Make_Stored_Name(name, ".dat").c_str(), texture, size, Picture_Format(format));
    return true;
}

bool Load_Target_Texture_Dat(const char *stored_name, Gfx_Texture **texture, int size, Gfx_Format format)
{
    // A null pointer counts as a failed target, so the screen edges are given up here as well.
    if (!texture) {
        Give_Up_Screen_Edges();
        return false;
    }
    Release_Object(*texture);
    uint32_t width = Side_Or_Default(size);
    uint32_t height = width;
    // In this mode the screen size overrides the size argument completely, even when that is not
    // 0.
    if (g_Target_Screen_Size == 1) {
        width = static_cast<uint32_t>(g_Screen_Width);
        height = static_cast<uint32_t>(g_Screen_Height);
    }
    // Render targets must live in the default pool, so they have to be released before a device
    // reset and made again afterwards. They get a single level.
    if (!Create_From_Stored(stored_name, texture, width, height, 1, GFX_USAGE_RENDERTARGET, format, GFX_POOL_DEFAULT,
                            GFX_FILTER_LINEAR)) {
        Give_Up_Screen_Edges();
        return false;
    }
    return true;
}

bool Load_Target_Texture_Wh(const char *name, Gfx_Texture **texture, int width, int height, Gfx_Format format)
{
    // The return value is true here too, whatever the _Dat loader reports.
    Load_Target_Texture_Wh_Dat(Make_Stored_Name(name, ".dat").c_str(), texture, width, height, Picture_Format(format));
    return true;
}

bool Load_Target_Texture_Wh_Dat(const char *stored_name, Gfx_Texture **texture, int width, int height,
                                Gfx_Format format)
{
    if (!texture)
        return false;
    Release_Object(*texture);
    const uint32_t w = width == 0 ? GFX_DEFAULT : static_cast<uint32_t>(width);
    const uint32_t h = width == 0 ? GFX_DEFAULT : static_cast<uint32_t>(height);
    return Create_From_Stored(stored_name, texture, w, h, 1, GFX_USAGE_RENDERTARGET, format, GFX_POOL_DEFAULT,
                              GFX_FILTER_LINEAR) != 0;
}

int Load_Cube_Texture(const char *name)
{
    const std::string stored = Make_Stored_Name(name, ".dat");
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Image_Keys(keys);
    std::vector<uint8_t> work;
    std::string failure = "テクスチャCS読み込み失敗:";
    failure += name;
    // This check precedes the release below, so an unreadable file leaves the current cube map in
    // use.
    if (Read_Data_File(stored.c_str(), keys, work) != 1) {
        Message_Box(g_Main_Window, failure.c_str(), "", MB_TOPMOST);
        return 0;
    }
    // A second load replaces the first rather than losing it.
    if (g_Cube_Texture)
        g_Cube_Texture->Release();
    // Cleared so that a failed creation leaves null, not a released pointer. That failure returns
    // 0 without a message box.
    g_Cube_Texture = nullptr;
    if (!g_Device || Gfx_Failed(g_Device->CreateCubeTexture(CUBE_TEXTURE_EDGE, 1, 0, GFX_FMT_X8R8G8B8,
                                                            GFX_POOL_MANAGED, &g_Cube_Texture)))
        return 0;
    // The picture is decoded once, into the first face; the other faces
    // take copies of that face.
    int loaded = 0;
    Gfx_Surface *first = nullptr;
    // Getting the surface adds a reference, which is given back once the picture is decoded into
    // it.
    if (Gfx_Succeeded(g_Cube_Texture->GetCubeMapSurface(static_cast<Gfx_Cubemap_Face>(0), 0, &first))) {
        // The 0 before the last argument turns colour keying off, unlike in Create_From_Stored.
        loaded = Gfx_Succeeded(Load_Surface_From_File_In_Memory(first, nullptr, work.data(),
                                                                static_cast<uint32_t>(work.size()), nullptr,
                                                                GFX_FILTER_POINT, 0, nullptr));
        first->Release();
    }
    // Success is judged by the first face alone; Copy_First_Cube_Face reports nothing back.
    if (loaded)
        Copy_First_Cube_Face(g_Cube_Texture);
    // A picture that cannot be read counts as missing: no cube map of empty faces.
    if (loaded == 0) {
        g_Cube_Texture->Release();
        g_Cube_Texture = nullptr;
        Message_Box(g_Main_Window, failure.c_str(), "", MB_TOPMOST);
        return 0;
    }
    return 1;
}
