// gfx_test_device.h -- the device the graphics-layer tests run on: the recording one, or another backend's
#pragma once

#include <gtest/gtest.h>

#include "platform/record/record_gfx.h"

// Parameters of a windowed swap chain of the client size with an automatic
// depth buffer of the given format (UNKNOWN: none).
inline Gfx_Present_Params Windowed_Params(Gfx_Format depth)
{
    Gfx_Present_Params p = {};
    p.Windowed = 1;
    p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
    p.BackBufferCount = 1;
    p.EnableAutoDepthStencil = depth != GFX_FMT_UNKNOWN;
    p.AutoDepthStencilFormat = depth;
    p.PresentationInterval = GFX_PRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// The backend the device tests run on: the recording one unless a test
// binary of another backend points these at its own Direct3D object and a
// window of 640 x 480 (the recording adapter's client area), so that the
// same test bodies check both backends.
inline Gfx_Direct3D *(*g_Gfx_Test_Direct3D)() = nullptr;
inline Window_Handle g_Gfx_Test_Window = nullptr;

// A fresh adapter and a device on it, released after the test.
class Gfx_Device_Test : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Record_Gfx_Adapter();
        d3d = g_Gfx_Test_Direct3D ? g_Gfx_Test_Direct3D() : Create_Record_Direct3D();
        ASSERT_NE(d3d, nullptr);
        Make_Device(GFX_FMT_D24S8);
    }

    void TearDown() override
    {
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
    }

    // Replaces the device with one whose depth buffer has this format.
    void Make_Device(Gfx_Format depth)
    {
        if (device)
            device->Release();
        device = nullptr;
        params = Windowed_Params(depth);
        ASSERT_EQ(d3d->CreateDevice(0, GFX_DEVTYPE_HAL, g_Gfx_Test_Window,
                                    GFX_CREATE_HARDWARE_VERTEXPROCESSING | GFX_CREATE_MULTITHREADED, &params, &device),
                  GFX_OK);
        core = dynamic_cast<Gfx_Core_Device *>(device);
        ASSERT_NE(core, nullptr);
    }

    int Live(Gfx_Core_Kind kind) { return core->Registry()->live[kind].load(); }

    Gfx_Direct3D *d3d = nullptr;
    Gfx_Device *device = nullptr;
    Gfx_Core_Device *core = nullptr;
    Gfx_Present_Params params = {};
};
