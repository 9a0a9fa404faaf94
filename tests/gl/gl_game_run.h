// gl_game_run.h -- the whole game run on the OpenGL backend in a copy of the demo data from a script,
// and its presented frames read back for pixel probes
#pragma once

#include "gl_scene.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "support/demo_data.h"
#include "support/process.h"
#include "support/work_dir.h"

struct Rgb {
    int r, g, b;
};

using Pixel_Test = std::function<bool(Rgb)>;

class Gl_Game_Run : public Gl_Scene_Test {
protected:
    // Runs the game windowed on the gl backend with the script, a screenshot
    // of every present; env adds "NAME=value" settings.
    void Run(const std::string &script, std::vector<std::string> env = {})
    {
        ASSERT_EQ(Copy_Demo_Data(dir.path()), 1);
        dir.write("menu.txt", script);
        std::vector<std::string> settings = {"QUILLANE_INPUT=menu.txt"};
        settings.insert(settings.end(), env.begin(), env.end());
        const int status = Run_Process(Offscreen_Game(settings));
        ASSERT_NE(status, -1);   // it exited
        ASSERT_EQ(status, 0) << dir.read("err.txt");
        EXPECT_EQ(dir.read("err.txt").find("gl:"), std::string::npos) << dir.read("err.txt");
    }

    // The pixels of present n, decoded through the graphics layer; the
    // back buffer is width x height.
    void Load_Shot(int present, uint32_t width = 640, uint32_t height = 480)
    {
        char name[64];
        std::snprintf(name, sizeof name, "shots/frame_%06d.png", present);
        Load_Shot_File(name, width, height);
    }

    // The same for any screenshot the run wrote (a dialog's: "shots/dialog_NNNNNN.png").
    void Load_Shot_File(const char *name, uint32_t width, uint32_t height)
    {
        pixels.clear();
        const std::string png = dir.read(name);
        ASSERT_FALSE(png.empty()) << name;
        Gfx_Image_Info info = {};
        ASSERT_EQ(Get_Image_Info_From_File_In_Memory(png.data(), static_cast<uint32_t>(png.size()), &info), GFX_OK);
        ASSERT_EQ(info.Width, width);
        ASSERT_EQ(info.Height, height);
        shot_width = static_cast<int>(width);
        Gfx_Texture *t = nullptr;
        ASSERT_EQ(device->CreateTexture(width, height, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_SYSTEMMEM, &t), GFX_OK);
        Gfx_Surface *s = nullptr;
        t->GetSurfaceLevel(0, &s);
        if (Gfx_Succeeded(Load_Surface_From_File_In_Memory(s, nullptr, png.data(), static_cast<uint32_t>(png.size()),
                                                           nullptr, GFX_FILTER_NONE, 0, nullptr))) {
            Gfx_Locked_Rect lock = {};
            s->LockRect(&lock, nullptr, GFX_LOCK_READONLY);
            for (uint32_t y = 0; y < height; y++) {
                const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(lock.pBits) + y * lock.Pitch);
                pixels.insert(pixels.end(), row, row + width);
            }
            s->UnlockRect();
        }
        s->Release();
        t->Release();
        ASSERT_EQ(pixels.size(), size_t{width} * height);
    }

    Rgb At(int x, int y) const
    {
        const uint32_t c = pixels[static_cast<size_t>(y) * static_cast<size_t>(shot_width) + static_cast<size_t>(x)];
        return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) that pass the test.
    int Count(int x0, int y0, int x1, int y1, const Pixel_Test &test) const
    {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    Scoped_Work_Dir dir;
    std::vector<uint32_t> pixels;
    int shot_width = 640;
};
