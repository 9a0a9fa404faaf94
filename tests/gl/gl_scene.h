// gl_scene.h -- small scenes drawn by the OpenGL device and the pixel checks of the gl tests
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx_test_device.h"
#include "platform/gfx/image.h"
#include "platform/gl/gl_gfx.h"

// Vertex records of the formats the scenes draw with.
struct Screen_Vertex {   // XYZRHW | DIFFUSE | TEX1: back-buffer pixels
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
inline constexpr uint32_t SCREEN_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

struct Lit_Vertex {      // XYZ | NORMAL | TEX1: lit by the device's light
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
inline constexpr uint32_t LIT_FVF = GFX_FVF_XYZ | GFX_FVF_NORMAL | GFX_FVF_TEX1;

struct Color_Vertex {    // XYZ | DIFFUSE
    float x, y, z;
    uint32_t color;
};
inline constexpr uint32_t COLOR_FVF = GFX_FVF_XYZ | GFX_FVF_DIFFUSE;

struct Skin_Vertex {     // the game's skinned format: two weights, four bone indices in a colour word
    float x, y, z;
    float weight[2];
    uint32_t bones;      // first index in the low byte
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Skin_Vertex) == 44);
inline constexpr uint32_t SKIN_FVF = 0x811A;

// Each channel of two ARGB words within tolerance.
inline testing::AssertionResult Near_Argb(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

// A device of the gl backend (the test binary points Gfx_Device_Test at it)
// with helpers to draw and read back.
class Gl_Scene_Test : public Gfx_Device_Test {
protected:
    void SetUp() override
    {
        Gfx_Device_Test::SetUp();
        ASSERT_NE(Get_Gl_Device(device), nullptr);
    }

    // A device with this back-buffer format, depth format (UNKNOWN: none) and sample count.
    void Make_Scene_Device(Gfx_Format back, Gfx_Format depth, Gfx_Multisample_Type samples = GFX_MULTISAMPLE_NONE)
    {
        if (device)
            device->Release();
        device = nullptr;
        params = Windowed_Params(depth);
        params.BackBufferFormat = back;
        params.MultiSampleType = samples;
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Gfx_Test_Window, GFX_CREATE_HARDWARE_VERTEXPROCESSING,
                                    &params, &device),
                  GFX_OK);
        core = Get_Gl_Device(device);
        ASSERT_NE(core, nullptr);
    }

    // The back buffer now; At reads it.
    void Read()
    {
        ASSERT_EQ(Read_Gl_Back_Buffer(device, &pixels, &width, &height), 1);
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // QUILLANE_SCREENSHOT=DIR keeps the frame last read as a picture to look at.
    void Save_Shot(const char *name)
    {
        const char *shots = std::getenv("QUILLANE_SCREENSHOT");
        if (!shots)
            return;
        std::filesystem::create_directories(shots);
        std::vector<uint8_t> png;
        Encode_Image_File(GFX_IFF_PNG, pixels.data(), width, height, png);
        if (std::FILE *f = std::fopen((std::filesystem::path(shots) / name).c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }

    void Clear(uint32_t argb)
    {
        ASSERT_EQ(device->Clear(0, nullptr, GFX_CLEAR_TARGET | (params.EnableAutoDepthStencil ? GFX_CLEAR_ZBUFFER : 0u),
                                argb, 1.0f, 0),
                  GFX_OK);
    }

    // A screen rectangle [x0, x1) x [y0, y1) at depth z with texture coordinates over it, drawn clockwise.
    void Draw_Rect(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f, float u0 = 0.0f,
                   float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f)
    {
        const Screen_Vertex quad[4] = {{x0, y0, z, 1.0f, color, u0, v0},
                                       {x1, y0, z, 1.0f, color, u1, v0},
                                       {x0, y1, z, 1.0f, color, u0, v1},
                                       {x1, y1, z, 1.0f, color, u1, v1}};
        ASSERT_EQ(device->SetFVF(SCREEN_FVF), GFX_OK);
        ASSERT_EQ(device->DrawPrimitiveUP(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(Screen_Vertex)), GFX_OK);
    }

    // A texture of these ARGB texels (rows top first) in format.
    Gfx_Texture *Make_Texture(Gfx_Format format, uint32_t w, uint32_t h, const std::vector<uint32_t> &argb,
                              Gfx_Pool pool = GFX_POOL_MANAGED)
    {
        Gfx_Texture *t = nullptr;
        EXPECT_EQ(device->CreateTexture(w, h, 1, 0, format, pool, &t), GFX_OK);
        if (!t)
            return nullptr;
        Gfx_Locked_Rect lock = {};
        t->LockRect(0, &lock, nullptr, 0);
        const int bytes = Gfx_Format_Bytes(format);
        for (uint32_t y = 0; y < h; y++) {
            for (uint32_t x = 0; x < w; x++)
                Gfx_Pack_Argb(format, argb[y * w + x], static_cast<uint8_t *>(lock.pBits) + y * lock.Pitch + x * bytes);
        }
        t->UnlockRect(0);
        return t;
    }

    // The pixels of a PNG file (the game's screenshots), decoded through
    // the graphics layer; empty when it cannot be read.
    std::vector<uint32_t> Decode_Png(const std::string &path, uint32_t *w, uint32_t *h)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string png = bytes.str();
        Gfx_Image_Info info = {};
        if (png.empty() ||
            Gfx_Failed(Get_Image_Info_From_File_In_Memory(png.data(), static_cast<uint32_t>(png.size()), &info)))
            return {};
        *w = info.Width;
        *h = info.Height;
        Gfx_Texture *t = nullptr;
        if (Gfx_Failed(device->CreateTexture(info.Width, info.Height, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_SYSTEMMEM, &t)))
            return {};
        Gfx_Surface *s = nullptr;
        t->GetSurfaceLevel(0, &s);
        std::vector<uint32_t> out;
        if (Gfx_Succeeded(Load_Surface_From_File_In_Memory(s, nullptr, png.data(), static_cast<uint32_t>(png.size()),
                                                           nullptr, GFX_FILTER_NONE, 0, nullptr))) {
            Gfx_Locked_Rect lock = {};
            s->LockRect(&lock, nullptr, GFX_LOCK_READONLY);
            for (uint32_t y = 0; y < info.Height; y++) {
                const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(lock.pBits) + y * lock.Pitch);
                out.insert(out.end(), row, row + info.Width);
            }
            s->UnlockRect();
        }
        s->Release();
        t->Release();
        return out;
    }

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
};
