// assets_fixture.h -- a working folder with a trace file and scripted message boxes for the loader tests
#pragma once

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "platform/file.h"
#include "platform/gfx/image.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "shell/shell.h"
#include "tests/support/work_dir.h"

#include <string>
#include <vector>

// Gives the loader tests a working folder, reset globals and a debug log they can read back, and
// in the second fixture a recording device. A test's picture is encoded, scrambled with the image
// keys and written under its mapped name, where the loaders find it. Setting up runs base first
// and tearing down runs base last, so the device is released before the log closes.
class Assets_Test : public testing::Test {
protected:
    void SetUp() override
    {
        g_Image_Key = IMAGE_KEY_FIRST;
        g_Texture_Dither = 0;
        g_Target_Screen_Size = 0;
        Set_Message_Box_Script("");
        g_Debug_Log_On = 1;
        g_Debug_Log_File = Open_File("Game_Debug.txt", "w");
        ASSERT_NE(g_Debug_Log_File, nullptr);
    }

    void TearDown() override
    {
        // A failed assertion in SetUp skips the test body but not TearDown, so the file may still
        // be null here.
        if (g_Debug_Log_File)
            Close_File(g_Debug_Log_File);
        g_Debug_Log_File = nullptr;
    }

    std::string Trace()
    {
        // The log is still open for writing, so its buffered lines must reach the disk before the
        // file is read.
        std::fflush(g_Debug_Log_File);
        return dir.read("Game_Debug.txt");
    }

    // Writes bytes scrambled with a family's keys under a stored name ("Gra\\Hit.dat").
    void Write_Scrambled(const std::string &stored_name, std::vector<uint8_t> bytes,
                         const uint8_t (&keys)[SCRAMBLE_PASSES])
    {
        Run_Scramble_Passes(bytes.data(), static_cast<int>(bytes.size()), keys);
        dir.write(Map_Path(stored_name), std::string(bytes.begin(), bytes.end()));
    }

    void Write_Image_File(const std::string &stored_name, const std::vector<uint8_t> &bytes)
    {
        uint8_t keys[SCRAMBLE_PASSES];
        Get_Image_Keys(keys);
        Write_Scrambled(stored_name, bytes, keys);
    }

    // Built before SetUp and destroyed after TearDown, so the log is opened and closed while the
    // folder object exists.
    Scoped_Work_Dir dir;
};

// The same with a recording device as g_Device, the custom settings at
// their defaults and a 640 x 480 screen.
class Assets_Device_Test : public Assets_Test {
protected:
    void SetUp() override
    {
        Assets_Test::SetUp();
        // Tests change the shared adapter, for example its failing_creates, and that must not
        // reach the next test's device.
        Reset_Record_Gfx_Adapter();
        g_Custom = {};
        g_Screen_Width = 640.0f;
        g_Screen_Height = 480.0f;
        d3d = Create_Record_Direct3D();
        ASSERT_NE(d3d, nullptr);
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device),
                  GFX_OK);
    }

    void TearDown() override
    {
        if (g_Cube_Texture)
            g_Cube_Texture->Release();
        g_Cube_Texture = nullptr;
        g_Custom = {};
        g_Screen_Width = g_Screen_Height = 0.0f;
        if (g_Device)
            g_Device->Release();
        g_Device = nullptr;
        if (d3d)
            d3d->Release();
        Assets_Test::TearDown();
    }

    int Live(Gfx_Core_Kind kind) { return Get_Record_Live(g_Device, kind); }

    // A picture file of flat colour (with a green-keyed corner), stored scrambled.
    void Write_Picture(const std::string &stored_name, int w, int h, uint32_t argb = 0xFF336699u,
                       Gfx_Image_File_Format format = GFX_IFF_PNG)
    {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h, argb);
        px[0] = PICTURE_COLOR_KEY;
        std::vector<uint8_t> file;
        // A failed assertion returns from this helper only: no file is written and the calling
        // test goes on.
        ASSERT_EQ(Encode_Image_File(format, px.data(), w, h, file), 1);
        Write_Image_File(stored_name, file);
    }

    Gfx_Direct3D *d3d = nullptr;
};
